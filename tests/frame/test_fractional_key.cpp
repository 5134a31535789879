// A fractional key looked up in an integer column finds no row, as the host's database answers,
// through the helper routines and through a query's typed parameters.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/data/Query.h"
#include "platform/rtl/Currency.h"
#include "tests/support/TestDb.h"

namespace {

using rtl::Variant;
using testsupport::Exec;

// Wraps the connection of DbTest in a handle and attaches it to a Database named "Data_Base", the
// name the queries below ask for. The table is TEMP, so only that same server session can see it,
// and each lookup has to go through this handle.
class FractionalKey : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    handle_ = VelorHostDb{"Default", conn};
    db_ = std::make_unique<data::Database>();
    db_->SetDatabaseName("Data_Base");
    db_->SetHandle(&handle_);
    Exec(conn, "CREATE TEMP TABLE chaves (c2 int2, c4 int4, c8 int8, nome varchar(10))");
    Exec(conn, "INSERT INTO chaves VALUES (12, 12, 12, 'doze'), (13, 13, 13, 'treze')");
  }
  void TearDown() override {
    // The Database was given a pointer to handle_ and works on the base class's connection, so it
    // goes before either does.
    db_.reset();
    DbTest::TearDown();
  }
  VelorHostDb handle_{};
  std::unique_ptr<data::Database> db_;
};

struct Key {
  const char* what;
  Variant value;
  const char* found;  // "" for no row
};

// 12.5 lies between the two stored keys on purpose: rounded or truncated to an integer it would
// become 12 or 13 and find a row. Currency keeps four decimals, so raw 125000 is 12.5 as well. The
// whole-number keys prove the lookup can succeed, even from a double.
const Key kKeys[] = {
    {"12,5", Variant(12.5), ""},
    {"12,5 as an amount", Variant(rtl::Currency::FromRaw(125000)), ""},
    {"-0,5", Variant(-0.5), ""},
    {"12 as a double", Variant(12.0), "doze"},
    {"13", Variant(13), "treze"},
};

TEST_F(FractionalKey, TheHelperRoutinesFindNoRow) {
  for (const char* column : {"C2", "C4", "C8"}) {
    for (const Key& k : kKeys) {
      SCOPED_TRACE(std::string(column) + " = " + k.what);
      Variant v;
      ASSERT_NO_THROW(v = frame::RetornaValorCampo("chaves", "NOME", column, "", k.value));
      EXPECT_EQ(v.IsNull() ? "" : v.AsString(), k.found);
      std::unique_ptr<data::Params> valores;
      ASSERT_NO_THROW(valores = frame::RetornaValoresCampos("chaves", "NOME", column, "", k.value));
      // With no row the routine hands back a null pointer, not an empty set of values, so it is
      // tested before ParamByName.
      EXPECT_EQ(valores ? valores->ParamByName("NOME").AsString() : "", k.found);
    }
  }
}

TEST_F(FractionalKey, TypedParametersOfALookUpFindNoRow) {
  struct Binding {
    const char* what;
    std::function<void(data::Param&, const Variant&)> bind;
  };
  const Binding bindings[] = {
      {"a value", [](data::Param& p, const Variant& v) { p.SetValue(v); }},
      {"a float", [](data::Param& p, const Variant& v) { p.SetAsFloat(v.AsDouble()); }},
      {"an amount", [](data::Param& p, const Variant& v) { p.SetAsCurrency(v.AsCurrency()); }},
      {"text", [](data::Param& p, const Variant& v) {
         // The parameter is declared a string before it gets the value, so the same keys are also
         // tried as text against the integer columns.
         p.SetDataType(data::FieldType::String);
         p.SetValue(v);
       }},
  };
  for (const char* column : {"c2", "c4", "c8"}) {
    for (const Binding& b : bindings) {
      for (const Key& k : kKeys) {
        SCOPED_TRACE(std::string(column) + " = " + k.what + ", bound as " + b.what);
        auto q = std::make_unique<data::Query>();
        q->SetDatabaseName("Data_Base");
        q->SetSQL(std::string("select nome from chaves where ") + column + " = :chave");
        b.bind(q->ParamByName("chave"), k.value);
        ASSERT_NO_THROW(q->Open());
        EXPECT_EQ(q->IsEmpty() ? "" : q->FieldByName("NOME").AsString(), k.found);
      }
    }
  }
}

}  // namespace
