// The single-choice search dialogs through a person's hands against the real server: the wrapped
// statement and its rewrites, narrowing by column, operator and case (typed quotes and wildcards
// matched as they stand, number and date columns by their text form), sorting, the keys, the state
// kept between uses, the hidden ROWID and the choice of a single match.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobalComum.h"
#include "frame/U_Erro.h"
#include "host/HostSession.h"
#include "platform/data/Field.h"
#include "tests/forms/FormsTest.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;

// The dialogs' column numbers count this list from 1: 1 is CODIGO, 2 NOME, 3 VALOR and 4 DATA, so
// adding or moving a column here changes the meaning of the numbers passed to Open. ATIVO is left
// out, and a test that searches by it has to pass its own statement.
const char* const kItens = "SELECT CODIGO, NOME, VALOR, DATA FROM PESQ_ITEM";

// Base of the tests that need the server. It puts eight known rows in a temporary table, and the
// expected counts and codes in the tests rest on those rows.
class Pesquisa : public FormsTest {
 protected:
  // The base SetUp has to run first, because the two statements below already use conn. A
  // temporary table is seen only by the session that created it, so the dialogs must query through
  // that same session.
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn,
         "CREATE TEMP TABLE pesq_item (codigo numeric, nome varchar(60), valor numeric(12,2), data oracle.date, "
         "ativo numeric(1))");
    // The rows come in near pairs that tell a literal match from a wildcard one. "100%" must find
    // row 2 and not row 6 ('1000 PURA'), and "A_B" must find row 3 and not row 7 (ANAXBETO). Row 8
    // is the one with lower-case letters, for the case options. A new row can break counts such as
    // 8 for the whole list or 3 for "maria".
    Exec(conn,
         "INSERT INTO pesq_item VALUES "
         "(1, 'JOAO D''AVILA', 10.50, '2024-02-01', 1), (2, 'MARIA 100% PURA', 125.00, '2024-03-15', 1), "
         "(3, 'ANA_BEATRIZ', 7.25, '2023-12-31', 0), (4, 'JOSE', 1250.00, '2024-02-10', 1), "
         "(5, 'C:\\DADOS', 0.50, '2022-06-30', 0), (6, 'MARIA 1000 PURA', 3, '2021-01-05', 1), "
         "(7, 'ANAXBETO', 44, '2020-07-07', 1), (8, 'Maria minúscula', 8, '2019-09-09', 1)");
  }
  // Sends exceptions that reach the application to F_Erro. A test that expects the error dialog
  // calls this before it opens the search dialog.
  void ComErro() {
    app.CreateForm(frame::F_Erro);
    app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  }
  // F_Erro must come up once, for a database error; its button closes it.
  void EsperaErro(bool& visto) {
    // This only registers the expectation, so it must come before the key or click that fails. The
    // flag is held by reference and set when the dialog really appears; the caller's variable has
    // to live until then.
    presenter.ExpectModal("F_Erro", [&visto, this](ui::Form&) {
      visto = true;
      user.Click(*frame::F_Erro->SpeedButton1);
    });
  }
};

// ---------------------------------------------------------------- the statement texts

TEST(PesquisaTextos, PredicadoByOperator) {
  struct Caso {
    const char* op;
    const char* valor;
    const char* texto;
  } casos[] = {
      {"Contendo", " abc ", "LIKE '%abc%' ESCAPE '\\' "},
      {"Iniciado", "abc", "LIKE 'abc%' ESCAPE '\\' "},
      {"Finalizado", "abc", "LIKE '%abc' ESCAPE '\\' "},
      {"Contendo", "D'AVILA", "LIKE '%D''AVILA%' ESCAPE '\\' "},
      {"Contendo", "100%", "LIKE '%100\\%%' ESCAPE '\\' "},
      {"Iniciado", "A_B\\", "LIKE 'A\\_B\\\\%' ESCAPE '\\' "},
      {"Contendo", "", "LIKE '%%' ESCAPE '\\' "},
      {"=", "O'Neil", "= 'O''Neil' "},
      {"<", "5", "< '5' "},
      {"<=", "5", "<= '5' "},
      {">", "5%", "> '5%' "},
      {">=", "5", ">= '5' "},
      {"<>", "x", "<> 'x' "},
  };
  for (const Caso& c : casos) EXPECT_EQ(forms::PredicadoPesquisa(c.op, c.valor), c.texto) << c.op << " " << c.valor;
}

// Upper and Lower must be applied to both sides: the column through the SQL function and the word
// in the program, accents included (joão becomes JOÃO). If only one side changed, the two could
// not meet. Identico leaves both as they are. The column name is always quoted, with a quote
// inside it doubled, so A"B is written "A""B".
TEST(PesquisaTextos, ConditionByCaseOption) {
  struct Caso {
    forms::CaixaPesquisa caixa;
    const char* coluna;
    const char* texto;
    const char* condicao;
  } casos[] = {
      {forms::CaixaPesquisa::Maiusculas, "NOME", "joão", "WHERE Upper(\"NOME\") LIKE '%JOÃO%' ESCAPE '\\' "},
      {forms::CaixaPesquisa::Minusculas, "NOME", "JOÃO", "WHERE Lower(\"NOME\") LIKE '%joão%' ESCAPE '\\' "},
      {forms::CaixaPesquisa::Identico, "NOME", "JoÃo", "WHERE \"NOME\" LIKE '%JoÃo%' ESCAPE '\\' "},
      {forms::CaixaPesquisa::Identico, "A\"B", "x", "WHERE \"A\"\"B\" LIKE '%x%' ESCAPE '\\' "},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(forms::CondicaoPesquisa(c.coluna, c.caixa, "Contendo", c.texto), c.condicao) << c.condicao;
}

// Header clicks and searches come in either order, so each rewrite must leave the other's line
// alone and replace its own earlier one instead of piling up.
TEST(PesquisaTextos, RewritesKeepEachOther) {
  using L = std::vector<std::string>;
  // The two marker comments are the anchors: the condition goes between them and the order after
  // the second. With both set the list grows from five lines to seven, whichever was written
  // first.
  const L base = {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
  struct Caso {
    const char* nome;
    L depois;
    L esperado;
  } casos[] = {
      {"condition", forms::TrocaCondicao(base, "WHERE c1"),
       {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE c1", "/* Clausula ORDER BY */"}},
      {"second condition replaces the first", forms::TrocaCondicao(forms::TrocaCondicao(base, "WHERE c1"), "WHERE c2"),
       {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE c2", "/* Clausula ORDER BY */"}},
      {"order", forms::TrocaOrdem(base, "NOME"),
       {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
      {"order after condition keeps it", forms::TrocaOrdem(forms::TrocaCondicao(base, "WHERE c1"), "X\"Y"),
       {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE c1", "/* Clausula ORDER BY */",
        "ORDER BY \"X\"\"Y\""}},
      {"condition after order keeps it", forms::TrocaCondicao(forms::TrocaOrdem(base, "NOME"), "WHERE c1"),
       {"SELECT * FROM (", "S", ")", "/* Clausula WHERE */", "WHERE c1", "/* Clausula ORDER BY */",
        "ORDER BY \"NOME\""}},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.depois, c.esperado) << c.nome;
}

// The first dialog's statements compare the escaped word with LIKE: each such comparison declares
// its escape, which Oracle's LIKE does not assume.
TEST(PesquisaTextos, EachLikeOfTheBoundWordDeclaresItsEscape) {
  // The parameter name is matched whatever its case, and each occurrence in a text is treated.
  // Left unchanged are a comparison that already has its escape, the longer name :WordSearch2, a
  // plain = and a word that merely ends in LIKE. Line breaks and double blanks of the statement
  // are kept.
  struct Caso {
    const char* sql;
    const char* esperado;
  } casos[] = {
      {"SELECT A FROM T WHERE B Like :WordSearch", "SELECT A FROM T WHERE B Like :WordSearch ESCAPE '\\'"},
      {"WHERE upper(b) LIKE :wordsearch\r\n AND c like  :WORDSEARCH ORDER BY 1",
       "WHERE upper(b) LIKE :wordsearch ESCAPE '\\'\r\n AND c like  :WORDSEARCH ESCAPE '\\' ORDER BY 1"},
      {"WHERE (B Like :WordSearch)", "WHERE (B Like :WordSearch ESCAPE '\\')"},
      {"WHERE B Like :WordSearch ESCAPE '\\'", "WHERE B Like :WordSearch ESCAPE '\\'"},
      {"WHERE B Like :WordSearch2", "WHERE B Like :WordSearch2"},
      {"WHERE B = :WordSearch OR UNLIKE :WordSearch", "WHERE B = :WordSearch OR UNLIKE :WordSearch"},
  };
  for (const Caso& c : casos) EXPECT_EQ(forms::ComEscapeLike(c.sql, "WordSearch"), c.esperado) << c.sql;
}

// The direction of the last sort is read back from the statement itself. A second order by A turns
// ASC into DESC and a third turns it back, while going from A ascending to B starts at ASC. An
// ORDER BY written by the caller is replaced and also starts at ASC. The where part has to
// survive, because it carries the bound word.
TEST(PesquisaTextos, FirstDialogOrdersAlternatingAndKeepsItsCondition) {
  struct Caso {
    const char* sql;
    const char* campo;
    const char* esperado;
  } casos[] = {
      {"SELECT A FROM T\r\n", "A", "SELECT A FROM T\r\n order by \"A\" ASC /* ORDER ASC */"},
      {"SELECT A FROM T WHERE B Like :WordSearch\r\n", "A",
       "SELECT A FROM T  where B Like :WordSearch order by \"A\" ASC /* ORDER ASC */"},
      // The blank before "where" stays with the head, so each order adds one.
      {"SELECT A FROM T  where B Like :WordSearch order by \"A\" ASC /* ORDER ASC */", "A",
       "SELECT A FROM T   where B Like :WordSearch order by \"A\" DESC /* ORDER DESC */"},
      {"SELECT A FROM T  where B Like :WordSearch order by \"A\" DESC /* ORDER DESC */", "A",
       "SELECT A FROM T   where B Like :WordSearch order by \"A\" ASC /* ORDER ASC */"},
      {"SELECT A FROM T  where B = 1 order by \"A\" ASC /* ORDER ASC */", "B",
       "SELECT A FROM T   where B = 1 order by \"B\" ASC /* ORDER ASC */"},
      {"SELECT A FROM T ORDER BY A\r\n", "A", "SELECT A FROM T  order by \"A\" ASC /* ORDER ASC */"},
  };
  for (const Caso& c : casos) EXPECT_EQ(forms::OrdenaPesquisaGlobal(c.sql, c.campo), c.esperado) << c.sql;
}

// ---------------------------------------------------------------- TF_PesquisaGlobal5

struct Busca {
  // Becomes part of the test's name, so it must differ from case to case.
  const char* nome;
  int coluna;  // DefaultField
  // The first dialog tested with these numbers takes 1 as starts, 2 as ends, 3 as contains and 4
  // as equal. TF_PesquisaGlobal2 numbers them differently: there 1 is Contendo.
  int operador;
  const char* texto;
  const char* caixa;  // "" keeps Maiúsculas
  const char* codigo;  // the single match chosen at once
};

// Joins the table and forms of Pesquisa with a parameter, so each Busca runs as its own test on
// freshly inserted rows.
class PesquisaUnica : public Pesquisa, public ::testing::WithParamInterface<Busca> {};

// Nothing in the handler accepts the row or closes the dialog: the search alone must do that when
// exactly one row is left. A case that matched two rows would leave the dialog waiting, so each
// Busca needs a text that singles out one row.
TEST_P(PesquisaUnica, OneMatchIsChosenAtOnce) {
  const Busca& b = GetParam();
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    if (*b.caixa) user.Click(ui::User::FindControl(*f, b.caixa));
    user.Type(*f->Word_Search, b.texto);
    user.Key(*f->Word_Search, "Enter");
  });
  // Open does not return until the dialog closes, which is why the user's steps are registered
  // beforehand. The arguments are the statement, the column whose value is returned, the column
  // and operator selected at first, the style and the column to sort by.
  const rtl::Variant r = f->Open(kItens, 1, b.coluna, b.operador, forms::pgWordSearch, "CODIGO");
  EXPECT_EQ(r.AsString(), b.codigo);
  EXPECT_FALSE(f->Query->Active());
  f->Free();
}

// The number cases rest on the text form of VALOR, where 0.50 begins with the comma. That is why
// ",5" as a start finds row 5, and why "0,5" finds only row 1 (10,50): with a leading zero row 5
// would match too and nothing would be chosen at once.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesquisaUnica,
    ::testing::Values(Busca{"apostrophe", 2, 3, "d'avila", "", "1"}, Busca{"percent", 2, 3, "100%", "", "2"},
                      Busca{"underscore", 2, 3, "A_B", "", "3"}, Busca{"backslash", 2, 1, "C:\\D", "", "5"},
                      Busca{"number contains", 3, 3, "0,5", "", "1"}, Busca{"number starts", 3, 1, ",5", "", "5"},
                      Busca{"number ends", 3, 2, "7,25", "", "3"}, Busca{"date contains", 4, 3, "15/03", "", "2"},
                      Busca{"date starts exact case", 4, 1, "31/12", "RadioIdentico", "3"},
                      Busca{"number equal", 3, 4, "44", "", "7"},
                      Busca{"lower case", 2, 3, "minúscula", "RadioMinuscula", "8"},
                      Busca{"identical", 2, 2, "minúscula", "RadioIdentico", "8"},
                      // The box drops the blanks around what was typed, whatever the column.
                      Busca{"text blanks around", 2, 4, "  jose  ", "", "4"},
                      Busca{"number blanks around", 3, 4, " 44 ", "", "7"},
                      Busca{"date blanks around", 4, 2, "  07/2020 ", "", "7"}),
    [](const auto& info) {
      // Google Test accepts only letters, digits and underscores in a parameterized test's name,
      // so the blanks of the case names are replaced.
      std::string n = info.param.nome;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// With two rows left the dialog must not decide for the user: it stays open on the first row and
// moves the focus to the grid, so that the next Enter chooses.
TEST_F(Pesquisa, Dialog5TwoMatchesStayOnTheFirstAndEnterInTheGridChoosesIt) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    // Typed while NOME is still the selected column. The column counts when the search runs, so
    // choosing DATA afterwards is enough. The matches are rows 1 (01/02/2024) and 4 (10/02/2024).
    user.Type(*f->Word_Search, "/02/2024");
    user.Choose(*f->ComboBox1, "DATA");
    user.Key(*f->Word_Search, "Enter");
    EXPECT_EQ(f->ModalResult(), ui::mrNone);
    EXPECT_EQ(f->Query->RecordCount(), 2);
    EXPECT_EQ(f->Query->RecNo(), 1);
    EXPECT_TRUE(f->DBGrid1->Focused());
    // Sorted by CODIGO, the second match is row 4. Open was asked for column 2, so the choice
    // comes back as the name JOSE and not as the code.
    grids.SelectRow(*f->DBGrid1, 2);
    user.Key(*f->DBGrid1, "Enter");
  });
  EXPECT_EQ(f->Open(kItens, 2, 2, 3, forms::pgWordSearch, "CODIGO").AsString(), "JOSE");
  f->Free();
}

TEST_F(Pesquisa, Dialog5StatementAndItsRewrites) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  using L = std::vector<std::string>;
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    // The caller's statement stays whole on its own line inside the outer SELECT, so the condition
    // and the order apply to its result columns. The order name was passed with blanks around it
    // and has to arrive trimmed, since inside quotes they would belong to the name.
    EXPECT_EQ(f->Query->SQL().Lines(), (L{"SELECT * FROM (", kItens, ")", "/* Clausula WHERE */",
                                          "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // In binary order X comes before the underscore, so ANAXBETO sorts ahead of ANA_BEATRIZ. A
    // linguistic collation could put another row first.
    EXPECT_EQ(f->Query->FieldByName("CODIGO").AsString(), "7");  // ANAXBETO: binary order
    grids.ClickHeader(*f->DBGrid1, "CODIGO");
    EXPECT_EQ(f->Query->SQL().Lines(), (L{"SELECT * FROM (", kItens, ")", "/* Clausula WHERE */",
                                          "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    user.Type(*f->Word_Search, "maria");
    user.Key(*f->Word_Search, "F3");
    EXPECT_EQ(f->Query->SQL().Lines(),
              (L{"SELECT * FROM (", kItens, ")", "/* Clausula WHERE */",
                 "WHERE Upper(\"NOME\") LIKE 'MARIA%' ESCAPE '\\' ", "/* Clausula ORDER BY */",
                 "ORDER BY \"CODIGO\""}));
    EXPECT_EQ(f->Query->RecordCount(), 3);
    EXPECT_EQ(f->Query->FieldByName("CODIGO").AsString(), "2");
    // Sorting must keep the filter: still the three MARIA rows, now by value 3, 8 and 125, which
    // puts row 6 first.
    grids.ClickHeader(*f->DBGrid1, "VALOR");
    EXPECT_EQ(f->Query->RecordCount(), 3);
    EXPECT_EQ(f->Query->FieldByName("CODIGO").AsString(), "6");
    user.Key(*f, "Esc");
  });
  EXPECT_TRUE(f->Open(kItens, 1, 2, 1, forms::pgWordSearch, " NOME ").IsNull());
  f->Free();
}

// The column numbers given to Open count the hidden ROWID. In this statement 2 is NOME, both as
// the default column and as the result; counted among the visible columns it would be CODIGO, and
// the test would get a code back instead of JOSE.
TEST_F(Pesquisa, Dialog5HidesRowidButCountsIt) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    EXPECT_EQ(f->ComboBox1->Items().Lines(), (std::vector<std::string>{"NOME", "CODIGO"}));
    EXPECT_EQ(f->ComboBox1->Text(), "NOME");  // the second statement column
    EXPECT_EQ(f->DBGrid1->ColumnCount(), 2);
    EXPECT_EQ(f->DBGrid1->Columns(0).FieldName(), "NOME");
    grids.ClickHeader(*f->DBGrid1, "CODIGO");
    EXPECT_EQ(f->DBGrid1->ColumnCount(), 2);  // hidden again after each opening
    grids.SelectRow(*f->DBGrid1, 4);
    user.DoubleClick(*f->DBGrid1);
  });
  const rtl::Variant r = f->Open("SELECT 'R' || CODIGO \"ROWID\", NOME, CODIGO FROM PESQ_ITEM", 2, 2, 3,
                                 forms::pgWordSearch, "");
  EXPECT_EQ(r.AsString(), "JOSE");
  f->Free();
}

// Uses one form twice, first with the search panel and then as a plain list, so the second opening
// must undo what the first one showed.
TEST_F(Pesquisa, Dialog5SearchButtonFollowsTheTextAndSingleStyleHidesThePanel) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    EXPECT_TRUE(f->Word_Search->Focused());
    EXPECT_FALSE(f->B_Localiza->Enabled());
    user.Key(*f->Word_Search, "Enter");  // searches with the empty box all the same
    EXPECT_EQ(f->Query->RecordCount(), 8);
    user.Type(*f->Word_Search, "jo");
    EXPECT_TRUE(f->B_Localiza->Enabled());
    user.Click(*f->B_Localiza);
    EXPECT_EQ(f->Query->RecordCount(), 2);
    // Enter means search in the text box but choose elsewhere. Of the two rows that start with
    // "jo", the current one is the first by CODIGO, hence the result "1".
    user.Key(*f->ComboBox2, "Enter");  // Enter outside the search box chooses
  });
  EXPECT_EQ(f->Open(kItens, 1, 2, 1, forms::pgWordSearch, "CODIGO").AsString(), "1");
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    EXPECT_FALSE(f->Panel1->IsShowing());
    EXPECT_FALSE(f->B_Localiza->IsShowing());
    EXPECT_TRUE(f->DBGrid1->Focused());
    EXPECT_EQ(f->Query->RecordCount(), 8);
    user.Key(*f->DBGrid1, "F3");  // no search in the list-only style
    EXPECT_EQ(f->Query->RecordCount(), 8);
    user.Key(*f->DBGrid1, "Esc");
  });
  EXPECT_TRUE(f->Open(kItens, 1, 2, 1, forms::pgSingle, "").IsNull());
  f->Free();
}

// An error during a search must not close the dialog or leave it unusable. The user sees the
// error, types something else and still gets a result.
TEST_F(Pesquisa, Dialog5AFailingSearchReachesTheErrorDialogAndTheDialogStaysOpen) {
  ComErro();
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  bool visto = false;
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    // Equality with the identical option compares VALOR itself instead of its text form, so "abc"
    // has no number to be compared with.
    user.Choose(*f->ComboBox2, "=");
    user.Click(*f->RadioIdentico);
    user.Type(*f->Word_Search, "abc");
    EsperaErro(visto);
    user.Key(*f->Word_Search, "Enter");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(f->Visible());
    EXPECT_FALSE(f->Query->Active());
    // Type replaces what the box held, so the condition is now on 125 alone. Only row 2 has that
    // value, and the dialog closes by itself.
    user.Type(*f->Word_Search, "125");
    user.Key(*f->Word_Search, "Enter");  // the next search writes the condition again
  });
  EXPECT_EQ(f->Open(kItens, 1, 3, 1, forms::pgWordSearch, "").AsString(), "2");
  EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
  f->Free();
}

// A number typed for a number column is read as the session writes numbers, once: "1.250", with the
// group separator there, is the 1250 the column is compared with (its one row is chosen at once), and
// "10,5" finds 10,50.
TEST_F(Pesquisa, Dialog5ReadsANumberTypedForANumberColumnWithTheSessionsSeparators) {
  host::PrepareHostSession(conn);  // the session as the host opens it
  ComErro();
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  // Both texts go through the same form, so the second opening also follows a finished search. If
  // the point of "1.250" were read as a decimal sign, the value would be 1.25, which no row has.
  for (const auto& [texto, codigo] : {std::pair{"1.250", "4"}, std::pair{"10,5", "1"}}) {
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
      user.Choose(*f->ComboBox2, "=");
      user.Click(*f->RadioIdentico);
      user.Type(*f->Word_Search, texto);
      user.Key(*f->Word_Search, "Enter");
    });
    EXPECT_EQ(f->Open(kItens, 1, 3, 1, forms::pgWordSearch, "").AsString(), codigo) << texto;
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  }
  f->Free();
}

// The value is read once and the statement gets what was read: a number column itself meets a number,
// its text form (Upper, Lower) the number as that form writes it; whatever the case option, the rows
// are those of the number read.
TEST_F(Pesquisa, Dialog2ComparesANumberColumnWithTheNumberRead) {
  host::PrepareHostSession(conn);
  ComErro();
  struct Caso {
    const char* coluna;
    const char* caixa;
    const char* operador;
    const char* texto;
    // The codes found, sorted as text and joined by single blanks, so that one string comparison
    // checks the whole set.
    const char* achados;
  };
  // The Upper and Lower cases show why the number is read before it is compared. The text form of
  // 0.50 starts with a comma, so the typed "0,50" would never equal it letter by letter. Likewise
  // "10,50", "4,0" and " 0 " must match by value and not by spelling.
  const Caso casos[] = {
      {"VALOR", "RadioIdentico", "=", "1.250", "4"},
      {"VALOR", "RadioMaiuscula", "=", "1.250", "4"},
      {"VALOR", "RadioIdentico", "=", "1250", "4"},
      {"VALOR", "RadioMaiuscula", "=", "10,50", "1"},
      {"VALOR", "RadioMinuscula", "=", "0,50", "5"},
      {"VALOR", "RadioIdentico", ">", "1.000", "4"},
      {"VALOR", "RadioMaiuscula", "<>", "125,00", "1 3 4 5 6 7 8"},
      {"CODIGO", "RadioIdentico", "=", "4,0", "4"},
      {"ATIVO", "RadioIdentico", "=", "0", "3 5"},
      {"ATIVO", "RadioMaiuscula", "=", " 0 ", "3 5"},
  };
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal2>(&app);
  presenter.ExpectModal("F_PesquisaGlobal2", [&](ui::Form&) {
    // Many of these cases find a single row, and the loop can go on only because this dialog,
    // unlike TF_PesquisaGlobal5, stays open on a single match.
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.coluna) + " " + c.caixa + " " + c.operador + " " + c.texto);
      user.Choose(*f->ComboBox1, c.coluna);
      user.Click(ui::User::FindControl(*f, c.caixa));
      user.Choose(*f->ComboBox2, c.operador);
      user.Type(*f->Word_Search, c.texto);
      user.Click(*f->B_Pesquisa);
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      // Clears what this case reported, so that one failure is not reported again under the cases
      // that follow.
      presenter.ClearFailures();
      std::vector<std::string> codigos;
      // A search that failed can leave the query closed. Testing Active before Eof ends the walk
      // there, and the case then fails on an empty result under its own trace.
      for (f->Query->First(); f->Query->Active() && !f->Query->Eof(); f->Query->Next())
        codigos.push_back(f->Query->FieldByName("CODIGO").AsString());
      std::sort(codigos.begin(), codigos.end());
      std::string achados;
      for (const std::string& cod : codigos) achados += (achados.empty() ? "" : " ") + cod;
      EXPECT_EQ(achados, c.achados);
    }
    user.Key(*f->DBGrid1, "Esc");
  });
  EXPECT_TRUE(f->Open("SELECT CODIGO, NOME, VALOR, DATA, ATIVO FROM PESQ_ITEM", 1, 3, 4, forms::pgWordSearch).IsNull());
  f->Free();
}

// The error of the first opening goes straight to the caller of Open. No modal is expected here,
// so the dialog must not appear even for a moment.
TEST_F(Pesquisa, Dialog5ABadStatementFailsBeforeShowing) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  EXPECT_THROW(f->Open("SELECT NADA FROM PESQ_ITEM", 1, 1, 1, forms::pgWordSearch, ""), rtl::EDatabaseError);
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(f->Query->Active());
  f->Free();
}

// ---------------------------------------------------------------- TF_PesquisaGlobal2

TEST_F(Pesquisa, Dialog2KeepsTextAndOptionsBetweenUsesAndCancelGivesNull) {
  // The same form has to serve both openings, because the text and the case option live in its
  // controls.
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal2>(&app);
  EXPECT_EQ(f->ComboBox2->Items().Lines(),
            (std::vector<std::string>{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
  presenter.ExpectModal("F_PesquisaGlobal2", [&](ui::Form&) {
    EXPECT_TRUE(f->Word_Search->Focused());
    EXPECT_EQ(f->ComboBox1->Text(), "NOME");
    EXPECT_EQ(f->ComboBox2->Text(), "Contendo");
    user.Click(*f->RadioIdentico);
    user.Type(*f->Word_Search, "PURA");
    user.Key(*f->ComboBox2, "Enter");  // Enter in the search panel searches too
    EXPECT_EQ(f->Query->RecordCount(), 2);
    EXPECT_TRUE(f->DBGrid1->Focused());
    user.Key(*f->DBGrid1, "Esc");
  });
  EXPECT_TRUE(f->Open(kItens, 1, 2, 1, forms::pgWordSearch).IsNull());
  EXPECT_FALSE(f->Query->Active());
  presenter.ExpectModal("F_PesquisaGlobal2", [&](ui::Form&) {
    EXPECT_EQ(f->Word_Search->Text(), "PURA");
    EXPECT_TRUE(f->RadioIdentico->Checked());
    // The kept text only fills the box: "PURA" would leave two rows, yet all eight are listed
    // until the user searches again.
    EXPECT_EQ(f->Query->RecordCount(), 8);  // the list opens unfiltered
    // A 0 for the default column or operator selects nothing. The numbers count from 1 and the
    // lists from 0, so 0 becomes -1, which is also no selection.
    EXPECT_EQ(f->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(f->ComboBox2->ItemIndex(), -1);
    user.DoubleClick(*f->DBGrid1);
  });
  EXPECT_EQ(f->Open(kItens, 2, 0, 0, forms::pgWordSearch).AsString(), "JOAO D'AVILA");
  f->Free();
}

// Contendo works on the text form of the number, so "12" is found in 125 and in 1250. This Open
// takes no sort column; the order is written into the statement, which makes row 2 the first one
// and the one Enter returns.
TEST_F(Pesquisa, Dialog2NumberColumnByContendo) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal2>(&app);
  presenter.ExpectModal("F_PesquisaGlobal2", [&](ui::Form&) {
    user.Type(*f->Word_Search, "12");
    user.Click(*f->B_Pesquisa);
    EXPECT_EQ(f->Query->RecordCount(), 2);  // 125 and 1250
    user.Key(*f, "F3");
    EXPECT_EQ(f->Query->RecordCount(), 2);
    user.Key(*f->DBGrid1, "Enter");
  });
  EXPECT_EQ(f->Open(kItens + std::string(" ORDER BY CODIGO"), 1, 3, 1, forms::pgWordSearch).AsString(), "2");
  f->Free();
}

// ---------------------------------------------------------------- TF_PesquisaGlobal

class PesquisaGlobal : public Pesquisa {
 protected:
  // Gives a form ready for a search by bound word; the test that calls it must free it. The caller
  // sets the statement, result column and style on the form itself, since this dialog's Open takes
  // no arguments. The column is put through Upper, so the lower-case words in the tests match only
  // if the dialog raises them too.
  forms::TF_PesquisaGlobal* Cria() {
    auto* f = ui::CreateForm<forms::TF_PesquisaGlobal>(&app);
    f->Query->SQL().Clear();
    f->Query->SQL().Add("SELECT CODIGO, NOME FROM PESQ_ITEM WHERE Upper(NOME) Like :WordSearch");
    f->ResultField = 2;
    f->WordSearch = true;
    return f;
  }
};

// RadioButton1 finds a word in the middle of a name, such as "a_b" in ANA_BEATRIZ but not in
// ANAXBETO. An empty or blank word matches all eight rows.
TEST_F(PesquisaGlobal, BoundWordMatchesQuotesAndWildcardsLiterally) {
  struct Caso {
    const char* radio;
    const char* texto;
    int linhas;
  } casos[] = {
      {"RadioButton1", "d'avila", 1}, {"RadioButton1", "100%", 1},  {"RadioButton1", "a_b", 1},
      {"RadioButton2", "c:\\", 1},    {"RadioButton3", "PURA", 2},  {"RadioButton2", "maria", 3},
      {"RadioButton1", "", 8},
      // The box drops the blanks around what was typed.
      {"RadioButton2", "  maria  ", 3}, {"RadioButton3", " pura ", 2}, {"RadioButton1", "   ", 8},
  };
  auto* f = Cria();
  for (const Caso& c : casos) {
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      EXPECT_TRUE(f->Word_Search->Focused());
      // One form runs all the cases, and this dialog empties its box at each opening, whereas
      // TF_PesquisaGlobal2 keeps the text. Without that, the word of the case before would still
      // be there.
      EXPECT_EQ(f->Word_Search->Text(), "");
      user.Click(ui::User::FindControl(*f, c.radio));
      user.Type(*f->Word_Search, c.texto);
      user.Key(*f->Word_Search, "Enter");
      EXPECT_EQ(f->Query->RecordCount(), c.linhas) << c.texto;
      EXPECT_NE(f->Query->SQL().Text().find("Like :WordSearch ESCAPE '\\'"), std::string::npos);
      EXPECT_TRUE(f->DBGrid1->Focused());
      user.Key(*f->DBGrid1, "Esc");
    });
    EXPECT_TRUE(f->Open().IsNull());
  }
  f->Free();
}

// Follows one choice through sorting, accepting and a later cancel, to show what remains in the
// form after each step.
TEST_F(PesquisaGlobal, KeepsTheChosenRowAndOrdersAscDescAsc) {
  auto* f = Cria();
  presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
    user.Type(*f->Word_Search, "maria");
    user.Click(*f->B_Pesquisa);
    std::vector<std::string> primeiros;
    for (int i = 0; i < 3; ++i) {
      grids.ClickHeader(*f->DBGrid1, "CODIGO");
      primeiros.push_back(f->Query->FieldByName("CODIGO").AsString());
      EXPECT_EQ(f->Query->RecordCount(), 3);  // the bound word stays
    }
    // The first row of rows 2, 6 and 8 shows the direction of each click: ascending gives 2,
    // descending 8, then 2 again.
    EXPECT_EQ(primeiros, (std::vector<std::string>{"2", "8", "2"}));
    user.DoubleClick(*f->DBGrid1);
  });
  EXPECT_EQ(f->Open().AsString(), "MARIA 100% PURA");
  EXPECT_EQ(f->GetResults(1).AsString(), "2");
  presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) { user.Click(*f->B_Cancela); });
  EXPECT_TRUE(f->Open().IsNull());
  // Cancelling returns null but does not clear the row chosen earlier, so a caller must test what
  // Open returned before using GetResults, or it would take the old choice for a new one.
  EXPECT_EQ(f->GetResults(1).AsString(), "2");
  EXPECT_EQ(f->GetResults(2).AsString(), "MARIA 100% PURA");
  EXPECT_FALSE(f->Query->Active());
  f->Free();
}

// Without the word search the statement has no :WordSearch and runs as soon as the dialog opens.
// It has no order either, so the test asks only that some code comes back, not which.
TEST_F(PesquisaGlobal, WithoutWordSearchEveryRowAndNoPanel) {
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal>(&app);
  f->Query->SQL().Clear();
  f->Query->SQL().Add("SELECT CODIGO, NOME FROM PESQ_ITEM");
  f->ResultField = 1;
  f->WordSearch = false;
  presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
    EXPECT_FALSE(f->Panel1->IsShowing());
    EXPECT_FALSE(f->Pesquisar1->Enabled());
    EXPECT_EQ(f->Query->RecordCount(), 8);
    user.Key(*f->DBGrid1, "Enter");
  });
  EXPECT_FALSE(f->Open().IsNull());
  f->Free();
}

// Sorting turns "WHERE(Upper(NOME) ..." into "where Upper(NOME) ...", leaving a closing
// parenthesis without its pair, which the server rejects. The dialog must then restore the former
// statement and list its rows again, so the user can carry on.
TEST_F(PesquisaGlobal, AFailingSortShowsTheMessageAndPutsTheStatementBack) {
  auto* f = Cria();
  f->Query->SQL().Clear();
  // The character after "where" is dropped with it: here the opening parenthesis.
  f->Query->SQL().Add("SELECT CODIGO, NOME FROM PESQ_ITEM WHERE(Upper(NOME) Like :WordSearch)");
  presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
    // Taken after the dialog has opened and just before the click, so it is the very text that the
    // failed sort has to restore.
    const std::string antes = f->Query->SQL().Text();
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Erro no filtro!");
    grids.ClickHeader(*f->DBGrid1, "NOME");
    EXPECT_EQ(f->Query->SQL().Text(), antes);
    EXPECT_EQ(f->Query->RecordCount(), 8);
    user.Key(*f->DBGrid1, "Esc");
  });
  EXPECT_TRUE(f->Open().IsNull());
  f->Free();
}

}  // namespace

namespace {

// A text its column cannot hold is refused before anything is searched, naming the column and the
// text as typed; the dialog stays open and the next text searches. A piece of a number's or a
// date's text form is searched for as before.
TEST_F(Pesquisa, TheSearchRefusesATextItsColumnCannotHoldNamingTheColumn) {
  host::PrepareHostSession(conn);
  ComErro();
  struct Caso {
    const char* coluna;
    const char* operador;
    const char* texto;
    const char* mensagem;  // "" searches: the rows' codes found
    const char* achados;
  };
  // Any case here that searches must find no row or several: a single match would be chosen at
  // once and close the dialog in the middle of the loop. The refusals cover a point that does not
  // group three digits (1520.00), more decimals than the column's two (1520,001), a blank inside
  // the number and a day that does not exist. The piece "/02/" is still searched for, and a text
  // column takes "1.2.3" as it stands.
  const Caso casos[] = {
      {"VALOR", "=", "1520.00", "'1520.00' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "=", "1.2.3", "'1.2.3' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", ">", "1520,001", "'1520,001' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "<>", "1 520,00", "'1 520,00' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "=", "abc", "'abc' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "Contendo", "abc", "'abc' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "Iniciado", "12.5", "'12.5' não é um número válido para o campo \"VALOR\"", ""},
      {"VALOR", "Finalizado", "0,001", "'0,001' não é um número válido para o campo \"VALOR\"", ""},
      {"DATA", "=", "31/02/2024", "'31/02/2024' não é uma data válida para o campo \"DATA\"", ""},
      {"DATA", "Contendo", "mar", "'mar' não é uma data válida para o campo \"DATA\"", ""},
      {"VALOR", "Contendo", "5", "", "1 2 3 4 5"},
      {"DATA", "Contendo", "/02/", "", "1 4"},
      {"NOME", "Contendo", "1.2.3", "", ""},
  };
  auto* f = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.coluna) + " " + c.operador + " " + c.texto);
      user.Choose(*f->ComboBox1, c.coluna);
      user.Choose(*f->ComboBox2, c.operador);
      user.Type(*f->Word_Search, c.texto);
      const std::string antes = f->Query->SQL().Text();
      std::string erro;
      // The error dialog is expected only when the case has a message, so one that appears in a
      // searching case is reported by Verify.
      if (*c.mensagem)
        presenter.ExpectModal("F_Erro", [&](ui::Form&) {
          // The message is copied before the click that closes the dialog. If the dialog never
          // comes, erro stays empty and the check below fails.
          erro = frame::F_Erro->Memo1->Text();
          user.Click(*frame::F_Erro->SpeedButton1);
        });
      user.Click(*f->B_Localiza);
      EXPECT_TRUE(presenter.Verify());
      EXPECT_TRUE(f->Visible());
      if (*c.mensagem) {
        EXPECT_NE(erro.find(c.mensagem), std::string::npos) << erro;
        // An unchanged statement shows that the text was refused before the condition was written,
        // and not by the server afterwards.
        EXPECT_EQ(f->Query->SQL().Text(), antes) << "nothing searched";
        EXPECT_FALSE(f->Query->Active()) << "as after any search that failed";
        // The query is closed after a refusal, so there are no rows to walk.
        continue;
      }
      std::vector<std::string> codigos;
      for (f->Query->First(); !f->Query->Eof(); f->Query->Next())
        codigos.push_back(f->Query->FieldByName("CODIGO").AsString());
      std::sort(codigos.begin(), codigos.end());
      std::string achados;
      for (const std::string& cod : codigos) achados += (achados.empty() ? "" : " ") + cod;
      EXPECT_EQ(achados, c.achados);
    }
    // A number read whole finds its one row, which is chosen at once.
    user.Choose(*f->ComboBox1, "VALOR");
    // Each case has changed the lists, so column and operator are chosen again. The value 44
    // belongs to row 7 alone, and that single match ends the dialog and gives Open its result.
    user.Choose(*f->ComboBox2, "=");
    user.Type(*f->Word_Search, "44");
    user.Click(*f->B_Localiza);
  });
  EXPECT_EQ(f->Open(kItens + std::string(" ORDER BY CODIGO"), 1, 2, 1, forms::pgWordSearch, "").AsString(), "7");
  f->Free();
}

}  // namespace
