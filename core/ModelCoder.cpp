/*
 * Holds each encoded property value under its key in one JSON dictionary and reads it back by key.
 */
#include "core/ModelCoder.h"

#include <string>

namespace ombrix {

ModelCoder::ModelCoder(platform::Json values) {
  if (values.is_object()) values_ = std::move(values);
}

void ModelCoder::encodeObject(const ModelValue& value, std::string_view forKey) {
  const std::string key(forKey);
  if (value) {
    values_[key] = *value;
  } else {
    // Encoding no value removes an earlier value, so decoding that key gives none again.
    values_.erase(key);
  }
}

ModelValue ModelCoder::decodeObjectForKey(std::string_view key) const {
  const auto found = values_.find(std::string(key));
  if (found == values_.end()) return std::nullopt;
  return *found;
}

bool ModelCoder::containsValueForKey(std::string_view key) const { return values_.contains(std::string(key)); }

}  // namespace ombrix
