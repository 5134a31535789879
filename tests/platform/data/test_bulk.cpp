// Large values sent from the caller's memory: stored byte for byte whichever way they go, inside a
// transaction or not; a failure is undone alone; the session is left planning as before.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/data/Bulk.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class Bulk : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE bulk_t (id int primary key, texto text)");
  }
};

TEST_F(Bulk, ALargeValueIsStoredAsSentAndTheSessionPlansAsBefore) {
  std::string texto;
  for (int i = 0; i < 20000; ++i) texto += "linha " + std::to_string(i) + " \\ tab\t fim\r\n";
  texto += "Açaí Ômega";
  struct Caso {
    const char* nome;
    bool transacao, falha, terminado;
  };
  const Caso casos[] = {
      {"a view outside a transaction", false, false, false},
      {"a whole string outside a transaction", false, false, true},
      {"a view inside a transaction", true, false, false},
      {"a whole string inside a transaction", true, false, true},
      {"a failing view outside a transaction", false, true, false},
      {"a failing whole string inside a transaction", true, true, true},
  };
  int id = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++id;
    if (c.transacao) {
      db->StartTransaction();
      Exec("INSERT INTO bulk_t VALUES (" + std::to_string(1000 + id) + ", 'antes')");
    }
    const data::SetParam valor = c.terminado ? data::SetParam::ViewOf(texto) : data::SetParam::View(texto);
    const std::string sql = c.falha ? "INSERT INTO bulk_t VALUES ($2::int, $1), ($2::int, $1)"
                                    : "INSERT INTO bulk_t VALUES ($2::int, $1)";
    if (c.falha)
      EXPECT_THROW(data::ExecSet(*db, sql, {valor, data::SetParam::Value(std::to_string(id))}), rtl::EDBEngineError);
    else
      EXPECT_EQ(data::ExecSet(*db, sql, {valor, data::SetParam::Value(std::to_string(id))}).Affected(), 1);
    if (c.transacao) db->Commit();
    EXPECT_EQ(Scalar("SELECT count(*) FROM bulk_t WHERE id = " + std::to_string(id)), c.falha ? "0" : "1");
    if (!c.falha) {
      EXPECT_EQ(data::ServerScalar(*db, "SELECT texto FROM bulk_t WHERE id = " + std::to_string(id)), texto);
    }
    if (c.transacao) {
      EXPECT_EQ(Scalar("SELECT texto FROM bulk_t WHERE id = " + std::to_string(1000 + id)), "antes");
    }
    EXPECT_EQ(data::ServerScalar(*db, "SHOW plan_cache_mode"), "auto");
  }
}

// A column of values sent as one array (the custody return's barcodes, the DDA's CNPJ roots) reads
// back through unnest as sent, whatever the text holds of the array's own syntax.
TEST_F(Bulk, AColumnOfValuesReadsBackThroughUnnestAsSent) {
  const std::vector<std::optional<std::string>> valores = {
      "a\\b", "c\\", "\\", "\"aspas\"", "{chaves}", "a,b", " espaços ", "NULL", std::nullopt, "Açaí \t fim"};
  const data::SetRows r = data::ExecSet(
      *db, "SELECT v FROM unnest($1::text[]) WITH ORDINALITY AS t (v, n) ORDER BY n",
      {data::SetParam::Column(valores)});
  ASSERT_EQ(r.Count(), static_cast<int>(valores.size()));
  for (int i = 0; i < r.Count(); ++i) {
    const auto& v = valores[static_cast<size_t>(i)];
    SCOPED_TRACE(v ? *v : "(null)");
    EXPECT_EQ(r.IsNull(i, 0), !v);
    if (v) {
      EXPECT_EQ(r.Text(i, 0), *v);
    }
  }
}

}  // namespace
