// What cached updates hand the update statements as the records' old values, the field kinds at the
// edges of the numeric mapping, and date-times before the epoch day with a time of day, all read
// from and written to the real server.

#include <functional>
#include <string>

#include "platform/data/UpdateSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using data::FieldType;
using data::UpdateStatus;

class OldValues : public datatest::DataTest {
 protected:
  void TearDown() override {
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }
  // A cached query over the table with an update object keyed on the old values of keyColumns.
  void OpenCached(const std::string& table, const std::string& columns, const std::string& setList,
                  const std::string& where) {
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("update " + table + " set " + setList + "\nwhere " + where);
    upd->DeleteSQL().SetText("delete from " + table + " where " + where);
    q = NewQuery("select " + columns + " from " + table + " order by 1");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
  }
  void Apply() {
    q->ApplyUpdates();
    q->CommitUpdates();
  }

  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

// ---- a record changed more than once before the apply

class EditedTwice : public OldValues {
 protected:
  void SetUp() override {
    OldValues::SetUp();
    Exec("CREATE TEMP TABLE tw (id int primary key, name varchar(20))");
    Exec("INSERT INTO tw VALUES (1, 'a'), (2, 'b')");
    OpenCached("tw", "id, name", "id = :ID, name = :NAME", "id = :OLD_ID");
    // Key and name changed, posted, then changed again.
    q->First();
    for (auto [id, name] : {std::pair{10, "first"}, std::pair{20, "second"}}) {
      q->Edit();
      q->FieldByName("ID").SetAsInteger(id);
      q->FieldByName("NAME").SetAsString(name);
      q->Post();
    }
  }
  std::string Table() { return Scalar("select string_agg(id || ':' || name, ' ' order by id) from tw"); }
  std::string Row() { return q->FieldByName("ID").AsString() + ":" + q->FieldByName("NAME").AsString(); }
};

TEST_F(EditedTwice, KeepsTheValuesReadFromTheServerAsOldValues) {
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(Row(), "20:second");
  EXPECT_EQ(q->FieldByName("ID").OldValue().AsInteger(), 1);
  EXPECT_EQ(q->FieldByName("NAME").OldValue().AsString(), "a");
  // A third change while editing does not move them either.
  q->Edit();
  q->FieldByName("NAME").SetAsString("third");
  EXPECT_EQ(q->FieldByName("NAME").OldValue().AsString(), "a");
  q->Post();
  EXPECT_EQ(q->FieldByName("NAME").OldValue().AsString(), "a");
}

TEST_F(EditedTwice, EveryWayBackOrForwardUsesTheServerValues) {
  struct Case {
    const char* what;
    std::function<void(data::Query&)> act;
    const char* table;  // afterwards, once applied
    const char* cache;  // the dataset afterwards, in its order
  };
  const Case cases[] = {
      {"apply: the update finds the stored row by its first key", [](data::Query&) {}, "2:b 20:second",
       "20:second 2:b"},
      {"cancel the updates", [](data::Query& ds) { ds.CancelUpdates(); }, "1:a 2:b", "1:a 2:b"},
      {"revert the record", [](data::Query& ds) { ds.RevertRecord(); }, "1:a 2:b", "1:a 2:b"},
      {"delete it: the delete finds the stored row", [](data::Query& ds) { ds.Delete(); }, "2:b", "2:b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("TRUNCATE tw");
    Exec("INSERT INTO tw VALUES (1, 'a'), (2, 'b')");
    q->Close();
    q->Open();
    q->First();
    for (auto [id, name] : {std::pair{10, "first"}, std::pair{20, "second"}}) {
      q->Edit();
      q->FieldByName("ID").SetAsInteger(id);
      q->FieldByName("NAME").SetAsString(name);
      q->Post();
    }
    c.act(*q);
    ASSERT_NO_THROW(Apply());
    EXPECT_EQ(Table(), c.table);
    std::string cache;
    for (q->First(); !q->Eof(); q->Next()) cache += (cache.empty() ? "" : " ") + Row();
    EXPECT_EQ(cache, c.cache);
    EXPECT_FALSE(q->UpdatesPending());
  }
}

// ---- exact numerics and early date-times as old values

TEST_F(OldValues, TheOldParametersCarryTheStoredValueExactly) {
  Exec("CREATE TEMP TABLE ex (k numeric, amount numeric(18,4), big int8, stamp timestamp(0), note varchar(10))");
  struct Case {
    const char* what;
    const char* k;
    const char* amount;
    const char* big;
    const char* stamp;
  };
  // Each row is found only by every old value together, compared exactly on the server.
  const Case cases[] = {
      {"more digits than a double holds", "1234567890.123456789", "1", "1", "2024-01-01 00:00:00"},
      {"a tenth", "0.1", "0.1000", "2", "2024-01-01 00:00:00"},
      {"the widest currency", "3", "-99999999999999.9999", "3", "2024-01-01 00:00:00"},
      {"beyond a double's integers", "4", "0", "9007199254740993", "2024-01-01 00:00:00"},
      {"before the epoch day with a time", "5", "0", "5", "1899-12-29 06:00:00"},
      {"long before it, late in the day", "6", "0", "6", "1800-01-01 23:59:59"},
      {"a negative fraction", "-0.000000000000000001", "0", "7", "2024-01-01 00:00:00"},
  };
  for (const Case& c : cases)
    Exec(std::string("INSERT INTO ex VALUES (") + c.k + ", " + c.amount + ", " + c.big + ", '" + c.stamp +
         "', 'old')");
  OpenCached("ex", "k, amount, big, stamp, note", "note = :NOTE",
             "k = :OLD_K and amount = :OLD_AMOUNT and big = :OLD_BIG and stamp = :OLD_STAMP");
  ASSERT_EQ(q->FieldByName("K").DataType(), FieldType::Float);
  ASSERT_EQ(q->FieldByName("AMOUNT").DataType(), FieldType::BCD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(q->Locate("BIG", rtl::Variant(static_cast<int64_t>(std::stoll(c.big)))));
    // Twice, so the old values are those of the first change.
    for (const char* note : {"first", "new"}) {
      q->Edit();
      q->FieldByName("NOTE").SetAsString(note);
      q->Post();
    }
  }
  ASSERT_NO_THROW(Apply());
  EXPECT_EQ(Scalar("select string_agg(note, ' ') from ex"), "new new new new new new new");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scalar(std::string("select note from ex where k = ") + c.k), "new");
  }
  // And deleted by the same old values.
  while (!q->IsEmpty()) q->Delete();
  ASSERT_NO_THROW(Apply());
  EXPECT_EQ(Scalar("select count(*) from ex"), "0");
}

// The old values as the server sent them, also of the fields the edit changed: an update keyed on
// them finds its row, and no other; set by the program or typed as an editor writes its text back,
// with more digits than a double holds.
TEST_F(OldValues, TheOldParametersOfEditedFieldsCarryTheServersText) {
  Exec("CREATE TEMP TABLE ed (id int, k numeric, amount numeric(18,4), big numeric)");
  struct Edit {
    const char* what;
    bool asText;  // Field::SetText, else SetAsString
    const char *k, *amount, *big;
    const char* stored;
  } edits[] = {
      {"set as strings", false, "2,5", "3,25", "4", "1:2.5:3.2500:4 2:2.5:3.2500:4 3:7:7.0000:7"},
      {"typed as text", true, "98765432109,87654321", "3,25", "12345678901234567891",
       "1:98765432109.87654321:3.2500:12345678901234567891 2:98765432109.87654321:3.2500:12345678901234567891 "
       "3:7:7.0000:7"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    Exec("DELETE FROM ed; INSERT INTO ed VALUES (1, 1234567890.123456789, 99999999999999.9999, 12345678901234567890),"
         " (2, 0.1, -0.0001, 9007199254740993), (3, 7, 7, 7)");
    OpenCached("ed", "id, k, amount, big", "k = :K, amount = :AMOUNT, big = :BIG",
               "k = :OLD_K and amount = :OLD_AMOUNT and big = :OLD_BIG");
    ASSERT_EQ(q->FieldByName("K").DataType(), FieldType::Float);
    ASSERT_EQ(q->FieldByName("AMOUNT").DataType(), FieldType::BCD);
    ASSERT_EQ(q->FieldByName("BIG").DataType(), FieldType::Float);
    // Rows 1 and 2 get every keyed field changed; row 3 stays.
    for (int id : {1, 2}) {
      ASSERT_TRUE(q->Locate("ID", rtl::Variant(id)));
      q->Edit();
      for (auto [name, text] : {std::pair{"K", e.k}, std::pair{"AMOUNT", e.amount}, std::pair{"BIG", e.big}}) {
        if (e.asText) q->FieldByName(name).SetText(text);
        else q->FieldByName(name).SetAsString(text);
      }
      q->Post();
    }
    ASSERT_NO_THROW(Apply());
    EXPECT_EQ(Scalar("select string_agg(id || ':' || k || ':' || amount || ':' || big, ' ' order by id) from ed"),
              e.stored);
  }
}

// A field the program declares Float over a fixed-point column (the layer's own choice would be an
// amount) keeps the server's digits through the fetched rows: as its exact text, on screen, and as
// the :OLD_ value that finds its row again.
TEST_F(OldValues, AFloatFieldDeclaredOverAFixedPointColumnKeepsTheServersDigits) {
  struct Case {
    const char* type;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"numeric(15,2)", "1234.56", "1234,56"},
      {"numeric(18,4)", "-99999999999999.9999", "-99999999999999,9999"},
      {"numeric(18,4)", "12345678901234.5678", "12345678901234,5678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.stored);
    Exec(std::string("DROP TABLE IF EXISTS fl; CREATE TEMP TABLE fl (id int, v ") + c.type + ", note varchar(10));"
         "INSERT INTO fl VALUES (1, " + c.stored + ", 'old')");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("update fl set note = :NOTE where v = :OLD_V");
    q = NewQuery("select id, v, note from fl");
    q->AddField("ID", FieldType::Integer);
    q->AddField("V", FieldType::Float);
    q->AddField("NOTE", FieldType::String, 10);
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
    data::Field& v = q->FieldByName("V");
    ASSERT_EQ(v.DataType(), FieldType::Float);
    EXPECT_EQ(v.ExactText(), c.stored);
    EXPECT_EQ(v.DisplayText(), c.shown);
    q->Edit();
    q->FieldByName("NOTE").SetAsString("new");
    q->Post();
    ASSERT_NO_THROW(Apply());
    EXPECT_EQ(Scalar("select note from fl"), "new");
  }
}

// A record edited in other fields sends its fetched numbers back as the server gave them.
TEST_F(OldValues, AnEditedRecordSendsItsFetchedNumbersBackUnchanged) {
  Exec("CREATE TEMP TABLE un (id int, k numeric, big numeric, note varchar(10))");
  Exec("INSERT INTO un VALUES (1, 1234567890.123456789, 12345678901234567890, 'old'),"
       " (2, -0.000000000000000001, 9007199254740993, 'old')");
  const std::string stored = Scalar("select string_agg(k || '/' || big, ' ' order by id) from un");
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cached updates" : "posted at once");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("update un set k = :K, big = :BIG, note = :NOTE where id = :OLD_ID");
    q = NewQuery("select id, k, big, note from un order by id");
    q->SetCachedUpdates(cached);
    q->SetUpdateObject(upd.get());
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      q->Edit();
      q->FieldByName("NOTE").SetAsString(cached ? "cached" : "direct");
      q->Post();
    }
    if (cached) { ASSERT_NO_THROW(Apply()); }
    EXPECT_EQ(Scalar("select string_agg(note, ' ') from un"), cached ? "cached cached" : "direct direct");
    EXPECT_EQ(Scalar("select string_agg(k || '/' || big, ' ' order by id) from un"), stored);
  }
}

// A number cell written back with its own edit text, as an editor left unchanged writes it, or typed
// with more digits than a double holds, goes to the server with exactly those digits.
TEST_F(OldValues, ANumberCellEditedAsTextKeepsItsDigits) {
  Exec("CREATE TEMP TABLE tx (id int, k numeric)");
  Exec("INSERT INTO tx VALUES (1, 1234567890.123456789), (2, -0.000000000000000001), (3, 12345678901234567890),"
       " (4, 1), (5, 2.5)");
  OpenCached("tx", "id, k", "k = :K", "id = :OLD_ID");
  struct Case {
    int id;
    const char* typed;   // nullptr: the cell's own edit text
    const char* stored;
  };
  const Case cases[] = {
      {1, nullptr, "1234567890.123456789"},
      {2, nullptr, "-0.000000000000000001"},
      {3, nullptr, "12345678901234567890"},
      {4, "98765432109,87654321", "98765432109.87654321"},
      {5, "-0,1", "-0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(q->Locate("ID", rtl::Variant(c.id)));
    q->Edit();
    data::Field& k = q->FieldByName("K");
    k.SetText(c.typed ? std::string(c.typed) : k.Text());
    q->Post();
  }
  ASSERT_NO_THROW(Apply());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Scalar("select k from tx where id = " + std::to_string(c.id)), c.stored);
  }
}

TEST_F(OldValues, DateTimesBeforeTheEpochDayKeepTheTimeCountingForward) {
  Exec("CREATE TEMP TABLE early (id int, stamp timestamp(0), day oracle.date)");
  struct Case {
    const char* stored;
    rtl::TDateTime value;
    const char* shown;
  };
  const Case cases[] = {
      {"1899-12-29 06:00:00", -1.25, "29/12/1899 06:00:00"},
      {"1899-12-28 18:00:00", -2.75, "28/12/1899 18:00:00"},
      {"1899-12-30 06:00:00", 0.25, "30/12/1899 06:00:00"},
      {"1899-12-29 00:00:00", -1.0, "29/12/1899"},
      {"1800-01-01 12:00:00", rtl::EncodeDate(1800, 1, 1) - 0.5, "01/01/1800 12:00:00"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ++id;
    // Written through a parameter...
    auto ins = NewQuery("insert into early (id, stamp, day) values (:ID, :S, :D)");
    ins->ParamByName("ID").SetAsInteger(id);
    ins->ParamByName("S").SetAsDateTime(c.value);
    ins->ParamByName("D").SetValue(rtl::Variant::FromDate(c.value));
    ins->ExecSQL();
    EXPECT_EQ(Scalar("select stamp || ' ' || day from early where id = " + std::to_string(id)),
              std::string(c.stored) + " " + c.stored);
    // ...and read back as the original keeps it.
    auto sel = NewQuery("select stamp, day, timestamp '" + std::string(c.stored) + "' lit from early where id = " +
                        std::to_string(id));
    sel->Open();
    for (const char* f : {"STAMP", "DAY", "LIT"}) {
      SCOPED_TRACE(f);
      EXPECT_DOUBLE_EQ(sel->FieldByName(f).AsDateTime(), c.value);
      EXPECT_EQ(sel->FieldByName(f).AsString(), c.shown);
    }
  }
}

// ---- field kinds at the edges of the numeric mapping

TEST_F(OldValues, ExactCurrencyFieldsOnlyWhereTheAmountFitsACurrency) {
  struct Case {
    const char* type;
    const char* stored;
    FieldType kind;
    const char* asString;
  };
  const Case cases[] = {
      {"numeric(15,4)", "12345678901.2345", FieldType::BCD, "12345678901,2345"},
      {"numeric(18,4)", "99999999999999.9999", FieldType::BCD, "99999999999999,9999"},
      {"numeric(15,1)", "-1.5", FieldType::BCD, "-1,5"},
      {"numeric(15,5)", "1234567890.12345", FieldType::Float, "1234567890,12345"},
      {"numeric(19,2)", "12345678901234567.89", FieldType::Float, "12345678901234567,89"},
      {"numeric(15,0)", "123456789012345", FieldType::Float, "123456789012345"},
      {"numeric", "0.5", FieldType::Float, "0,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto sel = NewQuery(std::string("select cast(") + c.stored + " as " + c.type + ") v from dual");
    sel->Open();
    data::Field& f = sel->FieldByName("V");
    EXPECT_EQ(f.DataType(), c.kind);
    EXPECT_EQ(f.ClassName(), c.kind == FieldType::BCD ? "TBCDField" : "TFloatField");
    // Digits a double cannot carry make the exact decimal.
    const bool pastDouble = std::string_view(c.stored).size() > 17;
    EXPECT_EQ(f.Value().Type(), c.kind == FieldType::BCD ? rtl::VarType::Currency
                                : pastDouble             ? rtl::VarType::FMTBcd
                                                         : rtl::VarType::Double);
    EXPECT_EQ(f.AsString(), c.asString) << "the exact digits";
  }
}

}  // namespace
