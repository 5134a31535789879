#include "platform/report/Printer.h"

#include <cstdlib>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/report/Render.h"
#include "platform/report/Report.h"

namespace report {

PrintDeviceFactory& PrintDevice() {
  static PrintDeviceFactory factory = []() -> std::unique_ptr<QPagedPaintDevice> {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    // A workstation without a printer (the host's end-to-end runs) prints into that PDF file.
    if (const char* pdf = std::getenv("VELOR_PRINTER_PDF"); pdf && *pdf) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromLocal8Bit(pdf));
    }
    return printer;
  };
  return factory;
}

namespace {

std::unique_ptr<QPagedPaintDevice> NewDevice(const std::string& jobName) {
  std::unique_ptr<QPagedPaintDevice> device = PrintDevice() ? PrintDevice()() : nullptr;
  if (auto* printer = dynamic_cast<QPrinter*>(device.get()); printer && !jobName.empty())
    printer->setDocName(QString::fromStdString(jobName));  // the print job's name in the queue
  return device;
}

}  // namespace

bool PrintOnPrinter(const Document& doc, const std::string& jobName) {
  std::unique_ptr<QPagedPaintDevice> device = NewDevice(jobName);
  return device && PrintDocument(doc, *device);
}

bool PrintOnPrinter(Report& report, const std::string& jobName) {
  // No device, no layout: the report's events do not run for nothing.
  std::unique_ptr<QPagedPaintDevice> device = NewDevice(jobName);
  return device && report.Print(*device);
}

}  // namespace report
