/*
 * Keeps the last points reported per network type, plus the last spend result, in a JSON file in
 * the caches folder. The constructor reads the file back right away. Adapter reports change only
 * memory, and nothing is written until save is called. Saved network types become decimal string
 * keys, and load accepts a key only if it reads back to exactly the same text.
 */
#include "platform/offerwall/OfferWallPointBook.h"

#include <string>
#include <utility>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/CacheFile.h"
#include "platform/offerwall/OfferWallConfiguration.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "OfferWall";

}  // namespace

OfferWallPointBook::OfferWallPointBook() : OfferWallPointBook(defaultFile()) {}

// Loading inside the constructor means a new book already holds what an earlier client saved.
OfferWallPointBook::OfferWallPointBook(std::filesystem::path file) : file_(std::move(file)) { load(); }

std::filesystem::path OfferWallPointBook::defaultFile() { return AppFolders::caches() / "offerwall-points.json"; }

void OfferWallPointBook::reportPoints(int points, int networkType) {
  // Overwrites the earlier value; only the latest answer per network is kept.
  points_[networkType] = points;
  SystemLog::log(logSender, "points of network " + std::to_string(networkType) + ": " + std::to_string(points));
}

// A failed query is only logged, and the earlier points for that network stay.
void OfferWallPointBook::reportPointsFailed(int networkType) {
  SystemLog::log(logSender, "points query of network " + std::to_string(networkType) + " failed");
}

void OfferWallPointBook::reportPointsSpent(int result) {
  lastSpendResult_ = result;
  SystemLog::log(logSender, "points spent: " + std::to_string(result));
}

std::optional<int> OfferWallPointBook::pointsForNetworkType(int networkType) const {
  const auto found = points_.find(networkType);
  if (found == points_.end()) return std::nullopt;
  return found->second;
}

bool OfferWallPointBook::save() const {
  Json document = Json::object();
  Json points = Json::object();
  // JSON object keys are text, so types are written in decimal. For example, type 263 with 120
  // points gives "points": {"263": 120}.
  for (const auto& [type, value] : points_) points[std::to_string(type)] = value;
  document["points"] = std::move(points);
  if (lastSpendResult_) document["lastSpendResult"] = *lastSpendResult_;
  return CacheFile::write(file_, document.dump(2) + "\n");
}

void OfferWallPointBook::load() {
  // Clears temporaries left by a save cut short before the file is read.
  AtomicFile::removeStaleTemporaries(file_);
  const auto text = CacheFile::read(file_);
  if (!text) return;
  // Text that does not parse becomes a null value, which then fails the object check and leaves
  // the book empty.
  const Json document = JsonText::parse(*text).value_or(Json());
  if (!document.is_object()) {
    SystemLog::log(logSender, "the saved point book is unreadable; starting an empty one");
    return;
  }
  if (const auto points = document.find("points"); points != document.end() && points->is_object()) {
    for (const auto& [key, value] : points->items()) {
      const auto number = OfferWallConfiguration::wholeNumber(value);
      const auto type = OfferWallConfiguration::wholeNumber(JsonText::parse(key).value_or(Json()));
      // The round-trip check drops keys that parse to a number but are not written in plain
      // decimal. For example, "263" is kept, but "263.0" gives 263, whose text "263" differs, so
      // it is dropped.
      if (number && type && std::to_string(*type) == key) points_[*type] = *number;
    }
  }
  if (const auto spent = document.find("lastSpendResult"); spent != document.end()) {
    // A value that is not a whole int leaves lastSpendResult_ empty.
    lastSpendResult_ = OfferWallConfiguration::wholeNumber(*spent);
  }
}

}  // namespace platform
