#include "core/ModelArchive.h"

#include "core/BasicModel.h"
#include "core/ModelClass.h"
#include "core/ModelCoder.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/JsonWriter.h"

namespace ombrix {

namespace {

constexpr const char* kArchiveName = "ombrix.model";
constexpr int kVersion = 1;
// Models sit a few levels deep; what lies deeper is written on one line.
constexpr std::size_t kIndentedLevels = 32;

void tell(std::string* failure, std::string reason) {
  if (failure != nullptr) *failure = std::move(reason);
}

}  // namespace

std::optional<std::string> ModelArchive::archivedText(const BasicModel& root, std::string* failure) {
  ModelCoder coder;
  root.encodeWithCoder(coder);
  platform::Json archive = platform::Json::object();
  archive["archive"] = kArchiveName;
  archive["version"] = kVersion;
  archive["root"] = {{"class", root.objectClass().name()}, {"values", coder.values()}};
  try {
    // The strict writer refuses a text that is not UTF-8, which the indented one would mend.
    const std::string compact = archive.dump();
    constexpr std::size_t limit = platform::JsonText::maximumDepth;
    if (platform::JsonText::nestingDepth(compact, limit) > limit) {
      tell(failure, "a value nests deeper than the " + std::to_string(limit) + " levels a load reads back");
      return std::nullopt;
    }
  } catch (const platform::Json::exception& error) {
    tell(failure, std::string("a value cannot be written: ") + error.what());
    return std::nullopt;
  }
  // Deep values are written compact, so that they cost their length and not their depth
  // squared in blanks; a file too large to load again is not written either.
  std::string text = platform::JsonWriter::indented(archive, kIndentedLevels) + "\n";
  if (text.size() > platform::FileReader::documentBytes) {
    tell(failure, "the archive would take " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(platform::FileReader::documentBytes) + " a load reads");
    return std::nullopt;
  }
  return text;
}

std::shared_ptr<BasicModel> ModelArchive::unarchive(std::string_view text, std::string* failure) {
  // The one JSON reader refuses what is not UTF-8 and nesting deep enough to harm a reader.
  std::string problem;
  const auto archive = platform::JsonText::parse(text, &problem);
  if (!archive) {
    tell(failure, "the text is " + problem);
    return nullptr;
  }
  return unarchiveValue(*archive, failure);
}

std::shared_ptr<BasicModel> ModelArchive::unarchiveValue(const platform::Json& archive, std::string* failure) {
  if (!archive.is_object() || archive.value("archive", platform::Json()) != kArchiveName) {
    tell(failure, "not a model archive");
    return nullptr;
  }
  if (archive.value("version", platform::Json()) != kVersion) {
    tell(failure, "an archive version this app does not know");
    return nullptr;
  }
  const auto root = archive.find("root");
  if (root == archive.end() || !root->is_object()) {
    tell(failure, "the archive holds no model");
    return nullptr;
  }
  const auto className = root->find("class");
  const auto values = root->find("values");
  if (className == root->end() || !className->is_string() || values == root->end() || !values->is_object()) {
    tell(failure, "the archive's model has no class or no values");
    return nullptr;
  }
  const ModelClass* modelClass = ModelClass::named(className->get<std::string>());
  if (modelClass == nullptr) {
    tell(failure, "the archive's class " + className->get<std::string>() + " is not known");
    return nullptr;
  }
  auto instance = modelClass->makeInstance();
  instance->initWithCoder(ModelCoder(*values));
  return instance;
}

}  // namespace ombrix
