#pragma once
#include <optional>
#include <string>
#include <vector>

namespace appserver {

// The operator's web pages (help, cover, activities, banner targets) and the pictures the
// app shows (cover, banners), served by name under /page/ and /images/.
class DemoPages {
 public:
  struct Activity {
    std::string page;  // name under /page/
    std::string title;
    std::string subTitle;
  };
  struct Banner {
    std::string image;  // name under /images/
    std::string page;   // name under /page/
  };

  static const std::vector<Activity>& activities();
  static const std::vector<Banner>& banners();
  static constexpr const char* coverImage = "cover.png";
  static constexpr const char* coverPage = "cover";
  static constexpr const char* helpPage = "help";

  // The page `name` as HTML; `userId` is the user id the app adds to the address (shown
  // on the page, escaped). None for an unknown page.
  static std::optional<std::string> page(const std::string& name, const std::optional<std::string>& userId);
  // The picture `name` as PNG bytes; none for an unknown picture.
  static std::optional<std::string> image(const std::string& name);
};

// Text made safe to stand inside HTML.
std::string escapeHtml(const std::string& text);

}  // namespace appserver
