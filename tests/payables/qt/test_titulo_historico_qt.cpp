// The title's payment history page and its printed history on real Qt widgets: a screenshot of each.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "tests/payables/ListaTitulo.h"
#include "forms/C_Preview.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/payables/qt/DadosTituloQt.h"
#include "tests/support/TestFiles.h"

namespace {

class TituloHistoricoQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Goes first because the title below refers to company 1, species 1 and supplier 10.
    testsupport::Exec(conn, payablesqt::kFornecedorDoTitulo);
    // Can run again over rows that are already there: keyed rows skip conflicts, and the payments
    // go in only when title 7201 has none. The title is worth 1500. Its first payment of 600 plus
    // 10 minus 5 matches the bank movement of 605; the second, of 400, is undone by the reversal
    // of 400 a day later.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo)
  VALUES (7101, 'PAGAMENTO', 1, 'B'), (7102, 'ESTORNO', 1, 'E') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia VALUES (7101, 237, '1234', 'Centro') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.conta_corrente VALUES (7101, 7101, '5555-1', 'Movimento', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, especie,
    documento, valor, conciliado)
  VALUES (7101, 7101, current_date - 9, 'CH', 'CH-55', 605, 1), (7102, 7101, current_date - 7, 'TED', 'TED-7', 400, 0),
         (7103, 7101, current_date - 6, 'EST', 'TED-7', 400, 0) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem)
  VALUES (7201, 10, current_date - 30, current_date - 10, current_date - 10, 1500, 'HIS-1', 1, 1, 1, 1,
          'VELOR_APP', 'D') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, acrescimo, desconto,
    codigo_tipo_baixa, sequencial_movimento_bancario, moeda_pagamento, estorno, usuario)
  SELECT 7201, current_date - p.dias, p.valor, p.acrescimo, p.desconto, p.tipo, p.movimento, 1, p.estorno, p.usuario
    FROM (VALUES (9, 600, 10, 5, 7101, 7101, 0, 'MARIA'), (7, 400, 0, 0, 7101, 7102, 0, 'JOSE'),
                 (6, 400, 0, 0, 7102, 7103, 1, 'JOSE'))
         AS p(dias, valor, acrescimo, desconto, tipo, movimento, estorno, usuario)
   WHERE NOT EXISTS (SELECT 1 FROM velor_fin.pagamento_titulo WHERE sequencial_titulo_pagar = 7201);
)SQL");
  }
  // Does not show the window, which is already on screen at both calls. The short wait lets Qt
  // process pending paint events before the picture is taken.
  std::string Foto(ui::Form& w, const std::string& nome) {
    QTest::qWait(30);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
    return path;
  }
  // Looks for the preview among the components the window owns. Null is a normal answer while the
  // print has not created one, so the caller can poll with it.
  static forms::TF_Preview* PreviewDe(ui::Form& w) {
    for (int i = 0; i < w.ComponentCount(); ++i)
      if (auto* p = dynamic_cast<forms::TF_Preview*>(w.Components(i))) return p;
    return nullptr;
  }
};

TEST_F(TituloHistoricoQt, TheHistoryPageAndItsPrintAsAPersonSeesThem) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  // No company is passed, so the helper leaves the list's EMPRESA parameter as it is.
  titulos_teste::PosicionaLista(*lista, 7201);
  payables::TF_Titulo_Pagar_Detalhe& w = *payables::F_Titulo_Pagar_Detalhe;
  bool pagina = false, previa = false;
  // Must be registered before the change is started at the end of the test, because that call
  // holds control while the window is modal. The last callback only closes the window, which lets
  // the call return; pagina then stays false and is reported.
  When([&] { QWidget* j = presenter.WindowOf(w); return j && j->isVisible(); },
       [&] {
         pagina = true;
         w.PageControl1->SetActivePage(w.TabSheet3);
         w.DBGrid1->SetFocus();
         // The reversal is listed as a row of its own beside the two payments.
         EXPECT_EQ(w.Q_Baixa->RecordCount(), 3);
         Foto(w, "F_Titulo_Pagar_Detalhe_Historico");
         // Nested and registered before the print button is clicked, since the preview keeps
         // control until it is closed. Being visible is not enough: the viewer must also have its
         // document, or the picture could show an empty page.
         When([&] {
                forms::TF_Preview* p = PreviewDe(w);
                QWidget* j = p ? presenter.WindowOf(*p) : nullptr;
                return j && j->isVisible() && p->Viewer.HasDocument();
              },
              [&] {
                previa = true;
                forms::TF_Preview& p = *PreviewDe(w);
                QApplication::processEvents();
                Foto(p, "F_Titulo_Pagar_Detalhe_Historico_Impressao");
                p.Close();
              },
              [&] {
                // The print may never have created a preview, so the pointer is tested here; the
                // callback above can dereference it because the condition has just found one.
                if (forms::TF_Preview* p = PreviewDe(w)) p->Close();
              });
         w.b_imprimir->Click();
         // The title was opened for change, so the change is given up before the window closes.
         w.Cancela();
         w.Close();
       },
       [&] { w.Close(); });
  lista->B_AlteraClick(lista->B_Altera);
  // The flags are read only now that the modal call has returned. They tell a window that never
  // appeared from checks that ran and passed.
  EXPECT_TRUE(pagina) << "the change did not show the window";
  EXPECT_TRUE(previa) << "the print showed no preview";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
