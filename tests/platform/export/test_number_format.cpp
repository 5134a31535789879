#include <gtest/gtest.h>

#include "platform/export/NumberFormat.h"

namespace {

struct Case {
  const char* pattern;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.pattern; }

class NumberPattern : public ::testing::TestWithParam<Case> {};

TEST_P(NumberPattern, BecomesTheSpreadsheetFormat) {
  EXPECT_EQ(xport::SheetNumberFormat(GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPattern,
    ::testing::Values(
        Case{"", "General"},
        Case{"0", "0"},
        Case{"0.00", "0.00"},
        Case{"##,###,##0.00", "#,##0.00"},     // the commas only ask for grouping
        Case{"#,##0", "#,##0"},
        Case{",0", "#,##0"},
        Case{"Total:,0", "\"Total:\"#,##0"},     // literal text before the digits
        Case{"#.##", "#.##"},
        Case{"#0.0#", "0.0#"},
        Case{"0#.#0", "00.00"},                  // the outermost zeros rule the digit counts
        Case{"00000", "00000"},
        Case{"0,000,000", "0,000,000"},
        Case{"0.00%", "0.00\"%\""},              // a bare % would multiply by 100
        Case{"R$ #,##0.00", "\"R$ \"#,##0.00"},
        Case{"'Qtd: '0", "\"Qtd: \"0"},
        Case{"\"x\"0", "\"x\"0"},
        Case{"0 kg", "0\" kg\""},
        Case{"0.00E+00", "0.00E+00"},
        Case{"0e-0", "0E-0"},
        Case{"0.0.0", "0.00"},                   // only the first point is the decimal point
        Case{"#,##0.00;-#,##0.00", "#,##0.00;-#,##0.00"},
        Case{"0;(0);'zero'", "0;(0);\"zero\""},
        Case{"0;;'zero'", "0;-0;\"zero\""},      // an empty negative section is the positive one, signed
        Case{"0.0;;", "0.0"},
        Case{"0;-0;0;@", "0;-0;0"},              // no fourth section in the original
        Case{"'a\"b'0", "\"a\"\\\"\"b\"0"},      // a double quote inside literal text
        Case{"1/2 0", "\"1/2 \"0"}));

class DatePattern : public ::testing::TestWithParam<Case> {};

TEST_P(DatePattern, BecomesTheSpreadsheetFormat) {
  EXPECT_EQ(xport::SheetDateFormat(GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DatePattern,
    ::testing::Values(
        Case{"", "General"},
        Case{"dd/mm/yyyy", "dd/mm/yyyy"},
        Case{"dd/mm/yy", "dd/mm/yy"},
        Case{"DD/MM/YYYY", "dd/mm/yyyy"},
        Case{"dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy hh:mm:ss"},  // n is the minute
        Case{"hh:nn", "hh:mm"},
        Case{"h:mm", "h:mm"},                                // m after h is the minute in both
        Case{"hh:nn:ss.zzz", "hh:mm:ss.000"},
        Case{"ddd, d 'de' mmmm", "ddd, d\" de \"mmmm"},
        Case{"dd-mmm-yyyy", "dd-mmm-yyyy"},
        Case{"ddddd", "dd/mm/yyyy"},                         // the short date of the settings
        Case{"c", "dd/mm/yyyy hh:mm:ss"},
        Case{"t", "hh:mm"},
        Case{"tt", "hh:mm:ss"},
        Case{"hh:nn am/pm", "hh:mm AM/PM"},
        Case{"h a/p", "h A/P"},
        Case{"mm/yyyy 'ref.'", "mm/yyyy\" ref.\""},
        Case{"dd/mm/yyyy%", "dd/mm/yyyy\"%\""}));

}  // namespace
