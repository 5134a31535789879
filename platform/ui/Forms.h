#pragma once
// Windows. A window class declares its components as members, builds them in its constructor (its
// "stored form", one builder function per class: a derived window's builder runs after its base's and
// adds to it), and binds its event handlers there by name with ui::Method. Create windows with
// ui::CreateForm<T>(owner): it runs the creation step (OnCreate) once the whole object exists, as the
// original does after loading the stored form. Free windows with Free(), Release() or ui::FreeAndNil,
// so that the destruction step (OnDestroy) runs while the derived window is still whole.
//
// Steps, in the original's order:
//   create:  constructor (stored form) -> translators applied -> OnCreate
//   show:    Visible -> OnShow -> presenter shows -> activation: OnActivate -> OnEnter of the focus
//   modal:   ShowModal = show, then the presenter's modal loop until ModalResult is set; then the
//            closing steps (OnCloseQuery, OnClose); caNone or a raising handler keeps it open and
//            ModalResult back at 0; then hide (OnHide) and the result is returned
//   close:   Close -> OnCloseQuery (may refuse) -> OnClose(action: default hide) -> hide, free
//            (deferred, as Release), minimise or nothing; on a modal window Close only sets mrCancel
//   destroy: OnDestroy (routed to the application's handler if it raises) -> owned windows' steps
//            -> components freed, last first

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ExtControls.h"

namespace ui {

class MainMenu;
class Translator;

enum class BorderIcon : uint8_t { SystemMenu = 1, Minimize = 2, Maximize = 4, Help = 8 };
using BorderIcons = uint8_t;
constexpr BorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
enum class FormPosition { Designed, Default, DefaultPosOnly, DefaultSizeOnly, ScreenCenter, DesktopCenter,
                          MainFormCenter, OwnerFormCenter };
enum class FormStyle { Normal, MDIChild, MDIForm, StayOnTop };
enum class WindowState { Normal, Minimized, Maximized };
enum class CloseAction { None, Hide, Free, Minimize };

using CloseEvent = std::function<void(rtl::Component* Sender, CloseAction& Action)>;
using CloseQueryEvent = std::function<void(rtl::Component* Sender, bool& CanClose)>;

class Form : public ScrollingWinControl {
 public:
  explicit Form(rtl::Component* owner);
  ~Form() override;
  std::string ClassName() const override { return "TForm"; }

  // ---- properties
  ui::BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::BorderStyle b) { borderStyle_ = b; Changed(Prop::Style); }
  ui::BorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(ui::BorderIcons b) { borderIcons_ = b; Changed(Prop::Style); }
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition p);
  ui::FormStyle GetFormStyle() const { return formStyle_; }
  void SetFormStyle(ui::FormStyle s) { formStyle_ = s; Changed(Prop::Style); }
  ui::WindowState GetWindowState() const { return windowState_; }
  void SetWindowState(ui::WindowState s);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int w) { SetWidth(w); }
  void SetClientHeight(int h) { SetHeight(h); }
  ui::MainMenu* Menu() const;
  void SetMenu(ui::MainMenu* m);

  // The control that has (or gets, when the window is activated) the focus. Setting it moves the
  // focus with the exit and enter steps; nullptr takes the focus off every control (the window stays
  // active). Raises EInvalidOperation for a control that is not on this window or cannot take the focus.
  WinControl* ActiveControl() const { return active_.get(); }
  void SetActiveControl(WinControl* c);
  // The control whose enter step has run and whose exit step has not (the focus within the window).
  WinControl* FocusedControl() const { return focused_.get(); }
  bool Active() const { return isActive_; }  // the window that has the focus

  ui::ModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(ui::ModalResult r);
  bool Modal() const { return inModal_; }  // between ShowModal's show and its return

  // ---- steps
  void SetVisible(bool v) override;  // true: the show steps; false: the hide steps
  bool IsShowing() const override { return Visible() && !destroyStarted_; }
  void Show();      // modeless (brings an open window to the front)
  void Hide() { SetVisible(false); }
  int ShowModal();  // returns the modal result
  void Close();
  bool CloseQuery();        // OnCloseQuery of this window (true: it may close)
  void Release();           // freed once the application processes its messages
  void Free();              // the destruction steps now, then the object goes
  bool Released() const { return released_; }
  bool Created() const { return created_; }
  // The creation step; ui::CreateForm calls it. Runs once (Show and ShowModal run it when missed).
  void AfterConstruction();

  // ---- focus
  // Moves the focus to 'c' (SetFocus of a control comes here).
  void FocusControl(WinControl* c);
  // The next control in tab order after 'current' (forward or back, wrapping), that can take the
  // focus and (when checkTabStop) has TabStop. nullptr when there is none.
  WinControl* FindNextControl(WinControl* current, bool forward, bool checkTabStop) const;
  // Focuses that control, as Tab does; false when there is none or its focus move was refused by an
  // exit step that returned false (an exit step that raises lets the exception through).
  bool SelectNext(WinControl* current, bool forward = true, bool checkTabStop = true);
  bool SelectFirst();
  // Every windowed control of the window in tab order (containers before what they hold).
  std::vector<WinControl*> TabOrderList() const;

  // ---- keys
  // A key a person pressed, through the whole dispatch: menu shortcuts (pop-up menus of the focused
  // control and its containers, then the window's main menu, then the window's pop-up menu), the
  // dialog keys (Tab moves the focus, Enter the default button, Esc the cancel button), key down
  // (the window's OnKeyDown with KeyPreview, then the control's, then the control's own handling:
  // a handler that sets Key to 0 stops the rest of key down), then the character the key types
  // (OnKeyPress of the window with KeyPreview, then of the control, then the control's own handling,
  // each may set it to 0), then key up. A shortcut or dialog key types no character. Exceptions
  // reach the caller (ui::User routes them to the application). Tells whether the key was taken and
  // which character reached the control's own typing.
  KeyResult DispatchKey(Word key, ShiftState shift);
  // A typed character without a key of its own (accented letters): the key press steps only.
  KeyResult DispatchChar(Char ch);
  // The shortcut steps alone; true when a menu item ran.
  bool IsShortCut(ShortCut sc);

  // ---- events
  NotifyEvent OnCreate;
  NotifyEvent OnShow;
  NotifyEvent OnActivate;
  NotifyEvent OnDeactivate;
  CloseQueryEvent OnCloseQuery;
  CloseEvent OnClose;
  NotifyEvent OnHide;
  NotifyEvent OnDestroy;

  // ---- layer internals (presenter, application, controls)
  void Activate();    // the window becomes the active one: OnActivate, focus to the active control
  void Deactivate();  // another window becomes active: OnDeactivate
  bool ModalEnded() const { return modalEnded_; }
  // The modal closing steps (the original's CloseModal); run by Application::ProcessMessages for
  // the innermost modal window whose ModalResult is set.
  void CloseModal();
  // Ends a modal use without its closing steps (a presenter whose script left the window open).
  void EndModalForced(ui::ModalResult r);
  void ControlRemoving(Control* c);  // a control leaves the window: drop the focus it held
  // The destruction steps without deleting (Free and owners run it before the object goes).
  void RunDestroySteps();

 protected:
  // Steps that derived kinds of window may extend; each runs the matching event.
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(CloseAction& action);
  virtual void DoDestroy();

 private:
  bool MoveFocus(WinControl* to);  // false: an exit step refused
  // Key down or key up: the window's event with KeyPreview, the control's event, the control's handling.
  void FireKey(WinControl* target, Word& key, ShiftState shift, KeyEvent WinControl::*event,
               void (WinControl::*handle)(Word&, ShiftState));
  Char FireKeyPress(WinControl* target, Char& ch);  // the character that reached the control's own typing
  bool DialogKey(WinControl* target, Word key, ShiftState shift);
  bool DialogChar(Char accel);

  ui::BorderStyle borderStyle_ = ui::BorderStyle::Sizeable;
  ui::BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  FormPosition position_ = FormPosition::Designed;
  ui::FormStyle formStyle_ = ui::FormStyle::Normal;
  ui::WindowState windowState_ = ui::WindowState::Normal;
  bool keyPreview_ = false;
  rtl::Guarded<ui::MainMenu> menu_;
  rtl::Guarded<WinControl> active_;
  rtl::Guarded<WinControl> focused_;
  ui::ModalResult modalResult_ = mrNone;
  bool isActive_ = false;
  bool created_ = false;
  bool inModal_ = false;
  bool modalEnded_ = false;
  bool released_ = false;
  bool destroyStarted_ = false;
  bool showing_ = false;  // inside the show or hide steps
  bool closing_ = false;
};

// Creates a window and runs its creation step: T's constructor builds the stored form.
template <class T, class... A>
T* CreateForm(rtl::Component* owner, A&&... args) {
  T* form = new T(owner, std::forward<A>(args)...);
  form->AfterConstruction();
  return form;
}

// Frees a component and clears the guarded variable first; a window runs its destruction steps
// while still whole. Preferred over rtl::FreeAndNil for windows (both are found for a guarded window
// variable; this one is chosen).
template <class T>
  requires std::derived_from<T, Form>
void FreeAndNil(rtl::Guarded<T>& var) {
  T* p = var.get();
  var.reset();
  if (p) p->Free();
}

// Frees any component; a window through its destruction steps.
void FreeComponent(rtl::Component* c);

// The window of this name (without regard to case) among the open (created and not freed) windows
// of the application, or nullptr.
Form* FindForm(const std::string& name);

}  // namespace ui
