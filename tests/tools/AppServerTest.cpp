// The app's own server calls against the stand-in server over loopback: what a user's first
// session does, from the first init to an exchange and an unbinding.
#include "tools/AppServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Addition.h"
#include "core/NQClient.h"
#include "core/NetAction.h"
#include "core/UserInfo.h"
#include "tests/core/ServerCallTest.h"

namespace ombrix {
namespace {

using platform::Json;

class AppServerTest : public ServerCallTest {
 protected:
  void SetUp() override {
    ServerCallTest::SetUp();
    appserver::AccountBook::Config config;
    config.salt = platform::Settings::current().digestSalt;
    appServer = std::make_unique<appserver::AppServer>(config, 0);
    appServer->setLog([this](const std::string& line) {
      std::lock_guard lock(logMutex);
      serverLog.push_back(line);
    });
    appServer->book().setSmsSender([this](const std::string& phone, const std::string& code) {
      std::lock_guard lock(logMutex);
      sms.emplace_back(phone, code);
    });
    platform::Settings settings = platform::Settings::current();
    settings.serverBaseUrl = appServer->baseUrl();
    settings.priceListUrl = appServer->baseUrl() + appserver::AppServer::priceListPath;
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();
  }

  void TearDown() override {
    NQClient::resetSharedForTesting();
    appServer.reset();
    ServerCallTest::TearDown();
  }

  std::string lastCode() {
    std::lock_guard lock(logMutex);
    return sms.empty() ? std::string() : sms.back().second;
  }

  std::unique_ptr<appserver::AppServer> appServer;
  std::mutex logMutex;
  std::vector<std::string> serverLog;
  std::vector<std::pair<std::string, std::string>> sms;
};

TEST_F(AppServerTest, AFirstSessionFromInitToExchangeAndUnbinding) {
  // init: the ids, rates and the first key.
  Outcome outcome = run(&NetAction::init);
  ASSERT_FALSE(outcome.error) << outcome.error->localizedDescription();
  EXPECT_EQ(user().userId(), Json("100001"));
  ASSERT_TRUE(user().tid());
  const std::string tid = user().tid()->get<std::string>();
  EXPECT_EQ(user().qbRate(), 100);
  ASSERT_TRUE(user().valideKey());
  EXPECT_EQ(appServer->book().account(tid)->key, user().valideKey());

  // history: the balance.
  outcome = run(&NetAction::getHistory);
  ASSERT_FALSE(outcome.error);
  EXPECT_EQ(user().remainPoints(), 1500);
  EXPECT_EQ(user().totalPoints(), 1500);
  EXPECT_EQ(user().level(), Json("见习矿工"));
  ASSERT_TRUE(outcome.reply && outcome.reply->is_array());
  EXPECT_EQ(outcome.reply->size(), 1u);

  // An exchange before binding: status 2, no toast, the key still renewed.
  const auto keyBefore = user().valideKey();
  outcome = run(&NetAction::exchangeScore, Json{{"account", "123456789"}, {"points", "500"}, {"type", "QB"}});
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain, NetAction::kAccountNullDomain);
  EXPECT_NE(user().valideKey(), keyBefore);

  // Binding: the code comes by SMS (to the server's log).
  outcome = run(&NetAction::bindingPhone, Json{{"actionCode", "4"}, {"phoneNo", "13800138000"}});
  ASSERT_FALSE(outcome.error);
  ASSERT_EQ(lastCode().size(), 6u);
  outcome = run(&NetAction::bindingPhone,
                Json{{"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", lastCode()}, {"nickName", "矿工"}});
  ASSERT_FALSE(outcome.error) << outcome.error->localizedDescription();
  EXPECT_TRUE(user().isBinding());
  outcome = run(&NetAction::bindingPhone, Json{{"actionCode", "2"}});
  ASSERT_FALSE(outcome.error);
  EXPECT_EQ((*outcome.reply)["phoneNo"], "13800138000");
  EXPECT_EQ((*outcome.reply)["nickName"], "矿工");

  // The exchange, signed by the app with the key and the balance it holds.
  outcome = run(&NetAction::exchangeScore, Json{{"account", "123456789"}, {"points", "500"}, {"type", "QB"}});
  ASSERT_FALSE(outcome.error) << outcome.error->localizedDescription();
  EXPECT_EQ((*outcome.reply)["message"], "兑换申请已提交，预计24小时内到账");
  EXPECT_EQ(appServer->book().account(tid)->key, user().valideKey());
  EXPECT_EQ(user().remainPoints(), 1500) << "only history changes the app's balance";

  outcome = run(&NetAction::getHistory);
  EXPECT_EQ(user().remainPoints(), 1000);
  ASSERT_EQ(outcome.reply->size(), 2u);
  EXPECT_EQ((*outcome.reply)[1]["label3"], "处理中");

  // Diamonds credited meanwhile: the app's balance is stale, so its signature fails and
  // the server's text is the toast; after a history the next exchange goes through.
  appServer->book().credit(appserver::FormFields::parse("uname=100001&points=200"));
  letToastsHide();
  outcome = run(&NetAction::exchangeScore, Json{{"account", "13800138000"}, {"points", "1000"}, {"type", "TELPAY"}});
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain, NetAction::kNullErrorDomain);
  EXPECT_EQ(outcome.toastAtCall, "校验失败，请刷新钻石余额后再试");
  run(&NetAction::getHistory);
  EXPECT_EQ(user().remainPoints(), 1200);
  outcome = run(&NetAction::exchangeScore, Json{{"account", "13800138000"}, {"points", "1000"}, {"type", "TELPAY"}});
  EXPECT_FALSE(outcome.error);
  run(&NetAction::getHistory);
  EXPECT_EQ(user().remainPoints(), 200);

  // The price list, the update check, unbinding.
  outcome = run(&NetAction::getMobileChargeList, Json{{"mobile", "13800138000"}});
  ASSERT_FALSE(outcome.error);
  EXPECT_EQ((*outcome.reply)[0]["prodprice"], "10");
  outcome = run(&NetAction::updateVersion);
  ASSERT_FALSE(outcome.error);
  EXPECT_EQ((*outcome.reply)["update"], 2);
  outcome = run(&NetAction::bindingPhone, Json{{"actionCode", "0"}});
  ASSERT_FALSE(outcome.error);
  EXPECT_FALSE(user().isBinding());

  // A second init keeps the account.
  outcome = run(&NetAction::init);
  EXPECT_EQ(user().userId(), Json("100001"));
  EXPECT_EQ(appServer->book().accountCount(), 1u);
}

TEST_F(AppServerTest, PagesPicturesAndMistakesOverPlainHttp) {
  httplib::Client client("127.0.0.1", appServer->port());
  auto page = client.Get("/page/help?id=%3Cb%3E&uid=EA4A7DDA");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<title>帮助</title>"), std::string::npos);
  EXPECT_NE(page->body.find("用户ID: &lt;b&gt;"), std::string::npos) << "the user id is escaped";
  EXPECT_EQ(client.Get("/page/nothing")->status, 404);
  EXPECT_EQ(client.Get("/page/../etc/passwd")->status, 404);

  auto picture = client.Get("/images/cover.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(picture->body.substr(1, 3), "PNG");
  EXPECT_EQ(client.Get("/images/none.png")->status, 404);

  auto unknown = client.Post("/steal", "a=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(Json::parse(unknown->body)["status"], 1);

  auto huge = client.Post("/init", std::string(appserver::AppServer::largestRequestBody + 1, 'a'),
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(appServer->book().accountCount(), 0u);

  // Fields may come in the query too; a body field of the same name comes second.
  auto init = client.Post("/init?tid=abc", "tid=def", "application/x-www-form-urlencoded");
  ASSERT_TRUE(init);
  EXPECT_EQ(Json::parse(init->body)["tid"], "abc");
}

TEST(AppServerPortTest, ABusyPortIsRefusedWithAClearError) {
  appserver::AppServer first({}, 0);
  try {
    appserver::AppServer second({}, first.port());
    FAIL() << "a second server took the same port";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(std::to_string(first.port())), std::string::npos);
  }
}

// The listening socket of this process on `port`, if there is one.
std::optional<int> listeningSocketOn(int port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int listening = 0;
    socklen_t flagLength = sizeof listening;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET ||
        ntohs(address.sin_port) != port) {
      continue;
    }
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && listening == 1) return fd;
  }
  return std::nullopt;
}

TEST(AppServerPortTest, AThousandConnectionsOpenedAtOnceCanWaitToBeAccepted) {
  appserver::AppServer server({}, 0);
  const auto listening = listeningSocketOn(server.port());
  ASSERT_TRUE(listening);
  // For a listening socket, Linux reports the longest queue of connections waiting to be
  // accepted in tcpi_sacked; past it, new connections are dropped and retried seconds later.
  tcp_info info{};
  socklen_t length = sizeof info;
  ASSERT_EQ(::getsockopt(*listening, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
  EXPECT_GE(info.tcpi_sacked, 1000u);
}

}  // namespace
}  // namespace ombrix
