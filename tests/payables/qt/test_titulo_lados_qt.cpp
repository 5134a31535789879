// The title's side pages and their dialogs on real Qt widgets: a screenshot of each.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "tests/payables/ListaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/data/Field.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/payables/qt/DadosTituloQt.h"
#include "tests/support/TestFiles.h"

namespace {

class TituloLadosQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Company 1, species 1 and supplier 10 have to exist before the title that refers to them.
    testsupport::Exec(conn, payablesqt::kFornecedorDoTitulo);
    // Title 7101 is worth 1520, with cost lines of 1000 and 200. The second line names commitment
    // 99, which gets no row here on purpose of the checks below. The employee link looks its key
    // up by user name, so it also holds when VELOR_APP already had an employee row under another
    // key. Invoice 7101 is tied to the title by one due date of 1520 and has one attachment; the
    // title has one attachment too.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem)
  VALUES (7101, 10, current_date - 5, current_date + 25, current_date + 25, 1520, 'LAD-1', 1, 1, 1, 1,
          'VELOR_APP', 'D') ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D') ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho) VALUES (7, 'Material', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.objeto_custo VALUES (3, 'Manutenção', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (7101, 'VELOR_APP') ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.objeto_custo_funcionario
  SELECT 3, id_funcionario FROM velor_rh.funcionario WHERE username = 'VELOR_APP' ON CONFLICT DO NOTHING;
INSERT INTO velor_ger.empenho_conta VALUES (7, 1, 3, NULL) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
    codigo_objeto_custo, valor) VALUES (7101, 7101, 7, 3, 1000), (7102, 7101, 99, NULL, 200) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (1, 'Prorrogação') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
    data, usuario, complemento, observacao)
  VALUES (7101, 1, 7101, current_date, 'VELOR_APP', '.', 'Prorrogado a pedido do fornecedor') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo)
  VALUES (7101, 7101, 'Nota fiscal', 'nota.pdf') ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, especie,
    serie, valor_total) VALUES (7101, 1, 10, 4512, 'NF', '1', 1520) ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.vencimentos_nota SELECT 7101, 7101, current_date + 25, 1520
  WHERE NOT EXISTS (SELECT 1 FROM velor_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 7101);
INSERT INTO velor_mat.nota_entrada_anexos VALUES (7101, 7101, 'Nota digitalizada', 'nota-4512.pdf', NULL)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade)
  VALUES (7101, 7101, 1520, '01', 'Crédito Conta Corrente', NULL) ON CONFLICT DO NOTHING;
)SQL");
  }
  // For a window that is not on screen yet: shows it, then saves and checks the picture. When it
  // does not appear, the ASSERT leaves only this helper and the test goes on.
  void Foto(ui::Form& w, const std::string& nome) {
    ASSERT_NE(ShowAndWait(w), nullptr);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
  // A page of the window already shown modally: only painted, not shown again.
  void FotoDaPagina(ui::Form& w, const std::string& nome) {
    // Gives the event loop time to paint the page that was just made active; without it the
    // picture could still hold the previous page.
    QTest::qWait(30);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
};

// The title opened as the list's "Altera" opens it: a change of the title, shown modally.
TEST_F(TituloLadosQt, EachSidePageAndItsDialogAsAPersonSeesThem) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7101);
  data::Query& q = *lista->Q_TituloPagar;
  payables::TF_Titulo_Pagar_Detalhe& w = *payables::F_Titulo_Pagar_Detalhe;
  bool mostrou = false;
  // Registered before the change is started, because the modal window holds control until it
  // closes; all the work on the pages happens inside this callback. The last callback only closes
  // the window, so the test can end and report that mostrou is still false.
  When([&] { QWidget* j = presenter.WindowOf(w); return j && j->isVisible(); },
       [&] {
         mostrou = true;
         // The list's own query is in edit while the window is open: the button put the row under
         // the list into change, not a copy held by the test.
         EXPECT_EQ(q.State(), data::DataSetState::Edit);
         // The line whose commitment row is missing is listed too, with an empty description, so
         // the grid and the totals agree.
         data::Query& custo = *w.Q_Custo_Titulo_Pagar;
         EXPECT_EQ(custo.RecordCount(), 2);
         double soma = 0;
         // A start value no description has. If the line of commitment 99 were not listed, this
         // text would stay and the check for an empty description would fail.
         std::string semEmpenho = "<none>";
         // Adds 1000 and 200 to 1200 and leaves the query past its last row.
         for (custo.First(); !custo.Eof(); custo.Next()) {
           soma += custo.FieldByName("VALOR").AsFloat();
           if (custo.FieldByName("CODIGO_EMPENHO").AsFloat() == 99)
             semEmpenho = custo.FieldByName("DESCRICAO_EMPENHO").AsString();
         }
         EXPECT_EQ(semEmpenho, "");
         // The totals come from a query of their own and are held against the sum of the listed
         // lines: 1200 distributed, 1520 - 1200 = 320 still to distribute. The amounts are whole
         // numbers, so comparing doubles exactly is fine.
         EXPECT_EQ(w.Q_Total_Custo->FieldByName("VALOR_DISTRIBUIDO").AsFloat(), soma);
         EXPECT_EQ(w.Q_Total_Custo->FieldByName("A_DISTRIBUIR").AsFloat(), 1520 - soma);
         // The literal catches what the two checks above cannot: if the 200 line were dropped from
         // both the grid and the totals, they would still agree, at 1000 and 520.
         EXPECT_EQ(w.Q_Total_Custo->FieldByName("A_DISTRIBUIR").AsFloat(), 320);
         const std::pair<ui::TabSheet*, const char*> paginas[] = {
             {w.TabSheet2, "Distribuicao"}, {w.TabSheet4, "Modalidade"}, {w.TabSheet5, "Ocorrencias"},
             {w.tabAnexos, "Anexos"}};
         // The pages are switched inside the window that is already modal, so they are
         // photographed without showing it again.
         for (const auto& [pagina, nome] : paginas) {
           w.PageControl1->SetActivePage(pagina);
           FotoDaPagina(w, std::string("F_Titulo_Pagar_Detalhe_Lado_") + nome);
         }
         // The sum left the query at its end, so it goes back to the first line, which is then put
         // into edit for the cost dialog to show.
         custo.First();
         custo.Edit();
         Foto(*payables::F_Titulo_Pagar_Detalhe_Custo, "F_Titulo_Pagar_Detalhe_Custo");
         // Each dialog is hidden before its row is cancelled, so it is no longer on screen when
         // the edit ends. The same order is kept for the occurrence and the attachment below.
         payables::F_Titulo_Pagar_Detalhe_Custo->Hide();
         custo.Cancel();
         // A new occurrence is shown here, not the stored one, so the dialog appears as it does
         // for an entry being added.
         w.Q_HistoricoOcorrencia->Insert();
         Foto(*payables::F_Titulo_Pagar_Detalhe_Ocorrencia, "F_Titulo_Pagar_Detalhe_Ocorrencia");
         payables::F_Titulo_Pagar_Detalhe_Ocorrencia->Hide();
         w.Q_HistoricoOcorrencia->Cancel();
         w.Q_TituloPagarAnexos->Edit();
         Foto(*payables::F_Titulo_Pagar_Detalhe_Anexos, "F_Titulo_Pagar_Detalhe_Anexos");
         payables::F_Titulo_Pagar_Detalhe_Anexos->Hide();
         w.Q_TituloPagarAnexos->Cancel();
         // The invoice page's two windows.
         auto* vencimentos = ui::CreateForm<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(&w);
         // The invoice key is set before the window is shown. The test does not open the due dates
         // query itself, yet counts its one row after the picture, so the key has to be there by
         // then.
         vencimentos->pb_Sequencial_Nota_Entrada = 7101;
         Foto(*vencimentos, "F_Titulo_Pagar_Vencimentos_Notas_Entrada");
         EXPECT_EQ(vencimentos->Q_VencimentosNotaEntrada->RecordCount(), 1);
         vencimentos->Free();
         auto* anexos = ui::CreateForm<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(&w);
         // Unlike the window before, this one gets its parameter and has its query opened by the
         // test before it is shown.
         anexos->Q_NotaEntradaAnexos->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsInteger(7101);
         anexos->Q_NotaEntradaAnexos->Open();
         Foto(*anexos, "F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
         // Only the invoice's key is passed, and two rows are expected: the seed puts one
         // attachment on the invoice and one on the title linked to it.
         EXPECT_EQ(anexos->Q_NotaEntradaAnexos->RecordCount(), 2);
         anexos->Free();
         // The title is still in edit from the list's button, so the change is given up before the
         // window closes and the modal call returns.
         w.Cancela();
         w.Close();
       },
       [&] { w.Close(); });
  lista->B_AlteraClick(lista->B_Altera);
  EXPECT_TRUE(mostrou) << "the change did not show the window";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
