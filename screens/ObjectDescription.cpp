#include "screens/ObjectDescription.h"

#include "core/TextForm.h"

namespace ombrix {

std::string objectDescription(const std::optional<platform::Json>& value) {
  if (!value) return "(null)";
  if (value->is_null()) return "<null>";
  if (auto text = textForm(*value)) return *text;
  // Lists, dictionaries and numbers without a finite value: never thrown on, whatever the
  // server sent.
  return value->dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

}  // namespace ombrix
