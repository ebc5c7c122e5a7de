#pragma once
#include <optional>
#include <string>

namespace platform {

// The YJF network's client: the user settings it keeps, its start-up service and its
// score query. The wall itself is a YjfWallScreen.
class YjfClient {
 public:
  struct UserSettings {
    std::optional<std::string> appId;
    std::optional<std::string> devId;
    std::optional<std::string> appKey;
    std::optional<std::string> channel;
    std::optional<std::string> coopInfo;  // the user's id with the app
  };
  static UserSettings& userSettings();

  // The start-up service: fetches the network's initial data for the set app.
  static void fetchInitialData();
  static bool hasInitialData();

  // The user's score, answered at once; none when the network has none to give.
  static std::optional<double> queryScore();

  // Tests: what the network answers.
  struct TestControls {
    std::optional<int> openStatus;     // set: the status every wall opens with
    std::optional<double> score = 0;  // none: the score query gives nothing
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
