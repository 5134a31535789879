// Exceptions routed from a person's actions to the application, the headless presenter's script,
// dialogs, the clipboard and the screen cursor.

#include "UiTest.h"

#include <stdexcept>

#include "platform/rtl/Exceptions.h"

namespace uitest {
namespace {

// The tests play both the person and the script: they queue in the headless presenter the dialogs,
// windows or files to expect, trigger the action, then read what the presenter recorded.
// Exceptions thrown in handlers go to the application's OnException, or to an error dialog when
// none is set. Routing opens a window for the tests that click in it. Expectations must be queued
// before the action, as a dialog that comes without one is recorded as a failure, and the base
// fixture fails the test for it unless expectFailures is set.
class Routing : public UiTest {
 protected:
  Routing() : w(ui::CreateForm<TF_Amostra>(&app, &log)) { w->Show(); }
  TF_Amostra* w;
};

TEST_F(Routing, EveryExceptionOfAHandlerReachesTheApplicationAndTheSilentAbortNone) {
  std::vector<std::string> seen;
  // The sender passed on is the control whose handler threw, hence the B_Grava in the expected
  // texts.
  app.OnException = [&](rtl::Component* sender, const rtl::Exception& e) {
    seen.push_back(sender->Name() + ": " + e.Message());
  };
  struct Case {
    const char* what;
    std::function<void()> raise;
    const char* seen;  // nullptr: nothing reaches the handler
  };
  // A standard exception arrives as an rtl::Exception carrying its what() text; a thrown 42 has no
  // text and gets a fixed one.
  const Case cases[] = {
      {"a database error", [] { throw rtl::EDBEngineError("ORA-00001: unique constraint", "23505"); },
       "B_Grava: ORA-00001: unique constraint"},
      {"a standard exception", [] { throw std::runtime_error("disco cheio"); }, "B_Grava: disco cheio"},
      {"something that is no exception", [] { throw 42; }, "B_Grava: Unknown exception"},
      {"the silent abort", [] { rtl::Abort(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    w->B_Grava->OnClick = [&](rtl::Component*) { c.raise(); };
    // The click itself must return normally: the error is caught on the way from the handler to
    // the caller.
    EXPECT_NO_THROW(user.Click(*w->B_Grava));
    if (c.seen) {
      EXPECT_EQ(seen, std::vector<std::string>{c.seen});
    } else {
      EXPECT_TRUE(seen.empty());
    }
  }
}

TEST_F(Routing, WithoutAHandlerTheErrorIsShownInAnErrorDialog) {
  w->B_Grava->OnClick = [](rtl::Component*) { throw rtl::Exception("Extensão de arquivo não suportada!"); };
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Extensão de arquivo não suportada!");
  user.Click(*w->B_Grava);
  w->B_Grava->OnClick = [](rtl::Component*) { throw rtl::Exception("Falha na conexão"); };
  // The dialog adds a full stop to a text without closing punctuation; the earlier one ends in "!"
  // and stays as it is.
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Falha na conexão.");
  user.Click(*w->B_Grava);
}

TEST_F(Routing, AFailingHandlerOrASecondErrorWhileHandlingStillReachesThePerson) {
  int calls = 0;
  app.OnException = [&](rtl::Component*, const rtl::Exception& e) {
    ++calls;
    // Reports a second error while the first is still being handled. It skips OnException and goes
    // straight to a dialog, which is why "segundo." is expected first and calls stays at 1.
    if (e.Message() == "primeiro") app.HandleException(w, std::make_exception_ptr(rtl::Exception("segundo")));
    // The handler's own failure makes the application fall back to a dialog with the original
    // error, "primeiro."; this text is not shown.
    throw rtl::EDatabaseError("pacote de erros inacessível");
  };
  presenter.ExpectMessage(ui::MsgDlgType::Error, "segundo.");   // re-entered while busy: plain dialog
  presenter.ExpectMessage(ui::MsgDlgType::Error, "primeiro.");  // the handler itself failed
  w->B_Grava->OnClick = [](rtl::Component*) { throw rtl::Exception("primeiro"); };
  user.Click(*w->B_Grava);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routing, ExceptionsOfCreateShowAndTimersDoNotEscapeToThePresenter) {
  app.OnException = [&](rtl::Component*, const rtl::Exception& e) { log.push_back("handled " + e.Message()); };
  rtl::Guarded<TF_Amostra> other;
  {
    auto* f = new TF_Amostra(w);
    f->OnCreate = [](rtl::Component*) { throw rtl::Exception("create"); };
    f->OnShow = [](rtl::Component*) { throw rtl::Exception("show"); };
    // Runs OnCreate, so it has to follow the handler's assignment.
    f->AfterConstruction();
    other = f;
  }
  EXPECT_NO_THROW(other->Show());
  EXPECT_TRUE(other->Visible()) << "the window is shown all the same";
  auto* timer = new ui::Timer(w);
  timer->OnTimer = [](rtl::Component*) { throw rtl::Exception("timer"); };
  // Fires the timer at once, with no waiting.
  presenter.FireTimers();
  EXPECT_EQ(log, (std::vector<std::string>{"handled create", "handled show", "handled timer"}));
}

TEST_F(UiTest, AnUnexpectedDialogFailsLoudlyAndIsAnsweredTheSafeWay) {
  // Otherwise the base fixture would turn the provoked failures into failures of this test.
  expectFailures = true;
  struct Case {
    const char* what;
    std::function<void()> script;
    std::function<ui::ModalResult()> dialog;
    ui::ModalResult answered;
    const char* failure;
  };
  // The fallback answer depends on the buttons: No for Yes/No, Cancel where there is one, OK when
  // it stands alone. A scripted answer that matches no button, such as Yes on an OK dialog, falls
  // back the same way.
  const Case cases[] = {
      {"nothing expected", [] {},
       [] { return ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNo); }, ui::mrNo,
       "unexpected message confirmation \"Deseja excluir registro?\" [Yes, No]"},
      {"another text",
       [&] { presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar?", ui::mrYes); },
       [] { return ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNoCancel); },
       ui::mrCancel, "expected the message confirmation \"Deseja gravar?\", got confirmation \"Deseja excluir registro?\" [Yes, No, Cancel]"},
      {"another kind", [&] { presenter.ExpectMessage(ui::MsgDlgType::Warning, "Atenção"); },
       [] { return ui::MessageDlg("Atenção", ui::MsgDlgType::Error, ui::mbOK); }, ui::mrOk,
       "expected the message warning \"Atenção\", got error \"Atenção\" [OK]"},
      {"an answer that is no button", [&] { presenter.ExpectMessage(ui::MsgDlgType::Information, "Feito", ui::mrYes); },
       [] { return ui::MessageDlg("Feito", ui::MsgDlgType::Information, ui::mbOK); }, ui::mrOk,
       "answer Yes is not a button of information \"Feito\" [OK]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter.ClearFailures();
    c.script();
    EXPECT_EQ(c.dialog(), c.answered);
    ASSERT_EQ(presenter.Failures().size(), 1u);
    EXPECT_EQ(presenter.Failures()[0], c.failure);
  }
  presenter.ClearFailures();
  presenter.ExpectMessage(ui::MsgDlgType::Information, "nunca mostrada");
  // An expectation that no dialog met shows up only here, since nothing was displayed to compare
  // it with.
  EXPECT_FALSE(presenter.Verify());
  EXPECT_EQ(presenter.Failures()[0], "expected the message information \"nunca mostrada\", none came");
}

TEST_F(UiTest, AModalWindowTheScriptLeavesOpenOrDoesNotExpectIsEndedAndFails) {
  expectFailures = true;
  auto* w = ui::CreateForm<TF_Amostra>(&app);
  EXPECT_EQ(w->ShowModal(), ui::mrCancel);
  // Failures pile up over the three calls, so the newest is read.
  EXPECT_EQ(presenter.Failures().back(), "unexpected modal window F_Amostra");
  // The script returns without closing the window, so ShowModal ends it with mrCancel.
  presenter.ExpectModal("F_Amostra", [](ui::Form&) {});
  EXPECT_EQ(w->ShowModal(), ui::mrCancel);
  EXPECT_EQ(presenter.Failures().back(), "modal window F_Amostra was left open by its script");
  presenter.ExpectModal("F_Outra", [](ui::Form&) {});
  EXPECT_EQ(w->ShowModal(), ui::mrCancel);
  EXPECT_EQ(presenter.Failures().back(), "expected the modal window F_Outra, got F_Amostra");
  EXPECT_FALSE(w->Visible());
}

TEST_F(UiTest, MessageAnswersAndWhatTheDialogShows) {
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Arquivo já existe. Deseja substituí-lo?", ui::mrNo)
      .ExpectMessage(ui::MsgDlgType::Custom, "Olá\r\nmundo");
  EXPECT_EQ(ui::MessageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgDlgType::Confirmation, ui::mbYesNo), ui::mrNo);
  // ShowMessage reaches the presenter as type Custom.
  ui::ShowMessage("Olá\r\nmundo");
  const ui::MessageRequest& r = presenter.Messages()[0];
  EXPECT_EQ(r.Title, "Confirmação");
  EXPECT_EQ(r.ButtonCaptions, (std::vector<std::string>{"&Sim", "&Não"}));
  // The result of escaping a dialog: without a Cancel button it is No.
  EXPECT_EQ(ui::EscapeResult(ui::mbYesNo), ui::mrNo);
  EXPECT_EQ(ui::EscapeResult(ui::mbYesNoCancel), ui::mrCancel);
}

TEST_F(UiTest, FileDialogsTakeThePathOrTheCancelOfTheScript) {
  ui::SaveDialog d(nullptr);
  d.Title = "Exportar dados do grid";
  d.Filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
  d.DefaultExt = "xlsx";
  d.Options |= ui::ofOverwritePrompt;
  // One answer for each Execute below, in that order.
  presenter.ExpectFile("/tmp/saida.xls", 2).ExpectFile("/tmp/sem_extensao").ExpectFileCancel();
  ASSERT_TRUE(d.Execute());
  // A path that has an extension keeps it; the one without gets DefaultExt, so sem_extensao
  // becomes sem_extensao.xlsx.
  EXPECT_EQ(d.FileName, "/tmp/saida.xls");
  EXPECT_EQ(d.FilterIndex, 2);
  ASSERT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName, "/tmp/sem_extensao.xlsx");
  EXPECT_FALSE(d.Execute());
  const ui::FileDialogRequest& r = presenter.FileDialogs()[0];
  EXPECT_EQ(r.Kind, ui::FileDialogKind::Save);
  ASSERT_EQ(r.Filters.size(), 2u);
  EXPECT_EQ(r.Filters[1].Description, "Excel XLS (*.xls)");
  EXPECT_EQ(r.Filters[1].Patterns, "*.XLS");
  EXPECT_TRUE(r.Options & ui::ofOverwritePrompt);
}

TEST(Dialogs, FilterTextsSplitIntoPairs) {
  struct Case {
    const char* filter;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  // The text is cut at each bar into description and patterns by turns; semicolons stay inside the
  // patterns, and a description without a partner gets empty patterns.
  const Case cases[] = {
      {"", {}},
      {"Texto|*.txt", {{"Texto", "*.txt"}}},
      {"Retorno|*.ret;*.txt|Todos|*.*", {{"Retorno", "*.ret;*.txt"}, {"Todos", "*.*"}}},
      {"Sem padrão", {{"Sem padrão", ""}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& f : ui::ParseFilter(c.filter)) got.emplace_back(f.Description, f.Patterns);
    EXPECT_EQ(got, c.pairs) << c.filter;
  }
}

TEST_F(UiTest, ClipboardAndCursorGoThroughThePresenter) {
  ui::Clipboard().SetAsText("****** Mensagem Exibida ******\r\n");
  EXPECT_EQ(presenter.ClipboardText(), "****** Mensagem Exibida ******\r\n");
  EXPECT_EQ(ui::Clipboard().AsText(), "****** Mensagem Exibida ******\r\n");
  try {
    ui::CursorGuard busy;
    EXPECT_EQ(ui::Screen().Cursor(), ui::crHourGlass);
    throw rtl::Exception("falha");
  } catch (const rtl::Exception&) {
  }
  // CursorGuard restores the cursor when unwinding destroys it, before the catch block is entered.
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
  EXPECT_EQ(presenter.CursorHistory(), (std::vector<ui::Cursor>{ui::crHourGlass, ui::crDefault}));
}

}  // namespace
}  // namespace uitest
