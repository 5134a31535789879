// Painting the page model: page images for the preview, PDF files and a PDF printer.

#include <gtest/gtest.h>

#include <filesystem>

#include <QPrinter>

#include "platform/report/Printer.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TextosDesenhados.h"

using namespace report;

namespace {

// Three pages; each record's text says where it is, and the header carries a red logo.
struct ThreePages {
  Report report;
  MemorySource source{{"N"}};
  // The counts asserted below rest on these heights. Header and footer take 28 mm of each page, so
  // even without vertical margins at most 26 records of 10 mm fit on a 297 mm sheet, and 60
  // records need three pages. Changing a band height or the row count can move "Registro 60" off
  // the third page.
  ThreePages() {
    Band& header = report.AddBand(BandKind::PageHeader, 20);
    header.AddImage("QRImage1", 0, 0, 40, 15).bytes = report_test::ImageBytes(40, 15, Qt::red);
    header.AddLabel("QRLabel1", 50, 0, 140, 8, "Listagem de Títulos").align = HAlign::Right;
    header.AddLine("ln", 0, 18, 190, 0);
    Band& detail = report.AddBand(BandKind::Detail, 10);
    detail.AddDataText("dtN", 0, 0, 100, 10, "N").font.size = 14;
    report.AddBand(BandKind::PageFooter, 8).AddSystemVar("sv", 0, 0, 100, 5, SystemVarKind::PageOfPages);
    for (int i = 1; i <= 60; ++i) source.AddRow({"Registro " + std::to_string(i)});
    // Only the address is handed over, and layout reads it later, when Prepare or ExportPdf runs.
    // The source must therefore outlive the report's use, and a copied ThreePages would still
    // point at the first object's rows.
    report.SetSource(&source);
  }
};

// Counts the pixels whose grey value is in the darker half of 0 to 255. The area must lie inside
// the image, since the coordinates are not clipped here.
int DarkPixels(const QImage& image, const QRect& area) {
  int n = 0;
  // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
  // both loops; an area of height 10 from top 0 ends at row 9.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

}  // namespace

TEST(ReportRender, PageImagesAtAnyZoom) {
  ThreePages t;
  Document doc = t.report.Prepare();
  ASSERT_EQ(doc.PageCount(), 3);
  for (double dpi : {48.0, 96.0, 150.0}) {
    SCOPED_TRACE(dpi);
    QImage image = RenderPageImage(doc, 1, dpi);
    // Converts the model's millimetres to pixels, at 25.4 mm to the inch. At 96 dpi k is about
    // 3.78, so A4 comes out as qRound(793.7) = 794 by qRound(1122.5) = 1123 pixels.
    const double k = dpi / 25.4;
    EXPECT_EQ(image.width(), qRound(210 * k));
    EXPECT_EQ(image.height(), qRound(297 * k));
    // The logo is red where the model put it; the first record's text is dark; the margins are white.
    const ImageRun& logo = doc.pages[1].images.at(0);
    // Samples the middle of the logo, where neither rounding of its position nor smoothing at its
    // edges can change the colour.
    QColor c = image.pixelColor(qRound((logo.rect.left + logo.rect.width / 2) * k), qRound((logo.rect.top + logo.rect.height / 2) * k));
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
    const TextRun* first = doc.pages[1].RunsOf("dtN").at(0);
    QRect textArea(qRound(first->rect.left * k), qRound(first->rect.top * k), qRound(40 * k), qRound(first->rect.height * k));
    EXPECT_GT(DarkPixels(image, textArea), 10);
    // The strip is 9 mm wide over the full height, so it must hold no dark pixel at any of the
    // three zooms.
    EXPECT_EQ(DarkPixels(image, QRect(0, 0, qRound(9 * k), image.height())), 0);
  }
  // Page indexes start at 0, so 3 is the first one past the end of a three-page document. Both
  // ends must raise rather than give an empty image.
  EXPECT_THROW(RenderPageImage(doc, 3, 96), rtl::Exception);
  EXPECT_THROW(RenderPageImage(doc, -1, 96), rtl::Exception);
}

TEST(ReportRender, PdfKeepsAccentedTextAsText) {
  ThreePages t;
  t.report.title = "Listagem de Títulos";
  const std::string path = report_test::TempPath("three.pdf");
  // ExportPdf lays the report out itself, so the title and the bands have to be set before the
  // call, and no Prepare is needed.
  ASSERT_TRUE(t.report.ExportPdf(path));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "3");
  auto pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    EXPECT_NE(pages[p].find("Listagem de Títulos"), std::string::npos);
    EXPECT_NE(pages[p].find("Página " + std::to_string(p + 1) + " de 3"), std::string::npos);
  }
  // The line break is part of the match: without it "Registro 10", which also starts with this
  // text, would satisfy the check.
  EXPECT_NE(pages[0].find("Registro 1\n"), std::string::npos);
  EXPECT_NE(pages[2].find("Registro 60"), std::string::npos);
  // A picture and nothing drawn as outlines: the page's fonts are embedded text fonts.
  std::string fonts = report_test::Run("pdffonts '" + path + "'");
  EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;  // Arial's metrics
  // pdfimages lists embedded pictures one per row with "image" as their type, so a match shows
  // that the logo went in as a bitmap.
  EXPECT_NE(report_test::Run("pdfimages -list '" + path + "'").find("image"), std::string::npos);
}

TEST(ReportRender, LandscapePdf) {
  ThreePages t;
  t.report.page.orientation = Orientation::Landscape;
  const std::string path = report_test::TempPath("landscape.pdf");
  ASSERT_TRUE(t.report.ExportPdf(path));
  // The size is in points, 72 to the inch: 297 mm is 842 and 210 mm is 595, here with the long
  // side as the width.
  EXPECT_NE(report_test::PdfInfo(path, "Page size").find("842 x 595"), std::string::npos);
}

TEST(ReportRender, PrintsToAPdfPrinterWithAPageRange) {
  ThreePages t;
  Document doc = t.report.Prepare();
  const std::string path = report_test::TempPath("printer.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  // The range is counted from 1 and includes both ends, unlike RenderPageImage's index from 0: 2
  // to 3 means doc.pages[1] and doc.pages[2].
  ASSERT_TRUE(PrintDocument(doc, printer, 2, 3));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "2");
  auto pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), 2u);
  // Page numbers were fixed when the document was prepared, so a partial print still says "2 de 3"
  // on its first sheet and does not count again from 1.
  EXPECT_NE(pages[0].find("Página 2 de 3"), std::string::npos);
  EXPECT_NE(pages[1].find("Página 3 de 3"), std::string::npos);
  EXPECT_NE(report_test::PdfInfo(path, "Page size").find("595 x 842"), std::string::npos);
  // A range that ends before it starts selects no page, which is reported as false and not as an
  // exception.
  EXPECT_FALSE(PrintDocument(doc, printer, 3, 2));
}

// The workstation's printer as windows reach it: the chosen device gets the job and its name; a
// factory that gives no device prints nothing and runs no layout.
TEST(ReportRender, PrintsOnThePrinterItIsGiven) {
  // PrintDevice() gives access to a factory shared by the whole process. The destructor puts it
  // back even when an ASSERT leaves the test early; otherwise later tests would call a lambda
  // whose captured path no longer exists.
  struct Restore {
    PrintDeviceFactory saved = PrintDevice();
    ~Restore() { PrintDevice() = saved; }
  } restore;
  ThreePages t;
  const std::string path = report_test::TempPath("default-printer.pdf");
  // Removes what an earlier run may have left, so that the checks on the file can only pass on
  // output written now.
  std::filesystem::remove(path);
  PrintDevice() = [&]() -> std::unique_ptr<PrintTarget> {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QString::fromStdString(path));
    // The target takes ownership of the printer, and the caller owns the target.
    return std::make_unique<QtPrintTarget>(std::move(p));
  };
  int layouts = 0;
  // beforePrint runs once for each layout, which makes the counter show whether a print call laid
  // the report out.
  t.report.beforePrint = [&](Report&) { ++layouts; };
  ASSERT_TRUE(PrintOnPrinter(t.report, "Três páginas"));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "3");
  EXPECT_EQ(report_test::PdfInfo(path, "Title"), "Três páginas");
  std::filesystem::remove(path);
  ASSERT_TRUE(PrintOnPrinter(t.report.Prepare()));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "3");

  // An empty pointer stands for having no printer. The report overload must ask for the device
  // before it lays anything out, or the count below would be 2.
  PrintDevice() = [] { return std::unique_ptr<PrintTarget>(); };
  layouts = 0;
  EXPECT_FALSE(PrintOnPrinter(t.report, "x"));
  EXPECT_FALSE(PrintOnPrinter(t.report.Prepare()));
  EXPECT_EQ(layouts, 1);  // only the Prepare above
}

TEST(ReportRender, NothingToPrintWritesNothing) {
  Report report;
  MemorySource empty({"N"});
  // With this off, a source without rows makes ExportPdf return false before a file is created,
  // even though the page header has something to show.
  report.printIfEmpty = false;
  report.AddBand(BandKind::PageHeader, 10).AddLabel("lb", 0, 0, 10, 5, "x");
  report.SetSource(&empty);
  const std::string path = report_test::TempPath("empty.pdf");
  std::filesystem::remove(path);
  EXPECT_FALSE(report.ExportPdf(path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReportRender, BadImageStillGivesAPdf) {
  Report report;
  Band& header = report.AddBand(BandKind::PageHeader, 20);
  // The bytes begin with the PNG signature but hold no image data after it, so the picture is
  // recognised by its start and still cannot be decoded. The label beside it has to survive.
  header.AddImage("QRImage1", 0, 0, 40, 15).bytes = "\x89PNG\r\n\x1a\n but nothing after";
  header.AddLabel("lb", 50, 0, 100, 8, "Sem logotipo");
  const std::string path = report_test::TempPath("badimage.pdf");
  ASSERT_TRUE(report.ExportPdf(path));
  auto pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Sem logotipo"), std::string::npos);
}

TEST(ReportRender, UnwritablePdfRaises) {
  Report report;
  report.AddBand(BandKind::Detail, 10).AddLabel("lb", 0, 0, 10, 5, "x");
  // A file that cannot be created raises, while false is kept for a report with nothing to print.
  // Callers can thus tell the two apart.
  EXPECT_THROW(report.ExportPdf("/nonexistent-folder/x.pdf"), rtl::EInOutError);
}

// A printer or a file that cannot be started says so in the session's language, naming the file.
TEST(ReportRender, APrintThatCannotStartSaysSoInTheSessionsLanguage) {
  struct Restore {
    int was = rtl::MessageLanguage();
    ~Restore() { rtl::SetMessageLanguage(was); }
  } restore;
  Report report;
  report.AddBand(BandKind::Detail, 10).AddLabel("lb", 0, 0, 10, 5, "x");
  // Laid out once, outside the loop, because only the start of printing depends on the language
  // being tested.
  const Document doc = report.Prepare();
  const struct {
    int language;
    const char* printing;
    const char* file;
  } cases[] = {
      {1, "Não foi possível iniciar a impressão", "Não foi possível criar o arquivo PDF /nonexistent-folder/x.pdf"},
      {2, "No se pudo iniciar la impresión", "No se pudo crear el archivo PDF /nonexistent-folder/x.pdf"},
      {3, "Cannot start printing", "Cannot create the PDF file /nonexistent-folder/x.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    rtl::SetMessageLanguage(c.language);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/printer.pdf"));
    try {
      PrintDocument(doc, printer);
      // Reached only if nothing was raised; without it a print that wrongly succeeded would pass
      // unnoticed.
      ADD_FAILURE() << "printed";
    } catch (const rtl::EInOutError& e) {
      EXPECT_EQ(e.Message(), c.printing);
    }
    try {
      report.ExportPdf("/nonexistent-folder/x.pdf");
      ADD_FAILURE() << "written";
    } catch (const rtl::EInOutError& e) {
      EXPECT_EQ(e.Message(), c.file);
    }
  }
}

// A line the layout fitted to its box (an amount made smaller, a label that just fits) is painted
// whole at every screen resolution the preview paints at, though a screen's glyphs run wider than
// the layout measured them; only the paper's resolution paints them at their measure.
TEST(ReportRender, ALineThatFitsItsBoxIsPaintedWholeAtEveryResolution) {
  Report report;
  Band& band = report.AddBand(BandKind::Detail, 10);
  Label& total = band.AddLabel("lbTotal", 20, 0, 18, 4, "10.000.000.054.548,09");
  total.font = {"Arial", 7, true};
  total.align = HAlign::Right;
  // The bold amount is too wide for its 18 mm box at 7 points, so the layout has to reduce the
  // font and keep the text whole.
  total.shrinkToFit = true;
  Label& nome = band.AddLabel("lbNome", 60, 0, 30, 4, "Metalúrgica Ipiranga Ltda");
  nome.font = {"Arial", 7};
  nome.width = QtMeasurer().Width(nome.text, nome.font);  // no room to spare
  const Document doc = report.Prepare();
  // Confirms that the amount was shrunk and not cut. The loop below also recognises the runs by
  // their full text, so a shortened one would not be found there.
  ASSERT_EQ(doc.pages.at(0).RunsOf("lbTotal").at(0)->text, total.text);
  for (int dpi = 24; dpi <= 300; ++dpi) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    int seen = 0;
    for (const testsupport::TextoDesenhado& d : testsupport::TextosDesenhados(doc, 0, dpi)) {
      if (d.text != total.text && d.text != nome.text) continue;
      ++seen;
      EXPECT_TRUE(d.Inteiro()) << d.text << ": glyphs " << d.glyphs.left() << ".." << d.glyphs.right() << ", clip "
                               << d.clip.left() << ".." << d.clip.right();
    }
    // Both lines must have been met at this resolution; otherwise the check inside the loop could
    // pass simply by never running.
    EXPECT_EQ(seen, 2);
  }
}
