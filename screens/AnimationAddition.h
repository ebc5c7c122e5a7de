#pragma once
#include <memory>
#include <string>

#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace ombrix {

// Ready-made layer animations. The `add…` operations build the animation with the
// matching `animation…` operation and add it to the view's layer under a fixed key, so a
// second one of a kind replaces the first; the `animation…` operations only build it. They
// play on the layer and change none of the view's own values.

// Layer keys of the added animations.
inline constexpr const char* positionAnimationKey = "myPostion";
inline constexpr const char* scaleAnimationKey = "myScale";
inline constexpr const char* fadeAnimationKey = "myFade";
inline constexpr const char* rotationAnimationKey = "myAngle";

// A transition of the given type and subtype ("push", "fromLeft"), 0.25 s, ease in and out;
// added without a key. The delegate is not owned.
void addTransitionAnimationWithType(platform::View& view, std::string type, std::string subtype,
                                    std::weak_ptr<platform::AnimationDelegate> delegate);

// "position" along a straight path from one point to the other, 0.25 s, ease in and out,
// linear calculation.
std::shared_ptr<platform::KeyframeAnimation> animationFromPosition(platform::Point from, platform::Point toPoint);
void addAnimationFromPosition(platform::View& view, platform::Point from, platform::Point toPoint);

// "transform.scale" from one factor to the other, ease in and out, the default duration.
std::shared_ptr<platform::BasicAnimation> animationFromScale(double from, double toScale);
void addAnimationFromScale(platform::View& view, double from, double toScale);

// "opacity" from one value to the other, 0.25 s, ease in and out.
std::shared_ptr<platform::BasicAnimation> animationFadeFromValue(double from, double toValue);
void addAnimationFadeFromValue(platform::View& view, double from, double toValue);

// "transform.rotation.z" from 0 to `angle` radians, 0.25 s, linear.
std::shared_ptr<platform::BasicAnimation> animationRotationAngle(double angle);
void addAnimationRotationAngle(platform::View& view, double angle);

}  // namespace ombrix
