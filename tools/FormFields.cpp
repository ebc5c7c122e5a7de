/*
 * Collects the fields of a request into one ordered map, decoding text with the platform's form
 * decoder.
 */
#include "tools/FormFields.h"

#include "platform/net/FormEncoding.h"

namespace appserver {

FormFields FormFields::parse(std::string_view text) {
  FormFields fields;
  fields.merge(text);
  return fields;
}

void FormFields::merge(std::string_view text) {
  // emplace leaves a name that is already held untouched, which is what makes the first value of a
  // name win across parse and every later merge.
  for (auto& [name, value] : platform::formDecodePairs(text)) fields_.emplace(std::move(name), std::move(value));
}

std::optional<std::string> FormFields::get(const std::string& name) const {
  const auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

}  // namespace appserver
