/*
 * Checks how layer animations run against the test clock: when they start and stop, how keys
 * replace or coexist, what happens when a layer goes away, and how block-based view animation and
 * keyframe paths behave. StopRecorder is set as an animation's delegate to count starts and record
 * each stop's finished flag in order. fade builds the opacity animation that most of the tests
 * add.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using AnimationTest = test::UiTest;

// Counts starts and keeps every stop's finished flag in arrival order, so a test can tell a
// completed run (true) from one cut short (false).
class StopRecorder : public AnimationDelegate {
 public:
  void animationDidStart(Animation&) override { ++started; }
  void animationDidStop(Animation&, bool finished) override { stops.push_back(finished); }
  int started = 0;
  std::vector<bool> stops;
};

// Opacity runs from 1 to 0 over the given seconds; each call returns a new animation, so two fades
// never share state.
std::shared_ptr<BasicAnimation> fade(double duration) {
  auto animation = BasicAnimation::withKeyPath("opacity");
  animation->setFromValue(1.0);
  animation->setToValue(0.0);
  animation->setDuration(duration);
  return animation;
}

TEST_F(AnimationTest, AnAnimationEndsAfterItsDurationOnTheClock) {
  auto view = View::make(Rect(0, 0, 10, 10));
  auto recorder = std::make_shared<StopRecorder>();
  auto animation = fade(0.25);
  animation->setDelegate(recorder);
  view->layer().addAnimation(animation, "myFade");
  EXPECT_EQ(view->layer().animationForKey("myFade"), animation);
  // The start is reported as soon as the animation is added, before any time passes.
  EXPECT_EQ(recorder->started, 1);
  // After 0.2 of the 0.25 seconds the animation is still attached; the next 0.05 reaches its end,
  // and it is removed with finished true.
  advance(0.2);
  EXPECT_EQ(view->layer().animationCount(), 1u);
  advance(0.05);
  EXPECT_EQ(view->layer().animationCount(), 0u);
  EXPECT_EQ(recorder->stops, (std::vector<bool>{true}));
  EXPECT_EQ(view->alpha(), 1);  // the view keeps its own values
}

TEST_F(AnimationTest, ALaterAnimationUnderTheSameKeyReplacesTheEarlier) {
  auto view = View::make();
  auto first = fade(0.25), second = fade(0.25);
  auto recorder = std::make_shared<StopRecorder>();
  first->setDelegate(recorder);
  view->layer().addAnimation(first, "myFade");
  advance(0.1);
  view->layer().addAnimation(second, "myFade");
  // Adding under a key that is already in use stops the first animation at once, with finished
  // false.
  EXPECT_EQ(recorder->stops, (std::vector<bool>{false}));
  EXPECT_EQ(view->layer().animationCount(), 1u);
  EXPECT_EQ(view->layer().animationForKey("myFade"), second);
  // At 0.25 seconds the first fade's end time arrives, but only the second is still there, added
  // at 0.1 and due at 0.35, and it is left alone.
  advance(0.15);  // the first one's end passes without touching the second
  EXPECT_EQ(view->layer().animationForKey("myFade"), second);
  advance(0.1);
  EXPECT_EQ(view->layer().animationCount(), 0u);
}

TEST_F(AnimationTest, UnkeyedAnimationsStandSideBySide) {
  auto view = View::make();
  auto transition = std::make_shared<Transition>();
  transition->setType("push");
  view->layer().addAnimation(transition, std::nullopt);
  view->layer().addAnimation(fade(1), std::nullopt);
  EXPECT_EQ(view->layer().animationCount(), 2u);
  // Animations added with no key count toward animationCount but add nothing to animationKeys.
  EXPECT_TRUE(view->layer().animationKeys().empty());
  // After the default duration only the transition has ended; the one-second fade is still
  // attached.
  advance(Animation::defaultDuration);
  EXPECT_EQ(view->layer().animationCount(), 1u);
}

TEST_F(AnimationTest, ALayerThatGoesStopsItsAnimationsAndItsTimersFindNothing) {
  auto recorder = std::make_shared<StopRecorder>();
  {
    auto view = View::make();
    auto animation = fade(1);
    animation->setDelegate(recorder);
    view->layer().addAnimation(animation, "k");
  }
  // Destroying the view stops its animation unfinished, and advancing past the fade's end then
  // reports nothing more.
  EXPECT_EQ(recorder->stops, (std::vector<bool>{false}));
  advance(2);
  EXPECT_EQ(recorder->stops.size(), 1u);
}

TEST_F(AnimationTest, AnimateWithDurationAppliesAtOnceAndCompletesOnTime) {
  auto view = View::make(Rect(0, 0, 100, 50));
  bool finished = false;
  View::animateWithDuration(
      0.25, [&] { view->setTransform(AffineTransform::makeTranslation(0, 50)); }, [&](bool done) { finished = done; });
  // The model value changes immediately: a 50-point downward translation moves the frame's origin
  // from y 0 to y 50.
  EXPECT_EQ(view->frame(), Rect(0, 50, 100, 50));
  EXPECT_FALSE(finished);
  advance(0.25);
  EXPECT_TRUE(finished);
}

TEST_F(AnimationTest, KeyframeAnimationsKeepTheirPath) {
  auto path = std::make_shared<Path>();
  path->moveTo(Point{160, 505});
  path->addLineTo(Point{160, 455});
  auto animation = KeyframeAnimation::withKeyPath("position");
  animation->setPath(path);
  animation->setCalculationMode(CalculationMode::Linear);
  std::weak_ptr<Path> weakPath = path;
  path.reset();
  // The animation keeps its own reference to the path, so dropping the caller's pointer leaves the
  // path alive.
  ASSERT_FALSE(weakPath.expired());
  ASSERT_EQ(animation->path()->elements().size(), 2u);
  EXPECT_EQ(animation->path()->elements()[1], (Path::Element{Path::Kind::LineTo, Point{160, 455}}));
  Path empty;
  empty.addLineTo(Point{1, 1});  // a line with no current point starts the path
  EXPECT_EQ(empty.elements()[0].kind, Path::Kind::MoveTo);
}

}  // namespace
}  // namespace platform
