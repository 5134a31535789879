// Statements sent together in one round trip: each keeps the outcome, the error and the report it has when run alone;
// the first that fails stops the rest, a queued commit among them; what the pipeline cannot carry runs alone; the
// statements it prepares go with the session that holds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Pipeline.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class Pipelines : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE pl_t (id int primary key); INSERT INTO pl_t VALUES (9)");
  }
  void TearDown() override {
    data::SetStatementObserver({});
    DataTest::TearDown();
  }
  data::Query& Insert(int id, const char* table = "pl_t", const char* value = ":ID") {
    queries_.push_back(NewQuery(std::string("insert into ") + table + " (id) values (" + value + ")"));
    queries_.back()->ParamByName("ID").SetAsInteger(id);
    return *queries_.back();
  }
  data::Query& Select(const std::string& sql) {
    queries_.push_back(NewQuery(sql));
    return *queries_.back();
  }
  std::string Ids(const char* table = "pl_t") {
    return Scalar(std::string("select coalesce(string_agg(id::text, ',' order by id), '-') from ") + table);
  }
  // "text" for a statement reported alone, "+text" for one reported riding with the one before.
  void Listen() {
    data::SetStatementObserver([this](const data::StatementEvent& e) {
      std::string text = e.systemText;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      heard_.push_back((e.withPrevious ? "+" : "") + text);
    });
  }

  std::vector<std::unique_ptr<data::Query>> queries_;
  std::vector<std::string> heard_;
};

TEST_F(Pipelines, TheFirstStatementThatFailsRaisesItsErrorAndNothingAfterItRuns) {
  struct Caso {
    const char* nome;
    bool begunHere;  // the pipeline starts the transaction and commits it; otherwise the caller's
  };
  std::string preparados;  // the session's prepared statements after the first case
  for (const Caso c :
       {Caso{"begun and committed by the pipeline", true}, Caso{"inside the caller's transaction", false}}) {
    SCOPED_TRACE(c.nome);
    data::Pipeline p(*db);
    if (c.begunHere) p.StartTransaction();
    else db->StartTransaction();
    data::Query& duplicado = Insert(1, "pl_t", ":ID + 0");
    p.ExecSQL(Insert(1));
    p.ExecSQL(duplicado);
    p.ExecSQL(Insert(2));
    data::Query& conta = Select("select count(*) n from pl_t");
    p.Open(conta);
    if (c.begunHere) p.Commit();
    try {
      p.Run();
      ADD_FAILURE() << "duplicate key";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.SqlState(), "23505");
      EXPECT_EQ(e.Message().find("insert into"), std::string::npos) << "never the statement text";
    }
    EXPECT_EQ(p.Failed(), &duplicado);
    EXPECT_FALSE(conta.Active());
    ASSERT_TRUE(db->InTransaction()) << "the commit did not run";
    EXPECT_EQ(Ids(), "1,9") << "what precedes the failure stands; what follows it never ran";
    db->Rollback();
    EXPECT_EQ(Ids(), "9");
    // The transaction goes on as ever.
    data::Pipeline again(*db);
    again.StartTransaction();
    again.ExecSQL(Insert(3));
    again.Commit();
    again.Run();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Ids(), "3,9");
    Exec("DELETE FROM pl_t WHERE id <> 9");
    const std::string agora = Scalar("SELECT count(*) FROM pg_prepared_statements");
    if (preparados.empty()) preparados = agora;
    EXPECT_EQ(agora, preparados) << "a failure prepares nothing again";
  }
}

TEST_F(Pipelines, ACommitThatFailsRaisesItsErrorAndLeavesNothing) {
  Exec("CREATE TEMP TABLE pl_adiado (id int, CONSTRAINT pl_adiado_u UNIQUE (id) DEFERRABLE INITIALLY DEFERRED)");
  data::Pipeline p(*db);
  p.StartTransaction();
  p.ExecSQL(Insert(1, "pl_adiado"));
  p.ExecSQL(Insert(1, "pl_adiado"));
  p.Commit();
  try {
    p.Run();
    ADD_FAILURE() << "the deferred constraint fails at the commit";
  } catch (const rtl::EDBEngineError& e) {
    EXPECT_EQ(e.SqlState(), "23505");
  }
  EXPECT_EQ(p.Failed(), nullptr) << "no statement of the system failed";
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Ids("pl_adiado"), "-");
  p.StartTransaction();
  p.ExecSQL(Insert(2, "pl_adiado"));
  p.Commit();
  p.Run();
  EXPECT_EQ(Ids("pl_adiado"), "2");
}

// A value the server cannot type as sent, or a text the pipeline cannot carry: from that statement on each runs alone,
// as it would outside a pipeline; the observer hears of every statement once.
TEST_F(Pipelines, WhatThePipelineCannotRunGoesAloneAndIsReportedOnce) {
  struct Caso {
    const char* nome;
    const char* texto;
    std::vector<std::string> ouvido;
  };
  const Caso casos[] = {
      {"a parameter the server cannot type untyped",
       "select count(*) n from pl_t where :X is null or id = 9",
       {"insert into pl_t (id) values (:ID)", "+select count(*) n from pl_t where :X is null or id = 9",
        "+insert into pl_t (id) values (:ID)"}},
      {"a savepoint written by the system",
       "savepoint pl_marca",
       {"insert into pl_t (id) values (:ID)", "+savepoint pl_marca", "+insert into pl_t (id) values (:ID)"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    heard_.clear();
    Listen();
    data::Pipeline p(*db);
    p.StartTransaction();
    p.ExecSQL(Insert(1));
    data::Query& meio = Select(c.texto);
    if (meio.ParamCount()) meio.ParamByName("X").SetAsInteger(5);
    if (meio.ParamCount()) p.Open(meio);
    else p.ExecSQL(meio);
    p.ExecSQL(Insert(2));
    p.Commit();
    p.Run();
    data::SetStatementObserver({});
    EXPECT_EQ(p.Failed(), nullptr);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Ids(), "1,2,9");
    if (meio.Active()) EXPECT_EQ(meio.FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(heard_, c.ouvido);
    Exec("DELETE FROM pl_t WHERE id <> 9");
  }
}

// The statements a pipeline prepared are gone when the session is: after a reconnection, or when the session's own
// statements drop them, the same pipeline runs again without "prepared statement does not exist".
TEST_F(Pipelines, ThePreparedStatementsGoWithTheSession) {
  struct Caso {
    const char* nome;
    bool reconecta;
  };
  auto conta = [&](int n) {
    data::Pipeline p(*db);
    p.StartTransaction();
    data::Query& q = Select("SELECT :N + 1 PROXIMO FROM DUAL");
    q.ParamByName("N").SetAsInteger(n);
    p.Open(q);
    p.Commit();
    p.Run();
    return q.FieldByName("PROXIMO").AsInteger();
  };
  for (const Caso c : {Caso{"a reconnection", true}, Caso{"the session's prepared statements dropped", false}}) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(conta(1), 2);
    EXPECT_EQ(conta(2), 3);
    if (c.reconecta) {
      const int antes = PQbackendPID(conn);
      PGconn* outra = Db().Connect();
      testsupport::Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(antes) + ", 5000)");
      PQfinish(outra);
      EXPECT_THROW(Select("SELECT 1 FROM DUAL").Open(), rtl::EDBEngineError) << "the loss is told once";
      EXPECT_NO_THROW(db->CheckedConnection());
      EXPECT_NE(PQbackendPID(conn), antes);
    } else {
      Exec("DEALLOCATE ALL");
    }
    EXPECT_EQ(conta(3), 4);
    EXPECT_EQ(conta(4), 5);
  }
}

}  // namespace
