// The configuration from the aggregation service over HTTP on the loopback interface.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "OfferWallTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"

namespace offerwall_test {
namespace {

using platform::OfferWallClient;
using platform::RunLoop;

// The key every client in these tests is built with; the first test compares it with the appkey
// parameter the server recorded.
constexpr const char* appKey = "0123456789abcdef0123456789abcdef";

// A loopback server answering POST /walls with what the test sets.
class ServiceServer {
 public:
  // Registers the handler, binds, starts listening on its own thread, then spins until the server
  // runs, so no test request is sent before the server accepts connections.
  ServiceServer() {
    server_.Post("/walls", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // The handler runs on the server's thread while the test thread calls answer and the
      // getters, so all shared fields are read and written under mutex_. A request without an
      // appkey parameter records an empty string.
      receivedAppKey_ = request.has_param("appkey") ? request.get_param_value("appkey") : "";
      ++requests_;
      response.status = status_;
      response.set_content(body_, contentType_);
    });
    // Binding to any free port on the loopback address lets each test start its own server without
    // a fixed port; url() builds its address from this number.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping here joins the listening thread before the members it uses are destroyed.
  ~ServiceServer() { stop(); }

  // The joinable check makes a second call, such as an explicit stop followed by the destructor,
  // do nothing.
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/walls"; }
  // Takes effect for every later request until called again; the content type defaults to JSON.
  void answer(int status, std::string body, std::string contentType = "application/json") {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    contentType_ = std::move(contentType);
  }
  std::string receivedAppKey() {
    std::lock_guard lock(mutex_);
    return receivedAppKey_;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  std::string contentType_ = "application/json";
  std::string receivedAppKey_;
  int requests_ = 0;
};

class OfferWallServiceTest : public testing::Test {
 protected:
  // The bound of a wait that ends once its condition holds: generous, as it costs nothing
  // when the test passes and a busy machine is slow.
  static constexpr auto kWait = std::chrono::seconds(60);

  // Removes the saved copy so each test starts with no earlier configuration; a test that needs
  // one must first let a client read it from a server.
  void SetUp() override {
    registerRecordingAdapters();
    std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
    delegate = std::make_shared<RecordingDelegate>();
  }

  // Runs the loop (the HTTP answer comes from a worker thread) until the client has read a
  // configuration.
  static void waitForConfiguration(const OfferWallClient& client) {
    // Waits on the main loop until the client reports a configuration, then pumps once more so
    // that work still queued on the loop is run before the test reads the delegate's counters.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return client.hasConfiguration(); }, kWait));
    RunLoop::main().pump();
  }

  std::shared_ptr<RecordingDelegate> delegate;
};

// Both entries use the recording adapters' types 9001 and 9002, so both reach the shown list. The
// saved copy that exists afterwards is what the later tests fall back on.
TEST_F(OfferWallServiceTest, ReadsTheConfigurationFromTheServiceWithTheAppKey) {
  ServiceServer server;
  server.answer(200, configuration({entry(9001, "from service"), entry(9002, "second")}).dump());
  useServiceUrl(server.url());
  OfferWallClient client(delegate, appKey);
  waitForConfiguration(client);
  EXPECT_EQ(server.receivedAppKey(), appKey);
  EXPECT_EQ(delegate->configurationReports, 1);
  client.showWalls();
  ASSERT_EQ(delegate->lists.size(), 1u);
  ASSERT_EQ(delegate->lists[0].size(), 2u);
  EXPECT_EQ(delegate->lists[0][0]["nname"], "from service");
  EXPECT_TRUE(std::filesystem::exists(platform::OfferWallConfigurationLoader::savedCopyFile()));
}

// The first client reads and saves the configuration; leaving the block stops and joins the
// server, so the second client's request to the same address fails and only the saved copy can
// supply the entry.
TEST_F(OfferWallServiceTest, UsesTheSavedCopyWhenTheServiceIsDown) {
  std::string url;
  {
    ServiceServer server;
    server.answer(200, configuration({entry(9001, "saved from service")}).dump());
    useServiceUrl(server.url());
    url = server.url();
    OfferWallClient first(delegate, appKey);
    waitForConfiguration(first);
    ASSERT_EQ(delegate->configurationReports, 1);
  }
  // The server is gone: nothing listens on its port any more.
  delegate = std::make_shared<RecordingDelegate>();
  OfferWallClient client(delegate, appKey);
  waitForConfiguration(client);
  EXPECT_EQ(delegate->configurationReports, 1);
  client.showWalls();
  ASSERT_EQ(delegate->lists.size(), 1u);
  EXPECT_EQ(delegate->lists[0][0]["nname"], "saved from service");
}

// One good answer is read first to create the saved copy. Each case then returns an error status,
// HTML, a JSON array, an empty body or a non-array walls value. Every case still expects "good",
// so no bad answer replaces the saved copy.
TEST_F(OfferWallServiceTest, UsesTheSavedCopyWhenTheServiceAnswersBadly) {
  ServiceServer server;
  server.answer(200, configuration({entry(9001, "good")}).dump());
  useServiceUrl(server.url());
  {
    OfferWallClient first(delegate, appKey);
    waitForConfiguration(first);
  }
  struct Case {
    int status;
    std::string body;
    std::string contentType;
  };
  const Case cases[] = {
      {500, "{}", "application/json"},
      {200, "<html>down</html>", "text/html"},
      {200, "[1, 2, 3]", "application/json"},
      {200, "", "application/json"},
      {200, R"({"walls": "none"})", "application/json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    server.answer(c.status, c.body, c.contentType);
    delegate = std::make_shared<RecordingDelegate>();
    OfferWallClient client(delegate, appKey);
    waitForConfiguration(client);
    EXPECT_EQ(delegate->configurationReports, 1);
    client.showWalls();
    ASSERT_EQ(delegate->lists.size(), 1u);
    EXPECT_EQ(delegate->lists[0][0]["nname"], "good");
  }
}

// With an empty walls list the client still counts as having a configuration, but the delegate is
// never told one arrived.
TEST_F(OfferWallServiceTest, AServiceConfigurationWithoutEntriesReportsNothing) {
  ServiceServer server;
  server.answer(200, configuration({}).dump());
  useServiceUrl(server.url());
  OfferWallClient client(delegate, appKey);
  waitForConfiguration(client);
  EXPECT_TRUE(client.hasConfiguration());
  EXPECT_EQ(delegate->configurationReports, 0);
}

// The client is destroyed before its request is answered. The test waits for the server to see the
// request and for every HTTP client to have no pending request, then pumps, so any late callback
// would already have reached the delegate; the fixture's delegate outlives the client.
TEST_F(OfferWallServiceTest, AClientDroppedWhileTheRequestRunsReportsNothing) {
  ServiceServer server;
  server.answer(200, configuration({entry(9001, "late")}).dump());
  useServiceUrl(server.url());
  auto client = std::make_unique<OfferWallClient>(delegate, appKey);
  client.reset();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests() > 0; }, kWait));
  // The answer comes back and is handled: the request's client has nothing out any more.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return platform::HttpClient::pendingRequestCountOfAllClients() == 0; }, kWait));
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 0);
}

}  // namespace
}  // namespace offerwall_test
