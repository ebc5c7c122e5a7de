#pragma once
// Helpers of the aggregation-client tests: a delegate that records what it hears, an
// adapter that records how it is driven, and a configuration written to a file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/offerwall/OfferWallAdapter.h"
#include "platform/offerwall/OfferWallDelegate.h"
#include "tests/offerwall/WallConfigurationFile.h"

namespace offerwall_test {

using platform::Json;

class RecordingDelegate : public platform::OfferWallDelegate {
 public:
  void wallConfigurationDidArrive() override;
  void wallListDidArrive(const std::vector<Json>& configures) override;
  void wallOpenDidFail(const platform::OfferWallFailure& reason) override;
  void wallDidOpen(const Json& configure) override;
  std::shared_ptr<platform::ViewController> wallPresentingController() override;

  int configurationReports = 0;
  std::vector<std::vector<Json>> lists;
  std::vector<platform::OfferWallFailure> failures;
  std::vector<Json> opened;
  int controllerRequests = 0;
  std::shared_ptr<platform::ViewController> controller;
  // Runs inside wallConfigurationDidArrive, when set.
  std::function<void()> onConfiguration;
};

// What a RecordingAdapter was asked, in order, across all its objects.
struct AdapterEvent {
  const platform::OfferWallAdapter* adapter;
  std::string call;
  Json configure;
  std::shared_ptr<platform::OfferWallListener> wallListener;
};
std::vector<AdapterEvent>& adapterEvents();

// An adapter of the network types 9001 and 9002 that records its calls; `openWall` reports
// what `nextOpening` says.
template <int Type>
class RecordingAdapter : public platform::OfferWallAdapter {
 public:
  static int wallNetworkType() { return Type; }
  void initWithConfigure(const Json& configure, std::weak_ptr<platform::OfferWallReportReceiver> client,
                         std::weak_ptr<platform::OfferWallPointListener> pointListener,
                         std::weak_ptr<platform::OfferWallListener> wallListener) override {
    OfferWallAdapter::initWithConfigure(configure, client, pointListener, wallListener);
    adapterEvents().push_back({this, "init", configure, wallListener.lock()});
  }
  void prepareWall() override { adapterEvents().push_back({this, "prepare", wallConfigure(), nullptr}); }
  void openWall() override {
    adapterEvents().push_back({this, "open", wallConfigure(), nullptr});
    if (nextOpening == "opened") reportWallOpened();
    if (nextOpening == "failed") reportWallFailed("wall refused");
  }
  void queryWallPoints() override { reportPoints(42, Type); }
  void spendWallPoints(int points) override { reportPointsSpent(points); }

  // Lets tests report later, as a network would.
  using OfferWallAdapter::presentingController;
  using OfferWallAdapter::reportWallFailed;
  using OfferWallAdapter::reportWallOpened;

  static inline std::string nextOpening = "none";
};

using AdapterA = RecordingAdapter<9001>;
using AdapterB = RecordingAdapter<9002>;

// Registers the two recording adapters (idempotent) and forgets the adapter objects.
void registerRecordingAdapters();

// An entry of the recording networks.
Json entry(int type, const std::string& name);

}  // namespace offerwall_test
