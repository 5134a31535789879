/*
 * Runs a window's life: creation, showing, activation, modal use, focus, key dispatch and
 * destruction. SetVisible drives the show and hide steps and ends in Activate, which works with
 * the screen object so that the previously active window is deactivated first. ShowModal loops
 * over the presenter and CloseModal until the window is ended. MoveFocus runs the exit and enter
 * steps for focus changes in an active window, and DispatchKey passes a key through shortcuts,
 * containers, dialog keys and handlers in turn. Handlers may hide or free the window or its
 * controls, so state flags and guarded pointers are checked again after many of the calls.
 */
#include "platform/ui/Forms.h"

#include <algorithm>

#include "platform/rtl/ModalWatch.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Translation.h"

namespace ui {

namespace {

template <class F>
void Guard(Form* f, F&& fn) {
  ProtectedCall(f, std::forward<F>(fn));
}

// Every control of a container, depth first, in child order.
template <class Visit>
void ForEachControl(const WinControl* parent, Visit&& visit) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    Control* c = parent->Controls(i);
    visit(c);
    if (auto* w = dynamic_cast<const WinControl*>(c)) ForEachControl(w, visit);
  }
}

// A container comes before its own children: a panel P holding A and B, followed by a button C,
// gives P, A, B, C.
void CollectTabOrder(const WinControl* parent, std::vector<WinControl*>& list) {
  for (WinControl* c : parent->TabList()) {
    list.push_back(c);
    CollectTabOrder(c, list);
  }
}

}  // namespace

Form::Form(rtl::Component* owner) : ScrollingWinControl(owner) {
  // The base setter is named explicitly so that the window starts hidden without running the hide
  // steps of Form::SetVisible.
  Control::SetVisible(false);
  SetTabStop(false);
  if (Application* app = Application::Current()) app->Screen().AddForm(this);
}

Form::~Form() {
  // A window deleted directly (not through Free) still leaves the screen cleanly; its OnDestroy
  // cannot run any more, since the derived window is already gone.
  destroyStarted_ = true;
  if (Visible()) {
    Control::SetVisible(false);
    if (Presenter* p = CurrentPresenter()) p->HideForm(*this);
    if (Application* app = Application::Current()) app->Screen().FormHidden(this);
  }
  BeginDestroy();
  if (Application* app = Application::Current()) {
    app->Screen().PopModal(this);
    app->Screen().RemoveForm(this);
  }
}

// ---------------------------------------------------------------- creation and destruction

void Form::AfterConstruction() {
  if (created_) return;
  // Set before OnCreate runs, because a handler that shows the window reaches SetVisible, which
  // would otherwise start the creation again.
  created_ = true;
  // Translators take the active language now that every component of the stored form exists.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* t = KindCast<Translator*>(Components(i))) t->Refresh();
  Guard(this, [&] { DoCreate(); });
}

void Form::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void Form::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

// Runs while the derived window still exists, so OnDestroy can use its members. Once
// destroyStarted_ is set, SetVisible, Activate and a non-modal Close do nothing, and a second call
// returns at once. The index of owned windows is checked again on each pass because a handler may
// have removed components.
void Form::RunDestroySteps() {
  if (destroyStarted_) return;
  destroyStarted_ = true;
  Application* app = Application::Current();
  if (Visible()) {
    isActive_ = false;
    Control::SetVisible(false);
    if (Presenter* p = CurrentPresenter()) p->HideForm(*this);
    if (app) app->Screen().FormHidden(this);
  }
  Guard(this, [&] { DoDestroy(); });
  // Windows this one owns go with it, each through its own steps, last first.
  for (int i = ComponentCount() - 1; i >= 0; --i)
    if (i < ComponentCount())
      if (auto* f = KindCast<Form*>(Components(i))) f->RunDestroySteps();
}

void Form::Free() {
  RunDestroySteps();
  delete this;
}

// Queues the window with the application instead of deleting it here, so the caller may still be
// one of its own handlers. Repeated calls queue it once.
void Form::Release() {
  if (released_) return;
  released_ = true;
  if (Application* app = Application::Current()) app->QueueRelease(this);
}

// A window has to go through Free, since a plain delete would skip OnDestroy.
void FreeComponent(rtl::Component* c) {
  if (auto* f = dynamic_cast<Form*>(c)) f->Free();
  else delete c;
}

// The name is compared without regard to case. The first match in screen order wins, and windows
// already being destroyed are passed over.
Form* FindForm(const std::string& name) {
  Application* app = Application::Current();
  if (!app) return nullptr;
  ScreenObject& s = app->Screen();
  for (int i = 0; i < s.FormCount(); ++i)
    if (rtl::SameText(s.Forms(i)->Name(), name) && !s.Forms(i)->Destroying()) return s.Forms(i);
  return nullptr;
}

// ---------------------------------------------------------------- show and hide

ui::MainMenu* Form::Menu() const { return menu_.get(); }

void Form::SetMenu(ui::MainMenu* m) {
  menu_ = m;
  Changed(Prop::Other);
}

void Form::SetPosition(FormPosition p) {
  if (p == position_) return;
  position_ = p;
  Changed(Prop::Position);
}

void Form::SetWindowState(ui::WindowState s) {
  if (s == windowState_) return;
  windowState_ = s;
  Changed(Prop::Style);
}

void Form::SetVisible(bool v) {
  // While show or hide steps run, showing_ makes a nested call return without effect, so OnShow
  // and OnHide cannot start a second round.
  if (v == Visible() || showing_ || destroyStarted_) return;
  Application* app = Application::Current();
  showing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showing_};
  if (v) {
    // Ensures OnCreate has run before OnShow.
    if (!created_) AfterConstruction();
    Control::SetVisible(true);  // Visible is already true while OnShow runs
    Guard(this, [&] { DoShow(); });
    if (!Visible() || destroyStarted_) return;  // OnShow hid or freed it
    if (Presenter* p = CurrentPresenter()) p->ShowForm(*this);
    if (app) app->Screen().FormShown(this);
    // Cleared early, because OnActivate may want to hide the window and SetVisible would ignore
    // that while the flag is set.
    showing_ = false;
    Activate();
  } else {
    // Deactivation and OnHide come first, so both handlers still see Visible as true.
    if (isActive_) Deactivate();
    Guard(this, [&] { DoHide(); });
    Control::SetVisible(false);
    if (Presenter* p = CurrentPresenter()) p->HideForm(*this);
    if (app) app->Screen().FormHidden(this);  // the window below becomes active
  }
}

void Form::DoShow() {
  if (OnShow) OnShow(this);
}

void Form::DoHide() {
  if (OnHide) OnHide(this);
}

void Form::Show() {
  if (Visible()) {
    Activate();
    return;
  }
  SetVisible(true);
}

void Form::Activate() {
  if (!Visible() || destroyStarted_) return;
  if (Application* app = Application::Current()) {
    if (app->Screen().ActiveForm() != this) {
      app->Screen().SetActiveForm(this);  // deactivates the other window
      return;                             // SetActiveForm comes back here
    }
  }
  if (isActive_) return;
  // Set before the handler, so a nested Activate from OnActivate stops at the test above.
  isActive_ = true;
  Guard(this, [&] {
    if (OnActivate) OnActivate(this);
  });
  // OnActivate may have brought another window forward; the focus must then stay untouched here.
  if (!isActive_) return;
  // The focus goes to the active control, or to the first one in tab order.
  WinControl* target = active_.get();
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
  // When the window comes back with the same control still focused, no move is made and its enter
  // step does not run again.
  if (target && focused_.get() != target) Guard(this, [&] { MoveFocus(target); });
  else if (!focused_ && !target) active_ = nullptr;
}

// The focused and active controls are left as they are, which lets Activate return to the same
// place.
void Form::Deactivate() {
  if (!isActive_) return;
  isActive_ = false;
  Guard(this, [&] {
    if (OnDeactivate) OnDeactivate(this);
  });
}

// ---------------------------------------------------------------- modal use and closing

void Form::SetModalResult(ui::ModalResult r) {
  // Setting a result does not close the window by itself. ShowModal picks it up once RunModal
  // returns and passes it to CloseModal, which may still refuse it.
  modalResult_ = r;
  if (inModal_)
    if (Presenter* p = CurrentPresenter()) p->ModalStateChanged(*this);
}

// Each round waits in RunModal for a result and then tries to close. For example, a button sets
// mrOk, RunModal returns and CloseModal asks CloseQuery; a refusal puts the result back to mrNone
// and the loop waits again. The window must be hidden, enabled and not already modal.
int Form::ShowModal() {
  if (Visible() || !Enabled() || inModal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  Application& app = App();
  if (!created_) AfterConstruction();
  inModal_ = true;
  modalEnded_ = false;
  modalResult_ = mrNone;
  app.Screen().PushModal(this);
  // A handler may free the window during the nested loop, so self is tested before members are
  // touched again.
  rtl::Guarded<Form> self(this);
  // Shared by the normal and the exception path, so that the modal state is undone either way.
  auto finish = [&] {
    if (!self) return;
    inModal_ = false;
    app.Screen().PopModal(this);
    if (Visible()) SetVisible(false);
  };
  try {
    Show();
    if (self) rtl::BeforeModal(Name() + " '" + Caption() + "'");
    while (self && !modalEnded_ && !destroyStarted_) {
      if (!Visible()) {  // hidden by a handler: the modal use is over
        // A result that was set before the window was hidden is kept.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        modalEnded_ = true;
        break;
      }
      // Skipped when a result is already there, for instance one set in OnShow; the window then
      // goes straight to CloseModal.
      if (modalResult_ == mrNone) app.GetPresenter().RunModal(*this);
      if (!self || modalEnded_) break;
      if (modalResult_ == mrNone) {  // the presenter gave up on a window nobody ended
        EndModalForced(mrCancel);
        break;
      }
      CloseModal();
    }
  } catch (...) {
    finish();
    throw;
  }
  if (!self) return mrCancel;
  // Copied before finish, which may hide the window and so run OnHide, where the result could
  // change.
  ui::ModalResult result = modalResult_;
  finish();
  return result;
}

// The action stays None when CloseQuery refuses, and OnClose can set it back to None; both leave
// the window open with its result cleared.
void Form::CloseModal() {
  if (!inModal_ || modalEnded_) return;
  CloseAction action = CloseAction::None;
  try {
    if (CloseQuery()) {
      action = CloseAction::Hide;
      DoClose(action);
    }
  } catch (...) {
    // An error in a close handler counts as a refusal: it is reported, not passed on, and the
    // cleared result sends ShowModal back to waiting.
    modalResult_ = mrNone;
    if (Application* app = Application::Current()) app->HandleException(this, std::current_exception());
    if (Presenter* p = CurrentPresenter()) p->ModalStateChanged(*this);
    return;
  }
  if (action == CloseAction::None) {
    modalResult_ = mrNone;
    if (Presenter* p = CurrentPresenter()) p->ModalStateChanged(*this);
    return;
  }
  // Set before the handlers below run, so a nested CloseModal or EndModalForced returns at once.
  modalEnded_ = true;
  // The release is queued because ShowModal is still running on this object.
  if (action == CloseAction::Free) Release();
  if (isActive_) Deactivate();
  if (Visible()) SetVisible(false);
  if (Presenter* p = CurrentPresenter()) p->ModalStateChanged(*this);
}

// Ends the modal use without asking CloseQuery or OnClose, so neither can refuse. OnDeactivate and
// OnHide still run.
void Form::EndModalForced(ui::ModalResult r) {
  if (!inModal_ || modalEnded_) return;
  modalResult_ = r;
  modalEnded_ = true;
  if (isActive_) Deactivate();
  if (Visible()) SetVisible(false);
  if (Presenter* p = CurrentPresenter()) p->ModalStateChanged(*this);
}

bool Form::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void Form::DoClose(CloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void Form::Close() {
  if (inModal_ && !modalEnded_) {
    // The actual closing happens later, in ShowModal's loop, where CloseQuery and OnClose are
    // asked.
    SetModalResult(mrCancel);
    return;
  }
  if (closing_ || destroyStarted_) return;  // a close handler that closes again
  closing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  if (!CloseQuery()) return;
  // This is only the default; OnClose receives it by reference and may replace it.
  CloseAction action = formStyle_ == ui::FormStyle::MDIChild ? CloseAction::Minimize : CloseAction::Hide;
  DoClose(action);
  switch (action) {
    case CloseAction::None: break;
    case CloseAction::Hide: SetVisible(false); break;
    case CloseAction::Minimize: SetWindowState(ui::WindowState::Minimized); break;
    case CloseAction::Free: Release(); break;
  }
}

// ---------------------------------------------------------------- focus

void Form::SetActiveControl(WinControl* c) {
  if (!c) {
    if (isActive_) MoveFocus(nullptr);
    else {
      // An inactive window just forgets its control; no exit step runs.
      active_ = nullptr;
      focused_ = nullptr;
    }
    return;
  }
  FocusControl(c);
}

void Form::FocusControl(WinControl* c) {
  if (!c) {
    SetActiveControl(nullptr);
    return;
  }
  if (c == this) throw EInvalidOperation("A window is not a control of itself");
  if (c->GetParentForm() != this) throw EInvalidOperation(c->Name() + " is not a control of this window");
  // A hidden window accepts a control that cannot take the focus yet. Activate tests it again and
  // falls back to the first tab stop.
  if (Visible() && !c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (!isActive_) {
    active_ = c;  // it takes the focus when the window is activated
    return;
  }
  MoveFocus(c);
}

namespace {
// The control whose exit step is running: a focus move made from inside it does not run it again.
WinControl* exiting_ = nullptr;
}  // namespace

// Moves the focus and returns whether it ended on the requested control as far as the exit steps
// decide. From A in panel P to B in panel Q, the exits run for A, then P, and the enters for Q,
// then B. If B is in P as well, only A exits and only B enters.
bool Form::MoveFocus(WinControl* to) {
  WinControl* from = focused_.get();
  if (from == to) {
    active_ = to;
    return true;
  }
  // Exit steps: the control, then each container that does not also hold the new one.
  std::vector<rtl::Guarded<WinControl>> exits;
  // The path is collected up front as guarded pointers, because an exit step may destroy or move
  // controls.
  for (WinControl* c = from; c && c != this && !(to && c->ContainsControl(to)); c = c->Parent()) exits.emplace_back(c);
  for (auto& g : exits) {
    WinControl* c = g.get();
    if (!c || c == exiting_) continue;
    // The previous value is restored afterwards, so a focus move nested in an exit step keeps the
    // outer control marked.
    WinControl* const outer = exiting_;
    exiting_ = c;
    bool ok = false;
    try {
      ok = c->DoExit();
    } catch (...) {
      exiting_ = outer;
      throw;
    }
    exiting_ = outer;
    if (!ok) return false;  // refused: the focus stays (a raising exit step lets its error through)
    // The nested move has already run its own steps, so this one stops, and succeeds only if both
    // had the same goal.
    if (focused_.get() != from) return focused_.get() == to;  // the exit step moved the focus itself
  }
  // Changed after the exit steps and before the enter steps, so a refusal needs no undoing and
  // enter handlers see the new focus.
  focused_ = to;
  active_ = to;
  if (Presenter* p = CurrentPresenter()) p->FocusChanged(*this);
  // Enter steps: outermost container first, down to the control.
  std::vector<rtl::Guarded<WinControl>> enters;
  for (WinControl* c = to; c && c != this && !(from && c->ContainsControl(from)); c = c->Parent()) enters.emplace_back(c);
  // The list was built from the control outward, so it is walked backwards.
  for (auto it = enters.rbegin(); it != enters.rend(); ++it)
    if (WinControl* c = it->get()) {
      c->DoEnter();
      if (focused_.get() != to) break;  // an enter step moved the focus on
    }
  return true;
}

// Drops the focus when it is on the control being removed or anywhere inside it. No exit step
// runs.
void Form::ControlRemoving(Control* c) {
  auto holds = [c](WinControl* w) {
    for (Control* x = w; x; x = x->Parent())
      if (x == c) return true;
    return false;
  };
  if (focused_ && holds(focused_.get())) focused_ = nullptr;
  if (active_ && holds(active_.get())) active_ = nullptr;
}

std::vector<WinControl*> Form::TabOrderList() const {
  std::vector<WinControl*> list;
  CollectTabOrder(this, list);
  return list;
}

// Searches the tab order as a ring, starting beside the current control and never returning that
// control itself. Null means that no other control qualifies.
WinControl* Form::FindNextControl(WinControl* current, bool forward, bool checkTabStop) const {
  std::vector<WinControl*> list = TabOrderList();
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  if (current) {
    auto it = std::find(list.begin(), list.end(), current);
    if (it != list.end()) start = static_cast<int>(it - list.begin());
  }
  // Without a listed current control, the start is chosen so that the first step lands on an end:
  // with four controls, forward goes from 3 to 0 and backward from 0 to 3.
  if (start < 0) start = forward ? n - 1 : 0;
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    WinControl* c = list[static_cast<size_t>(i)];
    if (c != current && c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
  }
  return nullptr;
}

bool Form::SelectNext(WinControl* current, bool forward, bool checkTabStop) {
  WinControl* next = FindNextControl(current, forward, checkTabStop);
  if (!next) return false;
  next->SetFocus();
  // SetFocus may be refused by an exit step, so the outcome is checked. An inactive window only
  // records its active control, which is compared instead.
  return FocusedControl() == next || (!isActive_ && ActiveControl() == next);
}

bool Form::SelectFirst() {
  WinControl* first = FindNextControl(nullptr, true, true);
  if (!first) return false;
  first->SetFocus();
  return true;
}

// ---------------------------------------------------------------- keys

bool Form::IsShortCut(ShortCut sc) {
  if (sc == scNone) return false;
  // Popup menus are asked from the focused control outward, then the main menu, then the window's
  // own popup menu. The first to take the shortcut ends the search.
  for (Control* c = focused_.get(); c && c != this; c = c->Parent())
    if (PopupMenu* pm = c->GetPopupMenu(); pm && pm->IsShortCut(sc)) return true;
  if (ui::MainMenu* mm = menu_.get(); mm && mm->IsShortCut(sc)) return true;
  if (PopupMenu* pm = GetPopupMenu(); pm && pm->IsShortCut(sc)) return true;
  return false;
}

bool Form::DialogKey(WinControl* target, Word key, ShiftState shift) {
  // A control that wants the key keeps it, so Tab or Enter can then reach its own handlers.
  if (target && target != this && target->WantsKey(key, shift)) return false;
  // Shift+Tab goes backwards. The key counts as handled even when no other control can take the
  // focus.
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    SelectNext(focused_.get(), !(shift & ssShift), true);
    return true;
  }
  if ((key == VK_RETURN || key == VK_ESCAPE) && shift == ssNone) {
    // Enter clicks the focused button, else the default button; Esc the cancel button.
    if (key == VK_RETURN)
      if (auto* b = dynamic_cast<Button*>(target)) {
        b->Click();
        return true;
      }
    Button* found = nullptr;
    // The first match in child order wins; a default or cancel button that cannot take the focus
    // is passed over for a later one.
    ForEachControl(this, [&](Control* c) {
      auto* b = dynamic_cast<Button*>(c);
      if (!found && b && (key == VK_RETURN ? b->Default() : b->Cancel()) && b->CanFocus()) found = b;
    });
    if (found) {
      found->Click();
      return true;
    }
  }
  return false;
}

bool Form::DialogChar(Char accel) {
  // The first showing and enabled control with this accelerator in its caption acts. A label only
  // hands the focus to its linked control, and the key is used up even if that control cannot take
  // it.
  if (accel == 0) return false;
  Control* found = nullptr;
  ForEachControl(this, [&](Control* c) {
    if (found || !c->IsShowing() || !c->IsEffectivelyEnabled()) return;
    bool kind = dynamic_cast<Button*>(c) || dynamic_cast<SpeedButton*>(c) || dynamic_cast<CustomCheckBox*>(c) ||
                dynamic_cast<RadioButton*>(c) || dynamic_cast<CustomLabel*>(c);
    if (kind && AcceleratorOf(c->Caption()) == accel) found = c;
  });
  if (!found) return false;
  if (auto* label = dynamic_cast<CustomLabel*>(found)) {
    if (WinControl* fc = label->FocusControl(); fc && fc->CanFocus()) fc->SetFocus();
    return true;
  }
  if (auto* cb = dynamic_cast<CustomCheckBox*>(found)) {
    cb->SetFocus();
    // The focus move may have been refused by another control's exit step; the box is then left
    // unchanged.
    if (cb->Focused() && cb->CanToggle()) cb->Toggle();
    return true;
  }
  if (auto* rb = dynamic_cast<RadioButton*>(found)) {
    if (rb->AcceptsFocus()) rb->SetFocus();
    // A button that accepts no focus is checked directly; otherwise the focus must have arrived
    // first.
    if (rb->Focused() || !rb->AcceptsFocus()) rb->SetChecked(true);
    return true;
  }
  found->Click();
  return true;
}

// One body serves key down and key up, with the event and the virtual handler passed as member
// pointers. The order is the window's preview, the control's event, then its built-in handling,
// and a handler that sets key to 0 stops the rest. The preview is skipped when the window itself
// is the target, so its event does not run twice.
void Form::FireKey(WinControl* target, Word& key, ShiftState shift, KeyEvent WinControl::*event,
                   void (WinControl::*handle)(Word&, ShiftState)) {
  rtl::Guarded<WinControl> t(target);
  if (target != this && keyPreview_ && this->*event) {
    (this->*event)(this, key, shift);
    if (key == 0 || !t) return;
  }
  if (t.get()->*event) {
    (t.get()->*event)(t.get(), key, shift);
    if (key == 0 || !t) return;
  }
  (t.get()->*handle)(key, shift);
}

Char Form::FireKeyPress(WinControl* target, Char& ch) {
  rtl::Guarded<WinControl> t(target);
  if (target != this && keyPreview_ && OnKeyPress) {
    OnKeyPress(this, ch);
    if (ch == 0 || !t) return ch;
  }
  if (t->OnKeyPress) {
    t->OnKeyPress(t.get(), ch);
    if (ch == 0 || !t) return ch;
  }
  // Saved because KeyPress may clear ch when it uses the character. If a handler turned 'a' into
  // 'A', the result is 'A'; 0 means a handler swallowed it.
  Char typed = ch;
  t->KeyPress(ch);
  return typed;
}

KeyResult Form::DispatchKey(Word key, ShiftState shift) {
  constexpr KeyResult taken{true, 0};
  rtl::Guarded<Form> self(this);
  // Without a focused control the window itself receives the key.
  rtl::Guarded<WinControl> target(focused_ ? focused_.get() : static_cast<WinControl*>(this));
  // A key claimed by the control's editor skips shortcuts and dialog keys, but the containers
  // below are still asked first.
  const bool editorKey = target.get() != this && target->EditorTakesKey(key, shift);
  if (!editorKey && IsShortCut(MakeShortCut(key, shift))) return taken;
  if (!self || !target) return taken;
  for (WinControl* p = target->Parent(); p; p = p->Parent())
    if (p->ChildKey(*target, key, shift)) return taken;
  if (!editorKey && DialogKey(target.get(), key, shift)) return taken;
  // The character is what the key types, whatever key down did with the key (the original posts it
  // before key down runs); only a shortcut or a dialog key types nothing.
  Char ch = KeyToChar(key, shift);
  // Handlers work on a copy, so the tests below and key up still have the original key. Clearing
  // the copy marks the key as consumed without stopping its character.
  Word k = key;
  FireKey(target.get(), k, shift, &WinControl::OnKeyDown, &WinControl::KeyDown);
  if (!self || !target) return taken;
  KeyResult result{k == 0, 0};
  if ((shift & ssAlt) && !(shift & ssCtrl)) {
    bool alnum = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    // Letter and digit key codes equal their uppercase characters, so the key can serve as the
    // accelerator. A key down handler that cleared k prevents this.
    if (k != 0 && alnum && DialogChar(static_cast<Char>(key))) return taken;
    if (key == VK_F4 && shift == ssAlt && (borderIcons_ & biSystemMenu)) {
      Close();
      return taken;
    }
  }
  if (ch != 0) {
    result.Typed = FireKeyPress(target.get(), ch);
    if (result.Typed == 0) result.Consumed = true;
    // With the window or the target gone there is nobody to receive key up, so the key is reported
    // as consumed.
    if (!self || !target) return {true, result.Typed};
  }
  Word up = key;
  FireKey(target.get(), up, shift, &WinControl::OnKeyUp, &WinControl::KeyUp);
  return result;
}

// Delivers a character that comes without a key: no shortcut, dialog key, key down or key up is
// involved.
KeyResult Form::DispatchChar(Char ch) {
  rtl::Guarded<WinControl> target(focused_ ? focused_.get() : static_cast<WinControl*>(this));
  if (ch == 0 || !target) return {true, 0};
  Char typed = FireKeyPress(target.get(), ch);
  return {typed == 0, typed};
}

}  // namespace ui
