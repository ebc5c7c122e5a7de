/*
 * Shared behaviour of the profile tab's two forms. The constructor starts the keyboard
 * observations and the destructor ends them. viewDidLoad applies common sizing, images, delegates
 * and keyboard bars, and asks the pure virtual hooks for each screen's own fields. The text-field
 * delegate remembers the field that began editing; keyboardShow scrolls that field into view and
 * sets bottom insets, and keyboardHide clears them. The return key walks the screen's return
 * chain. addProfileFields and the static helpers turn field texts into JSON values for a request.
 */
#include "screens/FormViewController.h"

#include <algorithm>

#include "core/Addition.h"
#include "core/UserInfo.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "screens/GeometryAddition.h"

namespace ombrix {

using platform::Float;

namespace {

// The view is stretched only when the main screen is taller than the short height: at 568 it
// becomes 568 tall, and at exactly 480 it keeps its height.
constexpr Float kShortScreenHeight = 480;
constexpr Float kTallScreenHeight = 568;
// Extended layout reaches under the left and right edges only, so the content starts below the top
// bar and ends above the bottom bar.
constexpr unsigned kLeftAndRightEdges = platform::RectEdgeLeft | platform::RectEdgeRight;  // 10

}  // namespace

// Observers are registered here rather than in viewDidLoad, so they exist before the view loads;
// keyboardShow checks isViewLoaded for that reason.
FormViewController::FormViewController(std::optional<std::string> nibName)
    : platform::ViewController(std::move(nibName)) {
  registorNotification();
  setTitle(std::string(kTitle));
  // Finished images are drawn as they are; older systems tint a plain image instead.
  if (platform::SystemVersion::current() > 5.0) {
    tabBarItem().setFinishedSelectedImage(platform::Image::named("third_select"), platform::Image::named("third"));
  } else {
    tabBarItem().setImage(platform::Image::named("third"));
  }
}

// Pairs with the registration made in the constructor, removing both observations by the same
// names.
FormViewController::~FormViewController() { unRegistorNotification(); }

void FormViewController::registorNotification() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observations end in the destructor, so `this` is alive whenever they run; the
  // strong reference keeps it so while a handler runs.
  center.addObserver(this, platform::Keyboard::didShowNotification, nullptr, [this](const platform::Notification& n) {
    // When no shared_ptr owns the screen, the lock yields null and the handler still runs.
    auto keepAlive = Object::weak_from_this().lock();
    keyboardShow(n);
  });
  center.addObserver(this, platform::Keyboard::willHideNotification, nullptr, [this](const platform::Notification& n) {
    auto keepAlive = Object::weak_from_this().lock();
    keyboardHide(n);
  });
}

// Removal goes by observer and notification name, so these names must match the ones used in
// registorNotification.
void FormViewController::unRegistorNotification() {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, platform::Keyboard::didShowNotification);
  center.removeObserver(this, platform::Keyboard::willHideNotification);
}

void FormViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  // Null when no shared_ptr owns the screen or the cast fails; the delegates are then left unset.
  auto self = std::dynamic_pointer_cast<FormViewController>(Object::weak_from_this().lock());

  if (platform::Application::mainScreenBounds().size.height > kShortScreenHeight) {
    setHeight(*view(), kTallScreenHeight);
  }
  // Inclusive, unlike the version test in the constructor, so 7.0 itself gets these settings.
  if (platform::SystemVersion::current() >= 7.0) {
    // Under neither the navigation bar nor the tab bar.
    setExtendedLayoutIncludesOpaqueBars(false);
    setEdgesForExtendedLayout(kLeftAndRightEdges);
  }

  // A missing image leaves frameImage null, and each background is then given a null image.
  platform::ImagePtr frameImage = platform::Image::named("textField_frame_image");
  if (frameImage) frameImage = frameImage->stretchableImage(15, 10);
  for (const auto& background : fieldBackgroundViews()) {
    if (background) background->setImage(frameImage);
  }

  if (self) {
    for (const auto& field : textFields()) {
      // Delegates are held as weak_ptr, so the fields do not keep the screen alive.
      if (field) field->setDelegate(std::weak_ptr<platform::TextFieldDelegate>(self));
    }
    if (scrollView_) scrollView_->setDelegate(std::weak_ptr<platform::ScrollViewDelegate>(self));
    if (auto button = checkBoxButton()) button->setDelegate(std::weak_ptr<CheckBoxButtonDelegate>(self));
  }

  // Only these fields get a bar, since their keyboards offer no return key to leave editing.
  for (const auto& field : numberFields()) {
    if (field) setupToolbarForTextField(field);
  }

  // A form pushed over the other offers no way back to it.
  navigationItem().setHidesBackButton(true);

  // The current width is kept and the height fixed at 460; for example, a scroll view 367 tall can
  // scroll through the 93 points below.
  if (scrollView_) scrollView_->setContentSize(platform::Size{width(*scrollView_), kContentHeight});
}

void FormViewController::didReceiveMemoryWarning() { platform::ViewController::didReceiveMemoryWarning(); }

void FormViewController::setupToolbarForTextField(const std::shared_ptr<platform::TextField>& field) {
  if (!field) return;
  // Fixed width of 320 points, whatever the field's width.
  auto toolbar = platform::Toolbar::make(platform::Rect(0, 0, 320, 30));
  toolbar->setBarStyle(platform::BarStyle::BlackTranslucent);
  // The bar rides with the field, which may outlive the screen.
  std::weak_ptr<FormViewController> weakSelf =
      std::dynamic_pointer_cast<FormViewController>(Object::weak_from_this().lock());
  // After the screen is gone, the weak pointer fails to lock and tapping the button does nothing.
  auto done = platform::BarButtonItem::withTitle("完成", platform::BarButtonItemStyle::Done,
                                                 [weakSelf](platform::BarButtonItem&) {
                                                   if (auto self = weakSelf.lock()) self->resignTextField();
                                                 });
  // The two flexible spaces push the done button to the right end of the bar.
  toolbar->setItems({platform::BarButtonItem::flexibleSpace(), platform::BarButtonItem::flexibleSpace(), done});
  field->setInputAccessoryView(toolbar);
}

void FormViewController::keyboardShow(const platform::Notification& notification) {
  // A screen whose view was never loaded has no scroll view to move; asking for its view
  // here would load it behind the user's back.
  if (!isViewLoaded()) return;
  const auto begin = platform::Keyboard::rectFromUserInfo(notification.userInfo, platform::Keyboard::frameBeginKey);
  // With no start rectangle the height is taken as 0, which leaves zero insets.
  const Float keyboardHeight = begin ? begin->size.height : 0;

  const platform::EdgeInsets insets{0, 0, keyboardHeight, 0};
  if (scrollView_) {
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
  }

  platform::Rect visible = view()->frame();
  // For example, a 568-tall frame under a 216-tall keyboard leaves 352, and a field whose origin
  // is at y 400 lies outside that and is scrolled to.
  visible.size.height -= keyboardHeight;
  // Both rectangles are taken as they are, each in its own coordinates.
  const platform::Rect activeFrame = currentActiveTextFiled_ ? currentActiveTextFiled_->frame() : platform::Rect();
  if (!visible.contains(activeFrame.origin) && scrollView_) scrollView_->scrollRectToVisible(activeFrame, true);
}

void FormViewController::keyboardHide(const platform::Notification& /*notification*/) {
  // Without a scroll view there are no insets to clear.
  if (!scrollView_) return;
  scrollView_->setContentInset(platform::EdgeInsets{});
  scrollView_->setScrollIndicatorInsets(platform::EdgeInsets{});
}

// Dragging the form ends editing and so dismisses the keyboard.
void FormViewController::scrollViewWillBeginDragging(platform::ScrollView& /*scrollView*/) { resignTextField(); }

bool FormViewController::textFieldShouldBeginEditing(platform::TextField& textField) {
  // Held strongly, so the last field to begin editing stays alive while the screen holds it;
  // returning true always lets editing begin.
  currentActiveTextFiled_ = std::static_pointer_cast<platform::TextField>(textField.shared_from_this());
  return true;
}

bool FormViewController::textFieldShouldReturn(platform::TextField& textField) {
  const auto chain = returnChain();
  if (chain.empty()) return true;
  // Matched by address. For a chain [a, b, c], return in a focuses b; return in c, or in a field
  // outside the chain, makes c resign. The field outside the chain is not itself asked to resign.
  auto it = std::find_if(chain.begin(), chain.end(), [&](const auto& field) { return field.get() == &textField; });
  if (it != chain.end() && std::next(it) != chain.end()) {
    // A null next entry does nothing, so the keyboard stays up.
    if (*std::next(it)) (*std::next(it))->becomeFirstResponder();
  } else if (chain.back()) {
    chain.back()->resignFirstResponder();
  }
  return true;
}

void FormViewController::addProfileFields(platform::Json& fields) const {
  // An existing key in `fields` is overwritten; when the person field is missing, nickName is left
  // untouched.
  if (const auto nickName = fieldText(personTextField_)) fields["nickName"] = *nickName;
  if (const auto qq = fieldText(qqTextField_); validateQQNumber(qq)) fields["qq"] = *qq;
  if (const auto alipay = fieldText(alipayTextFiled_); validateAlipay(alipay)) fields["alipayId"] = *alipay;
}

std::optional<std::string> FormViewController::fieldText(const std::shared_ptr<platform::TextField>& field) {
  if (!field) return std::nullopt;
  // A present field returns whatever its text() gives.
  return field->text();
}

std::optional<platform::Json> FormViewController::textValue(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // Wraps the text as a JSON string; an absent text stays absent.
  return platform::Json(*text);
}

void FormViewController::showUserId() {
  // The label reads the prefix followed by the id as valueDescription renders it; without a label
  // nothing is shown.
  if (userIdLabel_) userIdLabel_->setText("用户ID:" + platform::valueDescription(UserInfo::shareUserInfo().userId()));
}

}  // namespace ombrix
