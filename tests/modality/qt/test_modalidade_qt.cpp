// The payment-modality window on real Qt widgets: one screenshot per family of bank tabs, on a new
// row whose bank and kind are those of the family.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "tests/payables/ListaTitulo.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/User.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

class ModalidadeQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Existing rows are kept as they are, so a test that changes a seeded value has to put it back
    // itself. The title's dates are relative to the current day, which keeps its due date 25 days
    // ahead whenever the tests run.
    testsupport::Exec(conn, R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice, cgc)
  VALUES (1, 'Matriz Comércio Ltda', 1, '11222333000181') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP') ON CONFLICT DO NOTHING;
INSERT INTO velor_ven.entidade VALUES (1, 'Aços Paulista', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
  (1, 'BANCO DO BRASIL', 'CNAB 240', 'S'), (237, 'BRADESCO', 'CNAB 240', 'S'), (341, 'ITAU', 'CNAB 240', 'S'),
  (399, 'HSBC', 'CNAB 240', 'S'), (41, 'BANRISUL', 'CNAB 240', 'S'), (637, 'SOFISA', 'CNAB 240', 'S'),
  (756, 'SICOOB', 'CNAB 240', 'S'), (33, 'SANTANDER', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade) VALUES
  (637, '45', 'Pix Transferência'), (637, '03', 'DOC'), (756, '16', 'DARF Normal'), (422, 'DOC', 'DOC'),
  (756, '11', 'Contas e Tributos com Código de Barras'), (637, '11', 'Contas e Tributos com Código de Barras')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.finalidade_pagamento_banco VALUES
  (637, 'DOC', '20', 'Pagamento a Fornecedores'), (637, 'TED', '5', 'Pagamento de Fornecedores'),
  (637, 'SERVICO', '01', 'Crédito em Conta') ON CONFLICT DO NOTHING;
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
  // The title list on title 7001 with its payment rows open; the modality window its title window made.
  modality::TF_Titulo_Pagar_Detalhe_Modalidade* AbreLinhas() {
    // The registration has to come before the list is created, because the title window makes the
    // modality window along the way. Without it the pointer returned below could be null, which
    // the callers check first.
    modality::RegistraJanela();
    auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
    payables::F_Titulo_Pagar = lista;
    titulos_teste::PosicionaLista(*lista, 7001);
    data::Query& m = *payables::F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
    m.Close();
    m.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(7001);
    m.Open();
    // The caller gets a plain pointer and must not delete it; the global smart pointer keeps the
    // ownership.
    return modality::F_Titulo_Pagar_Detalhe_Modalidade.get();
  }
};

TEST_F(ModalidadeQt, OneTabOfEachFamilyAsAPersonSeesIt) {
  auto* w = AbreLinhas();
  ASSERT_NE(w, nullptr);
  data::Query& m = *payables::F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
  // One row of the table is one screenshot: nome ends the file name, so it must be unique, and
  // banco, leiaute, codigo and descricao are what the window is given before it is shown.
  struct Familia {
    const char* nome;
    int banco;
    const char* leiaute;
    const char* codigo;
    const char* descricao;
    const char* pagina = nullptr;  // a page the person opens before the shot
  };
  // The layout counts as well as the bank: 237 appears with both CNAB 240 and PAGFOR. Kind codes
  // belong to their bank, so "45" is a Pix for 237, 341 and 637, while 422 uses the letters "DOC"
  // as its code.
  const Familia familias[] = {
      {"BancoDoBrasil_Tributo", 1, "CNAB 240", "18", "Tributo - DARF Simples"},
      {"BancoDoBrasil_Boleto", 1, "CNAB 240", "31", "Pagamento de Títulos de outros Bancos"},
      {"Bradesco240_Credito", 237, "CNAB 240", "01", "Crédito em Conta Corrente\t"},
      {"BradescoPagFor_DOC", 237, "PAGFOR", "03", "DOC - Documento Ordem de Crédito"},
      {"BradescoPagFor_DDA", 237, "PAGFOR", "30", "Rastreamento de Titulo (DDA)"},
      {"Bradesco240_Pix", 237, "CNAB 240", "45", "Pix Transferência", "TabPix"},
      {"HSBC_Poupanca", 399, "CNAB 240", "05", "Crédito em Conta Poupança"},
      {"Unibanco_Tributo", 409, "CNAB 240", "07", "Tributo - GPS (Guia da Previdência Social)"},
      {"Citibank_Cheque", 745, "CNAB 240", "073", "Cheque administrativo"},
      {"Itau_Pix", 341, "CNAB 240", "45", "PIX TRANSFERÊNCIA", "tbPIX"},
      {"HSBC_Credito", 399, "CNAB 240", "01", "Crédito Conta Corrente"},
      {"Banrisul", 41, "CNAB 240", "01", "Crédito em Conta Corrente"},
      {"Sofisa_Pix", 637, "CNAB 240", "45", "Pix Transferência"},
      {"Sofisa_DOC", 637, "CNAB 240", "03", "DOC"},
      {"Sicoob_Tributo", 756, "CNAB 240", "16", "DARF Normal"},
      {"Sicoob_Contas", 756, "CNAB 240", "11", "Contas e Tributos com Código de Barras"},
      {"Sofisa_Contas", 637, "CNAB 240", "11", "Contas e Tributos com Código de Barras"},
      {"Safra_Credito", 422, "CNAB 240", "DOC", "DOC"},
      {"Santander_Contas", 33, "CNAB 240", "11", "Pagamento de Contas e Tributos com Código de Barras"},
      {"Santander_Boleto", 33, "CNAB 240", "31", "Liquidação de Títulos outros Bancos"},
  };
  // Each family gets a new row, and the Hide and Cancel at the end of the pass leave the same
  // window and query ready for the next one.
  for (const Familia& f : familias) {
    SCOPED_TRACE(f.nome);
    m.Insert();
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(f.banco);
    m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(f.codigo);
    m.FieldByName("DESCRICAO_MODALIDADE").SetAsString(f.descricao);
    // The layout is set before the window is shown, so that it opens with the bank, kind and
    // layout of the family already in place.
    w->leiaute_pagfor = f.leiaute;
    // A window that does not show ends the whole test, not just this family; the trace above names
    // the family that failed.
    ASSERT_NE(ShowAndWait(*w), nullptr);
    if (f.pagina) {
      // The page is found by its component name. The cast to a reference throws std::bad_cast if
      // the component found is not a tab sheet, so a wrong name type cannot pass unnoticed.
      ui::User().Click(dynamic_cast<ui::TabSheet&>(*w->FindComponent(f.pagina)));
      // The page change has to be processed before the picture is taken, or the shot could still
      // show the previous page.
      QCoreApplication::processEvents();
    }
    const std::string path = testsupport::TestFile(std::string("F_Titulo_Pagar_Detalhe_Modalidade_") + f.nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(*w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
    w->Hide();
    m.Cancel();
  }
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// The slip page's field grid after a barcode is cut: five panels drawn, a click on the third moves to
// its line.
TEST_F(ModalidadeQt, TheSlipPagesFieldGridAsAPersonSeesIt) {
  auto* w = AbreLinhas();
  ASSERT_NE(w, nullptr);
  data::Query& m = *payables::F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
  m.Insert();
  m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(1);
  m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("31");
  m.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Pagamento de Títulos de outros Bancos");
  w->leiaute_pagfor = "CNAB 240";
  ASSERT_NE(ShowAndWait(*w), nullptr);
  m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
  // The barcode type's id is read from the database instead of being written here, so the test
  // does not depend on how the ids were numbered.
  m.FieldByName("ID_TIPO_CODBAR").SetAsString(testsupport::Scalar(
      conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1"));
  ui::User user;
  // The 44 digits are the barcode itself, not the 47-digit typed line used in the scrolling test;
  // Enter hands them over to be cut into fields.
  user.Type(*w->edtCodBarBB, "00193373700000001000500940144816060680935031");
  user.Key(*w->edtCodBarBB, "Enter");
  QCoreApplication::processEvents();
  // More than five lines are needed so that the five panels are all filled and the third one
  // exists to be clicked.
  ASSERT_GT(w->Q_Grid->RecordCount(), 5);
  QWidget* grade = presenter.WidgetOf(*w->dbgCampoBoletoBB);
  ASSERT_NE(grade, nullptr);
  // Two panel heights skip panels 0 and 1, and 8 more pixels land inside the third panel.
  QTest::mouseClick(grade, Qt::LeftButton, {}, QPoint(100, w->dbgCampoBoletoBB->PanelHeight() * 2 + 8));
  QCoreApplication::processEvents();
  // Records count from 1 and panels from 0, so the third line is record 3 on panel 2 while the
  // grid is not scrolled.
  EXPECT_EQ(w->Q_Grid->RecNo(), 3);
  EXPECT_EQ(w->dbgCampoBoletoBB->ActivePanel(), 2);
  const std::string path = testsupport::TestFile("F_Titulo_Pagar_Detalhe_Modalidade_BancoDoBrasil_Campos.png");
  EXPECT_TRUE(presenter.SaveScreenshot(*w, path));
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  w->Hide();
  m.Cancel();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// The typed line's eight field lines on five panels: a scroll bar, the keys typed in the panel's edit
// carry the line and the panels down to the due-date factor, which is edited there and saved.
TEST_F(ModalidadeQt, TheSlipPagesFieldGridScrollsToEveryLine) {
  // The typed line ends in 0000000100, an amount of 1.00, so the title is given the same value.
  // The fixture would not restore 1520, as its insert skips an existing title; the end of the test
  // does.
  testsupport::Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 1 WHERE sequencial_titulo_pagar = 7001");  // the slip's
  auto* w = AbreLinhas();
  ASSERT_NE(w, nullptr);
  payables::TF_Titulo_Pagar_Detalhe& d = *payables::F_Titulo_Pagar_Detalhe;
  const std::string tipo = testsupport::Scalar(
      conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  const std::string path = testsupport::TestFile("F_Titulo_Pagar_Detalhe_Modalidade_BancoDoBrasil_Linha.png");
  bool visto = false;
  ui::User user;
  // The person's part; the window is closed after it whatever it found.
  auto usa = [&] {
         visto = true;
         user.Type(*w->DBEdit2, "1");
         // Tab leaves the bank's edit, so the bank is taken before a kind is chosen from the list.
         user.Key(*w->DBEdit2, "Tab");
         user.Choose(*w->dbFormaLancamento, "Pagamento de Títulos de outros Bancos");
         d.Q_Titulo_Modalidade->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
         d.Q_Titulo_Modalidade->FieldByName("ID_TIPO_CODBAR").SetAsString(tipo);
         // The layout must be switched before typing, because the 47 digits that follow are a
         // typed line and not a barcode.
         user.Choose(*w->rgTipoLayoutBB, "Linha Digitável");
         user.Type(*w->edtCodBarBB, "00190500954014481606906809350314337370000000100");
         user.Key(*w->edtCodBarBB, "Tab");
         QCoreApplication::processEvents();
         ui::DBCtrlGrid& g = *w->dbgCampoBoletoBB;
         ASSERT_EQ(g.LineCount(), 8);
         QWidget* grade = presenter.WidgetOf(g);
         auto* barra = grade->findChild<QScrollBar*>();
         ASSERT_NE(barra, nullptr);
         EXPECT_TRUE(barra->isVisible());
         EXPECT_EQ(barra->minimum(), 1);
         EXPECT_EQ(barra->maximum(), 4);
         // QRect's right() is the last pixel inside the rectangle, hence the width less one.
         EXPECT_LE(barra->geometry().right(), grade->width() - 1);
         auto* valor = qobject_cast<QLineEdit*>(presenter.WidgetOf(*w->dbeCampoBoletoBB));
         ASSERT_NE(valor, nullptr);
         EXPECT_LE(valor->parentWidget()->width(), barra->x()) << "the panels end where the bar begins";
         QTest::mouseClick(valor, Qt::LeftButton);
         QCoreApplication::processEvents();
         // The arrow keys below act on the grid through this edit, so the focus has to be there
         // first.
         ASSERT_EQ(w->ActiveControl(), w->dbeCampoBoletoBB);
         data::MemDataSet& linhas = *w->Q_Grid;
         for (int r = 2; r <= 7; ++r) QTest::keyClick(valor, Qt::Key_Down);
         QCoreApplication::processEvents();
         ASSERT_EQ(linhas.FieldByName("NOME_CAMPO").AsString(), "FATOR_VENCIMENTO");
         EXPECT_EQ(g.ActivePanel(), 4);
         EXPECT_EQ(barra->value(), 3) << "the bar shows the top line";
         // One edit serves the current line and moves with it: panel 4 starts four panel heights
         // down.
         EXPECT_EQ(valor->parentWidget()->y(), 4 * g.PanelHeight()) << "the edit moved to the last panel";
         EXPECT_TRUE(valor->isVisible());
         EXPECT_EQ(valor->text(), "3737");
         QTest::keyClick(valor, Qt::Key_End);
         // Four backspaces from the end remove the whole of "3737", so that "4000" replaces it
         // instead of being added to it.
         for (int i = 0; i < 4; ++i) QTest::keyClick(valor, Qt::Key_Backspace);
         QTest::keyClicks(valor, "4000");
         // The picture is taken before the line is left, while the edit with the new factor is
         // still on the last panel.
         EXPECT_TRUE(presenter.SaveScreenshot(*w, path));
         // Moving off the line is what carries the edited text into the payment row, as the next
         // check shows.
         QTest::keyClick(valor, Qt::Key_Up);
         EXPECT_EQ(d.Q_Titulo_Modalidade->FieldByName("FATOR_VENCIMENTO").AsString(), "4000");
         // The bar moves the panels: at the top, the current line is the last one shown.
         barra->setValue(1);
         QCoreApplication::processEvents();
         EXPECT_EQ(g.TopLine(), 1);
         EXPECT_EQ(linhas.RecNo(), 5);
         EXPECT_EQ(valor->parentWidget()->y(), 4 * g.PanelHeight());
         // Saving is the last step, and the stored factor is read from the database once the
         // window has closed.
         user.Click(*w->B_Grava);
  };
  ASSERT_NE(ShowAndWait(d), nullptr);
  user.Click(*d.TabSheet4);
  // The title is put in edit state before the payment button is pressed, as it is in the other
  // test that opens the window from this page.
  payables::F_Titulo_Pagar->Q_TituloPagar->Edit();
  // The callback is in place before the click on SpeedButton1, because that click does not return
  // until the modal window is closed.
  When([&] { QWidget* j = presenter.WindowOf(*w); return j && j->isVisible(); },
       [&] {
         usa();
         // A window already closed by saving needs nothing more. Otherwise a step failed midway,
         // and the row is cancelled and the window closed so that the click can return and the
         // test end.
         if (!w->Visible()) return;
         d.Q_Titulo_Modalidade->Cancel();
         w->SetModalResult(ui::mrCancel);
       },
       [&] { ADD_FAILURE() << "the window never showed"; });
  user.Click(*d.SpeedButton1);
  EXPECT_TRUE(visto);
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT fator_vencimento FROM velor_fin.titulo_pagar_modalidade "
                                      "WHERE sequencial_titulo_pagar = 7001"),
            "4000");
  // The payment row was really saved, so it is deleted and the title's value restored, leaving
  // title 7001 as the fixture seeds it.
  testsupport::Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 7001;"
                          "UPDATE velor_fin.titulo_pagar SET valor = 1520 WHERE sequencial_titulo_pagar = 7001");
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  d.Hide();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// The kind lists of the banks whose kinds come from the database drop down eight rows before they scroll.
TEST_F(ModalidadeQt, TheDatabaseBanksKindListsDropDownEightRows) {
  auto* w = AbreLinhas();
  ASSERT_NE(w, nullptr);
  data::Query& m = *payables::F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
  m.Insert();
  m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(756);
  ASSERT_NE(ShowAndWait(*w), nullptr);
  // The window is shown once, for bank 756, yet the lists of all four banks are checked: their
  // widgets must exist even on pages that are not in front.
  for (ui::DBLookupComboBox* c :
       {w->cmbBanrisulModalidade, w->cmbSafraModalidade, w->cmbSofisaModalidade, w->DBLkC_ModalidadeSicoob}) {
    // The cast gives null for a missing widget or one of another class, and the assert then names
    // the list.
    auto* combo = qobject_cast<QComboBox*>(presenter.WidgetOf(*c));
    ASSERT_NE(combo, nullptr) << c->Name();
    EXPECT_EQ(combo->maxVisibleItems(), 8) << c->Name();
  }
  w->Hide();
  m.Cancel();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// Opened by the title window's "Adiciona" on its payment page, a bank slip of Banco do Brasil typed in.
TEST_F(ModalidadeQt, OpenedFromTheTitlesPaymentPage) {
  modality::RegistraJanela();
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  titulos_teste::PosicionaLista(*lista, 7001);
  payables::TF_Titulo_Pagar_Detalhe& d = *payables::F_Titulo_Pagar_Detalhe;
  d.Q_Titulo_Modalidade->Close();
  d.Q_Titulo_Modalidade->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(7001);
  d.Q_Titulo_Modalidade->Open();
  ASSERT_NE(ShowAndWait(d), nullptr);
  ui::User user;
  user.Click(*d.TabSheet4);
  lista->Q_TituloPagar->Edit();
  auto* w = modality::F_Titulo_Pagar_Detalhe_Modalidade.get();
  ASSERT_NE(w, nullptr);
  const std::string path = testsupport::TestFile("F_Titulo_Pagar_Detalhe_Modalidade_FromTitle.png");
  bool mostrou = false;
  // The zero timer fires once the modal window's event loop runs. The lambda may capture locals by
  // reference because the click below holds this function until the window is closed.
  QTimer::singleShot(0, [&] {
    // Only recorded here and checked after the click, so that a failed check cannot leave the
    // modal window open.
    mostrou = w->Visible() && w->Modal();
    user.Type(*w->DBEdit2, "1");
    user.Key(*w->DBEdit2, "Tab");
    user.Choose(*w->dbFormaLancamento, "Pagamento de Títulos de outros Bancos");
    user.Type(*w->edtCodBarBB, "00193373700000001000500940144816060680935031");
    QCoreApplication::processEvents();
    EXPECT_TRUE(presenter.SaveScreenshot(*w, path));
    // The unposted row is cancelled before the exit button is pressed, so the window is left with
    // no pending payment.
    d.Q_Titulo_Modalidade->Cancel();
    user.Click(*w->B_Sair);
  });
  user.Click(*d.SpeedButton1);
  EXPECT_TRUE(mostrou) << "the payment page's button shows the window modally";
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  d.Hide();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
