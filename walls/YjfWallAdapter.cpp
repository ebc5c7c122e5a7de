/*
 * Configures the YJF client from the entry's "key" dictionary and the user id, presents a fresh
 * YJF wall screen on each opening, and turns the client's answers into the adapter's reports.
 */
#include "walls/YjfWallAdapter.h"

#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/YjfClient.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

void YjfWallAdapter::prepareWall() {
  auto& settings = platform::YjfClient::userSettings();
  // Each of AppId, DevId and AppKey is none when it is missing or is neither text nor a number,
  // and the client gets it that way.
  settings.appId = wallKey(wallConfigure(), "AppId");
  settings.devId = wallKey(wallConfigure(), "DevId");
  settings.appKey = wallKey(wallConfigure(), "AppKey");
  settings.channel = "iOS1.2.3";
  settings.coopInfo = wallUserId();
  // The fetch comes only after all the settings are filled in.
  platform::YjfClient::fetchInitialData();
}

void YjfWallAdapter::openWall() {
  wallScreen_ = std::make_shared<platform::YjfWallScreen>(
      std::weak_ptr<platform::YjfWallScreenDelegate>(self<YjfWallAdapter>()));
  wallScreen_->presentOver(presentingController(), true);
}

void YjfWallAdapter::queryWallPoints() {
  const auto score = platform::YjfClient::queryScore();
  // No score, or a non-finite one, is a failed query; a score of 12.8 is reported as 12.
  const auto points = score ? wholePoints(*score) : std::nullopt;
  if (!points) {
    reportPointsFailed(wallNetworkType());
    return;
  }
  reportPoints(*points, wallNetworkType());
}

void YjfWallAdapter::yjfWallDidOpen(int status) {
  // Only status 1 counts as opened; every other status is a failed opening.
  if (status == 1) {
    platform::NSLog("积分墙打开成功");
    reportWallOpened();
    return;
  }
  platform::NSLog("积分墙获取数据失败");
  reportWallFailed("易积分打开积分墙失败");
}

void YjfWallAdapter::yjfWallDidClose() { platform::NSLog("积分墙关闭"); }

}  // namespace ombrix
