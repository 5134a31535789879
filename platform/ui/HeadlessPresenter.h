#pragma once
// The presenter of tests and of the host's scripts: nothing is drawn. Every message dialog must be
// expected (its kind and exact text) and is answered from the script; every file dialog gets a path
// or a cancel; every modal show hands the window to a script callback that acts on it and must end
// it (set a modal result or close it). Anything unexpected is a failure: it is recorded, reported
// through OnFailure, and answered the safe way (Esc for a message, cancel for a file dialog, mrCancel
// for a window) so that the run goes on and shows every fault.

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Presenter.h"

namespace ui {

class HeadlessPresenter : public Presenter {
 public:
  using ModalScript = std::function<void(Form& form)>;

  HeadlessPresenter();
  ~HeadlessPresenter() override;

  // ---- the script, in order (message and file dialogs share one queue; modal shows have their own)
  HeadlessPresenter& ExpectMessage(MsgDlgType type, std::string text, ModalResult answer = mrOk);
  HeadlessPresenter& ExpectFile(std::string path, int filterIndex = 0);  // 0: keep the dialog's filter
  HeadlessPresenter& ExpectFileCancel();
  // The next modal show must be of the window named formName ("" for any window).
  HeadlessPresenter& ExpectModal(std::string formName, ModalScript script);
  // Consulted when the queue has nothing (the host's script runner answers from its steps here);
  // nullopt / false: it has nothing either, which is a failure.
  std::function<std::optional<ModalResult>(const MessageRequest&)> OnMessage;
  std::function<std::optional<FileDialogResult>(const FileDialogRequest&)> OnFileDialog;
  std::function<bool(Form&)> OnModal;

  // ---- failures
  std::function<void(const std::string&)> OnFailure;  // called at each failure as it happens
  const std::vector<std::string>& Failures() const { return failures_; }
  void ClearFailures() { failures_.clear(); }
  // Expectations that nothing consumed become failures; true when there is no failure at all.
  bool Verify();
  size_t PendingExpectations() const { return dialogs_.size() + modals_.size(); }

  // ---- what was seen
  const std::vector<MessageRequest>& Messages() const { return messages_; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return files_; }
  const std::vector<std::string>& Log() const { return log_; }  // "show F_X", "modal F_X", "hide F_X", ...
  int Beeps() const { return beeps_; }
  Cursor ScreenCursor() const { return cursor_; }
  const std::vector<Cursor>& CursorHistory() const { return cursors_; }
  // Ticks every enabled timer once (the host's clock does not run here).
  void FireTimers();
  const std::vector<Timer*>& Timers() const { return timers_; }

  // ---- Presenter
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void RunModal(Form& form) override;
  ModalResult MessageDialog(const MessageRequest& request) override;
  FileDialogResult FileDialog(const FileDialogRequest& request) override;
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string ClipboardText() override { return clipboard_; }
  void TimerChanged(Timer& timer) override;
  void SetScreenCursor(Cursor cursor) override;
  void Beep() override { ++beeps_; }

 private:
  struct DialogStep {
    bool isFile = false;
    MsgDlgType type = MsgDlgType::Information;
    std::string text;
    ModalResult answer = mrOk;
    bool cancel = false;
    int filterIndex = 0;
  };
  struct ModalStep {
    std::string formName;
    ModalScript script;
  };
  void Fail(const std::string& message);

  std::deque<DialogStep> dialogs_;
  std::deque<ModalStep> modals_;
  std::set<const Form*> served_;  // windows whose modal use a script already had
  std::vector<std::string> failures_;
  std::vector<MessageRequest> messages_;
  std::vector<FileDialogRequest> files_;
  std::vector<std::string> log_;
  std::string clipboard_;
  int beeps_ = 0;
  Cursor cursor_ = crDefault;
  std::vector<Cursor> cursors_;
  std::vector<Timer*> timers_;
};

// "confirmation \"Deseja excluir registro?\" [Yes, No]": for failure texts and logs.
std::string Describe(const MessageRequest& request);

}  // namespace ui
