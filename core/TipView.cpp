#include "core/TipView.h"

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

void setTextOnly(NoticeOverlay& notice, int tag, const std::optional<std::string>& text) {
  notice.setTag(tag);
  notice.setMode(NoticeOverlay::Mode::Text);
  notice.setLabelText(text);
}

}  // namespace

void TipView::showSoftTip(const std::optional<std::string>& text) {
  const std::shared_ptr<platform::View> window = platform::Application::sharedApplication().keyWindow();
  auto notice = standingNotice(window, kKeyWindowTag);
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
