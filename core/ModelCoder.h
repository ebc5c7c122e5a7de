#pragma once
#include <string_view>

#include "core/ModelProperty.h"
#include "platform/foundation/Json.h"

namespace ombrix {

// The keyed values of one archived model (the platform's keyed coder): each value under
// its property's name. No value (nil) is not stored, so it decodes as no value again;
// a JSON null is a value and is stored.
class ModelCoder {
 public:
  ModelCoder() = default;
  // The values of an archive; anything but a dictionary holds none.
  explicit ModelCoder(platform::Json values);

  void encodeObject(const ModelValue& value, std::string_view forKey);
  ModelValue decodeObjectForKey(std::string_view key) const;
  bool containsValueForKey(std::string_view key) const;

  const platform::Json& values() const { return values_; }

 private:
  platform::Json values_ = platform::Json::object();
};

}  // namespace ombrix
