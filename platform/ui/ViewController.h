#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationController;
class TabBarController;

// Interface orientations, as the rotation question gives them.
enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// Which edges a controller's view extends under the bars (a mask).
enum RectEdge : unsigned {
  RectEdgeNone = 0,
  RectEdgeTop = 1,
  RectEdgeLeft = 2,
  RectEdgeBottom = 4,
  RectEdgeRight = 8,
  RectEdgeAll = 15,
};

// A screen. Its view is made on first access: by `loadView` when a subclass builds it,
// else from the interface file named after the controller (see `nibName`), else an empty
// view as large as the screen; `viewDidLoad` follows. Appearance calls come in a fixed
// order: will-appear, the view goes on screen, did-appear (and the same for disappearing).
class ViewController : public Responder {
 public:
  ViewController();
  // `nibName`: the interface file to load the view from; absent: the class name's.
  explicit ViewController(std::optional<std::string> nibName);
  ~ViewController() override;

  std::string className() const override { return "ViewController"; }

  std::shared_ptr<ViewController> shared_from_this() {
    return std::static_pointer_cast<ViewController>(Object::shared_from_this());
  }

  // The view, loaded on first access.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  // Sets the view outright (interface files do it through the "view" outlet).
  void setView(std::shared_ptr<View> view);
  // The interface file the view comes from: the one given at construction, else the class name.
  virtual std::string nibName() const;

  // Overridable steps of the life of a screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillUnload() {}
  virtual void viewDidUnload() {}
  virtual void didReceiveMemoryWarning() {}
  // Around the layout of the view when its size changes: containers place their bars and
  // their children's views here.
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // Whether the screen may turn to `orientation`; portrait only by default.
  virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::Portrait;
  }

  // Drops the view of a screen that is not on screen (what an old system did on a memory
  // warning): viewWillUnload, the view goes, viewDidUnload. Answers whether it did.
  bool unloadViewIfHidden();

  // Title; a controller in a navigation controller shows it in the bar, in a tab bar its tab.
  const std::optional<std::string>& title() const { return title_; }
  virtual void setTitle(std::optional<std::string> title);
  NavigationItem& navigationItem() { return *navigationItem_; }
  const NavigationItem& navigationItem() const { return *navigationItem_; }
  const std::shared_ptr<NavigationItem>& sharedNavigationItem() const { return navigationItem_; }
  TabBarItem& tabBarItem() { return tabBarItem_; }
  const TabBarItem& tabBarItem() const { return tabBarItem_; }
  void setTabBarItem(TabBarItem item) { tabBarItem_ = std::move(item); }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

  // Layout flags of newer systems: whether the view extends under opaque bars, and under
  // which edges' bars it extends.
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool includes) { extendedLayoutIncludesOpaqueBars_ = includes; }
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }

  // Containment.
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();

  // Modal presentation: the presented controller's view covers the window above this one.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  // Dismisses what this controller presented, or, when it presented nothing, this
  // controller from the one that presented it.
  void dismissViewController(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  bool lastPresentationAnimated() const { return lastPresentationAnimated_; }

  // Whether the view is on screen, between did-appear and will-disappear.
  bool isAppearing() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }

  // Tells this controller (and the children it shows) that its view appears or disappears.
  // Containers call these around putting views on and off screen; each call is made once
  // per change, so a will-appear always precedes its did-appear.
  void beginAppearance(bool animated);
  void endAppearance(bool animated);
  void beginDisappearance(bool animated);
  void endDisappearance(bool animated);

  std::shared_ptr<Responder> nextResponder() const override;

 protected:
  // The children whose views this container shows now, for passing appearance calls on.
  virtual std::vector<std::shared_ptr<ViewController>> visibleChildren() const { return {}; }
  void setParent(const std::shared_ptr<ViewController>& parent) { parent_ = parent; }
  // Containers: `children` (each at most once) become the children, in that order; those
  // left out leave, those new come from their former parents.
  void setChildViewControllers(std::vector<std::shared_ptr<ViewController>> children);

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  std::optional<std::string> nibName_;
  std::shared_ptr<View> view_;
  std::optional<std::string> title_;
  std::shared_ptr<NavigationItem> navigationItem_ = std::make_shared<NavigationItem>();
  TabBarItem tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  bool extendedLayoutIncludesOpaqueBars_ = false;
  unsigned edgesForExtendedLayout_ = RectEdgeAll;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  bool lastPresentationAnimated_ = false;
  Appearance appearance_ = Appearance::Disappeared;
};

}  // namespace platform
