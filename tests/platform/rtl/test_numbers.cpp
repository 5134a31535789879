// Numbers to and from text under the module's settings (',' decimals, '.' thousands), and Currency.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/ExactSum.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"

using namespace rtl;

namespace {

// Pairs a number with its text. The tests use it in both directions, for writing and for reading.
struct FloatText {
  double value;
  const char* text;
};

TEST(FloatToStr, FifteenSignificantDigitsWithTheDecimalComma) {
  const FloatText cases[] = {
      {0, "0"},
      {1, "1"},
      {-1, "-1"},
      {1234.5, "1234,5"},
      {-1234.5, "-1234,5"},
      {0.1, "0,1"},
      {0.1 + 0.2, "0,3"},  // 0.30000000000000004 at 17 digits
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {1.5e20, "1,5E20"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {-2.5e-7, "-2,5E-7"},
      {100, "100"},
      {1e14, "100000000000000"},
  };
  // Plain notation lasts while the integer part has at most 15 digits, so 1e14 is written out and
  // 1e15 turns into "1E15". On the small side 0.00001 is still plain and 0.000001 is not. The last
  // digit is rounded, as 2/3 ending in 7 shows.
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(FloatToStr, NonFiniteValues) {
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(StrToFloat, ReadsTheSettingsFormOnly) {
  const FloatText good[] = {
      {1234.5, "1234,5"}, {-0.25, "-0,25"}, {3, " 3 "}, {0.5, ",5"}, {5, "5,"}, {1500, "1,5E3"},
      {1.5e-3, "1,5e-3"}, {42, "+42"},
      // the thousands separators a number is shown with
      {1234.5, "1.234,5"}, {-1234567.89, "-1.234.567,89"}, {1000, "1.000"},
  };
  // A missing integer or decimal part counts as zero, so ",5" is 0.5 and "5," is 5. The exponent
  // may be written with either case of e.
  for (const auto& c : good) EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;

  // A '.' is not the decimal separator here, and a thousands separator stands only before three digits
  // of the integer part.
  for (const char* bad : {"", " ", "1.5", "12.34", "1.2345", ".123", "1..234", "1234.567,5", "1,234.5", "1.234,5.6",
                          "abc", "1,2,3", "12a", "1E", "-", ",", "1e999"}) {
    // A refused text must leave the variable alone and make the Def form return its default.
    // "1e999" is among them because a number too large for a double is an error here and does not
    // become infinity.
    double out = 7;
    EXPECT_FALSE(TryStrToFloat(bad, out)) << bad;
    EXPECT_EQ(out, 7);
    EXPECT_EQ(StrToFloatDef(bad, -1), -1) << bad;
  }
  // Reading "1.5" as 15 by dropping the point would change an amount silently, so it raises
  // instead.
  EXPECT_THROW(StrToFloat("1.5"), EConvertError);
  try {
    StrToFloat("x1");
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x1' não é um número válido");
  }
}

TEST(StrToInt, DecimalAndHexWithinRange) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"-17", true, -17},
      {" 42 ", true, 42},
      {"+5", true, 5},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", false, 0},
      {"", false, 0},
      {"1,5", false, 0},
      {"1.000", false, 0},
      {"12 3", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
  };
  // "$" and "0x" both introduce hexadecimal, so "$FF" is 255 and "0x10" is 16. The two longest
  // accepted texts are the ends of int64_t, and 9223372036854775808 is the first value past them.
  // Separators are refused here even in the right place.
  for (const auto& c : cases) {
    int64_t out = -99;
    EXPECT_EQ(TryStrToInt(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    }
    EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
  }
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(IntToStr(-1234567), "-1234567");
}

struct FormatCase {
  const char* format;
  double value;
  const char* text;
};

// In a pattern ',' and '.' are roles, not the characters printed: ',' turns on grouping and '.'
// marks where decimals begin, and the settings supply what is shown.
TEST(FormatFloat, DisplayPatterns) {
  // One comma anywhere among the digits groups the whole integer part by threes, so ",0" turns
  // 12345678 into "12.345.678". Digits that exceed the pattern are still printed: the pattern sets
  // the least width, not the greatest. Decimals are the opposite and are rounded to the places
  // given.
  const FormatCase cases[] = {
      // Grouping and fixed decimals.
      {"##,###,##0.00", 1234.5, "1.234,50"},
      {"##,###,##0.00", 0, "0,00"},
      {"##,###,##0.00", -1234.5, "-1.234,50"},
      {"##,###,##0.00", 1234567.891, "1.234.567,89"},
      {"##,###,##0.00", 123456789012.0, "123.456.789.012,00"},
      {"#,##0", 999, "999"},
      {"#,##0", 1000, "1.000"},
      {"#,##0", -1000000, "-1.000.000"},
      {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
      {"Total:,0", 1234, "Total:1.234"},
      {"Total:,0", 0, "Total:0"},
      {",0", 12345678, "12.345.678"},
      // Rounding half away from zero, on the value as shown (15 digits).
      {"0.00", 0.125, "0,13"},
      {"0.00", -0.125, "-0,13"},
      {"0.00", 1.005, "1,01"},
      {"0.00", 2.675, "2,68"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4999, "0"},
      {"0.00", 9.995, "10,00"},
      {"0.00", 999.999, "1000,00"},
      // A value that rounds to zero is zero: no "-0".
      {"0.00", -0.001, "0,00"},
      {"0", -0.4, "0"},
      // Optional digits.
      {"#.##", 1.5, "1,5"},
      {"#.##", 1, "1"},
      {"0.##", 1, "1"},
      {"0.0#", 1, "1,0"},
      {"0.0#", 1.234, "1,23"},
      {"#.##", 0.5, ",5"},
      {"000", 7, "007"},
      {"0000.0", -3.25, "-0003,3"},
      {"#0", 5, "5"},
      {"0#", 5, "05"},
      {".00", 12.5, "12,50"},
      // Literal text, quoted text.
      {"0.00 kg", 3, "3,00 kg"},
      {"R$ #,##0.00", 1500, "R$ 1.500,00"},
      {"\"x\"0", 5, "x5"},
      {"'#,0.'0", 5, "#,0.5"},
      {"00-00", 1234, "12-34"},
      // Sections: positive;negative;zero.
      {"0.00;(0.00)", -5, "(5,00)"},
      {"0.00;(0.00)", 5, "5,00"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;(0.00);'zero'", -0.001, "zero"},
      {"0.00;;'zero'", -5, "-5,00"},
      {"0;-0;-", 0, "-"},
      {"'a;b'0", 1, "a;b1"},
      // Exponents.
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.00E+00", 0.00012345, "1,23E-04"},
      {"0.00E-00", 1234.5, "1,23E03"},
      {"0.0E+0", -98765, "-9,9E+4"},
      {"0.00E+00", 0, "0,00E+00"},
      // No pattern: the general form.
      {"", 1234.5, "1234,5"},
  };
  // Rounding works on 15 decimal digits: 1.005 is stored slightly below its written value, and
  // rounding the binary number would give "1,00" instead of "1,01". The section is chosen after
  // rounding, so -0.001 with two decimals uses the zero section. An empty negative section falls
  // back to the first one with a minus sign. Literals inside the digits keep their place, which
  // splits 1234 into "12-34".
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " / " << c.value;
}

TEST(FormatFloat, FollowsTheSettingsSeparators) {
  // The settings are shared by the whole process, so the test works on them directly and puts the
  // saved copy back at the end.
  FormatSettings saved = Formats();
  Formats().DecimalSeparator = '.';
  Formats().ThousandSeparator = ',';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  EXPECT_DOUBLE_EQ(StrToFloat("0.5"), 0.5);
  Formats() = saved;
}

TEST(FormatCurr, ExactFromTheTenThousandths) {
  // The raw number counts ten-thousandths, so 12345000 is 1234.5 and 50 is 0.005. The smallest
  // int64_t is included because its magnitude has no positive counterpart in that type: negating
  // it before writing the digits would overflow.
  struct Case {
    const char* format;
    int64_t raw;
    const char* text;
  } cases[] = {
      {"##,###,##0.00", 12345000, "1.234,50"},
      {"#,##0.00", 5, "0,00"},
      {"#,##0.00", 50, "0,01"},        // 0.005 rounds away from zero
      {"#,##0.00", -50, "-0,01"},
      {"#,##0.00", 49, "0,00"},
      {"0.0000", 1, "0,0001"},
      // The largest amount keeps every digit (a double would lose the last ones).
      {"#,##0.0000", std::numeric_limits<int64_t>::max(), "922.337.203.685.477,5807"},
      {"0.00", std::numeric_limits<int64_t>::min(), "-922337203685477,58"},
      {"0.00;(0.00)", -12345, "(1,23)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatCurr(c.format, Currency::FromRaw(c.raw)), c.text) << c.format << " / " << c.raw;
}

TEST(CurrToStr, GeneralFormExact) {
  EXPECT_EQ(CurrToStr(Currency::FromRaw(12345)), "1,2345");
  // Zeros at the end of the decimals are dropped, and the comma with them, so -10000
  // ten-thousandths is just "-1".
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-10000)), "-1");
  EXPECT_EQ(CurrToStr(Currency()), "0");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(std::numeric_limits<int64_t>::max())), "922337203685477,5807");
  Currency c;
  // Spaces at the ends and correct thousands separators do not change the amount: both texts give
  // 12345600 ten-thousandths.
  ASSERT_TRUE(TryStrToCurr(" 1234,56 ", c));
  EXPECT_EQ(c.Raw(), 12345600);
  ASSERT_TRUE(TryStrToCurr("1.234,56", c));
  EXPECT_EQ(c.Raw(), 12345600);
  EXPECT_FALSE(TryStrToCurr("1.23,4", c));
  EXPECT_FALSE(TryStrToCurr("", c));
  EXPECT_THROW(StrToCurr("abc"), EConvertError);
}

TEST(Currency, CanonicalText) {
  struct Case {
    const char* text;
    bool ok;
    int64_t raw;
    const char* back;  // ToCanonical of the result
  } cases[] = {
      {"12.5", true, 125000, "12.5"},
      {"-3", true, -30000, "-3"},
      {"0.0001", true, 1, "0.0001"},
      {"0.00005", true, 1, "0.0001"},    // half away from zero
      {"-0.00005", true, -1, "-0.0001"},
      {"0.000049999", true, 0, "0"},
      {"1.23456789", true, 12346, "1.2346"},
      {"00012.3400", true, 123400, "12.34"},
      {".5", true, 5000, "0.5"},
      {"922337203685477.5807", true, std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {"-922337203685477.5808", true, std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
      {"922337203685477.5808", false, 0, ""},
      {"", false, 0, ""},
      {"1,5", false, 0, ""},
      {"1e3", false, 0, ""},
      {"1.2.3", false, 0, ""},
      {" 1", false, 0, ""},
      {"-", false, 0, ""},
  };
  // This form always uses '.', and refuses spaces, separators and exponents. Digits past the
  // fourth decimal are rounded half away from zero, so 0.00005 is one ten-thousandth and
  // 0.000049999 is none. The range is one step longer below zero: 922337203685477.5808 is refused
  // as a positive amount and accepted as a negative one.
  for (const auto& c : cases) {
    auto v = Currency::ParseCanonical(c.text);
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(v->Raw(), c.raw) << c.text;
    EXPECT_EQ(v->ToCanonical(), c.back) << c.text;
  }
}

TEST(Currency, FromDoubleRoundsTheShownDecimal) {
  EXPECT_EQ(Currency::FromDouble(0.1).Raw(), 1000);
  // 1.00005 is 10000.5 ten-thousandths and goes to 10001, away from zero, because the decimal
  // shown is what gets rounded, not its binary neighbour.
  EXPECT_EQ(Currency::FromDouble(1.00005).Raw(), 10001);
  EXPECT_EQ(Currency::FromDouble(-1.00005).Raw(), -10001);
  EXPECT_EQ(Currency::FromDouble(1234.56789).Raw(), 12345679);
  EXPECT_EQ(Currency::FromDouble(0).Raw(), 0);
  // 1e16 would need 1e20 ten-thousandths, beyond the 9.2e18 that int64_t can hold. NaN has no
  // amount to stand for, so it raises as well.
  EXPECT_THROW(Currency::FromDouble(1e16), EConvertError);
  EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST(Currency, ArithmeticIsExactAndChecked) {
  Currency a = *Currency::ParseCanonical("0.1");
  Currency b = *Currency::ParseCanonical("0.2");
  EXPECT_EQ((a + b).ToCanonical(), "0.3");
  EXPECT_EQ((a - b).ToCanonical(), "-0.1");
  EXPECT_EQ((-a).ToCanonical(), "-0.1");
  // 1.2345 * 1.5 = 1.85175 -> 1.8518; 10 / 3 = 3.33333... -> 3.3333; 2 / 3 = 0.66666... -> 0.6667
  EXPECT_EQ((*Currency::ParseCanonical("1.2345") * *Currency::ParseCanonical("1.5")).ToCanonical(), "1.8518");
  EXPECT_EQ((*Currency::ParseCanonical("-1.2345") * *Currency::ParseCanonical("1.5")).ToCanonical(), "-1.8518");
  EXPECT_EQ((Currency::FromInt(10) / Currency::FromInt(3)).ToCanonical(), "3.3333");
  EXPECT_EQ((Currency::FromInt(2) / Currency::FromInt(3)).ToCanonical(), "0.6667");
  EXPECT_EQ((Currency::FromInt(-2) / Currency::FromInt(3)).ToCanonical(), "-0.6667");
  // Division by a zero amount raises the same exception type as an overflow, so a caller needs
  // only one handler for both.
  EXPECT_THROW(Currency::FromInt(1) / Currency(), EConvertError);
  const Currency max = Currency::FromRaw(std::numeric_limits<int64_t>::max());
  EXPECT_THROW(max + Currency::FromRaw(1), EConvertError);
  EXPECT_THROW(Currency::FromRaw(std::numeric_limits<int64_t>::min()) - Currency::FromRaw(1), EConvertError);
  EXPECT_THROW(max * Currency::FromInt(2), EConvertError);
  // 2 to the power 62 fits in int64_t as it is, but not after scaling by 10000, so the check has
  // to cover the scaling.
  EXPECT_THROW(Currency::FromInt(int64_t{1} << 62), EConvertError);
  // The largest whole amount below zero that still fits once scaled.
  EXPECT_EQ(Currency::FromInt(-922337203685477).Raw(), -9223372036854770000);
  // Ten additions of 0.1 give exactly 1 because the sum is kept in integers; the same loop in
  // double ends just below 1.
  Currency sum;
  for (int i = 0; i < 10; ++i) sum += a;
  EXPECT_EQ(sum, Currency::FromInt(1));
  EXPECT_LT(a, b);
}

TEST(CanonicalFloat, ShortestTextThatReadsBack) {
  const FloatText cases[] = {
      {0, "0"}, {-0.0, "0"}, {1234.5, "1234.5"}, {-0.25, "-0.25"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
      {1e20, "100000000000000000000"}, {1e21, "1e+21"}, {1.5e-8, "1.5e-08"}, {0.0001, "0.0001"},
  };
  // Writes the fewest digits that read back as the same double, which is why 0.1 + 0.2 keeps its
  // 17 digits here while FloatToStr shows 0,3. Negative zero is written as "0", and the comparison
  // still holds since -0.0 equals 0.0.
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToCanonical(c.value), c.text) << c.value;
    auto back = ParseCanonicalFloat(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.value) << c.text;
  }
  EXPECT_FALSE(ParseCanonicalFloat("1,5").has_value());
  EXPECT_FALSE(ParseCanonicalFloat("").has_value());
  EXPECT_FALSE(ParseCanonicalFloat("12abc").has_value());
  // Infinity is accepted in this form, although StrToFloat refuses a number that overflows.
  EXPECT_TRUE(std::isinf(*ParseCanonicalFloat("Infinity")));
}

}  // namespace

// A sum of numbers of every kind is the exact sum of the decimals they stand for: a currency while
// one holds it, an exact decimal past that; taking a part out leaves no trace; a sum past what it
// holds raises rather than round.
TEST(ExactSum, SumsTheDecimalsTheNumbersStandFor) {
  // The result type follows from the value. 3.3005 has four decimals and stays a Currency;
  // 0.123456 has six, and the 24-digit sum is too large, so both are exact decimals. Null and
  // unassigned values add nothing. The tiny addend shows the limit of 18 decimals:
  // 0.0000000000000000015 is rounded away from zero to end in 2.
  const struct {
    std::vector<Variant> add, subtract;
    VarType type;
    const char* canonical;
  } cases[] = {
      {{Variant(9999999999999.99), Variant(7777777777777.77), Variant(3333333333333.35)}, {}, VarType::Currency,
       "21111111111111.11"},
      {{Variant(0.1), Variant(0.2), Variant(int32_t{3}), Variant(Currency::FromRaw(5))}, {}, VarType::Currency, "3.3005"},
      {{Variant::FromDecimal("123456789012345678901234.56"), Variant(0.01)}, {}, VarType::FMTBcd,
       "123456789012345678901234.57"},
      {{Variant(1.5), Variant::FromDecimal("0.123456")}, {Variant(1.5)}, VarType::FMTBcd, "0.123456"},
      {{Variant(0.0000000000000000015), Variant::Null(), Variant()}, {}, VarType::FMTBcd, "0.000000000000000002"},
      {{Variant(int64_t{-7}), Variant(2.25)}, {Variant(-4.75)}, VarType::Currency, "0"},
      {{}, {}, VarType::Currency, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canonical);
    ExactSum sum;
    for (const Variant& v : c.add) sum.Add(v);
    // Subtracting has to undo an addition completely: 1.5 is added and removed again, and the
    // small decimal beside it comes out whole.
    for (const Variant& v : c.subtract) sum.Subtract(v);
    EXPECT_EQ(sum.Canonical(), c.canonical);
    EXPECT_EQ(sum.Value().Type(), c.type);
    // The value's wire text must equal the canonical text, so nothing is lost between the sum and
    // what is sent.
    EXPECT_EQ(*sum.Value().ToWireText(), c.canonical);
  }
  ExactSum big;
  big.Add(Variant::FromDecimal("50000000000000000000000000000000000000"));
  // Each addend is in range on its own, and only their total of 1e38 is too large, so the result
  // has to be checked as well as the operands.
  EXPECT_THROW(big.Add(Variant::FromDecimal("50000000000000000000000000000000000000")), EConvertError);
  EXPECT_THROW(big.Add(Variant("abc")), Exception);
}

// A sum past its digits raises, never a total wrapped around into another number: a 39-digit addend
// whatever its first digit, as an exact decimal or as a double, and a small one that takes a sum at the
// bound past it. The sum keeps what it held.
TEST(ExactSum, ASumPastItsDigitsRaisesWhateverTheDigits) {
  // A digit in front of these 38 zeros makes a 39-digit number: "1" gives 1e38 and "4" gives 4e38.
  const std::string zeros(38, '0');
  // One below the bound, as additions reach it.
  const std::vector<Variant> up = {Variant::FromDecimal("85070591730234615865843651857942052859"),
                                   Variant(int32_t{4})};
  // The mirror image below zero, reached by adding -4, so that both signs are tested at the edge.
  const std::vector<Variant> down = {Variant::FromDecimal("-85070591730234615865843651857942052859"),
                                     Variant(int32_t{-4})};
  // The first digits are varied because wrapping hides some of them. In 128-bit arithmetic 4e38
  // would come back as about 6e37, which is inside the bound and looks like a good sum, so testing
  // the result alone would miss it. The cases starting from up and down pass the bound by as
  // little as 0.0001.
  const struct {
    std::vector<Variant> before;
    Variant addend;
    bool subtract = false;
  } cases[] = {
      {{}, Variant::FromDecimal("1" + zeros)},  {{}, Variant::FromDecimal("3" + zeros)},
      {{}, Variant::FromDecimal("4" + zeros)},  {{}, Variant::FromDecimal("8" + zeros)},
      {{}, Variant::FromDecimal("-4" + zeros)}, {{}, Variant::FromDecimal("4" + zeros), true},
      {{}, Variant(1e38)},                      {{}, Variant(3e38)},
      {{}, Variant(4e38)},                      {{}, Variant(8e38)},
      {up, Variant(int32_t{1})},                {up, Variant::FromDecimal("0.01")},
      {up, Variant(int32_t{-1}), true},         {up, Variant(Currency::FromRaw(1))},
      {down, Variant(int32_t{1}), true},        {down, Variant(-0.5)},
  };
  for (const auto& c : cases) {
    ExactSum sum;
    for (const Variant& v : c.before) sum.Add(v);
    // Taken before the failing call, to compare with the sum afterwards.
    const std::string held = sum.Canonical();
    SCOPED_TRACE(held + (c.subtract ? " - " : " + ") + c.addend.AsString());
    try {
      c.subtract ? sum.Subtract(c.addend) : sum.Add(c.addend);
      ADD_FAILURE() << "no error; the sum is " << sum.Canonical();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Sum out of range");
    }
    // A refused addend must leave the sum as it was, so a caller can catch the error and go on
    // using the total.
    EXPECT_EQ(sum.Canonical(), held);
  }
  ExactSum atBound;
  for (const Variant& v : up) atBound.Add(v);
  // The bound is 2 to the power 126, and one below it is still an ordinary sum that can be read.
  // Adding 4 to the number ending in 859 gives the one ending in 863.
  EXPECT_EQ(atBound.Canonical(), "85070591730234615865843651857942052863");
}
