#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class Application;

// The screen as indented text: what a person at a terminal (or a test) reads instead of
// pixels. One line per visible view with something to show (its description: texts,
// images, states), its children indented below it, its frame in screen coordinates in a
// column of its own; then the standing alerts, the keyboard with what rides on it, and the
// addresses the app asked the system to open. The views come from the same walk of the
// screen that the driver's touches use. Texts are quoted with their control characters
// escaped, and the frame column stays aligned whatever mix of Chinese and Latin comes
// before it.
class ScreenText {
 public:
  struct Line {
    int depth = 0;
    std::string text;
    std::optional<Rect> frame;  // in screen coordinates
  };

  // Where the frame column starts, in terminal columns.
  static constexpr int frameColumn = 56;

  static std::vector<Line> lines(const Application& application);
  static std::string render(const std::vector<Line>& lines);
  static std::string screen(const Application& application) { return render(lines(application)); }
};

}  // namespace platform
