#pragma once
// What a person does, in one small interface: tests, the host's scripts and the Qt presenter all
// act through it. Each action first checks that a person could do it - the window shown and not
// behind a modal window, the control showing and enabled (and, for typing, accepting text) - and
// raises EUserAction with a clear text when not; nothing has happened then. Otherwise it acts as a
// person would (focusing the control first where a person's click or typing would), routes any
// exception of the handlers to the application (the silent abort vanishes), and lets the
// application process its messages (a modal window whose result was set closes; released windows
// go once no handler runs).

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Types.h"

namespace rtl {
class Component;
}

namespace ui {

class Control;
class WinControl;
class Form;
class MenuItem;
class ScrollBar;

class EUserAction : public rtl::Exception {
 public:
  using Exception::Exception;
};

class User {
 public:
  // Clicks a button, speed button, check box (toggles it), radio button, tab sheet (selects its
  // page) or any other control (its OnClick). Windowed controls take the focus first; graphic ones
  // (speed buttons) leave it where it is, so no exit step runs.
  void Click(Control& control);
  // Opens the item's menu (a pop-up menu's OnPopup) and clicks the item.
  void Click(MenuItem& item);
  void DoubleClick(Control& control);
  // Focuses the control and replaces its whole text, as typed (edits, memos, compound editors,
  // drop-down combo boxes); refuses read-only or disabled ones.
  void Type(Control& control, const std::string& text);
  // Types the text key by key through the whole key dispatch (key filters see every character).
  void TypeKeys(Control& control, const std::string& text);
  // A key ("Enter", "Esc", "Tab", "F3", "Ctrl+S", "Alt+F4", ...) pressed on a window (its focused
  // control gets it) or on a control (focused first), through the whole key dispatch. Tells what
  // became of the key (taken when the focus move it needed was refused).
  KeyResult Key(Control& target, const std::string& key);
  KeyResult Key(Control& target, Word key, ShiftState shift = ssNone);
  void Focus(WinControl& control);
  // Chooses an item by its text: a combo or list box item, a radio group item, a page by its caption,
  // or an item of a kind that takes the choice itself (Control::ChooseItem: lookup combos, the
  // editor pack's radio groups).
  void Choose(Control& control, const std::string& item);
  // Drags a scroll bar's thumb to a position (kept within its range); the focus stays where it is.
  void Scroll(ScrollBar& bar, int position);
  // The window's close box.
  void CloseWindow(Form& form);
  // A click on another window: it becomes the active one (OnDeactivate of the one that was, its
  // OnActivate, the focus to its active control). Nothing happens on the active window.
  void ActivateWindow(Form& form);

  // Lookups for scripts: "B_Grava" or a dotted path on a window, and windows by name.
  static rtl::Component& Find(Form& form, const std::string& path);
  static Control& FindControl(Form& form, const std::string& path);
  static Form& FindWindow(const std::string& name);  // an open window of that name

 private:
  static void CheckReachable(const Control& c, const char* action);
  static Form& WindowOf(const Control& c);
  static void Finish();
};

}  // namespace ui
