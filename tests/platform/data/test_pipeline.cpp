// Statements sent together in one round trip: each keeps the outcome, the error and the report it has when run alone;
// the first that fails stops the rest, a queued commit among them; what the pipeline cannot carry runs alone; the
// statements it prepares go with the session that holds them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/Pipeline.h"
#include "platform/data/ServerErrors.h"
#include "platform/data/StatementObserver.h"
#include "platform/data/TransactionGuard.h"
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
    data::SetPipelineHook({});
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
    if (meio.Active()) {
      EXPECT_EQ(meio.FieldByName("N").AsInteger(), 1);
    }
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

// Wherever the server process ends in a desk's save (two round trips: the BEGIN with a write and a read, then a write
// with the COMMIT), as each statement goes, at each savepoint's release, at the COMMIT or while the answers are read,
// the save ends with the one lost-connection text, leaves all of it or none of it, and the next save through the same
// database reconnects and works: libpq is never left in pipeline mode.
TEST_F(Pipelines, WhereverTheConnectionIsLostTheNextSaveReconnectsAndWorks) {
  // A table of the host's, not a temporary one: it outlives the session that is ended.
  const std::string tabela = "velor.host_controle";
  const std::string insert = "insert into " + tabela + " (nome) values ($1)";
  const std::string insertMais = "insert into " + tabela + " (nome) values ($1 + 0)";
  const std::string select = "select count(*) n from " + tabela;
  const std::string release = "RELEASE SAVEPOINT velor_statement";
  struct Caso {
    const char* nome;
    data::PipelinePoint ponto;
    std::string texto;  // the statement, as PostgreSQL runs it, at which the server process ends
    int vez;            // at its first or second sending
  };
  using P = data::PipelinePoint;
  const Caso casos[] = {
      {"the BEGIN", P::Queuing, "BEGIN", 1},
      {"the first write", P::Queuing, insert, 1},
      {"the read", P::Queuing, select, 1},
      {"the first round trip's release", P::Queuing, release, 1},
      {"the second write", P::Queuing, insertMais, 1},
      {"the second round trip's release", P::Queuing, release, 2},
      {"the COMMIT", P::Queuing, "COMMIT", 1},
      {"the first round trip's sync", P::Queuing, "SYNC", 1},
      {"the sync after the COMMIT", P::Queuing, "SYNC", 2},
      {"the BEGIN's answer read", P::Answered, "BEGIN", 1},
      {"the first write's answer read", P::Answered, insert, 1},
      {"the read's answer read", P::Answered, select, 1},
      {"the second write's answer read", P::Answered, insertMais, 1},
      {"the COMMIT's answer read", P::Answered, "COMMIT", 1},
  };
  Exec("insert into velor.host_controle (nome) values ('1')");
  auto insere = [&](int n, const char* valor) -> data::Query& {
    data::Query& q = Select("insert into " + tabela + " (nome) values (" + valor + ")");
    q.ParamByName("ID").SetAsInteger(n);
    return q;
  };
  auto ids = [&] {
    return Scalar("select string_agg(nome, ',' order by nome::int) from " + tabela + " where nome ~ '^[0-9]+$'");
  };
  int id = 10;
  auto grava = [&](int n) {
    data::Pipeline p(*db);
    data::TransactionGuard tx(db.get(), p);
    p.ExecSQL(insere(n, ":ID"));
    data::Query& conta = Select("select count(*) n from " + tabela);
    p.Open(conta);
    p.Run();
    p.ExecSQL(insere(n + 1, ":ID + 0"));
    tx.CommitWith(p);
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int antes = PQbackendPID(conn);
    const std::string guardados = ids();
    int vistos = 0;
    data::SetPipelineHook([&](P ponto, const std::string& texto) {
      if (ponto != c.ponto || texto != c.texto || ++vistos != c.vez) return;
      PGconn* outra = Db().Connect();
      // At the sync, once the server has run all it was sent: it ends between the statements and their answers.
      while (texto == "SYNC" && testsupport::Scalar(outra, "SELECT wait_event FROM pg_stat_activity WHERE pid = " +
                                                               std::to_string(antes)) != "ClientRead")
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      testsupport::Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(antes) + ", 5000)");
      PQfinish(outra);
    });
    id += 10;
    bool perdida = false;
    try {
      grava(id);
    } catch (const rtl::EDBEngineError& e) {
      perdida = true;
      EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
    }
    data::SetPipelineHook({});
    EXPECT_EQ(vistos, c.vez);
    EXPECT_TRUE(PQpipelineStatus(conn) == PQ_PIPELINE_OFF || PQstatus(conn) != CONNECTION_OK)
        << "out of pipeline mode, or reset by the next action";
    EXPECT_FALSE(db->InTransaction());
    // Only answers read after the server committed may leave the loss untold; then the next action tells it.
    const bool depoisDoCommit =
        (c.ponto == P::Answered && (c.texto == insertMais || c.texto == "COMMIT")) || (c.texto == "SYNC" && c.vez == 2);
    EXPECT_TRUE(perdida || depoisDoCommit);
    if (!perdida) {
      try {
        grava(id + 2);
        ADD_FAILURE() << "the loss after the save is told by the next one";
      } catch (const rtl::EDBEngineError& e) {
        EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
      }
    }
    EXPECT_NO_THROW(grava(id + 5)) << "the next save reconnects and works";
    EXPECT_NE(PQbackendPID(conn), antes);
    auto com = [&](std::string lista, std::initializer_list<int> mais) {
      for (int n : mais) lista += "," + std::to_string(n);
      return lista;
    };
    const std::string depois = ids();
    if (!depoisDoCommit) {
      EXPECT_EQ(depois, com(guardados, {id + 5, id + 6})) << "nothing of the lost save";
    } else {
      EXPECT_TRUE(depois == com(guardados, {id + 5, id + 6}) || depois == com(guardados, {id, id + 1, id + 5, id + 6}))
          << depois;
    }
  }
}

}  // namespace
