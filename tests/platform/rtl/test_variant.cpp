// Variant kinds, conversions under the module's settings, wire text and comparison.

#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

using namespace rtl;

namespace {

// The column a value list routes a variant to: the dispatch the system's code does on the kind.
enum class Column { Number, Date, Text, Refused };

// Kinds not listed fall to Refused, even those whose value would fit a number column, such as
// Boolean, Word and Int64. A kind added to VarType is refused too until it gets a case here.
Column ColumnFor(const Variant& v) {
  switch (v.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
      return Column::Number;
    case VarType::Date:
      return Column::Date;
    case VarType::String:
    case VarType::UString:
      return Column::Text;
    default:
      return Column::Refused;
  }
}

TEST(Variant, KindsStayDistinct) {
  struct Case {
    // The C++ type of the argument picks the kind: int32_t gives Integer and int64_t gives Int64
    // for the same 5. A char pointer must give String and not slip into Boolean through the
    // built-in pointer conversion.
    Variant value;
    VarType type;
    Column column;
  } cases[] = {
      {Variant::FromSmallInt(5), VarType::SmallInt, Column::Number},
      {Variant(int32_t{5}), VarType::Integer, Column::Number},
      {Variant::FromSingle(1.5f), VarType::Single, Column::Number},
      {Variant(1.5), VarType::Double, Column::Number},
      {Variant(Currency::FromInt(2)), VarType::Currency, Column::Number},
      {Variant::FromByte(200), VarType::Byte, Column::Number},
      {Variant::FromDate(EncodeDate(2024, 1, 2)), VarType::Date, Column::Date},
      {Variant("abc"), VarType::String, Column::Text},
      {Variant(std::string("abc")), VarType::String, Column::Text},
      {Variant::FromUString("ção"), VarType::UString, Column::Text},
      {Variant(true), VarType::Boolean, Column::Refused},
      {Variant::FromShortInt(-3), VarType::ShortInt, Column::Refused},
      {Variant::FromWord(65535), VarType::Word, Column::Refused},
      {Variant::FromLongWord(4000000000u), VarType::LongWord, Column::Refused},
      {Variant(int64_t{5}), VarType::Int64, Column::Refused},
      {Variant::FromUInt64(5), VarType::UInt64, Column::Refused},
      {Variant::FromOleStr("x"), VarType::OleStr, Column::Refused},
      {Variant::FromArray({Variant(1), Variant(2)}), VarType::Array, Column::Refused},
      {Variant(), VarType::Empty, Column::Refused},
      {Variant::Null(), VarType::Null, Column::Refused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.Type(), c.type) << VarTypeName(c.type);
    // Checked apart from the kind because neighbouring kinds part ways here: Byte goes to Number
    // and ShortInt to Refused, String to Text and OleStr to Refused.
    EXPECT_EQ(ColumnFor(c.value), c.column) << VarTypeName(c.type);
  }
  EXPECT_STREQ(VarTypeName(VarType::SmallInt), "SmallInt");
}

TEST(Variant, KindPredicates) {
  EXPECT_TRUE(Variant::FromWord(1).IsOrdinal());
  // A Boolean is neither ordinal nor numeric here, although AsInteger turns True into 1.
  EXPECT_FALSE(Variant(true).IsOrdinal());
  EXPECT_FALSE(Variant(true).IsNumeric());
  // Currency counts as a float kind even though its raw value is a scaled integer.
  EXPECT_TRUE(Variant(Currency()).IsFloat());
  EXPECT_TRUE(Variant(Currency()).IsNumeric());
  // A Date is not numeric, yet it converts to and compares with plain numbers.
  EXPECT_FALSE(Variant::FromDate(1).IsNumeric());
  EXPECT_TRUE(Variant::FromOleStr("a").IsStringKind());
  EXPECT_FALSE(Variant::FromBlob("a").IsStringKind());
  EXPECT_TRUE(Variant::Null().IsNullOrEmpty());
  EXPECT_TRUE(Variant().IsNullOrEmpty());
  // Empty text is a value of its own and must not be taken for Null or Empty.
  EXPECT_FALSE(Variant("").IsNullOrEmpty());
  // A null char pointer must give empty text instead of being read.
  const char* none = nullptr;
  EXPECT_EQ(Variant(none).AsString(), "");
}

TEST(Variant, AsStringUsesTheWorkstationFormats) {
  struct Case {
    Variant value;
    // The decimal separator is a comma and dates run day, month, year. A date at midnight is shown
    // without its time: 5 February 2024 is "05/02/2024", and with 9:08:07 added the time follows.
    const char* text;
  } cases[] = {
      {Variant(), ""},
      {Variant::Null(), ""},
      {Variant(int32_t{-42}), "-42"},
      {Variant(1234.5), "1234,5"},
      {Variant(-0.25), "-0,25"},
      {Variant::FromSingle(0.1f), "0,1"},  // a Single shows its own 7 digits, not its binary tail
      {Variant(*Currency::ParseCanonical("1234.5")), "1234,5"},
      {Variant::FromDate(EncodeDate(2024, 2, 5)), "05/02/2024"},
      {Variant::FromDate(EncodeDate(2024, 2, 5) + EncodeTime(9, 8, 7, 0)), "05/02/2024 09:08:07"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant::FromUInt64(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Variant::FromByte(255), "255"},
      {Variant("x"), "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(VarToStr(c.value), c.text) << VarTypeName(c.value.Type());
  // An array has no text form, so asking for one is an error and not "".
  EXPECT_THROW(Variant::FromArray({}).AsString(), EVariantError);
}

TEST(Variant, WireTextIsCanonical) {
  struct Case {
    Variant value;
    // No value stands for Null and Empty, which keeps them apart from text that is merely empty.
    std::optional<std::string> text;
  } cases[] = {
      {Variant::Null(), std::nullopt},
      {Variant(), std::nullopt},
      {Variant(1234.5), "1234.5"},
      {Variant(-0.1), "-0.1"},
      {Variant::FromSingle(0.1f), "0.1"},
      {Variant(*Currency::ParseCanonical("-12.3400")), "-12.34"},
      {Variant::FromDate(EncodeDate(2024, 2, 5)), "2024-02-05 00:00:00"},
      {Variant::FromDate(EncodeDate(2024, 2, 5) + EncodeTime(13, 0, 1, 250)), "2024-02-05 13:00:01.250"},
      {Variant(true), "1"},
      {Variant(false), "0"},
      {Variant(int32_t{-7}), "-7"},
      {Variant::FromUInt64(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Variant("1,5"), "1,5"},  // text goes as it is
  };
  // This form ignores the workstation formats: a point for decimals, the year first, and 1 or 0
  // for a Boolean. Unlike AsString it writes the time at midnight too, and milliseconds appear
  // when there are some, as in ".250". Trailing zeros go, so -12.3400 becomes -12.34.
  for (const auto& c : cases) EXPECT_EQ(c.value.ToWireText(), c.text) << VarTypeName(c.value.Type());
}

TEST(Variant, NumericConversions) {
  // Floats to integers round half to even.
  struct Case {
    double value;
    int32_t integer;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0, 0}};
  // Just exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is past
  // the half and gives 3.
  for (const auto& c : cases) EXPECT_EQ(Variant(c.value).AsInteger(), c.integer) << c.value;
  EXPECT_EQ(Variant(*Currency::ParseCanonical("2.5")).AsInteger(), 2);
  EXPECT_EQ(Variant(*Currency::ParseCanonical("3.5")).AsInteger(), 4);
  EXPECT_EQ(Variant(*Currency::ParseCanonical("-3.5")).AsInteger(), -4);
  // One ten-thousandth beyond the half is enough to leave the tie rule, so this is -3 where -2.5
  // would be -2.
  EXPECT_EQ(Variant(*Currency::ParseCanonical("-2.5001")).AsInteger(), -3);
  EXPECT_EQ(Variant("  12 ").AsInteger(), 12);
  // Text is read as a number first, with the comma as separator, and then rounded by the same
  // rule: 2,5 gives 2.
  EXPECT_EQ(Variant("2,5").AsInteger(), 2);
  EXPECT_EQ(Variant(true).AsInteger(), 1);
  // Null counts as 0 in number conversions, as Empty does on the next line; AsBoolean refuses
  // both.
  EXPECT_EQ(Variant::Null().AsInteger(), 0);
  EXPECT_EQ(Variant().AsDouble(), 0);
  EXPECT_EQ(Variant("1234,5").AsDouble(), 1234.5);
  EXPECT_EQ(Variant::FromSmallInt(-3).AsDouble(), -3);
  // Raw holds ten-thousandths: 0.1 is 1000 and 7 is 70000.
  EXPECT_EQ(Variant("0,1").AsCurrency().Raw(), 1000);
  EXPECT_EQ(Variant(0.1).AsCurrency().Raw(), 1000);
  EXPECT_EQ(Variant(int32_t{7}).AsCurrency().Raw(), 70000);
  // This value must not pass through a double or a signed integer on the way: a double would round
  // it up to 2 to the power 64, and int64_t cannot hold it.
  EXPECT_EQ(Variant::FromUInt64(std::numeric_limits<uint64_t>::max()).AsUInt64(),
            std::numeric_limits<uint64_t>::max());

  EXPECT_THROW(Variant("abc").AsInteger(), EVariantError);
  EXPECT_THROW(Variant("1.5").AsDouble(), EVariantError);  // '.' is not the decimal separator here
  // 3e9 is above 2147483647, the largest int32_t, and must raise an error instead of wrapping.
  EXPECT_THROW(Variant(3e9).AsInteger(), EVariantError);
  EXPECT_THROW(Variant(int64_t{1} << 40).AsInteger(), EVariantError);
  EXPECT_THROW(Variant::FromUInt64(std::numeric_limits<uint64_t>::max()).AsInt64(), EVariantError);
  // The whole number fits in 64 bits, but multiplied by 10000 it no longer does, so the range has
  // to be checked before scaling.
  EXPECT_THROW(Variant(int64_t{1} << 62).AsCurrency(), EVariantError);
  EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantError);
  EXPECT_THROW(Variant::FromArray({}).AsInteger(), EVariantError);
  // The bytes of a blob are not parsed, even when they spell a number.
  EXPECT_THROW(Variant::FromBlob("12").AsInteger(), EVariantError);
  try {
    Variant("abc").AsInteger();
  } catch (const EVariantError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
  }
}

TEST(Variant, DateConversions) {
  const TDateTime d = EncodeDate(2024, 2, 29) + EncodeTime(10, 30, 0, 0);
  EXPECT_EQ(Variant::FromDate(d).AsDateTime(), d);
  // Compared in whole milliseconds, since a date parsed from text and one summed from parts may
  // differ in the last bit of the double.
  EXPECT_EQ(DateTimeToMsecs(Variant("29/02/2024 10:30").AsDateTime()), DateTimeToMsecs(d));
  // Text without a time gives midnight of that day.
  EXPECT_EQ(Variant("29/02/2024").AsDateTime(), EncodeDate(2024, 2, 29));
  // A number is taken as the date value itself, fraction included.
  EXPECT_EQ(Variant(45351.5).AsDateTime(), 45351.5);
  EXPECT_EQ(Variant::Null().AsDateTime(), 0);
  // The year-first order that ToWireText writes is not accepted here, so wire text of a date does
  // not read back through this conversion.
  EXPECT_THROW(Variant("2024-02-29").AsDateTime(), EVariantError);
  // A day the month does not have is an error; it does not roll over into March.
  EXPECT_THROW(Variant("30/02/2024").AsDateTime(), EVariantError);
  EXPECT_THROW(Variant(true).AsDateTime(), EVariantError);
}

TEST(Variant, BooleanConversion) {
  struct Case {
    Variant value;
    bool result;
  } good[] = {
      {Variant(true), true},       {Variant(false), false},  {Variant("True"), true},  {Variant("FALSE"), false},
      {Variant(" true "), true},   {Variant("0"), false},    {Variant("-1"), true},    {Variant("2,5"), true},
      {Variant(int32_t{0}), false}, {Variant(int32_t{7}), true}, {Variant(0.0), false}, {Variant(0.5), true},
      {Variant(Currency()), false}, {Variant::FromUString("true"), true},
  };
  // Text is matched against True and False first, without regard to case or outer blanks, or else
  // read as a number, where anything but zero is true: "-1" and "2,5" both are.
  for (const auto& c : good) EXPECT_EQ(c.value.AsBoolean(), c.result) << c.value.AsString();
  // Null, Empty and text that is neither a Boolean nor a number are conversion errors.
  for (const Variant& bad : {Variant::Null(), Variant(), Variant("sim"), Variant(""), Variant("S"),
                             Variant::FromBlob("1"), Variant::FromArray({})}) {
    EXPECT_THROW(bad.AsBoolean(), EVariantError) << VarTypeName(bad.Type());
    // The same error must also be caught as EConvertError, so handlers written for general
    // conversion errors keep working.
    EXPECT_THROW(bad.AsBoolean(), EConvertError);
  }
}

TEST(Variant, RawAccess) {
  // The length is given because the data starts with a NUL, and both bytes must come back.
  EXPECT_EQ(Variant::FromBlob(std::string("\0\1", 2)).RawString(), std::string("\0\1", 2));
  EXPECT_EQ(Variant("abc").RawString(), "abc");
  // RawString hands out stored bytes and does not convert, so an Integer is refused where AsString
  // would give "1".
  EXPECT_THROW(Variant(1).RawString(), EVariantError);
  Variant arr = Variant::FromArray({Variant(1), Variant("x")});
  // Stops the test on a wrong size, since the next line indexes the second element.
  ASSERT_EQ(arr.AsArray().size(), 2u);
  EXPECT_EQ(arr.AsArray()[1].AsString(), "x");
  EXPECT_THROW(Variant(1).AsArray(), EVariantError);
}

TEST(Variant, Equality) {
  struct Case {
    // Null matches Null but not Empty, "" or 0, while Empty matches both "" and 0. Text beside a
    // number is read with the comma, so "5,0" equals 5. The largest UInt64 and -1 share the same
    // bits and must still differ.
    Variant a, b;
    bool equal;
  } cases[] = {
      {Variant::Null(), Variant::Null(), true},
      {Variant::Null(), Variant(), false},
      {Variant::Null(), Variant(""), false},
      {Variant::Null(), Variant(int32_t{0}), false},
      {Variant(), Variant(), true},
      {Variant(), Variant(""), true},
      {Variant(), Variant(int32_t{0}), true},
      {Variant(int32_t{5}), Variant(5.0), true},
      {Variant::FromSmallInt(5), Variant(int64_t{5}), true},
      {Variant(int32_t{5}), Variant(Currency::FromInt(5)), true},
      {Variant(*Currency::ParseCanonical("0.3")), Variant(0.3), true},
      {Variant(0.1 + 0.2), Variant(0.3), false},  // doubles compare as they are
      {Variant::FromUInt64(std::numeric_limits<uint64_t>::max()), Variant(int64_t{-1}), false},
      {Variant("abc"), Variant("abc"), true},
      {Variant("abc"), Variant("ABC"), false},
      {Variant("abc"), Variant::FromUString("abc"), true},
      {Variant("5"), Variant(int32_t{5}), true},
      {Variant("5,0"), Variant(int32_t{5}), true},
      {Variant("5,5"), Variant(5.5), true},
      {Variant("abc"), Variant(int32_t{5}), false},
      {Variant("1,5"), Variant(*Currency::ParseCanonical("1.5")), true},
      {Variant("05/02/2024"), Variant::FromDate(EncodeDate(2024, 2, 5)), true},
      {Variant("True"), Variant(true), true},
      {Variant("x"), Variant(true), false},
      {Variant(true), Variant(int32_t{1}), true},
      {Variant::FromDate(1.5), Variant(1.5), true},
      {Variant::FromArray({Variant(1), Variant("a")}), Variant::FromArray({Variant(1.0), Variant("a")}), true},
      {Variant::FromArray({Variant(1)}), Variant::FromArray({Variant(1), Variant(2)}), false},
      {Variant::FromArray({}), Variant(), false},
  };
  for (const auto& c : cases) {
    // Text that cannot be converted makes the pair unequal and does not throw: "x" against True is
    // false, although AsBoolean on "x" would fail. Arrays compare by size and then element by
    // element under the same rules, so 1 and 1.0 match inside them.
    EXPECT_EQ(c.a == c.b, c.equal) << VarTypeName(c.a.Type()) << " " << c.a.AsString() << " / "
                                   << VarTypeName(c.b.Type());
    // Each pair is tried both ways because the two kinds often differ, and a conversion handled
    // for one side alone would show up here.
    EXPECT_EQ(c.b == c.a, c.equal) << "reversed";
  }
}

}  // namespace
