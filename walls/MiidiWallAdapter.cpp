/*
 * Sets the network client up through its static functions and receives every answer as this
 * adapter's delegate callbacks. prepareWall must come first, since it gives the client the
 * publisher credentials and the test flag; the wall state it requests is only logged. Each opening
 * passes the current user id before the offers are shown, and points answers become reports, with
 * one reserved value treated as a failure.
 */
#include "walls/MiidiWallAdapter.h"

#include <string>

#include "platform/foundation/SystemLog.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

namespace {

// The network answers this value when it has no real balance to give.
constexpr int noPointsAnswer = 500000;

}  // namespace

std::weak_ptr<platform::MiidiWallDelegate> MiidiWallAdapter::asDelegate() {
  // A fresh weak reference on each call, so the client never keeps the adapter alive.
  return std::weak_ptr<platform::MiidiWallDelegate>(self<MiidiWallAdapter>());
}

void MiidiWallAdapter::prepareWall() {
  platform::MiidiWall::setPublisher(wallKey(wallConfigure(), "ProductId"), wallKey(wallConfigure(), "PasswordId"),
                                    wallFlag(wallConfigure(), "testmodel"));
  platform::MiidiWall::requestWallState(asDelegate());
}

void MiidiWallAdapter::openWall() {
  // Set again at every opening so the client always has the current user id.
  platform::MiidiWall::setUserParameter(wallUserId());
  platform::MiidiWall::showOffers(presentingController(), asDelegate());
}

void MiidiWallAdapter::queryWallPoints() { platform::MiidiWall::requestPoints(asDelegate()); }

void MiidiWallAdapter::spendWallPoints(int points) { (void)points; }

void MiidiWallAdapter::miidiWallStateDidArrive(bool on) {
  // The state answer is only logged and changes nothing else.
  platform::NSLog(on ? "Myserver back OK" : "Myserver back fail");
}

void MiidiWallAdapter::miidiWallStateRequestDidFail() { platform::NSLog("Myserver back fail"); }

void MiidiWallAdapter::miidiOffersDidArrive() { reportWallOpened(); }

void MiidiWallAdapter::miidiOffersDidFail(const platform::Error& error) {
  reportWallFailed(error.localizedDescription());
}

void MiidiWallAdapter::miidiPointsDidArrive(int points, const std::string& pointName) {
  (void)pointName;
  // The reserved answer is reported as a failed query instead of a balance.
  if (points == noPointsAnswer) {
    reportPointsFailed(wallNetworkType());
  } else {
    reportPoints(points, wallNetworkType());
  }
}

void MiidiWallAdapter::miidiPointsRequestDidFail() {
  platform::NSLog("midi didFailReceiveGetPoints failed!");
  reportPointsFailed(wallNetworkType());
}

void MiidiWallAdapter::miidiSpendPointsDidSucceed(int totalPoints) {
  // A successful spend is only logged; nothing is reported to the listeners.
  platform::NSLog("midi didReceiveSpendPoints success! totalPoints=" + std::to_string(totalPoints));
}

void MiidiWallAdapter::miidiSpendPointsDidFail() { platform::NSLog("midi didFailReceiveSpendPoints failed!"); }

}  // namespace ombrix
