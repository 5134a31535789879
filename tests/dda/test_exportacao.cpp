// The DDA desk's grid exported to a spreadsheet as a clerk does it, read back by independent readers
// (openpyxl, xlrd): the bill's amounts are numbers a sum can add, whatever the screen shows for them,
// and a text keeps its datum.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dda/U_IntegracaoDDA.h"
#include "platform/ui/data/Grid.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/forms/FormsTest.h"
#include "tests/platform/export/ReadBack.h"

namespace {

using testsupport::Exec;

class ExportacaoDDA : public formstest::FormsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn, kFixtureDDA);
    Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco,"
               " layout, utiliza_similaridade) VALUES (1, 1, 'BR', 'CNAB240', 0)");
    Exec(conn, "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
               " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp)");
    // One bill with every amount, one whose layout left them out (stored null).
    Exec(conn, "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
               " nome_fornecedor, data_vencimento, valor_doc, valor_desconto, valor_acrescimo, valor_pagamento, moeda)"
               " VALUES (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-20', 4870.00, 12.50, 3.25, 4860.75, '9'),"
               "        (900, 1001, '11222333000181', 'IPIRANGA', '2026-12-21', 1234.56, NULL, NULL, NULL, NULL)");
  }
  exporttest::TempDir dir;
};

TEST_P(ExportacaoDDA, TheBillsAmountsAreNumberCellsAndAMissingOneIsAnEmptyCell) {
  auto* janela = ui::CreateForm<dda::TF_IntegracaoDDA>(&app);
  janela->Show();
  // On screen a missing amount shows as 0,00 and the currency with two digits.
  const auto& vd = janela->cxGridDDADBBandedTableView1->ViewData();
  ASSERT_EQ(vd.RowCount(), 2);
  for (int r = 0; r < 2; ++r)
    if (vd.DisplayText(r, *janela->cxGridVALOR_DOC) == "1.234,56") {
      EXPECT_EQ(vd.DisplayText(r, *janela->cxGridVALOR_DESCONTO), "0,00");
    } else {
      EXPECT_EQ(vd.DisplayText(r, *janela->cxGridMOEDA), "09");
    }
  const std::string arquivo = dir.File("dda." + GetParam());
  presenter.ExpectFile(arquivo);
  presenter.ExpectMessage(ui::MsgDlgType::Information, "Exportação do grid concluída.");
  user.Click(*janela->btnExportaExcel);
  ASSERT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  janela->Free();

  const exporttest::Book book = exporttest::ReadBook(GetParam(), arquivo);
  std::map<std::string, int> coluna;
  for (const auto& [pos, cell] : book.cells)
    if (pos.first == 0 && cell.kind == 's') coluna[cell.text] = pos.second;
  // The row of each bill by its document value (the footer's sum follows them).
  std::map<double, int> linha;
  ASSERT_TRUE(coluna.count("Valor Documento"));
  for (const auto& [pos, cell] : book.cells)
    if (pos.first > 0 && pos.first <= 2 && pos.second == coluna["Valor Documento"] && cell.kind == 'n')
      linha[cell.number] = pos.first;
  ASSERT_EQ(linha.size(), 2u) << "both bills' document values read back as numbers";
  auto celula = [&](double documento, const char* titulo) -> const exporttest::Expected* {
    EXPECT_TRUE(coluna.count(titulo)) << titulo;
    auto it = book.cells.find({linha[documento], coluna[titulo]});
    return it == book.cells.end() ? nullptr : &it->second;
  };
  const struct {
    const char* titulo;
    double valor;
  } numeros[] = {{"Valor Documento", 4870.00}, {"Desconto", 12.50}, {"Acréscimo", 3.25}, {"Valor Pagamento", 4860.75}};
  for (const auto& n : numeros) {
    SCOPED_TRACE(n.titulo);
    const exporttest::Expected* c = celula(4870.00, n.titulo);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, 'n');
    EXPECT_EQ(c->number, n.valor);
    if (std::string(n.titulo) != "Valor Documento") {
      EXPECT_EQ(celula(1234.56, n.titulo), nullptr) << "a null is no 0,00";
    }
  }
  // The currency is a text column: its datum, not the two digits the screen pads it to.
  const exporttest::Expected* moeda = celula(4870.00, "Moeda");
  ASSERT_NE(moeda, nullptr);
  EXPECT_EQ(moeda->kind, 's');
  EXPECT_EQ(moeda->text, "9");
  EXPECT_EQ(celula(1234.56, "Moeda"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formatos, ExportacaoDDA, ::testing::Values("xlsx", "xls"));

}  // namespace
