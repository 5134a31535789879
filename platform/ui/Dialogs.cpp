/*
 * Turns calls for message boxes, file dialogs and clipboard text into requests to the
 * application's presenter, and carries its answers back. Button bits pass through ButtonsInOrder,
 * which fixes their order for the captions and for the Escape fallback. Each dialog calls
 * rtl::BeforeModal just before it is handed to the presenter. Captions are read from the shared
 * DialogTexts object at each call, so a changed text appears in the next dialog.
 */
#include "platform/ui/Dialogs.h"

#include <filesystem>

#include "platform/rtl/ModalWatch.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {

// Expects a single button bit; mbClose and combined bits end in the default. The result refers
// into c and lives only as long as c does.
const std::string& CaptionOf(const DialogCaptions& c, MsgDlgButtons b) {
  switch (b) {
    case mbYes: return c.Yes;
    case mbNo: return c.No;
    case mbOK: return c.OK;
    case mbCancel: return c.Cancel;
    case mbAbort: return c.Abort;
    case mbRetry: return c.Retry;
    case mbIgnore: return c.Ignore;
    case mbAll: return c.All;
    case mbNoToAll: return c.NoToAll;
    case mbYesToAll: return c.YesToAll;
    case mbHelp: return c.Help;
    default: return c.Close;
  }
}

}  // namespace

const char* MsgDlgTypeName(MsgDlgType t) {
  switch (t) {
    case MsgDlgType::Warning: return "warning";
    case MsgDlgType::Error: return "error";
    case MsgDlgType::Information: return "information";
    case MsgDlgType::Confirmation: return "confirmation";
    default: return "custom";
  }
}

// Compares against MsgDlgTypeName for each type, so both directions share one set of names. The
// match is case-sensitive, and an unknown name gives nullopt.
std::optional<MsgDlgType> MsgDlgTypeFromName(const std::string& name) {
  for (MsgDlgType t : {MsgDlgType::Warning, MsgDlgType::Error, MsgDlgType::Information, MsgDlgType::Confirmation,
                       MsgDlgType::Custom})
    if (name == MsgDlgTypeName(t)) return t;
  return std::nullopt;
}

// mbHelp has no result of its own and gives mrNone, as does a value with several bits set.
ModalResult ButtonResult(MsgDlgButtons b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbClose: return mrClose;
    default: return mrNone;
  }
}

// The order comes from this list, not from the bit values or from how the caller combined them:
// mbCancel | mbYes gives Yes, then Cancel.
std::vector<MsgDlgButtons> ButtonsInOrder(MsgDlgButtons buttons) {
  std::vector<MsgDlgButtons> out;
  for (MsgDlgButtons b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
                          mbHelp, mbClose})
    if (buttons & b) out.push_back(b);
  return out;
}

// Prefers Cancel, then No, then OK, and otherwise takes the last button in display order. Yes with
// No gives mrNo; Abort, Retry and Ignore give mrIgnore. An empty set gives mrCancel.
ModalResult EscapeResult(MsgDlgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  if (buttons & mbOK) return mrOk;
  auto order = ButtonsInOrder(buttons);
  return order.empty() ? mrCancel : ButtonResult(order.back());
}

DialogCaptions& DialogTexts() {
  static DialogCaptions captions;
  return captions;
}

ModalResult MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int) {
  // Without this an empty set would produce a dialog with no button captions at all.
  if (buttons == 0) buttons = mbOK;
  const DialogCaptions& c = DialogTexts();
  MessageRequest r;
  r.Text = text;
  r.Type = type;
  r.Buttons = buttons;
  switch (type) {
    case MsgDlgType::Warning: r.Title = c.Warning; break;
    case MsgDlgType::Error: r.Title = c.Error; break;
    case MsgDlgType::Information: r.Title = c.Information; break;
    case MsgDlgType::Confirmation: r.Title = c.Confirmation; break;
    default: r.Title = App().Title(); break;
  }
  // Captions are matched to buttons by position alone, so a reader of the request has to walk
  // r.Buttons in the ButtonsInOrder order.
  for (MsgDlgButtons b : ButtonsInOrder(buttons)) r.ButtonCaptions.push_back(CaptionOf(c, b));
  rtl::BeforeModal(text);
  return App().GetPresenter().MessageDialog(r);
}

ModalResult MessageBox(const std::string& text, const std::string& title, MsgDlgType type, MsgDlgButtons buttons) {
  if (buttons == 0) buttons = mbOK;
  const DialogCaptions& c = DialogTexts();
  MessageRequest r;
  r.Text = text;
  r.Type = type;
  r.Buttons = buttons;
  r.Title = title;
  for (MsgDlgButtons b : ButtonsInOrder(buttons)) r.ButtonCaptions.push_back(CaptionOf(c, b));
  rtl::BeforeModal(text);
  return App().GetPresenter().MessageDialog(r);
}

void ShowMessage(const std::string& text) { MessageDlg(text, MsgDlgType::Custom, mbOK); }

std::vector<FileFilter> ParseFilter(const std::string& filter) {
  std::vector<FileFilter> out;
  if (filter.empty()) return out;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Parts are taken two at a time. "Text|*.x|Other" has three, so the second pair is "Other" with
  // an empty pattern.
  for (size_t i = 0; i < parts.size(); i += 2)
    out.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
  return out;
}

OpenDialog::OpenDialog(rtl::Component* owner) : rtl::Component(owner) {}

bool OpenDialog::Execute() {
  FileDialogRequest r;
  r.Kind = Kind();
  r.Title = Title;
  r.Filters = ParseFilter(Filter);
  r.FilterIndex = FilterIndex;
  r.DefaultExt = DefaultExt;
  r.FileName = FileName;
  r.InitialDir = InitialDir;
  r.Options = Options;
  rtl::BeforeModal(r.Title.empty() ? "the file dialog" : r.Title);
  FileDialogResult result = App().GetPresenter().FileDialog(r);
  // A cancelled dialog leaves FileName and FilterIndex as they were before the call.
  if (!result.Accepted) return false;
  std::string name = result.FileName;
  // Only the last path component is examined, so a dot in a folder name does not count. With
  // DefaultExt "txt" or ".txt", "notes" becomes "notes.txt", while "notes.old" is kept.
  if (!DefaultExt.empty() && !name.empty() && std::filesystem::path(name).extension().empty()) {
    std::string ext = DefaultExt[0] == '.' ? DefaultExt.substr(1) : DefaultExt;
    name += "." + ext;
  }
  FileName = name;
  FilterIndex = result.FilterIndex;
  return true;
}

std::string ClipboardObject::AsText() const { return App().GetPresenter().ClipboardText(); }

void ClipboardObject::SetAsText(const std::string& text) { App().GetPresenter().SetClipboardText(text); }

// Created on the first call and shared from then on. It holds no text itself; reads and writes go
// to the presenter.
ClipboardObject& Clipboard() {
  static ClipboardObject clipboard;
  return clipboard;
}

}  // namespace ui
