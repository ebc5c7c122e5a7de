/*
 * Implements the recording delegate, which counts configuration reports and controller requests
 * and keeps every list, failure and opened entry in the order received, together with the
 * adapter-event log that both recording adapters share. registerRecordingAdapters resets the
 * registry's adapter objects, that log and both adapters' nextOpening before each test.
 */
#include "OfferWallTestSupport.h"

#include "platform/offerwall/OfferWallAdapterRegistry.h"

namespace offerwall_test {

void RecordingDelegate::wallConfigurationDidArrive() {
  ++configurationReports;
  if (onConfiguration) onConfiguration();
}

void RecordingDelegate::wallListDidArrive(const std::vector<Json>& configures) { lists.push_back(configures); }

void RecordingDelegate::wallOpenDidFail(const platform::OfferWallFailure& reason) { failures.push_back(reason); }

void RecordingDelegate::wallDidOpen(const Json& configure) { opened.push_back(configure); }

std::shared_ptr<platform::ViewController> RecordingDelegate::wallPresentingController() {
  ++controllerRequests;
  return controller;
}

std::vector<AdapterEvent>& adapterEvents() {
  // A function-local static, so both adapter types append to one ordered log that lives for the
  // whole test run.
  static std::vector<AdapterEvent> events;
  return events;
}

void registerRecordingAdapters() {
  auto& registry = platform::OfferWallAdapterRegistry::shared();
  registry.registerAdapterClass<AdapterA>();
  registry.registerAdapterClass<AdapterB>();
  registry.forgetAdaptersForTesting();
  adapterEvents().clear();
  AdapterA::nextOpening = "none";
  AdapterB::nextOpening = "none";
}

Json entry(int type, const std::string& name) {
  // For example, entry(9001, "good") gives type 9001, key "k-good", nname and nid "good", and
  // weight 1.
  return Json{{"type", type}, {"key", "k-" + name}, {"nname", name}, {"weight", 1}, {"nid", name}};
}

}  // namespace offerwall_test
