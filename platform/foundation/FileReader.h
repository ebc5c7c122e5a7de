#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Whole-file reads, the companion of AtomicFile's writes. Every read names the most bytes
// it will take, and the one error rule holds for all: a file that is missing, larger than
// that bound, or cannot be read gives no bytes, and the result says which and why.
class FileReader {
 public:
  enum class Failure { missing, tooLarge, unreadable };

  struct Result {
    std::optional<std::string> bytes;    // the whole file, when it could be read
    Failure failure = Failure::missing;  // why not, when it could not
    std::string reason;                  // in words, after "the file is": "missing", "larger than 1024 bytes"

    explicit operator bool() const { return bytes.has_value(); }
  };

  // Bound for the app's own documents (settings, stored defaults, archives, package files).
  static constexpr std::size_t documentBytes = std::size_t{16} << 20;

  static Result read(const std::filesystem::path& file, std::size_t maximumBytes);
  // The first `count` bytes of the file (all of it when it is shorter), for readers that
  // need only its head; never `tooLarge`.
  static Result readHead(const std::filesystem::path& file, std::size_t count);

  // The first line of a small text file (a kernel fact, an id), without the blanks around
  // it; none when the file cannot be read within `maximumBytes` or the line is blank.
  static std::optional<std::string> firstLine(const std::filesystem::path& file, std::size_t maximumBytes = 4096);
};

}  // namespace platform
