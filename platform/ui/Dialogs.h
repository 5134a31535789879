#pragma once
// Message dialogs, open and save dialogs and the clipboard. All of them go through the presenter,
// so a test answers them from its script.

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Presenter.h"

namespace ui {

// Shows a message dialog and returns the chosen button's modal result (mrOk, mrYes, mrNo, ...).
ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0);
// A message box with its own window title (the application's message box).
ModalResult MessageBox(const std::string& text, const std::string& title, MsgDlgType type,
                       MsgDlgButtons buttons = mbOK);
// A message with an OK button and no icon (kind Custom).
void ShowMessage(const std::string& text);

// Captions of the message dialogs' titles and buttons, per language; the translation layer sets
// them when the language changes (an empty caption keeps the built-in one).
struct DialogCaptions {
  std::string Warning = "Advertência", Error = "Erro", Information = "Informação", Confirmation = "Confirmação";
  std::string Yes = "&Sim", No = "&Não", OK = "OK", Cancel = "Cancela", Abort = "&Abortar",
              Retry = "&Repetir", Ignore = "&Ignorar", All = "&Todos", NoToAll = "N&ão para todos",
              YesToAll = "Sim para &todos", Help = "&Ajuda", Close = "&Fechar";
};
DialogCaptions& DialogTexts();

// "Text|*.x|Other|*.y;*.z" into its pairs; a description without patterns gets none.
std::vector<FileFilter> ParseFilter(const std::string& filter);

// Option bits of the open and save dialogs.
constexpr uint32_t ofReadOnly = 1 << 0, ofOverwritePrompt = 1 << 1, ofHideReadOnly = 1 << 2,
                   ofNoChangeDir = 1 << 3, ofShowHelp = 1 << 4, ofNoValidate = 1 << 5,
                   ofAllowMultiSelect = 1 << 6, ofExtensionDifferent = 1 << 7, ofPathMustExist = 1 << 8,
                   ofFileMustExist = 1 << 9, ofCreatePrompt = 1 << 10, ofNoReadOnlyReturn = 1 << 13,
                   ofEnableSizing = 1 << 20;

class OpenDialog : public rtl::Component {
 public:
  explicit OpenDialog(rtl::Component* owner);
  std::string ClassName() const override { return "TOpenDialog"; }
  std::string Title;
  std::string Filter;   // the original's "Text|*.x|..." form
  int FilterIndex = 1;  // 1-based; the chosen one after Execute
  std::string DefaultExt;
  std::string FileName;
  std::string InitialDir;
  uint32_t Options = ofHideReadOnly | ofEnableSizing;
  // Shows the dialog; true with FileName set when the person chose a file. A chosen name without
  // extension gets DefaultExt (when set), as the original.
  bool Execute();

 protected:
  virtual FileDialogKind Kind() const { return FileDialogKind::Open; }
};

// The print dialog a stored layout may hold; nothing opens it.
class PrintDialog : public rtl::Component {
 public:
  using Component::Component;
  std::string ClassName() const override { return "TPrintDialog"; }
};

class SaveDialog : public OpenDialog {
 public:
  using OpenDialog::OpenDialog;
  std::string ClassName() const override { return "TSaveDialog"; }

 protected:
  FileDialogKind Kind() const override { return FileDialogKind::Save; }
};

class ClipboardObject {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  void Clear() { SetAsText(""); }
};
ClipboardObject& Clipboard();

}  // namespace ui
