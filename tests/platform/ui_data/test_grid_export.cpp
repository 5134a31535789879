// Export of a table view as shown (sorted, grouped, with footers) to XLSX and XLS, read back by
// independent readers cell by cell.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/data/GridExport.h"
#include "tests/platform/export/ReadBack.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using exporttest::Expected;
using uidatatest::UiDataTest;

// Exports the grid's view to a spreadsheet file and checks what comes back when that file is read.
// Each test runs once per format, and the parameter serves both as the file extension and as the
// choice of reader for ReadBook. A test first shapes the view through the form and simulated
// header clicks, then exports into the temporary directory. The full comparison builds its
// expected cells with Num, Text and Date, keyed by zero-based row and column.
class GridExport : public UiDataTest, public ::testing::WithParamInterface<std::string> {
 protected:
  exporttest::TempDir dir;
};

Expected Num(double v, std::string format, char align, bool bold = false) {
  Expected e{'n', v, "", std::move(format), false, bold, align};
  return e;
}
Expected Text(std::string s, char align, bool bold = false) { return Expected{'s', 0, std::move(s), "General", true, bold, align}; }
Expected Date(int y, int m, int d) { return Expected{'d', rtl::EncodeDate(y, m, d), "", "dd/mm/yyyy", true, false, 'l'}; }

TEST_P(GridExport, WritesTheViewAsShownWithGroupsAndFooters) {
  auto& v = *form->View;
  v.OptionsView().Footer = true;
  v.DataController().Summary().AddFooter(form->ColCodigo, ui::SummaryKind::Count, "Total:,0");
  v.DataController().Summary().AddFooter(form->ColValor, ui::SummaryKind::Sum, "##,###,##0.00");
  form->ColAtivo->SetGroupIndex(0);
  gridUser.ClickHeader(*form->cxGrid1, "VALOR");
  gridUser.ClickHeader(*form->cxGrid1, "VALOR");  // descending
  form->ColNome->SetWidth(210);

  std::string path = dir.File("grade." + GetParam());
  ui::ExportGridToFile(path, *form->cxGrid1);
  exporttest::Book book = exporttest::ReadBook(GetParam(), path);

  const std::string money = "#,##0.00";
  exporttest::Cells want;
  // Ativo is missing because grouping by it takes it out of the columns, so UF is expected in
  // column 4.
  const char* captions[] = {"Código", "Nome", "Valor", "Data", "UF"};
  for (int c = 0; c < 5; ++c) want[{0, c}] = Text(captions[c], 'c', true);
  int row = 1;
  auto group = [&](const std::string& text) { want[{row++, 0}] = Text(text, 'l', true); };
  struct Line {
    int codigo;
    std::string nome;
    double valor;  // < 0: empty
    int y, m, d;   // y 0: empty
    std::string uf;
  };
  // A negative valor, a zero year or an empty uf adds no expected cell: the line for codigo 4
  // fills only columns 0, 1 and 3.
  auto line = [&](const Line& l) {
    want[{row, 0}] = Num(l.codigo, "General", 'r');
    want[{row, 1}] = Text(l.nome, 'l');
    if (l.valor >= 0) want[{row, 2}] = Num(l.valor, money, 'r');
    if (l.y) want[{row, 3}] = Date(l.y, l.m, l.d);
    if (!l.uf.empty()) want[{row, 4}] = Text(l.uf, 'l');
    ++row;
  };
  group("Ativo : N");
  line({2, "Casa Beta", 10.0, 2024, 1, 15, "RJ"});
  line({4, "Depósito Gama", -1, 2023, 12, 31, ""});
  group("Ativo : S");
  line({3, "alfa minúscula", 999999.99, 0, 0, 0, "SP"});
  line({1, "Banco Alfa", 1234.5, 2024, 3, 1, "SP"});
  line({5, "Empório Delta", 0.01, 2024, 3, 1, "MG"});
  // Header, two group rows and five data rows take rows 0 to 7, so the footers land on row 8. The
  // count stays 5 because group rows are not counted, and the cell is a number whose format
  // supplies the "Total:" text.
  want[{row, 0}] = Num(5, "\"Total:\"#,##0", 'r', true);
  want[{row, 2}] = Num(1001244.5, money, 'r', true);
  exporttest::ExpectCells(want, book, GetParam() == "xlsx");
  EXPECT_EQ(book.sheetName, "Plan1");
}

TEST_P(GridExport, EveryRowIsWrittenWhateverIsFocusedAndAnOtherExtensionIsRefused) {
  form->Q_Dados->SetRecNo(4);
  form->ColNome->SetFilterText("LIKE %a%");
  std::string path = dir.File("filtro." + GetParam());
  (GetParam() == "xlsx" ? ui::ExportGridToXLSX : ui::ExportGridToExcel)(path, *form->cxGrid1, true, true, true);
  exporttest::Book book = exporttest::ReadBook(GetParam(), path);
  int dataRows = 0;
  // Column 0 holds codigo, which every record has, and with no groups or footers set each such
  // cell below the header is one data row.
  for (const auto& [pos, cell] : book.cells)
    if (pos.second == 0 && pos.first > 0) ++dataRows;
  EXPECT_EQ(dataRows, 5) << "every row the filter shows (all five names hold an a)";

  std::string bad = dir.File("grade.csv");
  try {
    ui::ExportGridToFile(bad, *form->cxGrid1);
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Extensão de arquivo não suportada!");
  }
  // The refusal must also leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(bad));
}

INSTANTIATE_TEST_SUITE_P(Formats, GridExport, ::testing::Values("xlsx", "xls"));

}  // namespace
