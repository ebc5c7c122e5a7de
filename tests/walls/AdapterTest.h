#pragma once
// Adapters driven directly, as the aggregation client drives them, with one object that
// hears their reports, their points answers and their requests for a controller.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WallsTest.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace walls_test {

class Recorder : public platform::OfferWallReportReceiver,
                 public platform::OfferWallPointListener,
                 public platform::OfferWallListener {
 public:
  void reportWallOpened(const Json& configure) override { opened.push_back(configure); }
  void reportWallFailed(const std::string& reason) override { failed.push_back(reason); }
  void reportPoints(int value, int networkType) override { points.emplace_back(value, networkType); }
  void reportPointsFailed(int networkType) override { pointsFailed.push_back(networkType); }
  void reportPointsSpent(int result) override { spent.push_back(result); }
  std::shared_ptr<platform::ViewController> wallPresentingController() override { return controller; }

  std::vector<Json> opened;
  std::vector<std::string> failed;
  std::vector<std::pair<int, int>> points;
  std::vector<int> pointsFailed;
  std::vector<int> spent;
  std::shared_ptr<platform::ViewController> controller;
};

class AdapterTest : public WallsTest {
 protected:
  void SetUp() override {
    WallsTest::SetUp();
    recorder = std::make_shared<Recorder>();
    recorder->controller = tabs;
  }

  // A new adapter initialised with `entry` and the recorder, and prepared.
  template <typename Adapter>
  std::shared_ptr<Adapter> preparedAdapter(const Json& entry) {
    auto adapter = std::make_shared<Adapter>();
    adapter->initWithConfigure(entry, recorder, recorder, recorder);
    adapter->prepareWall();
    return adapter;
  }

  std::shared_ptr<Recorder> recorder;
};

}  // namespace walls_test
