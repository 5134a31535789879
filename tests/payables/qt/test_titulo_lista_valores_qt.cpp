// The title list on real Qt widgets with the largest amounts a title takes: "Valor" and "Valor
// Atualizado" show them whole, as the printed listing prints them, never cut with an ellipsis.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QStyle>
#include <QTableView>

#include <string>

#include "payables/U_Titulo_Pagar.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/payables/qt/DadosTituloQt.h"
#include "tests/payables/ListaTitulo.h"
#include "tests/support/TestFiles.h"

namespace {

// Stores two titles with very large values and measures the grid that lists them. SetUp adds the
// rows on top of the shared supplier data, and the test then brings up each title by key in one
// open list. For each it reads the cell text from the Qt model, compares it with the expected
// amount and checks that its pixel width fits the column. A screenshot per title is saved at the
// end of each pass.
class TituloListaValoresQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    testsupport::Exec(conn, payablesqt::kFornecedorDoTitulo);
    // Both titles fall due 25 days ahead and are given no fine or interest, so the test can expect
    // the same figure in both amount columns. ON CONFLICT DO NOTHING keeps a row that already
    // holds the key.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem)
  VALUES (7201, 10, current_date - 5, current_date + 25, current_date + 25, 9999999999.99, 'VAL-1', 1, 1, 1, 1,
          'VELOR_APP', 'D'),
         (7202, 10, current_date - 5, current_date + 25, current_date + 25, 9999999999999.99, 'VAL-2', 1, 1, 1, 1,
          'VELOR_APP', 'D')
  ON CONFLICT DO NOTHING;
)SQL");
  }
};

TEST_F(TituloListaValoresQt, TheLargestAmountsShowWholeInTheListsColumns) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  ASSERT_NE(ShowAndWait(*lista), nullptr);
  struct Caso {
    int chave;
    const char* valor;
  };
  const Caso casos[] = {{7201, "9.999.999.999,99"}, {7202, "9.999.999.999.999,99"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    titulos_teste::PosicionaLista(*lista, c.chave);
    QTest::qWait(30);
    auto* w = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*lista->DBGrid1));
    ASSERT_NE(w, nullptr);
    QTableView* t = w->Table();
    // The room an item view keeps beside its text, on both sides: with a focus frame margin of 2
    // this is 2 * (2 + 1) = 6 pixels, so a column 100 wide leaves 94 for the amount.
    const int margens = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    int vistos = 0;
    for (int coluna = 0; coluna < t->model()->columnCount(); ++coluna) {
      const QString titulo = t->model()->headerData(coluna, Qt::Horizontal).toString();
      if (titulo != "Valor" && titulo != "Valor Atualizado") continue;
      SCOPED_TRACE(titulo.toStdString());
      ++vistos;
      // Row 0 is read, so the title asked for has to be the first row of the list.
      const QString texto = t->model()->index(0, coluna).data().toString();
      EXPECT_EQ(texto.toStdString(), c.valor);
      EXPECT_LE(QFontMetrics(w->CellFont(0, coluna)).horizontalAdvance(texto), t->columnWidth(coluna) - margens)
          << "shown whole";
    }
    // Columns are found by heading, so a renamed or missing one would merely be skipped by the
    // loop; this count makes that fail.
    EXPECT_EQ(vistos, 2);
    const std::string path = testsupport::TestFile(std::string("F_Titulo_Pagar_Valores_") + std::to_string(c.chave) +
                                                   ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(*lista, path));
  }
  lista->Close();
}

}  // namespace
