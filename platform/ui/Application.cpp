#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Dialogs.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/Presenter.h"

namespace ui {

namespace {

Application* g_current = nullptr;

// Hands any exception but the silent abort to 'take' as an exception of the run-time layer: the
// exception itself when it is one (its class and its fields), else one carrying its message.
template <class Take>
void AsRtl(std::exception_ptr e, Take take) {
  try {
    std::rethrow_exception(e);
  } catch (const rtl::EAbort&) {
  } catch (const rtl::Exception& x) {
    take(x);
  } catch (const std::exception& x) {
    take(rtl::Exception(x.what()));
  } catch (...) {
    take(rtl::Exception("Unknown exception"));
  }
}

}  // namespace

Presenter* CurrentPresenter() { return g_current ? &g_current->GetPresenter() : nullptr; }

void ReportUnhandled(std::exception_ptr e) noexcept {
  try {
    AsRtl(e, [](const rtl::Exception& x) {
      std::fprintf(stderr, "unhandled exception: %s\n", x.Message().c_str());
    });
  } catch (...) {
  }
}

// ---------------------------------------------------------------- ScreenObject

void ScreenObject::SetCursor(ui::Cursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  if (Presenter* p = CurrentPresenter()) p->SetScreenCursor(c);
}

WinControl* ScreenObject::ActiveControl() const { return activeForm_ ? activeForm_->FocusedControl() : nullptr; }

bool ScreenObject::IsReachable(const Form* form) const {
  if (!form || !form->Visible()) return false;
  if (modal_.empty()) return true;
  // Above the innermost modal window only: that window and what was shown after it.
  auto modalAt = std::find(shown_.begin(), shown_.end(), modal_.back());
  auto formAt = std::find(shown_.begin(), shown_.end(), form);
  return formAt != shown_.end() && modalAt != shown_.end() && formAt >= modalAt;
}

void ScreenObject::AddForm(Form* f) { forms_.push_back(f); }

void ScreenObject::RemoveForm(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  shown_.erase(std::remove(shown_.begin(), shown_.end(), f), shown_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), f), modal_.end());
  if (activeForm_ == f) activeForm_ = nullptr;
}

void ScreenObject::FormShown(Form* f) {
  shown_.erase(std::remove(shown_.begin(), shown_.end(), f), shown_.end());
  shown_.push_back(f);
}

void ScreenObject::FormHidden(Form* f) {
  shown_.erase(std::remove(shown_.begin(), shown_.end(), f), shown_.end());
  if (activeForm_ == f) {
    activeForm_ = nullptr;
    if (!shown_.empty()) SetActiveForm(shown_.back());
  }
}

void ScreenObject::SetActiveForm(Form* f) {
  if (f == activeForm_) return;
  Form* old = activeForm_;
  activeForm_ = f;
  if (old) old->Deactivate();
  if (f && activeForm_ == f) {
    FormShown(f);  // an activated window comes to the front
    f->Activate();
  }
}

void ScreenObject::PushModal(Form* f) { modal_.push_back(f); }

void ScreenObject::PopModal(Form* f) { modal_.erase(std::remove(modal_.begin(), modal_.end(), f), modal_.end()); }

CursorGuard::CursorGuard(ui::Cursor c) : previous_(Application::Current() ? Screen().Cursor() : crDefault) {
  if (Application::Current()) Screen().SetCursor(c);
}

CursorGuard::~CursorGuard() {
  if (Application::Current()) Screen().SetCursor(previous_);
}

// ---------------------------------------------------------------- Application

Application::Application() : rtl::Component(nullptr) {
  if (g_current) throw EInvalidOperation("The module has an application object already");
  g_current = this;
}

Application::~Application() {
  // Windows first, each through its destruction steps while still whole, last first.
  while (ComponentCount() > 0) FreeComponent(Components(ComponentCount() - 1));
  BeginDestroy();
  // Windows without owner that still exist leave the screen now; they no longer have an application.
  releases_.clear();
  posted_.clear();
  g_current = nullptr;
}

Application* Application::Current() { return g_current; }

Application& App() {
  if (!g_current) throw EInvalidOperation("The module has no application object");
  return *g_current;
}

ScreenObject& Screen() { return App().Screen(); }

void Application::SetPresenter(Presenter* p) { presenter_ = p; }

Presenter& Application::GetPresenter() {
  if (presenter_) return *presenter_;
  if (!ownPresenter_) ownPresenter_ = std::make_unique<HeadlessPresenter>();
  return *ownPresenter_;
}

void Application::HandleException(rtl::Component* sender, std::exception_ptr error) noexcept {
  if (!error) return;
  // The handler sees the exception itself (its class and its fields), not a copy of its message.
  AsRtl(error, [&](const rtl::Exception& e) { Deliver(sender, e); });
}

void Application::Deliver(rtl::Component* sender, const rtl::Exception& e) noexcept {
  try {
    if (handling_ || !OnException) {
      // A second error while the handler is still busy with the first (a timer, a port) must not
      // re-enter it: it gets the plain dialog.
      ShowException(e);
      return;
    }
    handling_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{handling_};
    try {
      OnException(sender, e);
    } catch (const rtl::EAbort&) {
    } catch (...) {
      // The handler itself failed (its database is gone, say): the error still reaches the person.
      ShowException(e);
    }
  } catch (...) {
    ReportUnhandled(std::current_exception());
  }
}

void Application::ShowException(const rtl::Exception& e) {
  std::string text = e.Message();
  // As the original: a period unless the text ends in a character up to '.' ("!" keeps its end).
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageDlg(text, MsgDlgType::Error, mbOK);
}

void Application::Post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void Application::QueueRelease(Form* form) { releases_.emplace_back(form); }

int Application::PendingReleases() const {
  return static_cast<int>(std::count_if(releases_.begin(), releases_.end(), [](const auto& g) { return bool(g); }));
}

void Application::ProcessMessages() {
  try {
    GetPresenter().ProcessEvents();
  } catch (...) {
    HandleException(this, std::current_exception());
  }
  // The innermost modal window whose result is set runs its closing steps.
  if (Form* top = screen_.TopModal(); top && top->ModalResult() != mrNone && !top->ModalEnded())
    Protect(top, [&] { top->CloseModal(); });
  if (depth_ == 0) RunDeferred();
}

void Application::RunDeferred() {
  if (runningDeferred_) return;
  runningDeferred_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{runningDeferred_};
  while (!posted_.empty()) {
    auto calls = std::move(posted_);
    posted_.clear();
    for (auto& call : calls) Protect(this, call);
  }
  // A released window inside its modal loop stays until the loop has returned.
  std::vector<rtl::Guarded<Form>> keep;
  auto pending = std::move(releases_);
  releases_.clear();
  for (auto& g : pending) {
    Form* f = g.get();
    if (!f) continue;
    if (f->Modal()) {
      keep.push_back(g);
      continue;
    }
    Protect(this, [&] { f->Free(); });
  }
  for (auto& g : keep) releases_.push_back(g);
}

void Application::Beep() { GetPresenter().Beep(); }

}  // namespace ui
