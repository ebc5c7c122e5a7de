#pragma once
#include <compare>
#include <string>

namespace platform {

// A row of a table: its section and its row within the section.
struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }

  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;
  std::string description() const {
    // Appended piece by piece: GCC 12 at -O3 misreads `"[" + std::string&&` as an overlapping copy.
    std::string text = "[";
    text += std::to_string(section);
    text += ", ";
    text += std::to_string(row);
    text += "]";
    return text;
  }
};

}  // namespace platform
