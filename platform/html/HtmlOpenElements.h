#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The elements of a page that are open where its reader has come to, outermost first: an
// end tag closes the innermost open element of its name and every element inside that one.
// Each step costs the same however deep the page nests: an end tag whose name none of them
// has is known at once by a count per name, and every element closed was opened once. The
// depth is bounded, as browsers bound it: an element opened deeper than that is held by
// none, and its end tag closes nothing.
class HtmlOpenElements {
 public:
  static constexpr std::size_t maximumDepth = 512;

  // `name` in lower case.
  void open(std::string_view name);
  // Closes the innermost open element named `name` and those inside it; false when none
  // of that name is open.
  bool close(std::string_view name);

  std::size_t depth() const { return names_.size(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<std::string> names_;                                                 // outermost first
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> counts_;  // open ones of each name
};

}  // namespace platform
