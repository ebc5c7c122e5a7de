#include "platform/offerwall/OfferWallConfigurationLoader.h"

#include <utility>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/CacheFile.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "OfferWall";
constexpr std::string_view fileScheme = "file://";

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::filesystem::path OfferWallConfigurationLoader::savedCopyFile() { return AppFolders::caches() / "offerwalls.json"; }

void OfferWallConfigurationLoader::load(const std::string& url, const std::string& appKey, Completion completion) {
  (void)appKey;
  if (startsWith(url, fileScheme)) {
    const std::filesystem::path file = url.substr(fileScheme.size());
    RunLoop::main().post([file, completion = std::move(completion)] {
      finishWithText(CacheFile::read(file), "the file " + file.string(), completion);
    });
    return;
  }
  RunLoop::main().post([url, completion = std::move(completion)] {
    finishWithSavedCopy("the address " + url + " is not one the client can read", completion);
  });
}

void OfferWallConfigurationLoader::finishWithText(const std::optional<std::string>& text, const std::string& where,
                                                  const Completion& completion) {
  if (!text) {
    finishWithSavedCopy(where + " could not be read", completion);
    return;
  }
  std::string problem;
  auto configuration = OfferWallConfiguration::fromText(*text, &problem);
  if (!configuration) {
    finishWithSavedCopy(where + " gave no configuration: " + problem, completion);
    return;
  }
  CacheFile::write(savedCopyFile(), *text);
  SystemLog::log(logSender, "configuration read from " + where + ": " + std::to_string(configuration->entries.size()) +
                                " walls");
  completion(std::move(configuration), Source::Service);
}

void OfferWallConfigurationLoader::finishWithSavedCopy(const std::string& why, const Completion& completion) {
  const auto text = CacheFile::read(savedCopyFile());
  std::optional<OfferWallConfiguration> configuration;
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
