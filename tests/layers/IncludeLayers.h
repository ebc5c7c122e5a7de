#pragma once
// The direction of includes between the tree's folders. Each folder has a layer, and a file
// may include its own folder and folders of lower layers only: never one of its own layer's
// siblings, never one above. The app's order is platform/foundation → net, device → ui →
// offerwall, shell, core → walls → screens; the stand-in server (tools) stands beside the
// UI on foundation and net; the benchmarks may measure anything. A test folder stands just
// above its subject: it may include its subject, what its subject may include, and the test
// folders below it (tests/support, the fake server, stands on the net). Production code
// never includes tests.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers_test {

class IncludeLayers {
 public:
  struct Violation {
    std::string file;  // relative to the source tree
    int line = 0;
    std::string included;
  };

  // The folder that gives `path`'s layer ("platform/net", "core", "tests/ui"), or none
  // for a path outside the layered folders.
  static std::optional<std::string> folderOf(std::string_view path);
  // Whether a file of `folder` may include a file of `includedFolder`.
  static bool mayInclude(std::string_view folder, std::string_view includedFolder);
  // Every quoted include of the layered folders' sources under `sourceRoot` that goes the
  // wrong way (includes without a folder name the including file's own folder).
  static std::vector<Violation> wrongWayIncludes(const std::filesystem::path& sourceRoot);
};

}  // namespace layers_test
