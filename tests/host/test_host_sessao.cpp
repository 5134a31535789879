// The session velor-host opens is the host's: the national-language settings of a Brazilian
// installation are on it before the module loads, so text meeting a number is read with ',' as the
// decimal sign and numbers are written with it, on every statement of the module and of the script.

#include <gtest/gtest.h>

#include <string>

#include "host/HostSession.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TestDb.h"

namespace {

class HostSessao : public ::testing::Test {
 protected:
  void SetUp() override {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // Two amounts that '.' and ',' read apart: 1,25 and 10,50.
    testsupport::Exec(c,
                      "UPDATE velor_fin.titulo_pagar SET valor = 1.25 WHERE numero_titulo = 'NF 9990';"
                      "UPDATE velor_fin.titulo_pagar SET valor = 10.50 WHERE numero_titulo = 'REC-17'");
    PQfinish(c);
  }

  testsupport::TestDatabase db;
};

TEST_F(HostSessao, TheSessionHasTheHostsNumberAndDateSettingsBeforeTheModuleLoads) {
  const testsupport::CommandRun run = testsupport::RunHostScriptText(
      VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar",
      "window F_Titulo_Pagar\n"
      "sql \"SELECT current_setting('velor.nls_numeric_characters', true)\" \",.\"\n"
      "sql \"SELECT current_setting('orafce.nls_date_format', true)\" \"DD/MM/YYYY\"\n"
      // Run by the host before the module was loaded, once.
      "sql \"SELECT count(*) FROM velor.log_chamada_host WHERE rotina = 'velor.set_nls_parameters'\" \"1\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(run.code, 0) << run.output;
}

// The host's national-language procedure fails on the session (the login may not run it, or it is not there):
// velor-host stops with the error, exit code 2, before any module loads; no window opens on a session without them.
TEST_F(HostSessao, WithoutTheHostsNationalLanguageSettingsNoModuleLoads) {
  const struct {
    const char* caso;
    const char* sql;   // run by the schema's owner
    const char* erro;  // part of the server's error the host reports
  } casos[] = {
      {"a login without the right to run it",
       "REVOKE EXECUTE ON PROCEDURE velor.set_nls_parameters() FROM PUBLIC, velor_user", "set_nls_parameters"},
      {"the procedure missing", "ALTER PROCEDURE velor.set_nls_parameters() RENAME TO set_nls_parameters_antiga",
       "set_nls_parameters"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    testsupport::TestDatabase base;
    PGconn* dono = PQconnectdb((base.Conninfo() + " user=velor_admin").c_str());
    ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
    testsupport::Exec(dono, c.sql);
    PQfinish(dono);
    const testsupport::CommandRun run = testsupport::RunHostScriptText(
        VELOR_HOST_EXE, FINPAYABLES_SO, base, "window:F_Titulo_Pagar",
        "window F_Titulo_Pagar\n"
        "click F_Titulo_Pagar.B_Sair\n"
        "closed F_Titulo_Pagar\n");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("velor-host: cannot set the session's national-language settings: "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(c.erro), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("DBSync"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("F_Titulo_Pagar"), std::string::npos) << "no step of the script ran: " << run.output;
  }
}

// What a clerk meets: "1.250" typed for a number column of a search is read once, under ',.', as the
// 1250 the column meets (no table has it: the list is empty and the dialog stays, without a word), "10,5"
// finds the row of 10,50, and a number joined to a text is written with ','.
TEST_F(HostSessao, ANumberTypedInASearchIsReadAsTheSessionWritesNumbers) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor.config_velor SET plano_contas_unificado = 1;"
                       "INSERT INTO velor_ger.tabela_rateio VALUES (1.25, 'Tabela de 1,25'), (10.50, 'Tabela de 10,50')");
  PQfinish(c);
  const testsupport::CommandRun run = testsupport::RunHostScriptText(
      VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar",
      "window F_Titulo_Pagar\n"
      "type F_Titulo_Pagar.Word_Search \"000123/1\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet2\n"
      "key F_Titulo_Pagar_Detalhe.Edit2 F3\n"
      "window F_PesquisaGlobal5\n"
      "choose F_PesquisaGlobal5.ComboBox1 \"Tabela\"\n"
      "choose F_PesquisaGlobal5.ComboBox2 \"=\"\n"
      "click F_PesquisaGlobal5.RadioIdentico\n"
      "type F_PesquisaGlobal5.Word_Search \"1.250\"\n"
      "key F_PesquisaGlobal5.Word_Search Enter\n"
      "expect F_PesquisaGlobal5.DBGrid1.RowCount \"0\"\n"
      "window F_PesquisaGlobal5\n"
      "type F_PesquisaGlobal5.Word_Search \"10,5\"\n"
      "key F_PesquisaGlobal5.Word_Search Enter\n"
      // The one row found comes back; the cost page takes only whole table numbers.
      "message warning \"Tabela de Rateio inválida: \\\"10,5\\\". Informe o número da tabela.\"\n"
      "answer OK\n"
      "closed F_PesquisaGlobal5\n"
      "sql \"SELECT 'Total: ' || 1.5 FROM DUAL\" \"Total: 1,5\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(run.code, 0) << run.output;
}

// A lost connection is made again by the module on the host's own handle: the new session keeps the
// settings the host gave the one it lost, so numbers read the same after the loss as before; a setting this
// installation's procedure adds comes back with them.
TEST_F(HostSessao, TheSettingsOfTheHostsSessionOutliveALostConnection) {
  PGconn* dono = PQconnectdb((db.Conninfo() + " user=velor_admin").c_str());
  ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
  testsupport::Exec(dono,
                    "ALTER PROCEDURE velor.set_nls_parameters() RENAME TO set_nls_parameters_base;"
                    "CREATE PROCEDURE velor.set_nls_parameters() LANGUAGE plpgsql AS $$ BEGIN"
                    " CALL velor.set_nls_parameters_base(); PERFORM set_config('velor.nls_currency', 'R$', false);"
                    " END $$;"
                    "GRANT EXECUTE ON PROCEDURE velor.set_nls_parameters() TO velor_user");
  PQfinish(dono);
  host::HostConnection host(db.Conninfo());
  data::Database base(nullptr);
  base.SetDatabaseName("Data_Base");
  base.SetHandle(host.Handle());
  auto valor = [&] {
    data::Query q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SetSQL("SELECT TO_CHAR(1234.5) V, current_setting('velor.nls_numeric_characters', true) N FROM DUAL");
    q.Open();
    return q.FieldByName("V").AsString() + " " + q.FieldByName("N").AsString();
  };
  EXPECT_EQ(valor(), "1234,5 ,.");
  const int antes = PQbackendPID(host.Conn());
  PGconn* outra = db.Connect();
  testsupport::Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(antes) + ", 5000)");
  PQfinish(outra);
  EXPECT_THROW(valor(), rtl::EDBEngineError) << "the loss is told once";
  EXPECT_EQ(valor(), "1234,5 ,.");
  EXPECT_NE(PQbackendPID(host.Conn()), antes);
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SetSQL("SELECT current_setting('velor.nls_currency', true) || ' ' || current_setting('velor.nls_language', true) || "
           "' ' || current_setting('orafce.nls_date_format', true) X FROM DUAL");
  q.Open();
  EXPECT_EQ(q.FieldByName("X").AsString(), "R$ BRAZILIAN PORTUGUESE DD/MM/YYYY") << "every setting of the procedure";
  base.SetHandle(nullptr);
}

}  // namespace
