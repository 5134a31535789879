#pragma once
// Printing on the workstation's printer, for windows and reports that print without naming the
// toolkit's devices. A caller (a test) may choose another device, such as one that writes a PDF.

#include <functional>
#include <memory>
#include <string>

#include "platform/report/PageModel.h"

namespace report {

class Report;

// A print job's destination: the workstation's printer, a PDF file, or a device of the renderer's
// (Render.h).
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
};
std::unique_ptr<PrintTarget> PdfPrintTarget(const std::string& path);  // high resolution, A4

// Where printing goes: the default printer (A4, portrait) unless replaced; with the environment
// variable VELOR_PRINTER_PDF set, a PDF file of that path stands in for the printer. A target is created per
// print job and freed after it; a factory may return none (nothing is printed).
using PrintDeviceFactory = std::function<std::unique_ptr<PrintTarget>()>;
PrintDeviceFactory& PrintDevice();
// The PDF file that VELOR_PRINTER_PDF puts in the printer's place ("" when there is none).
std::string PrinterPdfFile();

// Prints the document on a new device of PrintDevice(); on a printer the job is named 'jobName'.
// False when there is no device or nothing to print; raises rtl::EInOutError as PrintDocument.
bool PrintOnPrinter(const Document& doc, const std::string& jobName = "");

// What a print dialog chose: the printer ("" the default one) and the number of copies, each a
// whole run of the pages, one after the other; and where a PDF file stands in for the printer, which.
struct PrintChoice {
  std::string printer;
  int copies = 1;
  std::string file;  // the PDF file written in the printer's place, as chosen ("" the device's own)
};
// Lays the report out, then as above, on the printer and in the copies chosen.
bool PrintOnPrinter(Report& report, const std::string& jobName, const PrintChoice& choice = {});

}  // namespace report
