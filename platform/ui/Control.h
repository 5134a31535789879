#pragma once
// Controls: components with a parent (containment, kept apart from the owner, which governs lifetime
// and names). Every control keeps its OWN Visible and Enabled; IsShowing and IsEffectivelyEnabled
// answer what a person sees. Windowed controls (WinControl) hold children and can take the focus;
// graphic controls (labels, speed buttons, bevels, images) never take it.

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

namespace ui {

class WinControl;
class Form;
class PopupMenu;

class EInvalidOperation : public rtl::Exception {
 public:
  using Exception::Exception;
};

struct Font {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  Color FontColor = clWindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const Font&) const = default;
};

// What changed, for the presenter that mirrors the model.
enum class Prop {
  Caption, Visible, Enabled, ReadOnly, Color, Font, Bounds, Align, Hint, Cursor, TabOrder, TabStop,
  Checked, Items, ItemIndex, Selection, ActivePage, TabVisible, Glyph, Down, Picture, Panels, Style,
  Parent, Other,
  ShowHint, FocusControl, Default, Cancel, MaxLength, Position
};

class Control : public rtl::Component {
 public:
  explicit Control(rtl::Component* owner);
  ~Control() override;
  std::string ClassName() const override { return "TControl"; }

  WinControl* Parent() const { return parent_; }
  // Moves the control into another container (nullptr: none). The owner is unchanged.
  virtual void SetParent(WinControl* parent);
  Form* GetParentForm() const;  // the window the control sits on (itself for a form), or nullptr
  virtual bool IsWindowed() const { return false; }

  // Own properties.
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  const ui::Font& GetFont() const { return font_; }
  void SetFont(const ui::Font& f);
  void SetFontColor(Color c);
  void SetFontBold(bool bold);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  void SetBounds(int left, int top, int width, int height);
  ui::Align GetAlign() const { return align_; }
  void SetAlign(ui::Align a);
  // Caption and Text are one property of the original (the control's text).
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& s) { SetText(s); }
  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& s);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& s);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  ui::Cursor GetCursor() const { return cursor_; }
  void SetCursor(ui::Cursor c);
  ui::PopupMenu* GetPopupMenu() const;
  void SetPopupMenu(ui::PopupMenu* menu);

  // What a person sees: this control and every container up to the window visible, the window
  // shown, and (on a page control) its page the active one.
  virtual bool IsShowing() const;
  bool IsEffectivelyEnabled() const;  // own Enabled and every container's

  // The original's Click: runs OnClick (buttons also pass their modal result to the window).
  virtual void Click();

  NotifyEvent OnClick;
  NotifyEvent OnDblClick;
  // The control's size changed (its own bounds or its alignment's), after its children realigned.
  NotifyEvent OnResize;

  // A person chose an item of a list ui::User::Choose does not know (kinds of other libraries:
  // lookup combos, the editor pack's radio groups); they check and act themselves. False: the
  // control has no such list.
  virtual bool ChooseItem(const std::string& item) { return false; }

  // The text a presenter paints (a numeric edit shows its value formatted while unfocused).
  virtual std::string DisplayText() const { return Text(); }

 protected:
  // Tells the presenter that a property changed.
  void Changed(Prop p);
  // A kind that sizes itself to its text (an auto-sized label) does it here; runs when the text,
  // the font or the bounds change.
  virtual void AdjustSize() {}
  void SetTextRaw(const std::string& s) { text_ = s; }

 private:
  friend class WinControl;
  WinControl* parent_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
  Color color_ = clBtnFace;
  ui::Font font_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  ui::Align align_ = ui::Align::None;
  std::string text_;
  std::string hint_;
  bool showHint_ = false;
  ui::Cursor cursor_ = crDefault;
  rtl::Guarded<ui::PopupMenu> popupMenu_;
};

// A control that never takes the focus.
class GraphicControl : public Control {
 public:
  using Control::Control;
  std::string ClassName() const override { return "TGraphicControl"; }
};

class WinControl : public Control {
 public:
  explicit WinControl(rtl::Component* owner);
  ~WinControl() override;
  std::string ClassName() const override { return "TWinControl"; }
  bool IsWindowed() const override { return true; }

  // Direct child controls in insertion order, windowed or not.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  Control* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  bool ContainsControl(const Control* c) const;  // c is this control or inside it at any depth

  // Tab order: the position among the parent's windowed children.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  // Windowed children in tab order.
  const std::vector<WinControl*>& TabList() const { return tabList_; }

  // Whether the kind can ever hold the focus (a compound editor's inner edit cannot).
  virtual bool AcceptsFocus() const { return true; }
  // A container kind that a person's click or typing focuses itself (grids, lookup combos); plain
  // containers leave the focus to their children.
  virtual bool FocusedAsWhole() const { return false; }
  bool CanFocus() const;  // showing, effectively enabled, a kind that accepts the focus
  bool Focused() const;   // the focused control of an active window
  // Focuses the control (raises EInvalidOperation when it cannot take the focus). The exit steps of
  // the control that loses the focus run first; one that raises keeps the focus where it was and the
  // exception reaches the caller.
  void SetFocus();

  NotifyEvent OnEnter;
  NotifyEvent OnExit;
  KeyEvent OnKeyDown;
  KeyEvent OnKeyUp;
  KeyPressEvent OnKeyPress;

  // Focus steps. DoExit returns false (or raises) to refuse leaving; the default runs OnExit.
  // Data-aware kinds write their value here and raise when it does not convert.
  virtual void DoEnter();
  virtual bool DoExit();
  // The control's own handling of a key after the events (an edit types the character).
  virtual void KeyDown(Word& key, ShiftState shift) {}
  virtual void KeyPress(Char& key) {}
  virtual void KeyUp(Word& key, ShiftState shift) {}
  // Keys the control takes for itself before the window's dialog keys (a memo takes Enter).
  virtual bool WantsKey(Word key, ShiftState shift) const { return false; }
  // Keys an editor open inside the control takes before the window's shortcuts too (a grid's cell
  // editor drops its edit on Esc before the window's Esc closes the window).
  virtual bool EditorTakesKey(Word key, ShiftState shift) const { return false; }
  // A key pressed in a control inside this one, before the window's dialog keys and key events:
  // true when this container took it (a control grid moves its record on its edit's Up and Down).
  virtual bool ChildKey(WinControl& child, Word key, ShiftState shift) { return false; }

  // The align step: the children with an Align share the align area, Top ones first (in their
  // order from the top), then Bottom, Left, Right, and Client ones take what is left. It runs
  // whenever the container's size or a child's alignment, visibility or bounds change, so the
  // model always holds where every control is.
  void Realign();
  // The part of the control its aligned children share, in its own coordinates: all of it; a
  // panel less its bevels, a group box less its caption and frame, ...
  virtual void AlignArea(int& left, int& top, int& width, int& height) const;
  // A child the container always gives its whole align area (a page control's sheets).
  virtual bool FillsAlignArea(const Control& child) const { return false; }
  // A child was shown or hidden (a tool bar closes the gap of a hidden button).
  virtual void ChildVisibilityChanged(Control& child) {}

 private:
  friend class Control;
  void InsertControl(Control* c);
  void RemoveControl(Control* c);
  std::vector<Control*> controls_;
  std::vector<WinControl*> tabList_;
  bool tabStop_ = true;
  bool aligning_ = false;
};

// A windowed control that is a plain container: it holds children and takes no focus by Tab.
class CustomControl : public WinControl {
 public:
  explicit CustomControl(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomControl"; }
};

}  // namespace ui
