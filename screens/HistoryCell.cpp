/*
 * Fills the cell's three labels from a JSON record by key; recordValue yields nothing for a
 * non-object record or a missing key, and valueDescription turns that nothing into the label's
 * text.
 */
#include "screens/HistoryCell.h"

#include <optional>

#include "platform/foundation/ValueDescription.h"

namespace ombrix {
namespace {

std::optional<platform::Json> recordValue(const platform::Json& record, const char* key) {
  if (!record.is_object()) return std::nullopt;
  // Keys are matched exactly as given.
  auto found = record.find(key);
  if (found == record.end()) return std::nullopt;
  return *found;
}

void show(const std::shared_ptr<platform::Label>& label, const platform::Json& record, const char* key) {
  // A label that is not connected is skipped.
  if (label) label->setText(platform::valueDescription(recordValue(record, key)));
}

}  // namespace

void HistoryCell::setContentData(const platform::Json& data) {
  show(label1_, data, "label1");
  show(label2_, data, "label2");
  show(label3_, data, "label3");
}

}  // namespace ombrix
