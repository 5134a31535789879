// Dates on either side of the spreadsheets' phantom 29 February 1900 and before their first day,
// written by both writers and read back by openpyxl and xlrd.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ReadBack.h"
#include "platform/export/Sheet.h"
#include "platform/rtl/DateTime.h"

namespace {

using exporttest::Expected;
using xport::Cell;

// Day 0 is 30/12/1899. For 29/12/1899 06:00 the day is -1 and the time 0.25, which gives -1.25,
// where plain addition would give -0.75.
rtl::TDateTime At(int y, int m, int d, int hh = 0, int nn = 0) {
  rtl::TDateTime day = rtl::EncodeDate(y, m, d);
  rtl::TDateTime time = rtl::EncodeTime(hh, nn, 0, 0);
  // Before the epoch day the fraction still counts forward from midnight.
  return day < 0 ? day - time : day + time;
}

struct Case {
  const char* what;
  rtl::TDateTime value;
  Expected expected;
};

// Bold and alignment are left at their defaults, not bold and general, so a caption has to set
// them itself.
Expected AsText(std::string s) { return Expected{'s', 0, std::move(s), "General", true}; }
Expected AsDate(double serial, std::string format) { return Expected{'d', serial, "", std::move(format), true}; }

// kind serves as file extension, as the reader's command word and as the test's name; xlsx chooses
// the tolerances in ExpectCells.
struct Writer {
  const char* kind;
  std::function<void(const xport::Sheet&, const std::string&)> write;
  bool xlsx;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.kind; }

class LeapGap : public ::testing::TestWithParam<Writer> {};

TEST_P(LeapGap, DatesAroundTheGapReadBackWithTheirValues) {
  // From 1 March 1900 a TDateTime and a spreadsheet serial agree: 2 for 1 January plus 59 days is
  // 61. Before the gap they differ by one, 1 January being 2 here and 1 in the spreadsheet, so
  // those dates are expected as text. A time on day 0 stays a number, 0.5 for noon.
  const std::string dmy = "dd/mm/yyyy", stamp = "dd/mm/yyyy hh:mm:ss";
  const Case cases[] = {
      {"the last day before the gap", At(1900, 2, 28), AsText("28/02/1900")},
      {"its evening", At(1900, 2, 28, 18), AsText("28/02/1900 18:00:00")},
      {"the first day after the gap", At(1900, 3, 1), AsDate(61, dmy)},
      {"its morning", At(1900, 3, 1, 6), AsDate(61.25, stamp)},
      {"the first of the spreadsheet's days", At(1900, 1, 1), AsText("01/01/1900")},
      {"before the epoch day with a time", At(1899, 12, 29, 6), AsText("29/12/1899 06:00:00")},
      {"a time of the epoch day", At(1899, 12, 30, 12), AsDate(0.5, stamp)},
  };
  // Checks the helper's own arithmetic first; if it were off, the read-back results would mean
  // nothing.
  ASSERT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);
  ASSERT_DOUBLE_EQ(At(1900, 3, 1), 61);

  xport::Sheet sheet;
  sheet.Name = "Datas";
  // The centred alignment belongs to the caption, which is expected in row 0, bold and with 'c'.
  // The dates start at row 1 with general alignment.
  sheet.Columns.push_back({"Data", 0, xport::HAlign::General, xport::HAlign::Center, ""});
  exporttest::Cells expected;
  Expected caption = AsText("Data");
  caption.bold = true;
  caption.align = 'c';
  expected[{0, 0}] = caption;
  int row = 1;
  for (const Case& c : cases) {
    // Sheet and expectation grow in the same loop, which keeps their row numbers in step.
    sheet.AddRow().Cells.push_back(Cell::Date(c.value));
    expected[{row++, 0}] = c.expected;
  }
  exporttest::TempDir dir;
  const std::string path = dir.File(std::string("datas.") + GetParam().kind);
  GetParam().write(sheet, path);
  exporttest::Book book = exporttest::ReadBook(GetParam().kind, path);
  exporttest::ExpectCells(expected, book, GetParam().xlsx);
}

// Both writers run the same cases, and the lambda names the tests after their kind, xlsx and xls.
INSTANTIATE_TEST_SUITE_P(BothWriters, LeapGap,
                         ::testing::Values(Writer{"xlsx", xport::WriteXlsx, true}, Writer{"xls", xport::WriteXls, false}),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.kind); });

}  // namespace
