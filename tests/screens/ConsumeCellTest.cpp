/*
 * Tests ConsumeCell, a table row made from its "ConsumeCell" file that shows one exchange type
 * from the shared profile and opens a ConsumeAlarmView for that type. setExchangeType fills the
 * title, content, cost and icon from the type's rate and first amount; clickConsume opens the
 * dialog. Confirming the dialog posts the same kConsumeUserScoreNotification that consume posts
 * directly, with the row as sender and the dialog's parameters as user info. PostedExchanges
 * observes that notification so tests can count and inspect the posts.
 */
#include "screens/ConsumeCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Driver.h"
#include "screens/ConsumeAlarmView.h"
#include "screens/HistoryCell.h"
#include "tests/screens/ExchangeTest.h"

namespace ombrix {
namespace {

using platform::Json;
using TextList = UserInfo::TextList;

// Records every "OXConsumeUserScore" while it lives.
class PostedExchanges {
 public:
  // The observer passes a null object, so posts from any sender are recorded.
  PostedExchanges() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kConsumeUserScoreNotification, nullptr,
        [this](const platform::Notification& notification) { posted.push_back(notification); });
  }
  // Removing the observer here means the lambda capturing this can never run after destruction;
  // copying is deleted because the registration is tied to this address.
  ~PostedExchanges() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
  PostedExchanges(const PostedExchanges&) = delete;
  PostedExchanges& operator=(const PostedExchanges&) = delete;

  std::vector<platform::Notification> posted;
};

class ConsumeCellTest : public test::ExchangeTest {
 protected:
  static std::shared_ptr<ConsumeCell> makeCell() {
    // createFromNib makes whatever kind of cell the file describes, so the cast is null when the
    // file holds some other cell.
    return std::dynamic_pointer_cast<ConsumeCell>(ConsumeCell::createFromNib("ConsumeCell"));
  }
  // The dialog standing in the key window, if any.
  std::shared_ptr<ConsumeAlarmView> dialog() const {
    // Returns the first dialog found among the window's subviews, or null when there is none.
    for (const auto& child : window->subviews()) {
      if (auto found = std::dynamic_pointer_cast<ConsumeAlarmView>(child)) return found;
    }
    return nullptr;
  }
  static std::string imageName(const ConsumeCell& cell) {
    const auto& image = cell.iconImageView()->image();
    // "(none)" stands for a cell with no icon image.
    return image ? image->name() : std::string("(none)");
  }
};

TEST_F(ConsumeCellTest, MadeFromItsFileWithTheTitleLineInTheAccentColour) {
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->titleContentLabel());
  EXPECT_TRUE(cell->exchangeContentLabel());
  EXPECT_TRUE(cell->rateLabel());
  EXPECT_TRUE(cell->iconImageView());
  // The title line is coloured with RGB 253, 153, 80.
  EXPECT_EQ(cell->titleContentLabel()->textColor(), platform::Color::rgb255(253, 153, 80));
  EXPECT_EQ(cell->reuseIdentifier(), "ConsumeCell");
  EXPECT_GT(ConsumeCell::heightOfCell("ConsumeCell"), 0);
}

TEST_F(ConsumeCellTest, AnotherKindOfFileGivesThatCellUncoloured) {
  // The file decides the kind of cell; the colouring step only applies to an exchange row.
  auto cell = ConsumeCell::createFromNib("HistoryCell");
  EXPECT_TRUE(std::dynamic_pointer_cast<HistoryCell>(cell));
  EXPECT_FALSE(std::dynamic_pointer_cast<ConsumeCell>(cell));
  // An unknown file name gives no cell at all.
  EXPECT_FALSE(ConsumeCell::createFromNib("NoSuchCell"));
}

TEST_F(ConsumeCellTest, FillsEachTypeFromTheAccountRecord) {
  struct Case {
    const char* name;
    int type;
    std::optional<TextList> list;  // the type's amount list
    int rate;
    std::string title, content, cost, icon;
  };
  // The content and cost come from the first amount only: cost = first amount x rate. Top-up
  // always shows 10 (10 x 11 = 110) whatever its list; only Alipay fills the title. A non-number
  // gives 0; " 7小时" gives 7, so 7 x 3 = 21; a rate of -5 gives -10; 2147483647 x 1000 is shown
  // without wrapping.
  const Case cases[] = {
      {"broadband", 0, TextList{"2", "5"}, 100, "", "上网加速2小时", "消耗200钻石", "kestrin_icon"},
      {"QQ coins, empty list", 1, TextList{}, 10, "", "兑换0个Q币", "消耗0钻石", "QQ_icon"},
      {"QQ coins, no list", 1, std::nullopt, 10, "", "兑换0个Q币", "消耗0钻石", "QQ_icon"},
      {"QQ coins", 1, TextList{"10", "20"}, 10, "", "兑换10个Q币", "消耗100钻石", "QQ_icon"},
      {"top-up ignores its list", 2, TextList{"30", "50"}, 11, "", "话费充值10元", "消耗110钻石", "tenpay_icon"},
      {"Alipay", 3, TextList{"50"}, 120, "(支付宝必须实名认证,否则无法到账)", "支付宝充值50元", "消耗6000钻石",
       "alipay_icon"},
      {"first amount not a number", 0, TextList{"abc", "5"}, 100, "", "上网加速0小时", "消耗0钻石", "kestrin_icon"},
      {"first amount with blanks and trailing text", 0, TextList{" 7小时"}, 3, "", "上网加速7小时", "消耗21钻石",
       "kestrin_icon"},
      {"negative rate", 0, TextList{"2"}, -5, "", "上网加速2小时", "消耗-10钻石", "kestrin_icon"},
      {"cost beyond 32 bits", 3, TextList{"2147483647"}, 1000, "(支付宝必须实名认证,否则无法到账)",
       "支付宝充值2147483647元", "消耗2147483647000钻石", "alipay_icon"},
  };
  for (const Case& c : cases) {
    // A fresh profile per case, so only this case's list and rate are set.
    UserInfo::resetSharedForTesting();
    // Each type reads its own list and rate; the default branch serves type 3.
    switch (c.type) {
      case 0:
        user().setKtChargeList(c.list);
        user().setKtRate(c.rate);
        break;
      case 1:
        user().setQbChargeList(c.list);
        user().setQbRate(c.rate);
        break;
      case 2:
        user().setTelChargeList(c.list);
        user().setTelpayRate(c.rate);
        break;
      default:
        user().setAlipayChargeList(c.list);
        user().setAlipayRate(c.rate);
        break;
    }
    auto cell = makeCell();
    ASSERT_TRUE(cell);
    cell->setExchangeType(c.type);
    EXPECT_EQ(cell->exchangeType(), c.type) << c.name;
    EXPECT_EQ(cell->titleContentLabel()->text(), c.title) << c.name;
    EXPECT_EQ(cell->exchangeContentLabel()->text(), c.content) << c.name;
    EXPECT_EQ(cell->rateLabel()->text(), c.cost) << c.name;
    EXPECT_EQ(imageName(*cell), c.icon) << c.name;
  }
}

TEST_F(ConsumeCellTest, AReusedRowShowsOnlyTheNewTypesTextsAndIcon) {
  user().setAlipayChargeList(TextList{"50"});
  user().setAlipayRate(100);
  user().setKtChargeList(TextList{"2"});
  user().setKtRate(100);
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setExchangeType(3);
  EXPECT_EQ(cell->titleContentLabel()->text(), "(支付宝必须实名认证,否则无法到账)");
  cell->setExchangeType(0);
  // Moving from Alipay to type 0 clears the title, so nothing of the old type remains.
  EXPECT_EQ(cell->titleContentLabel()->text(), "");
  EXPECT_EQ(cell->exchangeContentLabel()->text(), "上网加速2小时");
  EXPECT_EQ(cell->rateLabel()->text(), "消耗200钻石");
  EXPECT_EQ(imageName(*cell), "kestrin_icon");
}

TEST_F(ConsumeCellTest, ATypeOutsideTheFourIsStoredAndChangesNothingElse) {
  user().setKtChargeList(TextList{"2"});
  user().setKtRate(100);
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setExchangeType(0);
  // An unknown type is stored, but every label and the icon keep what type 0 set.
  cell->setExchangeType(7);
  EXPECT_EQ(cell->exchangeType(), 7);
  EXPECT_EQ(cell->exchangeContentLabel()->text(), "上网加速2小时");
  EXPECT_EQ(imageName(*cell), "kestrin_icon");
}

TEST_F(ConsumeCellTest, TheExchangeControlOpensTheDialogForTheRowsType) {
  user().setQbRate(10);
  user().setQbChargeList(TextList{"10", "20"});
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setExchangeType(1);
  // A frame inside the window makes the row's consume button reachable by the driver.
  cell->setFrame(platform::Rect(0, 100, 320, 72));
  window->addSubview(cell);

  platform::Driver driver;
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("consumeButton")));
  auto shown = dialog();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->exchangetype(), 1);
  EXPECT_EQ(shown->exchangeRate(), 10);
  EXPECT_EQ(shown->exchangeContentFirstLabel()->text(), "10");
}

TEST_F(ConsumeCellTest, CancellingTheDialogPostsNothing) {
  PostedExchanges exchanges;
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setExchangeType(0);
  cell->clickConsume(*cell);
  ASSERT_TRUE(dialog());
  platform::Driver driver;
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("cancelButton")));
  EXPECT_FALSE(dialog());
  EXPECT_TRUE(exchanges.posted.empty());
}

TEST_F(ConsumeCellTest, ConfirmingPostsOneExchangeFromTheRowWhichThePendingDialogKeepsAlive) {
  PostedExchanges exchanges;
  user().setKtRate(100);
  user().setKtChargeList(TextList{"2", "5"});
  user().setRemainPoints(1000);
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setExchangeType(0);
  // The raw address is kept to compare with the notification's sender after the row is dropped.
  const void* row = cell.get();
  cell->clickConsume(*cell);
  // Nothing but the pending dialog holds the row now.
  std::weak_ptr<ConsumeCell> weakRow = cell;
  // The dialog, waiting for an answer, is what keeps the row alive now.
  cell.reset();
  ASSERT_FALSE(weakRow.expired());

  platform::Driver driver;
  ASSERT_TRUE(driver.type(platform::ViewQuery::name("accountField"), "kt-0001"));
  // The keyboard covers the buttons; return puts it away.
  ASSERT_TRUE(driver.pressReturn());
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("amountBox1")));
  auto tapped = driver.tap(platform::ViewQuery::name("confirmButton"));
  ASSERT_TRUE(tapped) << tapped.message;
  ASSERT_EQ(alerts().size(), 1u);
  ASSERT_TRUE(driver.pressAlertButton(1));

  ASSERT_EQ(exchanges.posted.size(), 1u);
  EXPECT_EQ(exchanges.posted[0].object, row);
  // The posted user info is the dialog's parameters: cost 2 x 100 = "200" with type "KT".
  EXPECT_EQ(exchanges.posted[0].userInfo, (Json{{"account", "kt-0001"}, {"points", "200"}, {"type", "KT"}}));
  EXPECT_FALSE(dialog());
  // Once the dialog is gone, nothing keeps the row.
  EXPECT_TRUE(weakRow.expired());
}

TEST_F(ConsumeCellTest, ConsumePostsTheParametersUnchangedWithTheRowAsSender) {
  PostedExchanges exchanges;
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  // Blanks in the account are kept; consume posts the parameters exactly as given.
  const Json parameters{{"account", " 12345 "}, {"points", "300"}, {"type", "QB"}};
  cell->consume(parameters);
  ASSERT_EQ(exchanges.posted.size(), 1u);
  EXPECT_EQ(exchanges.posted[0].name, "OXConsumeUserScore");
  EXPECT_EQ(exchanges.posted[0].object, cell.get());
  EXPECT_EQ(exchanges.posted[0].userInfo, parameters);
}

}  // namespace
}  // namespace ombrix
