#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class AlertView;

// What an alert tells its delegate when the user presses one of its buttons: the button's
// index (the cancel button first, then the others in order), then the dismissal.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void willDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void didDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

// A modal alert with a title, a message and buttons. While it stands the application holds
// it (see Application::standingAlerts), so the one who showed it need not; several may
// stand at once. The delegate is not owned.
class AlertView : public View {
 public:
  AlertView(std::optional<std::string> title, std::optional<std::string> message,
            std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
            std::vector<std::string> otherButtonTitles = {});
  static std::shared_ptr<AlertView> make(std::optional<std::string> title, std::optional<std::string> message,
                                         std::weak_ptr<AlertViewDelegate> delegate,
                                         std::optional<std::string> cancelButtonTitle,
                                         std::vector<std::string> otherButtonTitles = {}) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
  }

  std::string className() const override { return "AlertView"; }

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
  std::weak_ptr<AlertViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Adds a button after the others; answers its index.
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  // The title of the button at `index`; absent outside the buttons.
  std::optional<std::string> buttonTitleAtIndex(int index) const;
  // -1 when there is no cancel button.
  int cancelButtonIndex() const { return cancelIndex_; }
  int firstOtherButtonIndex() const;

  // Puts the alert up, over everything, until a button is pressed or it is dismissed.
  void show();
  bool isVisible() const { return visible_; }

  // The user presses the button at `index`: the delegate hears the index, then the
  // dismissal. An index outside the buttons, or an alert not standing, does nothing; the
  // answer says whether the press was taken.
  bool pressButtonAtIndex(int index);
  // Takes the alert down as if `index` had been chosen, without the click (the dismissal
  // calls only).
  void dismissWithClickedButtonIndex(int index, bool animated);

 private:
  void dismiss(int index);

  std::optional<std::string> title_;
  std::optional<std::string> message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  bool visible_ = false;
};

}  // namespace platform
