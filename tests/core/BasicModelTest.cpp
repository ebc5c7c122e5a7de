/*
 * Exercises the model base and its archive: filling properties from JSON dictionaries, getting and
 * setting them by key, describing, copying, and saving to and loading from files in a scratch
 * folder. The model classes declared here give the tests class names, properties of each kind, a
 * model derived from a model, and a class that is never instantiated. The fixture notes how many
 * app log messages exist before each test so that newLines() returns only those the test caused,
 * and many tests expect exact log lines as well as values. Loading falls back to a plain
 * BasicModel whenever a file is missing, unreadable or not an archive, and logs one line in the
 * last two cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BasicModel.h"
#include "core/ModelArchive.h"
#include "core/ModelOf.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// A model with one property of each kind the tests need: an optional text, double, int, bool,
// optional JSON value and long long.
class Product : public ModelOf<Product> {
 public:
  // The name that objectClass().name() returns, that ModelClass::named finds and that archives
  // store under "class".
  static constexpr std::string_view modelClassName = "TestProduct";
  static std::vector<ModelProperty> declaredProperties() {
    return {modelProperty("title", &Product::title), modelProperty("price", &Product::price),
            modelProperty("count", &Product::count), modelProperty("onSale", &Product::onSale),
            modelProperty("tags", &Product::tags),   modelProperty("serial", &Product::serial)};
  }
  std::optional<std::string> title;
  double price = 0;
  // Starts at 1 rather than 0, so a test can tell a value left alone from one set to zero.
  int count = 1;
  bool onSale = false;
  std::optional<Json> tags;
  // pen() sets it to 2^53 + 1, which a double cannot hold exactly, so a round trip shows whether
  // it travels as an integer.
  long long serial = 0;
};

// A model of a model: declares two properties of its own beside its base class's.
class Sale : public ModelOf<Sale, Product> {
 public:
  // The base class's properties are reachable by key and by filling, but description, copying and
  // archiving cover only the two declared here.
  static constexpr std::string_view modelClassName = "TestSale";
  static std::vector<ModelProperty> declaredProperties() {
    return {modelProperty("discount", &Sale::discount), modelProperty("code", &Sale::code)};
  }
  double discount = 0;
  std::optional<std::string> code;
};

// No properties, so its description is its name and a colon, and its archive values are empty.
class Empty : public ModelOf<Empty> {
 public:
  static constexpr std::string_view modelClassName = "TestEmpty";
  static std::vector<ModelProperty> declaredProperties() { return {}; }
};

// Made nowhere but in code that does not run before its archive is restored.
class OnlyRestored : public ModelOf<OnlyRestored> {
 public:
  // It is named only in a branch at 1109 that never runs, so its class must be known before any
  // instance exists.
  static constexpr std::string_view modelClassName = "TestOnlyRestored";
  static std::vector<ModelProperty> declaredProperties() { return {modelProperty("note", &OnlyRestored::note)}; }
  std::optional<std::string> note;
};

// Collects the message of every log entry sent by the app, oldest first; tests compare counts or
// tails of this list.
std::vector<std::string> appLines() {
  std::vector<std::string> lines;
  for (const auto& entry : platform::SystemLog::query(std::string(platform::SystemLog::appSender))) {
    for (const auto& [key, value] : entry) {
      if (key == "Message") lines.push_back(value);
    }
  }
  return lines;
}

class BasicModelTest : public testing::Test {
 protected:
  // Removes the scratch folder and creates it again, so files from an earlier test or run cannot
  // affect this one.
  void SetUp() override {
    folder_ = platform::AppFolders::tmp() / "models";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    linesBefore_ = appLines().size();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Paths are passed as strings because the model API takes optional strings.
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // Binary mode writes the bytes exactly, including the ones that are not valid UTF-8.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Drops the messages that existed at SetUp. The min keeps the erase in range if the log now
  // holds fewer lines than were counted then.
  std::vector<std::string> newLines() const {
    auto lines = appLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(linesBefore_, lines.size())));
    return lines;
  }

  // Every property gets a value other than its initial one, so a lost value shows in a comparison.
  static std::shared_ptr<Product> pen() {
    auto product = std::make_shared<Product>();
    product->title = "Pen";
    product->price = 1.5;
    product->count = 3;
    product->onSale = true;
    product->tags = Json::array({"office", "blue ink"});
    product->serial = 9007199254740993LL;
    return product;
  }

  // Compares every declared property of Product.
  static void expectSameValues(const Product& a, const Product& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.price, b.price);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.onSale, b.onSale);
    EXPECT_EQ(a.tags, b.tags);
    EXPECT_EQ(a.serial, b.serial);
  }

  // The scratch folder, removed at both SetUp and TearDown.
  fs::path folder_;
  // The log message count at SetUp, used by newLines().
  std::size_t linesBefore_ = 0;
};

// --- Filling ---

TEST_F(BasicModelTest, FillingSetsTextSkipsNullAndUnknownKeys) {
  // The null value for "count" leaves the 7 in place, and the unknown key "colour" is neither
  // stored nor readable.
  Product product;
  product.count = 7;
  product.setPropertyWithDic(Json{{"title", "Pen"}, {"count", nullptr}, {"colour", "red"}});
  EXPECT_EQ(product.title, "Pen");
  EXPECT_EQ(product.count, 7);
  EXPECT_EQ(product.valueForKey("colour"), std::nullopt);
}

// A number for the text, a text for the int and a text for the bool are all ignored, so each
// property keeps its value.
TEST_F(BasicModelTest, FillingLeavesValuesOfAnotherKindAlone) {
  Product product;
  product.title = "Pen";
  product.setPropertyWithDic(Json{{"title", 5}, {"count", "12"}, {"tags", nullptr}, {"onSale", "yes"}});
  EXPECT_EQ(product.title, "Pen");
  EXPECT_EQ(product.count, 1);
  EXPECT_EQ(product.tags, std::nullopt);
  EXPECT_FALSE(product.onSale);
}

TEST_F(BasicModelTest, NumbersAndFlagsTravelAsNumbers) {
  struct Case {
    Json info;
    int count;
    double price;
    bool onSale;
  };
  // Numbers go to ints truncated toward zero (3.9 gives 3, -3.9 gives -3) and clamped to the int
  // range, so 1e20 and the largest 64-bit unsigned value give INT_MAX. true counts as 1 for
  // numbers, and a bool takes any non-zero number as true and 0.0 as false. Only the keys present
  // change, so count stays 1 where it is not given.
  const Case cases[] = {
      {{{"count", 3.9}}, 3, 0, false},
      {{{"count", -3.9}}, -3, 0, false},
      {{{"count", 1e20}}, std::numeric_limits<int>::max(), 0, false},
      {{{"count", -1e20}}, std::numeric_limits<int>::min(), 0, false},
      {{{"count", 18446744073709551615ULL}}, std::numeric_limits<int>::max(), 0, false},
      {{{"count", true}}, 1, 0, false},
      {{{"price", 2}}, 1, 2, false},
      {{{"price", true}}, 1, 1, false},
      {{{"onSale", 1}}, 1, 0, true},
      {{{"onSale", 0.0}}, 1, 0, false},
      {{{"onSale", true}, {"price", 0.25}, {"count", 12}}, 12, 0.25, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info.dump());
    Product product;
    product.setPropertyWithDic(c.info);
    EXPECT_EQ(product.count, c.count);
    EXPECT_EQ(product.price, c.price);
    EXPECT_EQ(product.onSale, c.onSale);
  }
}

TEST_F(BasicModelTest, AnythingButADictionaryFillsNothing) {
  Product product;
  // Null, an array, a text and a number are each ignored without error, so the product keeps its
  // initial values.
  for (const Json& info : {Json(), Json::array({"title", "Pen"}), Json("title"), Json(3)}) {
    product.setPropertyWithDic(info);
  }
  EXPECT_EQ(product.title, std::nullopt);
  EXPECT_EQ(product.count, 1);
}

// The static call builds an instance of the class it is called through, including a derived model
// filled through its base's properties.
TEST_F(BasicModelTest, CreatingMakesAnInstanceOfTheClassItIsCalledOn) {
  const std::shared_ptr<Product> product = Product::createObjectWithInfo(Json{{"title", "Pen"}, {"price", 1.5}});
  EXPECT_EQ(product->objectClass().name(), "TestProduct");
  EXPECT_EQ(product->title, "Pen");
  EXPECT_EQ(product->price, 1.5);

  // A model of a model is filled through its base class's properties too.
  const std::shared_ptr<Sale> sale = Sale::createObjectWithInfo(Json{{"title", "Pen"}, {"discount", 0.1}});
  EXPECT_EQ(sale->objectClass().name(), "TestSale");
  EXPECT_EQ(sale->title, "Pen");
  EXPECT_EQ(sale->discount, 0.1);

  // BasicModel declares no properties, so the title is ignored.
  const auto plain = BasicModel::createObjectWithInfo(Json{{"title", "Pen"}});
  EXPECT_EQ(plain->objectClass().name(), "BasicModel");
  EXPECT_EQ(plain->valueForKey("title"), std::nullopt);
}

// Is true when the instance's class or one of its bases declares the key. Keys are case-sensitive,
// and a null instance gives false.
TEST_F(BasicModelTest, HasProperty) {
  Product product;
  Sale sale;
  BasicModel plain;
  // A null pointer is allowed and answers false.
  EXPECT_FALSE(BasicModel::object(nullptr, "title"));
  EXPECT_TRUE(BasicModel::object(&product, "title"));
  EXPECT_TRUE(BasicModel::object(&product, "onSale"));
  EXPECT_FALSE(BasicModel::object(&product, "discount"));
  EXPECT_FALSE(BasicModel::object(&product, "Title"));
  EXPECT_FALSE(BasicModel::object(&product, ""));
  EXPECT_TRUE(BasicModel::object(&sale, "discount"));
  EXPECT_TRUE(BasicModel::object(&sale, "title"));
  EXPECT_FALSE(BasicModel::object(&plain, "title"));
}

// setValue reports whether it stored the value; valueForKey gives the stored value as JSON and
// nullopt for an absent text.
TEST_F(BasicModelTest, ValuesByKey) {
  Sale sale;
  EXPECT_TRUE(sale.setValue(Json("Pen"), "title"));
  EXPECT_TRUE(sale.setValue(Json(0.5), "discount"));
  EXPECT_EQ(sale.valueForKey("title"), Json("Pen"));
  EXPECT_EQ(sale.valueForKey("discount"), Json(0.5));
  EXPECT_EQ(sale.valueForKey("count"), Json(1));
  EXPECT_EQ(sale.valueForKey("code"), std::nullopt);
  // No value can be set on a number; it can on a text.
  EXPECT_FALSE(sale.setValue(std::nullopt, "count"));
  // The count kept its value because nullopt cannot be set on a number; on a text, nullopt clears
  // the value.
  EXPECT_EQ(sale.count, 1);
  EXPECT_TRUE(sale.setValue(std::nullopt, "title"));
  EXPECT_EQ(sale.title, std::nullopt);
  // An undeclared key is refused.
  EXPECT_FALSE(sale.setValue(Json(1), "nosuch"));
}

// --- Description ---

TEST_F(BasicModelTest, DescriptionOfAClassWithoutProperties) {
  // A class without properties is described by its name and a colon alone.
  EXPECT_EQ(Empty().description(), "TestEmpty:");
  EXPECT_EQ(BasicModel().description(), "BasicModel:");
}

TEST_F(BasicModelTest, DescriptionListsTheClassesOwnProperties) {
  // One "key:value" line per property after the class line. Bools print as 1 or 0, arrays in
  // parentheses with a four-space indent, and a text with a space in quotes.
  EXPECT_EQ(pen()->description(),
            "TestProduct:\ntitle:Pen\nprice:1.5\ncount:3\nonSale:1\ntags:(\n    office,\n    \"blue ink\"\n)\n"
            "serial:9007199254740993");
  // An absent value prints as "(null)".
  EXPECT_EQ(Product().description(), "TestProduct:\ntitle:(null)\nprice:0\ncount:1\nonSale:0\ntags:(null)\nserial:0");
  Sale sale;
  sale.title = "Pen";
  sale.discount = 0.1;
  // Only Sale's own properties are listed, although the title and its base class's other
  // properties are set.
  EXPECT_EQ(sale.description(), "TestSale:\ndiscount:0.1\ncode:(null)");
}

TEST_F(BasicModelTest, DescriptionOfNestedValues) {
  Product product;
  // Keys appear in the order they were inserted, and a JSON null prints as <null>, unlike "(null)"
  // for an absent value.
  product.tags = Json{{"size", Json::array({1, 2})}, {"note", nullptr}, {"", "x"}};
  EXPECT_EQ(product.description(),
            "TestProduct:\ntitle:(null)\nprice:0\ncount:1\nonSale:0\n"
            "tags:{\n    size = (\n        1,\n        2\n    );\n    note = <null>;\n    \"\" = x;\n}\nserial:0");
}

// --- Copying ---

TEST_F(BasicModelTest, CopyHoldsCopiesOfTheValues) {
  // The copy must be a new object of the same class with equal values.
  const auto original = pen();
  // The zone argument may be null.
  const auto copied = original->copyWithZone(nullptr);
  ASSERT_NE(copied, original);
  const auto product = std::dynamic_pointer_cast<Product>(copied);
  ASSERT_TRUE(product);
  expectSameValues(*product, *original);
  // The copy's values are its own.
  product->tags->push_back("more");
  product->title = "Other";
  // Changing the copy's tags and title left the original's two tags and title as they were, so the
  // values are not shared.
  EXPECT_EQ(original->tags->size(), 2u);
  EXPECT_EQ(original->title, "Pen");
}

// Copying covers the class's own properties: a base class's keep a plain instance's values.
TEST_F(BasicModelTest, CopyOfAModelOfAModelCopiesItsOwnProperties) {
  // The title and count are set on the base class's properties, so the copy shows they are not
  // carried over.
  Sale sale;
  sale.title = "Pen";
  sale.count = 4;
  sale.discount = 0.2;
  sale.code = "SPRING";
  const auto copied = std::dynamic_pointer_cast<Sale>(sale.copy());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->discount, 0.2);
  EXPECT_EQ(copied->code, "SPRING");
  // The base class's title and count are back to their initial values in the copy.
  EXPECT_EQ(copied->title, std::nullopt);
  EXPECT_EQ(copied->count, 1);
  // A plain model copies to a plain model.
  EXPECT_EQ(BasicModel().copy()->objectClass().name(), "BasicModel");
}

// --- Archiving ---

TEST_F(BasicModelTest, SavedAndLoadedAgain) {
  // The saved file is read back through the base class, which makes an instance of the class the
  // archive names.
  const auto original = pen();
  original->saveToFile(path("pen.model"));
  const auto loaded = BasicModel::loadFromFile(path("pen.model"));
  const auto product = std::dynamic_pointer_cast<Product>(loaded);
  ASSERT_TRUE(product);
  expectSameValues(*product, *original);
  // A full round trip logs nothing.
  EXPECT_TRUE(newLines().empty());

  // The file is a self-describing JSON text, and no temporary file is left beside it.
  const Json archive = Json::parse(read("pen.model"));
  EXPECT_EQ(archive["root"]["class"], "TestProduct");
  EXPECT_EQ(archive["root"]["values"]["title"], "Pen");
  // Only the model file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// An absent optional is left out of the archive, but a JSON null is written as null and reads back
// as null.
TEST_F(BasicModelTest, NoValueIsLeftOutAndNullIsKept) {
  Product product;
  product.tags = Json(nullptr);
  product.saveToFile(path("nulls.model"));
  const Json values = Json::parse(read("nulls.model"))["root"]["values"];
  EXPECT_FALSE(values.contains("title"));
  EXPECT_TRUE(values["tags"].is_null());
  const auto loaded = std::dynamic_pointer_cast<Product>(BasicModel::loadFromFile(path("nulls.model")));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->title, std::nullopt);
  EXPECT_EQ(loaded->tags, Json(nullptr));
}

// The archive holds the class's own properties, as its description lists them; restored,
// a base class's properties keep a plain instance's values.
TEST_F(BasicModelTest, ModelOfAModelArchivesItsOwnProperties) {
  // Base-class values are set here so that the archive can be seen to leave them out.
  Sale sale;
  sale.title = "Pen";
  sale.price = 2;
  sale.discount = 0.5;
  sale.code = "SPRING";
  sale.saveToFile(path("sale.model"));
  const Json values = Json::parse(read("sale.model"))["root"]["values"];
  // The archive's values are exactly Sale's two declared properties.
  EXPECT_EQ(values, (Json{{"discount", 0.5}, {"code", "SPRING"}}));
  const auto loaded = std::dynamic_pointer_cast<Sale>(BasicModel::loadFromFile(path("sale.model")));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->discount, 0.5);
  EXPECT_EQ(loaded->code, "SPRING");
  EXPECT_EQ(loaded->title, std::nullopt);
  EXPECT_EQ(loaded->price, 0);
  // The base class's properties keep their initial values, and no log line reports them missing.
  EXPECT_TRUE(newLines().empty()) << "no base-class value is looked for";
}

// Each save replaces the whole earlier file, so the loaded class is the one saved last, even a
// plain BasicModel.
TEST_F(BasicModelTest, SavingReplacesTheFileWhole) {
  pen()->saveToFile(path("item.model"));
  Empty().saveToFile(path("item.model"));
  EXPECT_EQ(BasicModel::loadFromFile(path("item.model"))->objectClass().name(), "TestEmpty");
  BasicModel().saveToFile(path("item.model"));
  EXPECT_EQ(BasicModel::loadFromFile(path("item.model"))->objectClass().name(), "BasicModel");
}

// A missing file and an absent path both give a plain model, and neither logs.
TEST_F(BasicModelTest, NothingThereGivesAPlainModel) {
  for (const std::optional<std::string>& where :
       {std::optional<std::string>(path("none.model")), std::optional<std::string>(std::nullopt)}) {
    const auto loaded = BasicModel::loadFromFile(where);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->objectClass().name(), "BasicModel");
    EXPECT_FALSE(std::dynamic_pointer_cast<Product>(loaded));
  }
  // Called through a model class, it is still a plain model.
  EXPECT_EQ(Product::loadFromFile(path("none.model"))->objectClass().name(), "BasicModel");
  // Also covers the Product::loadFromFile call above.
  EXPECT_TRUE(newLines().empty());
}

TEST_F(BasicModelTest, FilesThatAreNoArchiveGiveAPlainModel) {
  // An archive must be a JSON object with "archive" set to "ombrix.model", "version" 1, and a root
  // holding a text class name that is known and a values dictionary. Each case breaks one of
  // these, or breaks the JSON itself.
  const std::pair<std::string, std::string> cases[] = {
      {"empty", ""},
      {"garbage", "not json at all"},
      {"cut short", R"({"archive": "ombrix.model", "version": 1, "root": {"class": "TestPro)"},
      {"another file", R"({"title": "Pen"})"},
      {"a list", R"([1, 2, 3])"},
      {"another version",
       R"({"archive": "ombrix.model", "version": 2, "root": {"class": "TestProduct", "values": {}}})"},
      {"no root", R"({"archive": "ombrix.model", "version": 1})"},
      {"no class", R"({"archive": "ombrix.model", "version": 1, "root": {"values": {}}})"},
      {"class not a text", R"({"archive": "ombrix.model", "version": 1, "root": {"class": 5, "values": {}}})"},
      {"values not a dictionary",
       R"({"archive": "ombrix.model", "version": 1, "root": {"class": "TestProduct", "values": [1]}})"},
      {"unknown class", R"({"archive": "ombrix.model", "version": 1, "root": {"class": "Nobody", "values": {}}})"},
      {"not UTF-8", "{\"archive\": \"ombrix.model\", \"version\": 1, \"root\": {\"class\": \"Test\xff\"}}"},
      {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
  };
  // Every case must give a plain model and exactly one log line naming the file.
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    write("bad.model", text);
    // Counted before each load, because every case adds a line.
    const std::size_t before = appLines().size();
    const auto loaded = BasicModel::loadFromFile(path("bad.model"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->objectClass().name(), "BasicModel");
    const auto lines = appLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_THAT(lines.back(), testing::StartsWith("BasicModel: no model loaded from " + path("bad.model") + ": "));
  }
}

// A model file the JSON reader refuses is a local file at fault, not a server's reply: the
// line names the file and the reader's reason.
TEST_F(BasicModelTest, AFileTheJsonReaderRefusesIsNamedInTheLine) {
  // The 100000 nested arrays are far past the 512-level limit.
  const std::string tooDeep = "{\"archive\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Each reason names the file; unarchive, which works on a text, names the text instead.
  const std::pair<std::string, std::string> cases[] = {
      {tooDeep, "the file is nested deeper than 512 levels"},
      {"{\"archive\": \"ombrix.model\", \"root\": {\"class\": \"Test\xff\"}}", "the file is not valid UTF-8 text"},
      {"{\"archive\": ", "the file is not valid JSON"},
      {"", "the file is empty"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason);
    write("refused.model", text);
    const std::size_t before = appLines().size();
    EXPECT_EQ(BasicModel::loadFromFile(path("refused.model"))->objectClass().name(), "BasicModel");
    const auto lines = appLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), "BasicModel: no model loaded from " + path("refused.model") + ": " + reason);
  }
  // A failure given to unarchive directly reports the same limit, worded for a text.
  std::string failure;
  EXPECT_FALSE(ModelArchive::unarchive(tooDeep, &failure));
  EXPECT_EQ(failure, "the text is nested deeper than 512 levels");
}

// A folder at the path is not readable as a file and gives a plain model.
TEST_F(BasicModelTest, FolderInsteadOfAFileGivesAPlainModel) {
  fs::create_directories(folder_ / "folder.model");
  EXPECT_EQ(BasicModel::loadFromFile(path("folder.model"))->objectClass().name(), "BasicModel");
}

TEST_F(BasicModelTest, RestoringWithoutAUsableValue) {
  // The price has a text where a number belongs; count and serial are absent; tags takes any JSON
  // value, here an object.
  write("partial.model",
        R"({"archive": "ombrix.model", "version": 1, "root": {"class": "TestProduct",
            "values": {"title": "Pen", "price": "cheap", "onSale": true, "tags": {"a": 1}}}})");
  const auto product = std::dynamic_pointer_cast<Product>(BasicModel::loadFromFile(path("partial.model")));
  ASSERT_TRUE(product);
  EXPECT_EQ(product->title, "Pen");
  EXPECT_TRUE(product->onSale);
  EXPECT_EQ(product->tags, (Json{{"a", 1}}));
  // A number without a value, or with a value of another kind, keeps its initial value.
  EXPECT_EQ(product->price, 0);
  // Count and serial are absent from the archive, so they stay at their initial values.
  EXPECT_EQ(product->count, 1);
  EXPECT_EQ(product->serial, 0);
  // One line per number not restored, in declaration order, with separate wording for a missing
  // value and one of another kind.
  EXPECT_EQ(newLines(),
            (std::vector<std::string>{
                "BasicModel: TestProduct.price has a value of another kind in the archive and keeps its initial value",
                "BasicModel: TestProduct.count has no value in the archive and keeps its initial value",
                "BasicModel: TestProduct.serial has no value in the archive and keeps its initial value"}));
}

TEST_F(BasicModelTest, ClassesAreKnownBeforeTheirFirstInstance) {
  // GetInstance never returns null, so this line never runs: it only names OnlyRestored in code.
  if (testing::UnitTest::GetInstance() == nullptr) OnlyRestored().saveToFile(std::nullopt);  // never runs
  // Looked up before any instance of OnlyRestored has been made.
  ASSERT_NE(ModelClass::named("TestOnlyRestored"), nullptr);
  write(
      "restored.model",
      R"({"archive": "ombrix.model", "version": 1, "root": {"class": "TestOnlyRestored", "values": {"note": "hi"}}})");
  const auto restored = std::dynamic_pointer_cast<OnlyRestored>(BasicModel::loadFromFile(path("restored.model")));
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->note, "hi");
  EXPECT_NE(ModelClass::named("BasicModel"), nullptr);
  EXPECT_EQ(ModelClass::named("TestProduct")->name(), "TestProduct");
  // Each class's base is its parent's class object, so Product's base is BasicModel's and Sale's
  // base is Product's.
  EXPECT_EQ(ModelClass::named("TestProduct")->base(), &BasicModel::classObject());
  EXPECT_EQ(ModelClass::named("TestSale")->base(), &Product::classObject());
}

TEST_F(BasicModelTest, UnsavableValueLeavesTheFileAsItWas) {
  pen()->saveToFile(path("kept.model"));
  const std::string before = read("kept.model");
  Product bad;
  // A title that is not valid UTF-8 cannot be written as JSON text.
  bad.title = std::string("Pe\xffn");
  bad.saveToFile(path("kept.model"));
  // The earlier file is unchanged byte for byte, and the failure is a single "not saved" line.
  EXPECT_EQ(read("kept.model"), before);
  const auto lines = newLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], testing::StartsWith("BasicModel: not saved to " + path("kept.model") + ": "));
}

TEST_F(BasicModelTest, DeepValuesSaveAtTheirOwnSizeAndWhatCouldNotLoadAgainIsNotSaved) {
  // As deep as a server's reply may be: saved compact and read back.
  const auto nested = [](std::size_t depth) {
    // Wraps "deep" in depth single-element arrays.
    Json value = "deep";
    for (std::size_t level = 0; level < depth; ++level) value = Json::array({value});
    return value;
  };
  auto deep = pen();
  deep->tags = nested(500);
  deep->saveToFile(path("deep.model"));
  // 500 levels mean at least 1000 brackets, and the limit of 4096 bytes allows little more than
  // that, so the text is written without indentation.
  EXPECT_LT(fs::file_size(folder_ / "deep.model"), 4096u);
  const auto back = std::dynamic_pointer_cast<Product>(BasicModel::loadFromFile(path("deep.model")));
  ASSERT_TRUE(back);
  expectSameValues(*back, *deep);

  // The archive's own levels would take this one past what a load reads: the file stays.
  const std::string before = read("deep.model");
  auto tooDeep = pen();
  // The archive's own levels (the outer object, root and values) plus 511 arrays make 514 levels,
  // past the 512 a load reads; with 500 arrays there are 503 and the load works.
  tooDeep->tags = nested(511);
  tooDeep->saveToFile(path("deep.model"));
  // A save refused this way leaves the earlier file unchanged.
  EXPECT_EQ(read("deep.model"), before);
  const auto lines = newLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "BasicModel: not saved to " + path("deep.model") +
                          ": a value nests deeper than the 512 levels a load reads back");
}

TEST_F(BasicModelTest, UnwritablePlaceIsLogged) {
  // A missing folder is not created, and the failure is logged once.
  pen()->saveToFile(path("no-such-folder/pen.model"));
  EXPECT_FALSE(fs::exists(folder_ / "no-such-folder"));
  EXPECT_EQ(newLines(), (std::vector<std::string>{"BasicModel: could not write " + path("no-such-folder/pen.model")}));
  // No path, no file, no line.
  pen()->saveToFile(std::nullopt);
  // Neither an absent nor an empty path writes a file or logs; the count is still the single line
  // from above.
  pen()->saveToFile(std::string());
  EXPECT_EQ(newLines().size(), 1u);
}

TEST_F(BasicModelTest, CoderKeepsValuesByName) {
  ModelCoder coder;
  coder.encodeObject(Json("Pen"), "title");
  coder.encodeObject(Json(nullptr), "tags");
  // Encoding nullopt stores nothing, so the key is absent, while an encoded JSON null is a value
  // that is present.
  coder.encodeObject(std::nullopt, "code");
  EXPECT_EQ(coder.decodeObjectForKey("title"), Json("Pen"));
  EXPECT_EQ(coder.decodeObjectForKey("tags"), Json(nullptr));
  EXPECT_EQ(coder.decodeObjectForKey("code"), std::nullopt);
  EXPECT_TRUE(coder.containsValueForKey("tags"));
  EXPECT_FALSE(coder.containsValueForKey("code"));
  // Encoding nullopt removes the value already stored under the key.
  coder.encodeObject(std::nullopt, "title");
  EXPECT_FALSE(coder.containsValueForKey("title"));
  // A coder built from something other than a dictionary holds no values.
  EXPECT_TRUE(ModelCoder(Json::array({1})).values().empty());

  // initWithCoder fills only the keys the coder holds; the rest keep their initial values.
  Product product;
  product.initWithCoder(ModelCoder(Json{{"title", "Pen"}, {"count", 5}}));
  EXPECT_EQ(product.title, "Pen");
  EXPECT_EQ(product.count, 5);
  ModelCoder out;
  product.encodeWithCoder(out);
  // Every declared property is encoded except absent optionals, so tags is missing while the unset
  // numbers and the bool appear with their initial values.
  EXPECT_EQ(out.values(), (Json{{"title", "Pen"}, {"price", 0.0}, {"count", 5}, {"onSale", false}, {"serial", 0}}));
}

// The same archiving works on a text in memory, with any failure reported through the out
// parameter.
TEST_F(BasicModelTest, ArchiveTextRoundTrip) {
  std::string failure;
  const auto text = ModelArchive::archivedText(*pen(), &failure);
  ASSERT_TRUE(text) << failure;
  const auto back = std::dynamic_pointer_cast<Product>(ModelArchive::unarchive(*text, &failure));
  ASSERT_TRUE(back) << failure;
  expectSameValues(*back, *pen());
  // A JSON object without the archive's marker is refused as not a model archive.
  EXPECT_FALSE(ModelArchive::unarchive("{}", &failure));
  EXPECT_EQ(failure, "not a model archive");
}

}  // namespace
}  // namespace ombrix
