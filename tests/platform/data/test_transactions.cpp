#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"
#include "tests/support/RefusedSend.h"

namespace {

class Transactions : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE tx_t (id int primary key)");
  }
  void Insert(int id) {
    auto q = NewQuery("insert into tx_t (id) values (:ID)");
    q->ParamByName("ID").SetAsInteger(id);
    q->ExecSQL();
  }
};

TEST_F(Transactions, AFailingStatementIsUndoneAloneAndTheTransactionGoesOn) {
  db->StartTransaction();
  Insert(1);
  try {
    Insert(1);
    FAIL() << "duplicate key";
  } catch (const rtl::EDBEngineError& e) {
    EXPECT_EQ(e.SqlState(), "23505");
    EXPECT_EQ(e.Message().find("insert into"), std::string::npos) << "never the statement text";
  }
  EXPECT_TRUE(db->InTransaction());
  Insert(2);
  auto q = NewQuery("select count(*) n from tx_t");
  q->Open();
  EXPECT_EQ(q->FieldByName("N").AsInteger(), 2);
  db->Commit();
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Scalar("select string_agg(id::text, ',' order by id) from tx_t"), "1,2");

  db->StartTransaction();
  Insert(3);
  db->Rollback();
  EXPECT_EQ(Scalar("select count(*) from tx_t"), "2");
}

TEST_F(Transactions, ABlockOfSeveralStatementsRunsAsOne) {
  Insert(1);
  auto q = NewQuery("BEGIN INSERT INTO tx_t (id) VALUES (5); INSERT INTO tx_t (id) VALUES (1); END;");
  EXPECT_THROW(q->ExecSQL(), rtl::EDBEngineError);
  EXPECT_EQ(Scalar("select count(*) from tx_t"), "1") << "the first insert of the block was undone";
  EXPECT_FALSE(db->InTransaction());

  db->StartTransaction();
  Insert(2);
  EXPECT_THROW(q->ExecSQL(), rtl::EDBEngineError);
  Insert(3);
  db->Commit();
  EXPECT_EQ(Scalar("select string_agg(id::text, ',' order by id) from tx_t"), "1,2,3");
}

}  // namespace

namespace {

// Transaction control the system writes as SQL text, and blocks judged by all they did.
TEST_F(Transactions, SavepointsAndCommitWrittenAsTextWorkAsOracles) {
  auto run = [&](const std::string& sql) { NewQuery(sql)->ExecSQL(); };
  db->StartTransaction();
  Insert(1);
  run("SAVEPOINT ANTES_DOIS");
  Insert(2);
  run("ROLLBACK TO SAVEPOINT ANTES_DOIS");
  Insert(3);
  EXPECT_NO_THROW(run("COMMIT"));
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Scalar("select string_agg(id::text, ',' order by id) from tx_t"), "1,3");

  // A block whose last statement touches no row still reports the rows the others touched.
  db->StartTransaction();
  auto block = NewQuery("BEGIN UPDATE tx_t SET id = id WHERE id = 3; DELETE FROM tx_t WHERE id = 99; END;");
  block->ExecSQL();
  EXPECT_EQ(block->RowsAffected(), 1);
  db->Commit();
}

}  // namespace

namespace {

// A block that ends with its own COMMIT, run outside a transaction, commits once: its work is
// stored and the server is not asked to commit a transaction that no longer exists.
TEST_F(Transactions, ABlockThatCommitsItselfCommitsOnce) {
  std::vector<std::string> avisos;
  PQnoticeProcessor antes = PQsetNoticeProcessor(
      conn, [](void* a, const char* m) { static_cast<std::vector<std::string>*>(a)->push_back(m); }, &avisos);
  NewQuery(" begin     INSERT INTO tx_t (id) VALUES (7);    commit;  end;      ")->ExecSQL();
  PQsetNoticeProcessor(conn, antes, nullptr);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Scalar("select count(*) from tx_t where id = 7"), "1");
  EXPECT_TRUE(avisos.empty()) << avisos.front();
}

}  // namespace

namespace {

// A transaction's BEGIN, COMMIT or ROLLBACK that libpq will not send while the connection stays up is told in the
// session's language as a statement that did not run, never in libpq's words; the transaction is as it was, and the
// next try goes through.
TEST_F(Transactions, ATransactionStatementLibpqWillNotSendIsToldAsNotRun) {
  const struct {
    const char* passo;
    std::function<void(data::Database&)> antes, recusado;
    bool aberta;         // a transaction open afterwards, as before the refused statement
    const char* gravado;  // tx_t afterwards, once the next try went through
  } casos[] = {
      {"the BEGIN", [](data::Database&) {}, [](data::Database& d) { d.StartTransaction(); }, false, "-"},
      {"the COMMIT", [](data::Database& d) { d.StartTransaction(); }, [](data::Database& d) { d.Commit(); }, true, "1"},
      {"the ROLLBACK", [](data::Database& d) { d.StartTransaction(); }, [](data::Database& d) { d.Rollback(); }, true,
       "-"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.passo);
    Exec("DELETE FROM tx_t");
    c.antes(*db);
    if (db->InTransaction()) Insert(1);
    const int recusados = testsupport::RefusedSends();
    testsupport::RefuseNextSends(1);
    try {
      c.recusado(*db);
      ADD_FAILURE() << "sent";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), "O comando não pôde ser enviado ao banco de dados e não foi executado.") << e.Details();
      EXPECT_EQ(e.SqlState(), "53200");
    }
    testsupport::RefuseNextSends(0);
    EXPECT_EQ(testsupport::RefusedSends(), recusados + 1);
    EXPECT_EQ(db->InTransaction(), c.aberta);
    c.recusado(*db);
    EXPECT_FALSE(db->InTransaction() && c.aberta);
    if (db->InTransaction()) db->Rollback();
    EXPECT_EQ(Scalar("select coalesce(string_agg(id::text, ','), '-') from tx_t"), c.gravado);
  }
}

}  // namespace
