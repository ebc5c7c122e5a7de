#include "platform/offerwall/OfferWallConfigurationLoader.h"

#include <utility>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/net/HttpClient.h"
#include "platform/offerwall/CacheFile.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "OfferWall";
constexpr std::string_view fileScheme = "file://";

// rfind starting at position 0 can only match at the very start, so this is a prefix test.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::filesystem::path OfferWallConfigurationLoader::savedCopyFile() { return AppFolders::caches() / "offerwalls.json"; }

void OfferWallConfigurationLoader::load(const std::string& url, const std::string& appKey, Completion completion) {
  // A save of the copy cut short by a kill leaves its temporary file behind.
  AtomicFile::removeStaleTemporaries(savedCopyFile());
  if (startsWith(url, fileScheme)) {
    const std::filesystem::path file = url.substr(fileScheme.size());
    RunLoop::main().post([file, completion = std::move(completion)] {
      finishWithText(CacheFile::read(file), "the file " + file.string(), completion);
    });
    return;
  }
  if (startsWith(url, "http://") || startsWith(url, "https://")) {
    fetchFromService(url, appKey, std::move(completion));
    return;
  }
  // Any other scheme is answered from the saved copy, still on a later run-loop turn.
  RunLoop::main().post([url, completion = std::move(completion)] {
    finishWithSavedCopy("the address " + url + " is not one the client can read", completion);
  });
}

void OfferWallConfigurationLoader::fetchFromService(const std::string& url, const std::string& appKey,
                                                    Completion completion) {
  // The request's client lives until its answer has been handled; the answer lets it go
  // on a later turn of the run loop, never from inside the client's own callback.
  auto holder = std::make_shared<std::unique_ptr<HttpClient>>();
  HttpClient::Options options;
  options.monitorReachability = false;
  *holder = std::make_unique<HttpClient>(url, options);
  auto release = [holder] { RunLoop::main().post([holder] { holder->reset(); }); };
  // Both reply callbacks share one completion; only the one that fires uses it.
  auto shared = std::make_shared<Completion>(std::move(completion));
  (*holder)->post(
      url, Json{{"appkey", appKey}},
      [url, shared, release](const HttpReply& reply) {
        // Release comes first, so the client is reset on a later turn whether the reply is usable
        // or not.
        release();
        if (reply.json) {
          // The raw body is passed along so the saved copy holds the service's exact text.
          finishWithDocument(*reply.json, reply.body, "the service at " + url, *shared);
        } else {
          finishWithSavedCopy("the service at " + url + " sent an empty reply", *shared);
        }
      },
      [url, shared, release](const Error& error) {
        release();
        finishWithSavedCopy("the service at " + url + " could not be reached: " + error.localizedDescription(), *shared);
      });
}

void OfferWallConfigurationLoader::finishWithText(const std::optional<std::string>& text, const std::string& where,
                                                  const Completion& completion) {
  if (!text) {
    finishWithSavedCopy(where + " could not be read", completion);
    return;
  }
  std::string problem;
  const auto document = JsonText::parse(*text, &problem);
  if (!document) {
    finishWithSavedCopy(where + " gave no configuration: the text is " + problem, completion);
    return;
  }
  // Passes the original text, not a reserialisation, to be stored as the saved copy.
  finishWithDocument(*document, *text, where, completion);
}

void OfferWallConfigurationLoader::finishWithDocument(const Json& document, const std::string& text,
                                                      const std::string& where, const Completion& completion) {
  std::string problem;
  auto configuration = OfferWallConfiguration::fromJson(document, &problem);
  if (!configuration) {
    finishWithSavedCopy(where + " gave no configuration: " + problem, completion);
    return;
  }
  // Reached only after fromJson accepted the document, so a bad answer never replaces a good saved
  // copy.
  CacheFile::write(savedCopyFile(), text);
  SystemLog::log(logSender, "configuration read from " + where + ": " + std::to_string(configuration->entries.size()) +
                                " walls");
  completion(std::move(configuration), Source::Service);
}

void OfferWallConfigurationLoader::finishWithSavedCopy(const std::string& why, const Completion& completion) {
  const auto text = CacheFile::read(savedCopyFile());
  std::optional<OfferWallConfiguration> configuration;
  // A missing or unreadable saved copy leaves the configuration empty, and the completion then
  // gets nullopt with Source::None.
  if (text) configuration = OfferWallConfiguration::fromText(*text);
  if (!configuration) {
    SystemLog::log(logSender, why + "; there is no usable saved copy either");
    completion(std::nullopt, Source::None);
    return;
  }
  SystemLog::log(logSender, why + "; using the saved copy: " + std::to_string(configuration->entries.size()) + " walls");
  completion(std::move(configuration), Source::SavedCopy);
}

}  // namespace platform
