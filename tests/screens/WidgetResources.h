#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/ui/InterfaceLoader.h"

namespace ombrix::test {

// A resources folder of the widget tests' own, the main bundle pointing at it while it
// lives: interface files and images written by the test, nothing of the app's package.
class WidgetResources {
 public:
  WidgetResources() : saved_(platform::Bundle::mainBundle().resourcePath()) {
    static int counter = 0;
    root_ = platform::AppFolders::tmp() / ("widget-resources-" + std::to_string(++counter));
    std::filesystem::create_directories(root_ / "ui");
    std::filesystem::create_directories(root_ / "images");
    platform::Bundle::mainBundle().setResourcePath(root_);
    platform::InterfaceLoader::clearCache();
  }
  ~WidgetResources() {
    platform::Bundle::mainBundle().setResourcePath(saved_);
    platform::InterfaceLoader::clearCache();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  WidgetResources(const WidgetResources&) = delete;
  WidgetResources& operator=(const WidgetResources&) = delete;

  void writeInterface(const std::string& name, const platform::Json& document) const {
    std::ofstream(root_ / "ui" / (name + ".json")) << document.dump(2);
    platform::InterfaceLoader::clearCache();
  }
  void writeInterfaceText(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "ui" / (name + ".json")) << text;
    platform::InterfaceLoader::clearCache();
  }

  // A PNG as far as its header goes, which is all the toolkit reads of it.
  void writeImage(const std::string& name, std::uint32_t width, std::uint32_t height) const {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t value : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    bytes += std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
    std::ofstream(root_ / "images" / (name + ".png"), std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path saved_;
  std::filesystem::path root_;
};

}  // namespace ombrix::test
