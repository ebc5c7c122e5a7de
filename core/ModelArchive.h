#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace ombrix {

class BasicModel;

// The archive of one model, as a self-describing JSON text:
//   {"archive": "ombrix.model", "version": 1,
//    "root": {"class": "Product", "values": {"title": "Pen", "price": 1.5}}}
// The class is found again by its name; each property's value is stored under its name,
// and a property with no value is left out.
class ModelArchive {
 public:
  // The archive text of `root`; none when a value cannot be written (a text that is not
  // UTF-8), with the reason in `failure`.
  static std::optional<std::string> archivedText(const BasicModel& root, std::string* failure = nullptr);
  // The model the archive holds; none when the text is not such an archive or names a
  // class not known, with the reason in `failure`.
  static std::shared_ptr<BasicModel> unarchive(std::string_view text, std::string* failure = nullptr);
  // The same for an archive already read from its text, by a reader that says in its own
  // words what was wrong with a text it could not read (a file names itself).
  static std::shared_ptr<BasicModel> unarchiveValue(const platform::Json& archive, std::string* failure = nullptr);
};

}  // namespace ombrix
