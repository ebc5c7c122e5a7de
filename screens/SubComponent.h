#pragma once
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"

namespace ombrix {

// Finders of a search bar's parts. Each looks only at the bar's direct children, in their
// order, and answers null when none fits.

// The first child, whatever it is.
std::shared_ptr<platform::View> backgroundView(const platform::SearchBar& searchBar);
// The first child that is a text field.
std::shared_ptr<platform::TextField> textField(const platform::SearchBar& searchBar);
// The second child that is an image view (the first is the background).
std::shared_ptr<platform::ImageView> searchBarIcon(const platform::SearchBar& searchBar);
// The first child that is a button.
std::shared_ptr<platform::Button> cancelBtn(const platform::SearchBar& searchBar);

}  // namespace ombrix
