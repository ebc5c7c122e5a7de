/*
 * Forwards the adapter calls to the network client's static functions and answers the client's
 * delegate questions from the configure data, passing score and spend results back unchanged.
 */
#include "walls/DianRuWallAdapter.h"

#include "walls/WallConfigureReading.h"

namespace ombrix {

void DianRuWallAdapter::prepareWall() {
  // The client holds the adapter only weakly, so it does not keep it alive.
  platform::DianRuWall::start(std::weak_ptr<platform::DianRuWallDelegate>(self<DianRuWallAdapter>()));
}

void DianRuWallAdapter::openWall() {
  platform::DianRuWall::showWall(presentingController());
  reportWallOpened();
}

void DianRuWallAdapter::queryWallPoints() { platform::DianRuWall::fetchRemainingPoints(); }

void DianRuWallAdapter::spendWallPoints(int points) { platform::DianRuWall::spendPoints(points); }

std::optional<std::string> DianRuWallAdapter::dianRuApplicationKey() { return wallKey(wallConfigure()); }

std::optional<std::string> DianRuWallAdapter::dianRuUserId() { return wallUserId(); }

// The device class is fixed; the client gets the same text every time.
std::string DianRuWallAdapter::dianRuDeviceClass() { return "iphone"; }

// A failed query arrives as -1 and is passed on as it is.
void DianRuWallAdapter::dianRuScoreResult(int result) { reportPoints(result, wallNetworkType()); }

// The spend result goes to reportPointsSpent unchanged and without a network type.
void DianRuWallAdapter::dianRuSpendResult(int result) { reportPointsSpent(result); }

}  // namespace ombrix
