// The module frame in process: load, DBSync over the host's connection, the clock check of
// ExibeFormulario, LibExit, against the real server with a headless presenter answering.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/C_PesquisaGlobal5Report.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/data/Grid.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// The set-up callback passed to InitLibrary captures nothing and reads the running test's
// presenter from here, so SetUp fills this in before that call.
ui::HeadlessPresenter* gPresenter = nullptr;

// A window as an entry point creates one: owned by the application object, in a module variable.
class TF_Janela : public ui::Form {
 public:
  explicit TF_Janela(rtl::Component* owner) : Form(owner) {
    frame::NomeiaJanela(*this, "F_Janela");
    SetCaption("Janela");
  }
};
// A guarded pointer turns null when its form is destroyed, which is how the tests see that a
// window was freed.
rtl::Guarded<TF_Janela> F_Janela;

// CreateForm stores the new window in F_Janela, replacing the pointer to an earlier one that may
// still be open. A nonzero argument asks for a modal window.
void Ex_F_Janela(int modal) {
  ui::App().CreateForm(F_Janela);
  frame::ExibeFormulario(F_Janela.get(), modal != 0);
}

// Loads the library around each test, with a headless presenter in place of a screen and a handle
// over the test's own connection. Loading does not connect: a test calls Sync first when it needs
// the database bound. Session rows have to be inserted before Sync, which reads and deletes them.
class Library : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The workstation and the server's session in one zone, so an offset is the whole difference.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the TZ value just set.
    tzset();
    Exec(conn, "SET TIME ZONE 'UTC'");
    handle.session_name = "Default";
    handle.conn = conn;
    gPresenter = &presenter;
    presenter.OnFailure = [](const std::string& m) { ADD_FAILURE() << "presenter: " << m; };
    frame::InitLibrary({}, [](ui::Application& app) { app.SetPresenter(gPresenter); });
  }
  void TearDown() override {
    // Expectations left unanswered are reported before the library goes away. LibExit is skipped
    // when the test has already called it, which shows in DataModule_Library being null.
    EXPECT_TRUE(presenter.Verify());
    if (frame::DataModule_Library) frame::LibExit();
    frame::UnloadLibrary();
    DbTest::TearDown();
  }
  // Name and value go into the SQL text unescaped, so neither may contain an apostrophe.
  void Row(const std::string& name, int n, const std::string& value) {
    Exec(conn, "INSERT INTO velor.velor_session (name, n_value, c_value) VALUES ('" + name + "', " +
                   std::to_string(n) + ", '" + value + "')");
  }
  void Sync() { frame::DBSync(nullptr, &handle, nullptr); }
  data::Database& Db1() { return *frame::DataModule_Library->Database1; }
  int Language() { return frame::DataModule_Library->siLangDispatcher_Main->ActiveLanguage(); }

  VelorHostDb handle{};
  ui::HeadlessPresenter presenter;
};

TEST_F(Library, LoadCreatesTheSharedObjectsInOrderAndTheDateFormat) {
  ASSERT_TRUE(frame::F_PesquisaGlobal && frame::F_PesquisaGlobal2 && frame::F_PesquisaGlobal5 &&
              frame::F_PesquisaGlobal5Report && frame::F_Erro && frame::DataModule_Library);
  std::vector<std::string> names;
  for (int i = 0; i < ui::App().ComponentCount(); ++i) names.push_back(ui::App().Components(i)->Name());
  // The application lists its components in creation order, so this list pins the order of loading
  // too.
  EXPECT_EQ(names, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                             "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
  EXPECT_EQ(rtl::Formats().ShortDateFormat, "dd/mm/yyyy");
  EXPECT_TRUE(ui::Screen().ShownForms().empty());
  EXPECT_FALSE(Db1().Connected());
  EXPECT_EQ(Language(), 1);
  // The library is already loaded by SetUp, and a second load without an unload is refused.
  EXPECT_THROW(frame::InitLibrary(), rtl::Exception);
}

TEST_F(Library, WithoutSessionRowsTheParametersAreEmptyAndPortuguese) {
  // A line left from before the binding, to show that DBSync replaces the parameters and does not
  // add to them.
  Db1().Params().Add("SERVER NAME=desenvolvimento");
  Sync();
  EXPECT_EQ(Db1().Params().Count(), 0);
  EXPECT_EQ(Language(), 1);
  EXPECT_TRUE(Db1().Connected());
  EXPECT_EQ(Db1().Handle(), &handle);
}

// With the grid pack's translation file loaded as the data module's creation step loads it, an open
// window's grid shows the file's text for the language the session asks; without the file, the
// pack's own text.
TEST_F(Library, TheGridsOwnTextsFollowTheTranslationFileInEachLanguage) {
  const std::string ini =
testsupport::TestFile("traducaodevexpress.ini");
  std::ofstream(ini) << "; textos da grade\n[English]\nsdxGridNoDataInfo=<Nothing here>\n"
                        "[Portuguese]\nsdxGridNoDataInfo=<Sem dados para exibir>\n"
                        "[Spanish]\nsdxGridNoDataInfo=<No hay datos para mostrar>\n";
  ui::cxGridDBTableView& grade = *frame::F_PesquisaGlobal5Report->cxGrid1DBTableView1;
  EXPECT_EQ(grade.NoDataText(), "<Sem dados para exibir>");  // no file: the pack's own, in the session's language
  frame::TcxLocalizer& loc = *frame::DataModule_Library->cxLocalizer;
  loc.LoadFromFile(ini);
  // Indexes count the file's sections from zero: English is 0, Portuguese 1, Spanish 2. They
  // differ from the LANGUAGE values, where 3 selects English, 2 Spanish and 1 Portuguese.
  loc.SetLanguageIndex(1);
  loc.SetActive(true);
  EXPECT_EQ(grade.NoDataText(), "<Sem dados para exibir>");  // the language with index 1
  struct Case {
    const char* language;
    const char* text;
  } cases[] = {{"3", "<Nothing here>"}, {"2", "<No hay datos para mostrar>"}, {"1", "<Sem dados para exibir>"}};
  for (const Case& c : cases) {
    // Sync deletes the row it reads, so each pass starts with no setting but its own.
    Row("*BDE*LANGUAGE", 1, c.language);
    Sync();
    EXPECT_EQ(grade.NoDataText(), c.text) << "LANGUAGE=" << c.language;
  }
  std::filesystem::remove(ini);
}

TEST_F(Library, LanguageParameter) {
  struct Case {
    const char* value;
    int language;
  } cases[] = {{"3", 3}, {"2", 2}, {"1", 1}, {"x", 1}, {"2.5", 1}, {"", 1}, {"0", 1}, {"4", 1}, {" 3 ", 3}};
  // Only 1, 2 and 3 are accepted, with blanks around them tolerated. Text, a fraction, an empty
  // value or a number out of range falls back to 1.
  for (const Case& c : cases) {
    Row("*BDE*LANGUAGE", 1, c.value);
    Sync();
    EXPECT_EQ(Language(), c.language) << "LANGUAGE=" << c.value;
  }
}

TEST_F(Library, SessionRowsBecomeParameterLinesInOrderAndOnlyTheirsAreDeleted) {
  // Inserted out of order: n_value decides the order of the lines, so LANGUAGE with 1 comes before
  // USER NAME with 2.
  Row("*BDE*USER NAME", 2, "JOAO");
  Row("*BDE*LANGUAGE", 1, "3");
  Row("*BDE*A*BDE*B", 3, "v");
  Row("OUTRA", 4, "fica");
  Row("*bde*MINUSCULA", 5, "fica");
  Sync();
  // The marker is removed wherever it occurs in the name, so "*BDE*A*BDE*B" gives "AB". It is
  // matched by case, which is why the lower-case row stays in the table.
  EXPECT_EQ(Db1().Params().Text(), "LANGUAGE=3\r\nUSER NAME=JOAO\r\nAB=v\r\n");
  EXPECT_EQ(Db1().Params().Value("USER NAME"), "JOAO");
  EXPECT_EQ(Scalar(conn, "select string_agg(name, ',' order by n_value) from velor.velor_session"),
            "OUTRA,*bde*MINUSCULA");
  // A second DBSync reads the rows again, which the first one deleted.
  Sync();
  EXPECT_EQ(Db1().Params().Count(), 0);
  EXPECT_EQ(Language(), 1);
}

TEST_F(Library, BindingRunsNoAfterConnectSteps) {
  // A company other than the default is asked for, so an after-connect step would have something
  // to set.
  Row("*BDE*DEFAULT COMPANY", 1, "7");
  std::vector<std::string> sent;
  auto previous = data::SetStatementObserver([&](const data::StatementEvent& e) { sent.push_back(e.systemText); });
  Sync();
  // Sends at least one statement through the binding, in case set-up were put off until first use.
  frame::RetornaEmpresaAtual();  // a query over the binding
  // The observer refers to a local vector, so the previous one is put back before the test goes
  // on.
  data::SetStatementObserver(std::move(previous));
  for (const std::string& s : sent) {
    EXPECT_EQ(s.find("SET ROLE"), std::string::npos) << s;
    EXPECT_EQ(s.find("SET_NLS_PARAMETERS"), std::string::npos) << s;
    EXPECT_EQ(s.find("SET_EMPRESA"), std::string::npos) << s;
  }
  // The observer sees only statements sent through the data layer; the server's own call log
  // confirms that neither host procedure ran in this session.
  EXPECT_EQ(Scalar(conn, "select count(*) from velor.log_chamada_host where sessao = velor.session_key()"), "0");
}

TEST_F(Library, DBSyncFailureReachesTheCaller) {
  // The connection is good and only the session name differs from "Default", so the name alone
  // makes the binding fail.
  VelorHostDb outra{"Outra", conn};
  EXPECT_THROW(frame::DBSync(nullptr, &outra, nullptr), rtl::Exception);
}

TEST_F(Library, LibExitFreesAllButTheMultiSelectDialog) {
  Sync();
  // A second guard on the same form, to follow the object's life apart from the module variable.
  // The form survives LibExit and is destroyed by UnloadLibrary.
  rtl::Guarded<forms::TF_PesquisaGlobal5Report> report = frame::F_PesquisaGlobal5Report.get();
  frame::LibExit();
  EXPECT_FALSE(frame::F_PesquisaGlobal || frame::F_PesquisaGlobal2 || frame::F_PesquisaGlobal5 || frame::F_Erro ||
               frame::DataModule_Library);
  ASSERT_TRUE(report);
  EXPECT_TRUE(frame::F_PesquisaGlobal5Report);
  // The host's connection stays open.
  EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
  EXPECT_EQ(Scalar(conn, "select 1"), "1");
  frame::UnloadLibrary();
  EXPECT_FALSE(report);
}

// The server clock relative to the workstation's, and whether the modal window shows.
TEST_F(Library, ModalClockCheckAtThreeHours) {
  Sync();
  // Offsets are in seconds and the limit is inclusive: 10800 is exactly three hours and still
  // shows the window, 10801 does not, and the sign makes no difference.
  struct Case {
    long offset;
    bool shown;
  } cases[] = {{0, true}, {10800, true}, {-10800, true}, {10801, false}, {-10801, false}};
  for (const Case& c : cases) {
    Exec(conn, "SET compat.clock_offset = '" + std::to_string(c.offset) + "'");
    bool shown = false;
    if (c.shown) {
      presenter.ExpectModal("F_Janela", [&](ui::Form& f) {
        shown = true;
        // Setting a modal result ends the modal run, so ExibeFormulario can return.
        f.SetModalResult(ui::mrOk);
      });
    } else {
      presenter.ExpectMessage(ui::MsgDlgType::Warning, frame::kMsgRelogio, ui::mrOk);
    }
    Ex_F_Janela(1);
    EXPECT_EQ(shown, c.shown) << "offset " << c.offset;
    EXPECT_FALSE(F_Janela) << "offset " << c.offset;  // freed in both cases
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
  }
}

TEST_F(Library, RelogioDivergenteComparesWholeMilliseconds) {
  const rtl::TDateTime s = rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(12, 0, 0, 0);
  // Date-times count in days, so this is one millisecond, and 0.125 is three hours or 10,800,000
  // ms. Comparing whole milliseconds keeps the rounding of floating-point sums from tipping the
  // exact limit over.
  const rtl::TDateTime ms = 1.0 / rtl::kMsecsPerDay;
  EXPECT_FALSE(frame::RelogioDivergente(s, s + 0.125));
  EXPECT_FALSE(frame::RelogioDivergente(s, s - 0.125));
  EXPECT_TRUE(frame::RelogioDivergente(s, s + 0.125 + ms));
  EXPECT_TRUE(frame::RelogioDivergente(s, s - 0.125 - ms));
}

TEST_F(Library, ModelessCallsOpenAWindowEachWhateverTheClock) {
  Sync();
  // A full day ahead, far past the limit that stops a modal window.
  Exec(conn, "SET compat.clock_offset = '86400'");
  Ex_F_Janela(0);
  // Kept now because the next call points F_Janela at the second window.
  ui::Form* first = F_Janela.get();
  Ex_F_Janela(0);
  ui::Form* second = F_Janela.get();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Name(), "F_Janela");
  EXPECT_EQ(second->Name(), "F_Janela_1");
  EXPECT_EQ(ui::Screen().ShownForms().size(), 2u);
  EXPECT_EQ(first->Owner(), &ui::App());
  EXPECT_TRUE(first->IsShowing());
  // Closing the last one leaves the variable null, never dangling.
  rtl::Guarded<ui::Form> g(second);
  // F_Janela follows the newest window, so freeing that one clears it, though the first is still
  // open.
  second->Free();
  EXPECT_FALSE(F_Janela);
}

TEST_F(Library, AServerClockThatCannotBeReadFreesTheWindowAndReachesTheCaller) {
  Sync();
  // A broken statement: the transaction is aborted, so the clock query fails.
  Exec(conn, "BEGIN");
  // Sent with PQexec directly because the error is wanted here. Until ROLLBACK the server refuses
  // further queries on this connection.
  PQclear(PQexec(conn, "select 1/0"));
  // The call is modeless, yet it fails: the server clock is read for these windows too, even
  // though the difference does not stop them.
  EXPECT_THROW(Ex_F_Janela(0), rtl::Exception);
  EXPECT_FALSE(F_Janela);
  EXPECT_TRUE(ui::Screen().ShownForms().empty());
  Exec(conn, "ROLLBACK");
}

}  // namespace
