/*
 * Checks that the user info cell is built from its interface file with three distinct title
 * labels, its reuse identifier and a positive height, and that registering the exchange classes
 * more than once still lets it be built.
 */
#include "screens/UserInfoCell.h"

#include <gtest/gtest.h>

#include <memory>

#include "screens/ExchangeClasses.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

class UserInfoCellTest : public platform::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Registration runs before any cell is built from its interface file, and every test here
    // relies on it.
    registerExchangeClasses();
  }
};

TEST_F(UserInfoCellTest, MadeFromItsInterfaceFileWithItsThreeLabels) {
  auto cell = std::dynamic_pointer_cast<UserInfoCell>(UserInfoCell::createFromNib("UserInfoCell"));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->title1Label());
  EXPECT_TRUE(cell->title2Label());
  EXPECT_TRUE(cell->title3Label());
  EXPECT_EQ(cell->reuseIdentifier(), "UserInfoCell");
  EXPECT_GT(UserInfoCell::heightOfCell("UserInfoCell"), 0);
  // The labels the tab fills are distinct.
  EXPECT_NE(cell->title1Label(), cell->title2Label());
  EXPECT_NE(cell->title2Label(), cell->title3Label());
}

TEST_F(UserInfoCellTest, RegisteringTwiceChangesNothing) {
  registerExchangeClasses();
  registerExchangeClasses();
  auto cell = std::dynamic_pointer_cast<UserInfoCell>(UserInfoCell::createFromNib("UserInfoCell"));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->title1Label());
}

}  // namespace
}  // namespace ombrix
