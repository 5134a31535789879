/*
 * Answers messages, file dialogs and modal shows from queues filled beforehand, so that windows
 * run with nobody at the screen. Each request is logged, then matched against the front of its
 * queue; when the queue has nothing for it the matching hook is asked, and when that has no answer
 * either, Fail records the fault and the request is cancelled. A step that was taken but did not
 * match is gone, so the next request meets the next step. Verify belongs at the end of a run,
 * since it reports and then drops whatever is still queued.
 */
#include "platform/ui/HeadlessPresenter.h"

#include <algorithm>

#include "platform/rtl/Strings.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PrintDialogs.h"

namespace ui {

namespace {

std::string ButtonsText(MsgDlgButtons buttons) {
  std::string s;
  for (MsgDlgButtons b : ButtonsInOrder(buttons)) {
    if (!s.empty()) s += ", ";
    s += b == mbHelp ? "Help" : ModalResultName(ButtonResult(b));
  }
  return "[" + s + "]";
}

// An unnamed window is logged under its class name, but RunModal matches expectations against
// Name() alone.
std::string FormLabel(const Form& f) { return f.Name().empty() ? f.ClassName() : f.Name(); }

}  // namespace

std::string Describe(const MessageRequest& r) {
  return std::string(MsgDlgTypeName(r.Type)) + " \"" + r.Text + "\" " + ButtonsText(r.Buttons);
}

HeadlessPresenter::HeadlessPresenter() {
  // A print dialog takes the next answer its test or script gave; one nobody expected is a failure,
  // cancelled, so that nothing prints unasked.
  SetPrintDialogShower(this, [this](const PrintDialogRequest& r) {
    log_.push_back("print dialog");
    if (std::optional<PrintDialogResult> a = PrintDialogsOf(*this).Answer(r)) return *a;
    Fail("unexpected print dialog");
    return PrintDialogResult{false, r.Printer, r.Copies, ""};
  });
}

HeadlessPresenter::~HeadlessPresenter() {
  // The function registered by the constructor captures this, so it is withdrawn here; left
  // registered, it could be called on a destroyed presenter.
  SetPrintDialogShower(this, nullptr);
  ForgetPrintDialogs(this);
}

HeadlessPresenter& HeadlessPresenter::ExpectMessage(MsgDlgType type, std::string text, ModalResult answer) {
  DialogStep s;
  s.type = type;
  s.text = std::move(text);
  s.answer = answer;
  dialogs_.push_back(std::move(s));
  return *this;
}

HeadlessPresenter& HeadlessPresenter::ExpectFile(std::string path, int filterIndex) {
  DialogStep s;
  s.isFile = true;
  s.text = std::move(path);
  s.filterIndex = filterIndex;
  dialogs_.push_back(std::move(s));
  return *this;
}

HeadlessPresenter& HeadlessPresenter::ExpectFileCancel() {
  DialogStep s;
  s.isFile = true;
  s.cancel = true;
  dialogs_.push_back(std::move(s));
  return *this;
}

HeadlessPresenter& HeadlessPresenter::ExpectModal(std::string formName, ModalScript script) {
  modals_.push_back({std::move(formName), std::move(script)});
  return *this;
}

void HeadlessPresenter::Fail(const std::string& message) {
  failures_.push_back(message);
  if (OnFailure) OnFailure(message);
}

bool HeadlessPresenter::Verify() {
  for (const auto& d : dialogs_) {
    if (d.isFile) Fail(d.cancel ? "expected a file dialog (cancelled), none came" : "expected a file dialog for \"" + d.text + "\", none came");
    else Fail("expected the message " + std::string(MsgDlgTypeName(d.type)) + " \"" + d.text + "\", none came");
  }
  for (const auto& m : modals_) Fail("expected the modal window " + (m.formName.empty() ? "(any)" : m.formName) + ", none came");
  for (size_t n = PrintDialogsOf(*this).DropPending(); n > 0; --n) Fail("expected the print dialog, none came");
  dialogs_.clear();
  modals_.clear();
  // Failures recorded earlier in the run count too, until ClearFailures; the emptied queues keep a
  // second call from reporting the same steps again.
  return failures_.empty();
}

void HeadlessPresenter::ShowForm(Form& form) { log_.push_back("show " + FormLabel(form)); }

void HeadlessPresenter::HideForm(Form& form) {
  log_.push_back("hide " + FormLabel(form));
  served_.erase(&form);
}

void HeadlessPresenter::RunModal(Form& form) {
  log_.push_back("modal " + FormLabel(form));
  // A window still in served_ has had its script and was not hidden since, so it came back because
  // its closing did not go through. Ending it by force keeps the modal loop from asking for ever.
  // HideForm removes the entry, which lets the same window be shown modally again later.
  if (served_.count(&form)) {
    Fail("modal window " + FormLabel(form) + " stayed open after its script ended (its closing was refused?)");
    form.EndModalForced(mrCancel);
    return;
  }
  served_.insert(&form);
  ModalScript script;
  if (!modals_.empty()) {
    ModalStep step = std::move(modals_.front());
    modals_.pop_front();
    if (!step.formName.empty() && !rtl::SameText(step.formName, form.Name())) {
      Fail("expected the modal window " + step.formName + ", got " + FormLabel(form));
      form.EndModalForced(mrCancel);
      return;
    }
    script = std::move(step.script);
  }
  rtl::Guarded<Form> alive(&form);
  try {
    // The script is empty when no modal step was queued, or when the step was queued without one;
    // in both cases OnModal decides, and false from it counts as a failure.
    if (script) script(form);
    else if (!(OnModal && OnModal(form))) {
      Fail("unexpected modal window " + FormLabel(form));
      form.EndModalForced(mrCancel);
      return;
    }
  } catch (const std::exception& e) {
    Fail("the script of modal window " + FormLabel(form) + " failed: " + e.what());
    if (alive) form.EndModalForced(mrCancel);
    return;
  } catch (...) {
    Fail("the script of modal window " + FormLabel(form) + " failed");
    if (alive) form.EndModalForced(mrCancel);
    return;
  }
  // The script may have freed the window, so the guard is tested before the window is touched. A
  // script that set ModalResult or ended the modal use passes; one that did neither would leave
  // the loop waiting.
  if (alive && !form.ModalEnded() && form.ModalResult() == mrNone) {
    Fail("modal window " + FormLabel(form) + " was left open by its script");
    form.EndModalForced(mrCancel);
  }
}

ModalResult HeadlessPresenter::MessageDialog(const MessageRequest& r) {
  messages_.push_back(r);
  log_.push_back("message " + Describe(r));
  ModalResult answer = EscapeResult(r.Buttons);
  if (!dialogs_.empty() && !dialogs_.front().isFile) {
    DialogStep step = std::move(dialogs_.front());
    dialogs_.pop_front();
    if (step.type != r.Type || step.text != r.Text) {
      Fail("expected the message " + std::string(MsgDlgTypeName(step.type)) + " \"" + step.text + "\", got " + Describe(r));
      return answer;
    }
    // The scripted answer must be one that a person could have clicked: a step left at the default
    // mrOk fails on a message offering only Yes and No, and the Esc answer is returned instead.
    bool offered = false;
    for (MsgDlgButtons b : ButtonsInOrder(r.Buttons))
      if (ButtonResult(b) == step.answer) offered = true;
    if (!offered) {
      Fail("answer " + ModalResultName(step.answer) + " is not a button of " + Describe(r));
      return answer;
    }
    log_.push_back("answer " + ModalResultName(step.answer));
    return step.answer;
  }
  // Reached when the queue is empty or its front is a file step, which stays queued for the file
  // dialog. An answer from the hook is returned as it is, without the button check above.
  if (OnMessage)
    if (auto a = OnMessage(r)) return *a;
  Fail(dialogs_.empty() ? "unexpected message " + Describe(r)
                        : "expected a file dialog, got the message " + Describe(r));
  return answer;
}

FileDialogResult HeadlessPresenter::FileDialog(const FileDialogRequest& r) {
  files_.push_back(r);
  log_.push_back(std::string(r.Kind == FileDialogKind::Save ? "save " : "open ") + "dialog \"" + r.Title + "\"");
  FileDialogResult result;
  result.FilterIndex = r.FilterIndex;
  if (!dialogs_.empty() && dialogs_.front().isFile) {
    DialogStep step = std::move(dialogs_.front());
    dialogs_.pop_front();
    if (step.cancel) return result;
    result.Accepted = true;
    result.FileName = step.text;
    if (step.filterIndex > 0) result.FilterIndex = step.filterIndex;
    return result;
  }
  if (OnFileDialog)
    if (auto a = OnFileDialog(r)) return *a;
  Fail(dialogs_.empty() ? "unexpected file dialog \"" + r.Title + "\""
                        : "expected a message, got the file dialog \"" + r.Title + "\"");
  return result;
}

void HeadlessPresenter::TimerChanged(Timer& timer) {
  auto it = std::find(timers_.begin(), timers_.end(), &timer);
  bool live = !timer.Destroying();
  // Disabled timers are listed as well, since FireTimers tests Enabled() itself; a timer leaves
  // the list only when it is being destroyed.
  if (live && it == timers_.end()) timers_.push_back(&timer);
  if (!live && it != timers_.end()) timers_.erase(it);
}

void HeadlessPresenter::FireTimers() {
  // A tick may create or free timers and so change timers_, hence the guarded copy: a timer freed
  // by an earlier tick reads as null, and one created meanwhile waits for the next call.
  std::vector<rtl::Guarded<Timer>> list(timers_.begin(), timers_.end());
  for (auto& t : list)
    if (t && t->Enabled()) t->Tick();
}

void HeadlessPresenter::SetScreenCursor(Cursor cursor) {
  cursor_ = cursor;
  cursors_.push_back(cursor);
}

}  // namespace ui
