#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/foundation/Json.h"

namespace ombrix {

class BasicModel;

// A property's value as it travels by key: a JSON value, or none for no object at all
// (nil). Numbers and flags travel as JSON numbers and booleans.
using ModelValue = std::optional<platform::Json>;

// One property a model class declares: its name and how its value is read and set by key.
struct ModelProperty {
  std::string name;
  // A number or a flag: it always holds a value, so "no value" cannot be set on it.
  bool scalar = false;
  std::function<ModelValue(const BasicModel&)> get;
  // Sets the value; false, with the property unchanged, for a value that does not fit it
  // (another kind of value, or no value for a number or flag).
  std::function<bool(BasicModel&, const ModelValue&)> set;
};

namespace model_detail {

template <class Integer>
bool setInteger(Integer& member, const ModelValue& value) {
  if (!value) return false;
  if (value->is_boolean()) {
    member = value->get<bool>() ? 1 : 0;
    return true;
  }
  if (value->is_number_unsigned()) {
    const auto number = value->get<unsigned long long>();
    member = number > static_cast<unsigned long long>(std::numeric_limits<Integer>::max())
                 ? std::numeric_limits<Integer>::max()
                 : static_cast<Integer>(number);
    return true;
  }
  if (value->is_number_integer()) {
    const auto number = value->get<long long>();
    if (number > static_cast<long long>(std::numeric_limits<Integer>::max())) {
      member = std::numeric_limits<Integer>::max();
    } else if (number < static_cast<long long>(std::numeric_limits<Integer>::min())) {
      member = std::numeric_limits<Integer>::min();
    } else {
      member = static_cast<Integer>(number);
    }
    return true;
  }
  if (value->is_number_float()) {
    // A number with a fraction is cut toward zero, as a number read as an integer is.
    const double number = value->get<double>();
    if (std::isnan(number)) return false;
    if (number >= static_cast<double>(std::numeric_limits<Integer>::max())) {
      member = std::numeric_limits<Integer>::max();
    } else if (number <= static_cast<double>(std::numeric_limits<Integer>::min())) {
      member = std::numeric_limits<Integer>::min();
    } else {
      member = static_cast<Integer>(number);
    }
    return true;
  }
  return false;
}

// How a member of each kind a model may declare is read and set.
template <class Member>
struct MemberKind {
  static_assert(sizeof(Member) == 0,
                "a model property is a bool, int, long long, double, std::optional<std::string> or "
                "std::optional<platform::Json>");
};

template <>
struct MemberKind<bool> {
  static constexpr bool scalar = true;
  static ModelValue get(const bool& member) { return platform::Json(member); }
  static bool set(bool& member, const ModelValue& value) {
    if (!value) return false;
    if (value->is_boolean()) {
      member = value->get<bool>();
      return true;
    }
    if (value->is_number()) {
      member = value->get<double>() != 0;
      return true;
    }
    return false;
  }
};

template <>
struct MemberKind<int> {
  static constexpr bool scalar = true;
  static ModelValue get(const int& member) { return platform::Json(member); }
  static bool set(int& member, const ModelValue& value) { return setInteger(member, value); }
};

template <>
struct MemberKind<long long> {
  static constexpr bool scalar = true;
  static ModelValue get(const long long& member) { return platform::Json(member); }
  static bool set(long long& member, const ModelValue& value) { return setInteger(member, value); }
};

template <>
struct MemberKind<double> {
  static constexpr bool scalar = true;
  static ModelValue get(const double& member) { return platform::Json(member); }
  static bool set(double& member, const ModelValue& value) {
    if (!value) return false;
    if (value->is_boolean()) {
      member = value->get<bool>() ? 1 : 0;
      return true;
    }
    if (!value->is_number()) return false;
    member = value->get<double>();
    return true;
  }
};

template <>
struct MemberKind<std::optional<std::string>> {
  static constexpr bool scalar = false;
  static ModelValue get(const std::optional<std::string>& member) {
    if (!member) return std::nullopt;
    return platform::Json(*member);
  }
  static bool set(std::optional<std::string>& member, const ModelValue& value) {
    if (!value) {
      member.reset();
      return true;
    }
    if (!value->is_string()) return false;
    member = value->get<std::string>();
    return true;
  }
};

template <>
struct MemberKind<std::optional<platform::Json>> {
  static constexpr bool scalar = false;
  static ModelValue get(const std::optional<platform::Json>& member) { return member; }
  static bool set(std::optional<platform::Json>& member, const ModelValue& value) {
    member = value;
    return true;
  }
};

}  // namespace model_detail

// The property `name` held by the member `member` of the model class `Model`:
//   modelProperty("title", &Product::title)
// Texts are std::optional<std::string>, any other object (list, dictionary, JSON value)
// std::optional<platform::Json>; numbers and flags are int, long long, double or bool.
template <class Model, class Member>
ModelProperty modelProperty(std::string name, Member Model::*member) {
  using Kind = model_detail::MemberKind<std::remove_cv_t<Member>>;
  ModelProperty property;
  property.name = std::move(name);
  property.scalar = Kind::scalar;
  property.get = [member](const BasicModel& object) -> ModelValue {
    const auto* model = dynamic_cast<const Model*>(&object);
    if (model == nullptr) return std::nullopt;
    return Kind::get(model->*member);
  };
  property.set = [member](BasicModel& object, const ModelValue& value) {
    auto* model = dynamic_cast<Model*>(&object);
    if (model == nullptr) return false;
    return Kind::set(model->*member, value);
  };
  return property;
}

}  // namespace ombrix
