// A listing over several pages with the real fonts: a page header with a title and column titles,
// detail rows whose memo stretches over lines, a page footer with the page number, accents
// throughout. The page model keeps every row whole; the PDF reads back with pdftotext.

#include <gtest/gtest.h>

#include <regex>

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

constexpr const char* kTitle = "Lista de Ensaio com Acentuação";
constexpr int kRows = 40;
// Used for the band and again for the lowest position a memo line may reach, so the two cannot
// drift apart.
constexpr double kFooterHeight = 8;

// The mark at the end shows that the tail of a stretched memo was printed too. Words are joined by
// single blanks, so wrapped lines joined with a blank give the same text back.
std::string Note(int row) {
  std::string text = "Observação " + std::to_string(row);
  if (row % 4 == 0)  // far longer than a line: the memo stretches
    for (int i = 0; i < 6; ++i) text += " — uma frase comprida que não cabe numa linha só da coluna estreita";
  return text + " FIM-" + std::to_string(row);
}

// Builds and prepares the report anew for every test, so each one starts from its own finished
// document.
class Listing : public testing::Test {
 protected:
  void SetUp() override {
    report.title = kTitle;
    // The last value is the bottom margin, which the first test subtracts from the page height.
    report.page.margins = {10, 10, 10, 15};
    const double w = report.page.PrintableWidth();
    Band& header = report.AddBand(BandKind::PageHeader, 16);
    Label& title = header.AddLabel("title", 0, 1, w, 7, kTitle);
    title.font = {"Arial", 12, true};
    title.align = HAlign::Center;
    header.AddLabel("headKey", 0, 10, 20, 5, "Número").font = {"Arial", 8, true};
    header.AddLabel("headNote", 25, 10, 80, 5, "Observação").font = {"Arial", 8, true};
    Band& detail = report.AddBand(BandKind::Detail, 5);
    detail.AddDataText("key", 0, 0.5, 20, 4, "KEY", "").font = {"Arial", 8};
    Memo& memo = detail.AddMemo("note", 25, 0.5, 80, 4);
    memo.field = "NOTE";
    memo.font = {"Arial", 8};
    Band& footer = report.AddBand(BandKind::PageFooter, kFooterHeight);
    footer.AddLabel("pageCaption", w - 30, 2, 15, 4, "Página").font = {"Arial", 8};
    footer.AddSystemVar("page", w - 14, 2, 14, 4, SystemVarKind::PageNumber).font = {"Arial", 8};
    // Keys start at 1000 so that they have four digits, by which the PDF test recognises the start
    // of a row.
    for (int i = 0; i < kRows; ++i) source.AddRow({1000 + i, Note(i)});
    report.SetSource(&source);
    // Comes last, since it lays out the bands and rows as they stand at this moment.
    doc = report.Prepare();
  }
  Report report;
  MemorySource source{{"KEY", "NOTE"}};
  Document doc;
};

}  // namespace

TEST_F(Listing, PageModelKeepsEveryRowAndTheWholeMemoAboveTheFooter) {
  ASSERT_GE(doc.PageCount(), 2);
  // Runs on across the pages, so a row lost or repeated at a page break puts the following keys
  // out of step.
  int next = 1000;
  std::string memo;
  for (const Page& page : doc.pages) {
    SCOPED_TRACE("page " + std::to_string(page.number));
    EXPECT_NE(page.FindText(kTitle), nullptr);
    ASSERT_EQ(page.RunsOf("page").size(), 1u);
    EXPECT_EQ(page.RunsOf("page")[0]->text, std::to_string(page.number));
    for (const TextRun* key : page.RunsOf("key")) EXPECT_EQ(key->text, std::to_string(next++));
    for (const TextRun* line : page.RunsOf("note")) {
      memo += (memo.empty() ? "" : " ") + line->text;
      // The footer starts at 297 - 15 - 8 = 274 mm.
      EXPECT_LE(line->rect.Bottom(), 297 - 15 - kFooterHeight + 1e-6);
    }
  }
  EXPECT_EQ(next, 1000 + kRows);
  std::string all;
  for (int i = 0; i < kRows; ++i) all += (i ? " " : "") + Note(i);
  EXPECT_EQ(memo, all);
}

TEST_F(Listing, PdfReadsBackWithHeaderFooterAndRowsOnEveryPage) {
  const std::string path = report_test::TempPath("listing.pdf");
  ASSERT_TRUE(SavePdf(doc, path));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), std::to_string(doc.PageCount()));
  EXPECT_EQ(report_test::PdfInfo(path, "Title"), kTitle);
  const std::vector<std::string> pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), static_cast<size_t>(doc.PageCount()));
  int next = 1000;
  std::string all;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string& text = pages[p];
    EXPECT_NE(text.find(kTitle), std::string::npos);
    // Matching both titles with nothing but blanks between them shows that they were read from one
    // line.
    EXPECT_TRUE(std::regex_search(text, std::regex("Número +Observação")));
    // The word boundary keeps page 1 from matching a text such as "Página 12".
    EXPECT_TRUE(std::regex_search(text, std::regex("Página +" + std::to_string(p + 1) + "\\b")));
    std::smatch m;
    // Finds the rows one after another, going on with what follows each match. A row must start a
    // line, so digits inside a memo do not count. The suffix is turned into a new string before it
    // replaces the text it refers to.
    for (std::string rest = text; std::regex_search(rest, m, std::regex("(^|\\n) *(\\d{4}) +Observação (\\d+)")); rest = m.suffix()) {
      EXPECT_EQ(m[2].str(), std::to_string(next));
      // The number in the note must belong to the key on the same line: key 1007 goes with note 7.
      EXPECT_EQ(std::stoi(m[3].str()), next - 1000);
      ++next;
    }
    all += text;
  }
  // Guards the loop above, which would pass without checking anything if no row matched.
  EXPECT_EQ(next, 1000 + kRows);
  for (int i = 0; i < kRows; ++i) EXPECT_NE(all.find("FIM-" + std::to_string(i)), std::string::npos) << i;
}
