/*
 * Exercises SQL parameters end to end: finding their names in a query's text, binding values by
 * name or position, turning those values into wire text, and reporting what the server or the
 * layer refuses. Each test builds queries through the DataTest fixture, runs them on a real
 * session and checks fields, observer events or a Scalar read-back. Temporary tables and NLS
 * settings belong to that session, so the order of statements within a test matters: number and
 * date text differs before and after VELOR.SET_NLS_PARAMETERS runs.
 */
#include <cmath>

#include "platform/data/StatementObserver.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class Params : public datatest::DataTest {};

TEST_F(Params, NamedNumberedEscapedAndNotInsideLiterals) {
  struct Case {
    const char* sql;
    std::vector<std::string> names;
  };
  // Names are listed once each, in order of first appearance and with their first spelling: :1,
  // :2, :1 gives two parameters, and :Chave, :CHAVE, :chave give the single name Chave. Colons
  // inside string literals, quoted identifiers and comments yield none.
  const Case cases[] = {
      {"select :NAME n from dual", {"NAME"}},
      {"select :1 a, :2 b from dual where :1 is not null", {"1", "2"}},
      {"select ':NOT_A_PARAM' s, 'it''s :x' t from dual", {}},
      {"select \":QUOTED\" from (select 1 \":QUOTED\" from dual) q", {}},
      {"select :Chave c from dual where :CHAVE = :chave", {"Chave"}},
      {"select 1 n from dual /*CRITERIO-00(R) and x = ::P CRITERIO-00(R)*/", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    auto q = NewQuery(c.sql);
    // The count is asserted before the loop because the loop indexes Params() by position up to
    // names.size().
    ASSERT_EQ(q->ParamCount(), static_cast<int>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(q->Params()[static_cast<int>(i)].Name(), c.names[i]);
      // Every parameter needs a value before Open, or it throws for being unbound. The values v0,
      // v1 also keep each where clause true, so one row comes back.
      q->Params()[static_cast<int>(i)].SetAsString("v" + std::to_string(i));
    }
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
  }
  auto q = NewQuery("select ':x' s from dual");
  q->Open();
  EXPECT_EQ(q->FieldByName("S").AsString(), ":x");
}

TEST_F(Params, FoundWithoutRegardToCaseAndValuesSurviveATextChange) {
  auto q = NewQuery("select :A a, :B b from dual");
  q->ParamByName("a").SetAsInteger(1);
  q->ParamByName("B").SetAsString("two");
  q->Open();
  EXPECT_TRUE(q->Active());
  // The new text drops A, keeps B under a different case and adds C. Matching by name is what lets
  // "two" stay with :b although it moves from second to first position.
  q->SQL().Set(0, "select :b b, :C c from dual");
  EXPECT_FALSE(q->Active()) << "any change of the text closes the query";
  ASSERT_EQ(q->ParamCount(), 2);
  EXPECT_EQ(q->ParamByName("B").AsString(), "two");
  EXPECT_FALSE(q->ParamByName("C").Bound());
  EXPECT_EQ(q->Params().FindParam("A"), nullptr);
  EXPECT_THROW(q->Open(), rtl::EDatabaseError) << "a parameter without value or type";
  // Clear together with a data type makes C a typed NULL, which is enough for the query to open,
  // unlike the unbound state just refused.
  q->ParamByName("c").Clear();
  q->ParamByName("c").SetDataType(data::FieldType::String);
  q->Open();
  EXPECT_EQ(q->FieldByName("B").AsString(), "two");
  EXPECT_TRUE(q->FieldByName("C").IsNull());
}

TEST_F(Params, CanonicalWireTextWhateverTheWorkstationFormats) {
  // Comma decimals and day-first dates are set so that a workstation format leaking into the wire
  // text would show up, as 1234567,8912 instead of 1234567.8912.
  rtl::Formats().DecimalSeparator = ',';
  rtl::Formats().ThousandSeparator = '.';
  rtl::Formats().ShortDateFormat = "dd/mm/yyyy";
  Exec("CREATE TEMP TABLE wire (n numeric(18,4), f float8, d oracle.date, t varchar(40), k int4)");
  std::vector<data::StatementEvent> seen;
  // The lambda fills seen by reference. The previous observer is put back right after the insert,
  // so the Scalar and select further down add no events and the count of one holds.
  auto previous = data::SetStatementObserver([&](const data::StatementEvent& e) { seen.push_back(e); });

  // The raw value counts ten-thousandths, so all four decimals are in use and match the scale of
  // numeric(18,4).
  const rtl::Currency amount = rtl::Currency::FromRaw(12345678912LL);  // 1234567,8912
  const rtl::TDateTime when = rtl::EncodeDate(2024, 12, 31) + rtl::EncodeTime(23, 59, 58, 0);
  auto ins = NewQuery("insert into wire (n, f, d, t, k) values (:N, :F, :D, :T, :K)");
  ins->ParamByName("N").SetAsCurrency(amount);
  ins->ParamByName("F").SetAsFloat(0.1);
  ins->ParamByName("D").SetAsDateTime(when);
  ins->ParamByName("T").SetValue(rtl::Variant(12.5));  // a number bound where text goes
  ins->ParamByName("K").SetValue(rtl::Variant("7"));   // text bound untyped into a number column
  ins->ExecSQL();
  EXPECT_EQ(ins->RowsAffected(), 1);
  data::SetStatementObserver(previous);

  ASSERT_EQ(seen.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // these words.
  EXPECT_EQ(seen[0].systemText.rfind("insert into wire", 0), 0u);
  ASSERT_EQ(seen[0].params.size(), 5u);
  EXPECT_EQ(seen[0].params[0].name, "N");
  EXPECT_EQ(seen[0].params[0].wire, "1234567.8912");
  EXPECT_EQ(seen[0].params[1].wire, "0.1");
  EXPECT_EQ(seen[0].params[2].wire, "2024-12-31 23:59:58");
  EXPECT_EQ(seen[0].params[3].wire, "12.5");
  ASSERT_EQ(seen[0].pgStatements.size(), 1u);
  // The five named parameters reach PostgreSQL as numbered placeholders, so the last one must
  // appear as $5.
  EXPECT_NE(seen[0].pgStatements[0].find("$5"), std::string::npos);

  EXPECT_EQ(Scalar("select n::text || '|' || f::text || '|' || d::text || '|' || t || '|' || k from wire"),
            "1234567.8912|0.1|2024-12-31 23:59:58|12.5|7");
  // Finding the row by equality on d and n shows that both values bind to exactly what was stored.
  // Only the client-side AsString below brings the decimal comma back.
  auto back = NewQuery("select n, f, d from wire where d = :D and n = :N");
  back->ParamByName("D").SetAsDateTime(when);
  back->ParamByName("N").SetAsCurrency(amount);
  back->Open();
  ASSERT_EQ(back->RecordCount(), 1);
  EXPECT_EQ(back->FieldByName("N").AsCurrency(), amount);
  EXPECT_EQ(back->FieldByName("N").AsString(), "1234567,8912");
  EXPECT_EQ(back->FieldByName("F").AsFloat(), 0.1);
  EXPECT_EQ(rtl::DateTimeToMsecs(back->FieldByName("D").AsDateTime()), rtl::DateTimeToMsecs(when));
}

TEST_F(Params, UntypedNumbersGetATypeOnlyWhereTheServerCannotResolveThem) {
  auto q = NewQuery("select :X + 1 r from dual");
  q->ParamByName("X").SetAsFloat(1.5);  // untyped, the server would read it as an integer
  q->Open();
  EXPECT_DOUBLE_EQ(q->FieldByName("R").AsFloat(), 2.5);
  q->Close();
  // The same query is reopened with text in place of the number. No number can be read from abc,
  // so the error is raised by Open, not by the binding.
  q->ParamByName("X").SetAsString("abc");
  EXPECT_THROW(q->Open(), rtl::EDBEngineError);
}

}  // namespace

namespace {

// NULL values, dates and numbers through the layer, as the module's statements bind them.
TEST_F(Params, NullsDatesAndNumbersBindAsOracleReadsThem) {
  // Must run before the date query at the end, whose y column is concatenated on the server and
  // expects the form 15/06/2024.
  auto nls = NewQuery("BEGIN VELOR.SET_NLS_PARAMETERS; END;");
  nls->ExecSQL();
  struct Bind {
    const char* sql;
    data::FieldType type;  // of the parameter P, bound NULL unless value is set
    const char* value;
    const char* shown;     // DisplayText of the first column
  };
  // The cases pin Oracle's reading where PostgreSQL's differs: an empty string matches NULL in
  // decode, and 7/2 gives 3,5 where integer division would give 3.
  const Bind cases[] = {
      {"select nvl(:P, 0) x from dual", data::FieldType::Float, nullptr, "0"},
      {"select case when :P is null then 'nulo' end x from dual", data::FieldType::String, nullptr, "nulo"},
      {"select count(*) x from dual where (:P is null or 1 = :P)", data::FieldType::Integer, nullptr, "1"},
      {"select decode(:P, null, 0, :P) x from dual", data::FieldType::Float, nullptr, "0"},
      {"select decode(:P, null, 0, :P) x from dual", data::FieldType::Float, "2,5", "2,5"},
      {"select decode(:P, '', 'nulo', 'outro') x from dual", data::FieldType::String, nullptr, "nulo"},
      {"select decode(:P, '', 'nulo', 'outro') x from dual", data::FieldType::String, "x", "outro"},
      {"select decode(:P, null, 'nulo', 'outro') x from dual", data::FieldType::Integer, nullptr, "nulo"},
      {"select :P / 2 x from dual", data::FieldType::Integer, "7", "3,5"},
      {"select 7/2 x from dual", data::FieldType::Unknown, nullptr, "3,5"},
  };
  for (const Bind& c : cases) {
    SCOPED_TRACE(c.sql);
    auto q = NewQuery(c.sql);
    if (q->ParamCount() > 0) {
      data::Param& p = q->ParamByName("P");
      p.SetDataType(c.type);
      // The value goes in as text whatever type was declared, so "2,5" with type Float has to be
      // understood as a number with a decimal comma.
      if (c.value) p.SetValue(rtl::Variant(std::string(c.value)));
      else p.SetValue(rtl::Variant::Null());
    }
    ASSERT_NO_THROW(q->Open());
    EXPECT_EQ(q->FieldByName("X").DisplayText(), c.shown);
  }
  // A date selected back is a date.
  auto d = NewQuery("select :D x, :D || ' - ' y from dual");
  // One parameter serves as a plain date in x and as part of a text in y, so binding it must not
  // turn x into text.
  d->ParamByName("D").SetAsDateTime(rtl::EncodeDate(2024, 6, 15));
  d->Open();
  EXPECT_EQ(d->FieldByName("X").AsDateTime(), rtl::EncodeDate(2024, 6, 15));
  EXPECT_EQ(d->FieldByName("Y").AsString(), "15/06/2024 - ");
}

// A number written into a text column takes the session's NLS form, as Oracle converts it; into a
// number column, in the same statement and inside a transaction, it stays a number.
TEST_F(Params, ANumberIntoATextColumnTakesItsNlsForm) {
  Exec("CREATE TEMP TABLE pt (id int, t varchar(20), n numeric)");
  // One parameter feeds both a text and a number column. This has to run before the NLS block, so
  // row 0 keeps 1.5 in t while later rows get a comma.
  auto plain = NewQuery("insert into pt (id, t, n) values (0, :V, :V)");
  plain->ParamByName("V").SetAsFloat(1.5);
  plain->ExecSQL();  // no NLS settings yet: the canonical text, as '||' writes it then

  auto nls = NewQuery("BEGIN VELOR.SET_NLS_PARAMETERS; END;");
  nls->ExecSQL();
  auto ins = NewQuery("insert into pt (id, t, n) values (:ID, :T, :N)");
  auto upd = NewQuery("update pt set t = :T where id = :ID");
  ins->ParamByName("ID").SetAsInteger(1);
  ins->ParamByName("T").SetAsFloat(1.5);
  ins->ParamByName("N").SetAsFloat(1.5);
  ins->ExecSQL();
  // Row 2 first stores -0.25 as text; the update in the transaction replaces it with 7.75, which
  // is why only 7,75 appears in the final string.
  ins->ParamByName("ID").SetAsInteger(2);
  ins->ParamByName("T").SetAsFloat(-0.25);
  ins->ParamByName("N").SetAsFloat(2);
  ins->ExecSQL();
  db->StartTransaction();
  ins->ParamByName("ID").SetAsInteger(3);
  ins->ParamByName("T").SetAsFloat(3);
  ins->ParamByName("N").SetAsFloat(1234.5);
  ins->ExecSQL();
  upd->ParamByName("ID").SetAsInteger(2);
  upd->ParamByName("T").SetAsFloat(7.75);
  upd->ExecSQL();
  db->Commit();
  // concat_ws prints n in the server's own form with a point, even with NLS settings active, so a
  // comma in the result can only come from the text stored in t.
  EXPECT_EQ(Scalar("select pg_catalog.string_agg(pg_catalog.concat_ws('|', id, t, n), ' ' order by id) from pt"),
            "0|1.5|1.5 1|1,5|1.5 2|7,75|2 3|3|1234.5");
}

TEST_F(Params, ValuesTheDatabaseCannotHoldAreRefused) {
  Exec("CREATE TEMP TABLE pv (t varchar(20), n numeric)");
  auto q = NewQuery("insert into pv (t, n) values (:T, :N)");
  // The explicit length 5 keeps the zero byte and what follows it; built from the literal alone,
  // the string would end at "ab".
  q->ParamByName("T").SetAsString(std::string("ab\0cd", 5));
  q->ParamByName("N").SetAsFloat(1);
  EXPECT_THROW(q->ExecSQL(), rtl::EDatabaseError);
  // T is made valid again so that the next two refusals can come only from N, first not-a-number
  // and then infinity.
  q->ParamByName("T").SetAsString("ok");
  q->ParamByName("N").SetAsFloat(std::nan(""));
  EXPECT_THROW(q->ExecSQL(), rtl::EDatabaseError);
  q->ParamByName("N").SetAsFloat(HUGE_VAL);
  EXPECT_THROW(q->ExecSQL(), rtl::EDatabaseError);
  EXPECT_EQ(Scalar("select count(*) from pv"), "0");
}

}  // namespace

namespace {

// A statement the server cannot type untyped is retried typed; when the typed run fails for another
// reason, that reason is what the caller hears, inside a transaction, outside, and in a block.
TEST_F(Params, ATypedRetryThatFailsReportsItsOwnCause) {
  Exec("CREATE TEMP TABLE pr (id int4 PRIMARY KEY, n numeric)");
  Exec("INSERT INTO pr VALUES (1, 0)");
  // Row 1 already exists, so inserting ID 1 breaks the primary key once the statement runs. The
  // bare ":P is null" gives the server no type to infer, which forces the typed retry.
  const char* texts[] = {
      "insert into pr (id, n) select :ID, case when :P is null then 0 end from dual",
      "BEGIN insert into pr (id, n) select :ID, case when :P is null then 0 end from dual;"
      " update pr set n = 1 where id = 1; END;",
  };
  for (const char* text : texts) {
    for (const bool inTransaction : {false, true}) {
      SCOPED_TRACE(std::string(text) + (inTransaction ? " (in a transaction)" : ""));
      auto q = NewQuery(text);
      q->ParamByName("ID").SetAsInteger(1);
      q->ParamByName("P").Clear();
      q->ParamByName("P").SetDataType(data::FieldType::Float);
      if (inTransaction) db->StartTransaction();
      try {
        q->ExecSQL();
        ADD_FAILURE() << "a duplicate key was accepted";
      } catch (const rtl::EDBEngineError& e) {
        // 23505 is PostgreSQL's unique violation. A type error left over from the first, untyped
        // attempt would carry a different state.
        EXPECT_EQ(e.SqlState(), "23505") << e.what();
      }
      if (inTransaction) {
        EXPECT_TRUE(db->InTransaction()) << "only the statement is undone";
        db->Rollback();
      }
      // The original row must be the only one and still hold n = 0. For the block this also shows
      // that its update to 1 left no trace.
      EXPECT_EQ(Scalar("select count(*) || '/' || max(n) from pr"), "1/0");
    }
  }
}

}  // namespace
