// The title's cost page with an apportionment table applied, its conversion page and its invoice
// page on real Qt widgets: a screenshot of each.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "tests/payables/ListaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/payables/qt/DadosTituloQt.h"
#include "tests/support/TestFiles.h"

namespace {

// Prepares one title that has a conversion, an invoice and an apportionment table at hand, then
// visits the matching pages of its record window. SetUp empties the tables involved and fills them
// again, and TearDown puts back the one configuration value it changes. The test registers its
// steps first and then clicks the change button, because the checks have to run while the window
// is open. A flag set by those steps proves that they ran.
class TituloPaginasQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Rows that refer to others are deleted before the rows they refer to: conversion items before
    // conversions, invoice links before orders and invoices, invoices before their categories. The
    // inserts further down rely on this, as several have no ON CONFLICT clause and would fail on a
    // key still present.
    testsupport::Exec(conn, R"SQL(
DELETE FROM velor_fin.custo_titulo_pagar; DELETE FROM velor_fin.item_conversao_pagar;
DELETE FROM velor_fin.conversao_titulo_pagar; DELETE FROM velor_mat.nota_entrada_pedido;
DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.pedido_compra;
DELETE FROM velor_mat.nota_entrada; DELETE FROM velor_mat.categoria_nota_entrada; DELETE FROM velor_ger.tabela_rateio;
UPDATE velor.config_velor SET plano_contas_unificado = 1;
)SQL");
    // Runs before the inserts below, whose invoice, orders and titles use supplier 10, which this
    // block does not create.
    testsupport::Exec(conn, payablesqt::kFornecedorDoTitulo);
    // The amounts tie together: title 7200 of 1520 is converted into 7201 of 1000 and 7202 of 520.
    // Each conversion item fills either the origin or the destination and leaves the other NULL.
    // Title 7201 also points to invoice 7201, so a single title serves both pages; the equal
    // numbers are keys of different tables. Table 5 splits 70 and 30 percent, which adds up to
    // 100.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
  VALUES (11, 'Madeiras do Sul S/A', 'A', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.categoria_nota_entrada VALUES (3, 'Revenda');
INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, especie,
    serie, data_entrada, data_emissao, valor_total, id_categoria_nota_entrada, adiantamento)
  VALUES (7201, 1, 10, 4512, 'NF', '1', current_date - 6, current_date - 7, 1520, 3, 300);
INSERT INTO velor_mat.pedido_compra (numero_pedido, codigo_empresa, codigo_fornecedor) VALUES (7001, 1, 10), (7002, 1, 10);
INSERT INTO velor_mat.nota_entrada_pedido VALUES (7201, 7001), (7201, 7002);
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem, sequencial_nota_entrada)
  VALUES (7200, 11, current_date - 30, current_date - 1, current_date - 1, 1520, 'CV-0', 1, 1, 1, 1, 'VELOR_APP', 'D', NULL),
         (7201, 10, current_date - 5, current_date + 25, current_date + 25, 1000, 'PAG-1', 1, 1, 1, 1, 'VELOR_APP', 'M', 7201),
         (7202, 10, current_date - 5, current_date + 55, current_date + 55, 520, 'PAG-2', 1, 1, 1, 1, 'VELOR_APP', 'O', NULL);
INSERT INTO velor_fin.conversao_titulo_pagar (sequencial_conversao, data, usuario) VALUES (72, current_date - 5, 'VELOR_APP');
INSERT INTO velor_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_origem, sequencial_titulo_destino,
    valor_cambio) VALUES (72, 7200, NULL, 1), (72, NULL, 7201, NULL), (72, NULL, 7202, NULL);
INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D') ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho)
  VALUES (7, 'Material', 1), (8, 'Serviços de terceiros', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.objeto_custo VALUES (3, 'Manutenção', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.tabela_rateio VALUES (5, 'Obras e Manutenção');
INSERT INTO velor_ger.tabela_rateio_item (id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual, sequencia)
  VALUES (5, 7, 3, 70, 1), (5, 8, NULL, 30, 2);
)SQL");
  }
  void TearDown() override {
    // Done before the base TearDown, while the connection is still the fixture's to use. The
    // setting is an update to an existing row, so clearing tables in a later SetUp would not undo
    // it.
    testsupport::Exec(conn, "UPDATE velor.config_velor SET plano_contas_unificado = NULL");
    FrameQtTest::TearDown();
  }
  void FotoDaPagina(ui::Form& w, const std::string& nome) {
    // Lets Qt process events for 30 ms, so a page just activated can be laid out and painted
    // before it is captured.
    QTest::qWait(30);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
};

TEST_F(TituloPaginasQt, TheCostPageWithATableTheConversionAndTheInvoicePages) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7201);
  payables::TF_Titulo_Pagar_Detalhe& w = *payables::F_Titulo_Pagar_Detalhe;
  // Stays false if the window never appears. The checks inside the lambda would then be skipped
  // without a failure, which the expectation after the click turns into one.
  bool mostrou = false;
  // The window may not exist yet when the condition is tested, hence the null check before
  // isVisible.
  When([&] { QWidget* j = presenter.WindowOf(w); return j && j->isVisible(); },
       [&] {
         mostrou = true;
         // The table as the apply button leaves it: its lines stored, the page reopened.
         w.PageControl1->SetActivePage(w.TabSheet2);
         // No line yet: nothing distributed, shown as an amount.
         EXPECT_EQ(w.DBText36->Caption(), "0,00");
         FotoDaPagina(w, "F_Titulo_Pagar_Detalhe_Pagina_Sem_Custo");
         w.Edit2->SetText("5");
         // Setting the text from code does not move the focus, so the exit handler is called by
         // hand; the name of table 5 is expected in Label44 further down.
         w.Edit2Exit(w.Edit2);
         testsupport::Exec(conn, "CALL velor_ger__pkg_tabela_rateio_item.incluir_custo_titulo_pagar(5, 7201)");
         // The procedure writes straight to the database, behind the dataset's back. Closing and
         // opening runs the query again, and the two items of table 5 give the two records
         // expected.
         w.Q_Custo_Titulo_Pagar->Close();
         w.Q_Custo_Titulo_Pagar->Open();
         EXPECT_EQ(w.Q_Custo_Titulo_Pagar->RecordCount(), 2);
         EXPECT_EQ(w.Label44->Caption(), "Obras e Manutenção");
         // With 70 and 30 percent of 1000, that is 700 and 300, nothing is left to distribute.
         EXPECT_EQ(w.Q_Total_Custo->FieldByName("A_DISTRIBUIR").AsFloat(), 0);
         FotoDaPagina(w, "F_Titulo_Pagar_Detalhe_Pagina_Tabela_Rateio");
         EXPECT_TRUE(w.tbs_Conversao->TabVisible());
         w.PageControl1->SetActivePage(w.tbs_Conversao);
         FotoDaPagina(w, "F_Titulo_Pagar_Detalhe_Pagina_Conversao");
         w.PageControl1->SetActivePage(w.TabSheet6);
         // Both orders linked to the invoice come back in one field, joined by a comma with no
         // space.
         EXPECT_EQ(w.Q_NotaEntrada->FieldByName("PEDIDOS").AsString(), "7001,7002");
         FotoDaPagina(w, "F_Titulo_Pagar_Detalhe_Pagina_Nota_Entrada");
         // Comes before Close because the window was opened for a change, and leaving it with
         // altered data can bring up a question about saving.
         w.Cancela();
         w.Close();
       },
       [&] { w.Close(); });
  lista->B_AlteraClick(lista->B_Altera);
  EXPECT_TRUE(mostrou) << "the change did not show the window";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
