// The criteria-grid filter builder as the "5" family's list window opens it: rows edited through the
// grid's controls and their rules, the list's statement rewritten around its markers, checked and
// reopened, the rows kept for the next use, and the refusals that leave the list as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/C_EntryGrid5.h"
#include "forms/C_FiltroGlobal2.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"
#include "tests/forms/DireitosTest.h"

namespace {

using formstest::DireitosTest;
using testsupport::Exec;

// DATA is computed from the code, so each row has a known date: 801 gives 02/01/2024, 802 gives
// 03/01/2024 and 803 gives 04/01/2024. The inner select is wrapped as T so that a WHERE added
// after it can name DATA, which exists only as an alias.
const std::vector<std::string> kBase = {
    "SELECT * FROM (SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CAST(DATE '2024-01-01' + (CODIGO_EMPRESA - 800) AS DATE) AS DATA",
    "  FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA BETWEEN :DE AND :ATE) T",
};
// The marker line belongs to the list's own statement. Criteria must land between kBase and this
// line, which is where Com puts them in the expected text.
const std::vector<std::string> kOrdem = {"/* Clausula ORDER BY */", "ORDER BY CODIGO_EMPRESA"};

class TF_Empresas5 : public forms::TF_EntryGrid5 {
 public:
  explicit TF_Empresas5(rtl::Component* owner) : TF_EntryGrid5(owner) {
    SetName("F_Empresas5");
    SetCaption("Empresas");
    for (const auto& l : kBase) Q_MainTable->SQL().Add(l);
    for (const auto& l : kOrdem) Q_MainTable->SQL().Add(l);
    // DE and ATE bound the list to the code range that SetUp clears and fills, so other companies
    // in the table never reach an expected result.
    Q_MainTable->ParamByName("DE").SetAsInteger(801);
    Q_MainTable->ParamByName("ATE").SetAsInteger(849);
  }
};

class FiltroGlobal2 : public DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    // The range is emptied before the insert, leaving exactly three rows. Their names are not in
    // alphabetical order, so a result such as Zeta, Alfa shows that ORDER BY CODIGO_EMPRESA
    // survived the rewrite.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 849");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (801, 'Zeta'), (802, 'Alfa'), "
               "(803, 'd''Água')");
    Direitos(0, 0, 0);
    forms::ExecutaFiltroGlobal2() = forms::FiltraComFiltroGlobal2;
    w = ui::CreateForm<TF_Empresas5>(&app);
    w->Show();
  }
  using Script = std::function<void(forms::TF_FiltroGlobal2&)>;
  // The expectation has to be registered before the click, because the click is what opens the
  // window. The script must close the window itself, through B_OK or B_Cancela.
  void Filtra(Script script) {
    presenter.ExpectModal("F_FiltroGlobal2", [script](ui::Form& f) { script(static_cast<forms::TF_FiltroGlobal2&>(f)); });
    user.Click(*w->B_Filtro);
  }
  // A new row filled through its controls.
  void Linha(forms::TF_FiltroGlobal2& f, const char* conector, const char* campo, const char* operador,
             const char* v1, const char* v2 = "") {
    user.Click(*f.B_Insere);
    // The controls are looked up only after the insert, since LinhaAtual then points at the new
    // row.
    auto& g = f.Grade[static_cast<size_t>(f.LinhaAtual())];
    user.Choose(*g.conector, conector);
    user.Choose(*g.campo, campo);
    // The operator is chosen before the values: the second value is read-only until ENTRE is
    // chosen, and a later change of operator can clear what was typed.
    user.Choose(*g.operador, operador);
    if (*v1) user.Type(*g.valor1, v1);
    if (*v2) user.Type(*g.valor2, v2);
  }
  // Walks the open query in its own order, so callers check the ordering as well as the filter. It
  // leaves the cursor at the end.
  std::vector<std::string> Razoes() {
    std::vector<std::string> r;
    data::Query& q = *w->MainTable;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("RAZAO_SOCIAL").AsString());
    return r;
  }
  // Builds the statement expected after a filter. With no criteria both the marker and the WHERE
  // line are left out, which is how the list looked before its first filter. The blank after WHERE
  // counts, as lines are compared exactly.
  static std::vector<std::string> Com(std::vector<std::string> criterios) {
    std::vector<std::string> s = kBase;
    if (!criterios.empty()) {
      s.push_back("/* Clausula WHERE */");
      s.push_back("WHERE ");
      s.insert(s.end(), criterios.begin(), criterios.end());
    }
    s.insert(s.end(), kOrdem.begin(), kOrdem.end());
    return s;
  }
  TF_Empresas5* w = nullptr;
};

TEST_F(FiltroGlobal2, CriteriaRewriteTheStatementAndAreKeptForTheNextUse) {
  Filtra([&](forms::TF_FiltroGlobal2& f) {
    Linha(f, "E", "RAZAO_SOCIAL", "IGUAL", "d'Água");
    user.Click(*f.B_OK);
  });
  // The quote typed once is doubled in the literal. The connector E chosen for the first row is
  // not written, because nothing precedes it.
  EXPECT_EQ(w->MainTable->SQL().Lines(), Com({"  \"RAZAO_SOCIAL\" = 'd''Água'"}));
  EXPECT_EQ(Razoes(), std::vector<std::string>{"d'Água"});

  Filtra([&](forms::TF_FiltroGlobal2& f) {
    ASSERT_EQ(f.Linhas().size(), 1u) << "the kept row comes back";
    EXPECT_EQ(f.Linhas()[0][forms::kValor1], "d'Água");
    Linha(f, "OU", "RAZAO_SOCIAL", "CONTENDO", "lf");
    Linha(f, "E", "DATA", "ENTRE", "01/01/2024", "03/01/2024");
    user.Click(*f.B_OK);
  });
  EXPECT_EQ(w->MainTable->SQL().Lines(),
            Com({"  \"RAZAO_SOCIAL\" = 'd''Água'", "OR  \"RAZAO_SOCIAL\" LIKE '%lf%'",
                 "AND  \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('03/01/2024', 'DD-MM-YYYY')"}));
  // AND binds tighter than OR, so the date range limits only the LIKE. Alfa contains "lf" and is
  // dated 03/01/2024, the last day of the range; d'Água is dated 04/01/2024 but passes through the
  // first criterion alone.
  EXPECT_EQ(Razoes(), (std::vector<std::string>{"Alfa", "d'Água"}));

  // Cancel changes nothing, not even the kept rows.
  Filtra([&](forms::TF_FiltroGlobal2& f) {
    user.Click(*f.B_Exclui);
    user.Click(*f.B_Cancela);
  });
  EXPECT_EQ(w->CriteriosGuardados().size(), 3u);

  // No rows: the criteria and their marker go, the list shows every row.
  Filtra([&](forms::TF_FiltroGlobal2& f) {
    while (!f.Linhas().empty()) user.Click(*f.B_Exclui);
    user.Click(*f.B_OK);
  });
  EXPECT_EQ(w->MainTable->SQL().Lines(), Com({}));
  EXPECT_EQ(Razoes(), (std::vector<std::string>{"Zeta", "Alfa", "d'Água"}));
  EXPECT_TRUE(w->CriteriosGuardados().empty());
}

// The cases run on one window, so each starts from the statement and kept rows of the case before.
// The script therefore deletes all rows first, and the statement to compare with is read again for
// each case.
TEST_F(FiltroGlobal2, ValuesTheColumnCannotTakeLeaveTheListAsItWas) {
  struct Caso {
    const char* what;
    const char* campo;
    const char* operador;
    const char* v1;
    const char* v2;
    const char* mensagem;  // nullptr: accepted
    // Expected names in code order, whatever the order of the list typed: 'Alfa', 'Zeta' still
    // gives Zeta, Alfa. It is compared only for accepted cases.
    std::vector<std::string> razoes;
  };
  const Caso casos[] = {
      {"a list of texts", "RAZAO_SOCIAL", "DENTRO", "'Alfa', 'Zeta'", "", nullptr, {"Zeta", "Alfa"}},
      {"a list of numbers", "CODIGO_EMPRESA", "DENTRO", "801,803", "", nullptr, {"Zeta", "d'Água"}},
      {"a list that carries SQL", "CODIGO_EMPRESA", "DENTRO", "801) OR (1=1", "", forms::kMsgErroCriterio, {}},
      {"a list with an empty item", "CODIGO_EMPRESA", "DENTRO", "801,,803", "", forms::kMsgErroCriterio, {}},
      {"a number that is none", "CODIGO_EMPRESA", "MAIOR", "1 or 1=1", "", forms::kMsgErroCriterio, {}},
      {"a bad second date", "DATA", "ENTRE", "01/01/2024", "32/01/2024",
       "Data Inválida!\n\rFormato válido : DD/MM/AAAA", {}},
      {"null ignores the values", "RAZAO_SOCIAL", "NULO", "", "", nullptr, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> antes = w->MainTable->SQL().Lines();
    // Registered before the filter opens, since the message appears while the script is clicking
    // B_OK.
    if (c.mensagem) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
    Filtra([&](forms::TF_FiltroGlobal2& f) {
      while (!f.Linhas().empty()) user.Click(*f.B_Exclui);
      Linha(f, "E", c.campo, c.operador, c.v1, c.v2);
      user.Click(*f.B_OK);
    });
    if (c.mensagem) {
      EXPECT_EQ(w->MainTable->SQL().Lines(), antes);
      // A refusal must also leave the query open, not just its text unchanged.
      EXPECT_TRUE(w->MainTable->Active());
    } else {
      EXPECT_EQ(Razoes(), c.razoes);
    }
  }
  // The last case is an accepted one, so its criterion is what remains. Nothing of the earlier
  // lists or refused values is left in the statement.
  EXPECT_EQ(w->MainTable->SQL().Lines(), Com({"  \"RAZAO_SOCIAL\" IS NULL "}));
  // Counted through the test's own connection: the three rows are still there after the value that
  // carried SQL.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 801 AND 849"),
            "3");
}

// Follows one row through successive operators, so each check depends on the values left by the
// step before, then fills the grid to ten rows.
TEST_F(FiltroGlobal2, RowEditingRules) {
  Filtra([&](forms::TF_FiltroGlobal2& f) {
    user.Click(*f.B_Insere);
    auto& g = f.Grade[0];
    EXPECT_EQ(g.conector->Text(), "E");
    EXPECT_EQ(g.campo->Text(), "CODIGO_EMPRESA") << "the list's first column";
    EXPECT_EQ(g.operador->Text(), "IGUAL");
    EXPECT_EQ(g.campo->Items().Lines(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "DATA"}));
    // CONTENDO is the first item although a new row starts with IGUAL, so the default operator is
    // not simply the first of the list.
    EXPECT_EQ(g.operador->Items()[0], "CONTENDO");
    EXPECT_TRUE(g.valor2->ReadOnly());
    user.Choose(*g.operador, "ENTRE");
    EXPECT_FALSE(g.valor2->ReadOnly());
    user.Type(*g.valor1, " 1 ");
    user.Type(*g.valor2, "2\t");
    EXPECT_EQ(f.Linhas()[0][forms::kValor1], "1") << "a value is one line: blanks around go";
    EXPECT_EQ(f.Linhas()[0][forms::kValor2], "2");
    // Leaving ENTRE drops the second value and keeps the first; going on to NULO below drops the
    // first as well, since that operator takes none.
    user.Choose(*g.operador, "MAIOR");
    EXPECT_EQ(g.valor2->Text(), "") << "only ENTRE keeps a second value";
    EXPECT_EQ(g.valor1->Text(), "1");
    user.Choose(*g.operador, "NULO");
    EXPECT_EQ(g.valor1->Text(), "");
    user.Click(*g.valor1);
    EXPECT_TRUE(g.valor1->ReadOnly());
    EXPECT_EQ(g.valor1->GetCursor(), ui::crNo);
    // Nine more rows make ten with the first. LinhaAtual counts from zero, hence 9.
    for (int i = 0; i < 9; ++i) user.Click(*f.B_Insere);
    EXPECT_EQ(f.Linhas().size(), 10u);
    EXPECT_EQ(f.LinhaAtual(), 9);
    EXPECT_TRUE(f.Grade[7].campo->Visible()) << "the grid follows the new row";
    user.Click(*f.B_Cancela);
  });
}

}  // namespace
