#pragma once
// Painting a laid-out Document with Qt: to a PDF file, to page images for a preview, and to any
// paged device (a QPrinter, also one that writes PDF). Text stays text: PDFs carry the fonts
// embedded, so the words can be searched and extracted. The layer's Qt side: the headers above it
// name no Qt type.

#include <memory>
#include <string>

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include "platform/report/PageModel.h"
#include "platform/report/Printer.h"

class QPainter;

namespace report {

struct PictureImage {
  QImage image;
};

// A print job's paged device (a QPrinter, a QPdfWriter) as PrintDevice() hands it out.
class QtPrintTarget : public PrintTarget {
 public:
  explicit QtPrintTarget(std::unique_ptr<QPagedPaintDevice> device) : device_(std::move(device)) {}
  QPagedPaintDevice& Device() { return *device_; }

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
};

// The QFont the renderer and the Qt measurer use for a report font.
QFont ToQFont(const Font& font);

// The whole paper, no device margins: the model already holds the report's margins.
QPageLayout ToPageLayout(const PageSetup& setup);

// Paints one page with its top-left at the painter's origin, at pxPerMm device pixels per mm.
void PaintPage(const Page& page, QPainter& painter, double pxPerMm);

// Writes the pages to a PDF file; false, and no file, for a document without pages.
// Raises rtl::EInOutError when the file cannot be written.
bool SavePdf(const Document& doc, const std::string& path);

// Page index from 0, at dpi dots per inch (96 is 100% on a common screen); white paper.
// Raises rtl::Exception for an index outside the pages.
QImage RenderPageImage(const Document& doc, int pageIndex, double dpi);

// Sends pages fromPage..toPage (from 1; 0 for the first / last) to the device, setting its page
// layout first. False when there is nothing to print; raises rtl::EInOutError when the device
// refuses to start (no printer, unwritable file).
bool PrintDocument(const Document& doc, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);

}  // namespace report
