#include "platform/foundation/FileReader.h"

#include <gtest/gtest.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"

namespace platform {
namespace {

using namespace std::string_literals;

class FileReaderTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const auto file = folder_ / name;
    AtomicFile::Options options;
    options.createFolders = true;
    EXPECT_FALSE(AtomicFile::write(file, bytes, options));
    return file;
  }

  std::filesystem::path folder_ = AppFolders::tmp() / "reader";
};

TEST_F(FileReaderTest, GivesTheWholeFileWithinItsBoundAndSaysWhyNotOtherwise) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::size_t bound;
    std::optional<std::string> bytes;
    FileReader::Failure failure;
    std::string reason;
  };
  const std::string big(100'000, 'x');
  std::filesystem::create_directories(folder_ / "a folder");
  const Case cases[] = {
      {"small", write("small", "中文\n\0x"s), 64, "中文\n\0x"s, FileReader::Failure::missing, ""},
      {"empty", write("empty", ""), 64, std::string(), FileReader::Failure::missing, ""},
      {"exactly the bound", write("big", big), big.size(), big, FileReader::Failure::missing, ""},
      {"a byte over", folder_ / "big", big.size() - 1, std::nullopt, FileReader::Failure::tooLarge,
       "larger than 99999 bytes"},
      {"missing", folder_ / "none", 64, std::nullopt, FileReader::Failure::missing, "missing"},
      {"below a file", folder_ / "small" / "x", 64, std::nullopt, FileReader::Failure::missing, "missing"},
      {"a folder", folder_ / "a folder", 64, std::nullopt, FileReader::Failure::unreadable,
       "unreadable: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = FileReader::read(c.file, c.bound);
    EXPECT_EQ(result.bytes, c.bytes);
    EXPECT_EQ(static_cast<bool>(result), c.bytes.has_value());
    if (!c.bytes) {
      EXPECT_EQ(result.failure, c.failure);
    }
    EXPECT_EQ(result.reason, c.reason);
  }
}

TEST_F(FileReaderTest, AHeadIsTheFilesFirstBytesOrAllOfAShorterOne) {
  const auto file = write("head", "0123456789");
  EXPECT_EQ(FileReader::readHead(file, 4).bytes, "0123");
  EXPECT_EQ(FileReader::readHead(file, 10).bytes, "0123456789");
  EXPECT_EQ(FileReader::readHead(file, 1 << 20).bytes, "0123456789");
  const auto missing = FileReader::readHead(folder_ / "none", 4);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.failure, FileReader::Failure::missing);
}

TEST_F(FileReaderTest, FirstLineIsTrimmedAndNoneWhenBlankMissingOrTooLarge) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"line end", "Battery\n", "Battery"},
      {"no line end", "85", "85"},
      {"blanks around", " \t Charging \r\nsecond\n", "Charging"},
      {"only the first line", "one\ntwo\n", "one"},
      {"blank", " \r\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"over the bound", std::string(5000, 'a'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileReader::firstLine(write("line", c.bytes)), c.line);
  }
  EXPECT_EQ(FileReader::firstLine(folder_ / "none"), std::nullopt);
  EXPECT_EQ(FileReader::firstLine(write("short", "abcdef\n"), 4), std::nullopt);
}

}  // namespace
}  // namespace platform
