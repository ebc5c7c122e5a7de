/*
 * Tests the view hierarchy: frame, bounds, centre and transform, the order and ownership of
 * children, tag search, point conversion, hit-testing and the responder chain. Every test runs on
 * the UiTest fixture, so the shared application is reset before and after it. Tests that need a
 * window ask the fixture for a key window the size of the screen. Hit-testing is also checked
 * through a parameterised table: each row arranges a target and an optional full-window cover,
 * then names the view that should take a touch at (50, 50).
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;
using ViewTest = UiTest;

// Gives a view a tag so that asserts and tag searches can tell views apart; the frame defaults to
// an empty rect.
std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
  auto view = View::make(frame);
  view->setTag(tag);
  return view;
}

// Worked numbers: the frame (10, 20, 100, 50) gives bounds at the origin with the same size and a
// centre of (10+50, 20+25) = (60, 45). Moving the centre to (100, 100) keeps the size, so the
// origin becomes (100-50, 100-25) = (50, 75).
TEST_F(ViewTest, FrameBoundsAndCentreAgree) {
  auto view = View::make(Rect(10, 20, 100, 50));
  EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
  EXPECT_EQ(view->center(), (Point{60, 45}));
  view->setCenter(Point{100, 100});
  EXPECT_EQ(view->frame(), Rect(50, 75, 100, 50));
  view->setFrame(Rect(0, 0, 20, 30));
  EXPECT_EQ(view->bounds().size, (Size{20, 30}));
}

// The reported frame follows the transform: a translation of (5, -5) moves the origin from (10,
// 10) to (15, 5), and the identity brings it back, with the size unchanged throughout.
TEST_F(ViewTest, TranslationMovesTheFrameNotTheLayout) {
  auto view = View::make(Rect(10, 10, 20, 20));
  view->setTransform(AffineTransform::makeTranslation(5, -5));
  EXPECT_EQ(view->frame(), Rect(15, 5, 20, 20));
  view->setTransform(AffineTransform::identity());
  EXPECT_EQ(view->frame(), Rect(10, 10, 20, 20));
}

TEST_F(ViewTest, ChildrenKeepTheirOrderAndANewChildGoesLast) {
  auto parent = View::make();
  auto a = tagged(1), b = tagged(2), c = tagged(3);
  parent->addSubview(a);
  parent->addSubview(b);
  parent->addSubview(c);
  ASSERT_EQ(parent->subviews().size(), 3u);
  EXPECT_EQ(parent->subviews()[0], a);
  EXPECT_EQ(parent->subviews()[2], c);
  // Adding a child again moves it to the top.
  parent->addSubview(a);
  EXPECT_EQ(parent->subviews().back(), a);
  EXPECT_EQ(parent->subviews().size(), 3u);
  // Order trace: re-adding a left b, c, a; sending a to the back gives a, b, c; placing c just
  // above a gives a, c, b; placing b just below a gives b, a, c.
  parent->sendSubviewToBack(a);
  EXPECT_EQ(parent->subviews().front(), a);
  parent->insertSubviewAbove(c, a);
  EXPECT_EQ(parent->subviews()[1], c);
  parent->insertSubviewBelow(b, a);
  EXPECT_EQ(parent->subviews()[0], b);
}

// A view has one parent at a time, so adding the child to the second view takes it out of the
// first view's list.
TEST_F(ViewTest, MovingAChildTakesItFromItsFormerParent) {
  auto first = View::make(), second = View::make();
  auto child = View::make();
  first->addSubview(child);
  second->addSubview(child);
  EXPECT_TRUE(first->subviews().empty());
  EXPECT_EQ(child->superview(), second);
}

// After the block, the parent's list holds the only strong reference, so removing the child
// destroys it. A caller who wants to keep a view past its removal must hold its own reference.
TEST_F(ViewTest, RemovingFromTheParentWhileOnlyTheParentOwnsTheChild) {
  auto parent = View::make();
  std::weak_ptr<View> weakChild;
  {
    auto child = View::make();
    weakChild = child;
    parent->addSubview(child);
  }
  ASSERT_FALSE(weakChild.expired());
  weakChild.lock()->removeFromSuperview();
  EXPECT_TRUE(weakChild.expired());
  EXPECT_TRUE(parent->subviews().empty());
}

// Both calls would make a cycle, and the test expects them to change nothing: the parent gets no
// superview and the child gets no children.
TEST_F(ViewTest, AViewCannotBecomeItsOwnAncestor) {
  auto parent = View::make(), child = View::make();
  parent->addSubview(child);
  child->addSubview(parent);
  child->addSubview(child);
  EXPECT_EQ(parent->superview(), nullptr);
  EXPECT_TRUE(child->subviews().empty());
}

// The search order is the view itself, then each child's whole subtree in child order: root (7), a
// (1), a1 (5), then b (5). So a1 is found before its parent's later sibling b.
TEST_F(ViewTest, ViewWithTagSearchesItselfFirstThenDepthFirstInOrder) {
  auto root = tagged(7);
  auto a = tagged(1), a1 = tagged(5), b = tagged(5);
  root->addSubview(a);
  a->addSubview(a1);
  root->addSubview(b);
  EXPECT_EQ(root->viewWithTag(7), root);
  EXPECT_EQ(root->viewWithTag(5), a1);  // the deep one in the first branch wins over a later sibling
  EXPECT_EQ(a->viewWithTag(5), a1);
  EXPECT_EQ(root->viewWithTag(42), nullptr);
  auto untagged = View::make();
  EXPECT_EQ(untagged->viewWithTag(0), untagged);  // every view's tag is 0 until set
}

// The child outlives its parent here, and its superview must read as null afterwards instead of
// pointing at the destroyed view.
TEST_F(ViewTest, ParentGoneLeavesChildrenWithoutAParent) {
  auto child = View::make();
  {
    auto parent = View::make();
    parent->addSubview(child);
  }
  EXPECT_EQ(child->superview(), nullptr);
}

// A null target means window coordinates. The point (1, 1) in inner, plus inner's origin (5, 5),
// plus outer's origin (10, 20), gives (16, 26). Moving outer's bounds origin to (0, 100) shifts
// its content up by 100, so the y value becomes 26 - 100 = -74.
TEST_F(ViewTest, ConvertsPointsBetweenViews) {
  auto window = makeKeyWindow();
  auto outer = View::make(Rect(10, 20, 200, 200));
  auto inner = View::make(Rect(5, 5, 50, 50));
  window->addSubview(outer);
  outer->addSubview(inner);
  EXPECT_EQ(inner->convertPointTo(Point{1, 1}, nullptr), (Point{16, 26}));
  EXPECT_EQ(inner->convertPointTo(Point{1, 1}, outer.get()), (Point{6, 6}));
  EXPECT_EQ(inner->convertPointFrom(Point{16, 26}, nullptr), (Point{1, 1}));
  // A scrolled parent shows its content from the bounds' origin.
  outer->setBounds(Rect(0, 100, 200, 200));
  EXPECT_EQ(inner->convertPointTo(Point{1, 1}, nullptr), (Point{16, -74}));
  EXPECT_EQ(inner->window(), window);
}

// Hit-testing: a table of situations, each over a window with a button-like view below.
struct HitCase {
  // Used as the failure message and, with spaces turned into underscores, as the generated test's
  // name.
  const char* name;
  // Runs after both views are made and added, to change them before the hit test.
  std::function<void(View& target, View& cover)> arrange;
  bool coverInFront;  // whether the cover lies over the target
  const char* expected;  // "target", "cover", "window" or "none"
};

// Combines the fixture's toolkit reset with one HitCase row per test instance.
class HitTestTable : public UiTest, public testing::WithParamInterface<HitCase> {};

// The cover fills the window, so it overlaps the target at (50, 50). It is added only when
// coverInFront is set, and then after the target, which puts it above the target. Any view not
// listed is reported as "other", so the test fails instead of matching by accident.
TEST_P(HitTestTable, FindsTheViewThatTakesTheTouch) {
  const auto& c = GetParam();
  auto window = makeKeyWindow();
  auto target = View::make(Rect(0, 0, 100, 100));
  auto cover = View::make(window->bounds());
  window->addSubview(target);
  if (c.coverInFront) window->addSubview(cover);
  c.arrange(*target, *cover);
  auto hit = window->hitTest(Point{50, 50});
  std::string found = !hit ? "none" : hit == target ? "target" : hit == cover ? "cover" : hit == window ? "window" : "other";
  EXPECT_EQ(found, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, HitTestTable,
    testing::Values(HitCase{"plain", [](View&, View&) {}, false, "target"},
                    HitCase{"cover takes touches", [](View&, View&) {}, true, "cover"},
                    HitCase{"cover lets touches through", [](View&, View& cover) { cover.setUserInteractionEnabled(false); },
                            true, "target"},
                    HitCase{"cover hidden", [](View&, View& cover) { cover.setHidden(true); }, true, "target"},
                    HitCase{"cover transparent", [](View&, View& cover) { cover.setAlpha(0); }, true, "target"},
                    HitCase{"target hidden", [](View& target, View&) { target.setHidden(true); }, false, "window"},
                    HitCase{"target without interaction",
                            [](View& target, View&) { target.setUserInteractionEnabled(false); }, false, "window"},
                    HitCase{"target moved away", [](View& target, View&) { target.setFrame(Rect(200, 200, 10, 10)); },
                            false, "window"},
                    HitCase{"cover behind target", [](View& target, View& cover) {
                              // This row sets coverInFront, so the cover's superview is the
                              // window; without that flag the superview would be null here.
                              auto parent = cover.superview();
                              parent->bringSubviewToFront(target.shared_from_this());
                            }, true, "target"}),
    [](const testing::TestParamInfo<HitCase>& info) {
      // Test names generated by gtest must be plain identifiers, so spaces in the row name are
      // turned into underscores.
      std::string name = info.param.name;
      for (auto& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// The child covers the whole parent, yet turning off interaction on the parent keeps the hit test
// away from the child too, so the touch falls through to the window.
TEST_F(ViewTest, ChildrenOfANonInteractiveParentTakeNoTouch) {
  auto window = makeKeyWindow();
  auto parent = View::make(Rect(0, 0, 100, 100));
  auto child = View::make(Rect(0, 0, 100, 100));
  window->addSubview(parent);
  parent->addSubview(child);
  parent->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest(Point{10, 10}), window);
}

// The point (70, 70) lies inside the child's frame but outside the parent's 50x50 bounds, and the
// hit test does not reach the child.
TEST_F(ViewTest, AChildOutsideItsParentsBoundsIsNotHit) {
  auto window = makeKeyWindow();
  auto parent = View::make(Rect(0, 0, 50, 50));
  auto child = View::make(Rect(60, 60, 20, 20));
  window->addSubview(parent);
  parent->addSubview(child);
  EXPECT_EQ(window->hitTest(Point{70, 70}), window);
}

// Expects a label to take no touches unless told otherwise, and to use the 17-point system font by
// default.
TEST_F(ViewTest, LabelsLetTouchesThroughByDefault) {
  auto window = makeKeyWindow();
  auto label = Label::make(Rect(0, 0, 100, 20));
  window->addSubview(label);
  EXPECT_EQ(window->hitTest(Point{5, 5}), window);
  EXPECT_EQ(label->font(), Font::systemFont(17));
}

// Recorder counts touchesBegan calls. The plain child does not handle the touch, so it is expected
// to pass the touch to its superview exactly once.
TEST_F(ViewTest, TouchesGoUpTheResponderChain) {
  struct Recorder : View {
    int began = 0;
    void touchesBegan(const Touch&) override { ++began; }
  };
  auto parent = std::make_shared<Recorder>();
  auto child = View::make();
  parent->addSubview(child);
  child->touchesBegan(Touch{});
  EXPECT_EQ(parent->began, 1);
}

}  // namespace
}  // namespace platform
