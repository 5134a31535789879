// What the layer keeps prepared on a session, and what it believes of the session's transaction, against what the
// server really holds: a transaction's reads are never kept, a name another copy of the layer took makes a read run
// unprepared, a statement the session lost is prepared again, and a pipeline that fails at its first statement leaves
// its transaction for the guard to roll back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Pipeline.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class SessionStatements : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE ss_rows (id int primary key, nome varchar(20))");
    Exec("INSERT INTO ss_rows VALUES (1, 'um'), (2, 'dois')");
  }
  std::string Names(data::Query& q) {
    q.Close();
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next()) out += q.FieldByName("NOME").AsString() + ";";
    return out;
  }
  // How many statements the session holds whose text has the fragment.
  std::string Prepared(const std::string& fragment) {
    return Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%" + fragment + "%'");
  }
  data::Query& Insert(int id) {
    queries_.push_back(NewQuery("insert into ss_rows (id, nome) values (:ID, 'novo')"));
    queries_.back()->ParamByName("ID").SetAsInteger(id);
    return *queries_.back();
  }
  std::vector<std::unique_ptr<data::Query>> queries_;
};

// A kept read that the session lost in a transaction would abort the whole transaction. The read's value has a type
// only the retry gives, so the read runs on its own there (not queued under the statement's savepoint).
TEST_F(SessionStatements, AReadInsideATransactionIsNeverKept) {
  auto q = NewQuery("SELECT nome FROM ss_rows WHERE :QUALQUER IS NOT NULL ORDER BY id");
  q->ParamByName("QUALQUER").SetAsString("x");
  db->StartTransaction();
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Names(*q), "um;dois;");
  EXPECT_EQ(Prepared("FROM ss_rows WHERE"), "0");
  db->Rollback();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Names(*q), "um;dois;");
  EXPECT_EQ(Prepared("FROM ss_rows WHERE"), "1") << "outside it, the same read is kept";
}

// Another copy of the layer on the host's connection (a module that numbers its names otherwise) holds the names this
// copy would take next: the reads run unprepared, answer what they ask, and never fail.
TEST_F(SessionStatements, ANameAnotherCopyTookMakesTheReadRunUnprepared) {
  auto um = NewQuery("SELECT nome FROM ss_rows WHERE id = 1");
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Names(*um), "um;");
  const std::string nome = Scalar("SELECT name FROM pg_prepared_statements WHERE statement LIKE '%id = 1%'");
  ASSERT_EQ(nome.rfind("velor_p", 0), 0u) << nome;
  const long long n = std::stoll(nome.substr(7));
  for (long long k = n + 1; k <= n + 10; ++k)
    Exec("PREPARE velor_p" + std::to_string(k) + " AS SELECT 'da outra copia'::varchar nome");
  auto dois = NewQuery("SELECT nome FROM ss_rows WHERE id = 2");
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NO_THROW(EXPECT_EQ(Names(*dois), "dois;"));
  }
  EXPECT_EQ(Prepared("id = 2"), "0") << "the other copy's names stay its own";
}

// The host's own statements may drop what the session holds (DEALLOCATE ALL): the next save finds its statement gone
// and runs alone, and the save after it prepares its statements again instead of failing on them every time.
TEST_F(SessionStatements, APreparedStatementTheSessionLostIsPreparedAgain) {
  auto grava = [&](int id) {
    data::Pipeline p(*db);
    p.StartTransaction();
    p.ExecSQL(Insert(id));
    p.Commit();
    p.Run();
  };
  grava(3);
  ASSERT_EQ(Prepared("insert into ss_rows"), "1");
  Exec("DEALLOCATE ALL");
  grava(4);
  grava(5);
  EXPECT_EQ(Prepared("insert into ss_rows"), "1") << "prepared again after the loss";
  EXPECT_EQ(Scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM ss_rows"), "1,2,3,4,5");
}

// A save whose transaction the pipeline opens fails at its very first statement: the transaction is open on the
// server, so the guard rolls it back and the session is free for the next save.
TEST_F(SessionStatements, APipelineFailingAtItsFirstStatementLeavesItsTransactionToTheGuard) {
  struct Caso {
    const char* nome;
    int primeiro, segundo;
  };
  for (const Caso c : {Caso{"the first of two fails", 1, 7}, Caso{"the only one fails", 2, 0}}) {
    SCOPED_TRACE(c.nome);
    try {
      data::Pipeline p(*db);
      data::TransactionGuard guarda(db.get(), p);
      p.ExecSQL(Insert(c.primeiro));
      if (c.segundo) p.ExecSQL(Insert(c.segundo));
      guarda.CommitWith(p);
      ADD_FAILURE() << "duplicate key";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.SqlState(), "23505");
    }
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_IDLE) << "rolled back by the guard";
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM ss_rows"), "1,2");
    {
      data::Pipeline p(*db);
      data::TransactionGuard guarda(db.get(), p);
      ASSERT_TRUE(guarda.Owns());
      p.ExecSQL(Insert(8));
      guarda.CommitWith(p);
    }
    EXPECT_EQ(Scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM ss_rows"), "1,2,8");
    Exec("DELETE FROM ss_rows WHERE id = 8");
  }
}

}  // namespace
