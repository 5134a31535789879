/*
 * Keeps menus as trees of items, joined by raw pointers in both directions: items_ downwards and
 * parent_ upwards, which Insert and Remove keep in step. Each Menu holds an unowned root item
 * whose menu_ points back at it, so a climb along parent_ finds the menu. Changes to an item are
 * reported to the current presenter, if there is one, and a shortcut is searched from the root
 * down and ends in Click.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/Presenter.h"

namespace ui {

MenuItem::MenuItem(rtl::Component* owner) : rtl::Component(owner) {}

MenuItem::~MenuItem() {
  BeginDestroy();
  // Sub-items that other owners hold go with their parent item, as a container's children do.
  while (!items_.empty()) delete items_.back();
  // This also ends the loop above: each deleted sub-item takes itself out of its parent's items_
  // here, so the list shrinks until it is empty.
  if (parent_) parent_->Remove(this);
}

void MenuItem::Changed() {
  if (Presenter* p = CurrentPresenter()) p->MenuChanged(*this);
}

void MenuItem::SetCaption(const std::string& s) {
  if (s == caption_) return;
  caption_ = s;
  Changed();
}

void MenuItem::SetShortCut(ui::ShortCut sc) {
  if (sc == shortCut_) return;
  shortCut_ = sc;
  Changed();
}

void MenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

void MenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void MenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // A radio item unchecks the others of its group.
  if (v && radioItem_ && parent_) {
    // Only direct siblings with the same group index are cleared. Their SetChecked(false) does not
    // come back into this branch, so there is no recursion.
    for (MenuItem* sibling : parent_->items_)
      if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
  }
  Changed();
}

void MenuItem::Add(MenuItem* item) { Insert(Count(), item); }

void MenuItem::Insert(int index, MenuItem* item) {
  if (!item || item == this) return;
  // Detaching comes before the clamp because it can shorten this very list: moving the first of
  // three items to index 3 leaves two, so the index becomes 2 and the item lands last.
  if (item->parent_) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void MenuItem::Remove(MenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  // The item is only detached, not deleted; it stays with its component owner.
  items_.erase(it);
  item->parent_ = nullptr;
  if (!Destroying()) Changed();
}

int MenuItem::IndexOf(const MenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

ui::Menu* MenuItem::GetParentMenu() const {
  const MenuItem* m = this;
  while (m->parent_) m = m->parent_;
  return m->menu_;
}

bool MenuItem::IsReachable() const {
  for (const MenuItem* m = this; m; m = m->parent_) {
    // Tested before the flags, so the root item's own Visible and Enabled play no part.
    if (m->menu_) return true;  // the root is the menu itself
    if (!m->visible_ || !m->enabled_) return false;
  }
  return false;  // an item under no menu cannot be reached
}

void MenuItem::Click() {
  // The check mark changes first, so OnClick reads the new state. Enabled is not tested here;
  // IsShortCut does that before calling.
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

MenuItem* MenuItem::FindShortCut(ui::ShortCut sc) {
  // Items without a shortcut hold scNone, so searching for it would match the first of them.
  if (sc == scNone) return nullptr;
  for (MenuItem* item : items_) {
    if (item->shortCut_ == sc) return item;
    if (MenuItem* sub = item->FindShortCut(sc)) return sub;
  }
  return nullptr;
}

Menu::Menu(rtl::Component* owner) : rtl::Component(owner), items_(new MenuItem(nullptr)) { items_->menu_ = this; }

Menu::~Menu() {
  BeginDestroy();
  delete items_;
}

bool Menu::IsShortCut(ShortCut sc) {
  // Only the first match in depth-first order is considered; when it is disabled, no later item
  // with the same shortcut is tried.
  MenuItem* item = items_->FindShortCut(sc);
  if (!item || !item->Enabled()) return false;
  // An item inside a disabled sub-menu cannot act either.
  for (MenuItem* m = item->Parent(); m && m != items_; m = m->Parent())
    if (!m->Enabled()) return false;
  item->Click();
  return true;
}

void PopupMenu::Popup() {
  if (OnPopup) OnPopup(this);
}

MenuItem* NewItem(rtl::Component* owner, MenuItem* parent, const std::string& name, const std::string& caption,
                  const std::string& shortCut, NotifyEvent onClick) {
  auto* item = new MenuItem(owner);
  if (!name.empty()) item->SetName(name);
  item->SetCaption(caption);
  if (!shortCut.empty()) item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  if (parent) parent->Add(item);
  return item;
}

MenuItem* NewLine(rtl::Component* owner, MenuItem* parent, const std::string& name) {
  return NewItem(owner, parent, name, "-");
}

}  // namespace ui
