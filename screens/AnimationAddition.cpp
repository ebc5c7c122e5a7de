/*
 * Builds layer animations for position, scale, opacity and rotation, plus a typed transition, and
 * attaches them to a view's layer. Each add function gets its animation from the matching builder
 * and adds it under that kind's fixed key, so a second add of the same kind replaces the first.
 * The transition is the exception: it is added with no key.
 */
#include "screens/AnimationAddition.h"

#include <utility>

#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

namespace ombrix {

using platform::BasicAnimation;
using platform::KeyframeAnimation;
using platform::Point;
using platform::TimingFunction;

namespace {

// Shared by the transition, position, fade and rotation builders; the scale builder sets no
// duration and keeps the animation's default.
constexpr double kDuration = 0.25;

}  // namespace

void addTransitionAnimationWithType(platform::View& view, std::string type, std::string subtype,
                                    std::weak_ptr<platform::AnimationDelegate> delegate) {
  auto transition = std::make_shared<platform::Transition>();
  transition->setType(std::move(type));
  transition->setSubtype(std::move(subtype));
  transition->setDelegate(std::move(delegate));
  transition->setDuration(kDuration);
  transition->setTimingFunction(TimingFunction::EaseInEaseOut);
  // A null key means this transition is not stored under a name, unlike the animations added
  // below.
  view.layer().addAnimation(std::move(transition), std::nullopt);
}

// The path holds exactly two points, so the keyframes run along one straight segment from `from`
// to `toPoint`.
std::shared_ptr<KeyframeAnimation> animationFromPosition(Point from, Point toPoint) {
  // The animation keeps the path; nothing else holds it once this returns.
  auto path = std::make_shared<platform::Path>();
  path->moveTo(from);
  path->addLineTo(toPoint);
  auto animation = KeyframeAnimation::withKeyPath("position");
  animation->setPath(std::move(path));
  animation->setDuration(kDuration);
  animation->setTimingFunction(TimingFunction::EaseInEaseOut);
  animation->setCalculationMode(platform::CalculationMode::Linear);
  return animation;
}

void addAnimationFromPosition(platform::View& view, Point from, Point toPoint) {
  view.layer().addAnimation(animationFromPosition(from, toPoint), positionAnimationKey);
}

std::shared_ptr<BasicAnimation> animationFromScale(double from, double toScale) {
  auto animation = BasicAnimation::withKeyPath("transform.scale");
  animation->setFromValue(from);
  animation->setToValue(toScale);
  animation->setTimingFunction(TimingFunction::EaseInEaseOut);
  return animation;
}

void addAnimationFromScale(platform::View& view, double from, double toScale) {
  view.layer().addAnimation(animationFromScale(from, toScale), scaleAnimationKey);
}

std::shared_ptr<BasicAnimation> animationFadeFromValue(double from, double toValue) {
  auto animation = BasicAnimation::withKeyPath("opacity");
  animation->setFromValue(from);
  animation->setToValue(toValue);
  animation->setDuration(kDuration);
  animation->setTimingFunction(TimingFunction::EaseInEaseOut);
  return animation;
}

void addAnimationFadeFromValue(platform::View& view, double from, double toValue) {
  view.layer().addAnimation(animationFadeFromValue(from, toValue), fadeAnimationKey);
}

std::shared_ptr<BasicAnimation> animationRotationAngle(double angle) {
  auto animation = BasicAnimation::withKeyPath("transform.rotation.z");
  // The rotation always starts from 0 radians, whatever the layer's current rotation. Linear
  // timing keeps the speed constant: an angle of 3.14159 turns half a circle evenly over 0.25 s.
  animation->setFromValue(0.0);
  animation->setToValue(angle);
  animation->setDuration(kDuration);
  animation->setTimingFunction(TimingFunction::Linear);
  return animation;
}

void addAnimationRotationAngle(platform::View& view, double angle) {
  view.layer().addAnimation(animationRotationAngle(angle), rotationAnimationKey);
}

}  // namespace ombrix
