// The multi-selection search dialog against the real server: the wrapped statement, the state
// column, ticking rows (all, none, inverted, one by one, by double click), the list it returns,
// the choice of a single match, the reset of its parameters and a failure that reaches the error
// dialog instead of passing for a cancel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/C_PesquisaGlobal5Report.h"
#include "frame/U_Erro.h"
#include "platform/data/Field.h"
#include "tests/forms/FormsTest.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;
using Lista = std::vector<std::string>;

// SEL comes out of the statement as 0 on every row, and the ticks the dialog shows are kept in
// that column. The order by CODIGO makes record number and code agree while nothing is filtered,
// so record 4 is DELTA with code 4; several expectations below lean on that.
const char* const kMulti = "SELECT 0 SEL, CODIGO, NOME FROM PESQ_SEL ORDER BY CODIGO";
const char* const kAtivos = "SELECT 0 SEL, CODIGO, NOME, ATIVO FROM PESQ_SEL ORDER BY CODIGO";

class Relatorio : public FormsTest {
 protected:
  // The TEMP table is visible only to the session that creates it, so the dialog's query has to
  // run on the same connection as conn.
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn, "CREATE TEMP TABLE pesq_sel (codigo numeric, nome varchar(60), ativo numeric(1))");
    // The odd codes are active and the even ones are not. An apostrophe and a percent sign sit in
    // the names as plain data, and EPSILON is the one name without an A; the search tests depend
    // on each of these.
    Exec(conn,
         "INSERT INTO pesq_sel VALUES (1, 'ALFA', 1), (2, 'BETA D''OR', 0), (3, 'GAMA 50%', 1), (4, 'DELTA', 0), "
         "(5, 'EPSILON', 1)");
    f = ui::CreateForm<forms::TF_PesquisaGlobal5Report>(&app);
  }
  void TearDown() override {
    f->Free();
    FormsTest::TearDown();
  }
  // Needed before each Open, not once per test, because Open puts the parameters back to their
  // defaults.
  void Multi(const char* sql = kMulti) {
    f->parametrosPesquisa.Sql = sql;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
  }
  // A cancelled dialog returns no list and an accepted one without ticks returns an empty list.
  // Turning the null into "<nil>" keeps the two apart in a comparison.
  static Lista DaLista(const std::unique_ptr<rtl::StringList>& l) { return l ? l->Lines() : Lista{"<nil>"}; }
  // The defaults expected once Open is over, whether by OK, cancel or exception. ResultField does
  // not count SEL: 1 is CODIGO and 2 is NOME in kMulti, and 1 is still CODIGO in a statement that
  // has no SEL.
  void ParametrosPadrao() {
    const forms::TParametrosPesquisa& p = f->parametrosPesquisa;
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField.AsInteger(), 1);
    EXPECT_EQ(p.DefaultField.AsInteger(), 2);
    EXPECT_EQ(p.DefaultOperator.AsInteger(), 3);
    EXPECT_EQ(p.nomeCampoAtivo, "");
    EXPECT_EQ(p.Style, forms::pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
  }
  // Records count from 1 and fields from 0, so field 1 is CODIGO, just after SEL.
  std::vector<std::string> Codigos() {
    std::vector<std::string> out;
    for (int r = 1; r <= f->Query->RecordCount(); ++r) out.push_back(f->Query->DisplayTextAt(r, 1));
    return out;
  }
  forms::TF_PesquisaGlobal5Report* f = nullptr;
};

// One way of ticking rows and the codes it must return. Whatever acoes does, it has to leave
// record 2 current, because the test body checks that.
struct Marcacao {
  const char* nome;
  std::function<void(ui::User&, ui::GridUser&, forms::TF_PesquisaGlobal5Report&)> acoes;
  Lista esperado;
};

class RelatorioMarcacao : public Relatorio, public ::testing::WithParamInterface<Marcacao> {};

TEST_P(RelatorioMarcacao, ReturnsTheTickedRows) {
  Multi();
  // The lambda is only stored here; it runs inside the Open call below, while the dialog is up.
  // That is why the expectation has to come before Open.
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    EXPECT_EQ(f->Query->RecordCount(), 5);
    GetParam().acoes(user, grids, *f);
    // Ticking must not close the dialog; only the OK click that follows does.
    EXPECT_EQ(f->ModalResult(), ui::mrNone);
    EXPECT_EQ(f->Query->RecNo(), 2);  // marking returns to the row that was current
    user.Click(*f->B_OK);
  });
  EXPECT_EQ(DaLista(f->Open()), GetParam().esperado);
  ParametrosPadrao();
  EXPECT_FALSE(f->Query->Active());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RelatorioMarcacao,
    ::testing::Values(
        Marcacao{"none", [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) { g.SelectRow(*d.cxGrid1, 2); }, {}},
        Marcacao{"all",
                 [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) {
                   g.SelectRow(*d.cxGrid1, 2);
                   u.Click(*d.b_SelecionarTodos);
                 },
                 {"1", "2", "3", "4", "5"}},
        Marcacao{"all then clear",
                 [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) {
                   g.SelectRow(*d.cxGrid1, 2);
                   u.Click(*d.b_SelecionarTodos);
                   u.Click(*d.b_DesmarcarTodos);
                 },
                 {}},
        Marcacao{"two ticked then inverted",
                 [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) {
                   // Ticks on 1 and 4, once inverted, leave 2, 3 and 5.
                   g.ToggleCell(*d.cxGrid1, 1, "SEL");
                   g.ToggleCell(*d.cxGrid1, 4, "SEL");
                   // Record 2 is made current before the button is pressed, so the check on RecNo
                   // shows that going through all the rows ends back where it began.
                   g.SelectRow(*d.cxGrid1, 2);
                   u.Click(*d.b_InverterSelecao);
                 },
                 {"2", "3", "5"}},
        Marcacao{"ticked one by one",
                 [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) {
                   g.ToggleCell(*d.cxGrid1, 3, "SEL");
                   g.ToggleCell(*d.cxGrid1, 5, "SEL");
                   g.SelectRow(*d.cxGrid1, 2);
                 },
                 {"3", "5"}},
        Marcacao{"marks follow the grid order",
                 [](ui::User& u, ui::GridUser& g, forms::TF_PesquisaGlobal5Report& d) {
                   // By name the grid shows ALFA, BETA, DELTA, EPSILON, GAMA, while the records
                   // keep their numbers. Ticking grid rows 1 and 2 and inverting leaves records 3,
                   // 4 and 5. The list comes back in record order, not as 4, 5, 3.
                   g.ClickHeader(*d.cxGrid1, "NOME");
                   g.ToggleCell(*d.cxGrid1, 1, "SEL");  // ALFA
                   g.ToggleCell(*d.cxGrid1, 2, "SEL");  // BETA D'OR
                   g.SelectRow(*d.cxGrid1, 3);          // DELTA, record 4
                   u.Click(*d.b_InverterSelecao);
                   // The inversion leaves DELTA, record 4, current; the test body expects record
                   // 2.
                   d.Query->SetRecNo(2);
                 },
                 {"3", "4", "5"}}),
    [](const auto& info) {
      // A parameterized test name may hold only letters, digits and underscores, so "all then
      // clear" becomes "all_then_clear".
      std::string n = info.param.nome;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(Relatorio, StatementColumnsAndDoubleClick) {
  Multi();
  f->parametrosPesquisa.ResultField = 2;
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    // The caller's statement is wrapped as subquery T, so the filter applies to its result
    // columns. An empty search text gives '%%', which lets all five names through.
    EXPECT_EQ(f->Query->SQL().Lines(),
              (Lista{"SELECT T.*  FROM (", kMulti, ") T ", "/* Clausula WHERE */",
                     "WHERE Upper(\"NOME\") LIKE '%%' ESCAPE '\\' ", "/* Clausula ORDER BY */"}));
    // SEL is left out of the fields offered for searching.
    EXPECT_EQ(f->ComboBox1->Items().Lines(), (Lista{"CODIGO", "NOME"}));
    EXPECT_EQ(f->ComboBox2->Text(), "Contendo");
    EXPECT_TRUE(f->pnlMultiplasSelecao->Visible());
    EXPECT_FALSE(f->pnlAtivo->Visible());
    EXPECT_TRUE(f->grdColunSelecionado->Visible());
    EXPECT_EQ(f->grdColunSelecionado->DataBinding().FieldName(), "SEL");
    EXPECT_EQ(f->grdColunSelecionado->Caption(), "");
    EXPECT_EQ(f->grdColunas[0]->DataBinding().FieldName(), "CODIGO");
    EXPECT_EQ(f->grdColunas[1]->DataBinding().FieldName(), "NOME");
    EXPECT_TRUE(f->grdColunas[1]->Visible());
    // The statement fills two data columns besides SEL, so the third grid column stays hidden.
    EXPECT_FALSE(f->grdColunas[2]->Visible());
    EXPECT_TRUE(f->Word_Search->Focused());
    grids.ToggleCell(*f->cxGrid1, 1, "SEL");
    grids.SelectRow(*f->cxGrid1, 4);
    // The double click ticks row 4 and accepts the dialog in one go. Row 1 was ticked before, so
    // both names are returned, taken from NOME because ResultField is 2.
    user.DoubleClick(*f->cxGrid1);
  });
  EXPECT_EQ(DaLista(f->Open()), (Lista{"ALFA", "DELTA"}));
}

// No modal is announced here: when the opening search finds one row, Open returns its code without
// showing the window, even if nothing was ticked. "d'or" also shows that letter case is ignored
// and that the apostrophe does not break the statement.
TEST_F(Relatorio, ASingleMatchIsChosenAtOnceTickedOrNot) {
  struct Caso {
    bool multi;
    const char* texto;
    Lista esperado;
  } casos[] = {{true, "d'or", {"2"}}, {true, "50%", {"3"}}, {false, "ALF", {"1"}}};
  for (const Caso& c : casos) {
    f->Word_Search->SetText(c.texto);  // the search text stays from one use to the next
    if (c.multi) Multi();
    else f->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM PESQ_SEL";
    EXPECT_EQ(DaLista(f->Open()), c.esperado) << c.texto;
    EXPECT_FALSE(f->Visible());
  }
  EXPECT_TRUE(f->B_Localiza->Enabled());
}

TEST_F(Relatorio, ANewSearchLosesTheTicksAndEnterInTheBoxSearches) {
  Multi();
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    user.Click(*f->b_SelecionarTodos);
    user.Type(*f->Word_Search, "A");
    // The search runs the statement again and SEL is 0 once more, so the five ticks are gone. Four
    // rows match, more than one, so the dialog stays open.
    user.Key(*f->Word_Search, "Enter");
    EXPECT_EQ(f->Query->RecordCount(), 4);  // EPSILON has no A
    EXPECT_TRUE(f->cxGrid1->Focused());
    user.Key(*f->cxGrid1, "Enter");  // OK
  });
  // Accepted without ticks: an empty list, not the null of a cancel.
  EXPECT_EQ(DaLista(f->Open()), Lista{});
}

TEST_F(Relatorio, StateColumnFiltersAndRefusesNoState) {
  Multi(kAtivos);
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    EXPECT_TRUE(f->pnlAtivo->Visible());
    EXPECT_TRUE(f->chkAtivos->Checked());
    EXPECT_FALSE(f->chkInativos->Checked());
    EXPECT_EQ(f->ComboBox1->Items().Lines(), (Lista{"CODIGO", "NOME"}));
    EXPECT_EQ(f->Query->SQL().Lines().back(), " AND \"ATIVO\" = 1 ");
    EXPECT_EQ(Codigos(), (Lista{"1", "3", "5"}));
    user.Click(*f->chkInativos);
    EXPECT_EQ(Codigos(), (Lista{"1", "2", "3", "4", "5"}));
    ui::Color fonte, fundo;
    grids.SelectRow(*f->cxGrid1, 1);
    // CoresDaLinha counts rows from 0. Row 0 is the selected one and gets the highlight colours,
    // row 1 is BETA, inactive and red, and row 2 is GAMA, active and black.
    f->CoresDaLinha(0, fonte, fundo);
    EXPECT_EQ(fonte, ui::clWhite);
    EXPECT_EQ(fundo, ui::RGB(10, 36, 106));
    f->CoresDaLinha(1, fonte, fundo);
    EXPECT_EQ(fonte, ui::clRed);
    f->CoresDaLinha(2, fonte, fundo);
    EXPECT_EQ(fonte, ui::clBlack);
    user.Click(*f->chkAtivos);
    EXPECT_EQ(Codigos(), (Lista{"2", "4"}));
    // Announced before the click, since the message appears during it. Clearing the last checked
    // state is refused and the rows stay as they were, 2 and 4.
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    user.Click(*f->chkInativos);
    EXPECT_EQ(Codigos(), (Lista{"2", "4"}));
    user.Key(*f->cxGrid1, "Esc");
  });
  EXPECT_EQ(f->Open(), nullptr);
  ParametrosPadrao();
  // The next show starts on the active rows again.
  Multi(kAtivos);
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    EXPECT_TRUE(f->chkAtivos->Checked());
    EXPECT_FALSE(f->chkInativos->Checked());
    EXPECT_EQ(Codigos(), (Lista{"1", "3", "5"}));
    user.CloseWindow(*f);
  });
  EXPECT_EQ(f->Open(), nullptr);
}

TEST_F(Relatorio, TheWordAloneTurnsNoStateFilterOn) {
  // "INATIVO" in the text names no column of the result.
  Multi("SELECT 0 SEL, CODIGO, NOME FROM PESQ_SEL WHERE NOME <> 'INATIVO' ORDER BY CODIGO");
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    EXPECT_FALSE(f->pnlAtivo->Visible());
    EXPECT_EQ(f->Query->RecordCount(), 5);
    user.Click(*f->B_Cancela);
  });
  EXPECT_EQ(f->Open(), nullptr);
  ParametrosPadrao();
}

TEST_F(Relatorio, AFailureReachesTheErrorDialogAndResetsTheParameters) {
  app.CreateForm(frame::F_Erro);
  // Sends what the application catches to the error dialog, which must exist by then; hence the
  // CreateForm first.
  app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  struct Caso {
    const char* nome;
    std::string sql;
  } casos[] = {{"bad statement", "SELECT NADA FROM PESQ_SEL"}, {"empty statement", ""}};
  for (const Caso& c : casos) {
    Multi(c.sql.c_str());
    bool visto = false;
    presenter.ExpectModal("F_Erro", [&](ui::Form&) {
      visto = true;
      user.Click(*frame::F_Erro->SpeedButton1);
    });
    // Set only if Open returns. An Open that swallowed the error and gave back null would look
    // just like a cancel, and this flag would show it.
    bool devolveu = false;
    // As a window's handler would call it: what it raises goes to the application's handler.
    app.Protect(&app, [&] {
      (void)f->Open();
      devolveu = true;
    });
    EXPECT_TRUE(visto) << c.nome;
    EXPECT_FALSE(devolveu) << c.nome;
    EXPECT_FALSE(f->Visible());
    ParametrosPadrao();
  }
}

TEST_F(Relatorio, AFailingSearchReachesTheErrorDialogAndTheDialogStaysOpen) {
  app.CreateForm(frame::F_Erro);
  app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  Multi();
  bool visto = false;
  presenter.ExpectModal("F_PesquisaGlobal5Report", [&](ui::Form&) {
    // An exact comparison of the numeric CODIGO with a text that is no number makes the search
    // fail.
    user.Choose(*f->ComboBox1, "CODIGO");
    user.Choose(*f->ComboBox2, "=");
    user.Click(*f->RadioIdentico);
    user.Type(*f->Word_Search, "x'y");
    presenter.ExpectModal("F_Erro", [&](ui::Form&) {
      visto = true;
      user.Click(*frame::F_Erro->SpeedButton1);
    });
    // The error is dealt with within this key press, so the search dialog's modal run goes on and
    // the next keys reach the same window.
    user.Key(*f->Word_Search, "F3");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(f->Visible());
    user.Type(*f->Word_Search, "4");
    user.Key(*f->Word_Search, "Enter");  // one row: chosen at once
  });
  EXPECT_EQ(DaLista(f->Open()), (Lista{"4"}));
}

}  // namespace
