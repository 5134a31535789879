#pragma once
// Main and pop-up menus with their items. Items are components of the window (named, in its
// component list in creation order) and children of a parent item (the menu's root or a sub-menu).

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

namespace ui {

class Menu;

class MenuItem : public rtl::Component {
 public:
  explicit MenuItem(rtl::Component* owner);
  ~MenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  bool IsLine() const { return caption_ == "-"; }  // a separator
  ui::ShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(ui::ShortCut sc);
  void SetShortCut(const std::string& text) { SetShortCut(TextToShortCut(text)); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool v) { autoCheck_ = v; }
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v) { radioItem_ = v; }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& s) { hint_ = s; }

  // Sub-items, in order.
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  void Add(MenuItem* item);
  void Insert(int index, MenuItem* item);
  void Remove(MenuItem* item);
  int IndexOf(const MenuItem* item) const;
  MenuItem* Parent() const { return parent_; }
  ui::Menu* GetParentMenu() const;

  // Visible and enabled along the whole path from the menu (what a person can reach).
  bool IsReachable() const;
  // The original's Click: checks an auto-check item, then runs OnClick.
  virtual void Click();
  NotifyEvent OnClick;

  // The first item at any depth with this shortcut (disabled and hidden ones included), or nullptr.
  MenuItem* FindShortCut(ui::ShortCut sc);

 private:
  friend class Menu;
  void Changed();
  std::string caption_;
  ui::ShortCut shortCut_ = scNone;
  bool visible_ = true, enabled_ = true, checked_ = false, autoCheck_ = false, radioItem_ = false;
  int groupIndex_ = 0;
  std::string hint_;
  std::vector<MenuItem*> items_;
  MenuItem* parent_ = nullptr;
  ui::Menu* menu_ = nullptr;  // set on the root item only
};

class Menu : public rtl::Component {
 public:
  explicit Menu(rtl::Component* owner);
  ~Menu() override;
  std::string ClassName() const override { return "TMenu"; }
  MenuItem* Items() const { return items_; }  // the root; its sub-items are the menu's entries
  // Runs the enabled item with this shortcut (a disabled item neither acts nor takes the key; a
  // hidden one still acts, as the original's menus do). True when an item ran.
  bool IsShortCut(ShortCut sc);

 private:
  MenuItem* items_;
};

class MainMenu : public Menu {
 public:
  using Menu::Menu;
  std::string ClassName() const override { return "TMainMenu"; }
};

class PopupMenu : public Menu {
 public:
  using Menu::Menu;
  std::string ClassName() const override { return "TPopupMenu"; }
  NotifyEvent OnPopup;
  // A person opened the menu (right click, menu key): runs OnPopup.
  void Popup();
};

// Builder help: a new item owned by 'owner', named, added under 'parent'.
MenuItem* NewItem(rtl::Component* owner, MenuItem* parent, const std::string& name, const std::string& caption,
                  const std::string& shortCut = "", NotifyEvent onClick = nullptr);
MenuItem* NewLine(rtl::Component* owner, MenuItem* parent, const std::string& name = "");

}  // namespace ui
