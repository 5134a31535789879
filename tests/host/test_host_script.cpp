// The script language the host program reads: its parsing, and its steps played on windows of the
// module through the headless presenter (dialogs answered, modal windows acted inside).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/script/Script.h"
#include "tests/support/TestDb.h"

namespace {

using uiscript::EScriptSyntax;
using uiscript::ParseScript;

TEST(ScriptParse, StepsAndStrings) {
  auto steps = ParseScript(
      "# a comment\n"
      "\n"
      "  type F_X.E_Nome \"a \\\"b\\\"\\r\\n\\\\ # not a comment\"  # a comment\n"
      "message Confirmation \"Deseja?\"\n"
      "answer Yes\n"
      "file cancel\n"
      "file \"/tmp/x.xlsx\"\n",
      "s.txt");
  // Seven lines leave five steps, as the comment and the blank line drop out. This is an ASSERT
  // because the checks below index up to steps[4], which would read past the end of a shorter
  // vector.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, "type");
  EXPECT_EQ(steps[0].args, (std::vector<std::string>{"F_X.E_Nome", "a \"b\"\r\n\\ # not a comment"}));
  // The message kind stays as the script spells it, capital included; the scripts played below
  // write it in lower case.
  EXPECT_EQ(steps[1].args[0], "Confirmation");
  // The bare word cancel sets the flag, while a quoted path goes to args[0] and leaves the flag
  // off, so a file named "cancel" could still be written in quotes.
  EXPECT_TRUE(steps[3].cancel);
  EXPECT_FALSE(steps[4].cancel);
  EXPECT_EQ(steps[4].args[0], "/tmp/x.xlsx");
}

// Each text must be refused while parsing, before a step is played. The source is named "s", so an
// error opens with "s:", the line and the step as written: in "\nclick" the blank first line
// counts, which gives "s:2: click:". An answer needs a message step before it, and sql steps alone
// do not stand in for one.
TEST(ScriptParse, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"clik F_X.B", "s:1: clik F_X.B: unknown step \"clik\""},
      {"\nclick", "s:2: click: click takes 1 argument(s): click WIN.COMP"},
      {"type F_X.E nome", "s:1: type F_X.E nome: argument 2 must be a quoted string: type WIN.COMP \"text\""},
      {"screenshot shot.png", "must be a quoted string: screenshot \"FILE.png\""},
      {"click \"F_X.B\"", "must not be quoted"},
      {"type F_X.E \"aberta", "a string is not closed"},
      {"type F_X.E \"\\q\"", "unknown escape"},
      {"message aviso \"x\"", "unknown message kind"},
      {"message error \"x\"\nanswer Talvez", "s:2: answer Talvez: unknown button"},
      {"answer OK", "answer follows a message step"},
      {"sql \"select 1\" \"1\"\nanswer OK", "s:2: answer OK: answer follows a message step"},
      {"message error \"x\"\nclick F_X.B\nanswer OK", "s:3: answer OK: answer follows a message step"},
      {"file path", "quoted path or the word cancel"},
      {"select F_X.G primeira", "the row is a number"},
      {"expect F_X \"v\"", "WINDOW.COMPONENT.PROPERTY"},
      {"pick F_X.G 2 Alt", "pick holds Ctrl or Shift"},
      {"pick F_X.G segunda Ctrl", "the row is a number"},
      {"pick F_X.G 2", "pick takes 3 argument(s)"},
      {"print duas", "print takes a number of copies from 1 or the word cancel"},
      {"print 0", "print takes a number of copies"},
      {"print \"2\"", "must not be quoted"},
  };
  // A text that parses is reported and the loop goes on, so one run shows every wrong case. An
  // exception of another type is not caught here and fails the whole test.
  for (const Case& c : cases) {
    try {
      ParseScript(c.text, "s");
      ADD_FAILURE() << c.text << ": parsed";
    } catch (const EScriptSyntax& e) {
      // The expected text is looked for anywhere in the error, so a case can give the full
      // beginning with its line or just the part that matters to it.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

// A dialog the window opens modally.
class TF_Dialogo : public ui::Form {
 public:
  // The names set here are what script steps address, as in F_Dialogo.E_Valor. A control missing
  // its name could not be reached by a step.
  explicit TF_Dialogo(rtl::Component* owner) : Form(owner) {
    SetName("F_Dialogo");
    SetCaption("Diálogo");
    E_Valor = new ui::Edit(this);
    E_Valor->SetName("E_Valor");
    E_Valor->SetParent(this);
    B_OK = new ui::Button(this);
    B_OK->SetName("B_OK");
    B_OK->SetParent(this);
    // The button has no OnClick: its modal result is what ends ShowModal, which then returns mrOk
    // to the caller.
    B_OK->SetModalResult(ui::mrOk);
  }
  ui::Edit* E_Valor;
  ui::Button* B_OK;
};

// The window the scripts act on. Each button brings up one kind of dialog and writes its outcome
// into E_Nome, so an expect step on that one box can tell how the dialog was answered.
class TF_Roteiro : public ui::Form {
 public:
  explicit TF_Roteiro(rtl::Component* owner) : Form(owner) {
    SetName("F_Roteiro");
    SetCaption("Roteiro");
    E_Nome = new ui::Edit(this);
    E_Nome->SetName("E_Nome");
    E_Nome->SetParent(this);
    CB_Tipo = new ui::ComboBox(this);
    CB_Tipo->SetName("CB_Tipo");
    CB_Tipo->SetParent(this);
    CB_Tipo->Items().Add("Boleto");
    CB_Tipo->Items().Add("PIX");
    B_Abre = new ui::Button(this);
    B_Abre->SetName("B_Abre");
    B_Abre->SetParent(this);
    B_Pergunta = new ui::Button(this);
    B_Pergunta->SetName("B_Pergunta");
    B_Pergunta->SetParent(this);
    B_Arquivo = new ui::Button(this);
    B_Arquivo->SetName("B_Arquivo");
    B_Arquivo->SetParent(this);
    B_Imprime = new ui::Button(this);
    B_Imprime->SetName("B_Imprime");
    B_Imprime->SetParent(this);
    Grade = new ui::DBGrid(this);
    Grade->SetName("Grade");
    Grade->SetParent(this);
    // ShowModal returns only once the dialog is closed, so the script steps for F_Dialogo are
    // played while this handler is still running. The dialog lives on the stack and its box is
    // read before it goes: "10,00" typed and B_OK clicked give "OK:10,00".
    B_Abre->OnClick = [this](rtl::Component*) {
      TF_Dialogo d(this);
      const int r = d.ShowModal();
      E_Nome->SetText(ui::ModalResultName(r) + ":" + d.E_Valor->Text());
    };
    // The box gets the name of the button that answered, so "answer No" leaves "No".
    B_Pergunta->OnClick = [this](rtl::Component*) {
      E_Nome->SetText(ui::ModalResultName(ui::MessageDlg("Continuar?", ui::MsgDlgType::Confirmation, ui::mbYesNo)));
    };
    // An accepted dialog leaves the path the file step gave; "file cancel" makes Execute return
    // false and leaves "cancelado".
    B_Arquivo->OnClick = [this](rtl::Component*) {
      ui::SaveDialog d(nullptr);
      E_Nome->SetText(d.Execute() ? d.FileName : "cancelado");
    };
    B_Imprime->OnClick = [this](rtl::Component*) {
      std::string impressora;
      int copias = 1;
      // The dialog runs as the condition, so copias is read after it was answered: "print 2" turns
      // the initial 1 into "2 cópia(s)".
      E_Nome->SetText(ui::ExecutePrintDialog(impressora, copias) ? std::to_string(copias) + " cópia(s)" : "cancelado");
    };
  }
  ui::Edit* E_Nome;
  ui::ComboBox* CB_Tipo;
  ui::Button* B_Abre;
  ui::Button* B_Pergunta;
  ui::Button* B_Arquivo;
  ui::Button* B_Imprime;
  ui::DBGrid* Grade;
};

// Gives each test a fresh window over a three-row query, on the test database's connection and
// with the headless presenter in place of a screen. Tests pass a script to Play and compare the
// mismatches it returns; an empty string means every step matched.
class ScriptRun : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // conn is set up by DbTest::SetUp, so the base call has to come first.
    handle = {"Default", conn};
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&handle);
    app.SetPresenter(&presenter);
    janela = new TF_Roteiro(&app);
    q = new data::Query(janela);
    // The query finds its database by this name, which must equal the one given to db above.
    q->SetDatabaseName("Data_Base");
    // CODIGO equals the row's number as scripts count it, from 1, so reading the field tells which
    // row a step landed on.
    q->SetSQL("select n CODIGO, 'item ' || n NOME from generate_series(1, 3) n order by n");
    // The rows come from generate_series and have no table behind them, so a cell edit is held in
    // the query's cache instead of being written.
    q->SetCachedUpdates(true);
    ds = new data::DataSource(janela);
    ds->SetDataSet(q);
    janela->Grade->SetDataSource(ds);
    q->Open();
    janela->Show();
  }
  // Plays the script as the host does after its call returned; the mismatches, one a line.
  std::string Play(const std::string& text) {
    // A script with a syntax error throws from ParseScript and fails the test; it does not come
    // back as a mismatch.
    uiscript::ScriptRunner runner(ParseScript(text, "s"), "s", presenter);
    runner.Finish();
    std::string out;
    for (const std::string& m : runner.Mismatches()) out += m + "\n";
    return out;
  }

  // db keeps the address of handle and app that of presenter, so the order of these members
  // matters: they are destroyed from last to first, which ends app and db before what they point
  // to.
  VelorHostDb handle{};
  data::Database db;
  ui::HeadlessPresenter presenter;
  ui::Application app;
  TF_Roteiro* janela = nullptr;
  data::Query* q = nullptr;
  data::DataSource* ds = nullptr;
};

// One script goes through every kind of dialog but the print one. The steps after "click
// F_Roteiro.B_Abre" act inside the modal window, and E_Nome can be checked only after the click's
// handler has finished, hence after "closed F_Dialogo".
TEST_F(ScriptRun, StepsActOnTheWindowAndInsideItsModalDialog) {
  EXPECT_EQ(Play("window F_Roteiro\n"
                 "type F_Roteiro.E_Nome \"Ana\"\n"
                 "expect F_Roteiro.E_Nome.Text \"Ana\"\n"
                 "choose F_Roteiro.CB_Tipo \"PIX\"\n"
                 "expect F_Roteiro.CB_Tipo.Text \"PIX\"\n"
                 "click F_Roteiro.B_Abre\n"
                 "window F_Dialogo\n"
                 "type F_Dialogo.E_Valor \"10,00\"\n"
                 "click F_Dialogo.B_OK\n"
                 "closed F_Dialogo\n"
                 "expect F_Roteiro.E_Nome.Text \"OK:10,00\"\n"
                 "click F_Roteiro.B_Pergunta\n"
                 "message confirmation \"Continuar?\"\n"
                 "answer No\n"
                 "expect F_Roteiro.E_Nome.Text \"No\"\n"
                 "click F_Roteiro.B_Arquivo\n"
                 "file \"/tmp/saida.xlsx\"\n"
                 "expect F_Roteiro.E_Nome.Text \"/tmp/saida.xlsx\"\n"
                 "click F_Roteiro.B_Arquivo\n"
                 "file cancel\n"
                 "expect F_Roteiro.E_Nome.Text \"cancelado\"\n"
                 "key F_Roteiro.E_Nome Tab\n"
                 "sql \"select count(*) from generate_series(1, 4)\" \"4\"\n"),
            "");
}

TEST_F(ScriptRun, GridSteps) {
  EXPECT_EQ(Play("expect F_Roteiro.Grade.RowCount \"3\"\n"
                 "select F_Roteiro.Grade 3\n"),
            "");
  // Selecting a grid row moves the query's cursor, as the grid shows the query through ds.
  EXPECT_EQ(q->FieldByName("CODIGO").AsInteger(), 3);
  EXPECT_EQ(Play("cell F_Roteiro.Grade 2 NOME \"novo\"\n"), "");
  // The cell step moves to its row by itself, from 3 to 2, and the new text is readable from the
  // query at once.
  EXPECT_EQ(q->FieldByName("CODIGO").AsInteger(), 2);
  EXPECT_EQ(q->FieldByName("NOME").AsString(), "novo");
  EXPECT_NE(Play("select F_Roteiro.Grade 9\n"), "");
  // A double click reaches the grid's handler on the row it is on.
  janela->Grade->OnDblClick = [this](rtl::Component*) { janela->E_Nome->SetText("duplo " + q->FieldByName("CODIGO").AsString()); };
  // dblclick names no row: it acts on the one the select step before it left current.
  EXPECT_EQ(Play("select F_Roteiro.Grade 3\ndblclick F_Roteiro.Grade\nexpect F_Roteiro.E_Nome.Text \"duplo 3\"\n"), "");
}

// Several rows picked with Ctrl and Shift, and Ctrl+A; the print dialog answered with its copies.
TEST_F(ScriptRun, PickStepsAndThePrintDialog) {
  // pick needs a grid that allows several rows; the end of this test takes the option away and
  // sees the step refused.
  janela->Grade->SetOptions(janela->Grade->Options() | ui::dgMultiSelect);
  struct Case {
    const char* script;
    std::vector<int> picked;  // from 0
  } cases[] = {
      {"select F_Roteiro.Grade 1\npick F_Roteiro.Grade 3 Ctrl\n", {0, 2}},
      {"select F_Roteiro.Grade 3\npick F_Roteiro.Grade 1 Shift\n", {0, 1, 2}},
      {"select F_Roteiro.Grade 1\npick F_Roteiro.Grade 3 ctrl\npick F_Roteiro.Grade 1 Ctrl\n", {2}},
      {"select F_Roteiro.Grade 2\nkey F_Roteiro.Grade Ctrl+A\n", {0, 1, 2}},
  };
  // The cases share one grid, and a plain select or Ctrl+A sets the picks anew. Scripts count rows
  // from 1 and SelectedRows from 0. In the third case row 1 is selected, Ctrl adds row 3, giving
  // {0, 2}, and Ctrl on row 1 again takes it out, leaving {2}.
  for (const Case& c : cases) {
    EXPECT_EQ(Play(c.script), "") << c.script;
    EXPECT_EQ(janela->Grade->SelectedRows(), c.picked) << c.script;
  }
  EXPECT_EQ(Play("click F_Roteiro.B_Imprime\nprint 2\nexpect F_Roteiro.E_Nome.Text \"2 cópia(s)\"\n"
                 "click F_Roteiro.B_Imprime\nprint cancel\nexpect F_Roteiro.E_Nome.Text \"cancelado\"\n"),
            "");
  // A dialog must be answered by the step of its own kind. Another kind names what came instead,
  // and a dialog left over when the script ends is reported "after the last step".
  const struct {
    const char* script;
    const char* says;
  } mismatches[] = {
      {"print 1", "s:1: print 1: no print dialog came"},
      {"click F_Roteiro.B_Imprime\nfile cancel", "s:2: file cancel: the print dialog came instead"},
      {"click F_Roteiro.B_Imprime", "after the last step: unexpectedly the print dialog came"},
      {"click F_Roteiro.B_Arquivo\nprint 1", "a save dialog \"\" came instead"},
      {"click F_Roteiro.B_Pergunta\nprint 1", "s:2: print 1: a message came instead"},
  };
  for (const auto& m : mismatches) {
    const std::string out = Play(m.script);
    EXPECT_NE(out.find(m.says), std::string::npos) << m.script << "\n" << out;
    // The same presenter serves the next script, so what this one made it record is dropped first.
    presenter.ClearFailures();
  }
  janela->Grade->SetOptions(janela->Grade->Options() & ~ui::dgMultiSelect);
  EXPECT_NE(Play("pick F_Roteiro.Grade 2 Ctrl\n").find("it picks one row"), std::string::npos);
  presenter.ClearFailures();
  // A hidden button no person can click runs as the window's code runs it.
  janela->B_Imprime->SetVisible(false);
  EXPECT_NE(Play("click F_Roteiro.B_Imprime\n").find("not visible"), std::string::npos);
  EXPECT_EQ(Play("run F_Roteiro.B_Imprime\nprint 1\nexpect F_Roteiro.E_Nome.Text \"1 cópia(s)\"\n"), "");
}

// A mismatch gives the line, the step as written and what was found. Row numbers must not wrap:
// 4294967298 is 2^32 + 2, which cut to 32 bits would be the existing row 2, and the number with
// twenty nines does not fit 64 bits either.
TEST_F(ScriptRun, MismatchesSayTheStepAndWhatWasThere) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"expect F_Roteiro.E_Nome.Text \"x\"", "s:1: expect F_Roteiro.E_Nome.Text \"x\": was \"\""},
      {"expect F_Roteiro.E_Nome.Nada \"x\"", "has no property Nada"},
      {"click F_Outra.B", "the window F_Outra is not shown (shown: F_Roteiro)"},
      {"closed F_Roteiro", "s:1: closed F_Roteiro: still shown"},
      {"click F_Roteiro.B_Pergunta", "after the last step: an unexpected message came: confirmation \"Continuar?\""},
      {"click F_Roteiro.B_Pergunta\nmessage confirmation \"Continuar?\"\nanswer OK",
       "s:3: answer OK: the dialog has no such button"},
      {"click F_Roteiro.B_Pergunta\nfile cancel", "s:2: file cancel: a message came instead"},
      {"click F_Roteiro.B_Arquivo\nclick F_Roteiro.B_Abre", "a save dialog \"\" came instead"},
      {"click F_Roteiro.B_Abre\nwindow F_Dialogo", "after the last step: the modal window F_Dialogo is still open"},
      {"message error \"x\"", "s:1: message error \"x\": no message dialog came"},
      {"sql \"select 1\" \"2\"", "was \"1\""},
      {"sql \"select from\" \"2\"", "the statement failed"},
      // A row out of reach is named as written, however large.
      {"select F_Roteiro.Grade 9", "s:1: select F_Roteiro.Grade 9: Grade has no row 9 (it shows 3)"},
      {"select F_Roteiro.Grade 99999999999999999999",
       "s:1: select F_Roteiro.Grade 99999999999999999999: Grade has no row 99999999999999999999 (it shows 3)"},
      {"cell F_Roteiro.Grade 4294967298 NOME \"x\"", "Grade has no row 4294967298 (it shows 3)"},
      {"select F_Roteiro.Grade 0", "Grade has no row 0 (it shows 3)"},
  };
  for (const Case& c : cases) {
    // Some of these scripts end with a dialog unanswered or a modal window open. Play still
    // returns, so a script that stops short cannot hang the test.
    const std::string out = Play(c.script);
    EXPECT_NE(out.find(c.says), std::string::npos) << c.script << "\n" << out;
    presenter.ClearFailures();
  }
}

// sql steps between a message and its answer see the database while the message is up: here the
// session's name, which the button sets only while it asks.
TEST_F(ScriptRun, SqlStepsBetweenAMessageAndItsAnswerRunWhileItIsUp) {
  // Replaces the handler set by the window's constructor, for this test only.
  janela->B_Pergunta->OnClick = [this](rtl::Component*) {
    auto poe = [](const char* nome) {
      data::Query q(nullptr);
      q.SetDatabaseName("Data_Base");
      q.SetSQL(std::string("set application_name = '") + nome + "'");
      q.ExecSQL();
    };
    // The setting belongs to the database session and is changed on both sides of MessageDlg, so
    // its value tells when an sql step ran: "perguntando" before the answer, "respondida" after
    // the handler went on.
    poe("perguntando");
    const int r = ui::MessageDlg("Continuar?", ui::MsgDlgType::Confirmation, ui::mbYesNo);
    janela->E_Nome->SetText(ui::ModalResultName(r));
    poe("respondida");
  };
  // Ends in a blank so that each use can append the quoted value it expects.
  const std::string nome = "sql \"select current_setting('application_name')\" ";
  EXPECT_EQ(Play("click F_Roteiro.B_Pergunta\n"
                 "message confirmation \"Continuar?\"\n" +
                 nome + "\"perguntando\"\n" + nome + "\"perguntando\"\n"
                 "answer Yes\n"
                 "expect F_Roteiro.E_Nome.Text \"Yes\"\n" +
                 nome + "\"respondida\"\n"),
            "");
  // Without an answer after them they run once the message is closed, as before.
  EXPECT_EQ(Play("click F_Roteiro.B_Pergunta\n"
                 "message confirmation \"Continuar?\"\n" +
                 nome + "\"respondida\"\n"),
            "");
  // One that does not match is named, and the message gets the answer that gives up.
  const std::string out = Play("click F_Roteiro.B_Pergunta\n"
                               "message confirmation \"Continuar?\"\n" +
                               nome + "\"respondida\"\n"
                               "answer Yes\n");
  EXPECT_NE(out.find("s:3: " + nome + "\"respondida\": was \"perguntando\""), std::string::npos) << out;
  // The script's "answer Yes" comes after the mismatch and is not used; for a Yes/No question
  // giving up means No.
  EXPECT_EQ(janela->E_Nome->Text(), "No");
  presenter.ClearFailures();
}

TEST_F(ScriptRun, StepsAfterAMismatchDoNotRun) {
  // The caption is "Roteiro", so the first step fails and the box must stay as empty as it was
  // created.
  EXPECT_NE(Play("expect F_Roteiro.Caption \"Outro\"\ntype F_Roteiro.E_Nome \"depois\"\n"), "");
  EXPECT_EQ(janela->E_Nome->Text(), "");
}

}  // namespace
