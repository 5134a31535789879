#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Presenter.h"

namespace ui {

// ---------------------------------------------------------------- Control

Control::Control(rtl::Component* owner) : rtl::Component(owner) {}

Control::~Control() {
  BeginDestroy();
  if (Presenter* p = CurrentPresenter()) p->ControlDestroying(*this);
  if (parent_) parent_->RemoveControl(this);
}

void Control::SetParent(WinControl* parent) {
  if (parent == parent_) return;
  if (parent) {
    for (const Control* c = parent; c; c = c->parent_)
      if (c == this) throw EInvalidOperation("A control cannot have itself or its child as its parent");
  }
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
  Changed(Prop::Parent);
}

Form* Control::GetParentForm() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<Form*>(dynamic_cast<const Form*>(c));
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(Prop::Visible);
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(Prop::Enabled);
}

void Control::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed(Prop::Color);
}

void Control::SetFont(const ui::Font& f) {
  if (f == font_) return;
  font_ = f;
  Changed(Prop::Font);
}

void Control::SetFontColor(Color c) {
  ui::Font f = font_;
  f.FontColor = c;
  SetFont(f);
}

void Control::SetFontBold(bool bold) {
  ui::Font f = font_;
  f.Bold = bold;
  SetFont(f);
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(Prop::Bounds);
}

void Control::SetAlign(ui::Align a) {
  if (a == align_) return;
  align_ = a;
  Changed(Prop::Align);
}

void Control::SetText(const std::string& s) {
  if (s == text_) return;
  text_ = s;
  Changed(Prop::Caption);
}

void Control::SetHint(const std::string& s) {
  if (s == hint_) return;
  hint_ = s;
  Changed(Prop::Hint);
}

void Control::SetShowHint(bool v) {
  if (v == showHint_) return;
  showHint_ = v;
  Changed(Prop::ShowHint);
}

void Control::SetCursor(ui::Cursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  Changed(Prop::Cursor);
}

void Control::SetPopupMenu(ui::PopupMenu* menu) { popupMenu_ = menu; }

ui::PopupMenu* Control::GetPopupMenu() const { return popupMenu_.get(); }

bool Control::IsShowing() const { return visible_ && parent_ && parent_->IsShowing(); }

bool Control::IsEffectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void Control::Click() {
  if (OnClick) OnClick(this);
}

void Control::Changed(Prop p) {
  if (Presenter* pr = CurrentPresenter()) pr->Changed(*this, p);
}

// ---------------------------------------------------------------- WinControl

WinControl::WinControl(rtl::Component* owner) : Control(owner) {}

WinControl::~WinControl() {
  // Owned components first (last first), then the children that other owners hold: a container
  // frees what it contains.
  BeginDestroy();
  while (!controls_.empty()) delete controls_.back();
}

void WinControl::InsertControl(Control* c) {
  controls_.push_back(c);
  c->parent_ = this;
  if (c->IsWindowed()) tabList_.push_back(static_cast<WinControl*>(c));
}

void WinControl::RemoveControl(Control* c) {
  if (Form* f = GetParentForm()) f->ControlRemoving(c);
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
  c->parent_ = nullptr;
}

bool WinControl::ContainsControl(const Control* c) const {
  for (; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

int WinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void WinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (order < 0 || order > static_cast<int>(list.size())) order = static_cast<int>(list.size());
  list.insert(list.begin() + order, this);
  Changed(Prop::TabOrder);
}

void WinControl::SetTabStop(bool v) {
  if (v == tabStop_) return;
  tabStop_ = v;
  Changed(Prop::TabStop);
}

bool WinControl::CanFocus() const { return AcceptsFocus() && IsShowing() && IsEffectivelyEnabled(); }

bool WinControl::Focused() const {
  Form* f = GetParentForm();
  return f && f->Active() && f->FocusedControl() == this;
}

void WinControl::SetFocus() {
  Form* f = GetParentForm();
  if (!f) throw EInvalidOperation("Cannot focus a control that is on no window");
  f->FocusControl(this);
}

void WinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

bool WinControl::DoExit() {
  if (OnExit) OnExit(this);
  return true;
}

// ---------------------------------------------------------------- CustomControl

CustomControl::CustomControl(rtl::Component* owner) : WinControl(owner) { SetTabStop(false); }

}  // namespace ui
