// What a person is told of a server error: the layer's message in the session's language, naming the
// value and the field (with no window open, the column's name in words), never the table or the
// column itself; the server's own words kept as the error's details. And a connection the
// server drops: the layer's message, then the next statement reconnects (or says it cannot).

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class ServerMessages : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE pai (id numeric(3) PRIMARY KEY, nome varchar(5) NOT NULL)");
    Exec("CREATE TEMP TABLE filho (id numeric(3) PRIMARY KEY, id_pai numeric(3) REFERENCES pai (id))");
    Exec("INSERT INTO pai VALUES (1, 'um'); INSERT INTO filho VALUES (10, 1)");
  }
  void TearDown() override {
    rtl::SetMessageLanguage(1);
    DataTest::TearDown();
  }
  // The error a statement raises through the layer.
  rtl::EDBEngineError Fails(const std::string& sql) {
    try {
      NewQuery(sql)->ExecSQL();
    } catch (const rtl::EDBEngineError& e) {
      return e;
    }
    ADD_FAILURE() << sql << " did not fail";
    return rtl::EDBEngineError("", "");
  }
};

struct Case {
  const char* what;
  const char* sql;
  const char* state;
  const char* message;   // Portuguese, the session's default
  const char* server;    // part of the server's own text, kept in the details
};

TEST_F(ServerMessages, EachClassGetsTheLayersMessageAndKeepsTheServersText) {
  const Case cases[] = {
      {"unique", "INSERT INTO pai VALUES (1, 'x')", "23505", "Já existe um registro com \"Id\" igual a 1.",
       "duplicate key value violates unique constraint \"pai_pkey\""},
      {"foreign key, parent missing", "INSERT INTO filho VALUES (11, 99)", "23503",
       "O valor 99 informado em \"Id Pai\" não está cadastrado.", "is not present in table \"pai\""},
      {"foreign key, still in use", "DELETE FROM pai WHERE id = 1", "23503",
       "O registro com \"Id\" igual a 1 não pode ser excluído nem alterado: outros registros o utilizam.",
       "is still referenced from table \"filho\""},
      {"not null", "INSERT INTO pai (id) VALUES (2)", "23502", "O campo \"Nome\" é obrigatório.",
       "null value in column \"nome\""},
      {"numeric overflow", "INSERT INTO pai VALUES (1000, 'x')", "22003",
       "Valor numérico grande demais para o campo: ele aceita até 3 dígitos antes da vírgula.",
       "numeric field overflow"},
      {"value too long", "INSERT INTO pai VALUES (3, 'abcdefgh')", "22001",
       "Texto longo demais para o campo: ele aceita até 5 caracteres.", "value too long for type character varying(5)"},
      {"a class of its own: the server's text", "SELECT 1/0 FROM dual", "22012", "division by zero", "division by zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rtl::EDBEngineError e = Fails(c.sql);
    EXPECT_EQ(e.SqlState(), c.state);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_NE(e.Details().find(c.server), std::string::npos) << e.Details();
    EXPECT_NE(e.Details().find(std::string("SQLSTATE ") + c.state), std::string::npos) << e.Details();
  }
  EXPECT_EQ(Scalar("SELECT count(*) FROM pai"), "1") << "nothing was written";
}

TEST_F(ServerMessages, TheSessionsLanguageChoosesTheText) {
  const struct {
    int language;
    const char* unique;
    const char* notNull;
  } cases[] = {
      {2, "Ya existe un registro con \"Id\" igual a 1.", "El campo \"Nome\" es obligatorio."},
      {3, "A record with \"Id\" equal to 1 already exists.", "The field \"Nome\" is required."},
      {1, "Já existe um registro com \"Id\" igual a 1.", "O campo \"Nome\" é obrigatório."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    rtl::SetMessageLanguage(c.language);
    EXPECT_EQ(Fails("INSERT INTO pai VALUES (1, 'x')").Message(), c.unique);
    EXPECT_EQ(Fails("INSERT INTO pai (id) VALUES (2)").Message(), c.notNull);
  }
}

// The server drops the session (an administrator, a restart): the layer says so in its own words;
// the next statement reconnects the same handle with the session as it was set up.
class LostConnection : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    testsupport::Exec(conn, "SET TIME ZONE INTERVAL '+05:00' HOUR TO MINUTE");
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
  }
  void TearDown() override {
    db.reset();
    rtl::SetMessageLanguage(1);
    DbTest::TearDown();
  }
  std::string Value(const std::string& sql) {
    data::Query q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0)->AsString();
  }
  void Terminate() { Admin("SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn)) + ", 5000)"); }
  // The error of a statement that must fail.
  rtl::EDBEngineError Fails(const std::string& sql) {
    try {
      Value(sql);
    } catch (const rtl::EDBEngineError& e) {
      return e;
    }
    ADD_FAILURE() << sql << " did not fail";
    return rtl::EDBEngineError("", "");
  }
  static void Admin(const std::string& sql) {
    PGconn* admin = PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=postgres").c_str());
    testsupport::Exec(admin, sql);
    PQfinish(admin);
  }

  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
};

const char* const kLostPt =
    "A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente de novo: a conexão será refeita.";

TEST_F(LostConnection, TheLayersMessageThenTheNextStatementReconnects) {
  const int before = PQbackendPID(conn);
  Terminate();
  rtl::EDBEngineError e = Fails("SELECT 1 FROM dual");
  EXPECT_EQ(e.Message(), kLostPt);
  EXPECT_EQ(e.Message().find("terminating"), std::string::npos);
  EXPECT_NE(e.Details().find("terminating connection"), std::string::npos) << e.Details();
  EXPECT_EQ(Value("SELECT NVL(NULL, 2) FROM dual"), "2");
  EXPECT_NE(PQbackendPID(conn), before) << "a new session on the host's handle";
  EXPECT_EQ(Value("SELECT current_setting('TimeZone') FROM dual"), "<+05>-05") << "the session's settings again";
}

TEST_F(LostConnection, InTheSessionsLanguage) {
  rtl::SetMessageLanguage(3);
  Terminate();
  EXPECT_EQ(Fails("SELECT 1 FROM dual").Message(),
            "The connection to the database was lost and the operation was not completed. Try again: the connection "
            "will be restored.");
}

TEST_F(LostConnection, AServerThatRefusesTheReconnectionIsSaidSoUntilItTakesItAgain) {
  Terminate();
  Admin("ALTER DATABASE " + Db().Name() + " ALLOW_CONNECTIONS false");
  EXPECT_EQ(Fails("SELECT 1 FROM dual").Message(), kLostPt);
  rtl::EDBEngineError e = Fails("SELECT 1 FROM dual");
  Admin("ALTER DATABASE " + Db().Name() + " ALLOW_CONNECTIONS true");
  EXPECT_EQ(e.Message(),
            "Não foi possível refazer a conexão com o banco de dados. Verifique a rede e o servidor e tente de novo.");
  EXPECT_FALSE(e.Details().empty());
  EXPECT_EQ(Value("SELECT 3 FROM dual"), "3");
}

// A save that loses its connection halfway is not finished on a new session: the statements left
// get the same message until its transaction frame ends; the next save reconnects.
TEST_F(LostConnection, ATransactionCutShortIsNeverContinuedOnANewSession) {
  testsupport::Exec(conn, "DELETE FROM velor.clausula_in WHERE chave = 77");
  db->StartTransaction();
  Value("SELECT 1 FROM dual");
  Terminate();
  EXPECT_EQ(Fails("SELECT 1 FROM dual").Message(), kLostPt);
  EXPECT_THROW(
      {
        data::Query q(nullptr);
        q.SetDatabaseName("Data_Base");
        q.SetSQL("INSERT INTO VELOR.CLAUSULA_IN (CHAVE, NUMERO) VALUES (77, 1)");
        q.ExecSQL();
      },
      rtl::EDBEngineError);
  EXPECT_TRUE(db->InTransaction());
  EXPECT_THROW(db->Commit(), rtl::EDBEngineError);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Value("SELECT count(*) FROM velor.clausula_in WHERE chave = 77"), "0") << "nothing of the cut save was written on the new session";
}

}  // namespace
