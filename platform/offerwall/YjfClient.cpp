/*
 * Keeps the YJF client's settings, whether initial data was fetched, and the test answers in one
 * State that is made on first use and replaced whole by resetForTesting. fetchInitialData only
 * checks that the app id, dev id and app key are all set, so set userSettings before calling it.
 */
#include "platform/offerwall/YjfClient.h"

#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

struct State {
  YjfClient::UserSettings settings;
  bool hasInitialData = false;
  YjfClient::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

}  // namespace

YjfClient::UserSettings& YjfClient::userSettings() { return state().settings; }

void YjfClient::fetchInitialData() {
  const auto& settings = state().settings;
  // A set optional counts even when its string is empty; only an unset one fails the check.
  state().hasInitialData = settings.appId && settings.devId && settings.appKey;
  if (!state().hasInitialData) SystemLog::log("YJF", "initial data not fetched: the app is not fully set");
}

bool YjfClient::hasInitialData() { return state().hasInitialData; }

std::optional<double> YjfClient::queryScore() { return state().controls.score; }

YjfClient::TestControls& YjfClient::testControls() { return state().controls; }

void YjfClient::resetForTesting() { state() = State{}; }

}  // namespace platform
