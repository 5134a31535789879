// The grid pack's table view and the classic grid over a real table: rows in the order shown,
// header-click sorting, footers, filters, groups, cell editing and the presenter's notifications.

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Menus.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using uidatatest::UiDataTest;
using uidatatest::UiMemoryTest;

class Grid : public UiDataTest {
 protected:
  ui::cxGridDBTableView& V() { return *form->View; }
};
// Sorting and filtering are the view's, over whatever records the dataset holds.
class GridInMemory : public UiMemoryTest {
 protected:
  ui::cxGridDBTableView& V() { return *form->View; }
};

TEST_F(Grid, ShowsTheVisibleColumnsAndTheRowsWithTheirTexts) {
  ASSERT_EQ(V().VisibleColumnCount(), 6);
  std::string captions;
  for (int i = 0; i < V().VisibleColumnCount(); ++i) captions += V().VisibleColumns(i)->Caption() + "|";
  EXPECT_EQ(captions, "Código|Nome|Valor|Data|Ativo|UF|");
  const ui::ViewData& vd = V().ViewData();
  ASSERT_EQ(vd.RowCount(), 5);
  EXPECT_EQ(vd.DisplayText(0, *form->ColValor), "1.234,50");
  EXPECT_EQ(vd.DisplayText(2, *form->ColValor), "999.999,99");
  EXPECT_EQ(vd.DisplayText(3, *form->ColValor), "");
  EXPECT_EQ(vd.DisplayText(1, *form->ColNome), "Casa Beta");
  EXPECT_EQ(vd.DisplayText(1, *form->ColData), "15/01/2024");
  EXPECT_EQ(vd.Value(4, *form->ColCodigo).AsInteger(), 5);
  EXPECT_EQ(form->ColValor->CellAlignment(), ui::Alignment::RightJustify);
  EXPECT_EQ(form->ColNome->CellAlignment(), ui::Alignment::LeftJustify);
  EXPECT_EQ(form->ColNome->HeaderAlignmentHorz(), ui::Alignment::Center);
}

TEST_F(Grid, TheFocusedRowFollowsTheDatasetAndSelectingMovesIt) {
  form->Q_Dados->SetRecNo(3);
  EXPECT_EQ(V().FocusedRowIndex(), 2);
  presenter.changes.clear();
  gridUser.SelectRow(*form->cxGrid1, 5);
  EXPECT_EQ(form->Q_Dados->FieldByName("CODIGO").AsInteger(), 5);
  EXPECT_EQ(form->E_Nome->Text(), "Empório Delta");
  EXPECT_TRUE(form->cxGrid1->Focused());
  EXPECT_TRUE(presenter.Saw("cxGrid1:focus"));
  EXPECT_THROW(gridUser.SelectRow(*form->cxGrid1, 6), ui::EUserAction);
  EXPECT_THROW(gridUser.SelectRow(*form->cxGrid1, 0), ui::EUserAction);
}

TEST_F(GridInMemory, HeaderClicksSortAscendingThenDescending) {
  form->Q_Dados->SetRecNo(1);
  struct Click {
    const char* column;
    const char* shown;
    ui::SortOrder valor, nome;
  };
  const Click clicks[] = {
      {"VALOR", "4 5 2 1 3", ui::SortOrder::Ascending, ui::SortOrder::None},
      {"VALOR", "3 1 2 5 4", ui::SortOrder::Descending, ui::SortOrder::None},
      {"Nome", "3 1 2 4 5", ui::SortOrder::None, ui::SortOrder::Ascending},  // by caption; case-insensitive
      {"NOME", "5 4 2 1 3", ui::SortOrder::None, ui::SortOrder::Descending},
      {"NOME", "3 1 2 4 5", ui::SortOrder::None, ui::SortOrder::Ascending},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.column);
    presenter.changes.clear();
    gridUser.ClickHeader(*form->cxGrid1, c.column);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(form->ColValor->SortOrder(), c.valor);
    EXPECT_EQ(form->ColNome->SortOrder(), c.nome);
    EXPECT_TRUE(presenter.Saw("cxGrid1:sort"));
  }
  // The focus stays on the record: codigo 1 is the second row shown now.
  EXPECT_EQ(V().FocusedRowIndex(), 1);
  EXPECT_EQ(form->Q_Dados->FieldByName("CODIGO").AsInteger(), 1);

  // A column that may not sort still tells its handler.
  int heard = 0;
  V().OnColumnHeaderClick = [&](ui::cxGridDBTableView&, ui::cxGridDBColumn&) { ++heard; };
  form->ColData->Options().Sorting = false;
  gridUser.ClickHeader(*form->cxGrid1, "DATA");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Shown(), "3 1 2 4 5");
}

TEST_F(Grid, FootersSummariseTheShownRowsWithTheirFormats) {
  V().OptionsView().Footer = true;
  auto& summary = V().DataController().Summary();
  auto& count = summary.AddFooter(form->ColCodigo, ui::SummaryKind::Count, "Total:,0");
  auto& sum = summary.AddFooter(form->ColValor, ui::SummaryKind::Sum, "##,###,##0.00");
  auto& mn = summary.AddFooter(form->ColNome, ui::SummaryKind::Min, "");
  auto& mx = summary.AddFooter(form->ColData, ui::SummaryKind::Max, "dd/mm/yyyy");
  ui::SummaryItem& avg = summary.AddFooter(form->ColValor, ui::SummaryKind::Average, "0.000");
  avg.Column = nullptr;  // not shown, still computed over its field
  avg.FieldName = "VALOR";
  EXPECT_EQ(count.Text(), "Total:5");
  EXPECT_EQ(sum.Text(), "1.001.244,50");
  EXPECT_EQ(mn.Text(), "alfa minúscula");
  EXPECT_EQ(mx.Text(), "01/03/2024");
  EXPECT_EQ(avg.Text(), "250311,125");
  EXPECT_EQ(summary.FooterText(*form->ColCodigo), "Total:5");

  // The footer follows a filter, and an edit being made.
  form->ColValor->SetFilterText("> 100");
  EXPECT_EQ(count.Text(), "Total:2");
  EXPECT_EQ(sum.Text(), "1.001.234,49");
  form->Q_Dados->SetRecNo(1);
  form->Q_Dados->Edit();
  form->Q_Dados->FieldByName("VALOR").SetAsString("1000");
  EXPECT_EQ(sum.Text(), "1.000.999,99");
  form->ColValor->SetFilterText("< 0");
  EXPECT_EQ(count.Text(), "Total:0");
  EXPECT_EQ(sum.Text(), "") << "a sum of nothing is empty, not zero";
}

// A footer's sum is the exact sum of its rows, cent for cent, whatever the column's type and however
// large: a plain numeric (read as a float), a fixed-point one, and one past what a currency holds;
// an edit moves it exactly too.
TEST_F(Grid, FooterSumsAreExactAtAnySizeWhateverTheColumnsType) {
  const struct {
    const char* type;
    std::vector<const char*> values;
    const char* sum;
    const char* edited;  // the sum once record 1 holds 0.01
  } cases[] = {
      {"numeric", {"9999999999999.99", "7777777777777.77", "3333333333333.34", "0.01", "NULL"},
       "21.111.111.111.111,11", "11.111.111.111.111,13"},
      {"numeric(15,2)", {"9999999999999.99", "7777777777777.77", "3333333333333.34", "0.01", "NULL"},
       "21.111.111.111.111,11", "11.111.111.111.111,13"},
      {"numeric(30,2)",
       {"123456789012345678901234.56", "123456789012345678901234.56", "0.01", "-0.02", "NULL"},
       "246.913.578.024.691.357.802.469,11", "123.456.789.012.345.678.901.234,56"},
  };
  V().OptionsView().Footer = true;
  auto& sum = V().DataController().Summary().AddFooter(form->ColValor, ui::SummaryKind::Sum, "##,###,##0.00");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    form->Q_Dados->Close();
    testsupport::Exec(conn, std::string("ALTER TABLE grid_teste ALTER valor TYPE ") + c.type);
    for (size_t i = 0; i < c.values.size(); ++i)
      testsupport::Exec(conn, "UPDATE grid_teste SET valor = " + std::string(c.values[i]) +
                                  " WHERE codigo = " + std::to_string(i + 1));
    form->Q_Dados->Open();
    EXPECT_EQ(sum.Text(), c.sum);
    form->Q_Dados->SetRecNo(1);
    form->Q_Dados->Edit();
    form->Q_Dados->FieldByName("VALOR").SetAsString("0,01");
    form->Q_Dados->Post();
    EXPECT_EQ(sum.Text(), c.edited);
    form->Q_Dados->CancelUpdates();
  }
}

// Footers kept up to date one edit at a time: each step checked against the expected totals and
// against a footer summed afresh, through a removed extreme, a NULL, a filter the record leaves
// and a cancelled edit.
TEST_F(Grid, FootersFollowEveryEditOfOneRecord) {
  V().OptionsView().Footer = true;
  auto& summary = V().DataController().Summary();
  auto& count = summary.AddFooter(form->ColCodigo, ui::SummaryKind::Count, "Total:,0");
  auto& sum = summary.AddFooter(form->ColValor, ui::SummaryKind::Sum, "##,###,##0.00");
  auto& mn = summary.AddFooter(form->ColValor, ui::SummaryKind::Min, "##,###,##0.00");
  auto& mx = summary.AddFooter(form->ColValor, ui::SummaryKind::Max, "##,###,##0.00");
  EXPECT_EQ(sum.Text(), "1.001.244,50");
  struct Step {
    int recNo;
    const char* valor;  // nullptr: cleared
    const char* filter;
    bool cancel;
    const char *count, *sum, *min, *max;
  };
  const Step steps[] = {
      {2, "20", "", false, "Total:5", "1.001.254,50", "0,01", "999.999,99"},
      {3, "5", "", false, "Total:5", "1.259,51", "0,01", "1.234,50"},  // the maximum itself goes
      {5, nullptr, "", false, "Total:5", "1.259,50", "5,00", "1.234,50"},  // and the minimum
      {4, "2000", "", false, "Total:5", "3.259,50", "5,00", "2.000,00"},
      {1, "50", "> 100", false, "Total:1", "2.000,00", "2.000,00", "2.000,00"},  // leaves the filter
      {4, "1", "> 100", true, "Total:1", "2.000,00", "2.000,00", "2.000,00"},
      {2, "300", "> 100", false, "Total:2", "2.300,00", "300,00", "2.000,00"},  // enters it
  };
  std::string filter;
  for (const Step& s : steps) {
    SCOPED_TRACE("record " + std::to_string(s.recNo));
    if (s.filter != filter) form->ColValor->SetFilterText(filter = s.filter);
    sum.Text();  // read between the steps, as a repaint does
    form->Q_Dados->SetRecNo(s.recNo);
    form->Q_Dados->Edit();
    data::Field& valor = form->Q_Dados->FieldByName("VALOR");
    if (s.valor) valor.SetAsString(s.valor);
    else valor.Clear();
    mx.Text();
    if (s.cancel) form->Q_Dados->Cancel();
    else form->Q_Dados->Post();
    EXPECT_EQ(count.Text(), s.count);
    EXPECT_EQ(sum.Text(), s.sum);
    EXPECT_EQ(mn.Text(), s.min);
    EXPECT_EQ(mx.Text(), s.max);
    EXPECT_EQ(summary.AddFooter(form->ColValor, ui::SummaryKind::Sum, "##,###,##0.00").Text(), s.sum);
    summary.FooterSummaryItems(summary.FooterCount() - 1).Column = nullptr;  // out of the way
  }
}

TEST_F(Grid, ColumnFiltersNarrowTheRows) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"VALOR", "> 100", "1 3"},
      {"VALOR", "<= 10", "2 5"},
      {"NOME", "LIKE %alfa%", "1 3"},
      {"NOME", "NOT LIKE %alfa%", "2 4 5"},
      {"VALOR", "IS NULL", "4"},
      {"VALOR", "IS NOT NULL", "1 2 3 5"},
      {"UF", "<> SP", "2 5"},
      {"UF", "= 'SP'", "1 3"},
      {"DATA", ">= 01/03/2024", "1 5"},
      {"CODIGO", "3", "3"},
  };
  for (const auto& [field, expression, shown] : cases) {
    SCOPED_TRACE(field + " " + expression);
    V().DataController().ClearFilter();
    V().GetColumnByFieldName(field)->SetFilterText(expression);
    EXPECT_EQ(Shown(), shown);
  }
  // Filters of several columns all apply.
  V().DataController().ClearFilter();
  form->ColValor->SetFilterText("> 5");
  form->ColAtivo->SetFilterText("S");
  EXPECT_EQ(Shown(), "1 3");
  EXPECT_THROW(form->ColValor->SetFilterText("> muito"), rtl::EConvertError);
  // The dataset's current record hidden by the filter: no focused row.
  form->Q_Dados->SetRecNo(2);
  EXPECT_EQ(V().FocusedRowIndex(), -1);
  V().DataController().ClearFilter();
  EXPECT_EQ(V().FocusedRowIndex(), 1);
}

TEST_F(Grid, GroupingShowsGroupRowsBeforeTheirRows) {
  form->ColAtivo->SetGroupIndex(0);
  EXPECT_EQ(Shown(), "[Ativo : N] 2 4 [Ativo : S] 1 3 5");
  EXPECT_EQ(V().VisibleColumnCount(), 5) << "the grouping column shows in its group rows";
  EXPECT_EQ(V().ViewData().Rows(0).GroupRecordCount, 2);
  EXPECT_EQ(V().ViewData().Rows(3).GroupRecordCount, 3);
  EXPECT_EQ(V().ViewData().DataRowCount(), 5);
  form->ColValor->SetSortOrder(ui::SortOrder::Descending);
  EXPECT_EQ(Shown(), "[Ativo : N] 2 4 [Ativo : S] 3 1 5");
  form->ColUF->SetGroupIndex(1);
  EXPECT_EQ(Shown(), "[Ativo : N] [UF : ] 4 [UF : RJ] 2 [Ativo : S] [UF : MG] 5 [UF : SP] 3 1");
  EXPECT_EQ(V().ViewData().Rows(1).Level, 1);
  EXPECT_EQ(V().ViewData().Rows(2).Level, 2);
  form->Q_Dados->SetRecNo(2);
  EXPECT_EQ(V().FocusedRowIndex(), 4);
  V().ClearGrouping();
  EXPECT_EQ(Shown(), "3 1 2 5 4");
}

TEST_F(Grid, TypingIntoACellEditsTheRecordAndEnterWritesIt) {
  gridUser.TypeCell(*form->cxGrid1, 2, "NOME", "Casa Nova");
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Edit);
  EXPECT_TRUE(V().Editing());
  EXPECT_EQ(V().ViewData().DisplayText(1, *form->ColNome), "Casa Nova");
  EXPECT_EQ(F("NOME").AsString(), "Casa Beta");
  user.Key(*form->cxGrid1, "Enter");
  EXPECT_FALSE(V().Editing());
  EXPECT_EQ(F("NOME").AsString(), "Casa Nova");
  EXPECT_EQ(form->E_Nome->Text(), "Casa Nova");

  gridUser.Cell(*form->cxGrid1, 2, "VALOR", "20,5");  // the host's `cell` step
  EXPECT_EQ(F("VALOR").AsString(), "20,5");
  gridUser.ToggleCell(*form->cxGrid1, 2, "ATIVO");
  EXPECT_EQ(F("ATIVO").AsString(), "S");
  Save();
  EXPECT_EQ(Db("select nome || '|' || valor || '|' || ativo from grid_teste where codigo = 2"), "Casa Nova|20.50|S");

  // Moving to another row writes a cell being typed.
  gridUser.TypeCell(*form->cxGrid1, 3, "NOME", "Alfa Três");
  gridUser.SelectRow(*form->cxGrid1, 1);
  Save();
  EXPECT_EQ(Db("select nome from grid_teste where codigo = 3"), "Alfa Três");
}

// Space on a focused check-box cell does what a click on it does: the same change events, the same
// refusal of a cell that cannot be edited; on another cell it is typed.
TEST_F(Grid, SpaceTogglesACheckBoxCellAsAClickDoes) {
  std::vector<std::string> mudancas;
  form->ColAtivo->Properties().OnChange = [&](ui::cxGridDBColumn&) { mudancas.push_back(F("ATIVO").AsString()); };
  const struct {
    const char* how;
    std::function<void(int row)> toggle;
  } ways[] = {
      {"click", [&](int row) { gridUser.ToggleCell(*form->cxGrid1, row, "ATIVO"); }},
      {"space", [&](int row) {
         gridUser.SelectRow(*form->cxGrid1, row);
         V().SetFocusedColumn(form->ColAtivo);
         user.Key(*form->cxGrid1, "Space");
       }},
  };
  std::vector<std::vector<std::string>> seen;
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    mudancas.clear();
    const std::string antes = Db("select ativo from grid_teste where codigo = 2");
    w.toggle(2);
    w.toggle(2);
    w.toggle(2);
    EXPECT_NE(F("ATIVO").AsString(), antes);
    EXPECT_FALSE(V().Editing()) << "no text editor opens on a check box";
    seen.push_back(mudancas);
    Save();
    EXPECT_NE(Db("select ativo from grid_teste where codigo = 2"), antes);
    w.toggle(2);
    Save();
    EXPECT_EQ(Db("select ativo from grid_teste where codigo = 2"), antes);
  }
  EXPECT_EQ(seen[0].size(), 3u);
  EXPECT_EQ(seen[0].size(), seen[1].size());

  // Read-only: neither changes anything.
  V().OptionsData().Editing = false;
  mudancas.clear();
  gridUser.SelectRow(*form->cxGrid1, 1);
  V().SetFocusedColumn(form->ColAtivo);
  user.Key(*form->cxGrid1, "Space");
  EXPECT_TRUE(mudancas.empty());
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Browse);
}

TEST_F(Grid, ARefusedCellKeepsItsEditorAndShowsTheError) {
  F("NOME").OnValidate = [](data::Field& f) {
    if (f.AsString().size() < 3) throw rtl::Exception("Nome muito curto");
  };
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome muito curto.");
  gridUser.Cell(*form->cxGrid1, 1, "NOME", "AB");
  EXPECT_TRUE(V().Editing());
  EXPECT_EQ(V().EditText(), "AB");
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa");
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Nome muito curto.");
  user.Focus(*form->E_Valor);
  EXPECT_TRUE(form->cxGrid1->Focused()) << "leaving the grid writes the cell first";
}

// A cell reads what was typed by its column's declared kind, as a box over the column does: in both
// kinds of grid an amount with more places than the column keeps is refused with the editor kept, and a
// tab pasted into a one-line text is a blank.
TEST_F(Grid, ACellReadsByItsColumnsKindAsTheBoxesDo) {
  static constexpr data::ColumnKind kKinds[] = {{"GRID_TESTE.VALOR", data::EntryMark::Amount}};
  data::DeclareColumnKinds(kKinds);
  struct Undeclare {
    ~Undeclare() { data::DeclareColumnKinds({}); }
  } undeclare;
  const std::string places = "'12,345' não é um valor válido para o campo \"Valor\": ele aceita no máximo 2 casas decimais.";
  const std::string negative = "'-1,00' não é um valor válido para o campo \"Valor\": ele não aceita valores negativos.";
  for (const std::string& refusal : {places, negative}) {
    SCOPED_TRACE(refusal);
    presenter.ExpectMessage(ui::MsgDlgType::Error, refusal);
    gridUser.Cell(*form->cxGrid1, 1, "VALOR", refusal == places ? "12,345" : "-1,00");
    EXPECT_TRUE(V().Editing());
    EXPECT_EQ(F("VALOR").AsString(), "1234,5");
    user.Key(*form->cxGrid1, "Esc");
  }
  gridUser.Cell(*form->cxGrid1, 1, "NOME", " Banco\tAlfa Novo ");
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa Novo");
  presenter.ExpectMessage(ui::MsgDlgType::Error, places);
  gridUser.Cell(*form->DBGrid1, 1, "VALOR", "12,345");
  EXPECT_EQ(F("VALOR").AsString(), "1234,5");
  user.Key(*form->DBGrid1, "Esc");
  gridUser.Cell(*form->DBGrid1, 1, "VALOR", " 12,34 ");
  Save();
  EXPECT_EQ(Db("select valor from grid_teste where codigo = 1"), "12.34");
  EXPECT_TRUE(presenter.Verify());
}

TEST_F(Grid, ReadOnlyCellsRefuseAndButtonsReachTheirHandler) {
  form->ColCodigo->Options().Editing = false;
  EXPECT_THROW(gridUser.TypeCell(*form->cxGrid1, 1, "CODIGO", "9"), ui::EUserAction);
  EXPECT_THROW(gridUser.TypeCell(*form->cxGrid1, 1, "SEM_CAMPO", "9"), ui::EUserAction);
  V().OptionsData().Editing = false;
  EXPECT_THROW(gridUser.TypeCell(*form->cxGrid1, 1, "NOME", "X"), ui::EUserAction);
  EXPECT_THROW(gridUser.ToggleCell(*form->cxGrid1, 1, "ATIVO"), ui::EUserAction);
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Browse);

  std::vector<std::string> clicks;
  form->ColUF->Properties().OnButtonClick = [&](ui::cxGridDBColumn& c, int button) {
    clicks.push_back(c.Caption() + " " + form->Q_Dados->FieldByName("CODIGO").AsString() + " " + std::to_string(button));
  };
  gridUser.ClickCellButton(*form->cxGrid1, 3, "UF");
  EXPECT_EQ(clicks, std::vector<std::string>{"UF 3 0"});
  EXPECT_THROW(gridUser.ClickCellButton(*form->cxGrid1, 3, "NOME"), ui::EUserAction);
}

TEST_F(Grid, TheClassicGridShowsTheFieldsAndEditsCells) {
  ui::DBGrid& g = *form->DBGrid1;
  ASSERT_EQ(g.ColumnCount(), 8);
  EXPECT_EQ(g.Columns(1).TitleCaption(), "NOME");
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.CellText(1, 1), "Casa Beta");
  EXPECT_EQ(g.CellText(0, 2), F("VALOR").DisplayText());
  std::vector<std::string> titles;
  g.OnTitleClick = [&](ui::DBGridColumn& c) { titles.push_back(c.FieldName()); };
  gridUser.ClickHeader(g, "VALOR");
  EXPECT_EQ(titles, std::vector<std::string>{"VALOR"});

  g.SetSelectedIndex(7);
  user.Key(g, "Right");
  EXPECT_EQ(g.SelectedIndex(), 7);
  gridUser.SelectRow(g, 4);
  EXPECT_EQ(g.FocusedRow(), 3);
  gridUser.Cell(g, 4, "NOME", "Depósito Novo");
  EXPECT_EQ(g.SelectedIndex(), 1);
  EXPECT_EQ(F("NOME").AsString(), "Depósito Novo");
  user.Key(g, "Down");
  EXPECT_EQ(form->Q_Dados->RecNo(), 5);
  EXPECT_EQ(Db("select nome from grid_teste where codigo = 4"), "Depósito Gama") << "cached until applied";
  form->Q_Dados->ApplyUpdates();
  EXPECT_EQ(Db("select nome from grid_teste where codigo = 4"), "Depósito Novo");

  g.SetReadOnly(true);
  EXPECT_THROW(gridUser.TypeCell(g, 1, "NOME", "X"), ui::EUserAction);
}

// An edit that leaves the record where it is tells the presenter the cells that changed: the
// columns showing the field, and those shown through OnGetText, which may read any field; a
// draw-cell handler or a record that moves makes it the whole rows.
TEST_F(GridInMemory, AnEditInPlaceTellsThePresenterWhichCellsChanged) {
  auto edit = [&](int recNo, const char* valor) {
    form->Q_Dados->SetRecNo(recNo);
    V().ViewData().RowCount();  // shown, as a repaint reads them
    form->Q_Dados->Edit();
    presenter.cells.clear();
    F("VALOR").SetAsString(valor);
    std::vector<std::string> told = presenter.cells;
    form->Q_Dados->Post();
    return told;
  };
  using Told = std::vector<std::string>;
  EXPECT_EQ(edit(3, "20"), (Told{"cxGrid1:2-2 2", "DBGrid1:2-2 2"}));
  EXPECT_EQ(V().ViewData().DisplayText(2, *form->ColValor), "20,00");

  F("NOME").OnGetText = [](data::Field& f, std::string& text, bool) { text = f.AsString(); };
  EXPECT_EQ(edit(2, "30"), (Told{"cxGrid1:1-1 1 2", "DBGrid1:1-1 1 2"}));
  F("NOME").OnGetText = nullptr;

  form->DBGrid1->OnDrawColumnCell = [](ui::DBGridCellDrawing&) {};
  EXPECT_EQ(edit(2, "40"), (Told{"cxGrid1:1-1 2", "DBGrid1:1-1 all"}));
  form->DBGrid1->OnDrawColumnCell = nullptr;

  V().HeaderClick(*form->ColValor);  // ascending: the empty value, 0,01, 20, 40, 1.234,50
  ASSERT_EQ(V().ViewData().Rows(1).RecNo, 5);
  EXPECT_EQ(edit(5, "5000"), (Told{"cxGrid1:1-4 all", "DBGrid1:4-4 2"}));
  EXPECT_EQ(V().ViewData().Rows(4).RecNo, 5);
  EXPECT_EQ(edit(5, "6000"), (Told{"cxGrid1:4-4 2", "DBGrid1:4-4 2"})) << "the last stays the last";
}

}  // namespace

// Esc and Enter in a cell being typed belong to the cell: Esc drops what was typed and Enter writes
// it, whatever the window's menus give those keys; only the next one reaches the window. Both
// kinds of grid, the window's own menu holding "&Sair" on Esc and "&Modifica" on Enter.
TEST_F(Grid, EscAndEnterInACellsEditAreTheCellsBeforeTheWindowsShortcuts) {
  auto* menu = new ui::PopupMenu(form);
  form->SetPopupMenu(menu);
  int sair = 0, modifica = 0;
  for (auto [caption, atalho, contador] : {std::tuple{"&Sair", "Esc", &sair}, {"&Modifica", "Enter", &modifica}}) {
    auto* item = new ui::MenuItem(form);
    item->SetCaption(caption);
    item->SetShortCut(atalho);
    item->OnClick = [contador = contador](rtl::Component*) { ++*contador; };
    menu->Items()->Add(item);
  }
  struct Caso {
    const char* grade;
    ui::GridControl* controle;
  };
  for (const Caso& c : {Caso{"cxGrid1", form->cxGrid1}, Caso{"DBGrid1", form->DBGrid1}}) {
    SCOPED_TRACE(c.grade);
    sair = modifica = 0;
    gridUser.TypeCell(*c.controle, 2, "NOME", "Casa Errada");
    ASSERT_TRUE(c.controle->CellEditorOpen());
    user.Key(*c.controle, "Esc");
    EXPECT_FALSE(c.controle->CellEditorOpen()) << "Esc drops the edit";
    EXPECT_EQ(c.controle->CellText(1, c.controle->ColumnNamed("NOME")), "Casa Beta");
    EXPECT_EQ(sair, 0) << "the window's Esc waits for the next one";
    EXPECT_TRUE(form->Visible());
    user.Key(*c.controle, "Esc");
    EXPECT_EQ(sair, 1) << "a second Esc is the window's";

    gridUser.TypeCell(*c.controle, 2, "NOME", "Casa Certa");
    user.Key(*c.controle, "Enter");
    EXPECT_FALSE(c.controle->CellEditorOpen()) << "Enter writes the cell";
    EXPECT_EQ(F("NOME").AsString(), "Casa Certa");
    EXPECT_EQ(modifica, 0);
    user.Key(*c.controle, "Enter");
    EXPECT_EQ(modifica, 1) << "a second Enter is the window's";
    form->Q_Dados->Cancel();
  }
  EXPECT_EQ(Db("select nome from grid_teste where codigo = 2"), "Casa Beta");
}
