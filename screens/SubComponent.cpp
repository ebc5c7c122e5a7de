/*
 * Finds parts of a search bar by walking its direct children in order and returning the n-th one
 * whose dynamic type casts to the wanted type.
 */
#include "screens/SubComponent.h"

namespace ombrix {

namespace {

// The `ordinal`-th (from 1) direct child of the bar that is a T.
template <typename T>
std::shared_ptr<T> childOfKind(const platform::SearchBar& searchBar, int ordinal) {
  int seen = 0;
  for (const auto& child : searchBar.subviews()) {
    if (auto typed = std::dynamic_pointer_cast<T>(child)) {
      // Only children that cast to T are counted: with children [ImageView, TextField, ImageView],
      // ordinal 2 for ImageView reaches the third child.
      if (++seen == ordinal) return typed;
    }
  }
  // Also reached for an empty bar, for fewer matches than `ordinal`, and for an ordinal of 0 or
  // less, since `seen` starts counting at 1.
  return nullptr;
}

}  // namespace

std::shared_ptr<platform::View> backgroundView(const platform::SearchBar& searchBar) {
  return childOfKind<platform::View>(searchBar, 1);
}

std::shared_ptr<platform::TextField> textField(const platform::SearchBar& searchBar) {
  return childOfKind<platform::TextField>(searchBar, 1);
}

std::shared_ptr<platform::ImageView> searchBarIcon(const platform::SearchBar& searchBar) {
  return childOfKind<platform::ImageView>(searchBar, 2);
}

std::shared_ptr<platform::Button> cancelBtn(const platform::SearchBar& searchBar) {
  return childOfKind<platform::Button>(searchBar, 1);
}

}  // namespace ombrix
