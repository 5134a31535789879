#include "platform/report/Printer.h"

#include <algorithm>
#include <cstdlib>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/report/Render.h"
#include "platform/report/Report.h"

namespace report {

std::string PrinterPdfFile() {
  const char* pdf = std::getenv("VELOR_PRINTER_PDF");
  return pdf ? pdf : "";
}

PrintDeviceFactory& PrintDevice() {
  static PrintDeviceFactory factory = []() -> std::unique_ptr<PrintTarget> {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    // A workstation without a printer (the host's end-to-end runs) prints into that PDF file.
    if (const std::string pdf = PrinterPdfFile(); !pdf.empty()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromLocal8Bit(pdf.c_str()));
    }
    return std::make_unique<QtPrintTarget>(std::move(printer));
  };
  return factory;
}

std::unique_ptr<PrintTarget> PdfPrintTarget(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  return std::make_unique<QtPrintTarget>(std::move(printer));
}

namespace {

// The target's device; a target of no device of ours prints nothing.
QPagedPaintDevice* NewDevice(std::unique_ptr<PrintTarget>& target, const std::string& jobName,
                             const std::string& printerName = "", const std::string& file = "") {
  target = PrintDevice() ? PrintDevice()() : nullptr;
  auto* qt = dynamic_cast<QtPrintTarget*>(target.get());
  if (!qt) return nullptr;
  if (auto* printer = dynamic_cast<QPrinter*>(&qt->Device())) {
    if (!jobName.empty()) printer->setDocName(QString::fromStdString(jobName));  // the job's name in the queue
    // A file that stands in for the printer stays that file, whatever printer was chosen.
    if (!printerName.empty() && printer->outputFormat() == QPrinter::NativeFormat)
      printer->setPrinterName(QString::fromStdString(printerName));
    // ... and is the file the print dialog named.
    if (!file.empty() && printer->outputFormat() == QPrinter::PdfFormat)
      printer->setOutputFileName(QString::fromLocal8Bit(file.c_str()));
  }
  return &qt->Device();
}

}  // namespace

bool PrintOnPrinter(const Document& doc, const std::string& jobName) {
  std::unique_ptr<PrintTarget> target;
  QPagedPaintDevice* device = NewDevice(target, jobName);
  return device && PrintDocument(doc, *device);
}

bool PrintOnPrinter(Report& report, const std::string& jobName, const PrintChoice& choice) {
  // No device, no layout: the report's events do not run for nothing.
  std::unique_ptr<PrintTarget> target;
  QPagedPaintDevice* device = NewDevice(target, jobName, choice.printer, choice.file);
  if (!device) return false;
  // The copies are pages of the job, so that a printer that cannot count copies, or a file in
  // its place, gets them all.
  Document doc = report.Prepare();
  const size_t pages = doc.pages.size();
  doc.pages.reserve(pages * static_cast<size_t>(std::max(choice.copies, 1)));
  for (int k = 1; k < choice.copies; ++k)
    for (size_t i = 0; i < pages; ++i) doc.pages.push_back(doc.pages[i]);
  return PrintDocument(doc, *device);
}

}  // namespace report
