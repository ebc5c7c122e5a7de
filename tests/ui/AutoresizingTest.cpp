/*
 * Checks autoresizing. autoresizedFrame computes a child's new frame from its mask and from the
 * superview's old and new sizes, and views apply it to their children whenever their bounds change
 * size. On each axis, the change in the superview's size is shared among the flexible margins and
 * the flexible size in proportion to what each currently measures. The share is equal when all of
 * them measure zero, negative margins are left out, and the far fixed margin takes the change when
 * nothing is flexible. The layout recorders check that children are resized before layoutSubviews
 * runs, and that a controller hears viewWillLayoutSubviews before it and viewDidLayoutSubviews
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Autoresizing.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;
using AutoresizingTest = UiTest;

// Short names for the mask flags used in the case table below.
constexpr unsigned flexLeft = AutoresizingFlexibleLeftMargin;
constexpr unsigned flexWidth = AutoresizingFlexibleWidth;
constexpr unsigned flexRight = AutoresizingFlexibleRightMargin;
constexpr unsigned flexTop = AutoresizingFlexibleTopMargin;
constexpr unsigned flexHeight = AutoresizingFlexibleHeight;
constexpr unsigned flexBottom = AutoresizingFlexibleBottomMargin;

// One table row: a label for failures, the mask, the child frame, the superview size before and
// after, and the frame the child should end with.
struct AutoresizingCase {
  std::string what;
  unsigned mask;
  Rect frame;
  Size from;
  Size to;
  Rect expected;
};

TEST_F(AutoresizingTest, TheChangeIsSharedAmongTheFlexiblePartsByWhatEachMeasures) {
  // Going from 460 to 568 points tall adds 108 points to share. With top and bottom margins of 100
  // and 300, the top takes 108 × 100 / 400 = 27, so y moves from 100 to 127. With a top of 100 and
  // a height of 200, the top takes 36 and the height takes 72.
  const Size tall{320, 568}, short_{320, 460};
  const std::vector<AutoresizingCase> cases = {
      {"no flexible part: the far margin takes it all", AutoresizingNone, Rect(0, 416, 320, 44), short_, tall,
       Rect(0, 416, 320, 44)},
      {"height alone", flexHeight, Rect(0, 125, 320, 335), short_, tall, Rect(0, 125, 320, 443)},
      {"top margin alone: pinned to the bottom", flexTop, Rect(0, 416, 320, 44), short_, tall, Rect(0, 524, 320, 44)},
      {"bottom margin alone: pinned to the top", flexBottom, Rect(0, 10, 320, 44), short_, tall, Rect(0, 10, 320, 44)},
      {"both margins, by their sizes", flexTop | flexBottom, Rect(0, 100, 320, 60), short_, tall,
       Rect(0, 127, 320, 60)},
      {"top margin and height", flexTop | flexHeight, Rect(0, 100, 320, 200), short_, tall, Rect(0, 136, 320, 272)},
      {"height and bottom margin", flexHeight | flexBottom, Rect(0, 100, 320, 200), short_, tall,
       Rect(0, 100, 320, 260)},
      {"all three: scaled with the superview", flexTop | flexHeight | flexBottom, Rect(0, 115, 320, 230), short_, tall,
       Rect(0, 142, 320, 284)},
      {"flexible parts that measure nothing share equally", flexTop | flexBottom, Rect(0, 0, 320, 460), short_, tall,
       Rect(0, 54, 320, 460)},
      {"a margin outside the superview takes no share", flexTop | flexHeight, Rect(0, -10, 320, 100), short_, tall,
       Rect(0, -10, 320, 208)},
      {"shrinking", flexWidth | flexHeight, Rect(0, 0, 320, 568), tall, Size{320, 475}, Rect(0, 0, 320, 475)},
      {"both side margins keep a view centred", flexLeft | flexRight, Rect(20, 0, 280, 10), Size{320, 10},
       Size{420, 10}, Rect(70, 0, 280, 10)},
      {"left margin and width", flexLeft | flexWidth, Rect(20, 0, 80, 10), Size{320, 10}, Size{420, 10},
       Rect(40, 0, 160, 10)},
      {"width and right margin", flexWidth | flexRight, Rect(20, 0, 100, 10), Size{320, 10}, Size{620, 10},
       Rect(20, 0, 200, 10)},
      {"each axis by its own flags", flexWidth | flexTop, Rect(0, 0, 320, 44), Size{320, 460}, Size{640, 568},
       Rect(0, 108, 640, 44)},
  };
  // The label is streamed into the failure message, so a failing row names itself.
  for (const auto& c : cases) {
    EXPECT_EQ(autoresizedFrame(c.frame, c.mask, c.from, c.to), c.expected) << c.what;
  }
}

TEST_F(AutoresizingTest, ChildrenFollowTheirMasksWheneverTheSizeOfTheBoundsChanges) {
  auto root = View::make(Rect(0, 0, 320, 460));
  auto table = View::make(Rect(0, 125, 320, 335));
  table->setAutoresizingMask(flexWidth | flexHeight);
  auto bar = View::make(Rect(0, 416, 320, 44));
  bar->setAutoresizingMask(flexWidth | flexTop);
  auto fixed = View::make(Rect(10, 10, 50, 50));
  auto row = View::make(Rect(0, 300, 320, 35));
  row->setAutoresizingMask(flexTop);
  root->addSubview(table);
  root->addSubview(bar);
  root->addSubview(fixed);
  table->addSubview(row);

  // The root grows by 108: the table gains 108 in height and the bar moves down 108. The row
  // inside the table follows the table's own 108-point growth and moves from 300 to 408.
  root->setFrame(Rect(0, 44, 320, 568));
  EXPECT_EQ(table->frame(), Rect(0, 125, 320, 443));
  EXPECT_EQ(bar->frame(), Rect(0, 524, 320, 44));
  EXPECT_EQ(fixed->frame(), Rect(10, 10, 50, 50)) << "views made in code have no mask";
  EXPECT_EQ(row->frame(), Rect(0, 408, 320, 35)) << "a grandchild follows its own parent's change";

  // A move without a change of size moves nothing inside.
  root->setFrame(Rect(0, 0, 320, 568));
  EXPECT_EQ(bar->frame(), Rect(0, 524, 320, 44));

  // Bounds count as much as frames.
  root->setBounds(Rect(0, 0, 320, 475));
  EXPECT_EQ(table->frame(), Rect(0, 125, 320, 350));
  EXPECT_EQ(bar->frame(), Rect(0, 431, 320, 44));

  // With autoresizing of subviews turned off, the children keep their frames even though the root
  // shrinks.
  root->setAutoresizesSubviews(false);
  root->setFrame(Rect(0, 0, 320, 387));
  EXPECT_EQ(table->frame(), Rect(0, 125, 320, 350)) << "a view that does not autoresize its children";
}

// Records where its child stood when it was asked to lay out.
class LayoutRecordingView : public View {
 public:
  using View::View;
  // Records the first child's frame at the moment layout is asked for, which shows whether
  // autoresizing had already run.
  void layoutSubviews() override { childFrames.push_back(subviews().front()->frame()); }
  std::vector<Rect> childFrames;
};

// Records the order of its layout calls.
class LayoutRecordingController : public ViewController {
 public:
  // Builds a 460-point root whose single child fills it and follows changes in both width and
  // height.
  void loadView() override {
    auto root = std::make_shared<LayoutRecordingView>(Rect(0, 0, 320, 460));
    root->addSubview(View::make(Rect(0, 0, 320, 460)));
    root->subviews().front()->setAutoresizingMask(flexWidth | flexHeight);
    setView(root);
  }
  // Recording how many layouts the view has run shows whether each callback came before or after
  // layoutSubviews.
  void viewWillLayoutSubviews() override { calls.push_back("will:" + std::to_string(laidOut())); }
  void viewDidLayoutSubviews() override { calls.push_back("did:" + std::to_string(laidOut())); }
  std::size_t laidOut() { return std::static_pointer_cast<LayoutRecordingView>(view())->childFrames.size(); }
  std::vector<std::string> calls;
};

TEST_F(AutoresizingTest, AViewLaysOutAfterItsChildrenFollowedAndItsControllerHearsAroundIt) {
  auto controller = std::make_shared<LayoutRecordingController>();
  auto root = std::static_pointer_cast<LayoutRecordingView>(controller->view());
  root->setFrame(Rect(0, 44, 320, 524));
  ASSERT_EQ(root->childFrames.size(), 1u);
  // The child already has the new 524-point height when layoutSubviews runs.
  EXPECT_EQ(root->childFrames.front(), Rect(0, 0, 320, 524));
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"will:0", "did:1"}));

  root->setFrame(Rect(0, 0, 320, 524));
  EXPECT_EQ(controller->calls.size(), 2u) << "a move alone lays nothing out";
}

}  // namespace
}  // namespace platform
