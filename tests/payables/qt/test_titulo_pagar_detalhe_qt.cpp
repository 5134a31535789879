// The title's record window on real Qt widgets: one screenshot of each main page.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "tests/payables/ListaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TextosCabem.h"

namespace {

// Opens the record window of one stored title and looks at its pages as drawn. SetUp stores title
// 7001 together with a cost line and a payment. One test walks a chosen set of pages and saves an
// image of each; the other, under an alias of the same fixture, walks the pages by index and then
// four search dialogs, asking a helper for texts that do not fit. Both reach the record window
// through the list form, which has to be created and positioned first.
class TituloDetalheQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Rows go in with the referenced ones first: the title needs its supplier, company and kind,
    // and the cost line and payment carry its key. The cost line of 1520 equals the title's value,
    // while the payment of 500 covers part of it.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz Comércio Ltda', 1)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP') ON CONFLICT DO NOTHING;
INSERT INTO velor_ven.entidade VALUES (1, 'Aços Paulista', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, situacao, id_entidade)
  VALUES (10, 'Aços Paulista Ltda', 'Aços', '11.222.333/0001-81', 'A', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, multa, juros_multa, numero_titulo, sequencial_especie_titulo,
    codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem, observacao)
  VALUES (7001, 10, current_date - 5, current_date + 25, current_date + 25, 1520, 30.4, 2, '000123/1', 1, 1, 1, 1,
          'VELOR_APP', 'D', 'Peças de reposição do forno 2') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.custo_titulo_pagar VALUES (7001, 7001, 310, 12, 100, 1520) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, moeda_pagamento)
  VALUES (7001, current_date - 1, 500, 1);
)SQL");
  }
};

TEST_F(TituloDetalheQt, EachMainPageAsAPersonSeesIt) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7001);
  // The test does not build this window itself: it takes it from the global pointer once the list
  // form exists.
  payables::TF_Titulo_Pagar_Detalhe& w = *payables::F_Titulo_Pagar_Detalhe;
  w.AtivaOuDesativa = false;
  ASSERT_NE(ShowAndWait(w), nullptr);
  // The second item becomes part of the file name, so each must differ or one page's image would
  // overwrite another's.
  const std::pair<ui::TabSheet*, const char*> paginas[] = {
      {w.TabSheet1, "Documento"}, {w.TabSheet2, "Distribuicao"}, {w.tbFavorecido, "Favorecido"},
      {w.TabSheet4, "Modalidade"}, {w.TabSheet3, "Historico"},   {w.TabSheet5, "Ocorrencias"}};
  for (const auto& [pagina, nome] : paginas) {
    w.PageControl1->SetActivePage(pagina);
    const std::string path = testsupport::TestFile(std::string("F_Titulo_Pagar_Detalhe_") + nome + ".png");
    // Shown and waited for again after the page change, so that the capture below comes after the
    // new page has had time to appear.
    ASSERT_NE(ShowAndWait(w), nullptr);
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    // The saved file is read back: a blank page, or one in a few flat colours, does not get past 8
    // distinct colours.
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  w.Close();
}

using TextosCabem = TituloDetalheQt;

// The title's record window on every page, and the search dialogs its lookups open.
TEST_F(TextosCabem, NoTituloENasPesquisas) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7001);
  payables::TF_Titulo_Pagar_Detalhe& w = *payables::F_Titulo_Pagar_Detalhe;
  w.AtivaOuDesativa = false;
  ASSERT_NE(ShowAndWait(w), nullptr);
  // Goes by index up to PageCount, so a page added to the window later is checked without a change
  // here.
  for (int i = 0; i < w.PageControl1->PageCount(); ++i) {
    w.PageControl1->SetActivePage(w.PageControl1->Pages(i));
    ASSERT_NE(ShowAndWait(w), nullptr);
    // The helper returns text describing what does not fit, so comparing with an empty string
    // prints the offenders on failure.
    EXPECT_EQ(testsupport::TextosQueNaoCabem(presenter, w), "") << w.PageControl1->Pages(i)->Name();
  }
  w.Close();
  // The dialogs are built directly, with the application passed to each constructor, and are
  // hidden rather than deleted after their check.
  ui::Form* pesquisas[] = {new forms::TF_PesquisaGlobal(&app()), new forms::TF_PesquisaGlobal2(&app()),
                           new forms::TF_PesquisaGlobal5(&app()), new forms::TF_PesquisaGlobal5Report(&app())};
  for (ui::Form* p : pesquisas) {
    ASSERT_NE(ShowAndWait(*p), nullptr) << p->Name();
    EXPECT_TRUE(presenter.SaveScreenshot(*p, testsupport::TestFile(p->Name() + ".png")));
    EXPECT_EQ(testsupport::TextosQueNaoCabem(presenter, *p), "") << p->Name();
    p->Hide();
  }
}

}  // namespace
