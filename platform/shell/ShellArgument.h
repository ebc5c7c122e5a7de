#pragma once
#include <string>
#include <string_view>

namespace platform {

// One argument of a shell command, as help and messages name it ("DX", "SECONDS"): a text,
// a word that must be written as it stands ("replies"), or a number with the range it must
// lie in. A number is read and compared with its range as a double first, so that nothing
// out of range is ever converted to a coordinate, a count or an index.
struct ShellArgument {
  enum class Kind { Text, Keyword, Number, WholeNumber };

  // How a word fits the argument: not at all (another form of the command may take it),
  // as a number out of range (refused), or as a value to use.
  enum class Fit { No, OutOfRange, Yes };

  std::string_view name;
  Kind kind = Kind::Text;
  double least = 0;
  double most = 0;

  static constexpr ShellArgument text(std::string_view name) { return {name, Kind::Text, 0, 0}; }
  // The word `word` itself, and no other: it picks one form of a command.
  static constexpr ShellArgument keyword(std::string_view word) { return {word, Kind::Keyword, 0, 0}; }
  // A plain decimal ("70", "-320", "2.5") from `least` to `most`.
  static constexpr ShellArgument number(std::string_view name, double least, double most) {
    return {name, Kind::Number, least, most};
  }
  // Digits with an optional sign, from `least` to `most`.
  static constexpr ShellArgument wholeNumber(std::string_view name, double least, double most) {
    return {name, Kind::WholeNumber, least, most};
  }

  // Reads `word`; `value` is set when it fits.
  Fit read(std::string_view word, double& value) const;
  // What is wrong with a number out of range: "DY must be from -100000 to 100000".
  std::string rangeMessage() const;
};

}  // namespace platform
