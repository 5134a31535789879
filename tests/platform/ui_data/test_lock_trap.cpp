// No desk waits on a person: a message, a question, a modal window or a file dialog shown while the window's session
// holds what another desk would wait on (rows it wrote or locked, a table lock, an advisory lock) ends the test,
// naming the box and the lock; what a plain read leaves, or a transaction that ended, lets the box be shown. Asking
// leaves the session's transaction as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/AdvisoryLock.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform/ui_data/UiDataTest.h"
#include "tests/support/TestFiles.h"

namespace {

using ui::MsgDlgType;

class LockTrap : public uidatatest::UiDataTest {
 public:
  // For the tables of boxes and locks.
  using GradeWindow::app;
  using GradeWindow::presenter;
  using UiDataTest::conn;
  using UiDataTest::db;

 protected:
  // On whatever the run was given: VELOR_LOCK_TRAP=0 turns it off for the rest of the suite only.
  void SetUp() override {
    setenv("VELOR_LOCK_TRAP", "1", 1);
    UiDataTest::SetUp();
  }
  void TearDown() override {
    form->B_OK->OnClick = nullptr;
    turn.reset();
    setenv("VELOR_LOCK_TRAP", "1", 1);
    UiDataTest::TearDown();
  }

 public:
  // Runs a statement of the system's on the window's session.
  void Run(const std::string& sql) {
    data::Query q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add(sql);
    q.ExecSQL();
  }
  // The window's button does `before`, shows its box and then does `after`.
  void Press(
      const std::function<void()>& before, const std::function<void()>& box,
      const std::function<void()>& after = [] {}) {
    form->B_OK->OnClick = [&](rtl::Component*) {
      before();
      box();
      after();
    };
    user.Click(*form->B_OK);
  }

  std::unique_ptr<data::AdvisoryLock> turn;
};

// The boxes a window shows, each as the presenter is told to answer it.
struct Box {
  const char* name;  // as the trap names it
  std::function<void(LockTrap&)> show;
};

const std::vector<Box>& Boxes() {
  static const std::vector<Box> boxes = {
      {"Operação não permitida!",
       [](LockTrap& t) {
         t.presenter.ExpectMessage(MsgDlgType::Warning, "Operação não permitida!");
         ui::MessageDlg("Operação não permitida!", MsgDlgType::Warning, ui::mbOK);
       }},
      {"Deseja gravar o título?",
       [](LockTrap& t) {
         t.presenter.ExpectMessage(MsgDlgType::Confirmation, "Deseja gravar o título?", ui::mrNo);
         ui::MessageDlg("Deseja gravar o título?", MsgDlgType::Confirmation, ui::mbYesNo);
       }},
      {"F_Espera 'Aguarde'",
       [](LockTrap& t) {
         t.presenter.ExpectModal("F_Espera", [](ui::Form& f) { f.SetModalResult(ui::mrCancel); });
         auto* espera = ui::CreateForm<ui::Form>(t.app.get());
         espera->SetName("F_Espera");
         espera->SetCaption("Aguarde");
         espera->ShowModal();
         espera->Free();
       }},
      {"Arquivo de retorno",
       [](LockTrap& t) {
         t.presenter.ExpectFileCancel();
         ui::OpenDialog abre(nullptr);
         abre.Title = "Arquivo de retorno";
         abre.Execute();
       }},
  };
  return boxes;
}

// Each box is shown after each way of holding something: the trap lists what it finds in its file, and the session's
// transaction goes on as it was (the row written before the box is stored by the commit after it).
TEST_F(LockTrap, ABoxShownWhileTheSessionHoldsALockIsNamedWithTheLock) {
  struct Case {
    const char* what;
    std::function<void(LockTrap&)> hold;
    std::vector<std::string> locks;  // as named after the box's name; none: the box is not named
  };
  const std::vector<Case> cases = {
      {"nothing held", [](LockTrap&) {}, {}},
      {"a plain read inside a transaction",
       [](LockTrap& t) {
         t.db->StartTransaction();
         t.Run("SELECT nome FROM grid_teste WHERE codigo = 1");
       },
       {}},
      {"a transaction that wrote and ended",
       [](LockTrap& t) {
         t.db->StartTransaction();
         t.Run("UPDATE grid_teste SET nome = 'Banco Beta' WHERE codigo = 1");
         t.db->Rollback();
       },
       {}},
      {"an advisory lock given up", [](LockTrap& t) { data::AdvisoryLock(*t.db, 0x0DDA, "237|1|20260305|null"); }, {}},
      {"a row written",
       [](LockTrap& t) {
         t.db->StartTransaction();
         t.Run("UPDATE grid_teste SET nome = 'Banco Beta' WHERE codigo = 1");
       },
       {"relation RowExclusiveLock grid_teste;", "transactionid ExclusiveLock of rows written or locked"}},
      {"a row locked for update",
       [](LockTrap& t) {
         t.db->StartTransaction();
         t.Run("SELECT nome FROM grid_teste WHERE codigo = 2 FOR UPDATE");
       },
       {"relation RowShareLock grid_teste;", "transactionid ExclusiveLock of rows written or locked"}},
      {"a table locked",
       [](LockTrap& t) {
         t.db->StartTransaction();
         t.Run("LOCK TABLE grid_uf IN EXCLUSIVE MODE");
       },
       {"relation ExclusiveLock grid_uf"}},
      {"a file's turn, held with no transaction open",
       [](LockTrap& t) { t.turn = data::AdvisoryLock::Try(*t.db, 0x0DDA, "237|1|20260305|null"); },
       {"advisory ExclusiveLock key (3546, "}},
      {"a transaction the server failed",
       [](LockTrap& t) { PQclear(PQexec(t.conn, "BEGIN; SELECT 1/0")); },
       {"a transaction the server failed, whose locks stand until it is rolled back"}},
  };
  const std::string log = testsupport::TestFile("trap.log");
  setenv("VELOR_LOCK_TRAP", log.c_str(), 1);
  for (const Case& c : cases)
    for (const Box& box : Boxes()) {
      SCOPED_TRACE(std::string(c.what) + ", " + box.name);
      std::remove(log.c_str());
      const bool failed = std::string(c.what) == "a transaction the server failed";
      bool stored = false;
      Press([&] { c.hold(*this); }, [&] { box.show(*this); },
            [&] {
              if (failed || !db->InTransaction()) return;
              Run("INSERT INTO grid_teste (codigo, nome) VALUES (9, 'depois da caixa')");
              db->Commit();
              stored = true;
            });
      EXPECT_EQ(presenter.PendingExpectations(), 0u);
      std::ifstream in(log);
      const std::string listed(std::istreambuf_iterator<char>(in), {});
      if (c.locks.empty()) {
        EXPECT_EQ(listed, "");
      } else {
        EXPECT_EQ(listed.rfind("Lock trap: '" + std::string(box.name) + "' is shown while the session holds ", 0), 0u)
            << listed;
        for (const std::string& lock : c.locks)
          EXPECT_NE(listed.find(lock), std::string::npos) << lock << "\n" << listed;
      }
      // What the session did before and after the box stands as it would without the trap.
      if (stored) {
        EXPECT_EQ(Db("SELECT nome FROM grid_teste WHERE codigo = 9"), "depois da caixa");
        testsupport::Exec(conn,
                          "DELETE FROM grid_teste WHERE codigo = 9; "
                          "UPDATE grid_teste SET nome = 'Banco Alfa' WHERE codigo = 1");
      }
      if (failed) testsupport::Exec(conn, "ROLLBACK");
      turn.reset();
      EXPECT_EQ(Db("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory'"), "0");
    }
}

// Without a file to list them in, the first such box ends the test that shows it, naming the box and the lock.
TEST_F(LockTrap, ABoxShownWithARowWrittenEndsTheTest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Press(
                   [&] {
                     db->StartTransaction();
                     Run("UPDATE grid_teste SET nome = 'Banco Beta' WHERE codigo = 1");
                   },
                   [&] { Boxes().front().show(*this); }),
               "Lock trap: 'Operação não permitida!' is shown while the session holds relation RowExclusiveLock "
               "grid_teste;.*transactionid ExclusiveLock");
  EXPECT_EQ(Db("SELECT nome FROM grid_teste WHERE codigo = 1"), "Banco Alfa");
}

}  // namespace
