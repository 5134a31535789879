// The page model: where bands and items land, page breaks, stretching memos, groups, events.
// Text is measured with fixed widths (2 mm a character, 4 mm a line) so positions are exact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// Shared by every test that needs plain metrics, and called by SizedMeasurer too. Since the font
// plays no part in its widths, changing these two numbers changes nearly every expected position
// and line count below.
const MonospaceMeasurer kMono(2.0, 4.0);

// A4, 10 mm margins, a 20 mm page header and a 10 mm page footer: the body runs from 30 to 277 mm.
constexpr double kBodyTop = 30, kBodyBottom = 277;

// Builds text whose wrapping can be worked out by hand: numbered words of four characters, joined
// by single spaces. Four words with their three spaces take 19 characters, 38 mm, so a 40 mm memo
// holds four and a fifth would need 48 mm. Words(10) therefore gives lines of 4, 4 and 2 words.
std::string Words(int count, int first = 1) {
  std::string s;
  for (int i = first; i < first + count; ++i) {
    // Sixteen bytes hold the letter, the widest int with its sign and the closing zero.
    char w[16];
    std::snprintf(w, sizeof w, "w%03d", i);
    if (!s.empty()) s += ' ';
    s += w;
  }
  return s;
}

// The common report: one detail row of a key and a memo, between a page header and a page footer.
// The report is declared before the band references because their initialisers call AddBand on it,
// and members are initialised in order of declaration. The references and the source pointer
// belong to this very object, so a copy would still point into the original.
struct Fixture {
  Report report;
  MemorySource source{{"KEY", "GRP", "DESC"}};
  Band& header;
  Band& detail;
  Band& footer;

  Fixture()
      : header(report.AddBand(BandKind::PageHeader, 20)),
        detail(report.AddBand(BandKind::Detail, 5)),
        footer(report.AddBand(BandKind::PageFooter, 10)) {
    header.AddLabel("lbTitle", 0, 0, 100, 5, "Title");
    detail.AddDataText("dtKey", 0, 0, 20, 5, "KEY");
    // 40 mm: four words of "w001 " fit a line.
    detail.AddMemo("mmDesc", 30, 0, 40, 4).field = "DESC";
    // This text shows the page total, so even the run on page one depends on how many pages the
    // whole document takes.
    footer.AddSystemVar("svPage", 0, 0, 60, 5, SystemVarKind::PageOfPages);
    report.SetSource(&source);
    // A fixed moment keeps the date and time tests independent of the clock.
    report.SetPrintDateTime(rtl::EncodeDate(2024, 3, 14) + rtl::EncodeTime(9, 30, 5, 0));
  }
  // The key is the row count before the row is added, plus one, so keys run on over several calls:
  // Rows(2) and then Rows(3) give 1, 2 and 3, 4, 5. Rows added by hand count as well, which is why
  // tests that mix both ways write the next number themselves.
  void Rows(int count, const std::string& desc = "x", const char* group = "A") {
    for (int i = 0; i < count; ++i) source.AddRow({source.RowCount() + 1, group, desc});
  }
  Document Prepare() { return report.Prepare(&kMono); }
};

// Keys come out in page order and, within a page, in the order RunsOf gives them, so a record that
// was lost, repeated or moved out of order shows up when the list is compared.
std::vector<std::string> KeysOf(const Document& doc) {
  std::vector<std::string> keys;
  for (const Page& p : doc.pages)
    for (const TextRun* r : p.RunsOf("dtKey")) keys.push_back(r->text);
  return keys;
}

// Wrapping drops the blank where it breaks a line, so joining the lines with one space gives back
// the source text, as long as that text has single spaces and no word was cut. Lines of successive
// records are joined the same way.
std::string MemoText(const Document& doc, const std::string& item = "mmDesc") {
  std::string s;
  for (const Page& p : doc.pages)
    for (const TextRun* r : p.RunsOf(item)) s += (s.empty() ? "" : " ") + r->text;
  return s;
}

}  // namespace

TEST(ReportLayout, MemoStretchesItsBandAndMovesTheNextDown) {
  Fixture f;
  f.source.AddRow({1, "A", Words(10)});  // 3 lines
  f.source.AddRow({2, "A", "short"});
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  const Page& page = doc.pages[0];
  auto lines = page.RunsOf("mmDesc");
  // Three lines of the first record and one of the second, all under the same item name.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]->text, "w001 w002 w003 w004");
  EXPECT_EQ(lines[1]->text, "w005 w006 w007 w008");
  EXPECT_EQ(lines[2]->text, "w009 w010");
  EXPECT_DOUBLE_EQ(lines[0]->rect.top, kBodyTop);
  EXPECT_DOUBLE_EQ(lines[2]->rect.top, kBodyTop + 8);
  // The left margin plus the memo's own offset: item positions are relative to the printable area,
  // run positions to the paper.
  EXPECT_DOUBLE_EQ(lines[0]->rect.left, 10 + 30);
  // 5 mm band, memo 4 mm designed, 12 mm needed: the band grows by 8 mm.
  auto keys = page.RunsOf("dtKey");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_DOUBLE_EQ(keys[1]->rect.top, kBodyTop + 13);
  EXPECT_EQ(lines[3]->text, "short");
  EXPECT_DOUBLE_EQ(lines[3]->rect.top, kBodyTop + 13);
}

TEST(ReportLayout, DetailsBreakPagesWithHeaderAndFooterOnEach) {
  Fixture f;
  f.Rows(100);  // 49 rows of 5 mm fill the 247 mm body
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 3);
  std::vector<size_t> perPage;
  for (const Page& p : doc.pages) {
    perPage.push_back(p.RunsOf("dtKey").size());
    // Stops here when the title is absent, because the next line dereferences the same result.
    ASSERT_NE(p.FindText("Title"), nullptr) << p.number;
    EXPECT_DOUBLE_EQ(p.FindText("Title")->rect.top, 10);
    auto footer = p.RunsOf("svPage");
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0]->text, "Página " + std::to_string(p.number) + " de 3");
    EXPECT_DOUBLE_EQ(footer[0]->rect.top, kBodyBottom);
    // The bottom of the row's 5 mm band must not pass the start of the footer. The small tolerance
    // covers rounding in sums of doubles.
    for (const TextRun* r : p.RunsOf("dtKey")) EXPECT_LE(r->rect.top + 5, kBodyBottom + 1e-9);
  }
  // The 49th row ends at 30 + 245 = 275 mm. A 50th would end at 280 mm, past 277, so it opens the
  // next page. Two full pages take 98 rows and leave 2.
  EXPECT_EQ(perPage, (std::vector<size_t>{49, 49, 2}));
  auto keys = KeysOf(doc);
  ASSERT_EQ(keys.size(), 100u);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], std::to_string(i + 1));
  EXPECT_DOUBLE_EQ(doc.pages[1].RunsOf("dtKey")[0]->rect.top, kBodyTop);
}

// The last band needs 41 mm where 22 mm are left, but 41 is less than the 247 mm of an empty body,
// so it is not split: the old page gets none of its ten lines and the new one gets them all.
TEST(ReportLayout, StretchedBandThatFitsAPageMovesWhole) {
  Fixture f;
  f.Rows(45);                               // to 255 mm: 22 mm left
  f.source.AddRow({46, "A", Words(40)});    // 10 lines: a 41 mm band
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.pages[0].RunsOf("mmDesc").size(), 45u);
  auto moved = doc.pages[1].RunsOf("mmDesc");
  ASSERT_EQ(moved.size(), 10u);
  EXPECT_DOUBLE_EQ(moved[0]->rect.top, kBodyTop);
  EXPECT_EQ(doc.pages[1].RunsOf("dtKey")[0]->text, "46");
}

// A pushing memo moves what stands wholly below it, a second pusher below it included, and the band
// grows by both; what stands beside it stays, and a memo that only stretches moves nothing.
TEST(ReportLayout, PushingMemosMoveWhatStandsBelowThem) {
  // Runs the same layout with and without pushing, so that the two ways a band can grow are
  // compared on identical items.
  for (const bool pushes : {true, false}) {
    Fixture f;
    f.detail.height = 20;
    // Index 1 relies on the Fixture adding dtKey first and mmDesc second. The cast on the next
    // line is unchecked, so an item put in between would make it wrong.
    auto& memo = f.detail.Items()[1];  // mmDesc, 30..70 mm wide, 0..4 mm high
    static_cast<Memo&>(*memo).pushesBelow = pushes;
    // Starts at 2 mm, above the memo's designed bottom of 4 mm, so it does not stand wholly below
    // it and must keep its place in both runs.
    f.detail.AddLabel("lbBeside", 80, 2, 20, 4, "beside");
    Memo& second = f.detail.AddMemo("mmSecond", 30, 6, 40, 4);
    second.text = Words(8);  // two lines: 4 mm more
    second.pushesBelow = pushes;
    // Shares no horizontal space with the memos, which begin at 30 mm, yet it is pushed: only its
    // vertical position counts. Its top at 12 mm lies under both designed bottoms, 4 and 10 mm, so
    // it moves by 8 + 4 = 12 mm.
    f.detail.AddLabel("lbBelow", 0, 12, 20, 4, "below");
    f.source.AddRow({1, "A", Words(12)});  // three lines: 8 mm more
    // Printed for its key, whose position shows how tall the first band became.
    f.source.AddRow({2, "A", "x"});
    Document doc = f.Prepare();
    const Page& p = doc.pages[0];
    // The second memo moves by the growth of the first alone. Its own 4 mm of growth affects what
    // stands below it, not itself.
    const double grow = pushes ? 8 : 0;
    EXPECT_DOUBLE_EQ(p.RunsOf("lbBeside")[0]->rect.top, kBodyTop + 2);
    EXPECT_DOUBLE_EQ(p.RunsOf("mmSecond")[0]->rect.top, kBodyTop + 6 + grow);
    EXPECT_DOUBLE_EQ(p.RunsOf("lbBelow")[0]->rect.top, kBodyTop + 12 + (pushes ? 12 : 0));
    // The second record starts below the grown first one.
    EXPECT_DOUBLE_EQ(p.RunsOf("dtKey")[1]->rect.top, kBodyTop + 20 + (pushes ? 12 : 8)) << pushes;
  }
}

TEST(ReportLayout, MemoTallerThanAPageSplitsBetweenLines) {
  Fixture f;
  // A vertical rule along the left edge of its box, designed as tall as the band. It makes the
  // height of each printed part of the band visible.
  Line& rule = f.detail.AddLine("lnRule", 75, 0, 0, 5, LinePosition::Left);
  rule.stretchWithBand = true;
  f.Rows(10);                               // to 80 mm: 197 mm left, 49 lines
  std::string big = Words(400);             // 100 lines: a 401 mm band
  f.source.AddRow({11, "A", big});
  f.source.AddRow({12, "A", "after"});
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 2);
  // The joined text proves that the split neither lost nor repeated a line at the page change.
  EXPECT_EQ(MemoText(doc), "x x x x x x x x x x " + big + " after");
  auto first = doc.pages[0].RunsOf("mmDesc");
  auto second = doc.pages[1].RunsOf("mmDesc");
  // 197 mm hold 49 whole lines of 4 mm, 196 mm in all. The remaining 51 go to the next page,
  // followed by the one line of record 12.
  ASSERT_EQ(first.size(), 10u + 49u);
  ASSERT_EQ(second.size(), 51u + 1u);
  EXPECT_LE(first.back()->rect.Bottom(), kBodyBottom + 1e-9);
  EXPECT_DOUBLE_EQ(second[0]->rect.top, kBodyTop);  // the rest starts at the top of the body
  // The key prints with the start of its record only; the next record follows the rest.
  EXPECT_EQ(KeysOf(doc), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(doc.pages[1].RunsOf("dtKey")[0]->text, "12");
  // The first part used 196 of the 401 mm, so 205 mm are left: 51 lines and the 1 mm that the band
  // has under its memo. The next record starts below that.
  EXPECT_DOUBLE_EQ(doc.pages[1].RunsOf("dtKey")[0]->rect.top, kBodyTop + 205);
  // The rule follows the band on both pages.
  auto ruleOn = [](const Page& p) {
    std::vector<LineRun> out;
    // The rule stands at 10 + 75 = 85 mm. Comparing exactly works because these sums of small
    // whole numbers have no rounding error in a double.
    for (const LineRun& l : p.lines)
      if (l.x1 == 85 && l.x2 == 85) out.push_back(l);
    return out;
  };
  auto r1 = ruleOn(doc.pages[0]), r2 = ruleOn(doc.pages[1]);
  ASSERT_EQ(r1.size(), 11u);  // ten short records and the first part
  EXPECT_DOUBLE_EQ(r1.back().y1, 80);
  // The first part ends with its last whole line at 276 mm, not at the body's end at 277 mm.
  EXPECT_DOUBLE_EQ(r1.back().y2, 80 + 196);
  // The rest of the split record and the short record after it.
  ASSERT_EQ(r2.size(), 2u);
  EXPECT_DOUBLE_EQ(r2[0].y1, kBodyTop);
  EXPECT_DOUBLE_EQ(r2[0].y2, kBodyTop + 205);
}

// A band that must split could still leave its top rule on a page where no line of text fits. Here
// the whole start of the record has to go to the next page instead.
TEST(ReportLayout, SplitLeavesNoBareRulesAtThePageFoot) {
  Fixture f;
  f.detail.frameTop = true;
  for (const auto& item : f.detail.Items()) item->top = 0.5;  // the texts sit below the rule
  f.Rows(49);                                   // to 275 mm: 2 mm left, less than a line
  f.source.AddRow({50, "A", Words(400)});       // taller than a page: it must split
  Document doc = f.Prepare();
  // Page two takes 61 lines at most, since 0.5 + 61 × 4 = 244.5 mm fits in 247 and another line
  // would not. The other 39 of the 100 lines need a third page.
  ASSERT_EQ(doc.PageCount(), 3);
  // Counts rules by their height on the page, with a tolerance because the positions are sums of
  // doubles.
  auto rulesAt = [](const Page& p, double y) {
    return std::count_if(p.lines.begin(), p.lines.end(), [&](const LineRun& l) { return std::fabs(l.y1 - y) < 1e-9; });
  };
  // 275 mm is where record 50 would have begun. The rule of record 49 lies at 270 mm and does not
  // count here.
  EXPECT_EQ(rulesAt(doc.pages[0], 275), 0);
  EXPECT_EQ(rulesAt(doc.pages[1], kBodyTop), 1);
  EXPECT_EQ(doc.pages[1].RunsOf("dtKey").at(0)->text, "50");
  std::string expected;
  for (int i = 0; i < 49; ++i) expected += "x ";
  EXPECT_EQ(MemoText(doc), expected + Words(400));
}

// Without stretching, the designed box sets the limit: 8 mm hold two lines, so the third line of
// Words(12) is not printed. With auto size the width follows the text and the alignment decides
// which edge stays: "abc" takes 6 mm, so aligned right it starts at 40 - 6 = 34 mm, and "abcd"
// centred starts at (40 - 8) / 2 = 16 mm, both plus the 10 mm margin.
TEST(ReportLayout, NonStretchingTextsKeepTheirBox) {
  struct Case {
    const char* name;
    bool stretch;
    bool autoSize;
    HAlign align;
    std::string text;
    size_t lines;
    double left, width;
  };
  const Case cases[] = {
      {"memo off: two lines fit 8 mm", false, false, HAlign::Left, Words(12), 2, 10, 40},
      {"auto size left", false, true, HAlign::Left, "abc", 1, 10, 6},
      {"auto size right keeps the right edge", false, true, HAlign::Right, "abc", 1, 10 + 34, 6},
      {"auto size centre", false, true, HAlign::Center, "abcd", 1, 10 + 16, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no page header and no source, so the detail band prints once, at the top margin.
    Report report;
    Band& band = report.AddBand(BandKind::Detail, 10);
    Memo& memo = band.AddMemo("m", 0, 0, 40, 8);
    memo.text = c.text;
    memo.stretch = c.stretch;
    memo.wordWrap = !c.autoSize;
    memo.autoSize = c.autoSize;
    memo.align = c.align;
    Document doc = report.Prepare(&kMono);
    auto runs = doc.pages.at(0).RunsOf("m");
    ASSERT_EQ(runs.size(), c.lines);
    EXPECT_DOUBLE_EQ(runs[0]->rect.left, c.left);
    EXPECT_DOUBLE_EQ(runs[0]->rect.width, c.width);
  }
}

// Calls BreakLines directly, without a report. At 2 mm a character, 12 mm hold six characters, so
// "um dois" with seven must break there, while at 14 mm it fits exactly: a line may fill the width
// to the end. A word longer than the line is cut into full pieces.
TEST(ReportLayout, WrapsAtSpacesAndCutsLongWords) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  // CR, LF and the pair CR LF count as one break each. An empty line between two breaks is kept, a
  // break at the very end adds no line, leading blanks stay, and an empty text gives no lines at
  // all.
  const Case cases[] = {
      {"um dois tres", 12, {"um", "dois", "tres"}},
      {"um dois", 14, {"um dois"}},
      {"abcdefghij", 8, {"abcd", "efgh", "ij"}},
      {"ação çãoé", 8, {"ação", "çãoé"}},  // characters, not bytes
      {"a\r\nb\nc\rd", 100, {"a", "b", "c", "d"}},
      {"a\n\nb\n", 100, {"a", "", "b"}},
      {"  lead", 100, {"  lead"}},
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BreakLines(c.text, c.width, Font{}, kMono, true), c.lines);
  }
}

TEST(ReportLayout, GroupsPrintHeaderAndFooterWhenTheKeyChanges) {
  Fixture f;
  Group& g = f.report.AddGroup("GRP", 6, 6);
  g.Header().AddDataText("dtGrpHead", 0, 0, 40, 5, "GRP");
  g.Footer().AddDataText("dtGrpFoot", 0, 0, 40, 5, "GRP");
  // The footer reads the group's last record, although the source has moved on.
  int footerRecords = 0;
  // Runs once per printed group footer, during Prepare. The counter is captured by reference, so
  // it has to outlive that call.
  g.Footer().beforePrint = [&](Band& band) { footerRecords += band.Owner().Value("KEY").AsInteger(); };
  f.Rows(2, "x", "A");
  f.Rows(3, "x", "B");
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  std::string text = doc.pages[0].PlainText();
  // Items of one band at the same height share a line here, joined by a blank, as in "1 x".
  EXPECT_EQ(text, "Title\nA\n1 x\n2 x\nA\nB\n3 x\n4 x\n5 x\nB\nPágina 1 de 1\n");
  // Key 2 closes group A and key 5 closes group B. A footer that read the record the source had
  // moved on to would add 3 for group A.
  EXPECT_EQ(footerRecords, 2 + 5);
}

TEST(ReportLayout, GroupOnNewPageAndHeaderReprinted) {
  Fixture f;
  Group& g = f.report.AddGroup("GRP", 6, 0);
  // Applies between groups: the first one still starts on page one, with no empty page before it.
  g.newPage = true;
  g.Header().AddDataText("dtGrpHead", 0, 0, 40, 5, "GRP");
  f.Rows(3, "x", "A");
  f.Rows(60, "x", "B");  // continues on a third page
  Document doc = f.Prepare();
  // Page one holds group A alone. On page two the 6 mm header leaves 241 mm, room for 48 rows, and
  // the other 12 rows of B make the third page.
  ASSERT_EQ(doc.PageCount(), 3);
  auto head = [&](int p) { return doc.pages[static_cast<size_t>(p)].RunsOf("dtGrpHead"); };
  ASSERT_EQ(head(0).size(), 1u);
  EXPECT_EQ(head(0)[0]->text, "A");
  ASSERT_EQ(head(1).size(), 1u);
  EXPECT_EQ(head(1)[0]->text, "B");
  ASSERT_EQ(head(2).size(), 1u);  // reprinted where the group goes on
  EXPECT_EQ(head(2)[0]->text, "B");
  EXPECT_DOUBLE_EQ(head(2)[0]->rect.top, kBodyTop);
  EXPECT_DOUBLE_EQ(doc.pages[2].RunsOf("dtKey")[0]->rect.top, kBodyTop + 6);
  EXPECT_EQ(doc.pages[0].RunsOf("dtKey").size(), 3u);
  // Reprinting the header repeats no record: 3 + 60 keys.
  EXPECT_EQ(KeysOf(doc).size(), 63u);
}

TEST(ReportLayout, GroupHeaderKeepsWithItsFirstRecord) {
  Fixture f;
  Group& g = f.report.AddGroup("GRP", 6, 0);
  g.Header().AddDataText("dtGrpHead", 0, 0, 40, 5, "GRP");
  f.Rows(47, "x", "A");  // 6 + 235 = 241 mm: 6 mm left, the header fits but its record does not
  f.Rows(1, "x", "B");
  Document doc = f.Prepare();
  // The header alone would fill the last 6 mm exactly. With its 5 mm record it needs 11 mm, so
  // both move.
  ASSERT_EQ(doc.PageCount(), 2);
  auto head = doc.pages[1].RunsOf("dtGrpHead");
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(head[0]->text, "B");
  EXPECT_DOUBLE_EQ(head[0]->rect.top, kBodyTop);
}

// The summary follows the last record directly when it fits. When it does not, it gets a page of
// its own that carries no records.
TEST(ReportLayout, SummaryAtTheEndOrOnANewPage) {
  for (int rows : {3, 48}) {
    SCOPED_TRACE(rows);
    Fixture f;
    f.report.AddBand(BandKind::Summary, 10).AddLabel("lbTotal", 0, 0, 50, 5, "Total");
    f.Rows(rows);
    Document doc = f.Prepare();
    const Page& last = doc.pages.back();
    ASSERT_NE(last.FindText("Total"), nullptr);
    if (rows == 3) {
      EXPECT_EQ(doc.PageCount(), 1);
      // Three rows of 5 mm stand above it.
      EXPECT_DOUBLE_EQ(last.FindText("Total")->rect.top, kBodyTop + 15);
    } else {  // 240 mm of records leave 7 mm
      EXPECT_EQ(doc.PageCount(), 2);
      EXPECT_TRUE(last.RunsOf("dtKey").empty());
      EXPECT_DOUBLE_EQ(last.FindText("Total")->rect.top, kBodyTop);
    }
  }
}

TEST(ReportLayout, FirstAndLastPageOptionsOfHeaderAndFooter) {
  Fixture f;
  f.header.printOnFirstPage = false;
  f.footer.printOnLastPage = false;
  // Added after the other bands and yet printed first: the kind of a band decides its place, not
  // the order of the calls.
  f.report.AddBand(BandKind::Title, 8).AddLabel("lbReportTitle", 0, 0, 50, 5, "Only once");
  f.Rows(60);
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.pages[0].FindText("Title"), nullptr);
  EXPECT_NE(doc.pages[1].FindText("Title"), nullptr);
  ASSERT_NE(doc.pages[0].FindText("Only once"), nullptr);
  EXPECT_DOUBLE_EQ(doc.pages[0].FindText("Only once")->rect.top, 10);  // no header above it
  EXPECT_EQ(doc.pages[1].FindText("Only once"), nullptr);
  EXPECT_EQ(doc.pages[0].RunsOf("svPage").size(), 1u);
  EXPECT_TRUE(doc.pages[1].RunsOf("svPage").empty());
  // With the header left out its 20 mm are not reserved either. The title band takes 10 to 18 mm
  // and the records follow at once.
  EXPECT_DOUBLE_EQ(doc.pages[0].RunsOf("dtKey")[0]->rect.top, 18);
}

// A source without rows is not the same as no source: the detail band does not print at all. The
// option chooses between one page of header and footer and a document with no pages.
TEST(ReportLayout, EmptySourcePrintsFrameOrNothing) {
  for (bool printIfEmpty : {true, false}) {
    SCOPED_TRACE(printIfEmpty);
    Fixture f;
    f.report.printIfEmpty = printIfEmpty;
    Document doc = f.Prepare();
    if (!printIfEmpty) {
      EXPECT_EQ(doc.PageCount(), 0);
      // There is no page to look at in this case, so the checks below would index an empty list.
      continue;
    }
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.pages[0].PlainText(), "Title\nPágina 1 de 1\n");
  }
}

// Without a source the field cannot be looked up, and the data text prints nothing instead of
// raising. With a source, an unknown field does raise, as MissingFieldRaises shows.
TEST(ReportLayout, WithoutSourceTheDetailPrintsOnce) {
  Report report;
  Band& detail = report.AddBand(BandKind::Detail, 10);
  detail.AddLabel("lb", 0, 0, 50, 5, "once");
  detail.AddDataText("dt", 0, 5, 50, 5, "ANY");
  Document doc = report.Prepare(&kMono);
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.pages[0].PlainText(), "once\n");
}

TEST(ReportLayout, EventsSetTextsAndHideItems) {
  Fixture f;
  Label& company = f.header.AddLabel("pplbEmpresa", 50, 0, 60, 5, "");
  // The report's event runs before the header is laid out, so the text set here already shows on
  // page one. The lookup succeeds although the case of the name differs.
  f.report.beforePrint = [](Report& r) { r.Find<Label>("PPLBEMPRESA")->text = "ACME LTDA"; };
  Label& pageLabel = f.header.AddLabel("lbPageHook", 120, 0, 40, 5, "");
  // Runs for the header of each page, at a time when PageNumber() already gives the number of the
  // page being started.
  f.header.beforePrint = [&](Band& b) { pageLabel.text = "p" + std::to_string(b.Owner().PageNumber()); };
  // Records with an even key print without their description.
  f.report.FindItem("mmDesc")->beforePrint = [](Item& item) {
    // Assigns both outcomes. The flag belongs to the item and stays as it was left, so setting
    // just false would hide the memo for the records that follow as well.
    item.visible = item.Parent().Owner().Value("KEY").AsInteger() % 2 == 1;
  };
  f.Rows(52);
  Document doc = f.Prepare();
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.pages[0].RunsOf("pplbEmpresa").at(0)->text, "ACME LTDA");
  // Events change the report's own items, so the new text is still there after Prepare.
  EXPECT_EQ(company.text, "ACME LTDA");
  EXPECT_EQ(doc.pages[0].RunsOf("lbPageHook").at(0)->text, "p1");
  EXPECT_EQ(doc.pages[1].RunsOf("lbPageHook").at(0)->text, "p2");
  // Half of the 52 keys are odd. The sum over both pages keeps the check independent of where the
  // page breaks.
  EXPECT_EQ(doc.pages[0].RunsOf("mmDesc").size() + doc.pages[1].RunsOf("mmDesc").size(), 26u);
  EXPECT_THROW(f.report.Value("KEY"), rtl::Exception);  // only while preparing
}

// A format is applied according to the type of the value: numbers and dates follow it, a text
// passes through a numeric format unchanged and Null shows nothing.
TEST(ReportLayout, DataTextsThroughDisplayFormats) {
  struct Case {
    rtl::Variant value;
    const char* format;
    const char* shown;
  };
  // The raw currency value counts ten-thousandths, so -98765432100 stands for -9876543.21, and the
  // part after the semicolon formats it because it is negative.
  const Case cases[] = {
      {1234.5, "##,###,##0.00", "1.234,50"},
      {rtl::Currency::FromRaw(-98765432100), "#,0.00;-#,0.00", "-9.876.543,21"},
      {42, "000000", "000042"},
      {rtl::Variant::FromDate(rtl::EncodeDate(2024, 3, 14)), "dd/mm/yyyy", "14/03/2024"},
      {rtl::Variant::FromDate(rtl::EncodeDate(2024, 3, 14)), "", "14/03/2024"},
      {rtl::Variant::Null(), "##0.00", ""},
      {"texto", "##0.00", "texto"},
      {2.5, "", "2,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    MemorySource source({"V"});
    source.AddRow({c.value});
    Report report;
    // The lower-case name must find the column "V".
    report.AddBand(BandKind::Detail, 5).AddDataText("dt", 0, 0, 80, 5, "v", c.format);
    report.SetSource(&source);
    Document doc = report.Prepare(&kMono);
    auto runs = doc.pages.at(0).RunsOf("dt");
    // An empty text may come out as no run at all, so both outcomes are read as an empty string.
    EXPECT_EQ(runs.empty() ? std::string() : runs[0]->text, c.shown);
  }
}

TEST(ReportLayout, FieldDisplayTextWhenNoFormatIsGiven) {
  MemorySource source({"VALOR"});
  // The format is set on the source, under a name in another case. The data text has none of its
  // own, so it takes this one.
  source.SetDisplayFormat("valor", "R$ #,0.00");
  source.AddRow({1500.0});
  Report report;
  report.AddBand(BandKind::Detail, 5).AddDataText("dt", 0, 0, 80, 5, "VALOR");
  report.SetSource(&source);
  EXPECT_EQ(report.Prepare(&kMono).pages.at(0).RunsOf("dt").at(0)->text, "R$ 1.500,00");
}

TEST(ReportLayout, SystemVariables) {
  struct Case {
    SystemVarKind kind;
    const char* format;
    const char* shown;
  };
  const Case cases[] = {
      {SystemVarKind::PrintDate, "", "14/03/2024"},
      {SystemVarKind::PrintTime, "", "09:30:05"},
      {SystemVarKind::PrintDateTime, "", "14/03/2024 09:30:05"},
      {SystemVarKind::PrintDate, "dd 'de' mmmm 'de' yyyy", "14 de março de 2024"},
      {SystemVarKind::PageNumber, "", "1"},
      {SystemVarKind::PageNumber, "000", "001"},
      {SystemVarKind::PageCount, "", "2"},
      {SystemVarKind::PageOfPages, "{page}/{pages}", "1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Fixture f;
    f.header.AddSystemVar("sv", 100, 0, 80, 5, c.kind, c.format);
    // Sixty rows make two pages, so that the page count differs from the page number on page one,
    // where the text is read.
    f.Rows(60);
    Document doc = f.Prepare();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.pages[0].RunsOf("sv").at(0)->text, c.shown);
  }
}

// Bytes that cannot be decoded leave the image out and do not disturb the rest: no exception, and
// the label beside it still prints. With KeepAspect a 40 × 20 picture in a 30 mm square becomes 30
// × 15 mm and is centred, so its top is 10 + (30 - 15) / 2 = 17.5 mm.
TEST(ReportLayout, ImagesAndBadImages) {
  struct Case {
    const char* name;
    std::string bytes;
    ImageFit fit;
    bool printed;
    RectMm rect;
  };
  const Case cases[] = {
      {"png stretched", report_test::ImageBytes(40, 20, Qt::red), ImageFit::Stretch, true, {10, 10, 30, 30}},
      {"bmp keeping its aspect", report_test::ImageBytes(40, 20, Qt::red, "BMP"), ImageFit::KeepAspect, true, {10, 17.5, 30, 15}},
      {"jpeg", report_test::ImageBytes(20, 20, Qt::blue, "JPEG"), ImageFit::KeepAspect, true, {10, 10, 30, 30}},
      {"not a picture", "GIF89a? no, garbage", ImageFit::Stretch, false, {}},
      {"truncated png", report_test::ImageBytes(40, 20, Qt::red).substr(0, 30), ImageFit::Stretch, false, {}},
      {"no bytes", "", ImageFit::Stretch, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report report;
    Band& band = report.AddBand(BandKind::PageHeader, 40);
    Image& logo = band.AddImage("QRImage1", 0, 0, 30, 30);
    logo.bytes = c.bytes;
    logo.fit = c.fit;
    band.AddLabel("lb", 40, 0, 50, 5, "after the logo");
    Document doc = report.Prepare(&kMono);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_NE(doc.pages[0].FindText("after the logo"), nullptr);
    ASSERT_EQ(doc.pages[0].images.size(), c.printed ? 1u : 0u);
    if (c.printed) {
      EXPECT_EQ(doc.pages[0].images[0].rect, c.rect);
      // Must hold before the next line reads the picture through the pointer.
      ASSERT_TRUE(doc.pages[0].images[0].picture);
      EXPECT_GT(doc.pages[0].images[0].picture->Width(), 0);
    }
  }
}

// The same tolerance for images read from a field: a broken blob and a Null give no image, while
// the good one in the first record prints.
TEST(ReportLayout, ImageFromARecordBlob) {
  MemorySource source({"LOGO"});
  source.AddRow({rtl::Variant::FromBlob(report_test::ImageBytes(8, 8, Qt::green))});
  source.AddRow({rtl::Variant::FromBlob("broken")});
  source.AddRow({rtl::Variant::Null()});
  Report report;
  report.AddBand(BandKind::Detail, 10).AddImage("img", 0, 0, 10, 10).field = "LOGO";
  report.SetSource(&source);
  Document doc = report.Prepare(&kMono);
  ASSERT_EQ(doc.pages.at(0).images.size(), 1u);
  EXPECT_DOUBLE_EQ(doc.pages[0].images[0].rect.top, 10);
}

TEST(ReportLayout, BandsBackgroundsAndFramesCoverTheStretchedHeight) {
  Fixture f;
  f.detail.background = Color::Silver();
  f.detail.frameBottom = true;
  f.source.AddRow({1, "A", Words(10)});
  Document doc = f.Prepare();
  const Page& page = doc.pages.at(0);
  ASSERT_EQ(page.shapes.size(), 1u);
  // The width is that of the printable area, 210 - 20 = 190 mm, not that of the items. The height
  // is the stretched one, 5 + (12 - 4) = 13 mm, so the background is sized after the memo has been
  // measured.
  EXPECT_EQ(page.shapes[0].rect, (RectMm{10, kBodyTop, 190, 13}));
  EXPECT_TRUE(page.shapes[0].filled);
  EXPECT_EQ(page.shapes[0].fill, Color::Silver());
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_DOUBLE_EQ(page.lines[0].y1, kBodyTop + 13);
}

TEST(ReportLayout, LandscapeWidensThePrintableArea) {
  Report report;
  report.page.orientation = Orientation::Landscape;
  report.AddBand(BandKind::PageFooter, 10).AddLabel("lb", 0, 0, 20, 5, "foot");
  Document doc = report.Prepare(&kMono);
  EXPECT_DOUBLE_EQ(doc.setup.Width(), 297);
  EXPECT_DOUBLE_EQ(doc.setup.PrintableWidth(), 277);
  // The paper height is now 210 mm. The footer stands on the bottom margin, so its top is found
  // from the paper's lower edge.
  EXPECT_DOUBLE_EQ(doc.pages.at(0).FindText("foot")->rect.top, 210 - 10 - 10);
}

TEST(ReportLayout, NamesAreUniqueAndFoundWithoutRegardToCase) {
  Report report;
  Band& band = report.AddBand(BandKind::Detail, 5);
  Label& label = band.AddLabel("QRLabel1", 0, 0, 10, 5, "x");
  EXPECT_EQ(report.FindItem("qrlabel1"), &label);
  // The name exists but belongs to a Label, and asking for another type gives null.
  EXPECT_EQ(report.Find<DataText>("QRLABEL1"), nullptr);
  // Names must be unique in the whole report, not just in their band, and case does not make them
  // differ.
  EXPECT_THROW(report.AddBand(BandKind::Summary, 5).AddLabel("qrLABEL1", 0, 0, 1, 1, ""), rtl::Exception);
  // Asking for a second detail band returns the existing one, and as the next line shows, the
  // height given last applies to it.
  EXPECT_EQ(&report.AddBand(BandKind::Detail, 7), &band);  // one detail band
  EXPECT_DOUBLE_EQ(band.height, 7);
  band.Remove(label);
  EXPECT_EQ(report.FindItem("QRLabel1"), nullptr);
}

// The wrong field name is accepted while the report is built. The error comes from Prepare, when
// the value is asked for.
TEST(ReportLayout, MissingFieldRaises) {
  MemorySource source({"A"});
  source.AddRow({1});
  Report report;
  report.AddBand(BandKind::Detail, 5).AddDataText("dt", 0, 0, 10, 5, "B");
  report.SetSource(&source);
  EXPECT_THROW(report.Prepare(&kMono), rtl::EDatabaseError);
}

namespace {

// Widths that follow the font's size, so that a smaller size is seen to fit: at 10 pt a character
// is 2 mm wide.
class SizedMeasurer : public TextMeasurer {
 public:
  double Width(std::string_view utf8, const Font& font) const override {
    // Scales in proportion to the size: at 5 pt a character is 1 mm wide, so a box holds twice as
    // many as at 10 pt.
    return kMono.Width(utf8, font) * font.size / 10.0;
  }
  // Stays the same for all sizes, so that the width alone decides whether a text fits.
  double LineHeight(const Font&) const override { return 4.0; }
};
const SizedMeasurer kSized;

}  // namespace

// A text never runs into its neighbour: it is cut at its box's edge, whole characters; a number
// (and a text that asks for it) prints in a smaller size that fits instead, since an amount cut
// short would read as another amount.
TEST(ReportLayout, TextsWiderThanTheirBoxAreCutAndNumbersPrintSmaller) {
  struct Case {
    const char* what;
    // Adds the item under test, named "t", to the band. A function lets the table mix labels and
    // data texts.
    std::function<TextItem&(Band&)> add;
    std::string shown;
    double size;  // points
  };
  const std::string amount = "1.234.567.890.123,45";  // 20 characters: 40 mm at 10 pt
  auto dataText = [](const char* field, const char* format) {
    return [=](Band& b) -> TextItem& { return b.AddDataText("t", 10, 0, 20, 4, field, format); };
  };
  // The inner function copies the text and the flags, because it is called after this one has
  // returned.
  auto label = [](std::string text, HAlign align, bool shrink, bool autoSize = false) {
    return [=](Band& b) -> TextItem& {
      Label& l = b.AddLabel("t", 10, 0, 20, 4, text);
      l.align = align;
      l.shrinkToFit = shrink;
      l.autoSize = autoSize;
      return l;
    };
  };
  // The box is 20 mm wide, ten characters at 10 pt. The amount needs twice that and prints at 5
  // pt. The 18 digits take 19.8 mm at 5.5 pt and would take 21.6 mm at 6 pt. In "Metalúrgi
  // Ipiranga" the tenth character is a blank, so nine remain.
  const Case cases[] = {
      {"a text that fits prints whole", label("Aços Ltda", HAlign::Left, false), "Aços Ltda", 10},
      {"a longer one is cut at the edge", label("Metalúrgica Ipiranga", HAlign::Left, false), "Metalúrgic", 10},
      {"also when aligned right", label("Metalúrgica Ipiranga", HAlign::Right, false), "Metalúrgic", 10},
      {"no blank is left at the cut", label("Metalúrgi Ipiranga", HAlign::Left, false), "Metalúrgi", 10},
      {"an auto-sized text takes its width", label("Metalúrgica Ipiranga", HAlign::Left, false, true),
       "Metalúrgica Ipiranga", 10},
      {"a 13-digit amount prints whole, smaller", dataText("VALOR", "##,##0.00"), amount, 5},
      {"a number without a format as well", dataText("CHAVE", ""), "123456789012345678", 5.5},
      {"a text of digits is a text: cut", dataText("NUMERO", ""), "1234567890", 10},
      {"a label that asks to shrink", label(amount, HAlign::Right, true), amount, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Report report;
    MemorySource source({"VALOR", "CHAVE", "NUMERO"});
    // The last two values look alike, but one is an integer and the other a text. The type of the
    // value, not its characters, decides between shrinking and cutting.
    source.AddRow({rtl::Variant(rtl::Currency::FromDouble(1234567890123.45)),
                   rtl::Variant(static_cast<int64_t>(123456789012345678)), rtl::Variant("123456789012345678901")});
    report.SetSource(&source);
    Band& band = report.AddBand(BandKind::Detail, 5);
    // The neighbour begins 1 mm after the right edge of the box under test, which ends at 30 mm.
    band.AddLabel("vizinho", 31, 0, 20, 4, "next");
    c.add(band);
    const Document doc = report.Prepare(&kSized);
    const TextRun& run = *doc.pages.at(0).RunsOf("t").at(0);
    EXPECT_EQ(run.text, c.shown);
    EXPECT_DOUBLE_EQ(run.font.size, c.size);
    // Tells the auto-sized case from the others by its result: its 20 characters at 10 pt make a
    // 40 mm run, while the others stay within the 20 mm box.
    if (run.rect.width <= 20 + 1e-9) {  // an auto-sized text has a box of its own width
      EXPECT_LE(run.rect.left + kSized.Width(run.text, run.font), 10 + 10 + 20 + 1e-9) << "ends inside its box";
    } else {
      EXPECT_DOUBLE_EQ(run.rect.width, kSized.Width(run.text, run.font));
    }
  }
}

// The print date and time follow the session's formats unless the report gives its own.
TEST(ReportLayout, PrintDateAndTimeFollowTheSessionsFormats) {
  struct Case {
    const char* shortDate;
    const char* longTime;
    char dateSeparator;
    const char* shown;
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "hh:nn:ss", '/', "14/03/2024 09:30:05"},
      {"yyyy-mm-dd", "hh:nn", '-', "2024-03-14 09:30"},
      {"mm/dd/yyyy", "h:nn:ss", '/', "03/14/2024 9:30:05"},
  };
  // The formats are global to the program. This copy puts them back after each case, so that other
  // tests see them as they were.
  const rtl::FormatSettings kept = rtl::Formats();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    rtl::Formats().ShortDateFormat = c.shortDate;
    rtl::Formats().LongTimeFormat = c.longTime;
    // The slash in a date format stands for this separator, so even the report's own "dd/mm/yyyy"
    // prints as 14-03-2024 when it is a dash.
    rtl::Formats().DateSeparator = c.dateSeparator;
    Fixture f;
    f.header.AddSystemVar("sv", 100, 0, 80, 5, SystemVarKind::PrintDateTime);
    f.header.AddSystemVar("svDado", 100, 5, 80, 5, SystemVarKind::PrintDateTime, "dd/mm/yyyy");
    f.Rows(1);
    const Document doc = f.Prepare();
    // Restored as soon as Prepare is done and before the checks, so a failed check cannot leave
    // the changed formats behind. The texts in the document are already fixed by then.
    rtl::Formats() = kept;
    EXPECT_EQ(doc.pages[0].RunsOf("sv").at(0)->text, c.shown);
    // Compares just the first six characters, "14-03-" for example: enough to show the order of
    // day and month and the separator.
    EXPECT_EQ(doc.pages[0].RunsOf("svDado").at(0)->text.substr(0, 6), std::string("14") + c.dateSeparator + "03" + c.dateSeparator)
        << "a format of the report's own is kept";
  }
}
