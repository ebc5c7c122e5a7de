#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform {

class View;

// What one view shows of itself, without its children: the line the screen text gives it
// ("Label \"任务\"", "Button \"绑定\" image=btn disabled name=\"bind\"") and the texts a
// tap can find it by. Each view class adds its own texts, images and state words in
// `View::describe`; the name and tag every view has come last.
class ViewDescription {
 public:
  // Quoted texts and addresses longer than this many terminal columns are cut.
  static constexpr int longestText = 120;

  // The description of `view`: its class name, what the class adds, its name and tag.
  static ViewDescription of(const View& view);

  // A description of nothing yet (a part of a view has none of its own).
  ViewDescription() = default;
  explicit ViewDescription(std::string className);

  // A text the view shows, quoted ("(no text)" when it has none); the view is found by it
  // unless it is empty.
  void addText(const std::optional<std::string>& text);
  // The same under a key: placeholder="…".
  void addText(std::string_view key, const std::optional<std::string>& text);
  // A text the view is found by that its line does not show (a field's placeholder once
  // it holds a text).
  void addFindableText(const std::optional<std::string>& text);
  // A word that is not a text the view is found by: a state ("spinning"), a value
  // ("offset=0,-60"), or a text already found as a child's own.
  void addWord(std::string_view word);
  // An image by name: image=header_bg, or image=(none).
  void addImage(std::string_view key, const ImagePtr& image);

  const std::string& line() const { return line_; }
  const std::vector<std::string>& texts() const { return texts_; }

  // A text as the screen shows it: quoted, escaped, cut when very long.
  static std::string quoted(const std::optional<std::string>& text);
  // An address as the screen shows it: escaped, and cut as a text is, so that a page's
  // address or a link to one of any length takes one line.
  static std::string address(std::string_view url);
  // Points as whole numbers: "12", and "12,-60" for a point.
  static std::string number(Float value);
  static std::string point(Point point);
  // An image's name as the screen shows it; "(none)" for no image.
  static std::string imageName(const ImagePtr& image);

 private:
  std::string line_;
  std::vector<std::string> texts_;
};

}  // namespace platform
