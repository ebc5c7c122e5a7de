// The toolkit's classes as interface files know them: names, bases, properties, outlets.
#include <limits>
#include <map>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/InterfaceValues.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

namespace values = interface_values;

// Label and TextField share this map. The transparent std::less<> comparator lets lookups take a
// string_view or another string-like key without building a std::string.
const std::map<std::string, TextAlignment, std::less<>> alignments = {
    {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};

void registerViews(InterfaceRegistry& r) {
  // Root of the hierarchy: it has an empty base name and a null factory, and its instance test
  // returns true for any object.
  r.registerClass("Object", "", nullptr, [](const Object&) { return true; });
  r.registerAbstractClass<Responder>("Responder", "Object");
  // Each class here is registered after its base: Responder and View come before Control, and
  // ScrollView before TableView. registerToolkitInterfaceClasses runs registerViews first.
  r.registerClass<View>("View", "Responder");
  r.registerProperty("View", "tag", &View::setTag);
  // Hidden matters to TextField, whose canBecomeFirstResponder requires the field to be enabled
  // and not hidden.
  r.registerProperty("View", "hidden", &View::setHidden);
  // Alpha goes through values::numberIn(0, 1), while the neighbouring View properties pass no
  // reader of their own.
  r.registerProperty("View", "alpha", &View::setAlpha, values::numberIn(0, 1));
  r.registerProperty("View", "userInteractionEnabled", &View::setUserInteractionEnabled);
  r.registerProperty("View", "clipsToBounds", &View::setClipsToBounds);
  r.registerProperty("View", "opaque", &View::setOpaque);
  r.registerProperty("View", "backgroundColor", &View::setBackgroundColor);
  // Names in the file are lower camel case, and each maps to one ContentMode. The same pattern
  // serves every enumeration below.
  r.registerProperty("View", "contentMode", &View::setContentMode,
                     values::enumeration<ContentMode>(
                         {{"scaleToFill", ContentMode::ScaleToFill}, {"scaleAspectFit", ContentMode::ScaleAspectFit},
                          {"scaleAspectFill", ContentMode::ScaleAspectFill}, {"redraw", ContentMode::Redraw},
                          {"center", ContentMode::Center}, {"top", ContentMode::Top}, {"bottom", ContentMode::Bottom},
                          {"left", ContentMode::Left}, {"right", ContentMode::Right}},
                         0, 8));
  r.registerProperty("View", "autoresizingMask", &View::setAutoresizingMask, values::autoresizingMask);
  r.registerProperty("View", "autoresizesSubviews", &View::setAutoresizesSubviews);
  // Toolbar buttons get their accessibility label from the item's title in buttonFor, not through
  // this property.
  r.registerProperty("View", "accessibilityLabel", &View::setAccessibilityLabel);

  r.registerClass<Window>("Window", "View");

  r.registerClass<Label>("Label", "View");
  r.registerProperty("Label", "text", &Label::setText);
  r.registerProperty("Label", "font", &Label::setFont);
  r.registerProperty("Label", "textColor", &Label::setTextColor);
  // This uses the shared alignments map, so Label and TextField accept the same three names.
  r.registerProperty("Label", "textAlignment", &Label::setTextAlignment, values::enumeration(alignments, 0, 2));
  // numberOfLines accepts any non-negative int, 0 included.
  r.registerProperty("Label", "numberOfLines", &Label::setNumberOfLines,
                     values::integerIn(0, std::numeric_limits<int>::max()));
  r.registerProperty("Label", "adjustsFontSizeToFitWidth", &Label::setAdjustsFontSizeToFitWidth);

  r.registerClass<ImageView>("ImageView", "View");
  r.registerProperty("ImageView", "image", &ImageView::setImage);
  r.registerProperty("ImageView", "highlightedImage", &ImageView::setHighlightedImage);

  r.registerClass<ActivityIndicatorView>("ActivityIndicatorView", "View");
  r.registerProperty("ActivityIndicatorView", "hidesWhenStopped", &ActivityIndicatorView::setHidesWhenStopped);
  // There is no setter for animating, so the lambda turns true into startAnimating and false into
  // stopAnimating. The explicit template arguments name the object and value types, which a lambda
  // cannot supply to deduction.
  r.registerProperty<ActivityIndicatorView, bool>("ActivityIndicatorView", "animating",
                                                  [](ActivityIndicatorView& v, bool animating) {
                                                    if (animating) v.startAnimating();
                                                    else v.stopAnimating();
                                                  });

  r.registerClass<SearchBar>("SearchBar", "View");
  r.registerProperty("SearchBar", "text", &SearchBar::setText);
  r.registerProperty("SearchBar", "placeholder", &SearchBar::setPlaceholder);
  r.registerProperty("SearchBar", "showsCancelButton", &SearchBar::setShowsCancelButton);

  r.registerClass<NavigationBar>("NavigationBar", "View");
  r.registerProperty("NavigationBar", "tintColor", &NavigationBar::setTintColor, values::color);
  // The setter is wrapped in a lambda taking ImagePtr and moving it on, with the template
  // arguments naming the types as for animating.
  r.registerProperty<NavigationBar, ImagePtr>("NavigationBar", "backgroundImage",
                                              [](NavigationBar& bar, ImagePtr image) { bar.setBackgroundImage(std::move(image)); });

  r.registerClass<WebView>("WebView", "View");
  r.registerProperty("WebView", "scalesPageToFit", &WebView::setScalesPageToFit);
  // Outlets hand objects rather than values to the setter, here WebView::setDelegate.
  r.registerOutlet("WebView", "delegate", &WebView::setDelegate);
}

void registerControls(InterfaceRegistry& r) {
  // Control is registered as abstract, like Responder, and serves as the base of Button,
  // PageControl and TextField.
  r.registerAbstractClass<Control>("Control", "View");
  // Only an enabled TextField that is not hidden can become first responder.
  r.registerProperty("Control", "enabled", &Control::setEnabled);
  r.registerProperty("Control", "selected", &Control::setSelected);
  r.registerProperty("Control", "contentHorizontalAlignment", &Control::setContentHorizontalAlignment,
                     values::enumeration<ContentHorizontalAlignment>({{"center", ContentHorizontalAlignment::Center},
                                                                      {"left", ContentHorizontalAlignment::Left},
                                                                      {"right", ContentHorizontalAlignment::Right},
                                                                      {"fill", ContentHorizontalAlignment::Fill}},
                                                                     0, 3));

  // The type is fixed when the button is made, so the factory reads it.
  r.registerClass(
      "Button", "Control",
      [](const Json& description) -> std::shared_ptr<Object> {
        // The reader is built on the factory's first call and reused after that; initialization of
        // a function-local static is thread-safe in C++.
        static const auto buttonType = values::enumeration<ButtonType>(
            {{"custom", ButtonType::Custom}, {"roundedRect", ButtonType::RoundedRect}}, 0, 5);
        ButtonType type = ButtonType::Custom;
        // The factory reads properties.buttonType from the description.
        // {"properties":{"buttonType":"roundedRect"}} makes a RoundedRect button. A missing
        // properties object, a missing key or a name the reader rejects leaves Custom.
        if (auto properties = description.find("properties"); properties != description.end() && properties->is_object()) {
          if (auto t = properties->find("buttonType"); t != properties->end()) type = buttonType(*t).value_or(ButtonType::Custom);
        }
        return std::make_shared<Button>(type);
      },
      [](const Object& object) { return dynamic_cast<const Button*>(&object) != nullptr; });
  r.registerProperty("Button", "title", &Button::setTitle);
  r.registerProperty("Button", "image", &Button::setImage);
  r.registerProperty("Button", "backgroundImage", &Button::setBackgroundImage);
  r.registerProperty("Button", "titleColor", &Button::setTitleColor, values::color);
  r.registerProperty<Button, Font>("Button", "font", [](Button& b, Font font) { b.titleLabel()->setFont(std::move(font)); });
  r.registerProperty("Button", "contentEdgeInsets", &Button::setContentEdgeInsets);

  r.registerClass<PageControl>("PageControl", "Control");
  // Both values are bounded to 0..1000 independently; nothing here compares currentPage with
  // numberOfPages.
  r.registerProperty("PageControl", "numberOfPages", &PageControl::setNumberOfPages, values::integerIn(0, 1000));
  r.registerProperty("PageControl", "currentPage", &PageControl::setCurrentPage, values::integerIn(0, 1000));
  r.registerProperty("PageControl", "hidesForSinglePage", &PageControl::setHidesForSinglePage);

  r.registerClass<TextField>("TextField", "Control");
  // setText takes std::optional<std::string>. A TextField's text is the empty string until this
  // sets it.
  r.registerProperty("TextField", "text", &TextField::setText);
  r.registerProperty("TextField", "placeholder", &TextField::setPlaceholder);
  r.registerProperty("TextField", "font", &TextField::setFont);
  r.registerProperty("TextField", "textColor", &TextField::setTextColor);
  r.registerProperty("TextField", "textAlignment", &TextField::setTextAlignment, values::enumeration(alignments, 0, 2));
  r.registerProperty("TextField", "borderStyle", &TextField::setBorderStyle,
                     values::enumeration<TextBorderStyle>({{"none", TextBorderStyle::None},
                                                           {"line", TextBorderStyle::Line},
                                                           {"bezel", TextBorderStyle::Bezel},
                                                           {"roundedRect", TextBorderStyle::RoundedRect}},
                                                          0, 3));
  // Every KeyboardType enumerator has a name here, from default (0) to decimalPad (8).
  r.registerProperty("TextField", "keyboardType", &TextField::setKeyboardType,
                     values::enumeration<KeyboardType>(
                         {{"default", KeyboardType::Default},
                          {"asciiCapable", KeyboardType::ASCIICapable},
                          {"numbersAndPunctuation", KeyboardType::NumbersAndPunctuation},
                          {"url", KeyboardType::URL},
                          {"numberPad", KeyboardType::NumberPad},
                          {"phonePad", KeyboardType::PhonePad},
                          {"namePhonePad", KeyboardType::NamePhonePad},
                          {"emailAddress", KeyboardType::EmailAddress},
                          {"decimalPad", KeyboardType::DecimalPad}},
                         0, 8));
  // Only six return key types have names here. Google, Join and Route cannot be chosen by name,
  // and Done is 9 because the enum skips 8.
  r.registerProperty("TextField", "returnKeyType", &TextField::setReturnKeyType,
                     values::enumeration<ReturnKeyType>({{"default", ReturnKeyType::Default},
                                                         {"go", ReturnKeyType::Go},
                                                         {"next", ReturnKeyType::Next},
                                                         {"search", ReturnKeyType::Search},
                                                         {"send", ReturnKeyType::Send},
                                                         {"done", ReturnKeyType::Done}},
                                                        0, 9));
  r.registerProperty("TextField", "secureTextEntry", &TextField::setSecureTextEntry);
  // TextField holds its delegate as a weak_ptr, so this outlet does not keep the delegate alive;
  // something else must own it.
  r.registerOutlet("TextField", "delegate", &TextField::setDelegate);
}

void registerScrolling(InterfaceRegistry& r) {
  r.registerClass<ScrollView>("ScrollView", "View");
  r.registerProperty("ScrollView", "contentSize", &ScrollView::setContentSize);
  r.registerProperty("ScrollView", "contentInset", &ScrollView::setContentInset);
  r.registerProperty("ScrollView", "pagingEnabled", &ScrollView::setPagingEnabled);
  r.registerProperty("ScrollView", "scrollEnabled", &ScrollView::setScrollEnabled);
  r.registerProperty("ScrollView", "bounces", &ScrollView::setBounces);
  r.registerProperty("ScrollView", "alwaysBounceVertical", &ScrollView::setAlwaysBounceVertical);
  r.registerProperty("ScrollView", "showsHorizontalScrollIndicator", &ScrollView::setShowsHorizontalScrollIndicator);
  r.registerProperty("ScrollView", "showsVerticalScrollIndicator", &ScrollView::setShowsVerticalScrollIndicator);
  // This is ScrollView's delegate outlet. TableView registers its own delegate outlet below, next
  // to dataSource.
  r.registerOutlet("ScrollView", "delegate", &ScrollView::setDelegate);

  r.registerClass<TableView>("TableView", "ScrollView");
  r.registerProperty("TableView", "rowHeight", &TableView::setRowHeight);
  r.registerProperty("TableView", "sectionHeaderHeight", &TableView::setSectionHeaderHeight);
  r.registerOutlet("TableView", "dataSource", &TableView::setDataSource);
  r.registerOutlet("TableView", "delegate", &TableView::setDelegate);

  r.registerClass<TableViewCell>("TableViewCell", "View");
  r.registerProperty("TableViewCell", "reuseIdentifier", &TableViewCell::setReuseIdentifier);
  r.registerProperty("TableViewCell", "selectionStyle", &TableViewCell::setSelectionStyle,
                     values::enumeration<TableViewCellSelectionStyle>({{"none", TableViewCellSelectionStyle::None},
                                                                       {"blue", TableViewCellSelectionStyle::Blue},
                                                                       {"gray", TableViewCellSelectionStyle::Gray},
                                                                       {"default", TableViewCellSelectionStyle::Default}},
                                                                      0, 3));
  // A cell's children go in its content view.
  r.registerChildAdopter("TableViewCell", [](Object& parent, const std::shared_ptr<Object>& child) {
    // The adopter returns false unless the parent is a TableViewCell and the child is non-null and
    // a View.
    auto* cell = objectCast<TableViewCell>(parent);
    auto* view = child ? objectCast<View>(*child) : nullptr;
    if (cell == nullptr || view == nullptr) return false;
    // The aliasing shared_ptr constructor shares ownership with child while pointing at its View
    // part. The content view therefore keeps the child alive without a second control block.
    cell->contentView()->addSubview(std::shared_ptr<View>(child, view));
    return true;
  });
}

void registerBarsAndControllers(InterfaceRegistry& r) {
  // BarButtonItem is not a View: its base is Object, and it joins a toolbar through the adopter
  // below.
  r.registerClass<BarButtonItem>("BarButtonItem", "Object");
  r.registerProperty("BarButtonItem", "title", &BarButtonItem::setTitle);
  r.registerProperty("BarButtonItem", "image", &BarButtonItem::setImage);
  r.registerProperty("BarButtonItem", "style", &BarButtonItem::setStyle,
                     values::enumeration<BarButtonItemStyle>({{"plain", BarButtonItemStyle::Plain},
                                                              {"bordered", BarButtonItemStyle::Bordered},
                                                              {"done", BarButtonItemStyle::Done}},
                                                             0, 2));
  // buttonFor copies isEnabled() into the item's button when the toolbar builds it.
  r.registerProperty("BarButtonItem", "enabled", &BarButtonItem::setEnabled);
  // A width above 0 overrides image and title sizing in Toolbar::layoutSubviews, though an item
  // with a custom view keeps that view's width.
  r.registerProperty("BarButtonItem", "width", &BarButtonItem::setWidth);

  r.registerClass<Toolbar>("Toolbar", "View");
  r.registerProperty("Toolbar", "barStyle", &Toolbar::setBarStyle,
                     values::enumeration<BarStyle>(
                         {{"default", BarStyle::Default}, {"black", BarStyle::Black}, {"blackTranslucent", BarStyle::BlackTranslucent}},
                         0, 2));
  // A toolbar's item children become its items, in order.
  r.registerChildAdopter("Toolbar", [](Object& parent, const std::shared_ptr<Object>& child) {
    // Only a BarButtonItem child of a Toolbar is adopted; any other pairing returns false.
    auto* toolbar = dynamic_cast<Toolbar*>(&parent);
    auto item = std::dynamic_pointer_cast<BarButtonItem>(child);
    if (toolbar == nullptr || !item) return false;
    // The adopter copies the current items, appends the new one and calls setItems, which rebuilds
    // every item view and lays out again. Three item children mean calls with one, two and three
    // items, and titled items get new buttons on each call.
    auto items = toolbar->items();
    items.push_back(item);
    toolbar->setItems(items);
    return true;
  });

  // ViewController derives from Responder, not View; its view is connected through the view
  // outlet.
  r.registerClass<ViewController>("ViewController", "Responder");
  r.registerOutlet("ViewController", "view", &ViewController::setView);
}

}  // namespace

// Registers every class, property, outlet and child adopter of this file into registry, in the
// order views, controls, scrolling, then bars and controllers.
void registerToolkitInterfaceClasses(InterfaceRegistry& registry) {
  registerViews(registry);
  registerControls(registry);
  registerScrolling(registry);
  registerBarsAndControllers(registry);
}

}  // namespace platform
