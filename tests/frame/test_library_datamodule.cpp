// The data module on a connection of its own: the after-connect steps, the role password setting
// and the grid translation file.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frame/U_Datamodule_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/HostHandle.h"
#include "platform/data/ServerErrors.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Scalar;

constexpr const char* kSenhaDeTeste = "VELORTESTROLEPASSWORD12345678";

std::string SenhaDoFixture() {
  const char* v = std::getenv("VELOR_ROLE_PASSWORD");
  return v && *v ? v : kSenhaDeTeste;
}

// The environment variable for a scope; "" removes it.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class DataModule : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    dm = std::make_unique<frame::TDataModule_Library>(&app);
  }
  void TearDown() override {
    dm.reset();
    DbTest::TearDown();
  }
  void OwnConnection(const std::string& extra = "") {
    rtl::StringList p;
    p.Add("CONNINFO=" + Db().Conninfo());
    if (!extra.empty()) p.Add(extra);
    dm->Database1->SetParams(p);
    dm->Database1->Open();
  }
  std::string Chamadas() {
    return frame::RetornaValorCampo("velor.log_chamada_host", "string_agg(rotina || ' ' || coalesce(argumentos, ''), ';' order by id)",
                                    "sessao", "", frame::RetornaValorCampo("dual", "velor.session_key()", "1", "", 1))
        .AsString();
  }

  ui::Application app;
  std::unique_ptr<frame::TDataModule_Library> dm;
};

TEST_F(DataModule, StoredSettings) {
  EXPECT_EQ(dm->Database1->DatabaseName(), "Data_Base");
  EXPECT_EQ(dm->Database1->DriverName(), "ORACLE");
  EXPECT_FALSE(dm->Database1->LoginPrompt());
  EXPECT_EQ(dm->Database1->SessionName(), "Default");
  EXPECT_EQ(dm->Database1->Params().Count(), 0);  // no stored server, user or password
  EXPECT_EQ(data::FindDatabase("data_base"), dm->Database1);
  EXPECT_EQ(dm->siLangDispatcher_Main->ActiveLanguage(), 1);
  EXPECT_FALSE(dm->cxLocalizer->Active());  // no translation file beside the test program
}

TEST_F(DataModule, AfterConnectStepsOnAnOwnConnection) {
  struct Case {
    std::string param;
    std::string empresa;
  } cases[] = {{"", "1"}, {"DEFAULT COMPANY=7", "7"}, {"DEFAULT COMPANY=sete", "1"}};
  for (const Case& c : cases) {
    Env senha("VELOR_ROLE_PASSWORD", SenhaDoFixture());
    std::vector<std::string> textos;
    auto previous = data::SetStatementObserver([&](const data::StatementEvent& e) { textos.push_back(e.systemText); });
    OwnConnection(c.param);
    data::SetStatementObserver(std::move(previous));
    EXPECT_EQ(Chamadas(), "velor.set_nls_parameters ;velor.pkg_velor.set_empresa empresa=" + c.empresa) << c.param;
    EXPECT_EQ(frame::RetornaEmpresaAtual().AsInteger(), std::stoi(c.empresa));
    EXPECT_EQ(frame::RetornaValorCampo("dual", "current_user", "1", "", 1).AsString(), "velor_user");
    ASSERT_GE(textos.size(), 3u);
    EXPECT_EQ(textos[1], "BEGIN VELOR.SET_NLS_PARAMETERS; END;\r\n");
    EXPECT_EQ(textos[2], "BEGIN VELOR.PKG_VELOR.SET_EMPRESA(:empresa); END;\r\n");
    for (const std::string& t : textos) EXPECT_EQ(t.find(SenhaDoFixture()), std::string::npos);
    dm->Database1->Close();
  }
}

TEST_F(DataModule, SetEmpresa) {
  Env senha("VELOR_ROLE_PASSWORD", SenhaDoFixture());
  OwnConnection();
  dm->SetEmpresa(3);
  EXPECT_EQ(frame::RetornaEmpresaAtual().AsInteger(), 3);
}

// The server drops the session: after the lost-connection message, the next statement runs on a
// new session that is on the company the clerk was on, on the host's handle and on an own connection.
TEST_F(DataModule, AReconnectedSessionKeepsTheCompanyItWasOn) {
  Env senha("VELOR_ROLE_PASSWORD", SenhaDoFixture());
  struct Case {
    const char* nome;
    bool propria;
    double escolhida;  // 0: none chosen since the connection
    int depois;
  } cases[] = {{"host handle, company chosen", false, 3, 3},
               {"own connection, company chosen", true, 4, 4},
               {"own connection, the default company", true, 0, 7}};
  for (const Case& c : cases) {
    VelorHostDb handle{"Default", conn};
    if (c.propria) OwnConnection("DEFAULT COMPANY=7");
    else dm->Database1->SetHandle(&handle);
    if (c.escolhida) dm->SetEmpresa(c.escolhida);
    const std::string pid = frame::RetornaValorCampo("dual", "pg_backend_pid()", "1", "", 1).AsString();
    PGconn* admin = PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=postgres").c_str());
    testsupport::Exec(admin, "SELECT pg_terminate_backend(" + pid + ", 5000)");
    PQfinish(admin);
    EXPECT_THROW(frame::RetornaEmpresaAtual(), rtl::EDBEngineError) << c.nome;
    EXPECT_EQ(frame::RetornaEmpresaAtual().AsInteger(), c.depois) << c.nome;
    EXPECT_NE(frame::RetornaValorCampo("dual", "pg_backend_pid()", "1", "", 1).AsString(), pid) << c.nome;
    dm->Database1->Close();
    dm->Database1->SetHandle(nullptr);
  }
}

// A reconnection that cannot set the new session up as the lost one was (the host's national-language procedure
// refused, or the session ending while the settings go on) is told, and the new session is cut: no statement runs on
// it. The next action makes the session again, and fails again while the cause stands; once it is gone, the session
// the next action uses (another server process) carries every setting the lost one did: the host's procedure's, the
// time zone and test clock the host set, and the company the clerk chose. On the host's handle and on an own
// connection (which sets neither time zone nor clock).
TEST_F(DataModule, AReconnectionThatCannotSetTheSessionUpIsToldAndTheNextOneSetsItAll) {
  Env senha("VELOR_ROLE_PASSWORD", SenhaDoFixture());
  const char* kRevoga = "REVOKE EXECUTE ON PROCEDURE velor.set_nls_parameters() FROM PUBLIC, velor_user";
  const char* kDevolve = "GRANT EXECUTE ON PROCEDURE velor.set_nls_parameters() TO velor_user";
  // The procedure ends its own session halfway while the switch is on: the host's first call runs before it is.
  const char* kCortaNaMetade =
      "ALTER PROCEDURE velor.set_nls_parameters() RENAME TO set_nls_parameters_base;"
      "CREATE PROCEDURE velor.set_nls_parameters() LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$"
      " BEGIN PERFORM set_config('orafce.nls_date_format', 'YYYY-MM-DD', false);"
      " IF EXISTS (SELECT 1 FROM velor.host_controle WHERE nome = 'CORTA_NLS') THEN"
      " PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
      " CALL velor.set_nls_parameters_base(); END $$;"
      "GRANT EXECUTE ON PROCEDURE velor.set_nls_parameters() TO velor_user";
  const struct Caso {
    const char* nome;
    bool propria;
    const char* antes;   // by the schema's owner, before the loss
    const char* causa;   // by the schema's owner, after the first bind: the reconnection fails while it stands
    const char* desfaz;  // the cause gone
    const char* porque;  // part of the failed reconnection's details
    const char* sessao;  // the settings the session carries, before the loss and after the last reconnection
  } casos[] = {
      {"the procedure refused, the host's handle", false, "SELECT 1", kRevoga, kDevolve, "set_nls_parameters",
       ",.|BRAZILIAN PORTUGUESE|DD/MM/YYYY|<+05>-05|3600|3"},
      {"the session ended during the settings, the host's handle", false, kCortaNaMetade,
       "INSERT INTO velor.host_controle (nome) VALUES ('CORTA_NLS')",
       "DELETE FROM velor.host_controle WHERE nome = 'CORTA_NLS'", "terminating connection",
       ",.|BRAZILIAN PORTUGUESE|DD/MM/YYYY|<+05>-05|3600|3"},
      {"the procedure refused, an own connection", true, "SELECT 1", kRevoga, kDevolve, "set_nls_parameters",
       ",.|BRAZILIAN PORTUGUESE|DD/MM/YYYY|America/Sao_Paulo||4"},
  };
  testsupport::TestDatabase* banco = nullptr;
  auto dono = [&](const std::string& sql) {
    PGconn* c = PQconnectdb((banco->Conninfo() + " user=velor_admin").c_str());
    testsupport::Exec(c, sql);
    PQfinish(c);
  };
  auto sessao = [] {
    return frame::RetornaValorCampo(
               "dual",
               "current_setting('velor.nls_numeric_characters', true) || '|' || current_setting('velor.nls_language', "
               "true) || '|' || current_setting('orafce.nls_date_format', true) || '|' || current_setting('TimeZone') "
               "|| '|' || current_setting('compat.clock_offset', true) || '|' || VELOR.PKG_VELOR.GET_EMPRESA",
               "1", "", 1)
        .AsString();
  };
  auto pid = [] { return frame::RetornaValorCampo("dual", "pg_backend_pid()", "1", "", 1).AsString(); };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::TestDatabase base;
    banco = &base;
    dono(c.antes);
    PGconn* hostConn = nullptr;
    VelorHostDb handle{};
    if (c.propria) {
      rtl::StringList p;
      p.Add("CONNINFO=" + base.Conninfo());
      dm->Database1->SetParams(p);
      dm->Database1->Open();
      dm->SetEmpresa(4);
    } else {
      // The host's session: its national-language settings, its time zone and clock, a company.
      hostConn = base.Connect();
      testsupport::Exec(hostConn, "CALL velor.set_nls_parameters(); SET TIME ZONE INTERVAL '+05:00' HOUR TO MINUTE;"
                                  "SET compat.clock_offset = '3600'");
      handle = VelorHostDb{"Default", hostConn};
      dm->Database1->SetHandle(&handle);
      dm->SetEmpresa(3);
    }
    ASSERT_EQ(sessao(), c.sessao);
    const std::string antes = pid();
    dono(c.causa);
    dono("SELECT pg_terminate_backend(" + antes + ", 5000)");
    try {
      sessao();
      ADD_FAILURE() << "the loss is told";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), data::ConnectionLostMessage()) << e.Details();
    }
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez == 0 ? "the first reconnection" : "the next one");
      try {
        sessao();
        ADD_FAILURE() << "ran on a session without its settings";
      } catch (const rtl::EDBEngineError& e) {
        EXPECT_EQ(e.Message(), data::ReconnectFailedMessage()) << e.Details();
        EXPECT_EQ(e.SqlState(), "08001");
        EXPECT_NE(e.Details().find(c.porque), std::string::npos) << e.Details();
      }
    }
    dono(c.desfaz);
    EXPECT_EQ(sessao(), c.sessao) << "every setting on the session made again";
    EXPECT_NE(pid(), antes);
    dm->Database1->Close();
    dm->Database1->SetHandle(nullptr);
    if (hostConn) PQfinish(hostConn);
  }
}

TEST_F(DataModule, WithoutARolePasswordTheConnectionIsRefusedClearly) {
  const std::string dir = testsupport::TestFile("cfg");
  Env senha("VELOR_ROLE_PASSWORD", "");
  Env cfg("XDG_CONFIG_HOME", dir);
  try {
    OwnConnection();
    FAIL() << "connected without a role password";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("VELOR_ROLE_PASSWORD"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(dm->Database1->Connected());
  // A file that others can read is refused; one of the user's own only is taken.
  std::filesystem::create_directories(dir + "/velor");
  const std::string file = dir + "/velor/role_password";
  std::ofstream(file) << SenhaDoFixture() << "\n";
  chmod(file.c_str(), 0644);
  EXPECT_THROW(frame::RolePassword(), rtl::EDatabaseError);
  chmod(file.c_str(), 0600);
  EXPECT_EQ(frame::RolePassword(), SenhaDoFixture());
  OwnConnection();
  EXPECT_TRUE(dm->Database1->Connected());
  dm->Database1->Close();
  std::filesystem::remove_all(dir);
}

TEST_F(DataModule, APasswordThatIsNoPasswordIsRefused) {
  for (const char* bad : {"abc; DROP TABLE x", "a b", "x'y"}) {
    Env senha("VELOR_ROLE_PASSWORD", bad);
    EXPECT_THROW(frame::RolePassword(), rtl::EDatabaseError) << bad;
  }
}

TEST_F(DataModule, AWrongPasswordFailsTheConnection) {
  Env senha("VELOR_ROLE_PASSWORD", "ERRADA");
  EXPECT_THROW(OwnConnection(), rtl::EDBEngineError);
  EXPECT_FALSE(dm->Database1->Connected());
}

TEST(Localizer, TheLanguageWithIndexOne) {
  const std::string file = testsupport::TestFile("traducao.ini");
  std::ofstream(file) << "; grid texts\n[Portuguese]\nsdxGridNoDataInfo=<Sem dados>\n[English]\nsdxGridNoDataInfo=<No data>\n"
                         "\n[Spanish]\nsdxGridNoDataInfo=<Sin datos>\n";
  frame::TcxLocalizer loc(nullptr);
  loc.LoadFromFile(file);
  EXPECT_EQ(loc.LanguageCount(), 3);
  EXPECT_EQ(loc.Text("sdxGridNoDataInfo", "builtin"), "builtin");  // inactive
  loc.SetLanguageIndex(1);
  loc.SetActive(true);
  EXPECT_EQ(loc.LanguageName(1), "English");
  EXPECT_EQ(loc.Text("SDXGRIDNODATAINFO", "builtin"), "<No data>");
  EXPECT_EQ(loc.Text("other", "builtin"), "builtin");
  std::filesystem::remove(file);
  EXPECT_THROW(loc.LoadFromFile(file), rtl::EInOutError);
}

}  // namespace
