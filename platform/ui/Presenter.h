#pragma once
// What showing the model needs. The model is the single source of truth: a presenter only shows
// it (the headless one for tests, the Qt one for people) and feeds a person's input back through
// ui::User. A presenter never throws into the model, and the model never lets an exception out
// towards a presenter: every call a presenter makes into the model goes through ui::User or
// Application::Protect.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

class Control;
class Form;
class MenuItem;
class Timer;
enum class Prop;

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
const char* MsgDlgTypeName(MsgDlgType t);  // "warning", "error", "information", "confirmation", "custom"
std::optional<MsgDlgType> MsgDlgTypeFromName(const std::string& name);

// Message dialog buttons, as a set of bits.
using MsgDlgButtons = uint32_t;
constexpr MsgDlgButtons mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4,
                        mbRetry = 1 << 5, mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8,
                        mbYesToAll = 1 << 9, mbHelp = 1 << 10, mbClose = 1 << 11;
constexpr MsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
                        mbOKCancel = mbOK | mbCancel, mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
// The modal result each button gives; the buttons in the order a dialog shows them.
ModalResult ButtonResult(MsgDlgButtons button);
std::vector<MsgDlgButtons> ButtonsInOrder(MsgDlgButtons buttons);
// What Esc or the close box gives: Cancel, else No, else OK, else the only button's result.
ModalResult EscapeResult(MsgDlgButtons buttons);

struct MessageRequest {
  std::string Text;  // exactly as the code wrote it (line breaks kept)
  MsgDlgType Type = MsgDlgType::Information;
  MsgDlgButtons Buttons = mbOK;
  std::string Title;                        // the window title of the active language
  std::vector<std::string> ButtonCaptions;  // in ButtonsInOrder order, of the active language
};

struct FileFilter {
  std::string Description;  // "Excel XLSX (*.xlsx)"
  std::string Patterns;     // "*.XLSX" (several separated by ';')
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind Kind = FileDialogKind::Open;
  std::string Title;
  std::vector<FileFilter> Filters;
  int FilterIndex = 1;  // 1-based, as the original
  std::string DefaultExt;
  std::string FileName;
  std::string InitialDir;
  uint32_t Options = 0;  // OpenDialog option bits (ofOverwritePrompt, ...)
};

struct FileDialogResult {
  bool Accepted = false;
  std::string FileName;
  int FilterIndex = 1;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // A form became visible (its OnShow has run) or hidden.
  virtual void ShowForm(Form& form) = 0;
  virtual void HideForm(Form& form) = 0;
  // Runs the modal loop of a shown form. Returns once the form's ModalResult is set or its modal
  // use ended (ModalStateChanged tells when); the model then runs the closing steps and calls
  // RunModal again when the closing was refused.
  virtual void RunModal(Form& form) = 0;
  virtual void ModalStateChanged(Form& form) {}
  // A message dialog; returns the chosen button's modal result.
  virtual ModalResult MessageDialog(const MessageRequest& request) = 0;
  virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;

  // Mirroring: the model tells what changed; a presenter ignores what it does not show.
  virtual void Changed(Control& control, Prop what) {}
  virtual void ControlDestroying(Control& control) {}
  virtual void MenuChanged(MenuItem& item) {}
  virtual void FocusChanged(Form& form) {}
  virtual void TimerChanged(Timer& timer) {}
  virtual void SetScreenCursor(Cursor cursor) {}
  virtual void Beep() {}
  // The size a control's text takes in its font (an auto-sized label, a page control's tabs):
  // the model lays out, the presenter only measures. False: it cannot tell (the model keeps
  // the bounds it has).
  virtual bool TextSize(const Control& control, const std::string& text, int& width, int& height) { return false; }
  // Application::ProcessMessages: let the toolkit deliver what is pending.
  virtual void ProcessEvents() {}
};

// The presenter of the module's application object (nullptr when there is none).
Presenter* CurrentPresenter();

}  // namespace ui
