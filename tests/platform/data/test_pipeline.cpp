// Statements sent together in one round trip: each keeps the outcome, the error and the report it has when run alone;
// the first that fails stops the rest, a queued commit among them; what the pipeline cannot carry runs alone; the
// statements it prepares go with the session that holds them.

#include <gtest/gtest.h>

#include <sys/socket.h>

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
#include "tests/support/RefusedSend.h"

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

  // How the session's server process ends, from another connection: libpq not knowing yet, or having read all the
  // server sent as it ended (what it had not yet sent included) and found the connection closed; or the connection is
  // cut first, so that nothing more of the server reaches libpq.
  enum class Fim { Silencioso, Visto, Cortado };
  void EndServerProcess(bool seen) { EndServerProcess(seen ? Fim::Visto : Fim::Silencioso); }
  void EndServerProcess(Fim fim) {
    const bool seen = fim != Fim::Silencioso;
    if (fim == Fim::Cortado) shutdown(PQsocket(conn), SHUT_RDWR);
    PGconn* outra = Db().Connect();
    testsupport::Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn)) + ", 5000)");
    PQfinish(outra);
    for (int tries = 0; seen && PQstatus(conn) == CONNECTION_OK && tries < 1000; ++tries) PQconsumeInput(conn);
    if (seen) {
      EXPECT_NE(PQstatus(conn), CONNECTION_OK);
    }
  }
  // What another session sees of a table: what was committed.
  static std::string Committed(const std::string& sql) { return testsupport::DbTest::OtherSessionScalar(sql); }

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
    bool commitEnviado = false;  // the COMMIT may be handed to the connection before the loss is seen: it may have run
  };
  using P = data::PipelinePoint;
  const Caso casos[] = {
      {"the BEGIN", P::Queuing, "BEGIN", 1},
      {"the first write", P::Queuing, insert, 1},
      {"the read", P::Queuing, select, 1},
      {"the first round trip's release", P::Queuing, release, 1},
      {"the second write", P::Queuing, insertMais, 1, true},
      {"the second round trip's release", P::Queuing, release, 2, true},
      {"the COMMIT", P::Queuing, "COMMIT", 1, true},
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
      if (e.SqlState() == data::kCommitUnknownState) {
        EXPECT_TRUE(c.commitEnviado) << e.Details();
      }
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

// A save whose COMMIT's answer was read is saved, whatever the connection does afterwards: the save passes and the next
// action is told the loss. One whose COMMIT was sent and got no answer raises the lost-connection text with "08007"
// (it may have been saved); a loss before the COMMIT was sent raises it with another state and saves nothing. Pipelined
// (the desk's save: BEGIN, a write and a read, then a write and the COMMIT) and through Database::Commit alike.
TEST_F(Pipelines, ALostConnectionTellsWhetherTheCommitMayHaveRun) {
  using P = data::PipelinePoint;
  const std::string insertMais = "insert into velor.host_controle (nome) values ($1 + 0)";
  struct Caso {
    const char* nome;
    bool pipeline;      // the save's own pipelines, or a transaction ended by Database::Commit
    P ponto;            // where the server process ends
    std::string texto;  // at the statement of the pipeline, as PostgreSQL runs it
    int vez;
    Fim fim;
    // It ends once the save is committed, as another session sees it; or while the COMMIT waits on a lock that another
    // session holds (a deferred check of the save's own); or while a statement queued before the COMMIT waits on it.
    enum { Logo, Gravado, CommitEsperando, InsertEsperando } quando;
    const char* estado; // what the save raises; nullptr: it passes
    bool gravado;
  };
  const Caso casos[] = {
      {"every answer in, the connection found closed after the last write's was read", true, P::Answered, insertMais, 1,
       Fim::Visto, Caso::Logo, nullptr, true},
      {"the COMMIT's answer read, the connection found closed", true, P::Answered, "COMMIT", 1, Fim::Visto, Caso::Logo,
       nullptr, true},
      {"the COMMIT run, the server process ended before the answers were asked for", true, P::Queuing, "SYNC", 2,
       Fim::Silencioso, Caso::Gravado, nullptr, true},
      {"the COMMIT run, the connection cut before its answer", true, P::Queuing, "SYNC", 2, Fim::Cortado,
       Caso::Gravado, data::kCommitUnknownState, true},
      {"the COMMIT waiting, the server process ended", true, P::Queuing, "SYNC", 2, Fim::Silencioso,
       Caso::CommitEsperando, data::kCommitUnknownState, false},
      {"the connection found closed before the COMMIT", true, P::Queuing, "COMMIT", 1, Fim::Visto, Caso::Logo, "08006",
       false},
      {"the server process ended while a statement before the queued COMMIT runs", true, P::Queuing, "SYNC", 2,
       Fim::Silencioso, Caso::InsertEsperando, "08006", false},
      {"Database::Commit sent, the connection cut before its answer", false, P::Sent, "COMMIT", 1, Fim::Cortado,
       Caso::CommitEsperando, data::kCommitUnknownState, false},
      {"the connection found closed before Database::Commit", false, P::Queuing, "COMMIT", 1, Fim::Visto, Caso::Logo,
       "08006", false},
  };
  int id = 1000;  // keys no other test of the suite writes
  // A save writes the keys n and n + 1.
  auto grava = [&](const Caso& c, int n, bool comFalha) {
    auto escreve = [&](int chave, const std::string& valor) -> data::Query& {
      data::Query& q = Select("insert into velor.host_controle (nome) values (" + valor + ")");
      q.ParamByName("ID").SetAsInteger(chave);
      return q;
    };
    if (!c.pipeline) {
      db->StartTransaction();
      escreve(n, ":ID").ExecSQL();
      escreve(n + 1, ":ID + 0").ExecSQL();
      if (comFalha && c.quando == Caso::CommitEsperando) Select("insert into pl_espera values (1)").ExecSQL();
      if (comFalha && c.ponto == P::Queuing) EndServerProcess(true);
      db->Commit();
      return;
    }
    data::Pipeline p(*db);
    data::TransactionGuard tx(db.get(), p);
    p.ExecSQL(escreve(n, ":ID"));
    p.Open(Select("select count(*) n from velor.host_controle"));
    p.Run();
    p.ExecSQL(escreve(n + 1, ":ID + 0"));
    if (comFalha && c.quando == Caso::CommitEsperando) p.ExecSQL(Select("insert into pl_espera values (1)"));
    if (comFalha && c.quando == Caso::InsertEsperando) p.ExecSQL(Select("insert into pl_espera_ja values (1)"));
    tx.CommitWith(p);
  };
  auto gravados = [&](int n) {
    return Committed("select count(*) from velor.host_controle where nome in ('" + std::to_string(n) + "', '" +
                     std::to_string(n + 1) + "')");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    id += 10;
    const int antes = PQbackendPID(conn);
    int vistos = 0;
    PGconn* trava = nullptr;
    if (c.quando == Caso::CommitEsperando || c.quando == Caso::InsertEsperando) {
      Exec("CREATE TEMP TABLE IF NOT EXISTS pl_espera (id int);"
           "CREATE TEMP TABLE IF NOT EXISTS pl_espera_ja (id int);"
           "DROP TRIGGER IF EXISTS espera ON pl_espera;"
           "DROP TRIGGER IF EXISTS espera ON pl_espera_ja;"
           "CREATE OR REPLACE FUNCTION pg_temp.espera() RETURNS trigger LANGUAGE plpgsql AS"
           " $$BEGIN PERFORM pg_advisory_xact_lock_shared(4242); RETURN NULL; END$$;"
           "CREATE CONSTRAINT TRIGGER espera AFTER INSERT ON pl_espera DEFERRABLE INITIALLY DEFERRED"
           " FOR EACH ROW EXECUTE FUNCTION pg_temp.espera();"
           "CREATE TRIGGER espera AFTER INSERT ON pl_espera_ja FOR EACH ROW EXECUTE FUNCTION pg_temp.espera()");
      trava = Db().Connect();
      testsupport::Exec(trava, "SELECT pg_advisory_lock(4242)");
    }
    data::SetPipelineHook([&](P ponto, const std::string& texto) {
      if (ponto != c.ponto || texto != c.texto || ++vistos != c.vez) return;
      const std::string espera = "SELECT wait_event_type FROM pg_stat_activity WHERE pid = " + std::to_string(antes);
      for (auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(30);
           std::chrono::steady_clock::now() < ate &&
           ((c.quando == Caso::Gravado && gravados(id) != "2") ||
            ((c.quando == Caso::CommitEsperando || c.quando == Caso::InsertEsperando) && Committed(espera) != "Lock"));)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EndServerProcess(c.fim);
    });
    try {
      grava(c, id, true);
      EXPECT_EQ(c.estado, nullptr) << "the save passes";
    } catch (const rtl::EDBEngineError& e) {
      ASSERT_NE(c.estado, nullptr) << e.Message() << " " << e.Details();
      EXPECT_EQ(e.Message(), data::ConnectionLostMessage());
      EXPECT_EQ(e.SqlState(), c.estado) << e.Details();
    }
    data::SetPipelineHook({});
    if (trava) PQfinish(trava);
    EXPECT_EQ(vistos, c.pipeline || c.ponto == P::Sent ? c.vez : 0);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(gravados(id), c.gravado ? "2" : "0");
    if (!c.estado) {
      try {
        grava(c, id + 3, false);
        ADD_FAILURE() << "the loss after the save is told by the next action";
      } catch (const rtl::EDBEngineError& e) {
        EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
        EXPECT_NE(e.SqlState(), data::kCommitUnknownState) << "nothing of it was sent";
      }
      EXPECT_EQ(gravados(id + 3), "0");
    }
    EXPECT_NO_THROW(grava(c, id + 6, false)) << "the next save reconnects and works";
    EXPECT_NE(PQbackendPID(conn), antes);
    EXPECT_EQ(gravados(id + 6), "2");
  }
}

// A connection found lost as a pipeline starts (by the look-up that learns a statement's inputs, or as its first
// statement is queued) is told as lost: nothing of the pipeline runs again on a connection made for it in silence.
TEST_F(Pipelines, AConnectionFoundLostAsAPipelineStartsIsTold) {
  using P = data::PipelinePoint;
  struct Caso {
    const char* nome;
    bool noInicio;  // the server process ends before the pipeline runs; otherwise as its BEGIN is queued
  };
  int n = 0;
  for (const Caso c : {Caso{"found by the look-up before the pipeline", true}, Caso{"found as the BEGIN goes", false}}) {
    SCOPED_TRACE(c.nome);
    const std::string chave = std::string("inicio perdido ") + std::to_string(++n);
    const int antes = PQbackendPID(conn);
    auto grava = [&] {
      data::Pipeline p(*db);
      data::TransactionGuard tx(db.get(), p);
      // A text literal: the statement's inputs are looked up on the server before the pipeline is sent.
      p.ExecSQL(Select("insert into velor.host_controle (nome, valor) values ('" + chave + "', 'x')"));
      tx.CommitWith(p);
    };
    if (c.noInicio) {
      EndServerProcess(false);
    } else {
      data::SetPipelineHook([&](P ponto, const std::string& texto) {
        if (ponto == P::Queuing && texto == "BEGIN") EndServerProcess(true);
      });
    }
    try {
      grava();
      ADD_FAILURE() << "saved on a connection made again in silence";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
      EXPECT_NE(e.SqlState(), data::kCommitUnknownState);
    }
    data::SetPipelineHook({});
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Committed("select count(*) from velor.host_controle where nome = '" + chave + "'"), "0");
    EXPECT_NO_THROW(grava()) << "the next action reconnects";
    EXPECT_NE(PQbackendPID(conn), antes);
    EXPECT_EQ(Committed("select count(*) from velor.host_controle where nome = '" + chave + "'"), "1");
  }
}

// A connection left in pipeline mode with answers still owed (the host's handle, used by the host's own code) is taken
// back to ordinary mode by the next action, the answers read and dropped: the session is the same one.
TEST_F(Pipelines, LeavingPipelineModeWithAnswersOwedKeepsTheSession) {
  for (const bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "the answers asked for" : "nothing asked for yet");
    const int antes = PQbackendPID(conn);
    ASSERT_EQ(PQenterPipelineMode(conn), 1);
    ASSERT_EQ(PQsendQueryParams(conn, "SELECT 1", 0, nullptr, nullptr, nullptr, nullptr, 0), 1);
    ASSERT_EQ(PQsendQueryParams(conn, "SELECT 2", 0, nullptr, nullptr, nullptr, nullptr, 0), 1);
    if (sync) {
      ASSERT_EQ(PQpipelineSync(conn), 1);
    }
    data::Query& conta = Select("select count(*) n from pl_t");
    ASSERT_NO_THROW(conta.Open());
    EXPECT_EQ(conta.FieldByName("N").AsInteger(), 1) << "the session's own temporary table is still there";
    EXPECT_EQ(PQbackendPID(conn), antes) << "the connection was kept";
    EXPECT_EQ(PQpipelineStatus(conn), PQ_PIPELINE_OFF);
  }
}

// A statement libpq will not send while the connection stays up (more parameters than the protocol carries): what the
// pipeline ran before it is undone before anything runs again, so each statement runs once; the save raises the
// refusal in the session's language, never another statement's error, and no transaction is left that nobody began.
// Read from another session once the caller has ended its transaction.
TEST_F(Pipelines, AStatementLibpqWillNotSendUndoesWhatRanBeforeItAndIsToldAsItself) {
  PGconn* dono = PQconnectdb((Db().Conninfo() + " user=velor_admin").c_str());
  ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
  testsupport::Exec(dono, "CREATE TABLE public.pl_solta (id int); CREATE TABLE public.pl_chave (id int PRIMARY KEY);"
                          "GRANT SELECT, INSERT, DELETE ON public.pl_solta, public.pl_chave TO PUBLIC");
  PQfinish(dono);
  // 65,536 placeholders: libpq refuses the statement before a byte of it goes.
  std::string grande = "select count(*) from pl_t where id in (";
  for (int i = 1; i <= 65536; ++i) grande += (i > 1 ? ", :P" : ":P") + std::to_string(i);
  grande += ")";
  const std::string recusa = "O comando não foi executado: ele tem 65536 parâmetros e o banco de dados aceita no máximo "
                             "65535.";
  struct Caso {
    const char* nome;
    const char* tabela;
    bool propria;  // the pipeline's own BEGIN ... COMMIT; otherwise the caller's transaction, committed after
    bool bloco;    // the refused statement inside a block after an insert of 5
    const char* gravado;
  };
  const Caso casos[] = {
      {"in the caller's transaction", "public.pl_solta", false, false, "1,2"},
      {"on a keyed table", "public.pl_chave", false, false, "1,2"},
      {"with the pipeline's own BEGIN and COMMIT", "public.pl_chave", true, false, "7"},
      {"inside a block", "public.pl_chave", false, true, "1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(std::string("DELETE FROM ") + c.tabela);
    data::Query* recusado = nullptr;
    if (!c.propria) db->StartTransaction();
    {
      data::Pipeline p(*db);
      data::TransactionGuard tx(db.get(), p);
      p.ExecSQL(Insert(1, c.tabela));
      if (!c.bloco) p.ExecSQL(Insert(2, c.tabela));
      queries_.push_back(NewQuery(c.bloco ? std::string("BEGIN insert into ") + c.tabela + " (id) values (5); " +
                                                grande + "; END;"
                                          : grande));
      recusado = queries_.back().get();
      for (int i = 0; i < recusado->Params().Count(); ++i) recusado->Params()[i].SetAsInteger(i);
      p.ExecSQL(*recusado);
      try {
        if (c.propria) tx.CommitWith(p);
        else p.Run();
        ADD_FAILURE() << "sent";
      } catch (const rtl::EDBEngineError& e) {
        EXPECT_EQ(e.Message(), recusa) << e.Details();
        EXPECT_EQ(e.SqlState(), "54023");
      }
      EXPECT_EQ(p.Failed(), recusado);
      EXPECT_EQ(PQpipelineStatus(conn), PQ_PIPELINE_OFF);
      ASSERT_TRUE(db->InTransaction()) << "what precedes the refused statement stands, for its frame to end";
    }
    if (!c.propria) db->Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_IDLE) << "no transaction that nobody began";
    if (c.propria) Insert(7, c.tabela).ExecSQL();  // on its own, committed at once
    EXPECT_EQ(Committed(std::string("select coalesce(string_agg(id::text, ',' order by id), '-') from ") + c.tabela),
              c.gravado);
  }
}

// A pipeline whose first statement after its BEGIN fails leaves the transaction open for the guard to roll back; a
// connection lost before that rollback is told to the next statement, never made again for it outside the transaction.
TEST_F(Pipelines, AFailureRightAfterTheBeginLeavesTheTransactionForTheGuard) {
  Exec("insert into velor.host_controle (nome) values ('tomado')");
  auto escreve = [&](const char* nome) -> data::Query& {
    data::Query& q = Select("insert into velor.host_controle (nome) values (:NOME)");
    q.ParamByName("NOME").SetAsString(nome);
    return q;
  };
  const int antes = PQbackendPID(conn);
  {
    data::Pipeline p(*db);
    data::TransactionGuard tx(db.get(), p);
    p.ExecSQL(escreve("tomado"));
    p.ExecSQL(escreve("depois"));
    try {
      p.Run();
      ADD_FAILURE() << "a taken key";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.SqlState(), "23505");
    }
    EndServerProcess(true);
    EXPECT_TRUE(db->InTransaction()) << "recorded as open, for the guard";
    try {
      escreve("seguinte").ExecSQL();
      ADD_FAILURE() << "run on a connection made again, outside the transaction";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
    }
  }
  EXPECT_FALSE(db->InTransaction()) << "the guard ended it";
  EXPECT_NO_THROW(escreve("nova").ExecSQL()) << "the next action reconnects";
  EXPECT_NE(PQbackendPID(conn), antes);
  EXPECT_EQ(Committed("select string_agg(nome, ',' order by nome) from velor.host_controle where nome in ('tomado', "
                      "'depois', 'seguinte', 'nova')"),
            "nova,tomado");
}

// libpq refusing once the sync that asks for the answers of a save's pipeline (its guard's BEGIN, two inserts and the
// COMMIT), the connection up: the save goes through as if it had not, its rows stored once and no transaction left.
TEST_F(Pipelines, ASyncLibpqRefusesOnceStillSavesTheRowsOnce) {
  PGconn* dono = PQconnectdb((Db().Conninfo() + " user=velor_admin").c_str());
  ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
  testsupport::Exec(dono, "CREATE TABLE public.pl_sync (id int PRIMARY KEY);"
                          "GRANT SELECT, INSERT ON public.pl_sync TO PUBLIC");
  PQfinish(dono);
  const int antes = PQbackendPID(conn);
  {
    data::Pipeline p(*db);
    data::TransactionGuard tx(db.get(), p);
    p.ExecSQL(Insert(1, "public.pl_sync"));
    p.ExecSQL(Insert(2, "public.pl_sync"));
    testsupport::RefuseNextSyncs(1);
    EXPECT_NO_THROW(tx.CommitWith(p));
    testsupport::RefuseNextSyncs(0);
  }
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_IDLE) << "no transaction left open";
  EXPECT_EQ(PQpipelineStatus(conn), PQ_PIPELINE_OFF);
  EXPECT_EQ(PQbackendPID(conn), antes) << "the connection was kept";
  EXPECT_EQ(Committed("select string_agg(id::text, ',' order by id) from public.pl_sync"), "1,2");
}

// A statement libpq sent whose answer it does not give while the connection stays up may have run: the caller is
// told so, never that it did not run, run alone, in the caller's transaction or in a save's pipeline; the session goes
// on, out of pipeline mode.
TEST_F(Pipelines, AStatementWhoseAnswerNeverComesMayHaveRun) {
  const std::string kTalvez =
      "O comando foi enviado ao banco de dados, mas a resposta não chegou: ele pode ter sido executado ou não.";
  enum class Onde { Sozinho, NaTransacao, NoPipeline };
  const struct {
    const char* nome;
    Onde onde;
  } casos[] = {
      {"alone", Onde::Sozinho},
      {"in the caller's transaction", Onde::NaTransacao},
      {"in a save's pipeline with its own BEGIN and COMMIT", Onde::NoPipeline},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      if (c.onde == Onde::NoPipeline) {
        data::Pipeline p(*db);
        data::TransactionGuard tx(db.get(), p);
        p.ExecSQL(Insert(1));
        p.ExecSQL(Insert(2));
        testsupport::AnswerNotComingForNextSend();
        tx.CommitWith(p);
      } else {
        if (c.onde == Onde::NaTransacao) db->StartTransaction();
        data::Query& q = Insert(3);
        testsupport::AnswerNotComingForNextSend();
        q.ExecSQL();
      }
      ADD_FAILURE() << "answered";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), kTalvez) << e.Details();
      EXPECT_EQ(e.SqlState(), "XX000");
    }
    if (db->InTransaction()) db->Rollback();
    EXPECT_EQ(PQpipelineStatus(conn), PQ_PIPELINE_OFF);
    data::Query& conta = Select("select count(*) n from pl_t where id = 9");
    ASSERT_NO_THROW(conta.Open()) << "the session goes on";
    EXPECT_EQ(conta.FieldByName("N").AsInteger(), 1);
    Exec("DELETE FROM pl_t WHERE id <> 9");
  }
}

}  // namespace
