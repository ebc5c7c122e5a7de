#pragma once
#include <memory>
#include <optional>
#include <string>

namespace platform {
class View;
}

namespace ombrix {

// Short text notices on the notice overlay. Class operations only; a notice is found
// again by its tag. Main thread only.
//
// Soft tips and blocking notices share one tag on the key window, so a soft tip shown
// while a blocking notice stands takes that notice over: its text changes, touches pass
// through from then on, and it hides 2 seconds later. A blocking notice is taken over
// even when an earlier toast still stands, which then goes at once.
class TipView {
 public:
  TipView() = delete;

  static constexpr int kKeyWindowTag = 891;
  static constexpr int kViewTag = 892;
  static constexpr double kSoftTipSeconds = 2.0;

  // A toast on the key window that lets touches through and hides itself after 2 seconds;
  // a notice already standing there is reused.
  static void showSoftTip(const std::optional<std::string>& text);
  // A new notice on the key window that takes every touch and stays until hidden.
  static void showBlockTip(const std::optional<std::string>& text);
  // A standing notice on `view`, reusing one already there.
  static void showBlockTip(const std::optional<std::string>& text, const std::shared_ptr<platform::View>& toView);
};

}  // namespace ombrix
