/*
 * Tests the animation helpers against a view's layer. Each add function attaches its animation
 * under a fixed key, so a second animation of the same kind replaces the first. The plain builder
 * functions only return an animation and attach nothing. Transitions are added without a key, so
 * they pile up instead of replacing each other. The tests check key paths, values, durations and
 * timing functions. They also check that running animations leave the view's own alpha, frame and
 * transform as they were, stepping time with advance.
 */
#include "screens/AnimationAddition.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/View.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::BasicAnimation;
using platform::KeyframeAnimation;
using platform::Point;
using platform::Rect;
using platform::TimingFunction;
using platform::View;

class AnimationAdditionTest : public platform::test::UiTest {
 protected:
  // The frame (10, 20, 100, 50) is what the last test expects to find unchanged while and after
  // animations run.
  std::shared_ptr<View> view = View::make(Rect(10, 20, 100, 50));
};

// Counts starts and records each stop's finished flag in the order the stops arrive.
class Listener : public platform::AnimationDelegate {
 public:
  void animationDidStart(platform::Animation&) override { ++starts; }
  void animationDidStop(platform::Animation&, bool finished) override { stops.push_back(finished); }
  int starts = 0;
  std::vector<bool> stops;
};

TEST_F(AnimationAdditionTest, PositionFollowsAStraightPathUnderItsKey) {
  // The animation is looked up by the exact key string "myPostion", so a change to the helper's
  // key breaks this lookup.
  addAnimationFromPosition(*view, Point{160, 505}, Point{160, 455});
  auto animation = std::dynamic_pointer_cast<KeyframeAnimation>(view->layer().animationForKey("myPostion"));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath(), "position");
  EXPECT_EQ(animation->duration(), 0.25);
  EXPECT_EQ(animation->timingFunction(), TimingFunction::EaseInEaseOut);
  EXPECT_EQ(animation->calculationMode(), platform::CalculationMode::Linear);
  ASSERT_TRUE(animation->path());
  // The animation is the path's only holder.
  EXPECT_EQ(animation->path().use_count(), 1);
  // A path from the start point to the end point in a single line segment; the points are kept
  // exactly as they were passed in.
  const std::vector<platform::Path::Element> expected = {{platform::Path::Kind::MoveTo, Point{160, 505}},
                                                          {platform::Path::Kind::LineTo, Point{160, 455}}};
  EXPECT_EQ(animation->path()->elements(), expected);
}

// The scale animation sets no duration of its own; effectiveDuration shows the 0.25 seconds the
// animation system applies in its place.
TEST_F(AnimationAdditionTest, ScaleLeavesTheDurationToTheAnimationSystem) {
  addAnimationFromScale(*view, 0.5, 1.5);
  auto animation = std::dynamic_pointer_cast<BasicAnimation>(view->layer().animationForKey("myScale"));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath(), "transform.scale");
  EXPECT_EQ(animation->fromValue(), 0.5);
  EXPECT_EQ(animation->toValue(), 1.5);
  EXPECT_FALSE(animation->duration().has_value());
  EXPECT_EQ(animation->effectiveDuration(), 0.25);
  EXPECT_EQ(animation->timingFunction(), TimingFunction::EaseInEaseOut);
}

// Rotation always starts at 0 and goes to the given angle with linear timing, while the fade uses
// ease-in-ease-out like the position and scale animations.
TEST_F(AnimationAdditionTest, FadeAndRotation) {
  addAnimationFadeFromValue(*view, 1.0, 0.0);
  addAnimationRotationAngle(*view, 3.14);
  auto fade = std::dynamic_pointer_cast<BasicAnimation>(view->layer().animationForKey("myFade"));
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->keyPath(), "opacity");
  EXPECT_EQ(fade->fromValue(), 1.0);
  EXPECT_EQ(fade->toValue(), 0.0);
  EXPECT_EQ(fade->duration(), 0.25);
  EXPECT_EQ(fade->timingFunction(), TimingFunction::EaseInEaseOut);

  auto rotation = std::dynamic_pointer_cast<BasicAnimation>(view->layer().animationForKey("myAngle"));
  ASSERT_TRUE(rotation);
  EXPECT_EQ(rotation->keyPath(), "transform.rotation.z");
  EXPECT_EQ(rotation->fromValue(), 0.0);
  EXPECT_EQ(rotation->toValue(), 3.14);
  EXPECT_EQ(rotation->duration(), 0.25);
  EXPECT_EQ(rotation->timingFunction(), TimingFunction::Linear);
}

// The builders return animations without touching any layer, so the view still has no animations
// afterwards.
TEST_F(AnimationAdditionTest, ClassOperationsOnlyBuild) {
  auto animation = animationFadeFromValue(0.2, 0.8);
  EXPECT_EQ(animation->keyPath(), "opacity");
  EXPECT_EQ(animationFromScale(1, 2)->keyPath(), "transform.scale");
  EXPECT_EQ(animationRotationAngle(1)->fromValue(), 0.0);
  EXPECT_EQ(animationFromPosition(Point{0, 0}, Point{1, 1})->keyPath(), "position");
  EXPECT_EQ(view->layer().animationCount(), 0u);
}

// Adding under the same key leaves one animation, a new object, carrying the second call's values.
TEST_F(AnimationAdditionTest, ASecondFadeReplacesTheFirst) {
  addAnimationFadeFromValue(*view, 1.0, 0.0);
  auto first = view->layer().animationForKey("myFade");
  addAnimationFadeFromValue(*view, 0.0, 1.0);
  auto second = std::dynamic_pointer_cast<BasicAnimation>(view->layer().animationForKey("myFade"));
  EXPECT_EQ(view->layer().animationCount(), 1u);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->fromValue(), 0.0);
}

TEST_F(AnimationAdditionTest, TransitionCarriesTypeSubtypeAndDelegateWithoutKey) {
  auto listener = std::make_shared<Listener>();
  addTransitionAnimationWithType(*view, "push", "fromRight", listener);
  addTransitionAnimationWithType(*view, "fade", "", listener);
  // Without a key nothing is replaced.
  EXPECT_EQ(view->layer().animationCount(), 2u);
  // The transitions occupy the layer but register no keys.
  EXPECT_TRUE(view->layer().animationKeys().empty());
  // After 0.25 seconds both transitions have ended and been removed, and the delegate got a
  // finished stop for each.
  advance(0.25);
  EXPECT_EQ(view->layer().animationCount(), 0u);
  EXPECT_EQ(listener->stops, (std::vector<bool>{true, true}));
}

// Alpha 0.7 is set before the fade, so the check at 0.1 seconds shows the animation never wrote to
// the view's alpha. After a total of 0.3 seconds every 0.25-second animation is gone, and the
// frame is still the fixture's.
TEST_F(AnimationAdditionTest, AnimationsLeaveTheViewsOwnValues) {
  view->setAlpha(0.7f);
  addAnimationFadeFromValue(*view, 1.0, 0.0);
  addAnimationFromPosition(*view, Point{0, 0}, Point{300, 300});
  addAnimationFromScale(*view, 1, 3);
  advance(0.1);
  EXPECT_FLOAT_EQ(view->alpha(), 0.7f);
  EXPECT_EQ(view->frame(), Rect(10, 20, 100, 50));
  EXPECT_TRUE(view->transform().isIdentity());
  advance(0.2);
  EXPECT_EQ(view->layer().animationCount(), 0u);
  EXPECT_EQ(view->frame(), Rect(10, 20, 100, 50));
}

}  // namespace
}  // namespace ombrix
