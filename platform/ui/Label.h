/*
 * Declares Label, a View that holds text and the settings for drawing it, along with the enums for
 * alignment and line breaking. Its setters only store values, and describe passes just the text
 * on.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace platform {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

enum class LineBreakMode {
  WordWrap = 0,
  CharacterWrap = 1,
  Clip = 2,
  TruncateHead = 3,
  TruncateTail = 4,
  TruncateMiddle = 5,
};

// A text on the screen. Takes no touches unless told to, as on the phone.
class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);
  // Convenience factory; the empty-frame default matches what the no-argument constructor builds.
  static std::shared_ptr<Label> make(Rect frame = {}) { return std::make_shared<Label>(frame); }

  std::string className() const override { return "Label"; }
  void describe(ViewDescription& description) const override;

  // Absent and empty differ only in how a dump shows them.
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) { text_ = std::move(text); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = color; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { numberOfLines_ = lines; }
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSize_ = adjusts; }

 private:
  std::optional<std::string> text_;
  // Defaults are a 17-point system font, black, left-aligned, one line, truncated at the tail,
  // with no font shrinking.
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  // The setter stores any int unchecked.
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  bool adjustsFontSize_ = false;
};

}  // namespace platform
