#include "platform/ui/ScreenText.h"

#include <cmath>
#include <sstream>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PullRefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// Links of a web page shown at most; the rest are counted.
constexpr std::size_t shownLinks = 20;

std::string number(Float value) {
  const long rounded = std::lround(value);
  return std::to_string(rounded);
}

std::string point(Point p) { return number(p.x) + "," + number(p.y); }

std::string imageName(const ImagePtr& image) { return image ? printableText(image->name()) : "(none)"; }

std::string itemDescription(const BarButtonItem& item) {
  if (item.customView()) return ScreenText::describe(*item.customView());
  if (item.title()) return ScreenText::quoted(item.title());
  if (item.image()) return "image=" + imageName(item.image());
  return "item";
}

// Views whose parts the description already tells: their children are not listed.
bool describesItsChildren(View& view) {
  return dynamic_cast<Button*>(&view) || dynamic_cast<NoticeOverlay*>(&view) || dynamic_cast<PullRefreshHeader*>(&view) ||
         dynamic_cast<TabBar*>(&view) || dynamic_cast<SearchBar*>(&view) || dynamic_cast<TextField*>(&view) ||
         dynamic_cast<WebView*>(&view) || dynamic_cast<PageControl*>(&view) || dynamic_cast<ActivityIndicatorView*>(&view);
}

// A plain container says nothing itself: its children stand in its place.
bool isPlainContainer(View& view) { return view.className() == "View" && view.accessibilityLabel().empty(); }

Rect screenFrame(const View& view) {
  const Rect bounds = view.bounds();
  return Rect(view.convertPointTo(bounds.origin, nullptr), bounds.size);
}

Rect intersection(const Rect& a, const Rect& b) {
  const Float x = std::max(a.minX(), b.minX());
  const Float y = std::max(a.minY(), b.minY());
  const Float right = std::min(a.maxX(), b.maxX());
  const Float bottom = std::min(a.maxY(), b.maxY());
  return Rect(x, y, std::max<Float>(0, right - x), std::max<Float>(0, bottom - y));
}

void collect(View& view, int depth, const Rect& clip, std::vector<ScreenText::Line>& out) {
  if (view.isHidden() || view.alpha() < 0.01f) return;
  // A list lays its rows out before it shows, as the screen would.
  if (auto* table = dynamic_cast<TableView*>(&view)) table->layoutIfNeeded();
  const Rect frame = screenFrame(view);
  const bool outside = !frame.isEmpty() && !frame.intersects(clip);
  // Outside what its clipping parents show, a view and everything in it is out of sight.
  if (outside && view.clipsToBounds()) return;
  int childDepth = depth;
  if (!outside && !isPlainContainer(view)) {
    out.push_back(ScreenText::Line{depth, ScreenText::describe(view), frame});
    childDepth = depth + 1;
  }
  if (auto* web = dynamic_cast<WebView*>(&view); web && !outside) {
    const auto& links = web->page().links;
    for (std::size_t i = 0; i < links.size() && i < shownLinks; ++i) {
      out.push_back(ScreenText::Line{childDepth, "link " + std::to_string(i) + " " + ScreenText::quoted(links[i].text) +
                                                     " -> " + printableText(links[i].href),
                                     std::nullopt});
    }
    if (links.size() > shownLinks) {
      out.push_back(ScreenText::Line{childDepth, "… " + std::to_string(links.size() - shownLinks) + " more links", std::nullopt});
    }
    if (!web->page().text.empty()) {
      out.push_back(ScreenText::Line{childDepth, "text " + ScreenText::quoted(web->page().text), std::nullopt});
    }
  }
  if (describesItsChildren(view)) return;
  const Rect childClip = view.clipsToBounds() ? intersection(clip, frame) : clip;
  const auto children = view.subviews();
  for (const auto& child : children) collect(*child, childDepth, childClip, out);
}

}  // namespace

std::string ScreenText::quoted(const std::optional<std::string>& text) {
  if (!text) return "(no text)";
  std::string quotedText = "\"";  // built by appending: see IndexPath::description
  quotedText += truncateToDisplayWidth(printableText(*text), longestText);
  quotedText += '"';
  return quotedText;
}

std::string ScreenText::describe(View& view) {
  std::ostringstream out;
  out << view.className();
  if (auto* header = dynamic_cast<PullRefreshHeader*>(&view)) {
    out << " " << quoted(header->statusLabel()->text());
    if (header->lastUpdatedLabel()->text()) out << " " << quoted(header->lastUpdatedLabel()->text());
    if (header->activityView()->isAnimating()) out << " spinning";
  } else if (auto* web = dynamic_cast<WebView*>(&view)) {
    if (web->page().title) out << " " << quoted(web->page().title);
    out << " url=" << (web->pageURL() ? printableText(*web->pageURL()) : std::string("(none)"));
    if (web->isLoading()) out << " loading";
    if (web->canGoBack()) out << " can-go-back";
    if (web->canGoForward()) out << " can-go-forward";
  } else if (auto* table = dynamic_cast<TableView*>(&view)) {
    out << " offset=" << point(table->contentOffset()) << " rows=";
    for (int s = 0; s < table->numberOfSections(); ++s) out << (s ? "," : "") << table->numberOfRowsInSection(s);
    if (table->contentInset().top != 0) out << " top-inset=" << number(table->contentInset().top);
  } else if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
    if (auto* parent = dynamic_cast<TableView*>(view.superview().get())) {
      if (auto path = parent->indexPathForCell(*cell)) out << " " << path->description();
    }
    if (cell->showsSelection()) out << " selected";
  } else if (auto* scroll = dynamic_cast<ScrollView*>(&view)) {
    out << " offset=" << point(scroll->contentOffset()) << " content=" << number(scroll->contentSize().width) << "x"
        << number(scroll->contentSize().height);
    if (scroll->isPagingEnabled()) out << " paging";
  } else if (auto* dots = dynamic_cast<PageControl*>(&view)) {
    out << " ";
    if (!dots->showsDots()) out << "(no dots)";
    for (int i = 0; dots->showsDots() && i < dots->numberOfPages() && i < 50; ++i) out << (i == dots->currentPage() ? "●" : "○");
  } else if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&view)) {
    out << (spinner->isAnimating() ? " spinning" : " still");
  } else if (auto* notice = dynamic_cast<NoticeOverlay*>(&view)) {
    out << " " << quoted(notice->labelText());
    if (notice->detailsLabelText()) out << " " << quoted(notice->detailsLabelText());
    if (notice->mode() == NoticeOverlay::Mode::Indeterminate) out << " spinning";
    if (!notice->isUserInteractionEnabled()) out << " lets-touches-through";
  } else if (auto* button = dynamic_cast<Button*>(&view)) {
    if (auto title = button->currentTitle()) out << " " << quoted(title);
    if (button->currentImage()) out << " image=" << imageName(button->currentImage());
    if (button->currentBackgroundImage()) out << " background=" << imageName(button->currentBackgroundImage());
  } else if (auto* field = dynamic_cast<TextField*>(&view)) {
    const std::string text = field->text().value_or("");
    if (field->isSecureTextEntry()) {
      std::string dots;
      for (std::size_t i = 0, n = decodeUtf8(text).size(); i < n; ++i) dots += "•";
      out << " \"" << dots << "\"";
    } else {
      out << " " << quoted(text);
    }
    if (text.empty() && field->placeholder()) out << " placeholder=" << quoted(field->placeholder());
    if (field->isEditing()) out << " editing";
  } else if (auto* search = dynamic_cast<SearchBar*>(&view)) {
    out << " " << quoted(search->text().value_or(""));
    if (search->placeholder()) out << " placeholder=" << quoted(search->placeholder());
  } else if (auto* label = dynamic_cast<Label*>(&view)) {
    out << " " << quoted(label->text());
  } else if (auto* image = dynamic_cast<ImageView*>(&view)) {
    out << " image=" << imageName(image->image());
  } else if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
    if (auto item = bar->topItem()) {
      if (item->title()) out << " " << quoted(item->title());
      if (item->leftBarButtonItem()) out << " left=[" << itemDescription(*item->leftBarButtonItem()) << "]";
      if (item->rightBarButtonItem()) out << " right=[" << itemDescription(*item->rightBarButtonItem()) << "]";
      if (bar->backItem() && !item->hidesBackButton() && !item->leftBarButtonItem()) {
        out << " back";
        if (bar->backItem()->title()) out << "=" << quoted(bar->backItem()->title());
      }
    }
  } else if (auto* tabs = dynamic_cast<TabBar*>(&view)) {
    for (std::size_t i = 0; i < tabs->items().size(); ++i) {
      const auto& title = tabs->items()[i].title();
      out << " [" << (i == tabs->selectedIndex() ? "*" : "") << (title ? printableText(*title) : std::to_string(i)) << "]";
    }
  } else if (auto* window = dynamic_cast<Window*>(&view)) {
    if (window->isKeyWindow()) out << " (key)";
  }
  if (auto* control = dynamic_cast<Control*>(&view)) {
    if (!control->isEnabled()) out << " disabled";
    if (control->isSelected()) out << " selected";
  }
  if (!view.isUserInteractionEnabled() && dynamic_cast<Window*>(&view) == nullptr &&
      (dynamic_cast<Control*>(&view) != nullptr || dynamic_cast<ScrollView*>(&view) != nullptr)) {
    out << " no-touches";
  }
  if (!view.accessibilityLabel().empty()) out << " name=" << quoted(view.accessibilityLabel());
  if (view.tag() != 0) out << " tag=" << view.tag();
  return out.str();
}

std::vector<ScreenText::Line> ScreenText::linesOf(View& view, int depth) {
  std::vector<Line> out;
  const Rect screen = Application::mainScreenBounds();
  collect(view, depth, screen, out);
  return out;
}

std::vector<ScreenText::Line> ScreenText::lines(const Application& application) {
  std::vector<Line> out;
  const auto windows = application.windows();
  for (const auto& window : windows) {
    if (window->isHidden()) continue;
    const auto shown = linesOf(*window, 0);
    out.insert(out.end(), shown.begin(), shown.end());
  }
  if (windows.empty()) out.push_back(Line{0, "(no window)", std::nullopt});

  const auto alerts = application.standingAlerts();
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    const auto& alert = alerts[i];
    std::ostringstream text;
    text << "Alert " << quoted(alert->title()) << " " << quoted(alert->message());
    if (i + 1 == alerts.size() && alerts.size() > 1) text << " (front)";
    out.push_back(Line{0, text.str(), std::nullopt});
    std::ostringstream buttons;
    buttons << "buttons:";
    for (int b = 0; b < alert->numberOfButtons(); ++b) buttons << " [" << b << "] " << quoted(alert->buttonTitleAtIndex(b));
    out.push_back(Line{1, buttons.str(), std::nullopt});
  }

  if (Keyboard::isVisible()) {
    auto field = std::dynamic_pointer_cast<TextField>(application.firstResponder());
    out.push_back(Line{0, "Keyboard" + (field ? " for TextField " + quoted(field->text().value_or("")) : std::string()),
                       Keyboard::currentFrame()});
    if (field && field->inputAccessoryView()) {
      // The accessory rides on top of the keyboard, in no window of its own.
      const Point top = Keyboard::frame(field->inputAccessoryView().get()).origin;
      for (auto line : linesOf(*field->inputAccessoryView(), 1)) {
        if (line.frame) line.frame = line.frame->offsetBy(top.x, top.y);
        out.push_back(std::move(line));
      }
    }
  }

  const auto& opened = application.openedURLs();
  const std::size_t first = opened.size() > 5 ? opened.size() - 5 : 0;
  for (std::size_t i = first; i < opened.size(); ++i) {
    out.push_back(Line{0, "Opened outside the app: " + printableText(opened[i]), std::nullopt});
  }
  return out;
}

std::string ScreenText::render(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& line : lines) {
    std::string text(static_cast<std::size_t>(2 * std::max(0, line.depth)), ' ');
    text += line.text;
    if (line.frame) {
      const Rect& f = *line.frame;
      std::string frame = "(";  // built by appending: see IndexPath::description
      frame += point(f.origin);
      frame += " ";
      frame += number(f.size.width);
      frame += "x";
      frame += number(f.size.height);
      frame += ")";
      const int width = displayWidth(text);
      text = width < frameColumn - 1 ? padToDisplayWidth(text, frameColumn) : text + "  ";
      text += frame;
    }
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace platform
