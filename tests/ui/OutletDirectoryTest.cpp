/*
 * Tests OutletDirectory, which records outlet connections keyed by owner and outlet name and
 * resolves dotted paths to the connected values. In a path, the last segment names the outlet, and
 * each earlier segment must match either the owner's class name or an outlet that leads to that
 * owner. Results come back in the order the connections were recorded. Connecting the same outlet
 * again replaces its value, and recording null removes it. An entry goes away when either its
 * owner or its value is destroyed, and size() counts the entries that remain.
 */
#include "platform/ui/OutletDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {
namespace {

// An owner with a class name of its own, for paths that start with it.
class DirectoryOwner : public View {
 public:
  // Gives owners a class name distinct from View's, so a path's leading segment can pick them out.
  std::string className() const override { return "DirectoryOwner"; }
};

class OutletDirectoryTest : public testing::Test {
 protected:
  void SetUp() override { directory.clear(); }
  OutletDirectory directory;
};

// "DirectoryOwner.titleLabel" matches only second, because first's title hangs off header, a plain
// View. "header.titleLabel" reaches firstTitle through the "header" outlet, and
// "DirectoryOwner.header.titleLabel" chains both steps. An empty segment or an empty path matches
// nothing.
TEST_F(OutletDirectoryTest, PathsLeadThroughOutletsInTheOrderTheyWereConnected) {
  auto first = std::make_shared<DirectoryOwner>();
  auto second = std::make_shared<DirectoryOwner>();
  auto plain = View::make();
  auto header = View::make();
  auto firstTitle = Label::make();
  auto secondTitle = Label::make();
  auto plainTitle = Label::make();
  directory.record(second, "titleLabel", secondTitle);
  directory.record(first, "header", header);
  directory.record(header, "titleLabel", firstTitle);
  directory.record(plain, "titleLabel", plainTitle);

  using Objects = std::vector<std::shared_ptr<Object>>;
  EXPECT_EQ(directory.resolve("titleLabel"), (Objects{secondTitle, firstTitle, plainTitle}));
  EXPECT_EQ(directory.resolve("DirectoryOwner.titleLabel"), (Objects{secondTitle}));
  EXPECT_EQ(directory.resolve("DirectoryOwner.header.titleLabel"), (Objects{firstTitle}));
  EXPECT_EQ(directory.resolve("header.titleLabel"), (Objects{firstTitle}));
  EXPECT_TRUE(directory.resolve("DirectoryOwner.footer").empty());
  EXPECT_TRUE(directory.resolve("DirectoryOwner..titleLabel").empty());
  EXPECT_TRUE(directory.resolve("").empty());
}

TEST_F(OutletDirectoryTest, ConnectingAnOutletAgainReplacesWhatItHeld) {
  auto owner = std::make_shared<DirectoryOwner>();
  auto before = Label::make();
  auto after = Label::make();
  directory.record(owner, "titleLabel", before);
  directory.record(owner, "titleLabel", after);
  EXPECT_EQ(directory.resolve("titleLabel"), (std::vector<std::shared_ptr<Object>>{after}));
  EXPECT_EQ(directory.size(), 1u);
  // Recording null removes the entry instead of storing an empty connection.
  directory.record(owner, "titleLabel", nullptr);
  EXPECT_TRUE(directory.resolve("titleLabel").empty());
  EXPECT_EQ(directory.size(), 0u);
}

// Each Connection holds a pointer to its name, so the name strings must outlive the record call.
TEST_F(OutletDirectoryTest, OutletsConnectedTogetherReadAsConnectedOneByOne) {
  auto owner = std::make_shared<DirectoryOwner>();
  auto header = View::make();
  auto first = Label::make();
  auto second = Label::make();
  const std::string titleLabel = "titleLabel";
  const std::string headerName = "header";
  const std::string footer = "footer";
  const std::string empty;
  directory.record(owner, footer, Label::make());
  // The title connected twice (the second stands), the footer emptied, a nameless outlet ignored.
  const std::vector<OutletDirectory::Connection> connections = {
      {&titleLabel, first}, {&headerName, header}, {&empty, second}, {&titleLabel, second}, {&footer, nullptr}};
  // Must match recording one by one in order: the later titleLabel wins, the empty name is
  // skipped, and null clears footer, leaving two entries (titleLabel and header).
  directory.record(owner, connections);

  OutletDirectory oneByOne;
  oneByOne.record(owner, footer, Label::make());
  for (const auto& connection : connections) oneByOne.record(owner, *connection.name, connection.value);

  using Objects = std::vector<std::shared_ptr<Object>>;
  for (const std::string path : {"titleLabel", "header", "footer", "DirectoryOwner.titleLabel"}) {
    EXPECT_EQ(directory.resolve(path), oneByOne.resolve(path)) << path;
  }
  EXPECT_EQ(directory.resolve("titleLabel"), (Objects{second}));
  EXPECT_EQ(directory.resolve("header"), (Objects{header}));
  EXPECT_TRUE(directory.resolve("footer").empty());
  EXPECT_EQ(directory.size(), oneByOne.size());
  EXPECT_EQ(directory.size(), 2u);
}

// An entry goes when either end is destroyed. Each loop owner is freed at the end of its
// iteration, so its entries go even though keptValue lives on. goneValueOwner's label is a
// temporary that dies at once, so that entry goes too, leaving only "kept".
TEST_F(OutletDirectoryTest, EntriesGoWithEitherEnd) {
  auto keptOwner = std::make_shared<DirectoryOwner>();
  auto keptValue = Label::make();
  directory.record(keptOwner, "kept", keptValue);
  for (int i = 0; i < 1000; ++i) {
    // Owners made and let go one after another, as row heights' cells are: many share an
    // address, and none leaves its outlets to the next.
    auto owner = std::make_shared<DirectoryOwner>();
    directory.record(owner, i == 0 ? "first" : "later", Label::make());
    directory.record(owner, "value", keptValue);
  }
  auto goneValueOwner = std::make_shared<DirectoryOwner>();
  directory.record(goneValueOwner, "gone", Label::make());

  EXPECT_EQ(directory.size(), 1u);
  EXPECT_TRUE(directory.resolve("value").empty());
  EXPECT_TRUE(directory.resolve("first").empty());
  EXPECT_EQ(directory.resolve("kept"), (std::vector<std::shared_ptr<Object>>{keptValue}));

  // A new owner at the address of a gone one starts with no outlets.
  auto reused = std::make_shared<DirectoryOwner>();
  directory.record(reused, "own", keptValue);
  // The new owner may reuse a freed owner's address, yet it sees none of the old "value" outlets.
  // Its own entry brings the size to 2.
  EXPECT_EQ(directory.resolve("DirectoryOwner.value").size(), 0u);
  EXPECT_EQ(directory.size(), 2u);
}

}  // namespace
}  // namespace platform
