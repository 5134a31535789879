/*
 * Paints report pages with Qt, turning the model's millimetres into device pixels with one factor,
 * k, for both axes. SavePdf and PrintDocument set the device's page layout and then go through
 * PaintPages, which runs the painter over a range of pages; RenderPageImage paints a single page
 * straight into an image. All of them end in PaintPage, so the PDF, the printer and the preview
 * show the same drawing.
 */
#include "platform/report/Render.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "platform/report/TextMeasure.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace report {

namespace {

constexpr int kPdfDpi = 1200;

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b, c.a); }

// Coordinates stay fractional: at 1200 dpi k is about 47.24, so 10 mm become 472.4 pixels.
QRectF ToPx(const RectMm& r, double k) { return QRectF(r.left * k, r.top * k, r.width * k, r.height * k); }

// Has to agree with the millimetre sizes PageSetup uses, or the pages would not fit the paper
// chosen here.
QPageSize::PageSizeId PageSizeOf(Paper paper) {
  switch (paper) {
    case Paper::Letter: return QPageSize::Letter;
    case Paper::Legal: return QPageSize::Legal;
    case Paper::A4: break;
  }
  return QPageSize::A4;
}

// What the pages are painted into, and what a person reads when it cannot be started or finished.
struct Target {
  // Each holds the Portuguese, Spanish and English wording, in that order.
  rtl::Texts start, finish;
  std::string file;  // %1 of the texts
};

const Target kPrinting{{"Não foi possível iniciar a impressão", "No se pudo iniciar la impresión", "Cannot start printing"},
                       {"Não foi possível concluir a impressão", "No se pudo terminar la impresión",
                        "Cannot finish printing"},
                       ""};

Target PdfFile(const std::string& path) {
  return {{"Não foi possível criar o arquivo PDF %1", "No se pudo crear el archivo PDF %1",
           "Cannot create the PDF file %1"},
          {"Não foi possível concluir o arquivo PDF %1", "No se pudo terminar el archivo PDF %1",
           "Cannot finish the PDF file %1"},
          path};
}

// Pages from..to count from 1, both included. The caller must have set the page layout already,
// because the first page starts with painter.begin.
void PaintPages(const Document& doc, QPagedPaintDevice& device, int from, int to, const Target& target) {
  QPainter painter;
  if (!painter.begin(&device)) throw rtl::EInOutError(rtl::Localize(target.start, {target.file}));
  const double k = device.logicalDpiX() / kMmPerInch;
  for (int i = from; i <= to; ++i) {
    // begin has opened the first page, so three pages need two calls; another one would leave a
    // blank sheet.
    if (i > from) device.newPage();
    PaintPage(doc.pages[static_cast<size_t>(i - 1)], painter, k);
  }
  if (!painter.end()) throw rtl::EInOutError(rtl::Localize(target.finish, {target.file}));
}

// The layout measured each text to fit its box; a device whose glyphs come out a little wider (a
// screen's few pixels to a point) narrows the text into the box rather than cut off its ends.
void PaintText(QPainter& painter, const TextRun& t, double k) {
  int flags = Qt::AlignTop | Qt::TextSingleLine;
  flags |= t.align == HAlign::Right ? Qt::AlignRight : t.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  const QRectF box = ToPx(t.rect, k);
  const QString text = QString::fromStdString(t.text);
  // Measured for the painter's own device and current font, so PaintPage must set the font before
  // calling.
  const double wide = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
  // A box without width also goes this way, as it would give a scale of zero.
  if (wide <= box.width() || box.width() <= 0) {
    painter.drawText(box, flags, text);
    return;
  }
  painter.save();
  // Moving the origin first keeps the box's left edge in place while scaling. A text 200 pixels
  // wide in a box of 180 is drawn at 0.9 of its width and full height; the rectangle of 200
  // shrinks to exactly the box.
  painter.translate(box.topLeft());
  painter.scale(box.width() / wide, 1);
  painter.drawText(QRectF(0, 0, wide, box.height()), flags, text);
  painter.restore();
}

}  // namespace

QPageLayout ToPageLayout(const PageSetup& setup) {
  QPageLayout layout(QPageSize(PageSizeOf(setup.paper)),
                     setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // Puts the origin at the paper's corner, where the model's coordinates start.
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

void PaintPage(const Page& page, QPainter& painter, double k) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);

  for (const ShapeRun& s : page.shapes) {
    // Qt draws a pen of width 0 as a line one pixel wide, so no outline needs NoPen.
    painter.setPen(s.penWidth > 0 ? QPen(ToQColor(s.pen), s.penWidth * k) : QPen(Qt::NoPen));
    painter.setBrush(s.filled ? QBrush(ToQColor(s.fill)) : QBrush(Qt::NoBrush));
    QRectF r = ToPx(s.rect, k);
    switch (s.kind) {
      case ShapeKind::Rectangle: painter.drawRect(r); break;
      // The corners have a radius of 2 mm on any device.
      case ShapeKind::RoundRect: painter.drawRoundedRect(r, 2 * k, 2 * k); break;
      case ShapeKind::Ellipse: painter.drawEllipse(r); break;
    }
  }
  for (const ImageRun& i : page.images)
    if (i.picture) painter.drawImage(ToPx(i.rect, k), i.picture->Image().image);
  painter.setBrush(Qt::NoBrush);
  for (const LineRun& l : page.lines) {
    // The minimum of 0.05 mm keeps a width of 0 from becoming Qt's one-pixel pen, whose thickness
    // would depend on the device. Flat caps end the line exactly at its points.
    painter.setPen(QPen(ToQColor(l.color), std::max(l.width, 0.05) * k, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(l.x1 * k, l.y1 * k), QPointF(l.x2 * k, l.y2 * k));
  }
  for (const TextRun& t : page.texts) {
    if (t.text.empty()) continue;
    painter.setFont(ToQFont(t.font));
    painter.setPen(ToQColor(t.color));
    PaintText(painter, t, k);
  }
  painter.restore();
}

bool SavePdf(const Document& doc, const std::string& path) {
  // Returns before the writer exists, so no file is touched.
  if (doc.pages.empty()) return false;
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(kPdfDpi);
  writer.setPageLayout(ToPageLayout(doc.setup));
  writer.setTitle(QString::fromStdString(doc.title));
  writer.setCreator(QStringLiteral("Velor"));
  PaintPages(doc, writer, 1, doc.PageCount(), PdfFile(path));
  return true;
}

QImage RenderPageImage(const Document& doc, int pageIndex, double dpi) {
  if (pageIndex < 0 || pageIndex >= doc.PageCount())
    throw rtl::Exception("Page " + std::to_string(pageIndex + 1) + " does not exist; the report has " +
                         std::to_string(doc.PageCount()));
  if (dpi <= 0) throw rtl::Exception("The resolution of a page image must be positive");
  // A4 at 96 dpi gives 793.7 by 1122.5, rounded to 794 by 1123 pixels; a tiny resolution still
  // yields one pixel.
  const int w = std::max(1, static_cast<int>(std::lround(doc.setup.Width() * dpi / kMmPerInch)));
  const int h = std::max(1, static_cast<int>(std::lround(doc.setup.Height() * dpi / kMmPerInch)));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // Dots per metre: 96 dpi becomes 3780. Qt sizes fonts given in points by this, so it must be set
  // before painting.
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The factor comes from the rounded width, 794 / 210 for that A4 page, so the page spans the
  // image exactly.
  PaintPage(doc.pages[static_cast<size_t>(pageIndex)], painter, w / doc.setup.Width());
  painter.end();
  return image;
}

bool PrintDocument(const Document& doc, QPagedPaintDevice& device, int fromPage, int toPage) {
  const int count = doc.PageCount();
  // With five pages, 0..9 becomes 1..5, while a start at page 6 prints nothing and leaves the
  // device untouched.
  int from = fromPage <= 0 ? 1 : fromPage;
  int to = toPage <= 0 || toPage > count ? count : toPage;
  if (count == 0 || from > to) return false;
  device.setPageLayout(ToPageLayout(doc.setup));
  PaintPages(doc, device, from, to, kPrinting);
  return true;
}

}  // namespace report
