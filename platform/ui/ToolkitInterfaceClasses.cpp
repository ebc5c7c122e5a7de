// The toolkit's classes as interface files know them: names, bases, properties, outlets.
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

// An enumeration given by its number or its name.
template <typename E>
std::optional<E> enumeration(const Json& value, const std::map<std::string, E>& names, int lowest, int highest) {
  if (value.is_string()) {
    auto it = names.find(value.get<std::string>());
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
  auto n = values::integer(value);
  if (!n || *n < lowest || *n > highest) return std::nullopt;
  return static_cast<E>(*n);
}

// A per-state value: a plain value for the normal state, or {"normal": …, "highlighted": …}.
template <typename T>
bool perState(const Json& value, const std::function<std::optional<T>(const Json&)>& read,
              const std::function<void(T, unsigned)>& apply) {
  if (value.is_object()) {
    std::vector<std::pair<T, unsigned>> parsed;
    for (const auto& [name, entry] : value.items()) {
      auto state = values::controlState(name);
      auto v = read(entry);
      if (!state || !v) return false;
      parsed.emplace_back(std::move(*v), *state);
    }
    for (auto& [v, state] : parsed) apply(std::move(v), state);
    return true;
  }
  auto v = read(value);
  if (!v) return false;
  apply(std::move(*v), ControlStateNormal);
  return true;
}

template <typename T>
using Setter = std::function<bool(T&, const Json&)>;

template <typename T>
Setter<T> boolSetter(void (T::*set)(bool)) {
  return [set](T& object, const Json& value) {
    auto b = values::boolean(value);
    if (b) (object.*set)(*b);
    return b.has_value();
  };
}

template <typename T, typename V = Float>
Setter<T> numberSetter(void (T::*set)(V)) {
  return [set](T& object, const Json& value) {
    auto n = values::number(value);
    if (n) (object.*set)(static_cast<V>(*n));
    return n.has_value();
  };
}

template <typename T>
Setter<T> textSetter(void (T::*set)(std::optional<std::string>)) {
  return [set](T& object, const Json& value) {
    auto t = values::text(value);
    if (t) (object.*set)(*t);
    return t.has_value();
  };
}

const std::map<std::string, TextAlignment> alignments = {
    {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};

void registerViews(InterfaceRegistry& r) {
  r.registerClass("Object", "", nullptr, [](const Object&) { return true; });
  r.registerAbstractClass<Responder>("Responder", "Object");
  r.registerClass<View>("View", "Responder");
  r.registerProperty<View>("View", "tag", [](View& v, const Json& value) {
    auto n = values::integer(value);
    if (n) v.setTag(*n);
    return n.has_value();
  });
  r.registerProperty<View>("View", "hidden", boolSetter(&View::setHidden));
  r.registerProperty<View>("View", "alpha", [](View& v, const Json& value) {
    auto n = values::number(value);
    if (!n || *n < 0 || *n > 1) return false;
    v.setAlpha(static_cast<Float>(*n));
    return true;
  });
  r.registerProperty<View>("View", "userInteractionEnabled", boolSetter(&View::setUserInteractionEnabled));
  r.registerProperty<View>("View", "clipsToBounds", boolSetter(&View::setClipsToBounds));
  r.registerProperty<View>("View", "opaque", boolSetter(&View::setOpaque));
  r.registerProperty<View>("View", "backgroundColor", [](View& v, const Json& value) {
    if (value.is_null()) {
      v.setBackgroundColor(std::nullopt);
      return true;
    }
    auto c = values::color(value);
    if (c) v.setBackgroundColor(*c);
    return c.has_value();
  });
  r.registerProperty<View>("View", "contentMode", [](View& v, const Json& value) {
    static const std::map<std::string, ContentMode> names = {
        {"scaleToFill", ContentMode::ScaleToFill}, {"scaleAspectFit", ContentMode::ScaleAspectFit},
        {"scaleAspectFill", ContentMode::ScaleAspectFill}, {"redraw", ContentMode::Redraw},
        {"center", ContentMode::Center}, {"top", ContentMode::Top}, {"bottom", ContentMode::Bottom},
        {"left", ContentMode::Left}, {"right", ContentMode::Right}};
    auto mode = enumeration(value, names, 0, 8);
    if (mode) v.setContentMode(*mode);
    return mode.has_value();
  });
  r.registerProperty<View>("View", "autoresizingMask", [](View& v, const Json& value) {
    auto mask = values::autoresizingMask(value);
    if (mask) v.setAutoresizingMask(*mask);
    return mask.has_value();
  });
  r.registerProperty<View>("View", "autoresizesSubviews", boolSetter(&View::setAutoresizesSubviews));
  r.registerProperty<View>("View", "accessibilityLabel", [](View& v, const Json& value) {
    if (!value.is_string()) return false;
    v.setAccessibilityLabel(value.get<std::string>());
    return true;
  });

  r.registerClass<Window>("Window", "View");

  r.registerClass<Label>("Label", "View");
  r.registerProperty<Label>("Label", "text", textSetter(&Label::setText));
  r.registerProperty<Label>("Label", "font", [](Label& l, const Json& value) {
    auto f = values::font(value);
    if (f) l.setFont(*f);
    return f.has_value();
  });
  r.registerProperty<Label>("Label", "textColor", [](Label& l, const Json& value) {
    auto c = values::color(value);
    if (c) l.setTextColor(*c);
    return c.has_value();
  });
  r.registerProperty<Label>("Label", "textAlignment", [](Label& l, const Json& value) {
    auto a = enumeration(value, alignments, 0, 2);
    if (a) l.setTextAlignment(*a);
    return a.has_value();
  });
  r.registerProperty<Label>("Label", "numberOfLines", [](Label& l, const Json& value) {
    auto n = values::integer(value);
    if (!n || *n < 0) return false;
    l.setNumberOfLines(*n);
    return true;
  });
  r.registerProperty<Label>("Label", "adjustsFontSizeToFitWidth", boolSetter(&Label::setAdjustsFontSizeToFitWidth));

  r.registerClass<ImageView>("ImageView", "View");
  r.registerProperty<ImageView>("ImageView", "image", [](ImageView& v, const Json& value) {
    auto i = values::image(value);
    if (i) v.setImage(*i);
    return i.has_value();
  });
  r.registerProperty<ImageView>("ImageView", "highlightedImage", [](ImageView& v, const Json& value) {
    auto i = values::image(value);
    if (i) v.setHighlightedImage(*i);
    return i.has_value();
  });

  r.registerClass<ActivityIndicatorView>("ActivityIndicatorView", "View");
  r.registerProperty<ActivityIndicatorView>("ActivityIndicatorView", "hidesWhenStopped",
                                            boolSetter(&ActivityIndicatorView::setHidesWhenStopped));
  r.registerProperty<ActivityIndicatorView>("ActivityIndicatorView", "animating",
                                            [](ActivityIndicatorView& v, const Json& value) {
                                              auto b = values::boolean(value);
                                              if (!b) return false;
                                              if (*b) v.startAnimating();
                                              else v.stopAnimating();
                                              return true;
                                            });

  r.registerClass<SearchBar>("SearchBar", "View");
  r.registerProperty<SearchBar>("SearchBar", "text", textSetter(&SearchBar::setText));
  r.registerProperty<SearchBar>("SearchBar", "placeholder", textSetter(&SearchBar::setPlaceholder));
  r.registerProperty<SearchBar>("SearchBar", "showsCancelButton", boolSetter(&SearchBar::setShowsCancelButton));

  r.registerClass<NavigationBar>("NavigationBar", "View");
  r.registerProperty<NavigationBar>("NavigationBar", "tintColor", [](NavigationBar& b, const Json& value) {
    auto c = values::color(value);
    if (c) b.setTintColor(*c);
    return c.has_value();
  });
  r.registerProperty<NavigationBar>("NavigationBar", "backgroundImage", [](NavigationBar& b, const Json& value) {
    auto i = values::image(value);
    if (i) b.setBackgroundImage(*i);
    return i.has_value();
  });

  r.registerClass<WebView>("WebView", "View");
  r.registerProperty<WebView>("WebView", "scalesPageToFit", boolSetter(&WebView::setScalesPageToFit));
  r.registerOutlet<WebView, WebViewDelegate>(
      "WebView", "delegate", [](WebView& v, std::shared_ptr<WebViewDelegate> d) { v.setDelegate(d); });
}

void registerControls(InterfaceRegistry& r) {
  r.registerAbstractClass<Control>("Control", "View");
  r.registerProperty<Control>("Control", "enabled", [](Control& c, const Json& value) {
    auto b = values::boolean(value);
    if (b) c.setEnabled(*b);
    return b.has_value();
  });
  r.registerProperty<Control>("Control", "selected", [](Control& c, const Json& value) {
    auto b = values::boolean(value);
    if (b) c.setSelected(*b);
    return b.has_value();
  });
  r.registerProperty<Control>("Control", "contentHorizontalAlignment", [](Control& c, const Json& value) {
    static const std::map<std::string, ContentHorizontalAlignment> names = {
        {"center", ContentHorizontalAlignment::Center}, {"left", ContentHorizontalAlignment::Left},
        {"right", ContentHorizontalAlignment::Right}, {"fill", ContentHorizontalAlignment::Fill}};
    auto a = enumeration(value, names, 0, 3);
    if (a) c.setContentHorizontalAlignment(*a);
    return a.has_value();
  });

  // The type is fixed when the button is made, so the factory reads it.
  r.registerClass(
      "Button", "Control",
      [](const Json& description) -> std::shared_ptr<Object> {
        ButtonType type = ButtonType::Custom;
        if (auto properties = description.find("properties"); properties != description.end() && properties->is_object()) {
          if (auto t = properties->find("buttonType"); t != properties->end()) {
            static const std::map<std::string, ButtonType> names = {{"custom", ButtonType::Custom},
                                                                    {"roundedRect", ButtonType::RoundedRect}};
            type = enumeration(*t, names, 0, 5).value_or(ButtonType::Custom);
          }
        }
        return std::make_shared<Button>(type);
      },
      [](const Object& object) { return dynamic_cast<const Button*>(&object) != nullptr; });
  r.registerProperty<Button>("Button", "title", [](Button& b, const Json& value) {
    return perState<std::optional<std::string>>(
        value, [](const Json& v) { return values::text(v); },
        [&b](std::optional<std::string> t, unsigned state) { b.setTitle(std::move(t), state); });
  });
  r.registerProperty<Button>("Button", "image", [](Button& b, const Json& value) {
    return perState<ImagePtr>(
        value, [](const Json& v) { return values::image(v); },
        [&b](ImagePtr i, unsigned state) { b.setImage(std::move(i), state); });
  });
  r.registerProperty<Button>("Button", "backgroundImage", [](Button& b, const Json& value) {
    return perState<ImagePtr>(
        value, [](const Json& v) { return values::image(v); },
        [&b](ImagePtr i, unsigned state) { b.setBackgroundImage(std::move(i), state); });
  });
  r.registerProperty<Button>("Button", "titleColor", [](Button& b, const Json& value) {
    return perState<Color>(
        value, [](const Json& v) { return values::color(v); },
        [&b](Color c, unsigned state) { b.setTitleColor(c, state); });
  });
  r.registerProperty<Button>("Button", "font", [](Button& b, const Json& value) {
    auto f = values::font(value);
    if (f) b.titleLabel()->setFont(*f);
    return f.has_value();
  });
  r.registerProperty<Button>("Button", "contentEdgeInsets", [](Button& b, const Json& value) {
    auto i = values::insets(value);
    if (i) b.setContentEdgeInsets(*i);
    return i.has_value();
  });

  r.registerClass<PageControl>("PageControl", "Control");
  r.registerProperty<PageControl>("PageControl", "numberOfPages", [](PageControl& c, const Json& value) {
    auto n = values::integer(value);
    if (!n || *n < 0 || *n > 1000) return false;
    c.setNumberOfPages(static_cast<int>(*n));
    return true;
  });
  r.registerProperty<PageControl>("PageControl", "currentPage", [](PageControl& c, const Json& value) {
    auto n = values::integer(value);
    if (!n || *n < 0 || *n > 1000) return false;
    c.setCurrentPage(static_cast<int>(*n));
    return true;
  });
  r.registerProperty<PageControl>("PageControl", "hidesForSinglePage", boolSetter(&PageControl::setHidesForSinglePage));

  r.registerClass<TextField>("TextField", "Control");
  r.registerProperty<TextField>("TextField", "text", textSetter(&TextField::setText));
  r.registerProperty<TextField>("TextField", "placeholder", textSetter(&TextField::setPlaceholder));
  r.registerProperty<TextField>("TextField", "font", [](TextField& f, const Json& value) {
    auto font = values::font(value);
    if (font) f.setFont(*font);
    return font.has_value();
  });
  r.registerProperty<TextField>("TextField", "textColor", [](TextField& f, const Json& value) {
    auto c = values::color(value);
    if (c) f.setTextColor(*c);
    return c.has_value();
  });
  r.registerProperty<TextField>("TextField", "textAlignment", [](TextField& f, const Json& value) {
    auto a = enumeration(value, alignments, 0, 2);
    if (a) f.setTextAlignment(*a);
    return a.has_value();
  });
  r.registerProperty<TextField>("TextField", "borderStyle", [](TextField& f, const Json& value) {
    static const std::map<std::string, TextBorderStyle> names = {{"none", TextBorderStyle::None},
                                                                 {"line", TextBorderStyle::Line},
                                                                 {"bezel", TextBorderStyle::Bezel},
                                                                 {"roundedRect", TextBorderStyle::RoundedRect}};
    auto s = enumeration(value, names, 0, 3);
    if (s) f.setBorderStyle(*s);
    return s.has_value();
  });
  r.registerProperty<TextField>("TextField", "keyboardType", [](TextField& f, const Json& value) {
    static const std::map<std::string, KeyboardType> names = {
        {"default", KeyboardType::Default},         {"asciiCapable", KeyboardType::ASCIICapable},
        {"numbersAndPunctuation", KeyboardType::NumbersAndPunctuation},
        {"url", KeyboardType::URL},                 {"numberPad", KeyboardType::NumberPad},
        {"phonePad", KeyboardType::PhonePad},       {"namePhonePad", KeyboardType::NamePhonePad},
        {"emailAddress", KeyboardType::EmailAddress}, {"decimalPad", KeyboardType::DecimalPad}};
    auto k = enumeration(value, names, 0, 8);
    if (k) f.setKeyboardType(*k);
    return k.has_value();
  });
  r.registerProperty<TextField>("TextField", "returnKeyType", [](TextField& f, const Json& value) {
    static const std::map<std::string, ReturnKeyType> names = {
        {"default", ReturnKeyType::Default}, {"go", ReturnKeyType::Go}, {"next", ReturnKeyType::Next},
        {"search", ReturnKeyType::Search},   {"send", ReturnKeyType::Send}, {"done", ReturnKeyType::Done}};
    auto k = enumeration(value, names, 0, 9);
    if (k) f.setReturnKeyType(*k);
    return k.has_value();
  });
  r.registerProperty<TextField>("TextField", "secureTextEntry", boolSetter(&TextField::setSecureTextEntry));
  r.registerOutlet<TextField, TextFieldDelegate>(
      "TextField", "delegate", [](TextField& f, std::shared_ptr<TextFieldDelegate> d) { f.setDelegate(d); });
}

void registerScrolling(InterfaceRegistry& r) {
  r.registerClass<ScrollView>("ScrollView", "View");
  r.registerProperty<ScrollView>("ScrollView", "contentSize", [](ScrollView& s, const Json& value) {
    auto size = values::size(value);
    if (size) s.setContentSize(*size);
    return size.has_value();
  });
  r.registerProperty<ScrollView>("ScrollView", "contentInset", [](ScrollView& s, const Json& value) {
    auto i = values::insets(value);
    if (i) s.setContentInset(*i);
    return i.has_value();
  });
  r.registerProperty<ScrollView>("ScrollView", "pagingEnabled", boolSetter(&ScrollView::setPagingEnabled));
  r.registerProperty<ScrollView>("ScrollView", "scrollEnabled", boolSetter(&ScrollView::setScrollEnabled));
  r.registerProperty<ScrollView>("ScrollView", "bounces", boolSetter(&ScrollView::setBounces));
  r.registerProperty<ScrollView>("ScrollView", "alwaysBounceVertical", boolSetter(&ScrollView::setAlwaysBounceVertical));
  r.registerProperty<ScrollView>("ScrollView", "showsHorizontalScrollIndicator",
                                 boolSetter(&ScrollView::setShowsHorizontalScrollIndicator));
  r.registerProperty<ScrollView>("ScrollView", "showsVerticalScrollIndicator",
                                 boolSetter(&ScrollView::setShowsVerticalScrollIndicator));
  r.registerOutlet<ScrollView, ScrollViewDelegate>(
      "ScrollView", "delegate", [](ScrollView& s, std::shared_ptr<ScrollViewDelegate> d) { s.setDelegate(d); });

  r.registerClass<TableView>("TableView", "ScrollView");
  r.registerProperty<TableView>("TableView", "rowHeight", numberSetter(&TableView::setRowHeight));
  r.registerProperty<TableView>("TableView", "sectionHeaderHeight", numberSetter(&TableView::setSectionHeaderHeight));
  r.registerOutlet<TableView, TableViewDataSource>(
      "TableView", "dataSource", [](TableView& t, std::shared_ptr<TableViewDataSource> d) { t.setDataSource(d); });
  r.registerOutlet<TableView, TableViewDelegate>(
      "TableView", "delegate", [](TableView& t, std::shared_ptr<TableViewDelegate> d) { t.setDelegate(d); });

  r.registerClass<TableViewCell>("TableViewCell", "View");
  r.registerProperty<TableViewCell>("TableViewCell", "reuseIdentifier", [](TableViewCell& c, const Json& value) {
    if (!value.is_string()) return false;
    c.setReuseIdentifier(value.get<std::string>());
    return true;
  });
  r.registerProperty<TableViewCell>("TableViewCell", "selectionStyle", [](TableViewCell& c, const Json& value) {
    static const std::map<std::string, TableViewCellSelectionStyle> names = {
        {"none", TableViewCellSelectionStyle::None}, {"blue", TableViewCellSelectionStyle::Blue},
        {"gray", TableViewCellSelectionStyle::Gray}, {"default", TableViewCellSelectionStyle::Default}};
    auto s = enumeration(value, names, 0, 3);
    if (s) c.setSelectionStyle(*s);
    return s.has_value();
  });
  // A cell's children go in its content view.
  r.registerChildAdopter("TableViewCell", [](Object& parent, const std::shared_ptr<Object>& child) {
    auto* cell = dynamic_cast<TableViewCell*>(&parent);
    auto view = std::dynamic_pointer_cast<View>(child);
    if (cell == nullptr || !view) return false;
    cell->contentView()->addSubview(view);
    return true;
  });
}

void registerBarsAndControllers(InterfaceRegistry& r) {
  r.registerClass<BarButtonItem>("BarButtonItem", "Object");
  r.registerProperty<BarButtonItem>("BarButtonItem", "title", textSetter(&BarButtonItem::setTitle));
  r.registerProperty<BarButtonItem>("BarButtonItem", "image", [](BarButtonItem& item, const Json& value) {
    auto i = values::image(value);
    if (i) item.setImage(*i);
    return i.has_value();
  });
  r.registerProperty<BarButtonItem>("BarButtonItem", "style", [](BarButtonItem& item, const Json& value) {
    static const std::map<std::string, BarButtonItemStyle> names = {
        {"plain", BarButtonItemStyle::Plain}, {"bordered", BarButtonItemStyle::Bordered}, {"done", BarButtonItemStyle::Done}};
    auto s = enumeration(value, names, 0, 2);
    if (s) item.setStyle(*s);
    return s.has_value();
  });
  r.registerProperty<BarButtonItem>("BarButtonItem", "enabled", boolSetter(&BarButtonItem::setEnabled));
  r.registerProperty<BarButtonItem>("BarButtonItem", "width", numberSetter<BarButtonItem, float>(&BarButtonItem::setWidth));

  r.registerClass<Toolbar>("Toolbar", "View");
  r.registerProperty<Toolbar>("Toolbar", "barStyle", [](Toolbar& t, const Json& value) {
    static const std::map<std::string, BarStyle> names = {
        {"default", BarStyle::Default}, {"black", BarStyle::Black}, {"blackTranslucent", BarStyle::BlackTranslucent}};
    auto s = enumeration(value, names, 0, 2);
    if (s) t.setBarStyle(*s);
    return s.has_value();
  });
  // A toolbar's item children become its items, in order.
  r.registerChildAdopter("Toolbar", [](Object& parent, const std::shared_ptr<Object>& child) {
    auto* toolbar = dynamic_cast<Toolbar*>(&parent);
    auto item = std::dynamic_pointer_cast<BarButtonItem>(child);
    if (toolbar == nullptr || !item) return false;
    auto items = toolbar->items();
    items.push_back(item);
    toolbar->setItems(items);
    return true;
  });

  r.registerClass<ViewController>("ViewController", "Responder");
  r.registerOutlet<ViewController, View>("ViewController", "view",
                                         [](ViewController& c, std::shared_ptr<View> v) { c.setView(std::move(v)); });
}

}  // namespace

void registerToolkitInterfaceClasses(InterfaceRegistry& registry) {
  registerViews(registry);
  registerControls(registry);
  registerScrolling(registry);
  registerBarsAndControllers(registry);
}

}  // namespace platform
