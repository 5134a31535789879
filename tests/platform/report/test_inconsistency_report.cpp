// A three-page listing of a neutral record set: a page header with a title, filled-in labels and
// column titles, detail rows whose memo stretches over several lines, a page footer with the print
// date and the page number, accents throughout. Laid out with the real fonts, written to PDF and read
// back with pdftotext.

#include <gtest/gtest.h>

#include <regex>

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Formats.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// Used as the document title, as the printed heading and as the text sought in the PDF, so all
// three must agree.
const char* const kTitle = "Relação de Ocorrências do Período";
// The tests expect exactly three pages, so changing this count or the length of the notes may
// change that number.
constexpr int kRows = 38;
// Row i has key 730001 + i, which lets the tests spot a lost, repeated or misplaced record by
// counting.
constexpr int kFirstKey = 730001;

// A4 portrait, margins 6.35 mm and 19.05 mm below.
struct ListingReport {
  // Builds the listing's bands once; owner and range stay outside the layout and enter it only
  // when the report is prepared.
  Report report;
  std::string owner = "ÓRGÃO DE CONFERÊNCIA E AVALIAÇÃO";
  std::string range = "14/03/2024 a 14/03/2024";

  ListingReport() {
    report.title = kTitle;
    report.page.margins = {6.35, 6.35, 6.35, 19.05};
    // 210 - 2 x 6.35 = 197.3 mm; full-width lines and the last column are measured from it.
    const double w = report.page.PrintableWidth();
    Font bold{"Arial", 8, true};
    Font plain{"Arial", 8};

    Band& header = report.AddBand(BandKind::PageHeader, 28);
    Label& title = header.AddLabel("lbTitle", 0, 1, w, 7, kTitle);
    title.font = {"Arial", 12, true};
    title.align = HAlign::Center;
    header.AddLabel("lbOwnerCaption", 0, 9, 16, 4.5, "Órgão:").font = bold;
    header.AddLabel("lbOwner", 17, 9, 150, 4.5, "").font = plain;
    header.AddLabel("lbRangeCaption", 0, 14, 16, 4.5, "Período:").font = bold;
    header.AddLabel("lbRange", 17, 14, 100, 4.5, "").font = plain;
    header.AddLine("lnHeaderTop", 0, 20, w, 0);
    struct Column {
      const char* name;
      const char* title;
      const char* field;
      double left, width;
      HAlign align;
    };
    // Title and value of a column share left edge, width and alignment, so one entry keeps them in
    // line across the two bands.
    const Column columns[] = {
        {"Group", "Grupo", "GROUP_NO", 0, 14, HAlign::Right},
        {"Date", "Data", "WHEN", 17, 18, HAlign::Left},
        {"Key", "Número", "KEY_NO", 36, 16, HAlign::Right},
        {"Kind", "Série", "KIND", 55, 14, HAlign::Left},
        {"Reference", "Referência", "REFERENCE", 70, 24, HAlign::Left},
    };
    // The loop below fills both bands, so the reference to the header must remain valid after this
    // band is added.
    Band& detail = report.AddBand(BandKind::Detail, 4.5);
    for (const Column& c : columns) {
      Label& t = header.AddLabel(std::string("lbCol") + c.name, c.left, 21.5, c.width, 4.5, c.title);
      t.font = bold;
      t.align = c.align;
      DataText& d = detail.AddDataText(std::string("db") + c.name, c.left, 0.5, c.width, 4, c.field,
                                       std::string(c.field) == "WHEN" ? "dd/mm/yyyy" : "");
      d.font = plain;
      d.align = c.align;
    }
    header.AddLabel("lbColNote", 96, 21.5, w - 96, 4.5, "Observação").font = bold;
    header.AddLine("lnHeaderBottom", 0, 26.5, w, 0);
    // 4 mm is only the designed height; long notes stretch the memo and, with it, the detail band.
    Memo& memo = detail.AddMemo("dbNote", 96, 0.5, w - 96, 4);
    memo.field = "NOTE";
    memo.font = plain;

    Band& footer = report.AddBand(BandKind::PageFooter, 9);
    footer.AddLine("lnFooter", 0, 1, w, 0);
    footer.AddLabel("lbProduct", 0, 2.5, 60, 4, "Listagem de ensaio").font = plain;
    footer.AddLabel("lbPrinted", 80, 2.5, 15, 4, "Emissão:").font = bold;
    footer.AddSystemVar("svDate", 96, 2.5, 22, 4, SystemVarKind::PrintDate).font = plain;
    footer.AddLabel("lbPage", 165, 2.5, 10, 4, "Pág.:").font = bold;
    SystemVar& page = footer.AddSystemVar("svPage", 176, 2.5, w - 176, 4, SystemVarKind::PageNumber);
    page.font = plain;
    page.align = HAlign::Right;

    // Fills the two labels left empty above. The callback keeps a pointer to this object, so a
    // ListingReport must not be copied or moved and then prepared after the first one is gone.
    report.beforePrint = [this](Report& r) {
      r.Find<Label>("lbOwner")->text = owner;
      r.Find<Label>("lbRange")->text = range;
    };
  }
};

std::string Note(int row) {
  std::string text = "Ocorrência registrada sem conferência na seção de análise técnica (número " +
                     std::to_string(row) + ")";
  if (row % 5 == 0) {  // far longer than one line, so the memo stretches over several
    for (int i = 0; i < 8; ++i)
      text += "; a revisão da ocorrência exige parecer técnico e a seção responsável está em avaliação";
    // The marker closes the long text, so finding it in the PDF proves that the end of the
    // stretched memo was printed. Row 5 ends in FIM-730006.
    text += " FIM-" + std::to_string(kFirstKey + row);
  }
  return text;
}

MemorySource Rows() {
  MemorySource source({"GROUP_NO", "WHEN", "KEY_NO", "KIND", "REFERENCE", "NOTE"});
  for (int i = 0; i < kRows; ++i)
    source.AddRow({1, rtl::Variant::FromDate(rtl::EncodeDate(2024, 3, 14)), kFirstKey + i, i % 2 ? "AB" : "CD",
                   "REF-" + std::to_string(5000 + i), Note(i)});
  return source;
}

// Turns each run of whitespace into one space, to match a note with its printed lines joined by
// single spaces.
std::string Squeeze(const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); }

class ListingReportTest : public testing::Test {
 protected:
  void SetUp() override {
    r.report.SetSource(&source);
    // A fixed print date keeps the footer the same on whatever day the test runs.
    r.report.SetPrintDateTime(rtl::EncodeDate(2024, 3, 14) + rtl::EncodeTime(16, 45, 0, 0));
    doc = r.report.Prepare();
  }
  ListingReport r;
  MemorySource source = Rows();
  Document doc;
};

}  // namespace

TEST_F(ListingReportTest, PageModelKeepsEveryRowAndTheWholeDescription) {
  ASSERT_EQ(doc.PageCount(), 3);
  int next = kFirstKey;
  std::string memo;
  for (const Page& page : doc.pages) {
    // The counter runs on across pages, so a key repeated or skipped at a page break fails here.
    for (const TextRun* key : page.RunsOf("dbKey")) EXPECT_EQ(key->text, std::to_string(next++));
    for (const TextRun* line : page.RunsOf("dbNote")) {
      // Joins the printed lines of all pages with single spaces, so that neither line wraps nor
      // page breaks inside a note affect the comparison with the source text.
      memo += (memo.empty() ? "" : " ") + line->text;
      // The body ends above the 19.05 mm margin and the 9 mm footer, at 268.95 mm; the small
      // addend absorbs floating-point error.
      EXPECT_LE(line->rect.Bottom(), 297 - 19.05 - 9 + 1e-6);
      EXPECT_LE(line->rect.Right(), 210 - 6.35 + 1e-6);
    }
  }
  EXPECT_EQ(next, kFirstKey + kRows);
  std::string all;
  for (int i = 0; i < kRows; ++i) all += (i ? " " : "") + Note(i);
  EXPECT_EQ(memo, Squeeze(all));
  // The last page is only partly filled, so the count does not hang on a millimetre.
  const auto& last = doc.pages.back().RunsOf("dbNote");
  EXPECT_LT(last.back()->rect.Bottom(), 200);
}

TEST_F(ListingReportTest, PdfReadsBackWithHeaderRowsAndFooterOnEveryPage) {
  const std::string path = report_test::TempPath("listing.pdf");
  ASSERT_TRUE(SavePdf(doc, path));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "3");
  EXPECT_EQ(report_test::PdfInfo(path, "Title"), kTitle);
  // A4 in points: 210 mm is 595.28 and 297 mm is 841.89, which pdfinfo's output is matched against
  // after rounding.
  EXPECT_NE(report_test::PdfInfo(path, "Page size").find("595 x 842"), std::string::npos);
  std::vector<std::string> pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), 3u);

  // The layout mode of pdftotext pads gaps with a varying number of spaces, hence " +" between
  // caption and value.
  const std::regex owner("Órgão: +ÓRGÃO DE CONFERÊNCIA E AVALIAÇÃO");
  const std::regex period("Período: +14/03/2024 a 14/03/2024");
  const std::regex columns("Grupo +Data +Número +Série +Referência +Observação");
  size_t keysSeen = 0;
  int next = kFirstKey;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string& text = pages[p];
    size_t titleAt = text.find(kTitle);
    ASSERT_NE(titleAt, std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, owner));
    ASSERT_TRUE(std::regex_search(text, m, period));
    ASSERT_TRUE(std::regex_search(text, m, columns));
    // m still holds the column-title match, the last one made; the footer search below overwrites
    // it, so the position is saved first.
    const size_t columnsAt = static_cast<size_t>(m.position(0));
    EXPECT_LT(titleAt, columnsAt);
    // The dot does not match a line break, so date and page number must stand on one line; \b
    // keeps page 1 from matching 10.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Emissão: +14/03/2024 .*Pág\\.: +" + std::to_string(p + 1) + "\\b")));
    const size_t footerAt = static_cast<size_t>(m.position(0));
    // The records of this page, in order, between the column titles and the footer.
    size_t at = columnsAt;
    for (;;) {
      std::smatch row;
      // The match refers into this string, so it needs a named copy that outlives the search.
      std::string rest = text.substr(at);
      if (!std::regex_search(rest, row, std::regex("\\n +1 +14/03/2024 +(\\d+) +(AB|CD) +REF-(\\d+) +Ocorrência registrada")))
        break;
      ASSERT_EQ(row[1].str(), std::to_string(next));
      // Checks that the reference belongs to the same record as the key: key 730004 goes with
      // REF-5003.
      EXPECT_EQ(std::stoi(row[3].str()), 5000 + next - kFirstKey);
      // The position is relative to rest, so it is added to at. The match stops inside the row's
      // first line, leaving the line break that the next search starts from.
      at += static_cast<size_t>(row.position(0) + row.length(0));
      ASSERT_LT(at, footerAt);
      ++next;
      ++keysSeen;
    }
  }
  EXPECT_EQ(keysSeen, static_cast<size_t>(kRows));
  // The long descriptions print whole, their ends included.
  std::string all = pages[0] + pages[1] + pages[2];
  // Every fifth row has a long note; rows 5 to 35 are checked by their end markers.
  for (int i = 5; i < kRows; i += 5) EXPECT_NE(all.find("FIM-" + std::to_string(kFirstKey + i)), std::string::npos) << i;
  EXPECT_NE(all.find("seção responsável está em avaliação"), std::string::npos);
}
