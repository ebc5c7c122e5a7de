/*
 * Checks the include layer rules at three levels: which folder a path belongs to, which pairs of
 * folders may include each other, and a scan of source files for wrong-way includes. The scan runs
 * first on a small tree written to a temporary folder, where the two expected violations and their
 * lines are known. It then runs on the real source tree, where any violation fails the test.
 */
#include "tests/layers/IncludeLayers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace layers_test {
namespace {

// Only "platform" and "tests" take two names. "tests/newarea" has no rank yet but still counts as
// a test folder, while a path with no second name after "platform" gives none.
TEST(IncludeLayersTest, FoldersTakeTheirLayerFromTheirFirstNames) {
  EXPECT_EQ(IncludeLayers::folderOf("platform/net/HttpClient.cpp"), "platform/net");
  EXPECT_EQ(IncludeLayers::folderOf("core/UserInfo.h"), "core");
  EXPECT_EQ(IncludeLayers::folderOf("tests/ui/fixtures/Thing.h"), "tests/ui");
  EXPECT_EQ(IncludeLayers::folderOf("tests/newarea/Thing.h"), "tests/newarea");
  EXPECT_EQ(IncludeLayers::folderOf("nlohmann/json.hpp"), std::nullopt);
  EXPECT_EQ(IncludeLayers::folderOf("Thing.h"), std::nullopt);
  EXPECT_EQ(IncludeLayers::folderOf("platform/Thing.h"), std::nullopt);
}

TEST(IncludeLayersTest, IncludesGoDownTheLayersOnly) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // Worked example: the subject of tests/core is core, with rank 30, so tests/core may include
  // core and anything under 30, but not platform/offerwall at 30. tests/walls ranks 45 and
  // tests/offerwall 35, so that test-to-test include passes. tests/newarea has no rank, so it may
  // include only itself.
  const Case cases[] = {
      {"platform/net", "platform/foundation", true},
      {"platform/foundation", "platform/net", false},
      {"platform/net", "platform/device", false},  // siblings
      {"platform/ui", "platform/device", true},
      {"platform/ui", "platform/offerwall", false},
      {"core", "platform/ui", true},
      {"core", "platform/offerwall", false},       // siblings
      {"walls", "core", true},
      {"walls", "platform/shell", true},
      {"walls", "screens", false},
      {"screens", "walls", true},
      {"core", "screens", false},
      {"tools", "platform/net", true},
      {"tools", "core", false},
      {"tools", "platform/ui", false},
      {"bench", "screens", true},
      {"core", "tests/support", false},            // production never includes tests
      {"tests/ui", "platform/ui", true},
      {"tests/ui", "tests/support", true},
      {"tests/net", "tests/support", true},
      {"tests/support", "platform/net", true},
      {"tests/support", "platform/ui", false},
      {"tests/core", "platform/offerwall", false},  // beside the subject
      {"tests/foundation", "tests/support", false},
      {"tests/ui", "platform/offerwall", false},
      {"tests/walls", "walls", true},
      {"tests/walls", "tests/offerwall", true},
      {"tests/walls", "screens", false},
      {"tests/screens", "tests/ui", true},
      {"tests/offerwall", "tests/walls", false},
      {"tests/core", "tests/screens", false},
      {"tests/tools", "core", true},
      {"tests/newarea", "platform/foundation", false},  // a new folder is given its layer first
      {"tests/newarea", "tests/newarea", true},
  };
  for (const auto& c : cases) {
    // The streamed pair names the failing case, since every case reports from this one line.
    EXPECT_EQ(IncludeLayers::mayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  }
}

TEST(IncludeLayersTest, AWrongWayIncludeInATreeIsFoundWithItsPlace) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("include-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Removing the folder first clears anything an earlier run with the same seed left behind.
  std::filesystem::remove_all(root);
  const auto put = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  put("platform/foundation/Json.h", "#pragma once\n#include <nlohmann/json.hpp>\n");
  put("platform/ui/View.h", "#pragma once\n#include \"platform/foundation/Json.h\"\n#include \"Local.h\"\n");
  put("platform/net/Http.cpp", "#include \"platform/net/Http.h\"\n\n  #  include \"platform/ui/View.h\"\n");
  put("tests/walls/WallsTest.h", "#include \"walls/X.h\"\n#include \"screens/AppDelegate.h\"\n");
  put("walls/X.h", "// #include \"screens/AppDelegate.h\" is only a comment\n");

  const auto violations = IncludeLayers::wrongWayIncludes(root);
  // Files are scanned in sorted path order, so the platform file's violation comes before the
  // tests one.
  ASSERT_EQ(violations.size(), 2u);
  EXPECT_EQ(violations[0].file, "platform/net/Http.cpp");
  EXPECT_EQ(violations[0].line, 3);
  EXPECT_EQ(violations[0].included, "platform/ui/View.h");
  EXPECT_EQ(violations[1].file, "tests/walls/WallsTest.h");
  EXPECT_EQ(violations[1].line, 2);
  EXPECT_EQ(violations[1].included, "screens/AppDelegate.h");
  std::filesystem::remove_all(root);
}

TEST(IncludeLayersTest, EveryIncludeOfTheTreeGoesTheRightWay) {
  const auto violations = IncludeLayers::wrongWayIncludes(OMBRIX_SOURCE_DIR);
  // Each violation becomes its own failure with file, line and include, so one run lists them all.
  for (const auto& v : violations) ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.included;
  EXPECT_TRUE(violations.empty());
}

}  // namespace
}  // namespace layers_test
