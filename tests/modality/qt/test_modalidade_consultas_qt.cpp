// The payment-modality window's bank look-ups on real Qt widgets: the Banco do Brasil slip page with
// its favoured bank, search and registry buttons and the bank's name, then the bank registry opened
// over it from the registry button.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <filesystem>

#include "tests/payables/ListaTitulo.h"
#include "bank/U_Banco.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

class ConsultasQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // The rights table is emptied and refilled, so exactly one rights row remains, while the other
    // inserts leave a row that already exists untouched. Rows come after those they refer to:
    // supplier 10 names bank 341, and title 7001 names supplier 10.
    testsupport::Exec(conn, R"SQL(
DELETE FROM velor.direito_usuario;
INSERT INTO velor.direito_usuario VALUES ('velor_app', 0, 0, 0);
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice, cgc)
  VALUES (1, 'Matriz Comércio Ltda', 1, '11222333000181') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP') ON CONFLICT DO NOTHING;
INSERT INTO velor_ven.entidade VALUES (1, 'Aços Paulista', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
  (1, 'BANCO DO BRASIL', 'CNAB 240', 'S'), (341, 'ITAU UNIBANCO S.A.', 'CNAB 240', 'S') ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, situacao, id_entidade,
    codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente)
  VALUES (10, 'Aços Paulista Ltda', 'Aços', '60701190000104', 'A', 1, 341, 1234, '5', 98765, '4')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem)
  VALUES (7001, 10, current_date - 5, current_date + 25, current_date + 25, 1520, '000123/1', 1, 1, 1, 1,
          'VELOR_APP', 'D') ON CONFLICT DO NOTHING;
)SQL");
  }
};

TEST_F(ConsultasQt, TheSlipPagesBankLookupAndTheRegistryOverTheWindow) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7001);
  // Nothing in the test creates the title window by name, so this dereference relies on the steps
  // above having made it.
  payables::TF_Titulo_Pagar_Detalhe& d = *payables::F_Titulo_Pagar_Detalhe;
  auto* w = modality::F_Titulo_Pagar_Detalhe_Modalidade.get();
  // The modality window may not exist at this point, since this test does not call RegistraJanela;
  // it is then created here on the title window.
  if (!w) w = ui::CreateForm<modality::TF_Titulo_Pagar_Detalhe_Modalidade>(&d, d);
  data::Query& m = *d.Q_Titulo_Modalidade;
  // The query is closed before its parameter changes and reopened, so that its rows are those of
  // title 7001.
  m.Close();
  m.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(7001);
  m.Open();
  // The row stays unposted while the window is used and is cancelled at the end of the test.
  m.Insert();
  m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(1);
  m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("31");
  m.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Pagamento de Títulos de outros Bancos");
  m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
  w->leiaute_pagfor = "CNAB 240";
  QWidget* janela = ShowAndWait(*w);
  ASSERT_NE(janela, nullptr);
  // The exit handler is called directly, without moving the focus; it has to turn supplier bank
  // 341 into the name seeded in SetUp.
  w->BancoBoletoExit(w->dbtCodBancoFornBB);
  EXPECT_EQ(w->lblBancoForn->Caption(), "ITAU UNIBANCO S.A.");
  const std::string path = testsupport::TestFile("F_Titulo_Pagar_Detalhe_Modalidade_ConsultaBanco.png");
  EXPECT_TRUE(presenter.SaveScreenshot(*w, path));
  // A blank or barely painted window has few colours, so more than 8 tells that its controls were
  // drawn.
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;

  // The registry, modal over the window: both pictured together, the registry where it shows.
  const std::string sobre = testsupport::TestFile("F_Banco_SobreModalidade.png");
  bool viu = false;
  // This is set up before cadBancoClick, because the modal registry holds that call until it
  // closes. The condition tests the form, then its window, then visibility, so a form not yet
  // created is not dereferenced.
  When([&] { return bank::F_Banco && presenter.WindowOf(*bank::F_Banco) && presenter.WindowOf(*bank::F_Banco)->isVisible(); },
       [&] {
         viu = true;
         QWidget* registro = presenter.WindowOf(*bank::F_Banco);
         QImage fundo = janela->grab().toImage();
         QPainter p(&fundo);
         p.drawImage(QPoint(80, 120), registro->grab().toImage());
         // The painter must let go of the image before it is saved.
         p.end();
         EXPECT_TRUE(fundo.save(QString::fromStdString(sobre)));
         EXPECT_GT(bank::F_Banco->MainTable->RecordCount(), 1);
         // Closing the registry lets cadBancoClick return and the test go on.
         bank::F_Banco->Close();
       },
       [&] { ADD_FAILURE() << "the registry did not show"; });
  w->cadBancoClick(w->cadBanco);
  // Fails when the click returned without the callback having run.
  EXPECT_TRUE(viu);
  w->Hide();
  m.Cancel();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
