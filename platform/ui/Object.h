#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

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

// `object` as a T, or null, as dynamic_cast answers. An interface file makes many objects
// of a few classes, and a load asks each for its class's bases again and again: a type
// found to be a T is remembered (the last few per T, as a cell and its labels take turns),
// so that its other objects are not walked up their bases one by one.
template <typename T>
T* objectCast(Object& object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    const std::type_info* type = &typeid(object);
    if (type == &typeid(T)) return static_cast<T*>(&object);
    static std::array<std::atomic<const std::type_info*>, 4> lastFound{};
    static std::atomic<unsigned> nextToReplace{0};
    for (const auto& known : lastFound) {
      if (known.load(std::memory_order_relaxed) == type) return static_cast<T*>(&object);
    }
    T* found = dynamic_cast<T*>(&object);
    if (found != nullptr) {
      lastFound[nextToReplace.fetch_add(1, std::memory_order_relaxed) % lastFound.size()].store(type, std::memory_order_relaxed);
    }
    return found;
  } else {
    return dynamic_cast<T*>(&object);
  }
}

template <typename T>
const T* objectCast(const Object& object) {
  return objectCast<T>(const_cast<Object&>(object));
}

}  // namespace platform
