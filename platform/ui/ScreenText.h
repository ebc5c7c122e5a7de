#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class Application;
class View;

// The screen as indented text: what a person at a terminal (or a test) reads instead of
// pixels. One line per visible view with something to show (texts, images, states), its
// children indented below it, its frame in screen coordinates in a column of its own;
// then the standing alerts, the keyboard with what rides on it, and the addresses the
// app asked the system to open. Texts are quoted with their control characters escaped,
// and the frame column stays aligned whatever mix of Chinese and Latin comes before it.
class ScreenText {
 public:
  struct Line {
    int depth = 0;
    std::string text;
    std::optional<Rect> frame;  // in screen coordinates
  };

  // Where the frame column starts, in terminal columns.
  static constexpr int frameColumn = 56;
  // Quoted texts longer than this many columns are cut.
  static constexpr int longestText = 120;

  static std::vector<Line> lines(const Application& application);
  // The lines of `view` and what it shows below it (the view itself included when it is visible).
  static std::vector<Line> linesOf(View& view, int depth = 0);
  static std::string render(const std::vector<Line>& lines);
  static std::string screen(const Application& application) { return render(lines(application)); }

  // One view's own description, without its children: "Label \"任务\"".
  static std::string describe(View& view);
  // A text as the screen shows it: quoted, escaped, cut when very long.
  static std::string quoted(const std::optional<std::string>& text);
};

}  // namespace platform
