#pragma once
// Painting a laid-out Document with Qt: to a PDF file, to page images for a preview, and to any
// paged device (a QPrinter, also one that writes PDF). Text stays text: PDFs carry the fonts
// embedded, so the words can be searched and extracted.

#include <string>

#include <QImage>
#include <QPageLayout>

#include "platform/report/PageModel.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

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
