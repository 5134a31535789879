#pragma once
// The module's application object (one per module: each module links its own copy of this layer).
// It owns the module's windows and shared objects, routes every exception that leaves an event
// handler started by a person's action to HandleException (the silent abort is swallowed, anything
// else goes to OnException, by default an error message dialog), runs deferred releases and posted
// calls in ProcessMessages, and holds the presenter, the screen state and the clipboard.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

namespace ui {

class Form;
class WinControl;
class Presenter;
class HeadlessPresenter;

using ExceptionEvent = std::function<void(rtl::Component* Sender, const rtl::Exception& E)>;

class ScreenObject {
 public:
  // The mouse cursor of the whole module (crHourGlass while a long step runs, crDefault after).
  ui::Cursor Cursor() const { return cursor_; }
  void SetCursor(ui::Cursor c);
  // Every window that exists, in creation order.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  Form* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  Form* ActiveForm() const { return activeForm_; }
  WinControl* ActiveControl() const;
  // Shown windows, bottom to top.
  const std::vector<Form*>& ShownForms() const { return shown_; }
  // Windows inside ShowModal, outermost first.
  const std::vector<Form*>& ModalForms() const { return modal_; }
  Form* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }
  // Whether a person can reach the window now: shown, and no modal window above it.
  bool IsReachable(const Form* form) const;

  // Layer internals.
  void AddForm(Form* f);
  void RemoveForm(Form* f);
  void FormShown(Form* f);
  void FormHidden(Form* f);
  void SetActiveForm(Form* f);
  void PushModal(Form* f);
  void PopModal(Form* f);

 private:
  ui::Cursor cursor_ = crDefault;
  std::vector<Form*> forms_;
  std::vector<Form*> shown_;
  std::vector<Form*> modal_;
  Form* activeForm_ = nullptr;
};

// Sets the screen cursor for a scope and puts the previous one back, also when the scope raises.
class CursorGuard {
 public:
  explicit CursorGuard(ui::Cursor c = crHourGlass);
  ~CursorGuard();
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  ui::Cursor previous_;
};

class Application : public rtl::Component {
 public:
  // Becomes the module's application object; raises EInvalidOperation when one exists already.
  Application();
  ~Application() override;  // frees the windows (their destruction steps first), last first
  std::string ClassName() const override { return "TApplication"; }
  static Application* Current();

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t) { title_ = t; }

  // The presenter that shows the windows (not owned). Without one, a headless presenter of the
  // application's own is used, with no script: every dialog is then unexpected.
  void SetPresenter(Presenter* p);
  Presenter& GetPresenter();

  ExceptionEvent OnException;
  // Routes an exception caught from an event handler: EAbort is swallowed; others go to OnException
  // (when it is set) or to ShowException. Never raises: an exception of the handler itself, or one
  // that arrives while the handler is still busy with the previous one, is shown with the plain
  // error dialog instead.
  void HandleException(rtl::Component* sender, std::exception_ptr error = std::current_exception()) noexcept;
  // The default: an error message dialog with the exception's message.
  void ShowException(const rtl::Exception& e);

  // Runs f as the handling of a person's action (or of the presenter's events): an exception goes to
  // HandleException. True when f returned normally.
  template <class F>
  bool Protect(rtl::Component* sender, F&& f) noexcept {
    DispatchScope scope(*this);
    try {
      f();
      return true;
    } catch (...) {
      HandleException(sender, std::current_exception());
      return false;
    }
  }

  // Lets the presenter deliver what is pending, ends the modal use of the innermost modal window
  // whose ModalResult is set (its closing steps), and, when no event handler is running, frees the
  // released windows and runs the posted calls.
  void ProcessMessages();
  // A call run by ProcessMessages once no event handler is running (the original's posted message).
  void Post(std::function<void()> call);
  void QueueRelease(Form* form);
  int PendingReleases() const;
  // How many protected dispatches are running (0: the presenter's idle state).
  int DispatchDepth() const { return depth_; }

  ScreenObject& Screen() { return screen_; }
  void Beep();

  // Builds a window owned by the application into a guarded variable, as the original's CreateForm.
  template <class T, class... A>
  T* CreateForm(rtl::Guarded<T>& var, A&&... args);

 private:
  class DispatchScope {
   public:
    explicit DispatchScope(Application& app) : app_(app) { ++app_.depth_; }
    ~DispatchScope() { --app_.depth_; }

   private:
    Application& app_;
  };
  void RunDeferred();
  void Deliver(rtl::Component* sender, const rtl::Exception& e) noexcept;

  std::string title_;
  Presenter* presenter_ = nullptr;
  std::unique_ptr<HeadlessPresenter> ownPresenter_;
  ScreenObject screen_;
  std::vector<rtl::Guarded<Form>> releases_;
  std::vector<std::function<void()>> posted_;
  int depth_ = 0;
  bool handling_ = false;
  bool runningDeferred_ = false;
};

// The module's application object; raises EInvalidOperation when there is none.
Application& App();
// The screen state of the module's application object.
ScreenObject& Screen();

// Writes an exception that nobody can handle to the standard error stream.
void ReportUnhandled(std::exception_ptr e) noexcept;

// Application::Protect of the module's application object; without one the exception is written
// to the standard error stream and dropped, since nothing may leave towards a presenter.
template <class F>
bool ProtectedCall(rtl::Component* sender, F&& f) noexcept {
  if (Application* app = Application::Current()) return app->Protect(sender, std::forward<F>(f));
  try {
    f();
    return true;
  } catch (...) {
    ReportUnhandled(std::current_exception());
    return false;
  }
}

}  // namespace ui

#include "platform/ui/Forms.h"

namespace ui {

template <class T, class... A>
T* Application::CreateForm(rtl::Guarded<T>& var, A&&... args) {
  T* form = new T(this, std::forward<A>(args)...);
  var = form;
  form->AfterConstruction();
  return form;
}

}  // namespace ui
