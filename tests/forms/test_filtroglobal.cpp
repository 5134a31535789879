// The free-text filter builder as the "2" family's list window opens it: comparisons appended
// through the buttons and input boxes, the sort tab, the statement built on OK and checked on the
// server without running it, the refusals that keep the dialog open, and the hidden use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/C_EntryGrid2.h"
#include "forms/C_FiltroGlobal.h"
#include "forms/C_InputBox.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/DireitosTest.h"

namespace {

using formstest::DireitosTest;
using testsupport::Exec;

// The three columns give the builder a number, a text and a date to format. The date is computed
// from the code: 801 gives 2024-01-01 plus 1 day, so 2024-01-02.
const char* const kSql =
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CAST(DATE '2024-01-01' + (CODIGO_EMPRESA - 800) AS DATE) AS DATA\r\n"
    "FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA BETWEEN :DE AND :ATE";
// Each refusal begins with this text. A reason found by the builder's own check follows it
// directly.
const char* const kErroFiltro = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";

// Just a query behind MainTable, with no grid or update object, because the filter needs nothing
// more from the list.
class TF_Empresas : public forms::TF_EntryGrid2 {
 public:
  explicit TF_Empresas(rtl::Component* owner) : TF_EntryGrid2(owner) {
    SetName("F_Empresas");
    SetCaption("Empresas");
    Q_Empresa = new data::Query(this);
    Q_Empresa->SetDatabaseName("Data_Base");
    Q_Empresa->SetSQL(kSql);
    Q_Empresa->ParamByName("DE").SetAsInteger(801);
    Q_Empresa->ParamByName("ATE").SetAsInteger(849);
    MainTable = Q_Empresa;
  }
  data::Query* Q_Empresa;
};

class FiltroGlobal : public DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 849");
    // The doubled apostrophe stores d'Água, a name that breaks any criterion which does not double
    // the quote again.
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (801, 'Zeta'), (802, 'Alfa'), "
               "(803, 'd''Água')");
    Direitos(0, 0, 0);
    // The real builder is plugged into the hook here, so a click on the list's filter button opens
    // the actual dialog.
    forms::ExecutaFiltroGlobal() = forms::FiltraComFiltroGlobal;
    // Collects exceptions that reach the application, so a test can tell them from refusals shown
    // as messages.
    app.OnException = [this](rtl::Component*, const rtl::Exception& e) { erros.push_back(e.Message()); };
    w = ui::CreateForm<TF_Empresas>(&app);
    w->Show();
  }
  // The next input box gets this answer (nullptr: Cancel).
  void Responde(const char* texto) {
    // The script runs later, when the box opens, so the text is copied into it. Cancel is
    // remembered separately in ok, because a null pointer cannot be turned into a std::string.
    presenter.ExpectModal("F_InputBox", [this, t = std::string(texto ? texto : ""), ok = texto != nullptr](ui::Form& f) {
      auto& b = static_cast<forms::TF_InputBox&>(f);
      if (ok) {
        user.Type(*b.E_Valor, t);
        user.Click(*b.B_OK);
      } else {
        user.Click(*b.B_Cancela);
      }
    });
  }
  // Opens the builder from the list's "Filtro" and runs the script on it.
  void Filtra(std::function<void(forms::TF_FiltroGlobal&)> script) {
    // The dialog is modal: the click returns only after it closes. The script must therefore be
    // registered first and has to end by clicking OK or Cancel.
    presenter.ExpectModal("F_FiltroGlobal", [script](ui::Form& f) { script(static_cast<forms::TF_FiltroGlobal&>(f)); });
    user.Click(*w->B_Filtro);
  }
  // Walks the open list from the first row, so the result is in the list's own order and the
  // cursor ends past the last row.
  std::vector<std::string> Razoes() {
    std::vector<std::string> r;
    data::Query& q = *w->Q_Empresa;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("RAZAO_SOCIAL").AsString());
    return r;
  }
  std::vector<std::string> erros;
  TF_Empresas* w = nullptr;
};

TEST_F(FiltroGlobal, ButtonsAppendComparisonsFormattedByTheColumnsKind) {
  struct Caso {
    const char* what;
    const char* coluna;  // "" for none selected
    const char* botao;
    std::vector<const char*> respostas;  // nullptr: Cancel
    const char* acrescimo;               // what the memo gains
    const char* mensagem;                // or the message shown
  };
  // Texts and dates go into the statement as quoted literals, with inner apostrophes doubled, but
  // a number goes in bare. That is why "1 or 1=1" must be refused for a number column, while a
  // pattern is quoted whatever the column's kind.
  const Caso casos[] = {
      {"a text with an apostrophe", "RAZAO_SOCIAL", "B_Igual", {"d'Água"}, " \"RAZAO_SOCIAL\" = 'd''Água'", nullptr},
      // The input box is one line of text: blanks around go, blanks alone are nothing typed.
      {"a text with blanks around", "RAZAO_SOCIAL", "B_Igual", {"  Alfa  "}, " \"RAZAO_SOCIAL\" = 'Alfa'", nullptr},
      {"blanks alone", "RAZAO_SOCIAL", "B_Diferente", {"   "}, "", nullptr},
      {"a number as typed", "CODIGO_EMPRESA", "B_MaiorIgual", {"802"}, " \"CODIGO_EMPRESA\" >= 802", nullptr},
      {"a number that is none", "CODIGO_EMPRESA", "B_Diferente", {"1 or 1=1"}, "",
       "Valor Inválido!\n\rInforme um número, com ponto antes das casas decimais."},
      {"a date", "DATA", "B_Menor", {"03/01/2024"}, " \"DATA\" < TO_DATE('03/01/2024', 'DD-MM-YYYY')", nullptr},
      {"a date that is none", "DATA", "B_Maior", {"31/02/2024"}, "", "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"},
      {"a cancelled input box", "RAZAO_SOCIAL", "B_Igual", {nullptr}, "", nullptr},
      {"no column", "", "B_Menor", {"1"}, "", "Selecione um campo disponível!"},
      {"a pattern on a number column still quotes", "CODIGO_EMPRESA", "B_Contendo", {" 80 "},
       " \"CODIGO_EMPRESA\" like '%80%'", nullptr},
      {"starts with", "RAZAO_SOCIAL", "B_Iniciado", {"Al"}, " \"RAZAO_SOCIAL\" like 'Al%'", nullptr},
      {"a period", "DATA", "B_Periodo", {"01/01/2024", "04/01/2024"},
       " \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('04/01/2024', 'DD-MM-YYYY')", nullptr},
      {"the connectors", "", "B_E", {}, " AND ", nullptr},
      {"parentheses", "", "B_AbreParentese", {}, " ( ", nullptr},
  };
  Filtra([&](forms::TF_FiltroGlobal& f) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.what);
      // The fixed "X" shows that a button appends to what is there, and that a refusal or a
      // cancelled box leaves it as it was.
      f.MemoWhere->SetText("X");
      f.ListFieldWhere->SetItemIndex(*c.coluna ? f.ListFieldWhere->Items().IndexOf(c.coluna) : -1);
      // Each input box needs its own answer before the click. The period asks twice, so its two
      // dates are queued in the order they are used.
      for (const char* r : c.respostas) Responde(r);
      if (c.mensagem) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(ui::User::FindControl(f, c.botao));
      EXPECT_EQ(f.MemoWhere->Text(), std::string("X") + c.acrescimo);
    }
    // A pattern without a column is an error of the module's error route.
    f.ListFieldWhere->SetItemIndex(-1);
    // The comparison buttons show a message when no column is selected; this one raises an
    // exception, which arrives in erros.
    user.Click(ui::User::FindControl(f, "B_Finalizado"));
    EXPECT_EQ(erros, std::vector<std::string>{"Nenhum campo foi selecionado !"});
    user.Click(*f.B_Cancela);
  });
  EXPECT_EQ(w->ULTIMO_CRITERIO_Filtro, "") << "Cancel keeps what the list had";
}

TEST_F(FiltroGlobal, OkBuildsTheStatementTheListReopensWith) {
  Filtra([&](forms::TF_FiltroGlobal& f) {
    // The columns are offered alphabetically, not in the order of the SELECT.
    EXPECT_EQ(f.ListFieldWhere->Items().Lines(), (std::vector<std::string>{"CODIGO_EMPRESA", "DATA", "RAZAO_SOCIAL"}));
    f.MemoWhere->SetText("\"CODIGO_EMPRESA\" > 801");
    user.Choose(*f.PageControl1, "Classificação");
    for (const char* campo : {"RAZAO_SOCIAL", "CODIGO_EMPRESA"}) {
      user.Choose(*f.ListFieldOrder, campo);
      if (std::string(campo) == "RAZAO_SOCIAL") user.Click(*f.ckDesc);
      user.Click(*f.B_adiciona);
      // Unticked again after the first column, so that CODIGO_EMPRESA is added ascending.
      if (f.ckDesc->Checked()) user.Click(*f.ckDesc);
    }
    EXPECT_EQ(f.ListFieldOrderSelect->Items().Lines(), (std::vector<std::string>{"RAZAO_SOCIAL desc", "CODIGO_EMPRESA"}));
    // A column moved to the sort leaves the available ones, so it cannot be chosen twice.
    EXPECT_EQ(f.ListFieldOrder->Items().Lines(), std::vector<std::string>{"DATA"});
    user.Click(*f.B_OK);
  });
  const std::string inicial = w->SQL_INICIAL_Filtro;
  // The list's first statement becomes a derived table and the criterion is put in parentheses, so
  // an OR typed by the user cannot escape it. Codes above 801 leave Alfa and d'Água, which the
  // descending name turns round.
  EXPECT_EQ(rtl::Trim(w->Q_Empresa->SQL().Text()),
            "SELECT * FROM ( " + inicial + ") X where (\"CODIGO_EMPRESA\" > 801)/* Clausula ORDER BY */ order by "
            "\"RAZAO_SOCIAL\" desc,CODIGO_EMPRESA");
  EXPECT_EQ(Razoes(), (std::vector<std::string>{"d'Água", "Alfa"}));
  // This is the kept list, not SQL: an entry with a blank is quoted whole, including its "desc",
  // whereas the statement quotes just the column name.
  EXPECT_EQ(w->ULTIMO_ORDER_BY_Filtro, "\"RAZAO_SOCIAL desc\",CODIGO_EMPRESA");

  // The next use starts from what was kept; removing a descending entry gives the plain name back.
  Filtra([&](forms::TF_FiltroGlobal& f) {
    EXPECT_EQ(f.MemoWhere->Text(), "\"CODIGO_EMPRESA\" > 801");
    EXPECT_EQ(f.ListFieldOrder->Items().Lines(), std::vector<std::string>{"DATA"});
    user.Choose(*f.PageControl1, "Classificação");
    f.ListFieldOrderSelect->SetItemIndex(0);
    user.Click(*f.B_Remove);
    EXPECT_EQ(f.ListFieldOrder->Items().Lines(), (std::vector<std::string>{"DATA", "RAZAO_SOCIAL"}));
    user.Choose(*f.PageControl1, "Critério de Seleção");
    user.Click(ui::User::FindControl(f, "B_Limpar"));
    EXPECT_EQ(f.MemoWhere->Text(), "");
    // Brings back the criterion the list had kept, even after the memo was cleared.
    user.Click(ui::User::FindControl(f, "B_Restaurar"));
    EXPECT_EQ(f.MemoWhere->Text(), "\"CODIGO_EMPRESA\" > 801");
    // With no criterion and only CODIGO_EMPRESA left in the sort, all three rows return in code
    // order.
    f.MemoWhere->SetText("");
    user.Click(*f.B_OK);
  });
  EXPECT_EQ(Razoes(), (std::vector<std::string>{"Zeta", "Alfa", "d'Água"}));
}

TEST_F(FiltroGlobal, AStatementTheCheckRefusesKeepsTheDialogOpen) {
  // An empty reason means the server refuses, so only the common start is checked. In the second
  // case the parentheses match in number, but the first one closes before any has opened. In the
  // last, the doubled apostrophe is part of the text, so the literal has no end.
  const std::vector<std::pair<const char*, std::string>> casos = {
      {"\"NAO_EXISTE\" = 1", ""},
      {"1=1) OR (1=1", "O critério tem parênteses sem par."},
      {"\"RAZAO_SOCIAL\" = 'x'; DELETE FROM velor_fis.empresa", "O critério tem ';' fora de um texto."},
      {"\"RAZAO_SOCIAL\" = 'x' -- resto", "O critério tem '--' fora de um texto."},
      {"\"RAZAO_SOCIAL\" = 'a''b", "O critério tem aspas sem par."},
  };
  // Answers whatever message comes with OK, because the server's wording for the unknown column is
  // not fixed here.
  presenter.OnMessage = [](const ui::MessageRequest&) { return std::optional<ui::ModalResult>(ui::mrOk); };
  Filtra([&](forms::TF_FiltroGlobal& f) {
    for (const auto& [criterio, motivo] : casos) {
      SCOPED_TRACE(criterio);
      const size_t antes = presenter.Messages().size();
      f.MemoWhere->SetText(criterio);
      user.Click(*f.B_OK);
      ASSERT_EQ(presenter.Messages().size(), antes + 1);
      const std::string m = presenter.Messages().back().Text;
      EXPECT_EQ(m.rfind(kErroFiltro, 0), 0u) << m;
      if (!motivo.empty()) {
        EXPECT_EQ(m, kErroFiltro + motivo);
      }
      EXPECT_TRUE(f.Visible()) << "the dialog stays open";
    }
    // A semicolon inside a literal is text, not a statement.
    f.MemoWhere->SetText("\"RAZAO_SOCIAL\" <> 'a;b--c/*'");
    user.Click(*f.B_OK);
  });
  EXPECT_EQ(Razoes().size(), 3u);
  // Counted over the test's connection: the criterion holding a DELETE was refused without any
  // part of it running.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 849"),
            "3");
}

TEST_F(FiltroGlobal, HiddenUseCombinesTheKeptCriterionWithTheProgramsCondition) {
  w->AplicaFiltro("\"RAZAO_SOCIAL\" <> 'Zeta'");
  EXPECT_EQ(Razoes(), (std::vector<std::string>{"Alfa", "d'Água"}));
  EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, "\"RAZAO_SOCIAL\" <> 'Zeta'");
  // The kept criterion allows 801 and 802 and the program's condition removes Zeta, so only Alfa
  // satisfies both.
  w->ULTIMO_CRITERIO_Filtro = "\"CODIGO_EMPRESA\" < 803";
  w->AplicaFiltro("\"RAZAO_SOCIAL\" <> 'Zeta'");
  EXPECT_EQ(Razoes(), std::vector<std::string>{"Alfa"});
  // A refused statement: the message, then the failure reaches the caller; the list stays as it was.
  presenter.OnMessage = [](const ui::MessageRequest&) { return std::optional<ui::ModalResult>(ui::mrOk); };
  EXPECT_THROW(w->AplicaFiltro("\"NAO_EXISTE\" = 1"), rtl::EAbort);
  EXPECT_EQ(Razoes(), std::vector<std::string>{"Alfa"});
  // The condition is kept only once its statement has worked; after the refusal the previous one
  // still stands.
  EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, "\"RAZAO_SOCIAL\" <> 'Zeta'");
  // Reads the kept sort back: commas split entries, surrounding quotes go, blanks inside them
  // stay, and a doubled quote becomes one, so "D""E" gives D"E.
  EXPECT_EQ(forms::DeTextoVirgulas("\"A B desc\",C,\"D\"\"E\""), (std::vector<std::string>{"A B desc", "C", "D\"E"}));
}

}  // namespace
