/*
 * Checks how a query turns server columns into fields: the type, name and text each one gets, and
 * how values assigned to a field are parsed, validated, posted and written back. One fixture
 * builds a temp table with a single row, and its tests open queries over that row, some of them
 * editing it through cached updates and an update object. The other fixture adds no table, since
 * its queries compute their numbers from dual. Expected texts use a decimal comma, a dot for
 * thousands and day/month/year dates.
 */
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using data::FieldType;
using rtl::VarType;

class Fields : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A temp table is visible just to the session that created it, so Exec, NewQuery and Scalar
    // have to share one session. The three numerics map differently: numeric(15,2) becomes an
    // amount, numeric(9,6) has more decimals than a currency's four, and plain numeric declares no
    // precision.
    Exec("CREATE TEMP TABLE f_types (si int2, i int4, bi int8, amount numeric(15,2), rate numeric(9,6), "
         "free numeric, f8 float8, d oracle.date, dt date, vc varchar(30), bc char(3), v2 oracle.varchar2(10), "
         "tx text, by bytea, b boolean, empty_vc varchar(5))");
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour
    // through floating point would change its last digit.
    Exec("INSERT INTO f_types VALUES (12, 123456, 9007199254740993, 1234.50, 0.123456, "
         "12345678901234.5678, 0.5, '2024-02-29 13:45:10', '2024-02-29', 'abc', 'x', 'v2', 'long text', "
         "'\\x000102', true, '')");
  }
};

TEST_F(Fields, TypedPerColumnAndNamedInUpperCase) {
  auto q = NewQuery("select si, i, bi, amount, rate, free, f8, d, dt, vc, bc, v2, tx, by, b, "
                    "vc \"Mixed Case\", 7 \"lower_quoted\", 1 x, 2 x from f_types");
  q->Open();
  struct Case {
    const char* name;
    FieldType type;
    VarType kind;
    const char* asString;
    const char* className;
  };
  // The rows must keep the order of the select list, because the loop pairs them with the fields
  // by index. Type and kind are separate checks since one field type can carry different kinds:
  // Float holds a Double for 0.5 but an FMTBcd for 12345678901234.5678. The second column aliased
  // x becomes X_1, which keeps the names unique.
  const Case cases[] = {
      {"SI", FieldType::SmallInt, VarType::SmallInt, "12", "TSmallintField"},
      {"I", FieldType::Integer, VarType::Integer, "123456", "TIntegerField"},
      {"BI", FieldType::LargeInt, VarType::Int64, "9007199254740993", "TLargeintField"},
      {"AMOUNT", FieldType::BCD, VarType::Currency, "1234,5", "TBCDField"},
      {"RATE", FieldType::Float, VarType::Double, "0,123456", "TFloatField"},
      // More digits than a double keeps: the exact decimal.
      {"FREE", FieldType::Float, VarType::FMTBcd, "12345678901234,5678", "TFloatField"},
      {"F8", FieldType::Float, VarType::Double, "0,5", "TFloatField"},
      {"D", FieldType::DateTime, VarType::Date, "29/02/2024 13:45:10", "TDateTimeField"},
      {"DT", FieldType::DateTime, VarType::Date, "29/02/2024", "TDateTimeField"},
      {"VC", FieldType::String, VarType::String, "abc", "TStringField"},
      {"BC", FieldType::String, VarType::String, "x  ", "TStringField"},
      {"V2", FieldType::String, VarType::String, "v2", "TStringField"},
      {"TX", FieldType::Memo, VarType::String, "long text", "TMemoField"},
      {"BY", FieldType::Blob, VarType::Blob, nullptr, "TBlobField"},
      {"B", FieldType::Boolean, VarType::Boolean, "True", "TBooleanField"},
      {"Mixed Case", FieldType::String, VarType::String, "abc", "TStringField"},
      // A quoted all-lower alias cannot be told from a folded one: it reads as Oracle's would.
      {"LOWER_QUOTED", FieldType::Integer, VarType::Integer, "7", "TIntegerField"},
      {"X", FieldType::Integer, VarType::Integer, "1", "TIntegerField"},
      {"X_1", FieldType::Integer, VarType::Integer, "2", "TIntegerField"},
  };
  // Stops the test on a mismatch, as the loop would otherwise ask for fields by an index that may
  // not exist.
  ASSERT_EQ(q->FieldCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    data::Field* f = q->Fields(static_cast<int>(i));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f->FieldName(), c.name);
    EXPECT_EQ(f->DataType(), c.type);
    EXPECT_EQ(f->Value().Type(), c.kind);
    EXPECT_EQ(f->ClassName(), c.className);
    EXPECT_EQ(f->IsBlob(), c.type == FieldType::Memo || c.type == FieldType::Blob);
    // A null asString skips the text check; the bytes of BY are compared further down instead.
    if (c.asString) {
      EXPECT_EQ(f->AsString(), c.asString);
    }
    // Compares pointers, so finding some other field, such as X for "x_1", would fail.
    EXPECT_EQ(q->FindField(rtl::LowerCase(c.name)), f) << "found without regard to case";
  }
  EXPECT_EQ(q->FieldByName("vc").Size(), 30);
  EXPECT_EQ(q->FieldByName("BC").Size(), 3);
  // The length is given because the data starts with a zero byte, where a plain C string would
  // already end.
  EXPECT_EQ(q->FieldByName("BY").AsBytes(), std::string("\0\1\2", 3));
  EXPECT_EQ(q->FieldByName("BI").AsLargeInt(), 9007199254740993LL);
  // A date-time counts days, with the time as a fraction of a day, so date and time are simply
  // added: 13:45:10 is 49510 of 86400 seconds.
  EXPECT_EQ(q->FieldByName("D").AsDateTime(), rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 45, 10, 0));
  // Raw counts ten-thousandths: 1234.50 * 10000 = 12345000.
  EXPECT_EQ(q->FieldByName("AMOUNT").AsCurrency().Raw(), 12345000);
  // An amount beyond a double's digits stays exact through AsCurrency and AsString.
  EXPECT_EQ(q->FieldByName("FREE").AsCurrency().Raw(), 123456789012345678LL);
  ASSERT_EQ(q->FieldDefs().size(), std::size(cases));
  // Index 3 is AMOUNT, declared numeric(15,2).
  EXPECT_EQ(q->FieldDefs()[3].precision, 15);
  EXPECT_EQ(q->FieldDefs()[3].scale, 2);
  EXPECT_THROW(q->FieldByName("NOPE"), rtl::EDatabaseError);
}

TEST_F(Fields, EmptyStringIsNullBoundReadAndStored) {
  auto q = NewQuery("select empty_vc, '' lit from f_types");
  q->Open();
  EXPECT_TRUE(q->FieldByName("EMPTY_VC").IsNull());
  EXPECT_TRUE(q->FieldByName("LIT").IsNull());
  EXPECT_TRUE(q->FieldByName("LIT").Value().IsNull());

  auto ins = NewQuery("insert into f_types (vc, i) values (:VC, 99)");
  ins->ParamByName("VC").SetAsString("");
  ins->ExecSQL();
  // The row from SetUp has i = 123456, so i = 99 picks out just the inserted one.
  EXPECT_EQ(Scalar("select count(*) from f_types where i = 99 and vc is null"), "1");

  // Assigning "" to a field stores NULL, and the update object writes NULL.
  auto upd = std::make_unique<data::UpdateSQL>(nullptr);
  // The row is found by the value of i as it was read, through :OLD_I, while :VC carries the new
  // value.
  upd->ModifySQL().SetText("update f_types set vc = :VC where i = :OLD_I");
  auto e = NewQuery("select i, vc from f_types where i = 123456");
  e->SetCachedUpdates(true);
  e->SetUpdateObject(upd.get());
  e->Open();
  e->Edit();
  e->FieldByName("VC").SetAsString("");
  EXPECT_TRUE(e->FieldByName("VC").IsNull());
  e->FieldByName("VC").SetValue(rtl::Variant(""));
  EXPECT_TRUE(e->FieldByName("VC").IsNull());
  e->Post();
  // Post leaves the change in the cache; the server's row changes when ApplyUpdates runs the
  // modify statement.
  e->ApplyUpdates();
  EXPECT_EQ(Scalar("select count(*) from f_types where i = 123456 and vc is null"), "1");
}

TEST_F(Fields, ConversionsUnderTheModuleFormatSettings) {
  auto upd = std::make_unique<data::UpdateSQL>(nullptr);
  // The statement is a mere SQL comment and ApplyUpdates is not called here, so the edits live in
  // the cache and the server's row keeps its values. The update object is declared before the
  // query and so outlives it, which matters as the query is given a raw pointer.
  upd->ModifySQL().SetText("/* kept in memory */");
  auto q = NewQuery("select amount, f8, d, i, b, tx from f_types");
  q->SetCachedUpdates(true);
  q->SetUpdateObject(upd.get());
  q->Open();
  q->Edit();
  data::Field& amount = q->FieldByName("AMOUNT");
  amount.SetAsString("1234,56");
  EXPECT_EQ(amount.AsCurrency().Raw(), 12345600);
  // In the pattern a comma stands for grouping and a dot for the decimals, whatever the settings
  // say; the text then shows the configured separators, so 1234.56 reads "1.234,56".
  amount.SetDisplayFormat("##,###,##0.00");
  EXPECT_EQ(amount.DisplayText(), "1.234,56");
  q->FieldByName("F8").SetAsString("2,25");
  EXPECT_DOUBLE_EQ(q->FieldByName("F8").AsFloat(), 2.25);
  q->FieldByName("D").SetAsString("31/12/2023");
  EXPECT_EQ(q->FieldByName("D").AsDateTime(), rtl::EncodeDate(2023, 12, 31));
  q->FieldByName("D").SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(q->FieldByName("D").DisplayText(), "2023-12-31");
  EXPECT_THROW(q->FieldByName("I").SetAsString("12a"), rtl::EConvertError);
  EXPECT_EQ(q->FieldByName("I").AsInteger(), 123456) << "a refused value leaves the old one";
  q->FieldByName("B").SetAsString("false");
  EXPECT_FALSE(q->FieldByName("B").AsBoolean());

  // Blob and memo fields tell whether they were written in this edit.
  EXPECT_FALSE(q->FieldByName("TX").Modified());
  // Modified covers a single edit: it is false before this write, true after it, and false again
  // once Post has run.
  q->FieldByName("TX").SetAsString("other");
  EXPECT_TRUE(q->FieldByName("TX").Modified());
  // The old value is the amount as fetched, 1234.50, and the new one is what this edit assigned,
  // 1234.56.
  EXPECT_EQ(q->FieldByName("AMOUNT").OldValue().AsCurrency().Raw(), 12345000);
  EXPECT_EQ(q->FieldByName("AMOUNT").NewValue().AsCurrency().Raw(), 12345600);
  q->Post();
  EXPECT_FALSE(q->FieldByName("TX").Modified());
  EXPECT_THROW(q->FieldByName("I").SetAsInteger(1), rtl::EDatabaseError) << "browse state";
}

TEST_F(Fields, ValidateMayRefuseAndChangeFollows) {
  auto upd = std::make_unique<data::UpdateSQL>(nullptr);
  upd->ModifySQL().SetText("/* kept in memory */");
  auto q = NewQuery("select i, vc from f_types");
  q->SetCachedUpdates(true);
  q->SetUpdateObject(upd.get());
  q->Open();
  std::vector<std::string> log;
  data::Field& vc = q->FieldByName("VC");
  // The handler already sees the new value through the field itself. Throwing from it refuses the
  // value: the field goes back to what it held before, and OnChange does not run.
  vc.OnValidate = [&](data::Field& f) {
    log.push_back("validate " + f.AsString());
    if (f.AsString() == "bad") throw rtl::EDatabaseError("refused");
  };
  vc.OnChange = [&](data::Field& f) { log.push_back("change " + f.AsString()); };
  q->Edit();
  vc.SetAsString("good");
  EXPECT_THROW(vc.SetAsString("bad"), rtl::EDatabaseError);
  EXPECT_EQ(vc.AsString(), "good");
  EXPECT_EQ(log, (std::vector<std::string>{"validate good", "change good", "validate bad"}));
  // The dataset is still in edit state here, so the refusal comes from the field's read-only flag.
  vc.SetReadOnly(true);
  EXPECT_THROW(vc.SetAsString("x"), rtl::EDatabaseError);
  vc.SetReadOnly(false);
  q->FieldByName("I").SetRequired(true);
  // Clearing a required field is accepted; the check waits for Post, which throws and leaves the
  // dataset in edit state so that the record can still be corrected or cancelled.
  q->FieldByName("I").Clear();
  EXPECT_THROW(q->Post(), rtl::EDatabaseError);
  EXPECT_EQ(q->State(), data::DataSetState::Edit);
}

}  // namespace

namespace {

class BigNumbers : public datatest::DataTest {};

// Numbers past a double's 15 digits keep their digits; a division's tail shows as Oracle's clients do.
TEST_F(BigNumbers, KeepEveryDigitAndRoundTheTailOfADivision) {
  auto nls = NewQuery("BEGIN VELOR.SET_NLS_PARAMETERS; END;");
  nls->ExecSQL();
  // The 17 and 18 digit numbers lie beyond 2^53, where a double no longer holds each whole number.
  // A third cut to finitely many decimals and multiplied by three gives a run of nines, which has
  // to come out as 1.
  auto q = NewQuery("select 12345678901234567 big, -12345678901234567 neg, cast(123456789012345678 as numeric) num, 1/3*3 tail from dual");
  q->Open();
  EXPECT_EQ(q->FieldByName("BIG").DisplayText(), "12345678901234567");
  EXPECT_EQ(q->FieldByName("BIG").Value().AsInt64(), 12345678901234567);
  EXPECT_EQ(q->FieldByName("NEG").Value().AsInt64(), -12345678901234567);
  q->FieldByName("BIG").SetDisplayFormat("#,##0");
  EXPECT_EQ(q->FieldByName("BIG").DisplayText(), "12.345.678.901.234.567");
  EXPECT_EQ(q->FieldByName("NUM").Value().AsInt64(), 123456789012345678);
  q->FieldByName("NUM").SetDisplayFormat("#,##0.00");
  EXPECT_EQ(q->FieldByName("NUM").DisplayText(), "123.456.789.012.345.678,00");
  EXPECT_EQ(q->FieldByName("TAIL").DisplayText(), "1");
  EXPECT_DOUBLE_EQ(q->FieldByName("TAIL").AsFloat(), 1.0);
  // The value is Oracle's 1, not only its text: as an amount and as the text bound back.
  EXPECT_EQ(q->FieldByName("TAIL").AsCurrency(), rtl::Currency::FromInt(1));
  EXPECT_EQ(q->FieldByName("TAIL").ExactText(), "1");

  // The same number is written in two ways: shown follows the format settings with a decimal
  // comma, while exact has a decimal point.
  struct Tail {
    const char* sql;
    const char* shown;
    const char* exact;
  };
  // Tails are rounded to 15 significant digits: 2/3 ends in 7, and 10/3 keeps 14 decimals after
  // its 3. Whole digits are not cut to 15, so 12345678901234567 + 2/3 loses just its fraction and
  // rounds up to ...568. Short results such as 0.125 stay as they are.
  const Tail tails[] = {
      {"select 2/3 x from dual", "0,666666666666667", "0.666666666666667"},
      {"select -1/3*3 x from dual", "-1", "-1"},
      {"select 10/3 x from dual", "3,33333333333333", "3.33333333333333"},
      {"select 12345678901234567 + 2/3 x from dual", "12345678901234568", "12345678901234568"},
      {"select 1/8 x from dual", "0,125", "0.125"},
      {"select 1/3 x from dual", "0,333333333333333", "0.333333333333333"},
  };
  for (const Tail& t : tails) {
    SCOPED_TRACE(t.sql);
    auto tq = NewQuery(t.sql);
    tq->Open();
    EXPECT_EQ(tq->FieldByName("X").DisplayText(), t.shown);
    EXPECT_EQ(tq->FieldByName("X").ExactText(), t.exact);
  }
}

}  // namespace
