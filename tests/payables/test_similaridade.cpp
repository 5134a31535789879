// The title similarity search through a person's hands against the real server: which open titles
// of a bill's supplier group each list shows, what one search condition narrows, and which key OK,
// Esc, a double click and Cancel give back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/U_Erro.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/GridUser.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::TF_PesquisaTitulosComSimilaridade;
using testsupport::Exec;

using Chaves = std::vector<int>;

// Seeds a small set of titles before each test, drives the search window by scripted clicks and
// keys while it is modal, and reads back what its two grids show. Abre works on the form directly
// and leaves it alive so that its queries can be inspected; Pesquisa goes through the public
// function and yields the chosen key. In both, the script is handed to the presenter before the
// window is shown, because showing it blocks until a modal result is set. Linhas turns a grid into
// a list of keys, which is how the tests state their expectations.
class Similaridade : public formstest::DireitosTest {
 protected:
  // Rows that refer to others are deleted first: DDA items before their import, payment data
  // before titles, titles before suppliers. Titles are inserted from 211 down to 201, so a list in
  // ascending order cannot merely reflect the order of insertion. The clausula_in rows under key
  // 10 are what name suppliers 10 and 11 as the group.
  void SetUp() override {
    // The base class prepares its part first; the statements that follow already run on conn,
    // which this class does not declare.
    DireitosTest::SetUp();
    // Suppliers 10 and 11 are the bill's group, 12 is not. Titles of 1.000,00 open, the bounds of a
    // 5 % margin (950,00 and 1.050,00), one cent beyond it, and the open titles the lists leave out:
    // another supplier's, a settled one, one a DDA item points to, one with payment data, and one of
    // another local company. 211 is open for 1.000,00 after a rebate of 200,00.
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda;
      DELETE FROM velor_fin.titulo_pagar_modalidade; DELETE FROM velor_fin.titulo_pagar;
      DELETE FROM velor_mat.fornecedor;
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz'), (2, 'Filial')
        ON CONFLICT DO NOTHING;
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES
        (10, 'Aços Paulista Ltda', '11.222.333/0001-81'), (11, 'PADARIA D''OURO LTDA', '11.222.333/0002-62'),
        (12, 'Outro Fornecedor S.A.', '44.555.666/0001-01');
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor,
          abatimento, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local, data_baixa)
      VALUES (211, 10, current_date + 5, 1200.00, 200.00, 'NF-211', 1, 1, 1, NULL),
             (210, 10, current_date + 5, 1000.00, 0, 'NF-210', 1, 2, 2, NULL),
             (209, 10, current_date + 5, 1000.00, 0, 'NF-209', 1, 1, 1, NULL),
             (208, 10, current_date + 5, 1000.00, 0, 'NF-208', 1, 1, 1, NULL),
             (207, 10, current_date + 5, 1000.00, 0, 'NF-207', 1, 1, 1, current_date - 1),
             (206, 12, current_date + 5, 1000.00, 0, 'NF-206', 1, 1, 1, NULL),
             (205, 10, current_date + 5, 1050.01, 0, 'NF-205', 1, 1, 1, NULL),
             (204, 10, current_date + 5, 950.00, 0, 'NF-204', 1, 1, 1, NULL),
             (203, 10, current_date + 5, 1050.00, 0, 'nf-203', 1, 1, 1, NULL),
             (202, 11, current_date + 5, 1000.00, 0, 'NF-202', 1, 1, 1, NULL),
             (201, 10, current_date + 5, 1000.00, 0, 'NF-201', 1, 1, 1, NULL);
      INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar) VALUES (1, 209);
      INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,
          data_importacao, data_arquivo) VALUES (1, 1, 237, 1, current_date, current_date);
      INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda_item, id_importacao_dda, sequencial_titulo_pagar)
        VALUES (1, 1, 208);
      DELETE FROM velor.clausula_in WHERE chave = 10;
      INSERT INTO velor.clausula_in (chave, numero) VALUES (10, 10), (10, 11);
    )SQL");
  }

  // The window as a caller opens it on its own statements, shown modally; acao acts inside it.
  TF_PesquisaTitulosComSimilaridade* Abre(int empresa, const char* valor, const char* margem,
                                          const std::function<void(TF_PesquisaTitulosComSimilaridade&)>& acao) {
    // The form is owned by the test from here on: Abre returns it still allocated, and the callers
    // end with Free().
    auto* f = ui::CreateForm<TF_PesquisaTitulosComSimilaridade>(&app);
    // Both statements take the company and the value; only the similar titles have a margin, so
    // perc is set on that query alone.
    for (data::Query* q : {f->Q_Correspondentes, f->Q_Similares}) {
      q->ParamByName("codigo_empresa").SetAsInteger(empresa);
      // The amount is written with a dot for the cents, as in "1050.01", whatever separators the
      // session uses. The parse result is dereferenced unchecked, so a test must pass a
      // well-formed number.
      q->ParamByName("Valor").SetAsCurrency(*rtl::Currency::ParseCanonical(valor));
    }
    f->Q_Similares->ParamByName("perc").SetAsCurrency(*rtl::Currency::ParseCanonical(margem));
    // The queries are opened before the window is shown, so the lists already hold rows when it
    // appears.
    f->Q_Correspondentes->Open();
    f->Q_Similares->Open();
    // The script must be registered before ShowModal, which returns only once the window has
    // ended. The pointer f is captured by copy, the rest by reference.
    presenter.ExpectModal("F_PesquisaTitulosComSimilaridade", [&, f](ui::Form&) {
      acao(*f);
      // A script that only looks at the window sets no result; cancelling on its behalf lets
      // ShowModal return. A result the script did set, by OK for instance, is left as it is.
      if (f->ModalResult() == ui::mrNone) f->SetModalResult(ui::mrCancel);
    });
    f->ShowModal();
    return f;
  }

  // The DDA window's use, the way it reads the result.
  rtl::Variant Pesquisa(int empresa, const char* valor, const char* margem,
                        const std::function<void(TF_PesquisaTitulosComSimilaridade&)>& acao) {
    // Here the function under test creates the form itself, so the script receives it from the
    // presenter. The cast to a reference throws if a window of another type turns up, rather than
    // letting the script act on the wrong form.
    presenter.ExpectModal("F_PesquisaTitulosComSimilaridade", [&](ui::Form& janela) {
      acao(dynamic_cast<TF_PesquisaTitulosComSimilaridade&>(janela));
      if (janela.ModalResult() == ui::mrNone) janela.SetModalResult(ui::mrCancel);
    });
    // The key comes back as a variant, with null meaning that nothing was chosen. No Free() is
    // needed here, since the function creates and releases the window itself.
    return payables::PesquisaTituloComSimilaridade(&app, rtl::Variant(empresa), *rtl::Currency::ParseCanonical(valor),
                                                  *rtl::Currency::ParseCanonical(margem));
  }

  // The keys a list shows, top to bottom.
  static Chaves Linhas(ui::cxGridDBBandedTableView& v) {
    // Rows are read from the view, not the query, so the grid's own sorting counts. The key column
    // is found by its field name and dereferenced unchecked: a statement put into either query
    // must keep the alias "Chave Título". Keys arrive as doubles and are narrowed to int for
    // comparison.
    Chaves out;
    const ui::ViewData& d = v.ViewData();
    ui::cxGridDBColumn* chave = v.GetColumnByFieldName("Chave Título");
    for (int r = 0; r < d.RowCount(); ++r) out.push_back(static_cast<int>(d.Value(r, *chave).AsDouble()));
    return out;
  }
  static Chaves Correspondentes(TF_PesquisaTitulosComSimilaridade& f) {
    // A closed query gives an empty list, just as an open one without rows does. A test that must
    // tell the two apart has to check Active() itself.
    return f.Q_Correspondentes->Active() ? Linhas(*f.view_Correspondente) : Chaves{};
  }
  static Chaves Similares(TF_PesquisaTitulosComSimilaridade& f) {
    return f.Q_Similares->Active() ? Linhas(*f.view_Similares) : Chaves{};
  }
};

TEST_F(Similaridade, TheListsHoldTheGroupsOpenUnlinkedTitlesOfTheValueAndWithinTheMargin) {
  // With 1000 and 5 % the range is 950,00 to 1.050,00, so 203 and 204 lie exactly on the bounds
  // and 205, at 1.050,01, falls out by a cent. Title 211 counts by its open value, 1.200,00 less
  // 200,00. Title 210 belongs to local company 2 and so appears only when the company is 0.
  const struct {
    const char* nome;
    int empresa;
    const char* valor;
    const char* margem;
    Chaves correspondentes, similares;
  } casos[] = {
      {"the bounds of the margin and equal values are similar", 1, "1000", "5", {201, 202, 211},
       {201, 202, 203, 204, 211}},
      {"company 0 is any local company", 0, "1000", "5", {201, 202, 210, 211}, {201, 202, 203, 204, 210, 211}},
      {"no margin", 1, "1000", "0", {201, 202, 211}, {201, 202, 211}},
      {"a value of no title", 1, "10", "5", {}, {}},
      {"cents count", 1, "1050.01", "0", {205}, {205}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case gets a fresh window, so no parameters or rows carry over from the one before.
    Abre(c.empresa, c.valor, c.margem, [&](TF_PesquisaTitulosComSimilaridade& f) {
      EXPECT_EQ(Correspondentes(f), c.correspondentes);
      EXPECT_EQ(Similares(f), c.similares);
    })->Free();
  }
}

TEST_F(Similaridade, TheWindowShowsWithTheSearchPanelTheColumnsAndTheFocusInTheSearchBox) {
  Abre(1, "1000", "5", [&](TF_PesquisaTitulosComSimilaridade& f) {
    EXPECT_EQ(f.Caption(), "Pesquisa");
    EXPECT_EQ(f.gbCorrespondentes->Caption(), " Correspondentes ");
    EXPECT_EQ(f.gbSimilares->Caption(), " Similares ");
    EXPECT_TRUE(f.Panel1->Visible());
    EXPECT_TRUE(f.B_Localiza->Visible());
    // One expectation covers four states: it fails if either button is visible or enabled.
    EXPECT_FALSE(f.b_imprime->Visible() || f.b_imprime->Enabled() || f.b_grafico->Visible() || f.b_grafico->Enabled());
    EXPECT_EQ(f.B_Sair->Caption(), "&OK");
    EXPECT_EQ(f.b_detalhe->Caption(), "&Cancela");
    EXPECT_LT(f.B_Sair->Left(), f.b_detalhe->Left());
    EXPECT_LT(f.b_detalhe->Left(), f.B_Localiza->Left());
    // The whole list is compared, so an added, missing or reordered search column fails the test.
    EXPECT_EQ(f.ComboBox1->Items().Lines(),
              (std::vector<std::string>{"Chave Título", "N° Titulo", "Valor", "Razão Social Fornecedor",
                                        "Nome Fantasia Fornecedor", "Valor Aberto"}));
    EXPECT_EQ(f.ComboBox1->Text(), "Chave Título");
    EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
    EXPECT_TRUE(f.RadioMaiuscula->Checked());
    EXPECT_EQ(f.ActiveControl(), f.Word_Search);
    // The face value as text in reais, the open value by the display format.
    ui::cxGridDBBandedTableView& v = *f.view_Similares;
    const ui::ViewData& d = v.ViewData();
    // Rows count from 0 here: the similar titles are 201, 202, 203, 204 and 211, so row 2 is 203
    // and row 4 is 211. The latter shows both amounts apart, 1.200,00 at face value and 1.000,00
    // open.
    EXPECT_EQ(d.DisplayText(2, *v.GetColumnByFieldName("Valor")), "R$1.050,00");
    EXPECT_EQ(d.DisplayText(4, *v.GetColumnByFieldName("Valor")), "R$1.200,00");
    EXPECT_EQ(d.DisplayText(4, *v.GetColumnByFieldName("Valor Aberto")), "1.000,00");
    // The seed gives the supplier no trade name, and the column is expected to show the company
    // name in its place.
    EXPECT_EQ(d.DisplayText(0, *v.GetColumnByFieldName("Nome Fantasia Fornecedor")), "Aços Paulista Ltda");
  })->Free();
}

// A caller's statement in another order still lists by key.
TEST_F(Similaridade, TheListsShowTitlesByKeyWhateverOrderTheStatementGives) {
  // Abre is not used because the statements must be replaced before the queries open, and the
  // replacement has no parameters to fill.
  auto* f = ui::CreateForm<TF_PesquisaTitulosComSimilaridade>(&app);
  for (data::Query* q : {f->Q_Correspondentes, f->Q_Similares}) {
    // The aliases repeat the field names the grid columns are bound to. The server returns 204,
    // 203, 201, so the expected 201, 203, 204 can only come from the view's own sorting.
    q->SQL().SetText(
        "SELECT t.sequencial_titulo_pagar \"Chave Título\", t.numero_titulo \"N° Titulo\", t.valor \"Valor\","
        " 'x' \"Razão Social Fornecedor\", 'x' \"Nome Fantasia Fornecedor\", t.valor \"Valor Aberto\""
        " FROM velor_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar IN (201, 204, 203)"
        " ORDER BY t.sequencial_titulo_pagar DESC");
    q->Open();
  }
  presenter.ExpectModal("F_PesquisaTitulosComSimilaridade", [&](ui::Form&) {
    EXPECT_EQ(Correspondentes(*f), (Chaves{201, 203, 204}));
    EXPECT_EQ(Similares(*f), (Chaves{201, 203, 204}));
    f->SetModalResult(ui::mrCancel);
  });
  f->ShowModal();
  f->Free();
}

TEST_F(Similaridade, ASearchNarrowsBothListsFromTheCallersStatements) {
  // The typed text is converted to the chosen case before matching: "nf-20" becomes "NF-20" and
  // misses nf-203, while "NF-" under the lower case option becomes "nf-" and finds only 203.
  // "Valor" is matched as displayed text, so "1.050,00" needs its separators; "Valor Aberto" is
  // compared as a number, where 999,99 leaves out only 204 at 950,00.
  const struct {
    const char* nome;
    const char* coluna;
    const char* operador;
    const char* texto;
    bool minusculas;
    Chaves correspondentes, similares;
  } casos[] = {
      {"a key containing, on the number column", "Chave Título", "Contendo", "1", false, {201, 211}, {201, 211}},
      {"a key equal", "Chave Título", "=", "203", false, {}, {203}},
      {"upper case does not match text stored in lower case", "N° Titulo", "Contendo", "nf-20", false, {201, 202},
       {201, 202, 204}},
      {"lower case matches only it", "N° Titulo", "Iniciado", "NF-", true, {}, {203}},
      {"an apostrophe is matched literally", "Razão Social Fornecedor", "Contendo", "d'ouro", false, {202}, {202}},
      {"a percent sign is no wildcard", "Razão Social Fornecedor", "Contendo", "%", false, {}, {}},
      {"the face value as shown", "Valor", "Finalizado", "1.050,00", false, {}, {203}},
      {"the open value compared", "Valor Aberto", ">", "999,99", false, {201, 202, 211}, {201, 202, 203, 211}},
      {"blanks around the text go", "Chave Título", "=", "  202 ", false, {202}, {202}},
      {"an empty box shows the caller's lists again", "Chave Título", "=", "   ", false, {201, 202, 211},
       {201, 202, 203, 204, 211}},
  };
  // All cases run in one window, in sequence, so a condition left over from one search would show
  // up in the next. The last case empties the box and must bring back the full lists.
  Abre(1, "1000", "5", [&](TF_PesquisaTitulosComSimilaridade& f) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nome);
      user.Choose(*f.ComboBox1, c.coluna);
      user.Choose(*f.ComboBox2, c.operador);
      // Choosing the other case option clears the one chosen and puts the focus back in the box.
      if (f.RadioMinuscula->Checked() != c.minusculas) {
        // Clicked only when the option has to change, since one window serves all cases and the
        // earlier choice persists.
        user.Click(c.minusculas ? *f.RadioMinuscula : *f.RadioMaiuscula);
        EXPECT_NE(f.RadioMinuscula->Checked(), f.RadioMaiuscula->Checked());
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
      }
      user.Type(*f.Word_Search, c.texto);
      user.Click(*f.B_Localiza);
      EXPECT_EQ(Correspondentes(f), c.correspondentes);
      EXPECT_EQ(Similares(f), c.similares);
      // Conditions never pile up: each search starts from the statements the window showed with.
      EXPECT_EQ(f.Q_Correspondentes->SQL().Text().find(" AND \"") == std::string::npos, rtl::Trim(std::string(c.texto)).empty());
    }
    // Enter in the search box searches as well.
    user.Choose(*f.ComboBox1, "Chave Título");
    user.Choose(*f.ComboBox2, "=");
    user.Type(*f.Word_Search, "204");
    user.Key(*f.Word_Search, "Enter");
    // Title 204 is open for 950,00, so it is within the margin but not an exact match; that leaves
    // the first list empty.
    EXPECT_EQ(Correspondentes(f), Chaves{});
    EXPECT_EQ(Similares(f), Chaves{204});
  })->Free();
}

// A comparison the server refuses reaches the error window; the lists stay empty until the next
// search, which starts from the caller's statements again.
TEST_F(Similaridade, ARefusedSearchShowsTheErrorAndTheNextSearchRebuildsBothLists) {
  ErrosNoTF_Erro();
  Abre(1, "1000", "5", [&](TF_PesquisaTitulosComSimilaridade& f) {
    user.Choose(*f.ComboBox1, "Valor Aberto");
    user.Choose(*f.ComboBox2, "<");
    user.Type(*f.Word_Search, "abc");
    // Set inside the error window's script, so the later check proves that the window really
    // appeared.
    bool visto = false;
    // Registered before the click, because the search opens the error window during that very
    // click and it has to be dismissed for the click to return.
    presenter.ExpectModal("F_Erro", [&](ui::Form&) {
      visto = true;
      user.Click(*frame::F_Erro->SpeedButton1);
    });
    user.Click(*f.B_Localiza);
    EXPECT_TRUE(visto);
    // Active() is checked directly because Correspondentes() would return an empty list for an
    // open query without rows too.
    EXPECT_FALSE(f.Q_Correspondentes->Active());
    EXPECT_FALSE(f.Q_Similares->Active());
    // Column and operator still stand at "Valor Aberto" and "<"; with an empty box they add no
    // condition, so both lists return complete.
    user.Type(*f.Word_Search, "");
    user.Click(*f.B_Localiza);
    EXPECT_EQ(Correspondentes(f), (Chaves{201, 202, 211}));
    EXPECT_EQ(Similares(f), (Chaves{201, 202, 203, 204, 211}));
  })->Free();
}

// A value for a number column is read once, with the session's separators, and the column meets that
// number: "2290,00" finds the title of 2.290,00 on "Valor Aberto" or by its key. A text the column
// cannot hold is refused naming the column; nothing the server says in English reaches the clerk.
TEST_F(Similaridade, ANumberTypedForANumberColumnIsTheNumberTheColumnMeets) {
  ErrosNoTF_Erro();
  // Searching for 2290 with 5 % spans 2.175,50 to 2.404,50. Title 9103 is the exact match, 9104 at
  // 2.290,50 is only similar, and the titles of the common seed lie far below the range.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor,
        abatimento, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local, data_baixa)
    VALUES (9103, 10, current_date + 5, 2290.00, 0, 'NF-9103', 1, 1, 1, NULL),
           (9104, 10, current_date + 5, 2290.50, 0, 'NF-9104', 1, 1, 1, NULL);
  )SQL");
  // A comma marks decimals and a dot groups thousands: "9.104" is the key 9104, while "2290.00"
  // and "1.2" are refused because their dots do not separate groups of three digits. "9103,5" is a
  // valid number that no key equals, so it gives empty lists and no error.
  const struct {
    const char* coluna;
    const char* operador;
    const char* texto;
    Chaves correspondentes, similares;
    const char* recusa;  // "" when it searches
  } casos[] = {
      {"Valor Aberto", "=", "2290,00", {9103}, {9103}, ""},
      {"Valor Aberto", "=", "2.290,00", {9103}, {9103}, ""},
      {"Valor Aberto", "=", "2290", {9103}, {9103}, ""},
      {"Valor Aberto", "=", "2290,5", {}, {9104}, ""},
      {"Valor Aberto", ">", "2290,00", {}, {9104}, ""},
      {"Valor Aberto", "<=", "2290,5", {9103}, {9103, 9104}, ""},
      {"Chave Título", "=", "9103,0", {9103}, {9103}, ""},
      {"Chave Título", ">", "9103,0", {}, {9104}, ""},
      {"Chave Título", "=", "9.104", {}, {9104}, ""},
      {"Valor Aberto", "=", "2290.00", {}, {}, "'2290.00' não é um número válido para o campo \"Valor Aberto\""},
      {"Valor Aberto", "<", "abc", {}, {}, "'abc' não é um número válido para o campo \"Valor Aberto\""},
      {"Chave Título", "=", "9103,5", {}, {}, ""},
      {"Chave Título", ">=", "1.2", {}, {}, "'1.2' não é um número válido para o campo \"Chave Título\""},
      // After a refusal the lists are closed; the next value is still read under its column's kind.
      {"Valor Aberto", "=", "2290,00", {9103}, {9103}, ""},
  };
  Abre(1, "2290", "5", [&](TF_PesquisaTitulosComSimilaridade& f) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.coluna) + " " + c.operador + " " + c.texto);
      user.Choose(*f.ComboBox1, c.coluna);
      user.Choose(*f.ComboBox2, c.operador);
      user.Type(*f.Word_Search, c.texto);
      std::string erro;
      // The error window is expected only for cases with a refusal text. Its message is copied
      // inside the script, before the click that dismisses it.
      if (*c.recusa)
        presenter.ExpectModal("F_Erro", [&](ui::Form&) {
          erro = frame::F_Erro->Memo1->Text();
          user.Click(*frame::F_Erro->SpeedButton1);
        });
      user.Click(*f.B_Localiza);
      // Checked and cleared in each round, so a missing error window is reported under the case
      // that caused it and does not spill into the next.
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      presenter.ClearFailures();
      if (*c.recusa) {
        EXPECT_NE(erro.find(c.recusa), std::string::npos) << erro;
        EXPECT_FALSE(f.Q_Correspondentes->Active());
        // A refusal leaves the lists closed, so there are no rows to compare; the following case
        // then searches from that closed state.
        continue;
      }
      EXPECT_EQ(Correspondentes(f), c.correspondentes);
      EXPECT_EQ(Similares(f), c.similares);
    }
  })->Free();
}

// Through the DDA window's use, whose similar titles leave out the exact matches: what each way of
// ending the window gives back.
TEST_F(Similaridade, OkEscDoubleClickAndCancelGiveTheKeyOfTheListInUseOrNull) {
  using Acao = std::function<void(TF_PesquisaTitulosComSimilaridade&, ui::User&, ui::GridUser&)>;
  // For 1000 the exact list is 201, 202, 211 and the similar one only 203, 204. For 1040 nothing
  // matches exactly, and the range 988,00 to 1.092,00 starts with 201. For 10 both lists are
  // empty.
  const struct {
    const char* nome;
    const char* valor;
    Acao acao;
    rtl::Variant esperado;
  } casos[] = {
      {"OK at once takes the exact matches' current row", "1000",
       [](auto& f, auto& u, auto&) { u.Click(*f.B_Sair); }, rtl::Variant(201.0)},
      {"OK at once without exact matches takes the similar ones'", "1040",
       [](auto& f, auto& u, auto&) { u.Click(*f.B_Sair); }, rtl::Variant(201.0)},
      {"a similar row chosen, then the search box: that row", "1000",
       [](auto& f, auto& u, auto& g) {
         // SelectRow counts from 1, unlike DisplayText: row 2 of 203, 204 is 204. Moving on to the
         // search box must not change which list OK takes the key from.
         g.SelectRow(*f.grd_Similares, 2);
         u.Focus(*f.Word_Search);
         u.Click(*f.B_Sair);
       },
       rtl::Variant(204.0)},
      {"the exact list focused", "1000",
       [](auto& f, auto& u, auto& g) {
         // A row is chosen in both lists, and the one chosen last decides: row 3 of the exact
         // list, 211, wins over 204.
         g.SelectRow(*f.grd_Similares, 2);
         g.SelectRow(*f.grd_Correspondente, 3);
         u.Click(*f.B_Sair);
       },
       rtl::Variant(211.0)},
      {"Esc takes the row as OK does", "1000",
       [](auto& f, auto& u, auto& g) {
         g.SelectRow(*f.grd_Similares, 1);
         u.Key(f, "Esc");
       },
       rtl::Variant(203.0)},
      {"a double click on a row", "1000",
       [](auto& f, auto& u, auto& g) {
         g.SelectRow(*f.grd_Similares, 2);
         u.DoubleClick(*f.grd_Similares);
       },
       rtl::Variant(204.0)},
      {"Cancel", "1000", [](auto& f, auto& u, auto&) { u.Click(*f.b_detalhe); }, rtl::Variant::Null()},
      {"the close box", "1000", [](auto& f, auto& u, auto&) { u.CloseWindow(f); }, rtl::Variant::Null()},
      {"OK on empty lists chooses nothing", "10", [](auto& f, auto& u, auto&) { u.Click(*f.B_Sair); },
       rtl::Variant::Null()},
      {"OK on the focused empty list chooses nothing", "1040",
       [](auto& f, auto& u, auto&) {
         // The similar list does hold rows for 1040, but the focused list is the one in use, so
         // its emptiness gives null instead of falling back to the other list.
         u.Focus(*f.grd_Correspondente);
         u.Click(*f.B_Sair);
       },
       rtl::Variant::Null()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const rtl::Variant r =
        Pesquisa(1, c.valor, "5", [&](TF_PesquisaTitulosComSimilaridade& f) { c.acao(f, user, grids); });
    // Nullness is compared first, and the number is read only when a key is expected, so Cancel
    // cannot be mistaken for a key of zero.
    EXPECT_EQ(r.IsNull(), c.esperado.IsNull());
    if (!c.esperado.IsNull()) {
      EXPECT_EQ(r.AsDouble(), c.esperado.AsDouble());
    }
    // The global pointer to the window must be empty after the call, or the next caller would find
    // a form that is gone.
    EXPECT_FALSE(payables::F_PesquisaTitulosComSimilaridade) << "the window is released";
  }
}

// A plain TEST without the fixture: the function works on lines of text alone and needs neither
// server nor window.
TEST(SimilaridadeCondicao, TheConditionGoesBeforeTheOuterOrderByOrAtTheEnd) {
  // The condition goes in as a line of its own, and the existing lines keep their spacing and
  // case. An ORDER BY counts only outside parentheses and quotes, and both can stay open across
  // lines: in the last case the "(" and the ORDER BY belong to one literal spanning two lines, so
  // the condition goes at the end.
  const struct {
    const char* nome;
    std::vector<std::string> linhas, esperado;
  } casos[] = {
      {"no ORDER BY", {"SELECT * FROM t", "WHERE a = 1"}, {"SELECT * FROM t", "WHERE a = 1", " AND c"}},
      {"a trailing ORDER BY", {"SELECT * FROM t", "WHERE a = 1", "ORDER BY a"},
       {"SELECT * FROM t", "WHERE a = 1", " AND c", "ORDER BY a"}},
      {"an ORDER BY over two lines", {"SELECT * FROM t WHERE a = 1", "  order  by a,", "  b"},
       {"SELECT * FROM t WHERE a = 1", " AND c", "  order  by a,", "  b"}},
      {"a subquery's ORDER BY", {"SELECT * FROM (SELECT a FROM t", "ORDER BY a) x", "WHERE a = 1"},
       {"SELECT * FROM (SELECT a FROM t", "ORDER BY a) x", "WHERE a = 1", " AND c"}},
      {"ORDER BY inside a literal", {"SELECT * FROM t WHERE a = '(", "ORDER BY'"},
       {"SELECT * FROM t WHERE a = '(", "ORDER BY'", " AND c"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(payables::AcrescentaCondicao(c.linhas, " AND c"), c.esperado);
  }
}

}  // namespace
