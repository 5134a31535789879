// The electronic-payment parameter window on real Qt widgets: one screenshot per tab.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TextosCabem.h"

namespace {

// Draws the parameter window and its three record dialogs with real Qt widgets over one set of
// parameter rows. Two tests save a picture of each tab or dialog and count its colours, so that a
// blank one fails; the third, under the alias TextosCabem, looks for texts that do not fit. The
// tests share the global window pointer that CreateForm fills. Before closing the window they
// cancel the datasets that may hold an edit.
class ParametroPagamentoQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Nothing is deleted here, unlike in the custody fixture: ON CONFLICT DO NOTHING leaves a row
    // already holding one of these keys with its own values. The banks, branches and accounts go
    // in before the parameter row that names them. That row has filtra_data_pagamento = 1, on
    // which the dialog test's locked check box depends.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia VALUES (901, 237, '0100', 'Centro') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9001, 901, '1111', 'Movimento') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.tipo_baixa VALUES (1, 'Débito em conta') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.historico_bancario VALUES (5, 'Pagamento fornecedor') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_movimento VALUES ('DB', 'Débito') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, quantidade_aprovacao, padrao,
  codigo_tipo_baixa, codigo_historico_bancario, codigo_especie_movimento, codigo_comunicacao, diretorio_arquivo_remessa,
  diretorio_arquivo_retorno, filtra_data_pagamento)
  VALUES (237, 9001, 2, 1, 1, 5, 'DB', 'EMP123', '/srv/pagfor/remessa', '/srv/pagfor/retorno', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome, envia_banco, aprova_pagamento)
  VALUES (1, 'ANA', 1, 1), (2, 'BRUNO', 0, 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_rh.parametro_pagamento_inss VALUES (1, '2100', 'Empresas em geral') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout,
  utiliza_similaridade, margem_valor) VALUES (5, 1, 'BR', 'CNAB500', 1, 2.5) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_dda_usuario VALUES (1, 5, 'ANA') ON CONFLICT DO NOTHING;
)SQL");
  }
};

TEST_F(ParametroPagamentoQt, EachTabAsAPersonSeesIt) {
  app().CreateForm(epayments::F_Parametro_Pagamento_Eletronico);
  epayments::TF_Parametro_Pagamento_Eletronico& w = *epayments::F_Parametro_Pagamento_Eletronico;
  ASSERT_NE(ShowAndWait(w), nullptr);
  ui::TabSheet* abas[] = {w.TabSheet1, w.TabSheet2, w.TabSheet3, w.TabSheet4};
  for (int i = 0; i < 4; ++i) {
    w.PageControl1->SetActivePage(abas[i]);
    const std::string path = testsupport::TestFile("F_Parametro_Pagamento_Eletronico_" + std::to_string(i + 1) + ".png");
    // Shown and waited for again after the page change, so that the picture is of the new tab and
    // not of the one before.
    ASSERT_NE(ShowAndWait(w), nullptr);
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
  EXPECT_TRUE(errors.empty());
  // Cancelled before Close, so that no edit of the DDA row is pending when the window goes away.
  w.Q_ParametrosDDA->Cancel();
  w.Close();
}

// Each record dialog over the window's current row, shown as the tab's "Modifica" shows it.
TEST_F(ParametroPagamentoQt, EachRecordDialogAsAPersonSeesIt) {
  app().CreateForm(epayments::F_Parametro_Pagamento_Eletronico);
  epayments::TF_Parametro_Pagamento_Eletronico& w = *epayments::F_Parametro_Pagamento_Eletronico;
  ASSERT_NE(ShowAndWait(w), nullptr);
  // The dialogs are shown directly, without passing through their tabs, so the test itself opens
  // the dataset behind the INSS dialog.
  w.Q_ParametroPagamentoINSS->Open();
  ui::Form* dialogos[] = {w.F_Detalhe, w.F_Detalhe_Banco, w.F_INSS};
  for (ui::Form* d : dialogos) {
    const std::string path = testsupport::TestFile(d->Name() + ".png");
    ASSERT_NE(ShowAndWait(*d), nullptr) << d->Name();
    // Called by hand because the dialog was not opened by the tab's button. It comes before the
    // picture, so that the picture has the overdue-titles box in its final state.
    if (d == w.F_Detalhe_Banco) w.F_Detalhe_Banco->AjustaTitulosVencidos();
    EXPECT_TRUE(presenter.SaveScreenshot(*d, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
    d->Hide();
  }
  // The row filters by payment date (filtra_data_pagamento = 1), and that locks the box that
  // permits overdue titles.
  EXPECT_FALSE(w.F_Detalhe_Banco->CkB_Permite_Titulos_Vencidos->Enabled());
  EXPECT_TRUE(errors.empty());
  w.Q_Parametro->Cancel();
  w.Q_ParametrosDDA->Cancel();
  w.Close();
}

using TextosCabem = ParametroPagamentoQt;

// The parameter window on every tab, and its record dialogs.
TEST_F(TextosCabem, NosParametrosEDialogos) {
  app().CreateForm(epayments::F_Parametro_Pagamento_Eletronico);
  epayments::TF_Parametro_Pagamento_Eletronico& w = *epayments::F_Parametro_Pagamento_Eletronico;
  ASSERT_NE(ShowAndWait(w), nullptr);
  // Goes by PageCount and not by a fixed list, so a tab added to the window is checked too.
  for (int i = 0; i < w.PageControl1->PageCount(); ++i) {
    w.PageControl1->SetActivePage(w.PageControl1->Pages(i));
    ASSERT_NE(ShowAndWait(w), nullptr);
    // The helper returns the texts that do not fit, so comparing with "" makes a failure print
    // them.
    EXPECT_EQ(testsupport::TextosQueNaoCabem(presenter, w), "") << w.PageControl1->Pages(i)->Name();
  }
  w.Q_ParametroPagamentoINSS->Open();
  // A braced list in a range-for needs one element type, so each dialog pointer is cast to the
  // common base.
  for (ui::Form* d : {static_cast<ui::Form*>(w.F_Detalhe), static_cast<ui::Form*>(w.F_Detalhe_Banco),
                      static_cast<ui::Form*>(w.F_INSS)}) {
    ASSERT_NE(ShowAndWait(*d), nullptr) << d->Name();
    EXPECT_EQ(testsupport::TextosQueNaoCabem(presenter, *d), "") << d->Name();
    d->Hide();
  }
  w.Q_Parametro->Cancel();
  w.Q_ParametrosDDA->Cancel();
  w.Close();
}

}  // namespace
