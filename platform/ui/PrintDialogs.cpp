/*
 * Routes a print dialog to the function registered for the current presenter, and answers the
 * headless presenter's dialogs from a queue of expected copies. Both maps are keyed by presenter
 * address, so an entry must be removed, with an empty shower or ForgetPrintDialogs, before that
 * address can belong to another presenter. The caller's printer and copies change only when the
 * dialog is accepted.
 */
#include "platform/ui/PrintDialogs.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/Presenter.h"

namespace ui {

namespace {

std::map<const Presenter*, PrintDialogShower>& Showers() {
  static std::map<const Presenter*, PrintDialogShower> showers;
  return showers;
}

std::map<const HeadlessPresenter*, std::unique_ptr<HeadlessPrintDialogs>>& Headless() {
  static std::map<const HeadlessPresenter*, std::unique_ptr<HeadlessPrintDialogs>> dialogs;
  return dialogs;
}

}  // namespace

void SetPrintDialogShower(const Presenter* presenter, PrintDialogShower shower) {
  if (shower) Showers()[presenter] = std::move(shower);
  else Showers().erase(presenter);
}

bool ExecutePrintDialog(std::string& printer, int& copies, std::string* outputFile) {
  auto it = Showers().find(CurrentPresenter());
  if (it == Showers().end()) return true;
  PrintDialogShower shower = it->second;  // the dialog may outlive the entry
  // A count below 1 is offered as 1, and a null outputFile as an empty name.
  const PrintDialogResult result = shower({printer, std::max(1, copies), outputFile ? *outputFile : ""});
  if (!result.Accepted) return false;
  printer = result.Printer;
  copies = std::max(1, result.Copies);
  if (outputFile && !result.OutputFile.empty()) *outputFile = result.OutputFile;
  return true;
}

HeadlessPrintDialogs& HeadlessPrintDialogs::Expect(int copies) {
  expected_.push_back(std::max(1, copies));
  return *this;
}

HeadlessPrintDialogs& HeadlessPrintDialogs::ExpectCancel() {
  // Zero cannot clash with a real answer, because Expect raises its count to at least 1.
  expected_.push_back(0);
  return *this;
}

std::optional<PrintDialogResult> HeadlessPrintDialogs::Answer(const PrintDialogRequest& r) {
  seen_.push_back(r);
  if (!expected_.empty()) {
    const int copies = expected_.front();
    expected_.erase(expected_.begin());
    return PrintDialogResult{copies > 0, r.Printer, copies > 0 ? copies : r.Copies, r.OutputFile};
  }
  if (OnPrintDialog) return OnPrintDialog(r);
  return std::nullopt;
}

size_t HeadlessPrintDialogs::DropPending() {
  const size_t n = expected_.size();
  expected_.clear();
  return n;
}

HeadlessPrintDialogs& PrintDialogsOf(HeadlessPresenter& presenter) {
  // The map holds pointers, so the returned reference stays valid until ForgetPrintDialogs erases
  // the entry.
  std::unique_ptr<HeadlessPrintDialogs>& d = Headless()[&presenter];
  if (!d) d = std::make_unique<HeadlessPrintDialogs>();
  return *d;
}

void ForgetPrintDialogs(const HeadlessPresenter* presenter) { Headless().erase(presenter); }

}  // namespace ui
