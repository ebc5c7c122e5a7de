#pragma once
#include <memory>
#include <string>

namespace platform {

// The root of the toolkit's objects: what interface files make and outlets point at.
// Objects live in shared pointers; one keeps itself alive while its own callback runs
// by taking a strong reference to itself first.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The class name as interface files and screen dumps spell it; app subclasses
  // override it with their own name.
  virtual std::string className() const { return "Object"; }

  // Interface files: `didLoadFromInterface` runs when the loader has made this object with
  // its properties and children (where a subclass's own set-up of a decoded object goes);
  // `awakeFromNib` runs once every object of the file is made and connected.
  virtual void didLoadFromInterface() {}
  virtual void awakeFromNib() {}
};

}  // namespace platform
