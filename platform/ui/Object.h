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
};

}  // namespace platform
