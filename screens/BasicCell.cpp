/*
 * Loads cells and cell heights from interface files. When the file's first object is not of the
 * wanted kind, it logs and returns null or 0.
 */
#include "screens/BasicCell.h"

#include "platform/foundation/SystemLog.h"
#include "platform/ui/InterfaceLoader.h"
#include "screens/GeometryAddition.h"

namespace ombrix {

std::shared_ptr<BasicCell> BasicCell::createFromNib(const std::string& nibName) {
  auto cell = std::dynamic_pointer_cast<BasicCell>(platform::InterfaceLoader::firstObject(nibName));
  if (!cell) platform::NSLog("No cell could be made from the interface file " + nibName);
  return cell;
}

platform::Float BasicCell::heightOfCell(const std::string& nibName) {
  const auto object = platform::InterfaceLoader::firstObject(nibName);
  // Any view counts, cell or not: its height is returned.
  const auto* view = object ? platform::objectCast<platform::View>(*object) : nullptr;
  if (view == nullptr) {
    platform::NSLog("No cell height in the interface file " + nibName);
    return 0;
  }
  return height(*view);
}

void BasicCell::setContentData(const platform::Json&) {}

}  // namespace ombrix
