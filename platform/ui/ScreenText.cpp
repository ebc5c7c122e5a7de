/*
 * Turns one walk of the application's screen into indented lines, then renders them as text with
 * an aligned frame column. lines emits, in order, the listed views in the windows with each web
 * view's links and text beneath it, a marker when there is no window, the standing alerts with
 * their buttons, the keyboard with the views on it, and the last five opened addresses. render
 * indents each line two spaces per depth and places the frame by display width.
 */
#include "platform/ui/ScreenText.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScreenWalk.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/WebView.h"

namespace platform {
namespace {

// Links of a web page shown at most; the rest are counted.
constexpr std::size_t shownLinks = 20;

// The page a web view shows, below it: its links, then its text.
void addPageLines(const WebView& web, int depth, std::vector<ScreenText::Line>& out) {
  const auto& links = web.page().links;
  // With 25 links, links 0 to 19 are shown, followed by "… 5 more links".
  for (std::size_t i = 0; i < links.size() && i < shownLinks; ++i) {
    out.push_back(ScreenText::Line{depth, "link " + std::to_string(i) + " " + ViewDescription::quoted(links[i].text) +
                                              " -> " + ViewDescription::address(links[i].href),
                                   std::nullopt});
  }
  if (links.size() > shownLinks) {
    out.push_back(ScreenText::Line{depth, "… " + std::to_string(links.size() - shownLinks) + " more links", std::nullopt});
  }
  if (!web.page().text.empty()) {
    out.push_back(ScreenText::Line{depth, "text " + ViewDescription::quoted(web.page().text), std::nullopt});
  }
}

void addViewLines(const std::vector<ScreenItem>& items, int depth, std::vector<ScreenText::Line>& out) {
  for (const auto& item : items) {
    // Items the walk marks unlisted get no line, but the listed items inside them keep the depth
    // the walk gave them.
    if (!item.listed) continue;
    out.push_back(ScreenText::Line{depth + item.depth, ViewDescription::of(*item.view).line(), item.frame});
    // The page lines go one level below their web view.
    if (const auto* web = dynamic_cast<const WebView*>(item.view.get())) addPageLines(*web, depth + item.depth + 1, out);
  }
}

}  // namespace

std::vector<ScreenText::Line> ScreenText::lines(const Application& application) {
  const ScreenWalk walk(application);
  std::vector<Line> out;
  addViewLines(walk.inWindows(), 0, out);
  // Hidden windows still count as windows, so the marker appears only when there are no windows at
  // all.
  if (application.windows().empty()) out.push_back(Line{0, "(no window)", std::nullopt});

  const auto alerts = application.standingAlerts();
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    const auto& alert = alerts[i];
    std::ostringstream text;
    text << "Alert " << ViewDescription::quoted(alert->title()) << " " << ViewDescription::quoted(alert->message());
    // Only with more than one alert is the last one marked as the front: of 3 alerts, the third
    // gets "(front)".
    if (i + 1 == alerts.size() && alerts.size() > 1) text << " (front)";
    out.push_back(Line{0, text.str(), std::nullopt});
    std::ostringstream buttons;
    buttons << "buttons:";
    for (int b = 0; b < alert->numberOfButtons(); ++b) {
      buttons << " [" << b << "] " << ViewDescription::quoted(alert->buttonTitleAtIndex(b));
    }
    out.push_back(Line{1, buttons.str(), std::nullopt});
  }

  if (Keyboard::isVisible()) {
    // The keyboard line names the field only when the first responder is a TextField; a field with
    // no text shows empty quotes.
    auto field = std::dynamic_pointer_cast<TextField>(application.firstResponder());
    out.push_back(Line{0,
                       "Keyboard" + (field ? " for TextField " + ViewDescription::quoted(field->text().value_or("")) : std::string()),
                       Keyboard::currentFrame()});
    // Views riding on the keyboard are listed one level below the keyboard line.
    addViewLines(walk.onKeyboard(), 1, out);
  }

  const auto& opened = application.openedURLs();
  // With 8 opened addresses, only indices 3 to 7 are shown.
  const std::size_t first = opened.size() > 5 ? opened.size() - 5 : 0;
  for (std::size_t i = first; i < opened.size(); ++i) {
    out.push_back(Line{0, "Opened outside the app: " + ViewDescription::address(opened[i]), std::nullopt});
  }
  return out;
}

std::string ScreenText::render(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& line : lines) {
    // A negative depth counts as 0; depth 2 gives 4 spaces.
    std::string text(static_cast<std::size_t>(2 * std::max(0, line.depth)), ' ');
    text += line.text;
    if (line.frame) {
      const Rect& f = *line.frame;
      std::string frame = "(";  // built by appending: see IndexPath::description
      frame += ViewDescription::point(f.origin);
      frame += " ";
      frame += ViewDescription::number(f.size.width);
      frame += "x";
      frame += ViewDescription::number(f.size.height);
      frame += ")";
      // The width is measured in terminal columns, not bytes, so multibyte text still lines up.
      const int width = displayWidth(text);
      // Text narrower than 55 columns is padded out to column 56. Wider text gets two spaces
      // instead, so the frame is never glued to the text: width 55 or more overflows the column.
      text = width < frameColumn - 1 ? padToDisplayWidth(text, frameColumn) : text + "  ";
      text += frame;
    }
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace platform
