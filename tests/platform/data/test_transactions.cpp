#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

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
