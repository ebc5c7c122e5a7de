/*
 * Checks Rect intersection on a table of cases. Each case gives both rectangles, the expected
 * common part and whether they meet. Every case is tried in both orders, and intersects() must
 * agree with whether the intersection is non-empty.
 */
#include <gtest/gtest.h>

#include "platform/ui/Geometry.h"

namespace platform {
namespace {

// One row of the table; what labels the failure messages.
struct IntersectionCase {
  const char* what;
  Rect a;
  Rect b;
  Rect expected;
  // Whether the rectangles share any area; touching only along an edge counts as not meeting.
  bool meet;
};

class RectIntersectionTest : public testing::TestWithParam<IntersectionCase> {};

TEST_P(RectIntersectionTest, IsThePartBothCoverAndAgreesWithIntersects) {
  const auto& c = GetParam();
  EXPECT_EQ(c.a.intersection(c.b), c.expected) << c.what;
  // Swapping the operands must not change the result.
  EXPECT_EQ(c.b.intersection(c.a), c.expected) << c.what << ", the other way round";
  EXPECT_EQ(c.a.intersects(c.b), c.meet) << c.what;
  // Ties intersects() to intersection(): they meet exactly when the common part is non-empty.
  EXPECT_EQ(!c.a.intersection(c.b).isEmpty(), c.meet) << c.what;
}

// The negative-size case is normalised first: Rect(100, 100, -50, -50) covers 50..100 on both
// axes, and against 0..80 that leaves 50..80, a 30 by 30 square at (50, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectIntersectionTest,
    testing::Values(IntersectionCase{"overlapping", Rect(0, 0, 100, 50), Rect(50, 20, 100, 100), Rect(50, 20, 50, 30), true},
                    IntersectionCase{"one inside the other", Rect(0, 0, 320, 568), Rect(10, 100, 100, 40),
                                     Rect(10, 100, 100, 40), true},
                    IntersectionCase{"sharing an edge", Rect(0, 0, 100, 50), Rect(100, 0, 100, 50), Rect(100, 0, 0, 50), false},
                    IntersectionCase{"apart", Rect(0, 0, 10, 10), Rect(20, 30, 10, 10), Rect(20, 30, 0, 0), false},
                    IntersectionCase{"above the screen", Rect(0, -367, 320, 367), Rect(0, 0, 320, 568), Rect(0, 0, 320, 0),
                                     false},
                    IntersectionCase{"a negative size counts from the other corner", Rect(100, 100, -50, -50),
                                     Rect(0, 0, 80, 80), Rect(50, 50, 30, 30), true}));

}  // namespace
}  // namespace platform
