#pragma once
// The print dialog: the printer to print on and how many copies. The presenter of the module's
// application object shows it through the shower it registered when it was made: the Qt
// presenter shows Qt's own print dialog; the headless presenter takes the answers its test or
// script gives, in order, and any print dialog nobody expected is one of its failures.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class HeadlessPresenter;
class Presenter;

struct PrintDialogRequest {
  std::string Printer;  // the one offered ("" the workstation's default)
  int Copies = 1;
  std::string OutputFile;  // the PDF file that printing writes in place of a printer ("" none)
};

struct PrintDialogResult {
  bool Accepted = false;
  std::string Printer;  // "" the workstation's default
  int Copies = 1;
  std::string OutputFile;  // the PDF file as chosen ("" as offered)
};

using PrintDialogShower = std::function<PrintDialogResult(const PrintDialogRequest&)>;

// A presenter's shower; an empty one when the presenter goes.
void SetPrintDialogShower(const Presenter* presenter, PrintDialogShower shower);

// Shows the print dialog offering 'printer' and 'copies'; true when the person chose to print,
// with both as chosen (copies at least 1). A presenter without a print dialog prints as offered.
// With outputFile naming the PDF file that stands in for the printer, the dialog names it too,
// and it comes back as the person left it.
bool ExecutePrintDialog(std::string& printer, int& copies, std::string* outputFile = nullptr);

// The answers of a headless presenter's print dialogs.
class HeadlessPrintDialogs {
 public:
  // The next print dialog prints this many copies on the printer it offers, or is cancelled.
  HeadlessPrintDialogs& Expect(int copies = 1);
  HeadlessPrintDialogs& ExpectCancel();
  // Consulted when nothing is expected (the host's script runner answers from its steps here);
  // nullopt: it has nothing either, which is a failure.
  std::function<std::optional<PrintDialogResult>(const PrintDialogRequest&)> OnPrintDialog;
  const std::vector<PrintDialogRequest>& Seen() const { return seen_; }
  size_t Pending() const { return expected_.size(); }

  // The presenter's side: the answer to one dialog, or nullopt when nobody gave one.
  std::optional<PrintDialogResult> Answer(const PrintDialogRequest& request);
  // Expectations nothing consumed, dropped.
  size_t DropPending();

 private:
  std::vector<PrintDialogRequest> seen_;
  std::vector<int> expected_;  // copies; 0 for a cancel
};

// The print dialogs of that headless presenter (made with it, gone with it).
HeadlessPrintDialogs& PrintDialogsOf(HeadlessPresenter& presenter);
// The headless presenter's own clean-up.
void ForgetPrintDialogs(const HeadlessPresenter* presenter);

}  // namespace ui
