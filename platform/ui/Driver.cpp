/*
 * Drives the running application the way a finger and a keyboard would, and reports each step as a
 * DriverResult that is either done or refused with a reason. Queries are matched against the items
 * a ScreenWalk finds with a non-empty visible area. A tap then goes through the window hit test,
 * so a view covered by another view, by the keyboard or by a standing alert is refused rather than
 * reached. Touches, typing, deletions, return and drags first check blockedByAlert. Each action
 * that succeeds pumps the main run loop before it returns, so work it posted runs first.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/OutletDirectory.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

Point middle(const Rect& rect) { return Point{rect.midX(), rect.midY()}; }

// One view as the screen text gives it, for what the driver reports.
std::string described(const View& view) { return ViewDescription::of(view).line(); }

// The count decides the wording: characters(1) gives "1 character" and characters(0) gives "0
// characters".
std::string characters(std::size_t count) { return std::to_string(count) + (count == 1 ? " character" : " characters"); }

// The keyboard has no key for a control character (a terminal's backspace, a tab, an escape):
// a text that holds one is refused as a whole, naming the first.
std::optional<DriverResult> refusedForControlCharacters(const std::string& text) {
  for (const char32_t c : Utf8View(text)) {
    if (!isControlCharacter(c)) continue;
    // The character goes through printableText, so the refusal message itself never carries a
    // control character into a terminal.
    std::string message = "the text holds the control character " + printableText(encodeUtf8(c)) + ", which no key types";
    if (c == 0x08 || c == 0x7F) message += "; delete takes back typed characters";
    return DriverResult::refused(message);
  }
  return std::nullopt;
}

std::shared_ptr<ScrollView> scrollViewFor(const std::shared_ptr<View>& view) {
  // The walk starts with the view itself and goes up, so a scroll view, or any view inside one,
  // yields the nearest one that encloses it.
  for (auto v = view; v; v = v->superview()) {
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v)) return scroll;
  }
  // Not in one: the first one inside it.
  std::vector<std::shared_ptr<View>> queue{view};
  // The search is breadth first: the queue grows as children are appended, so a shallower scroll
  // view is found before a deeper one.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const auto& child : queue[i]->subviews()) {
      if (auto scroll = std::dynamic_pointer_cast<ScrollView>(child)) return scroll;
      queue.push_back(child);
    }
  }
  return nullptr;
}

}  // namespace

// Prefixes are matched case-sensitively and only at the start. Example: "name=Send" gives By::Name
// with "Send", while "Send" and "Name=Send" both give By::Any with the whole text.
ViewQuery ViewQuery::parse(std::string_view written) {
  const std::pair<std::string_view, By> prefixes[] = {
      {"text=", By::Text}, {"name=", By::Name}, {"class=", By::Class}, {"outlet=", By::Outlet}};
  for (const auto& [prefix, by] : prefixes) {
    if (written.substr(0, prefix.size()) == prefix) return ViewQuery{by, std::string(written.substr(prefix.size()))};
  }
  return ViewQuery{By::Any, std::string(written)};
}

// Text and name values are written quoted, while class and outlet values are written bare.
std::string ViewQuery::description() const {
  switch (by) {
    case By::Text: return "text=" + ViewDescription::quoted(value);
    case By::Name: return "name=" + ViewDescription::quoted(value);
    case By::Class: return "class=" + value;
    case By::Outlet: return "outlet=" + value;
    case By::Any: break;
  }
  return ViewDescription::quoted(value);
}

Driver::Driver(Application& application) : application_(application) {}

// This constructor drives the shared application.
Driver::Driver() : Driver(Application::sharedApplication()) {}

// Items whose visible rectangle is empty are dropped, so every target offered has some area the
// touch can land on.
std::vector<ScreenItem> Driver::targets() const {
  auto items = ScreenWalk(application_).all();
  items.erase(std::remove_if(items.begin(), items.end(), [](const ScreenItem& item) { return item.visible.isEmpty(); }),
              items.end());
  return items;
}

std::vector<ScreenItem> Driver::match(const ViewQuery& query) const {
  const auto all = targets();
  std::vector<ScreenItem> found;
  // Each call to select clears found first, so a test that finds nothing leaves nothing behind,
  // and the first test that finds anything decides the result.
  const auto select = [&](const std::function<bool(std::size_t)>& test) {
    found.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (test(i)) found.push_back(all[i]);
    }
    return !found.empty();
  };
  // What each target shows, described once for the queries by text.
  std::vector<std::vector<std::string>> shown;
  // shown is filled only for Text and Any queries. The exactText and partText tests index it, and
  // they are only used for those two kinds of query.
  if (query.by == ViewQuery::By::Text || query.by == ViewQuery::By::Any) {
    shown.reserve(all.size());
    for (const auto& t : all) {
      // Three sources feed shown: a link contributes its link text, a bar item its title or
      // nothing at all, and any other view the texts of its description.
      if (t.webLink) {
        shown.push_back({static_cast<WebView&>(*t.view).page().links[*t.webLink].text});
      } else if (t.barItem) {
        shown.push_back(t.barItem->title() ? std::vector<std::string>{*t.barItem->title()} : std::vector<std::string>{});
      } else {
        shown.push_back(ViewDescription::of(*t.view).texts());
      }
    }
  }
  const auto exactText = [&](std::size_t i) {
    return std::find(shown[i].begin(), shown[i].end(), query.value) != shown[i].end();
  };
  const auto partText = [&](std::size_t i) {
    // An empty value would be found inside every text, so an empty query never matches by part.
    if (query.value.empty()) return false;
    for (const auto& text : shown[i]) {
      if (text.find(query.value) != std::string::npos) return true;
    }
    return false;
  };
  // Parts such as bar items and links are not views of their own, so name, class and outlet
  // queries match only whole views.
  const auto byName = [&](std::size_t i) { return !all[i].isPart() && all[i].view->accessibilityLabel() == query.value; };
  const auto byClass = [&](std::size_t i) { return !all[i].isPart() && all[i].view->className() == query.value; };
  const auto byOutlet = [&](std::size_t i) {
    if (all[i].isPart()) return false;
    // The outlet name is resolved again for each target; a target matches when its view is one of
    // the objects the name resolves to.
    const auto objects = OutletDirectory::shared().resolve(query.value);
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == all[i].view.get(); });
  };

  switch (query.by) {
    case ViewQuery::By::Text:
      // An exact match is tried before a partial one. Example: "Save" picks a label reading
      // exactly "Save" over a label reading "Save draft", and falls back to "Save draft" only when
      // no text is exactly "Save".
      if (!select(exactText)) select(partText);
      break;
    case ViewQuery::By::Name: select(byName); break;
    case ViewQuery::By::Class: select(byClass); break;
    case ViewQuery::By::Outlet: select(byOutlet); break;
    case ViewQuery::By::Any:
      // An unprefixed query tries exact text, then the accessibility name, then the outlet, then
      // the class name. Partial text is tried only when all four of these find nothing.
      if (!select(exactText) && !select(byName) && !select(byOutlet) && !select(byClass)) select(partText);
      break;
  }
  return found;
}

// Parts are dropped and repeated views kept once, so the result keeps the order in which each view
// first matched.
std::vector<std::shared_ptr<View>> Driver::findAll(const ViewQuery& query) const {
  std::vector<std::shared_ptr<View>> views;
  for (const auto& target : match(query)) {
    if (target.isPart()) continue;
    if (std::find(views.begin(), views.end(), target.view) == views.end()) views.push_back(target.view);
  }
  return views;
}

std::shared_ptr<View> Driver::find(const ViewQuery& query) const {
  auto views = findAll(query);
  return views.empty() ? nullptr : views.front();
}

// Only a target that stands for the whole view counts; a bar item or link inside the view does
// not.
std::optional<ScreenItem> Driver::targetFor(const std::shared_ptr<View>& view) const {
  for (const auto& target : targets()) {
    if (target.view == view && !target.isPart()) return target;
  }
  return std::nullopt;
}

std::optional<DriverResult> Driver::blockedByAlert() const {
  // The refusal names the title of the last standing alert.
  const auto alerts = application_.standingAlerts();
  if (alerts.empty()) return std::nullopt;
  return DriverResult::refused("an alert stands in front (" + ViewDescription::quoted(alerts.back()->title()) +
                               "): answer it with alert N");
}

std::pair<std::shared_ptr<View>, Point> Driver::hitTestScreen(Point point) const {
  const auto windows = application_.windows();
  // Windows are tried from the last one to the first, and hidden windows are skipped. The first
  // hit wins, together with the point converted into that window's coordinates.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const auto& window = *it;
    if (window->isHidden()) continue;
    const Point origin = window->frame().origin;
    const Point local{point.x - origin.x, point.y - origin.y};
    if (auto hit = window->hitTest(local)) return {hit, local};
  }
  return {nullptr, point};
}

DriverResult Driver::deliver(const std::shared_ptr<View>& hit, Point location) {
  // This copy keeps the view alive for the whole touch, even if its actions drop every other
  // reference to it.
  const auto keep = hit;
  Touch touch{location, hit.get(), 1};
  hit->touchesBegan(touch);
  hit->touchesEnded(touch);
  // The view is described after the touch ends but before the run loop turns, so the report shows
  // its state right after the tap.
  const std::string what = described(*hit);
  turnRunLoop();
  return DriverResult::done("tapped " + what);
}

DriverResult Driver::touch(const ScreenItem& target) {
  if (auto blocked = blockedByAlert()) return *blocked;
  // The finger lands in the middle of the visible part of the target, not the middle of its whole
  // frame.
  const Point point = middle(target.visible);
  if (target.webLink) {
    const auto [hit, local] = hitTestScreen(point);
    // A target under a detached root is not in any window, so the screen hit test is skipped for
    // it. Any other link must be reached by the touch inside its web view, or it is refused.
    if (!target.detachedRoot && (!hit || !hit->isDescendantOf(target.view.get()))) {
      return DriverResult::refused("the touch at " + ViewDescription::point(point) + " is taken by " +
                                   (hit ? described(*hit) : std::string("nothing")));
    }
    auto web = std::static_pointer_cast<WebView>(target.view);
    const auto link = web->page().links[*target.webLink];
    if (!web->followLink(*target.webLink)) {
      return DriverResult::refused("the link " + ViewDescription::quoted(link.text) + " leads nowhere a web view can go");
    }
    turnRunLoop();
    return DriverResult::done("followed the link " + ViewDescription::quoted(link.text) + " to " + ViewDescription::address(link.href));
  }
  // A plain view goes through tapAt, so a tap by query takes the same path as a tap by
  // coordinates.
  if (!target.bar && !target.detachedRoot) return tapAt(point);
  if (target.bar) {
    // A bar item: the touch must reach its bar first.
    const auto [hit, local] = hitTestScreen(point);
    if (!hit || !hit->isDescendantOf(target.bar.get())) {
      return DriverResult::refused("the touch at " + ViewDescription::point(point) + " is taken by " +
                                   (hit ? described(*hit) : std::string("nothing")));
    }
    if (target.barItem) {
      // press itself would ignore a disabled item without a word; this check gives the refusal a
      // reason.
      if (!target.barItem->isEnabled()) return DriverResult::refused("the bar item is disabled");
      // This copy keeps the item alive, so its title can still be reported even if its action
      // rebuilds the bar.
      auto item = target.barItem;
      item->press();
      turnRunLoop();
      return DriverResult::done("pressed the bar item " + ViewDescription::quoted(item->title()));
    }
  }
  // Detached roots are hit-tested in their own coordinates, which are the screen point less the
  // item's offset.
  const Point local{point.x - target.offset.x, point.y - target.offset.y};
  auto hit = target.detachedRoot->hitTest(local);
  if (!hit) return DriverResult::refused("nothing at " + ViewDescription::point(point) + " takes touches");
  return deliver(hit, local);
}

DriverResult Driver::tapAt(Point point) {
  if (auto blocked = blockedByAlert()) return *blocked;
  // Over the keyboard, only the items that ride on it can take a touch; any other point there is
  // refused with a hint.
  if (Keyboard::isVisible() && Keyboard::currentFrame().contains(point)) {
    // What rides on the keyboard takes the touch where it lies.
    const ScreenWalk screen(application_);
    // Each item is hit-tested at the point less its offset, and the first item that returns a view
    // takes the touch.
    for (const auto& item : screen.onKeyboard()) {
      if (!item.visible.contains(point)) continue;
      const Point local{point.x - item.offset.x, point.y - item.offset.y};
      if (auto hit = item.detachedRoot->hitTest(local)) return deliver(hit, local);
    }
    return DriverResult::refused("the keyboard lies at " + ViewDescription::point(point) + ": type with type, return with return");
  }
  const auto [hit, local] = hitTestScreen(point);
  if (!hit) return DriverResult::refused("nothing at " + ViewDescription::point(point) + " takes touches");
  // Bar items are parts rather than views, so a hit on a navigation bar is matched against the
  // bar's item targets. When none of them contains the point, the bar itself gets the touch.
  if (std::dynamic_pointer_cast<NavigationBar>(hit)) {
    for (const auto& target : targets()) {
      if (target.bar == hit && target.visible.contains(point)) return touch(target);
    }
  }
  return deliver(hit, local);
}

DriverResult Driver::tap(const ViewQuery& query) {
  // Only the first match is tapped, in the order targets lists them.
  const auto found = match(query);
  if (found.empty()) return DriverResult::refused("nothing on screen matches " + query.description());
  return touch(found.front());
}

DriverResult Driver::tap(const std::shared_ptr<View>& view) {
  if (!view) return DriverResult::refused("no view to tap");
  auto target = targetFor(view);
  if (!target) return DriverResult::refused(described(*view) + " is not on screen");
  return touch(*target);
}

DriverResult Driver::type(const std::string& text) {
  if (auto refused = refusedForControlCharacters(text)) return *refused;
  if (auto blocked = blockedByAlert()) return *blocked;
  // Typing goes to whatever is first responder, so a field has to be tapped, or begin editing some
  // other way, beforehand.
  auto field = std::dynamic_pointer_cast<TextField>(application_.firstResponder());
  if (!field) return DriverResult::refused("no text field is being edited: tap one first");
  // The field decides whether to accept the text; a refusal leaves nothing typed and skips the run
  // loop.
  if (!field->insertText(text)) return DriverResult::refused("the field refused the text");
  turnRunLoop();
  return DriverResult::done("typed into " + described(*field));
}

DriverResult Driver::type(const ViewQuery& query, const std::string& text) {
  if (auto refused = refusedForControlCharacters(text)) return *refused;
  // The first match that is a whole text field is tapped; once one is tapped, later matches are
  // never tried.
  for (const auto& target : match(query)) {
    auto field = std::dynamic_pointer_cast<TextField>(target.view);
    if (!field || target.isPart()) continue;
    auto tapped = touch(target);
    // A refused tap is handed back unchanged, with its own reason.
    if (!tapped) return tapped;
    if (application_.firstResponder() != field) {
      return DriverResult::refused(described(*field) + " did not begin editing");
    }
    // type(text) checks for an alert again, so an alert raised by the tap's own actions still
    // blocks the typing.
    return type(text);
  }
  return DriverResult::refused("no text field on screen matches " + query.description());
}

DriverResult Driver::deleteBackward(std::size_t count) {
  if (auto blocked = blockedByAlert()) return *blocked;
  auto field = std::dynamic_pointer_cast<TextField>(application_.firstResponder());
  if (!field) return DriverResult::refused("no text field is being edited: tap one first");
  std::size_t deleted = 0;
  bool refused = false;
  // The loop stops at count, when the field stops being first responder, or when its text is
  // empty. The run loop turns after each deletion, so the field's handlers can end editing partway
  // through.
  for (; deleted < count && field->isFirstResponder() && !field->text().value_or("").empty(); ++deleted) {
    if (!field->deleteBackward()) {
      refused = true;
      break;
    }
    turnRunLoop();
  }
  // The count here is the number of deletions done before the loop ended.
  const std::string what = characters(deleted) + " in " + described(*field);
  if (refused) {
    return deleted == 0 ? DriverResult::refused("the field refused the deletion")
                        : DriverResult::refused("deleted " + what + ", then the field refused the deletion");
  }
  // Example: asking for 5 in a field holding "ab" deletes 2 and empties the text, so the last line
  // reports "deleted 2 characters in …, which is now empty". Asking for 0 gives "deleted 0
  // characters" through this first test.
  if (deleted == count) return DriverResult::done("deleted " + what);
  if (!field->isFirstResponder()) return DriverResult::done("deleted " + what + ", which is no longer being edited");
  if (deleted == 0) return DriverResult::done("nothing to delete in " + described(*field) + ": it is empty");
  return DriverResult::done("deleted " + what + ", which is now empty");
}

DriverResult Driver::pressReturn() {
  if (auto blocked = blockedByAlert()) return *blocked;
  auto field = std::dynamic_pointer_cast<TextField>(application_.firstResponder());
  if (!field) return DriverResult::refused("no text field is being edited");
  // The field is described before return is pressed, so the report shows the field as it was.
  const std::string what = described(*field);
  field->pressReturn();
  turnRunLoop();
  return DriverResult::done("pressed return in " + what);
}

DriverResult Driver::dragScrollView(const std::shared_ptr<ScrollView>& scrollView, Point translation) {
  if (auto blocked = blockedByAlert()) return *blocked;
  // Infinite and NaN translations are refused here, before they reach ceil and the conversion to
  // int.
  if (!std::isfinite(translation.x) || !std::isfinite(translation.y)) return DriverResult::refused("not a distance");
  auto target = targetFor(scrollView);
  if (!target) return DriverResult::refused(described(*scrollView) + " is not on screen");
  const Point start = middle(target->visible);
  // A target under a detached root skips the screen hit test. Otherwise the finger's starting
  // point must land inside the scroll view.
  if (!target->detachedRoot) {
    const auto [hit, local] = hitTestScreen(start);
    if (!hit || !hit->isDescendantOf(scrollView.get())) {
      return DriverResult::refused("the finger at " + ViewDescription::point(start) + " lands on " +
                                   (hit ? described(*hit) : std::string("nothing that takes touches")));
    }
  }
  const Point before = scrollView->contentOffset();
  // The longer axis decides the step count. Example: a translation 3.5 dragSteps long on its
  // longer axis takes 4 steps, and a zero translation still takes one step.
  const Float distance = std::max(std::fabs(translation.x), std::fabs(translation.y));
  // Bounded while still a float: a finite drag of any length becomes at most 1,000 steps.
  const int steps = static_cast<int>(std::clamp(std::ceil(distance / dragStep), Float{1}, Float{1000}));
  scrollView->beginDragging();
  for (int i = 1; i <= steps; ++i) {
    // The last step lands exactly on the translation asked for.
    const Point total = i == steps ? translation
                                   : Point{translation.x * static_cast<Float>(i) / static_cast<Float>(steps),
                                           translation.y * static_cast<Float>(i) / static_cast<Float>(steps)};
    // dragTo always receives the total translation from the start, never the increment. Example:
    // (0, −300) in 3 steps passes (0, −100), (0, −200), then exactly (0, −300).
    scrollView->dragTo(total);
  }
  scrollView->endDragging(true);
  turnRunLoop();
  // The report gives the content offset before the drag and where it ended up, which can differ
  // from the translation asked for.
  return DriverResult::done("dragged " + scrollView->className() + " from " + ViewDescription::point(before) + " to " +
                            ViewDescription::point(scrollView->contentOffset()));
}

DriverResult Driver::drag(const ViewQuery& query, Point translation) {
  const auto views = findAll(query);
  if (views.empty()) return DriverResult::refused("nothing on screen matches " + query.description());
  // Only the first matching view is used, and its nearest enclosing or first inner scroll view is
  // the one dragged.
  auto scrollView = scrollViewFor(views.front());
  if (!scrollView) return DriverResult::refused("no scroll view in or around " + described(*views.front()));
  return dragScrollView(scrollView, translation);
}

DriverResult Driver::drag(const std::shared_ptr<View>& view, Point translation) {
  if (!view) return DriverResult::refused("no view to drag");
  auto scrollView = scrollViewFor(view);
  if (!scrollView) return DriverResult::refused("no scroll view in or around " + described(*view));
  return dragScrollView(scrollView, translation);
}

DriverResult Driver::drag(Point translation) {
  const Rect screen = Application::mainScreenBounds();
  // The finger lands in the middle of the main screen's bounds; the local point is not needed
  // here.
  const auto [hit, local] = hitTestScreen(middle(screen));
  (void)local;
  if (!hit) return DriverResult::refused("nothing in the middle of the screen takes touches");
  auto scrollView = scrollViewFor(hit);
  if (!scrollView) return DriverResult::refused("no scroll view in the middle of the screen");
  return dragScrollView(scrollView, translation);
}

DriverResult Driver::pull(const std::optional<ViewQuery>& list, Float distance) {
  std::shared_ptr<ScrollView> scrollView;
  // When a query is given, the scroll view around or inside its first match is pulled. Otherwise
  // the first table view among the targets is pulled.
  if (list) {
    const auto views = findAll(*list);
    if (views.empty()) return DriverResult::refused("nothing on screen matches " + list->description());
    scrollView = scrollViewFor(views.front());
  } else {
    // Targets come in ScreenWalk's order, so with several tables on screen the first one listed is
    // the one pulled.
    for (const auto& target : targets()) {
      if (auto table = std::dynamic_pointer_cast<TableView>(target.view)) {
        scrollView = table;
        break;
      }
    }
  }
  if (!scrollView) return DriverResult::refused("no list on screen to pull");
  return dragScrollView(scrollView, Point{0, distance});
}

DriverResult Driver::selectTab(std::size_t index) {
  for (const auto& target : targets()) {
    auto tabs = std::dynamic_pointer_cast<TabBar>(target.view);
    if (!tabs) continue;
    // The tab's button is tapped through tap(view), so a tab bar covered by an alert or another
    // view is refused like any other tap.
    auto button = tabs->buttonAt(index);
    if (!button) {
      return DriverResult::refused("the tab bar has " + std::to_string(tabs->items().size()) + " tabs, none at " +
                                   std::to_string(index));
    }
    return tap(button);
  }
  return DriverResult::refused("no tab bar on screen");
}

DriverResult Driver::selectTab(const std::string& title) {
  // Only the first tab bar among the targets is searched. A title that is missing there is refused
  // without looking at any other tab bar.
  for (const auto& target : targets()) {
    auto tabs = std::dynamic_pointer_cast<TabBar>(target.view);
    if (!tabs) continue;
    for (std::size_t i = 0; i < tabs->items().size(); ++i) {
      if (tabs->items()[i].title() == title) return selectTab(i);
    }
    return DriverResult::refused("no tab titled " + ViewDescription::quoted(title));
  }
  return DriverResult::refused("no tab bar on screen");
}

DriverResult Driver::pressAlertButton(int index) {
  // Answering an alert does not check blockedByAlert; the last standing alert is the one pressed.
  const auto alerts = application_.standingAlerts();
  if (alerts.empty()) return DriverResult::refused("no alert stands");
  auto alert = alerts.back();
  const auto title = alert->buttonTitleAtIndex(index);
  // An index with no button title is out of range, and the refusal reports how many buttons the
  // alert has.
  if (!title) {
    return DriverResult::refused("the alert has " + std::to_string(alert->numberOfButtons()) + " buttons, none at " +
                                 std::to_string(index));
  }
  alert->pressButtonAtIndex(index);
  turnRunLoop();
  return DriverResult::done("pressed [" + std::to_string(index) + "] " + ViewDescription::quoted(title) + " of the alert " +
                            ViewDescription::quoted(alert->title()));
}

void Driver::advance(double secondsToPass) {
  // A zero, negative or non-finite time just pumps the run loop once.
  if (!std::isfinite(secondsToPass) || secondsToPass <= 0) {
    turnRunLoop();
    return;
  }
  auto& loop = RunLoop::main();
  // A manual clock moves virtual time forward. Otherwise the loop runs for the real duration,
  // because the stop test never becomes true.
  if (loop.isManualClock()) {
    loop.advance(seconds(secondsToPass));
  } else {
    loop.runUntil([] { return false; }, seconds(secondsToPass));
  }
}

std::string Driver::dumpScreen() const { return ScreenText::screen(application_); }

// Each call pumps the main run loop once.
void Driver::turnRunLoop() { RunLoop::main().pump(); }

}  // namespace platform
