/*
 * Runs the offer-wall client as a thin handle over a shared Session that does the work. The
 * constructor starts the configuration load, and the load's answer reaches the Session only
 * through a weak pointer, so a dropped client ignores it. The Session is also the report receiver
 * and listener given to adapters, and it passes their reports on to the delegate. Every entry
 * point returns early once stop has set stopped_. Methods that call the delegate or an adapter
 * first take a strong reference, because that callee may destroy the owning client in the middle
 * of the call.
 */
#include "platform/offerwall/OfferWallClient.h"

#include <utility>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "OfferWall";

// Wraps the client's own failures in the client's error domain so the delegate can tell them apart
// from an adapter's plain text reason.
Error clientError(OfferWallClient::ErrorCode code, std::string description) {
  return Error{OfferWallClient::errorDomain, code, std::move(description)};
}

}  // namespace

// What the client is: it outlives the client object while a callback of its own runs or
// an adapter holds it weakly, and knows it has been dropped through `stopped_`.
class OfferWallClient::Session final : public OfferWallReportReceiver,
                                       public OfferWallListener,
                                       public std::enable_shared_from_this<Session> {
 public:
  Session(std::weak_ptr<OfferWallDelegate> delegate, std::string appKey)
      : delegate_(std::move(delegate)), appKey_(std::move(appKey)), pointBook_(std::make_shared<OfferWallPointBook>()) {}

  void start() {
    std::weak_ptr<Session> weak = weak_from_this();
    OfferWallConfigurationLoader::load(
        Settings::current().effectiveOfferWallServiceUrl(), appKey_,
        [weak](std::optional<OfferWallConfiguration> configuration, OfferWallConfigurationLoader::Source) {
          // The Session is owned only by the client and by short-lived keepAlive copies, so once
          // the client is gone this lock fails and the answer is dropped.
          if (const auto session = weak.lock()) session->configurationDidLoad(std::move(configuration));
        });
  }

  void stop() {
    if (stopped_) return;
    stopped_ = true;
    // Stopping saves the point book once; later calls return at the stopped_ check above.
    pointBook_->save();
  }

  void showWalls() {
    if (stopped_) return;
    // The delegate may drop the client inside its callback; this reference keeps the Session alive
    // until the method returns.
    const auto keepAlive = shared_from_this();
    if (!configuration_) {
      fail(clientError(NoConfiguration, "the wall configuration has not been read yet"));
      return;
    }
    if (!configuration_->isPriorityMode()) {
      fail(clientError(ModeNotOffered, "the wall configuration asks for the mode \"" + configuration_->mode +
                                           "\", which this client does not offer"));
      return;
    }
    // Keeps configuration order and skips entries whose type is missing, not a whole int, or
    // unregistered. For entries typed 263, "x" and 99 with only 263 registered, the list holds
    // just the first entry.
    std::vector<Json> usable;
    const auto& registry = OfferWallAdapterRegistry::shared();
    for (const auto& entry : configuration_->entries) {
      const auto type = OfferWallConfiguration::networkTypeOf(entry);
      if (type && registry.isRegistered(*type)) usable.push_back(entry);
    }
    if (usable.empty()) {
      fail(clientError(NoUsableWall, "no wall of the configuration has an adapter"));
      return;
    }
    if (const auto delegate = delegate_.lock()) delegate->wallListDidArrive(usable);
  }

  void openWall(const Json& configure) {
    if (stopped_) return;
    const auto keepAlive = shared_from_this();
    const auto type = OfferWallConfiguration::networkTypeOf(configure);
    auto& registry = OfferWallAdapterRegistry::shared();
    // adapterForType makes the adapter on the first request for a type and marks it isNew; later
    // requests get the same object back.
    const auto adapter = type ? registry.adapterForType(*type) : OfferWallAdapterRegistry::Adapter{};
    if (!adapter.adapter) {
      fail(clientError(UnknownNetworkType, "no adapter for the wall's network type " +
                                               (configure.contains("type") ? configure["type"].dump() : "(none)")));
      return;
    }
    std::weak_ptr<OfferWallReportReceiver> receiver = keepAlive;
    // A fresh adapter gets the Session as its listener and is prepared once. An adapter made
    // earlier is initialised again with this entry, gets the delegate itself as listener, and is
    // not prepared again.
    if (adapter.isNew) {
      adapter.adapter->initWithConfigure(configure, receiver, pointBook_, std::weak_ptr<OfferWallListener>(keepAlive));
      adapter.adapter->prepareWall();
    } else {
      adapter.adapter->initWithConfigure(configure, receiver, pointBook_, delegate_);
    }
    // initWithConfigure or prepareWall may report back, and the delegate may then drop the client,
    // so the stop is checked again before opening.
    if (stopped_) return;
    adapter.adapter->openWall();
  }

  void reportWallOpened(const Json& configure) override {
    if (stopped_) return;
    const auto keepAlive = shared_from_this();
    if (const auto delegate = delegate_.lock()) delegate->wallDidOpen(configure);
  }

  // Adapter text becomes the string alternative of OfferWallFailure.
  void reportWallFailed(const std::string& reason) override { fail(reason); }

  std::shared_ptr<ViewController> wallPresentingController() override {
    if (stopped_) return nullptr;
    const auto keepAlive = shared_from_this();
    const auto delegate = delegate_.lock();
    return delegate ? delegate->wallPresentingController() : nullptr;
  }

  bool hasConfiguration() const { return configuration_.has_value(); }
  OfferWallPointBook& pointBook() const { return *pointBook_; }

 private:
  // A failed load leaves configuration_ empty, so showWalls later fails with NoConfiguration.
  void configurationDidLoad(std::optional<OfferWallConfiguration> configuration) {
    if (stopped_ || !configuration) return;
    const auto keepAlive = shared_from_this();
    configuration_ = std::move(configuration);
    // An empty wall list is still stored, but the delegate is not told; showWalls then fails with
    // NoUsableWall, or ModeNotOffered for another mode.
    if (configuration_->entries.empty()) {
      SystemLog::log(logSender, "the wall configuration holds no wall");
      return;
    }
    // Makes sure wallConfigurationDidArrive goes out at most once per client.
    if (configurationReported_) return;
    configurationReported_ = true;
    if (const auto delegate = delegate_.lock()) delegate->wallConfigurationDidArrive();
  }

  void fail(const OfferWallFailure& reason) {
    if (stopped_) return;
    const auto keepAlive = shared_from_this();
    if (const auto delegate = delegate_.lock()) delegate->wallOpenDidFail(reason);
  }

  std::weak_ptr<OfferWallDelegate> delegate_;
  std::string appKey_;
  std::shared_ptr<OfferWallPointBook> pointBook_;
  std::optional<OfferWallConfiguration> configuration_;
  bool configurationReported_ = false;
  bool stopped_ = false;
};

OfferWallClient::OfferWallClient(std::weak_ptr<OfferWallDelegate> delegate, std::string appKey)
    : session_(std::make_shared<Session>(std::move(delegate), std::move(appKey))) {
  // Safe to start in the constructor: the loader never completes before load returns, so the
  // callback cannot run while session_ is still being set.
  session_->start();
}

// Only marks the Session stopped. The Session itself may live on while a keepAlive copy is held.
OfferWallClient::~OfferWallClient() { session_->stop(); }

void OfferWallClient::showWalls() {
  // A local copy, so the Session survives even if the delegate destroys this client during the
  // call.
  const auto session = session_;
  session->showWalls();
}

void OfferWallClient::openWallForConfigure(const Json* configure) {
  if (configure == nullptr) return;
  // A copy: the caller's entry may go away while the adapter runs.
  const Json entry = *configure;
  const auto session = session_;
  session->openWall(entry);
}

// Saves directly through the book, whether or not the Session has stopped.
bool OfferWallClient::savePoints() { return session_->pointBook().save(); }

bool OfferWallClient::hasConfiguration() const { return session_->hasConfiguration(); }

const OfferWallPointBook& OfferWallClient::pointBook() const { return session_->pointBook(); }

}  // namespace platform
