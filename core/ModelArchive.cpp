/*
 * Turns one model into a self-describing JSON text and back. archivedText has the model encode
 * itself into a ModelCoder, wraps those values with the archive name, version and class name, and
 * writes the text with the strict writer. unarchive parses the text and passes it to
 * unarchiveValue, which checks each envelope field, finds the class by name and lets a plain
 * instance decode itself. Each refusal returns nothing and, when a place was given, a reason.
 */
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

// On load, the name and the version must match exactly, so changing either makes every archive
// written earlier unreadable.
constexpr const char* kArchiveName = "ombrix.model";
constexpr int kVersion = 1;

// Stores the reason only when the caller passed a place for it.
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
  // The class name sits beside the values so that the load can find the class again through
  // ModelClass::named.
  archive["root"] = {{"class", root.objectClass().name()}, {"values", coder.values()}};
  platform::JsonWriter::Document document;
  try {
    // A text that is not UTF-8 is refused rather than mended: the model would not read back as it is.
    document = platform::JsonWriter::document(archive, platform::JsonWriter::InvalidUtf8::strict);
  } catch (const platform::Json::exception& error) {
    tell(failure, std::string("a value cannot be written: ") + error.what());
    return std::nullopt;
  }
  using Refusal = platform::JsonWriter::Document::Refusal;
  // The writer reports these refusals after writing, so a text that a load would refuse is not
  // returned.
  if (document.refusal == Refusal::tooLarge) {
    tell(failure, document.sizeRefusal("the archive", "a load"));
    return std::nullopt;
  }
  if (document.refusal == Refusal::tooDeep) {
    tell(failure, "a value nests deeper than the " + std::to_string(platform::JsonText::maximumDepth) +
                      " levels a load reads back");
    return std::nullopt;
  }
  return std::move(document.text);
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
  // value() gives a null Json for a missing key, and null never equals the name, so a missing name
  // is caught here as well.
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
  // The coder is built from a copy of the values dictionary.
  instance->initWithCoder(ModelCoder(*values));
  return instance;
}

}  // namespace ombrix
