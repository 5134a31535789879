/*
 * Keeps the model of a control tree (parents, bounds, text and state flags) and does no drawing
 * itself. A setter typically returns early on an equal value, stores a new one, then reports a
 * Prop to the current presenter through Changed. Layout runs in a circle: SetBounds asks the
 * parent to Realign, and Realign calls SetBounds on the children, so the aligning_ flag is what
 * ends it. InsertControl and RemoveControl keep controls_, tabList_ and the child's parent_ in
 * step.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Presenter.h"

namespace ui {

// ---------------------------------------------------------------- Control

Control::Control(rtl::Component* owner) : rtl::Component(owner) {}

// The presenter is told while parent_ is still set. Leaving the parent comes last and takes this
// pointer out of its lists, so the container does not keep a deleted child.
Control::~Control() {
  BeginDestroy();
  if (Presenter* p = CurrentPresenter()) p->ControlDestroying(*this);
  if (parent_) parent_->RemoveControl(this);
}

void Control::SetParent(WinControl* parent) {
  if (parent == parent_) return;
  if (parent) {
    // Walks from the new parent to the root. Meeting this control there would close a ring, and
    // the loops that climb parent_ would not end. The check comes before any change, so a refused
    // move leaves the tree as it was.
    for (const Control* c = parent; c; c = c->parent_)
      if (c == this) throw EInvalidOperation("A control cannot have itself or its child as its parent");
  }
  WinControl* old = parent_;
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
  Changed(Prop::Parent);
  // FillsAlignArea covers a child whose own align_ is None but whose size the new container sets
  // anyway.
  if (align_ != ui::Align::None || (parent && parent->FillsAlignArea(*this))) {
    if (old && !old->Destroying()) old->Realign();
    if (parent) parent->Realign();
  }
  AdjustSize();
}

Form* Control::GetParentForm() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<Form*>(KindCast<const Form*>(c));
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(Prop::Visible);
  if (align_ != ui::Align::None && parent_) parent_->Realign();
  if (parent_ && !parent_->Destroying()) parent_->ChildVisibilityChanged(*this);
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
  AdjustSize();
}

void Control::SetFontColor(Color c) {
  // Going through SetFont with a changed copy keeps the equality test, the report and AdjustSize
  // in one place.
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
  // Must be worked out before the fields are overwritten. A mere move leaves it false, as the
  // children's coordinates are relative to this control and stay valid.
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(Prop::Bounds);
  AdjustSize();
  // An aligned control keeps only what its alignment leaves it (its height at the top, ...).
  if (align_ != ui::Align::None && visible_ && parent_) parent_->Realign();
  // By now the parent may have changed the size again: a Top child set to width 50 in an area 200
  // wide is back at 200 here. When the parent's own Realign made this call, its aligning_ flag has
  // turned the nested request into a no-op.
  if (resized && IsWindowed()) static_cast<WinControl*>(this)->Realign();
  if (resized && OnResize) OnResize(this);
}

void Control::SetAlign(ui::Align a) {
  if (a == align_) return;
  align_ = a;
  Changed(Prop::Align);
  if (parent_) parent_->Realign();
}

void Control::SetText(const std::string& s) {
  if (s == text_) return;
  text_ = s;
  Changed(Prop::Caption);
  AdjustSize();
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

// A control without a parent answers false here, so a chain can only be showing when some
// container above overrides this and answers true.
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

// The loop ends because each delete runs ~Control, which calls RemoveControl on this container and
// so shortens controls_.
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
  // The form is told first, while the control is still linked into the tree and can be traced
  // through its parents.
  if (Form* f = GetParentForm()) f->ControlRemoving(c);
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
  c->parent_ = nullptr;
  if (c->align_ != ui::Align::None && !Destroying()) Realign();
}

void WinControl::AlignArea(int& left, int& top, int& width, int& height) const {
  left = top = 0;
  width = Width();
  height = Height();
}

// Sorts the children into strips, then cuts each strip off the remaining rectangle. In an area of
// 200 by 100, a Top child 20 high, a Bottom one 10 high and a Left one 50 wide leave a Client
// child at 50,20 with size 150 by 70.
void WinControl::Realign() {
  if (aligning_ || Destroying()) return;
  // Indexed by the numeric value of Align, which therefore has to stay within 0 to 5.
  std::vector<Control*> aligned[6];
  std::vector<Control*> filling;
  for (Control* c : controls_) {
    if (c->Destroying()) continue;
    if (FillsAlignArea(*c)) filling.push_back(c);
    else if (c->align_ != ui::Align::None && c->visible_) aligned[static_cast<int>(c->align_)].push_back(c);
  }
  // The stable sort keeps insertion order for equal positions. Bottom and Right negate the far
  // edge so that the outermost child comes first: bottom edges 300 and 280 give keys -300 and
  // -280, and 300 is placed first.
  auto by = [](auto key) { return [key](Control* a, Control* b) { return key(*a) < key(*b); }; };
  std::stable_sort(aligned[int(Align::Top)].begin(), aligned[int(Align::Top)].end(), by([](Control& c) { return c.top_; }));
  std::stable_sort(aligned[int(Align::Bottom)].begin(), aligned[int(Align::Bottom)].end(),
                   by([](Control& c) { return -(c.top_ + c.height_); }));
  std::stable_sort(aligned[int(Align::Left)].begin(), aligned[int(Align::Left)].end(), by([](Control& c) { return c.left_; }));
  std::stable_sort(aligned[int(Align::Right)].begin(), aligned[int(Align::Right)].end(),
                   by([](Control& c) { return -(c.left_ + c.width_); }));
  int x, y, w, h;
  AlignArea(x, y, w, h);
  int left = x, top = y, right = x + std::max(0, w), bottom = y + std::max(0, h);
  aligning_ = true;
  auto place = [](Control* c, int l, int t, int cw, int ch) { c->SetBounds(l, t, std::max(0, cw), std::max(0, ch)); };
  try {
    // These children each get the whole area and take nothing from the strips below.
    for (Control* c : filling) place(c, x, y, w, h);
    for (Control* c : aligned[int(Align::Top)]) {
      // Read before placing, since SetBounds runs AdjustSize, which may alter the height; the
      // strip moves on by the value read here.
      int ch = c->height_;
      place(c, left, top, right - left, ch);
      top += ch;
    }
    for (Control* c : aligned[int(Align::Bottom)]) {
      int ch = c->height_;
      place(c, left, bottom - ch, right - left, ch);
      bottom -= ch;
    }
    for (Control* c : aligned[int(Align::Left)]) {
      int cw = c->width_;
      place(c, left, top, cw, bottom - top);
      left += cw;
    }
    for (Control* c : aligned[int(Align::Right)]) {
      int cw = c->width_;
      place(c, right - cw, top, cw, bottom - top);
      right -= cw;
    }
    for (Control* c : aligned[int(Align::Client)]) place(c, left, top, right - left, bottom - top);
  } catch (...) {
    // Placing a child can run its OnResize handler, which may raise. If the flag stayed set, later
    // calls of Realign would return at once and the layout would freeze.
    aligning_ = false;
    throw;
  }
  aligning_ = false;
}

bool WinControl::ContainsControl(const Control* c) const {
  for (; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Gives -1 without a parent or when the parent does not list this control.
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
  // The control is already out of the list, so size() is the last valid position. With A, B, C,
  // moving A to 1 gives B, A, C; moving it to -1 or 3 puts it at the end, position 2.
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

// This version can refuse leaving only through an exception from OnExit, as it otherwise returns
// true.
bool WinControl::DoExit() {
  if (OnExit) OnExit(this);
  return true;
}

// ---------------------------------------------------------------- CustomControl

CustomControl::CustomControl(rtl::Component* owner) : WinControl(owner) { SetTabStop(false); }

}  // namespace ui
