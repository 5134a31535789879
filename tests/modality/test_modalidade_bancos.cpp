// The banks whose kinds come from the database (Banrisul, Safra, Sofisa, Sicoob), through a person's
// hands against the real server: the page each kind shows and what it enables, what a new or a stored
// row gets written and cleared; the tax payment codes and their searches; the detail defaults and the
// collection pages' clear buttons.

#include <libpq-fe.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "platform/data/Query.h"
#include "platform/ui/Properties.h"
#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

// Adds the four banks whose kinds are rows of a table, and the search form, to the window fixture.
// Each test then works through a new or a stored row of the title opened at the end of SetUp.
class Bancos : public Modalidade {
 protected:
  // The base SetUp comes first, because the connection and the application used below are not
  // prepared in this class.
  void SetUp() override {
    Modalidade::SetUp();
    // The search form hangs on a global pointer, so it is created only while that pointer is null.
    if (!frame::F_PesquisaGlobal) app.CreateForm(frame::F_PesquisaGlobal);
    // The kind, purpose and INSS tables are emptied first, so the lists hold just these rows. The
    // bank table is only added to, which leaves the banks that other tests use, such as 399 and
    // 745, in place. Purposes are registered for Sofisa alone: 20 for DOC, 5 for TED and 01 for
    // the service.
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.modalidade_pagamento_banco; DELETE FROM velor_fin.finalidade_pagamento_banco;
      DELETE FROM velor_rh.parametro_pagamento_inss;
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (41, 'BANRISUL', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S'), (637, 'SOFISA', 'CNAB 240', 'S'),
        (756, 'SICOOB', 'CNAB 240', 'S');
      INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade) VALUES
        (41, '01', 'Crédito em Conta Corrente'), (41, '03', 'DOC'), (41, '05', 'Crédito em Poupança'),
        (41, '10', 'Ordem de Pagamento'), (41, '30', 'Títulos do Próprio Banco'), (41, '45', 'Transferência PIX'),
        (41, '11', 'Contas e Tributos com Código de Barras'), (41, '16', 'DARF Normal'), (41, '17', 'GPS'),
        (422, 'CC', 'Crédito em Conta'), (422, 'DOC', 'DOC'), (422, 'TED', 'TED'),
        (422, 'CHQ', 'Cheque Administrativo'), (422, 'COB', 'Cobrança de Outros Bancos'),
        (637, '01', 'Crédito em Conta Corrente'), (637, '03', 'DOC'), (637, '41', 'TED Outra Titularidade'),
        (637, '30', 'Títulos do Próprio Banco'), (637, '11', 'Contas e Tributos com Código de Barras'),
        (637, '16', 'DARF Normal'), (637, '22', 'GARE SP ICMS'), (637, '45', 'Pix Transferência'),
        (637, '47', 'Pix QR-CODE'),
        (756, '01', 'Crédito em Conta Corrente'), (756, '03', 'DOC'), (756, '31', 'Títulos de Outros Bancos'),
        (756, '11', 'Contas e Tributos com Código de Barras'), (756, '16', 'DARF Normal'), (756, '17', 'GPS'),
        (756, '18', 'DARF Simples');
      INSERT INTO velor_fin.finalidade_pagamento_banco VALUES
        (637, 'DOC', '20', 'Pagamento a Fornecedores'), (637, 'TED', '5', 'Pagamento de Fornecedores'),
        (637, 'SERVICO', '01', 'Crédito em Conta');
      INSERT INTO velor_rh.parametro_pagamento_inss VALUES
        (501, '2100', 'Empresas em Geral CNPJ'), (502, '2631', 'Contribuição Retida sobre NF');
    )SQL");
    // Opened after the inserts, so whatever the title reads on opening already finds them.
    AbreTitulo(101);
  }

  // A new row of that bank and kind (by the kind's description in the bank's list).
  void NovaDoBanco(const std::string& banco, const std::string& combo, const std::string& tipo,
                   const std::function<void()>& script) {
    // The script runs inside NovaLinha, while the row is still being edited. The bank is typed
    // before the kind, because the kind's combo belongs to that bank's tab and lists that bank's
    // kinds. An empty tipo skips the pick and leaves the row with the kind it came with.
    NovaLinha([&] {
      Banco(banco);
      if (!tipo.empty()) user.Choose(Ctl(combo.c_str()), tipo);
      script();
    });
  }
  // The cast is to a reference, so a component that is not a control throws std::bad_cast instead
  // of giving an empty caption.
  std::string Legenda(const std::string& n) { return dynamic_cast<ui::Control&>(*w->FindComponent(n)).Caption(); }
  // A page counts as shown only if it is the active one, its tab is visible and the page control
  // around it is visible too. The last part matters because an empty kind hides the whole page
  // control, which says nothing about which page is active inside it.
  bool Ativa(const std::string& pagina) {
    auto& aba = dynamic_cast<ui::TabSheet&>(*w->FindComponent(pagina));
    return aba.PageControl()->ActivePage() == &aba && aba.TabVisible() && aba.PageControl()->Visible();
  }
  // Modal scripts are handed a plain ui::Form, so they reach the query, the buttons and the search
  // box through this typed reference to the same global form.
  forms::TF_PesquisaGlobal& Pesquisa() { return *frame::F_PesquisaGlobal; }
};

// Names of the kind combos, one for each of the four banks, as NovaDoBanco looks them up.
constexpr const char* kSofisa = "cmbSofisaModalidade";
constexpr const char* kBanrisul = "cmbBanrisulModalidade";
constexpr const char* kSafra = "cmbSafraModalidade";
constexpr const char* kSicoob = "DBLkC_ModalidadeSicoob";

// One pick and all that must follow from it. An empty list checks nothing, so a case names only
// what sets its kind apart.
struct Caso {
  std::string banco, combo, tipo;
  std::string pagina;  // the page shown
  std::vector<std::string> visiveis, ocultos, habilitados, desabilitados;
  std::vector<std::pair<std::string, std::string>> legendas;
  std::vector<std::pair<std::string, std::string>> campos;  // "" for null or empty
};

TEST_F(Bancos, ANewRowShowsThePageOfItsKindsGroupAndGetsItsFixedValues) {
  // The reference number and payment code controls of Sofisa's tax page. DARF Normal must show all
  // four and GARE SP ICMS must hide them, although both kinds use the same page.
  const std::vector<std::string> refSofisa = {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
                                              "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"};
  // The kind fixes the clearing chamber or leaves it to the person: on Sofisa DOC writes 700 and
  // TED writes 018, each with the radio group locked, while a credit to current account empties
  // the field and unlocks the group. Sofisa's 20, 5 and 01 equal the purposes registered in SetUp;
  // slip and tax kinds get purpose 3 instead. Banrisul's payment order is expected with TED
  // purpose 5, although SetUp registers no purpose for bank 41.
  const std::vector<Caso> casos = {
      {"637", kSofisa, "DOC", "tabSofisaContaCorrente", {"pnlSofisaFavorecido"}, {"tabSofisaTT", "tabSofisaPIX"}, {},
       {"rgpSofisaCamaraCompensacao"}, {},
       {{"CODIGO_COMPENSACAO", "700"}, {"FINALIDADE_TED", "5"}, {"FINALIDADE_DOC", "20"}, {"COMP_TIPO_SERVICO", "01"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"TIPO_CONTRIBUINTE", ""}}},
      {"637", kSofisa, "Crédito em Conta Corrente", "tabSofisaContaCorrente", {}, {}, {"rgpSofisaCamaraCompensacao"},
       {}, {}, {{"CODIGO_COMPENSACAO", ""}, {"FINALIDADE_DOC", "20"}}},
      {"637", kSofisa, "TED Outra Titularidade", "tabSofisaContaCorrente", {}, {}, {}, {"rgpSofisaCamaraCompensacao"},
       {}, {{"CODIGO_COMPENSACAO", "018"}}},
      {"637", kSofisa, "Títulos do Próprio Banco", "tabSofisaTT", {}, {"tabSofisaContaCorrente"}, {}, {}, {},
       {{"FINALIDADE_DOC", "3"}, {"CODIGO_COMPENSACAO", ""}, {"FINALIDADE_TED", ""}, {"TIPO_CONTRIBUINTE", ""}}},
      {"637", kSofisa, "Contas e Tributos com Código de Barras", "tabSofisaContasTributosComCodigoBarras", {}, {}, {},
       {}, {}, {{"TIPO_PESSOA_FAVORECIDO", "J"}, {"TIPO_CONTRIBUINTE", "2"}}},
      {"637", kSofisa, "DARF Normal", "tabSofisaTributo", refSofisa, {"pnlSofisaFavorecido"}, {}, {},
       {{"LblExercicioSofisa", "Exercício (DDMMAAAA)"}}, {{"FINALIDADE_DOC", "3"}, {"CODIGO_COMPENSACAO", ""}}},
      {"637", kSofisa, "GARE SP ICMS", "tabSofisaTributo", {}, refSofisa, {}, {},
       {{"LblExercicioSofisa", "Exercício (MMAAAA)"}}, {{"FINALIDADE_DOC", "3"}}},
      {"637", kSofisa, "Pix Transferência", "tabSofisaPIX", {}, {"tabSofisaContaCorrente"},
       {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix"}, {"edt_sofisa_pix_qrcode"}, {},
       {{"FINALIDADE_DOC", "01"}, {"CHAVE_PIX", ""}, {"CODIGO_BANCO_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}}},
      {"637", kSofisa, "Pix QR-CODE", "tabSofisaPIX", {}, {}, {"edt_sofisa_pix_qrcode"},
       {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix"}, {}, {{"FINALIDADE_DOC", "01"}}},
      {"41", kBanrisul, "Crédito em Poupança", "tabBanrisulContaCorrente", {"PnlBanrisulFavorecido"}, {}, {},
       {"rgpBanrisulCamaraCompensacao", "pnlBanrisulPix"}, {}, {{"CODIGO_COMPENSACAO", "700"}}},
      {"41", kBanrisul, "Ordem de Pagamento", "tabBanrisulContaCorrente", {}, {}, {}, {"rgpBanrisulCamaraCompensacao"},
       {}, {{"CODIGO_COMPENSACAO", "018"}, {"FINALIDADE_TED", "5"}}},
      {"41", kBanrisul, "Transferência PIX", "tabBanrisulContaCorrente", {},
       {}, {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"},
       {"rgpBanrisulCamaraCompensacao"}, {},
       {{"CODIGO_COMPENSACAO", "009"}, {"CHAVE_PIX", "financeiro@acos.com.br"}, {"TIPO_CHAVE", "02"},
        {"CODIGO_BANCO_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}}},
      {"41", kBanrisul, "GPS", "tabBanrisulTributo", {}, {"lblBanrisulTributoCodPagamento", "PnlBanrisulFavorecido"},
       {}, {}, {{"LblExercicioBanrisul", "Exercício (MMAAAA)"}}, {{"FINALIDADE_DOC", "3"}}},
      {"422", kSafra, "Cheque Administrativo", "tabSafraContaCorrente", {"PnlSafraFavorecido"},
       {"pnlSafraCamaraCompensacao"}, {}, {}, {{"tabSafraContaCorrente", "Cheque Administrativo"}},
       {{"TIPO_DOCUMENTO", "OUT"}, {"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"FINALIDADE_DOC", ""}}},
      {"422", kSafra, "TED", "tabSafraContaCorrente", {"pnlSafraCamaraCompensacao"}, {}, {},
       {"rgpSafraCamaraCompensacao"}, {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"}},
       {{"CODIGO_COMPENSACAO", "02"}, {"TIPO_DOCUMENTO", "OUT"}}},
      {"422", kSafra, "Cobrança de Outros Bancos", "tabSafraTitulo", {}, {}, {}, {},
       {{"tabSafraTitulo", "Liquidação de cobrança"}}, {{"ID_TIPO_CODBAR", ""}, {"FINALIDADE_DOC", ""}}},
      {"756", kSicoob, "DOC", "TbSCreditoCCSicoob", {}, {}, {}, {"cxDBRadioGroup28"}, {},
       {{"CODIGO_COMPENSACAO", "700"}, {"COMP_TIPO_SERVICO", "01"}}},
      {"756", kSicoob, "Títulos de Outros Bancos", "TbSDupBancariaSicoob", {}, {}, {}, {}, {},
       {{"FINALIDADE_DOC", "3"}}},
      {"756", kSicoob, "DARF Simples", "TbSTributoSicoob", {}, {"Label310", "Edt_CodigoPagamentoSicoob"}, {}, {},
       {{"LblExercicioSicoob", "Exercício (DDMMAAAA)"}}, {}},
  };
  // Each case makes its own new row, so values written for one kind cannot reach the next.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco + " " + c.tipo);
    NovaDoBanco(c.banco, c.combo, c.tipo, [&] {
      // Checked inside the script, while the row is open and its page is on the screen.
      EXPECT_TRUE(Ativa(c.pagina)) << c.pagina;
      for (const std::string& n : c.visiveis) EXPECT_TRUE(Visivel(n)) << n << " shown";
      for (const std::string& n : c.ocultos) EXPECT_FALSE(Visivel(n)) << n << " hidden";
      for (const std::string& n : c.habilitados) EXPECT_TRUE(Habilitado(n)) << n << " enabled";
      for (const std::string& n : c.desabilitados) EXPECT_FALSE(Habilitado(n)) << n << " disabled";
      for (const auto& [n, t] : c.legendas) EXPECT_EQ(Legenda(n), t) << n;
      // Read from the row's fields and not from the controls, so this covers values with no
      // control on the page shown.
      for (const auto& [n, v] : c.campos) EXPECT_EQ(Texto(n.c_str()), v) << n;
    });
  }
  // Asked once, after the last row. The failure text lists what the presenter recorded.
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, AnEmptyKindShowsNoPageAndOnlyFixesTheFavouredKind) {
  // The empty tipo makes no pick. The kind is emptied in the row below, together with both party
  // fields, so that what they hold afterwards can only have been written by the arranging method.
  NovaDoBanco("637", kSofisa, "", [&] {
    // The new row comes with the title window's default kind: the person empties it.
    Campo("MODALIDADE_PAGAMENTO").Clear();
    Campo("TIPO_CONTRIBUINTE").Clear();
    Campo("TIPO_PESSOA_FAVORECIDO").Clear();
    // Called by hand, since emptying a field directly is not a pick in the combo.
    w->MostraFormaLancamento();
    // The page control itself is hidden, not just its pages. The favoured party still becomes "F"
    // and the taxpayer type "2", whereas the DOC case above ends with "J" and an empty taxpayer
    // type.
    EXPECT_FALSE(Ctl("pgcSofisaTipoDocumentos").Visible());
    EXPECT_EQ(Texto("TIPO_PESSOA_FAVORECIDO"), "F");
    EXPECT_EQ(Texto("TIPO_CONTRIBUINTE"), "2");
  });
}

TEST_F(Bancos, ASlipKindBeforeACreditKindLosesTheBarcodeTypeAnotherCreditKindKeepsIt) {
  // What happens to the barcode type depends on the kind being left as well as on the one picked,
  // so the test makes two picks on one row: slip to credit, then credit to DOC.
  NovaDoBanco("41", kBanrisul, "Títulos do Próprio Banco", [&] {
    Campo("ID_TIPO_CODBAR").SetAsString("7");
    // The caption is filled by hand so that its clearing can be seen.
    Ctl("LblBancoFornBanrisul").SetCaption("BANRISUL");
    user.Choose(Ctl(kBanrisul), "Crédito em Conta Corrente");
    // Leaving a slip kind empties the barcode type and both captions that describe the slip.
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), "");
    EXPECT_EQ(Legenda("LblBancoFornBanrisul"), "");
    EXPECT_EQ(Legenda("LblTipoCodigoBarraBanrisul"), "");
    // The type is put back, because the first pick removed it. From one credit kind to another it
    // must stay, while the chamber still follows the new kind.
    Campo("ID_TIPO_CODBAR").SetAsString("7");
    user.Choose(Ctl(kBanrisul), "DOC");
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), "7");
    EXPECT_EQ(Texto("CODIGO_COMPENSACAO"), "700");
  });
}

TEST_F(Bancos, AStoredRowBeingChangedTakesItsChamberFromTheKindOnSofisaAndSicoob) {
  // Each stored chamber disagrees with its kind: 700 under TED, 700 under a plain credit and 018
  // under DOC. A value that changes on opening therefore comes from the kind and not from the
  // stored row.
  Linha(1, 637, "41", "TED Outra Titularidade", "codigo_compensacao = '700', finalidade_ted = '9'");
  Linha(2, 637, "01", "Crédito em Conta Corrente", "codigo_compensacao = '700'");
  Linha(3, 756, "03", "DOC", "codigo_compensacao = '018'");
  const struct {
    int id;
    const char* camara;
    const char* compensacao;
    // True when the kind fixes the chamber and its radio group must be disabled.
    bool travada;
  } casos[] = {{1, "rgpSofisaCamaraCompensacao", "018", true},
               {2, "rgpSofisaCamaraCompensacao", "", false},
               {3, "cxDBRadioGroup28", "700", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    // The row is opened for changing and no kind is picked, so the chamber is corrected by the
    // opening alone.
    AlteraLinha(c.id, [&] {
      EXPECT_EQ(Texto("CODIGO_COMPENSACAO"), c.compensacao);
      EXPECT_EQ(Habilitado(c.camara), !c.travada);
      // A stored row is not cleared: the purposes it holds stay.
      if (c.id == 1) { EXPECT_EQ(Texto("FINALIDADE_TED"), "9"); }
    });
  }
}

// ---------------------------------------------------------------- the tax payment codes

TEST_F(Bancos, TheInssCodeFillsItsParameterOrIsToldNotFoundAndClearsIt) {
  // The same exchange on four pages. The fourth belongs to bank 399, with a combo and an edit of
  // its own, and shows that the rule is not limited to the banks set up here.
  const struct {
    const char* banco;
    const char* combo;
    const char* tipo;
    const char* edit;
  } paginas[] = {{"41", kBanrisul, "DARF Normal", "edtBanrisulTributoCodPagamento"},
                 {"637", kSofisa, "DARF Normal", "edtSofisaTributoCodPagamento"},
                 {"756", kSicoob, "DARF Normal", "Edt_CodigoPagamentoSicoob"},
                 {"399", "DBComboBox2", "Arrecadação de Tributos Federais", "DBEdit11"}};
  for (const auto& p : paginas) {
    SCOPED_TRACE(p.edit);
    NovaDoBanco(p.banco, p.combo, p.tipo, [&] {
      // Typing alone does not end the entry; the Tab that leaves the edit comes before each check
      // of the parameter.
      user.Type(Ctl(p.edit), "2100");
      user.Key(Ctl(p.edit), "Tab");
      // 501 is the key that SetUp gave to code 2100. The row stores this key and shows the
      // description beside it.
      EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "501");
      EXPECT_EQ(Texto("DESCRICAO_PARAMETRO_PAG_INSS"), "Empresas em Geral CNPJ");
      // A code not registered: the message, and the earlier code's parameter goes.
      presenter.ExpectMessage(ui::MsgDlgType::Error, "Atenção! \rCódigo de Pagamento não localizado!");
      user.Type(Ctl(p.edit), "9999");
      user.Key(Ctl(p.edit), "Tab");
      // The unknown code stays as typed so the person can correct it; only the key and the
      // description that came from 2100 are removed.
      EXPECT_EQ(Texto("CODIGO_PARAMETRO_PAG_INSS"), "9999");
      EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "");
      EXPECT_EQ(Texto("DESCRICAO_PARAMETRO_PAG_INSS"), "");
      // Zero looks nothing up.
      Campo("ID_PARAMETRO_PAGAMENTO_INSS").SetAsString("502");
      // The parameter was set to 502 just before, as the failed search had left it empty. After a
      // 0 it is still 502, so zero neither searches nor clears, and no message is expected.
      user.Type(Ctl(p.edit), "0");
      user.Key(Ctl(p.edit), "Tab");
      EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "502");
    });
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, AFailingInssLookupClearsTheParameterAndReachesTheErrorDialog) {
  // The parameters' table is gone: the server refuses the look-up.
  PGconn* admin = PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=" + PQdb(conn)).c_str());
  // The second connection logs in as velor_admin to the same database as conn. The rename makes
  // the server itself report an error, which is a different path from a code that is merely not
  // found.
  Exec(admin, "ALTER TABLE velor_rh.parametro_pagamento_inss RENAME TO parametro_pagamento_inss_fora");
  NovaDoBanco("637", kSofisa, "DARF Normal", [&] {
    // Key and description are filled first, so that finding them empty afterwards proves they were
    // cleared.
    Campo("ID_PARAMETRO_PAGAMENTO_INSS").SetAsString("502");
    Campo("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString("Contribuição Retida sobre NF");
    presenter.ExpectMessage(ui::MsgDlgType::Error, "relation \"velor_rh.parametro_pagamento_inss\" does not exist.");
    // 2631 is the registered code of key 502. Had the search worked, the key would still read 502,
    // so the empty field shows that the error path ran.
    user.Type(Ctl("edtSofisaTributoCodPagamento"), "2631");
    user.Key(Ctl("edtSofisaTributoCodPagamento"), "Tab");
    EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "");
    EXPECT_EQ(Texto("DESCRICAO_PARAMETRO_PAG_INSS"), "");
  });
  // The name is put back because SetUp deletes from and inserts into this table by its first name;
  // a database used again would fail there without it.
  Exec(admin, "ALTER TABLE velor_rh.parametro_pagamento_inss_fora RENAME TO parametro_pagamento_inss");
  // A libpq connection is released only by PQfinish, even if it never opened.
  PQfinish(admin);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, TheInssSearchByButtonAndF3FillsTheCodeAndItsParameter) {
  NovaDoBanco("756", kSicoob, "DARF Normal", [&] {
    // The script for a modal form is queued before the click, since the click does not return
    // until the form has been closed.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      // ASSERT_TRUE returns from this lambda only, not from the whole test, so a code that is not
      // in the list skips the OK click.
      ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant("2631")));
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(Ctl("SpBCodigoPagamentoSicoob"));
    EXPECT_EQ(Texto("CODIGO_PARAMETRO_PAG_INSS"), "2631");
    // One pick fills both fields: the code the person sees and the key 502 that belongs to it.
    EXPECT_EQ(Texto("ID_PARAMETRO_PAGAMENTO_INSS"), "502");
    // The second search opens by F3 and is cancelled, and the code chosen in the first must
    // remain.
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) { user.Click(*Pesquisa().B_Cancela); });
    user.Key(Ctl("Edt_CodigoPagamentoSicoob"), "F3");
    EXPECT_EQ(Texto("CODIGO_PARAMETRO_PAG_INSS"), "2631");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, UnibancosGpsListsAndCitibanksBranch) {
  // Two searches on one Unibanco row, each with its own modal script queued just before its click.
  NovaLinha([&] {
    Banco("409");
    user.Choose(*w->dbFormaLancamentoUnb, "Tributo - GPS (Guia da Previdência Social)");
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      // This list opens without the panel that the barcode type search shows, so the script goes
      // straight to the row.
      EXPECT_FALSE(Pesquisa().Panel1->IsShowing());
      ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant("2100")));
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(*w->psqCodPagGPSUnb);
    EXPECT_EQ(Texto("CODIGO_RECEITA_TRIBUTO"), "2100");
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
      // The second list is also searched by code 2100, yet the field receives 3. The value stored
      // is not the code located, so the two must not be taken for the same column.
      ASSERT_TRUE(Pesquisa().Query->Locate("Código", rtl::Variant("2100")));
      user.Click(*Pesquisa().B_OK);
    });
    user.Click(*w->psqTipoDocUnb);
    EXPECT_EQ(Texto("TIPO_DOCUMENTO"), "3");
  });
  NovaLinha([&] {
    Banco("745");
    user.Choose(*w->dbFormaLancamentoCtb, "Cheque administrativo");
    // Branch codes are compared as text: 001 has a name, while 1 has none and empties the caption.
    const std::pair<const char*, const char*> filiais[] = {{"001", "SÃO PAULO"}, {"010", "CURITUBA"}, {"1", ""}};
    for (const auto& [codigo, nome] : filiais) {
      user.Type(*w->dbeFilialCitiBank, codigo);
      user.Key(*w->dbeFilialCitiBank, "Tab");
      EXPECT_EQ(w->lblFilialCitiBank->Caption(), nome) << codigo;
      // The code is stored as typed even when no branch name is found.
      EXPECT_EQ(Texto("CODIGO_FILIAL"), codigo);
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// ---------------------------------------------------------------- detail defaults and clear buttons

// A company the row already names stays a company: a CNPJ sent as an individual's is refused by the bank.
TEST_F(Bancos, LeavingAFavouredNameMakesAPartyOfNoKindAnIndividual) {
  NovaDoBanco("637", kSofisa, "DOC", [&] {
    // A party of no kind becomes F, while J and F stay as they are. The empty case needs its own
    // preparation, because a new Sofisa DOC row already comes with J.
    for (const auto& [antes, depois] : {std::pair{"", "F"}, std::pair{"J", "J"}, std::pair{"F", "F"}}) {
      // An empty first value means the field is to be cleared instead of given a text; *antes
      // tests its first character.
      if (*antes) Campo("TIPO_PESSOA_FAVORECIDO").SetAsString(antes);
      else Campo("TIPO_PESSOA_FAVORECIDO").Clear();
      user.Type(Ctl("edtSofisaFavorecido"), "Maria da Silva");
      user.Key(Ctl("edtSofisaFavorecido"), "Tab");
      EXPECT_EQ(Texto("TIPO_PESSOA_FAVORECIDO"), depois) << antes;
    }
  });
}

TEST_F(Bancos, ChoosingPixAsBanrisulsChamberOutsideAPixKindIsRefusedAndDropsTheKey) {
  // A plain credit leaves the chamber open to choice, which is what lets the person pick PIX here
  // at all.
  NovaDoBanco("41", kBanrisul, "Crédito em Conta Corrente", [&] {
    // Key and key type are filled beforehand, so that the refusal has something to remove.
    Campo("CHAVE_PIX").SetAsString("financeiro@acos.com.br");
    Campo("TIPO_CHAVE").SetAsString("02");
    presenter.ExpectMessage(ui::MsgDlgType::Information,
                            "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"");
    user.Choose(Ctl("rgpBanrisulCamaraCompensacao"), "PIX");
    EXPECT_EQ(Texto("CHAVE_PIX"), "");
    EXPECT_EQ(Texto("TIPO_CHAVE"), "");
    // The message does not undo the pick: the PIX panel and the key type stay enabled until
    // another chamber is chosen.
    EXPECT_TRUE(Habilitado("pnlBanrisulPix"));
    EXPECT_TRUE(Habilitado("ckb_Banrisul_tipo_chave_pix"));
    // Back to TED: the PIX controls go off again.
    user.Choose(Ctl("rgpBanrisulCamaraCompensacao"), "TED");
    EXPECT_FALSE(Habilitado("pnlBanrisulPix"));
    // The field follows the radio group, where TED stands for 018.
    EXPECT_EQ(Texto("CODIGO_COMPENSACAO"), "018");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, TheCollectionPagesClearButtonsEmptyTheirOwnPage) {
  // The three pages have the same two buttons under unrelated component names, so the table gives
  // each button by its name.
  const struct {
    const char* banco;
    const char* combo;
    const char* codBarra;
    const char* botaoCodBarra;
    const char* bloco1;
    const char* botaoLinha;
  } paginas[] = {
      {"637", kSofisa, "EdtCodBarraSofisaCtaTriComCodigoBarra", "btnCodBarraSofisaCtaTriComCodigoBarra",
       "EdtLinDig1SofisaCtaTriComCodigoBarra", "btnSofisaCodBrrasLimpaLinhaDigitavel"},
      {"756", kSicoob, "EdtCodBarraSicoobCtaTriComCodigoBarra", "SpeedButton30", "EdtLinDig1SicoobCtaTriComCodigoBarra",
       "SpeedButton32"},
      {"41", kBanrisul, "EdtCodBarraBanrisulCtaTriComCodigoBarra", "SpeedButton39",
       "EdtLinDig1BanrisulCtaTriComCodigoBarra", "btnBanrisulCodBrrasLimpaLinhaDigitavel"},
  };
  for (const auto& p : paginas) {
    SCOPED_TRACE(p.banco);
    NovaDoBanco(p.banco, p.combo, "Contas e Tributos com Código de Barras", [&] {
      // Barcode and typed line are both filled first, so that each button can be seen to empty its
      // own part and leave the other alone.
      Campo("CODIGO_BARRA_BOLETO").SetAsString("81690000000123");
      Campo("LINHA_DIGITAVEL_BOLETO").SetAsString("816900000001");
      Ctl(p.bloco1).SetText("816900000001");
      // The line's button is clicked first, while the barcode is still there to show that it
      // survives.
      user.Click(Ctl(p.botaoLinha));
      EXPECT_EQ(Ctl(p.bloco1).Text(), "");
      EXPECT_EQ(Texto("LINHA_DIGITAVEL_BOLETO"), "");
      // The first block has a field of its own besides the whole line, and both must be emptied
      // along with the edit.
      EXPECT_EQ(Texto("LINHA_DIGITAVEL_BLOCO1"), "");
      EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), "81690000000123");
      user.Click(Ctl(p.botaoCodBarra));
      EXPECT_EQ(Ctl(p.codBarra).Text(), "");
      EXPECT_EQ(Texto("CODIGO_BARRA_BOLETO"), "");
      // Clearing the barcode also puts the focus back in its edit, ready for the next reading.
      EXPECT_EQ(w->ActiveControl(), &Ctl(p.codBarra));
    });
  }
}

TEST_F(Bancos, BradescoPagForsTransferPageLeadsThroughItsChoices) {
  // Leaving "Hora Consulta Saldo": a transfer to another holder unless the same holder was chosen.
  const struct {
    const char* campoLivre;
    // The value CAMPO_LIVRE must hold afterwards. Only "D" is kept; an empty field and the
    // unrelated "X" both become "C".
    const char* fica;
  } horas[] = {{"", "C"}, {"X", "C"}, {"D", "D"}};
  for (const auto& h : horas) {
    SCOPED_TRACE(h.campoLivre);
    NovaLinha([&] {
      Banco("237");
      user.Choose(*w->DBComboBox1, "TED CIP");
      if (*h.campoLivre) Campo("CAMPO_LIVRE").SetAsString(h.campoLivre);
      else Campo("CAMPO_LIVRE").Clear();
      // The rule runs on leaving the edit, so it needs the focus before Tab can take it away. The
      // focus must then land on the holder group, the next choice on the page.
      w->ZivudiDBDateTimeEdit4->SetFocus();
      user.Key(*w->ZivudiDBDateTimeEdit4, "Tab");
      EXPECT_EQ(Texto("CAMPO_LIVRE"), h.fica);
      EXPECT_EQ(w->ActiveControl(), w->ZivudiRadioGroup2);
    });
  }
  // A second row, this time with the DOC kind, follows the next two steps: the holder decides
  // which purpose list is visible, then the purpose leads to the account type.
  NovaLinha([&] {
    Banco("237");
    user.Choose(*w->DBComboBox1, "DOC - Documento Ordem de Crédito");
    // The same holder has the short purpose list, another holder the full one.
    user.Choose(*w->ZivudiRadioGroup2, "D (Mesma Titularidade)");
    EXPECT_FALSE(w->ZivudiRadioGroup3->Visible());
    EXPECT_TRUE(w->ZivudiRadioGroup4->Visible());
    user.Choose(*w->ZivudiRadioGroup2, "C (Outra Titularidade)");
    EXPECT_TRUE(w->ZivudiRadioGroup3->Visible());
    EXPECT_FALSE(w->ZivudiRadioGroup4->Visible());
    // Leaving the holder with no purpose: credit to current account, and on to the purposes.
    Campo("FINALIDADE_DOC").Clear();
    // The purpose was emptied just before, so the 1 read after Tab was written on leaving the
    // holder group. The focus goes to group 3, the list shown for another holder, chosen above.
    w->ZivudiRadioGroup2->SetFocus();
    user.Key(*w->ZivudiRadioGroup2, "Tab");
    EXPECT_EQ(Texto("FINALIDADE_DOC"), "1");
    EXPECT_EQ(w->ActiveControl(), w->ZivudiRadioGroup3);
    // Leaving the purposes: an account page's kind becomes the transfer page's, another one stays.
    const std::pair<const char*, const char*> contas[] = {{"2", "01"}, {"", "01"}, {"12", "12"}};
    // 2 and an empty account type both become 01, while 12 is left alone.
    for (const auto& [antes, depois] : contas) {
      if (*antes) Campo("TIPO_CONTA").SetAsString(antes);
      else Campo("TIPO_CONTA").Clear();
      // Each pass focuses the group again, as the Tab of the pass before moved on from it.
      w->ZivudiRadioGroup3->SetFocus();
      user.Key(*w->ZivudiRadioGroup3, "Tab");
      EXPECT_EQ(Texto("TIPO_CONTA"), depois) << antes;
    }
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, HsbcsFavouredPartyGetsTheSuppliersPaymentPurposeAndIsAnIndividual) {
  NovaLinha([&] {
    Banco("399");
    user.Choose(*w->DBComboBox2, "Crédito Conta Corrente");
    // The purpose is emptied here so that the value found after leaving DBEdit5 can only come from
    // that exit.
    Campo("FINALIDADE_DOC").Clear();
    Campo("TIPO_PESSOA_FAVORECIDO").SetAsString("J");
    user.Type(*w->DBEdit4, "Acos Ltda");
    user.Key(*w->DBEdit4, "Tab");
    // Leaving the name with J already in the row keeps J; the second entry below starts from an
    // empty kind and gets F.
    EXPECT_EQ(Texto("TIPO_PESSOA_FAVORECIDO"), "J");
    Campo("TIPO_PESSOA_FAVORECIDO").Clear();
    user.Type(*w->DBEdit4, "Maria da Silva");
    user.Key(*w->DBEdit4, "Tab");
    EXPECT_EQ(Texto("TIPO_PESSOA_FAVORECIDO"), "F");
    w->DBEdit5->SetFocus();
    user.Key(*w->DBEdit5, "Tab");
    // 20 is filled in although SetUp registers no purpose for bank 399. It is written on leaving
    // the document edit, not the name.
    EXPECT_EQ(Texto("FINALIDADE_DOC"), "20");
    // A purpose the person chose stays.
    Campo("FINALIDADE_DOC").SetAsString("95");
    // The edit needs the focus again, since the earlier Tab left it. A purpose of 95 must then
    // pass through the same exit unchanged.
    w->DBEdit5->SetFocus();
    user.Key(*w->DBEdit5, "Tab");
    EXPECT_EQ(Texto("FINALIDADE_DOC"), "95");
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// What a person types into the pages' account, favoured-party, payment-date and document edits reaches
// its field; the edits the page opens for typing are not read-only.
TEST_F(Bancos, EachPagesEditsWriteWhatIsTypedIntoTheirField) {
  // Inside this test the name hides the Caso of the namespace, which has other members.
  struct Caso {
    // Used only in the trace, to say which page failed.
    const char* familia;
    const char* banco;
    const char* combo;
    // Handed to Choose exactly as written, so the tab character that ends Bradesco's kind is part
    // of the text to be matched.
    const char* tipo;
    const char* edit;
    const char* texto;
    // The row field that must receive the text. It differs from the edit's name, and several pages
    // write the same one, such as DATA_PAGAMENTO_BOLETO.
    const char* campo;
    const char* valor;
  } casos[] = {
      {"Safra credit", "422", kSafra, "DOC", "edtSafraAgenciaFornecedor", "4321", "CODIGO_AGENCIA_FORNECEDOR", "4321"},
      {"Safra credit", "422", kSafra, "TED", "edtSafraDigitoAgenciaFornecedor", "7", "DIGITO_AGENCIA_FORNECEDOR", "7"},
      {"Safra credit", "422", kSafra, "Crédito em Conta", "edtSafraContaCorrenteFornecedor", "55667",
       "CONTA_CORRENTE_FORNECEDOR", "55667"},
      {"Safra credit", "422", kSafra, "DOC", "edtSafraDigitoContaCorrenteFornecedor", "8", "DIGITO_CONTA_FORNECEDOR",
       "8"},
      {"Santander bills", "33", "dbFormaLancamentoSantander", "Pagamento de Contas e Tributos com Código de Barras",
       "edtDataPagamentoSantanderCtaTriComCodigoBarra", "21/12/2026", "DATA_PAGAMENTO_BOLETO", "21/12/2026"},
      {"Bradesco CNAB 240 bills", "237", "DBCBFormaLancamentoBradesco",
       "Pagamento de Contas e Tributos com Código de Barras\t", "edtDataPagamentoCtaTriComCodigoBarra", "22/12/2026",
       "DATA_PAGAMENTO_BOLETO", "22/12/2026"},
      {"Banrisul bills", "41", kBanrisul, "Contas e Tributos com Código de Barras",
       "edtDataPagamentoBanrisulCtaTriComCodigoBarra", "23/12/2026", "DATA_PAGAMENTO_BOLETO", "23/12/2026"},
      {"Sofisa bills", "637", kSofisa, "Contas e Tributos com Código de Barras",
       "EdtDataPagamentoSofisaCtaTriComCodigoBarra", "24/12/2026", "DATA_PAGAMENTO_BOLETO", "24/12/2026"},
      {"Sicoob bills", "756", kSicoob, "Contas e Tributos com Código de Barras",
       "EdtDataPagamentoSicoobCtaTriComCodigoBarra", "28/12/2026", "DATA_PAGAMENTO_BOLETO", "28/12/2026"},
      {"PagFor favoured", "237", "DBComboBox1", "DOC - Documento Ordem de Crédito", "DBEdit32", "Maria da Silva",
       "RAZAO_SOCIAL_FAVORECIDO", "Maria da Silva"},
      {"HSBC favoured", "399", "DBComboBox2", "Crédito Conta Corrente", "DBEdit5", "12345678909", "CNPJ_CPF_FAVORECIDO",
       "12345678909"},
      {"Unibanco GPS", "409", "dbFormaLancamentoUnb", "Tributo - GPS (Guia da Previdência Social)", "dbeTipoDocUnb",
       "3", "TIPO_DOCUMENTO", "3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.familia) + ": " + c.edit);
    // Bank 237 has two tabs, and its layout decides which one appears. DBComboBox1 is on the
    // PagFor tab, so only that case needs "PAGFOR". The layout is set before the row is opened,
    // because typing the bank already selects the tab.
    Exec(conn, std::string("UPDATE velor_fin.banco SET leiaute_pagfor = '") +
                   (std::string(c.combo) == "DBComboBox1" ? "PAGFOR" : "CNAB 240") + "' WHERE codigo_banco = 237");
    NovaDoBanco(c.banco, c.combo, c.tipo, [&] {
      EXPECT_TRUE(Ctl(c.edit).Visible());
      // Looked at before typing, so a read-only edit is reported as such and not only as a field
      // that stayed empty.
      EXPECT_NE(ui::GetProperty(Ctl(c.edit), "ReadOnly"), "True");
      user.Type(Ctl(c.edit), c.texto);
      // The text is checked in the field after Tab has left the edit, not in the edit itself.
      user.Key(Ctl(c.edit), "Tab");
      EXPECT_EQ(Texto(c.campo), c.valor);
    });
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(Bancos, AStoredCollectionRowShowsItsTypedLineInTheFourBlocks) {
  // A 48-digit collection line, in four blocks of 12. Without the last digit of each block it is
  // the 44-digit code stored with it: 84670000001, 43590024020, 02405000243 and 84221010811.
  const std::string linha = "846700000017435900240209024050002435842210108119";
  Linha(1, 637, "11", "Contas e Tributos com Código de Barras",
        "linha_digitavel_boleto = '" + linha + "', codigo_barra_boleto = '84670000001435900240200240500024384221010811'");
  // Nothing is typed: the blocks have to be filled by opening the stored row.
  AlteraLinha(1, [&] {
    EXPECT_TRUE(Ativa("tabSofisaContasTributosComCodigoBarras"));
    const char* const blocos[] = {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
                                  "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"};
    // Block i starts at offset 12 * i, so the second one must read 435900240209, with its check
    // digit included.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Ctl(blocos[i]).Text(), linha.substr(12 * i, 12)) << blocos[i];
  });
}

// ---------------------------------------------------------------- the slip pages' barcode type

TEST_F(Bancos, F3InTheBarcodeTypeSearchesWhileThePagesButtonShowsAndThePickNamesTheType) {
  // The key is read from the database instead of written here, so the test does not depend on the
  // number the type was stored under.
  const std::string febraban =
      Scalar(conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  const struct {
    const char* banco;
    const char* combo;
    const char* tipo;
    const char* edit;
    const char* botao;
    const char* rotulo;
    // Whether the button beside the edit is shown before F3 is pressed. On Sofisa this decides if
    // F3 searches.
    bool botaoVisivel;
    // Whether F3 must open the search. On Sicoob it does not, even with the button shown.
    bool pesquisa;
  } casos[] = {
      {"637", kSofisa, "Títulos do Próprio Banco", "edtSofisaTipoCodBarraTT", "btnSofisaTipoCodigoBarra",
       "LblTipoCodigoBarraSofisa", true, true},
      {"637", kSofisa, "Títulos do Próprio Banco", "edtSofisaTipoCodBarraTT", "btnSofisaTipoCodigoBarra",
       "LblTipoCodigoBarraSofisa", false, false},
      {"756", kSicoob, "Títulos de Outros Bancos", "DBEdTipoCodBarSicoob", "SpBTipoCodigoBarraSicoob",
       "LblTipoCodigoBarraSicoob", true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.edit) + (c.botaoVisivel ? " button shown" : " button hidden"));
    NovaDoBanco(c.banco, c.combo, c.tipo, [&] {
      // The supplier's bank is set to 1, the bank under which the expected FEBRABAN type is
      // registered.
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      // Visibility is forced here, so both states of the button can be tried on the same kind.
      Ctl(c.botao).SetVisible(c.botaoVisivel);
      // What the page's showing left (the slip bank's exit derives its bank's standard type).
      const std::string tipoAntes = Texto("ID_TIPO_CODBAR"), legendaAntes = Legenda(c.rotulo);
      // The modal is expected only where F3 has to search; in the other cases the type and the
      // caption must stay as they were noted above.
      if (c.pesquisa)
        presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) {
          // This search does show its panel, so the script types a word and runs the query before
          // looking for the row.
          EXPECT_TRUE(Pesquisa().Panel1->IsShowing());
          user.Type(*Pesquisa().Word_Search, "PADR");
          user.Click(*Pesquisa().B_Pesquisa);
          ASSERT_TRUE(Pesquisa().Query->Locate("Descrição", rtl::Variant("PADRÃO FEBRABAN")));
          user.Click(*Pesquisa().B_OK);
        });
      user.Key(Ctl(c.edit), "F3");
      // A pick stores the key of the type; the caption checked next shows its description.
      EXPECT_EQ(Texto("ID_TIPO_CODBAR"), c.pesquisa ? febraban : tipoAntes);
      EXPECT_EQ(Legenda(c.rotulo), c.pesquisa ? "PADRÃO FEBRABAN" : legendaAntes);
    });
  }
  // The button itself searches on a page whose F3 does not.
  NovaDoBanco("756", kSicoob, "Títulos de Outros Bancos", [&] {
    // Same kind and bank as the Sicoob case above, where F3 did nothing, but now the button is
    // clicked. The search opens, and cancelling it keeps the type the row already had.
    Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
    const std::string tipoAntes = Texto("ID_TIPO_CODBAR");
    presenter.ExpectModal("F_PesquisaGlobal", [&](ui::Form&) { user.Click(*Pesquisa().B_Cancela); });
    user.Click(Ctl("SpBTipoCodigoBarraSicoob"));
    EXPECT_EQ(Texto("ID_TIPO_CODBAR"), tipoAntes);
  });
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace
