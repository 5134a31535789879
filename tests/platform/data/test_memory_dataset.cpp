// The in-memory dataset: the values of each kind as its fields read them, cached changes with their
// old values, posts kept in its records, declared fields taking their columns; no server involved.

#include <gtest/gtest.h>

#include <string>

#include "platform/data/MemDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"

namespace {

using data::FieldType;
using rtl::Variant;
using rtl::VarType;

// The format settings are shared by the whole process, so each test saves a copy and puts it back,
// keeping a change from reaching the tests that follow.
class MemoryDataSet : public ::testing::Test {
 protected:
  void SetUp() override { saved = rtl::Formats(); }
  void TearDown() override { rtl::Formats() = saved; }
  // Three suppliers: code, name, amount, due date.
  void Fill(data::MemDataSet& ds) {
    // Columns come first because a record must bring one value for each of them, in this order.
    ds.AddColumn("CODIGO", FieldType::Integer);
    ds.AddColumn("NOME", FieldType::String, 30);
    ds.AddColumn("VALOR", FieldType::BCD);
    ds.AddColumn("VENCIMENTO", FieldType::DateTime);
    // Raw amounts count ten-thousandths, so 12345000 is 1234.5 and the 1 in the third record is
    // 0.0001.
    ds.AddRecord({Variant(1), Variant("Banco Alfa"), Variant(rtl::Currency::FromRaw(12345000)),
                  Variant::FromDate(rtl::EncodeDate(2024, 3, 1))});
    ds.AddRecord({Variant(2), Variant("Casa Beta"), Variant::Null(), Variant::Null()});
    // The empty name is stored as null and reads back as an empty text.
    ds.AddRecord({Variant(3), Variant(""), Variant(rtl::Currency::FromRaw(1)), Variant::FromDate(rtl::EncodeDate(2023, 12, 31))});
  }
  // Joins the names in record order. An empty name still adds its comma, so the three suppliers
  // give "Banco Alfa,Casa Beta,". The walk leaves the cursor at the end, so callers must position
  // it again before they edit.
  std::string Names(data::DataSet& ds) {
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next()) out += (out.empty() ? "" : ",") + ds.FieldByName("NOME").AsString();
    return out;
  }
  rtl::FormatSettings saved;
};

TEST_F(MemoryDataSet, EachKindReadsAsItsField) {
  struct Case {
    FieldType type;
    Variant given;
    VarType kind;
    // A std::string rather than a C string, since the blob's text has a zero byte in the middle.
    std::string text;
  };
  const Case cases[] = {
      {FieldType::SmallInt, Variant(-12), VarType::SmallInt, "-12"},
      {FieldType::Integer, Variant(70000), VarType::Integer, "70000"},
      {FieldType::LargeInt, Variant(int64_t{9007199254740993}), VarType::Int64, "9007199254740993"},
      {FieldType::Float, Variant(0.125), VarType::Double, "0,125"},
      {FieldType::BCD, Variant(rtl::Currency::FromRaw(12345)), VarType::Currency, "1,2345"},
      {FieldType::DateTime, Variant::FromDate(rtl::EncodeDate(2024, 2, 29)), VarType::Date, "29/02/2024"},
      {FieldType::Boolean, Variant(true), VarType::Boolean, "True"},
      {FieldType::String, Variant("ação"), VarType::String, "ação"},
      {FieldType::Memo, Variant("linha um\r\nlinha dois"), VarType::String, "linha um\r\nlinha dois"},
      {FieldType::Blob, Variant::FromBlob(std::string("a\0b", 3)), VarType::Blob, std::string("a\0b", 3)},
      {FieldType::String, Variant(""), VarType::Null, ""},
      {FieldType::Integer, Variant::Null(), VarType::Null, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(data::FieldTypeName(c.type) + std::string(" ") + c.text);
    // A new dataset for each case, as columns cannot be added while one is open.
    data::MemDataSet ds;
    ds.AddColumn("X", c.type);
    ds.AddRecord({c.given});
    ds.Open();
    data::Field& f = ds.FieldByName("x");
    EXPECT_EQ(f.DataType(), c.type);
    EXPECT_EQ(f.Value().Type(), c.kind);
    EXPECT_EQ(f.AsString(), c.text);
    EXPECT_EQ(f.IsNull(), c.kind == VarType::Null);
  }
}

TEST_F(MemoryDataSet, CachedChangesKeepTheirOldValuesAndUndo) {
  data::MemDataSet ds;
  Fill(ds);
  ds.SetCachedUpdates(true);
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(Names(ds), "Banco Alfa,Casa Beta,");

  // Partial and case-insensitive matching together let "casa" find "Casa Beta", whose amount was
  // given as null.
  ASSERT_TRUE(ds.Locate("NOME", Variant("casa"), data::loCaseInsensitive | data::loPartialKey));
  ds.Edit();
  ds.FieldByName("VALOR").SetAsString("10,5");
  ds.Post();
  EXPECT_EQ(ds.UpdateStatus(), data::UpdateStatus::Modified);
  EXPECT_TRUE(ds.FieldByName("VALOR").OldValue().IsNull());
  EXPECT_EQ(ds.FieldByName("VALOR").AsString(), "10,5");

  // Locate left the cursor on the second record, so First is needed for the delete to hit Banco
  // Alfa.
  ds.First();
  ds.Delete();
  ds.Append();
  ds.FieldByName("CODIGO").SetAsInteger(4);
  ds.FieldByName("NOME").SetAsString("Depósito Gama");
  ds.Post();
  EXPECT_EQ(Names(ds), "Casa Beta,,Depósito Gama");
  EXPECT_TRUE(ds.UpdatesPending());

  // Record numbers start at 1 and skip deleted records: with Banco Alfa gone, number 1 is Casa
  // Beta, the record whose amount was changed to 10,5.
  ds.SetRecNo(1);
  ds.RevertRecord();
  EXPECT_TRUE(ds.FieldByName("VALOR").IsNull()) << "the record as given again";
  // RevertRecord dealt with the current record; this undoes the delete and the append as well.
  ds.CancelUpdates();
  EXPECT_FALSE(ds.UpdatesPending());
  EXPECT_EQ(Names(ds), "Banco Alfa,Casa Beta,");
  ds.First();
  EXPECT_EQ(ds.FieldByName("VALOR").AsCurrency(), rtl::Currency::FromRaw(12345000));
}

// Without cached updates a post goes straight into the open records, so nothing is pending and
// there is nothing to cancel. Closing drops those changes, and the next Open starts again from the
// records given to AddRecord.
TEST_F(MemoryDataSet, PostsStayInTheOpenRecordsUntilItCloses) {
  data::MemDataSet ds;
  Fill(ds);
  ds.Open();
  ds.Last();
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("Empório Delta");
  ds.Post();
  ds.First();
  ds.Delete();
  EXPECT_EQ(Names(ds), "Casa Beta,Empório Delta");
  EXPECT_FALSE(ds.UpdatesPending());
  ds.Close();
  ds.Open();
  EXPECT_EQ(Names(ds), "Banco Alfa,Casa Beta,");
}

TEST_F(MemoryDataSet, DeclaredFieldsTakeTheirColumnsAsTheirOwnType) {
  data::MemDataSet ds;
  Fill(ds);
  // Once fields are declared, they alone make up the dataset, in the order of declaration rather
  // than that of the columns. NOME is not declared and therefore has no field.
  ds.AddField("VENCIMENTO", FieldType::DateTime);
  ds.AddField("CODIGO", FieldType::String, 10);
  ds.AddField("VALOR", FieldType::Float);
  ds.Open();
  ASSERT_EQ(ds.FieldCount(), 3);
  EXPECT_EQ(ds.Fields(0)->FieldName(), "VENCIMENTO");
  // The column holds the integer 1, but the declared type wins and the value itself becomes a
  // string, not merely its text.
  EXPECT_EQ(ds.FieldByName("CODIGO").Value().Type(), VarType::String);
  EXPECT_EQ(ds.FieldByName("CODIGO").AsString(), "1");
  EXPECT_EQ(ds.FieldByName("VALOR").AsString(), "1234,5");
  EXPECT_EQ(ds.FieldByName("VENCIMENTO").AsString(), "01/03/2024");
  EXPECT_EQ(ds.FindField("NOME"), nullptr);
}

TEST_F(MemoryDataSet, RefusesChangesToItsShapeWhileOpenAndRecordsOfAnotherShape) {
  data::MemDataSet ds;
  Fill(ds);
  // One value against four columns is refused even while the dataset is closed.
  EXPECT_THROW(ds.AddRecord({Variant(5)}), rtl::EDatabaseError);
  ds.Open();
  EXPECT_THROW(ds.AddColumn("OUTRA", FieldType::String), rtl::EDatabaseError);
  // This record has the right four values, so it is the open state that refuses it.
  EXPECT_THROW(ds.AddRecord({Variant(5), Variant("x"), Variant::Null(), Variant::Null()}), rtl::EDatabaseError);
  // Still the three suppliers: a refused record leaves nothing behind.
  EXPECT_EQ(ds.RecordCount(), 3);
}

}  // namespace
