#include "platform/foundation/UserDefaults.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/JsonWriter.h"
#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

std::mutex standardMutex;
std::unique_ptr<UserDefaults> standardStore;

// Why a launch would refuse the store's file, as `document` found; names the keys whose
// values nest too deep.
std::string unreadableBecause(const JsonWriter::Document& document, const Json& values) {
  if (document.refusal == JsonWriter::Document::Refusal::tooLarge) {
    return document.sizeRefusal("it", "a launch");
  }
  // The store's own dictionary takes one level of the limit.
  constexpr std::size_t limit = JsonText::maximumDepth;
  std::string keys;
  std::size_t count = 0;
  for (const auto& [key, value] : values.items()) {
    const std::string valueText = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (JsonText::nestingDepth(valueText, limit - 1) <= limit - 1) continue;
    keys += count++ == 0 ? "\"" : ", \"";
    keys += key + "\"";
  }
  return (count == 1 ? "the value of " + keys + " nests" : "the values of " + keys + " nest") + " deeper than the " +
         std::to_string(limit - 1) + " levels a launch reads back inside the store";
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
  std::lock_guard lock(standardMutex);
  if (!standardStore) {
    standardStore = std::make_unique<UserDefaults>(AppFolders::preferences() / "com.ombrix.app.json");
  }
  return *standardStore;
}

void UserDefaults::resetStandardUserDefaults() {
  std::lock_guard lock(standardMutex);
  standardStore.reset();
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) { load(); }

void UserDefaults::load() {
  // A save cut short by a kill leaves its temporary file beside the store; nothing else
  // will ever take it.
  AtomicFile::removeStaleTemporaries(file_);
  const auto read = FileReader::read(file_, FileReader::documentBytes);
  if (!read && read.failure == FileReader::Failure::missing) return;
  std::string problem = read.reason;
  if (read) {
    auto parsed = JsonText::parse(*read.bytes, &problem);
    if (parsed && parsed->is_object()) {
      values_ = std::move(*parsed);
      return;
    }
    if (parsed) problem = "not a dictionary";
  }
  // Keep the unreadable file for inspection, out of the way of the next write.
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file_;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code error;
  std::filesystem::rename(file_, aside, error);
  SystemLog::log(SystemLog::appSender, "defaults: the store " + file_.filename().string() + " could not be read (" +
                                           problem + "); moved aside as " + aside.filename().string() +
                                           " and starting empty");
}

std::optional<Json> UserDefaults::objectForKey(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

void UserDefaults::setObject(const Json& value, const std::string& key) {
  // The store holds property-list values; a null is no value at all.
  if (value.is_null()) {
    removeObjectForKey(key);
    return;
  }
  values_[key] = value;
}

void UserDefaults::removeObjectForKey(const std::string& key) { values_.erase(key); }

bool UserDefaults::boolForKey(const std::string& key) const {
  auto value = objectForKey(key);
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number_integer()) return value->get<long long>() != 0;
  if (value->is_number_unsigned()) return value->get<unsigned long long>() != 0;
  if (value->is_number_float()) return value->get<double>() != 0.0;
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i == text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
  }
  return false;
}

bool UserDefaults::synchronize() {
  const auto document = JsonWriter::document(values_);
  // A file the next launch refuses would be moved aside there and every value lost with
  // it; the previous file, whole and readable, is worth more.
  if (document.refusal != JsonWriter::Document::Refusal::none) {
    SystemLog::log(SystemLog::appSender, "defaults: the store was not saved: " + unreadableBecause(document, values_) +
                                             "; the previous file is kept and the values stay in memory");
    return false;
  }
  AtomicFile::Options options;
  options.failAfterBytes = failAfterBytes_;
  options.createFolders = true;
  if (const auto failure = AtomicFile::write(file_, document.text, options)) {
    SystemLog::log(SystemLog::appSender,
                   "defaults: could not save the store (" + *failure + "); the values stay in memory");
    return false;
  }
  return true;
}

}  // namespace platform
