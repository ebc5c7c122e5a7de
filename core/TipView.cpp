#include "core/TipView.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"

namespace ombrix {

namespace {

using platform::NoticeOverlay;

// The notice carrying `tag` in `view` (the view itself or anything below it). A view of
// another kind that carries the tag is no notice, so a new one is made instead.
std::shared_ptr<NoticeOverlay> standingNotice(const std::shared_ptr<platform::View>& view, int tag) {
  if (!view) return nullptr;
  return std::dynamic_pointer_cast<NoticeOverlay>(view->viewWithTag(tag));
}

// Every notice carrying `tag` in `view`, in the order a search by tag meets them.
void collectNotices(const std::shared_ptr<platform::View>& view, int tag,
                    std::vector<std::shared_ptr<NoticeOverlay>>& found) {
  if (!view) return;
  if (view->tag() == tag) {
    if (auto notice = std::dynamic_pointer_cast<NoticeOverlay>(view)) found.push_back(std::move(notice));
  }
  for (const auto& child : view->subviews()) collectNotices(child, tag, found);
}

// A blocking notice still takes touches; a soft tip, or a notice a soft tip took over, does not.
bool isBlocking(const NoticeOverlay& notice) { return notice.isUserInteractionEnabled(); }

// The notice a soft tip on the key window takes over. A blocking notice comes first wherever
// it lies: were a toast still standing in front of the search, the toast would be reused and
// the blocking notice would take every tap for good. The toasts it passes over give way to
// the new text at once, so one toast is seen at a time.
std::shared_ptr<NoticeOverlay> noticeForSoftTip(const std::shared_ptr<platform::View>& window) {
  std::vector<std::shared_ptr<NoticeOverlay>> standing;
  collectNotices(window, TipView::kKeyWindowTag, standing);
  const auto blocking =
      std::find_if(standing.begin(), standing.end(), [](const auto& notice) { return isBlocking(*notice); });
  if (blocking == standing.end()) return standing.empty() ? nullptr : standing.front();
  for (const auto& notice : standing) {
    if (!isBlocking(*notice)) notice->hide(true);
  }
  return *blocking;
}

void setTextOnly(NoticeOverlay& notice, int tag, const std::optional<std::string>& text) {
  notice.setTag(tag);
  notice.setMode(NoticeOverlay::Mode::Text);
  notice.setLabelText(text);
}

}  // namespace

void TipView::showSoftTip(const std::optional<std::string>& text) {
  const std::shared_ptr<platform::View> window = platform::Application::sharedApplication().keyWindow();
  auto notice = noticeForSoftTip(window);
  if (!notice) notice = NoticeOverlay::showAddedTo(window, true);
  setTextOnly(*notice, kKeyWindowTag, text);
  notice->setLabelFont(platform::Font::boldSystemFont(14));
  notice->setUserInteractionEnabled(false);
  notice->setRemoveFromSuperViewOnHide(true);
  notice->hide(true, kSoftTipSeconds);
}

void TipView::showBlockTip(const std::optional<std::string>& text) {
  const std::shared_ptr<platform::View> window = platform::Application::sharedApplication().keyWindow();
  auto notice = NoticeOverlay::showAddedTo(window, true);
  setTextOnly(*notice, kKeyWindowTag, text);
  notice->setRemoveFromSuperViewOnHide(true);
}

void TipView::showBlockTip(const std::optional<std::string>& text, const std::shared_ptr<platform::View>& toView) {
  auto notice = standingNotice(toView, kViewTag);
  if (!notice) notice = NoticeOverlay::showAddedTo(toView, false);
  setTextOnly(*notice, kViewTag, text);
  notice->setRemoveFromSuperViewOnHide(true);
}

}  // namespace ombrix
