/*
 * Creates a uniquely named folder under the system temp directory, makes it the app home, and
 * removes it recursively on destruction; a creation failure exits with status 2.
 */
#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/foundation/AppFolders.h"

namespace ombrix::bench {

TemporaryHome::TemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-bench-XXXXXX").string();
  // mkdtemp rewrites the six X's in place in the string's buffer, so on success `pattern` holds
  // the created folder's path.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  path_ = pattern;
  platform::AppFolders::setHome(path_);
}

TemporaryHome::~TemporaryHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace ombrix::bench
