#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Path.h"

namespace platform {

class Animation;

// Told when an animation starts playing and when it stops (finished: played to its end;
// not finished: replaced or removed first).
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(Animation&) {}
  virtual void animationDidStop(Animation&, bool /*finished*/) {}
};

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// A layer animation. Values are JSON (numbers, or [x, y] for points) since nothing renders them.
class Animation {
 public:
  // What an animation plays for when its duration is not set.
  static constexpr double defaultDuration = 0.25;

  virtual ~Animation() = default;
  virtual std::string className() const { return "Animation"; }

  std::optional<double> duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  double effectiveDuration() const { return duration_.value_or(defaultDuration); }
  TimingFunction timingFunction() const { return timing_; }
  void setTimingFunction(TimingFunction timing) { timing_ = timing; }
  // Not owned: the delegate must outlive the animation or be cleared first.
  const std::weak_ptr<AnimationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<AnimationDelegate> delegate) { delegate_ = std::move(delegate); }
  bool removedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

 private:
  std::optional<double> duration_;
  TimingFunction timing_ = TimingFunction::Default;
  std::weak_ptr<AnimationDelegate> delegate_;
  bool removedOnCompletion_ = true;
};

// Animates one property (a key path such as "opacity" or "transform.scale").
class PropertyAnimation : public Animation {
 public:
  std::string className() const override { return "PropertyAnimation"; }
  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }

 private:
  std::string keyPath_;
};

class BasicAnimation : public PropertyAnimation {
 public:
  static std::shared_ptr<BasicAnimation> withKeyPath(std::string keyPath) {
    auto animation = std::make_shared<BasicAnimation>();
    animation->setKeyPath(std::move(keyPath));
    return animation;
  }
  std::string className() const override { return "BasicAnimation"; }
  const Json& fromValue() const { return from_; }
  void setFromValue(Json value) { from_ = std::move(value); }
  const Json& toValue() const { return to_; }
  void setToValue(Json value) { to_ = std::move(value); }

 private:
  Json from_;
  Json to_;
};

enum class CalculationMode { Linear, Discrete, Paced };

class KeyframeAnimation : public PropertyAnimation {
 public:
  static std::shared_ptr<KeyframeAnimation> withKeyPath(std::string keyPath) {
    auto animation = std::make_shared<KeyframeAnimation>();
    animation->setKeyPath(std::move(keyPath));
    return animation;
  }
  std::string className() const override { return "KeyframeAnimation"; }
  // The animation keeps its own reference to the path.
  const std::shared_ptr<const Path>& path() const { return path_; }
  void setPath(std::shared_ptr<const Path> path) { path_ = std::move(path); }
  const std::vector<Json>& values() const { return values_; }
  void setValues(std::vector<Json> values) { values_ = std::move(values); }
  CalculationMode calculationMode() const { return calculationMode_; }
  void setCalculationMode(CalculationMode mode) { calculationMode_ = mode; }

 private:
  std::shared_ptr<const Path> path_;
  std::vector<Json> values_;
  CalculationMode calculationMode_ = CalculationMode::Linear;
};

// A transition of the whole layer ("fade", "push", "moveIn", "reveal"; subtype "fromLeft", …).
class Transition : public Animation {
 public:
  std::string className() const override { return "Transition"; }
  const std::string& type() const { return type_; }
  void setType(std::string type) { type_ = std::move(type); }
  const std::string& subtype() const { return subtype_; }
  void setSubtype(std::string subtype) { subtype_ = std::move(subtype); }

 private:
  std::string type_ = "fade";
  std::string subtype_;
};

}  // namespace platform
