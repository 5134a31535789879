// The payable-title list end to end: velor-host opens it through the test route (no business
// export opens it), a script filters by company and status, opens a title and closes, and the
// database is checked with sql steps.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"

namespace {

// Drives the title list through scripts that filter, sort, print and edit, and compares what the
// grid shows with what the database returns. The tests share this fixture, and each passes one
// script to Roda and expects exit code 0. Steps within a script build on each other, because check
// boxes, the chosen company, the search text and the sort order stay as the previous step left
// them. The row counts are those of the demo data, so changing that data means changing the
// scripts. One test also writes a title, with due dates computed from today.
class HostTitulos : public testsupport::DemoScripts {
 protected:
  // The last argument names the window the host opens, which is why the scripts here begin by
  // waiting for F_Titulo_Pagar.
  HostTitulos() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// The counts follow from one another: 6 open titles not yet due become 10 once the 4 overdue ones
// are let in, and company 2 has 3 of those 10. The sql check for that company has no due date
// condition, because the overdue box is still ticked at that point.
TEST_F(HostTitulos, TheListFiltersByCompanyAndStatusAndOpensATitle) {
  // A click flips a check box, so its state depends on all earlier clicks. For settled titles,
  // boxes 1 and 3 are switched off and 2 on; the search by number later switches 1 and 3 on again
  // and leaves 2 on. Choosing a company refreshes the grid without B_Pesquisa, while the box
  // changes are followed by a click on it. The search text cT-44 must find the two CT-44 titles
  // whatever the case of its letters.
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "expect F_Titulo_Pagar.Caption \"Título a Pagar\"\n"
      "# every company: the open titles not yet due\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE data_baixa IS NULL AND data_vencimento >= current_date\" \"6\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"6\"\n"
      "# the overdue ones as well\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"10\"\n"
      "# one company\n"
      "choose F_Titulo_Pagar.Combo_Empresa \"( 02) Distribuidora Açaí do Norte S.A.\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE codigo_empresa = 2 AND data_baixa IS NULL\" \"3\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"3\"\n"
      "# settled only\n"
      "click F_Titulo_Pagar.CheckBox1\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "click F_Titulo_Pagar.CheckBox2\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "# a search by number\n"
      "click F_Titulo_Pagar.CheckBox1\n"
      "click F_Titulo_Pagar.CheckBox3\n"
      "choose F_Titulo_Pagar.Combo_Empresa \"<Todas>\"\n"
      "type F_Titulo_Pagar.Word_Search \"cT-44\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"2\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'CT-44%'\" \"2\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A click on a column title sorts the list by it, ascending, a second one descending; the first row
// is then the server's first in that order.
TEST_F(HostTitulos, AClickOnAColumnTitleSortsTheList) {
  // This is the condition behind the list's opening state, the same one that gives 6 rows. Both
  // sort checks share it so that the server's first row is picked from the same set the grid
  // shows.
  const std::string abertos =
      "FROM velor_fin.titulo_pagar WHERE data_baixa IS NULL AND data_vencimento >= current_date";
  // The header step takes either the displayed title or the field name, and both forms here mean
  // the same column, so the second click reverses the order. Row 1 is selected again after each
  // sort, before the field is read. The grid and the server are held to the same literal, so their
  // orderings have to agree: 000123/1 first when ascending, REC-17 first when descending.
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"6\"\n"
      "header F_Titulo_Pagar.DBGrid1 \"Número\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "sql \"SELECT numero_titulo " + abertos + " ORDER BY numero_titulo ASC LIMIT 1\" \"000123/1\"\n"
      "expect F_Titulo_Pagar.DBGrid1.NUMERO_TITULO \"000123/1\"\n"
      "header F_Titulo_Pagar.DBGrid1 NUMERO_TITULO\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "sql \"SELECT numero_titulo " + abertos + " ORDER BY numero_titulo DESC LIMIT 1\" \"REC-17\"\n"
      "expect F_Titulo_Pagar.DBGrid1.NUMERO_TITULO \"REC-17\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"6\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The list's "Imprime" lays the listing out through the report layer (which measures text with the
// host's fonts, also when a script stands in for the person) and shows it in the preview.
TEST_F(HostTitulos, TheListPrintsItsListingIntoThePreview) {
  // The page box shows 1 on opening and still 1 after B_Ultima, so the listing of 6 rows is
  // expected to fit on one page. The closing count of 13 covers the whole table, settled titles
  // included, and shows that printing neither added nor removed a title.
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"6\"\n"
      "click F_Titulo_Pagar.B_Print\n"
      "window F_Preview\n"
      "expect F_Preview.Caption \"Visualização\"\n"
      "expect F_Preview.NumEdit1.Text \"1\"\n"
      "click F_Preview.B_Ultima\n"
      "expect F_Preview.NumEdit1.Text \"1\"\n"
      "click F_Preview.B_Sair\n"
      "closed F_Preview\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar\" \"13\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace


namespace {

// A day from today as the workstation writes it.
std::string DiaDaqui(int dias) { return rtl::DateToStr(rtl::IncDay(rtl::Date(), dias)); }

// A title typed into its window, saved, reopened in change and in consultation; a refused save keeps
// what was typed and writes no row.
TEST_F(HostTitulos, ATitleIsTypedSavedAndReopenedAsTyped) {
  // The stored columns are joined into one text for a single comparison. Joining with || gives
  // NULL as soon as one column is NULL, so a column left unfilled fails the check too. The row is
  // looked up as N. AGUA-1 although Nº ÁGUA-1 is typed, because the number is expected to be
  // stored with the accent dropped and the º turned into a point.
  const std::string novo =
      "SELECT numero_titulo || '|' || codigo_fornecedor || '|' || valor || '|' || to_char(data_vencimento, 'DD/MM/YYYY') "
      "|| '|' || origem || '|' || sequencial_especie_titulo || '|' || observacao FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo = 'N. AGUA-1'";
  // Amounts appear in three forms: 1234,56 is typed, the box shows 1.234,56 after Tab, and the SQL
  // literal needs a point, 1234.56. The first save has no number, so the count for that amount
  // must still be 0 before the second attempt. In the later change the amount box is locked, and
  // just the expenses and notes are edited. The last sum, 4434,56, is the new 1234,56 plus 3200,00
  // of CT-4410, so neither amount may have moved.
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "click F_Titulo_Pagar.B_Novo\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "expect F_Titulo_Pagar_Detalhe.DBEdit15.Text \"DUP\"\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit2 \"1003\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit2 Tab\n"
      "expect F_Titulo_Pagar_Detalhe.DBText4.Caption \"Transportes Rápido Cerrado Ltda\"\n"
      "type F_Titulo_Pagar_Detalhe.DBDateEdit2 \"" + DiaDaqui(30) + "\"\n"
      "key F_Titulo_Pagar_Detalhe.DBDateEdit2 Tab\n"
      "expect F_Titulo_Pagar_Detalhe.DBDateEdit3.Text \"" + DiaDaqui(30) + "\"\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit7 \"1234,56\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n"
      "type F_Titulo_Pagar_Detalhe.edmObservacao \"Frete de novembro\"\n"
      "# no number: refused, the typed values stay and nothing is written\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message error \"Numero do Titulo Precisa Ser Preenchido !\"\n"
      "answer OK\n"
      "expect F_Titulo_Pagar_Detalhe.DBEdit7.Text \"1.234,56\"\n"
      "expect F_Titulo_Pagar_Detalhe.DBEdit2.Text \"1003\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE valor = 1234.56\" \"0\"\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit1 \"Nº ÁGUA-1\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit1 Tab\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"" + novo + "\" \"N. AGUA-1|1003|1234,56|" + DiaDaqui(30) + "|D|1|Frete de novembro\"\n"
      "# change: the notes and the expenses (the list being shown, its keys stay locked)\n"
      "type F_Titulo_Pagar.Word_Search \"n. agua\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "expect F_Titulo_Pagar_Detalhe.DBEdit1.Text \"N. AGUA-1\"\n"
      "expect F_Titulo_Pagar_Detalhe.B_Novo.Enabled \"True\"\n"
      "expect F_Titulo_Pagar_Detalhe.DBEdit7.Enabled \"False\"\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit14 \"12,5\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit14 Tab\n"
      "type F_Titulo_Pagar_Detalhe.edmObservacao \"Frete de novembro, revisto\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT valor || '|' || despesas || '|' || observacao FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo = 'N. AGUA-1'\" \"1234,56|12,5|Frete de novembro, revisto\"\n"
      "# consultation: an approved title of a company that locks approved titles\n"
      + testsupport::AbreTituloDaLista("CT-4410") +
      "expect F_Titulo_Pagar_Detalhe.DBEdit7.Enabled \"False\"\n"
      "expect F_Titulo_Pagar_Detalhe.B_Novo.Enabled \"False\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) || '|' || sum(valor) FROM velor_fin.titulo_pagar WHERE numero_titulo IN ('CT-4410', "
      "'N. AGUA-1')\" \"2|4434,56\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
