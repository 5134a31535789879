// Picking a kind of payment on each fixed-list bank: the page and panels the kind shows, its
// captions and enabled controls, and what the pick writes into a new row.

#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

// A message the window is expected to raise while a kind is picked. Confere hands both members to
// the presenter, so the dialog type counts as well as the words.
struct Mensagem {
  ui::MsgDlgType tipo;
  std::string texto;
};

// One row of a test table, filled by position: the braces in each table follow the member order
// below, so a member inserted in the middle shifts every row after it. The last three have default
// initializers and a row may stop before them. An empty list checks nothing, so a row states only
// what matters for its kind and leaves other controls unjudged.
struct Caso {
  // The layout goes to bank 237's record whichever bank the row names; for the other banks it only
  // keeps that record at a known value. The item must be the list's text to the last character:
  // Bradesco's "Tributo - IPVA\t" ends in a tab.
  std::string banco, leiaute, combo, item;
  // Left empty, the active page is not checked.
  std::string pagina;                       // the bank page control's active page
  std::vector<std::string> visiveis, ocultos;
  // An entry may carry # and a number, as in rgTipoServicoBB#0; the whole string goes to
  // Habilitado, unlike the plain component names that legendas looks up with FindComponent.
  std::vector<std::string> habilitados, desabilitados;
  std::vector<std::pair<std::string, std::string>> legendas;
  // Column name and expected text. Codes are compared as text, so leading zeros count: bank 745
  // expects "073", not "73".
  std::vector<std::pair<std::string, std::string>> campos;  // "" for null or empty
  std::vector<Mensagem> mensagens = {};
  // Empty stores NULL. Any other text is placed between single quotes in the SQL, so it must hold
  // no apostrophe itself.
  std::string observacao = {};  // the title's electronic-payment observation
  // Without it, picking the kind the row already shows might change nothing. The Bradesco row for
  // "Crédito Conta Corrente" therefore goes through "Crédito Conta Corrente Real Time" first, so
  // that the second pick is a real change.
  std::string antes = {};       // a kind picked first: a new row already shows the default kind
};

// Holds the one routine that the table tests share: each test supplies only rows of Caso, and
// Confere plays a row through the window and checks what it left there.
class Tipos : public Modalidade {
 protected:
  // Plays one case from a fresh row: prepares the database, opens the title, starts a new line,
  // picks the bank and then the kind, and compares pages, controls, captions and columns while the
  // line is still open. The comparisons are EXPECTs, so one case can report several differences,
  // each labelled with the control or column name.
  void Confere(const Caso& c) {
    // Both updates come before the title is opened, so the window starts from the values this case
    // needs. They run for each case because the cases of a test share one database, and a layout
    // or observation left by the case before would otherwise still be there.
    Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = '" + c.leiaute + "' WHERE codigo_banco = 237");
    // There is no WHERE, so every title gets the same observation, 101 among them. Writing NULL
    // matters as much as writing text: Santander's first case stores an observation, and its
    // second, which expects no warning, needs it gone.
    Exec(conn, "UPDATE velor_fin.titulo_pagar SET observacao_pagfor = " +
                   (c.observacao.empty() ? std::string("NULL") : "'" + c.observacao + "'"));
    AbreTitulo(101);
    NovaLinha([&] {
      Banco(c.banco);
      // Announced after the bank is chosen and before any kind is picked, so these are messages of
      // the kind. They are already pending when a first kind from antes is picked, so a row using
      // both has to allow for messages from that pick too.
      for (const Mensagem& m : c.mensagens) presenter.ExpectMessage(m.tipo, m.texto);
      // The cast to a reference throws std::bad_cast if the component is not a control, so a wrong
      // type stops the case here instead of giving misleading comparisons further down.
      auto& combo = dynamic_cast<ui::Control&>(*w->FindComponent(c.combo));
      if (!c.antes.empty()) user.Choose(combo, c.antes);
      user.Choose(combo, c.item);
      if (!c.pagina.empty()) {
        auto& aba = dynamic_cast<ui::TabSheet&>(*w->FindComponent(c.pagina));
        // Compares addresses: the tab's own page control must have this very tab in front. A tab
        // can be visible without being the active one, which is why the visible list alone would
        // not do.
        EXPECT_EQ(aba.PageControl()->ActivePage(), &aba) << "active page";
      }
      for (const std::string& n : c.visiveis) EXPECT_TRUE(Visivel(n)) << n << " shown";
      for (const std::string& n : c.ocultos) EXPECT_FALSE(Visivel(n)) << n << " hidden";
      for (const std::string& n : c.habilitados) EXPECT_TRUE(Habilitado(n)) << n << " enabled";
      for (const std::string& n : c.desabilitados) EXPECT_FALSE(Habilitado(n)) << n << " disabled";
      for (const auto& [n, t] : c.legendas)
        EXPECT_EQ(dynamic_cast<ui::Control&>(*w->FindComponent(n)).Caption(), t) << n;
      // Read from the row and not from the boxes, so this checks what the pick wrote, including
      // columns it emptied.
      for (const auto& [n, v] : c.campos) EXPECT_EQ(Texto(n.c_str()), v) << n;
    });
  }
};

// The supplier's number and name as the favoured party's columns should show them once a kind has
// copied them into the row; they have to agree with the supplier of title 101.
const std::string kCnpj = "60701190000104";
const std::string kFav = "Aços Paulista Ltda";

// Bank 1 shows how far the kinds differ on one list. An account credit (01) fills the favoured
// party and sets the supplier's bank to 1, whereas "OP à disposição" (10) disables the bank,
// branch and account boxes and expects their columns empty. DARF Simples (18) and the barcode
// bills (11) both take purpose 98, yet only the first shows the tax tab.
TEST_F(Tipos, BancoDoBrasil) {
  const std::vector<Caso> casos = {
      {"1", "CNAB 240", "dbFormaLancamento", "Tributo - DARF Simples", "TabTributoBB",
       {"TabTributoBB", "pnlDataExercicioBB", "pnlReceitaTributoBB", "pnlValorOutrasEntidadesBB"},
       {"TabCreditoCCBB", "TabDupBancariaBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "pnlFGTSBB",
        "pnlParcelaTributoBB", "pnlIeTributoBB", "pnlDividaAtivaTributoBB", "pnlTipoServicoTributoBB", "ckPagFGTSBB"},
       {"dbeCodBancoForn", "dbAgFornBB", "rgTipoServicoBB#0"}, {},
       {{"lblExercicioBB", "Exercício (MMAAAA)"}},
       {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "98"}, {"CODIGO_RECEITA_TRIBUTO", "6106"},
        {"VALOR_RECEITA_BRUTA_ACUMULADA", "0"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}, {"CNPJ_CPF_FAVORECIDO", ""}}},
      {"1", "CNAB 240", "dbFormaLancamento", "Tributo - DARJ", "TabTributoBB", {"pnlIeTributoBB"},
       {"pnlValorOutrasEntidadesBB", "pnlReceitaTributoBB"}, {}, {},
       {{"lblExercicioBB", "Exercício (MMAAAA) / N° Parcela"}}, {{"MODALIDADE_PAGAMENTO", "21"}}},
      // The favoured party keeps the supplier's person kind: "F" only fills an empty one.
      {"1", "CNAB 240", "dbFormaLancamento", "Crédito em Conta Corrente", "TabCreditoCCBB",
       {"TabCreditoCCBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "pnlTipoServPagBB"},
       {"TabDupBancariaBB", "TabTributoBB", "ckPagFGTSBB"}, {"dbeCodBancoForn", "dbCcFornBB"}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "1"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
        {"CNPJ_CPF_FAVORECIDO", kCnpj}, {"RAZAO_SOCIAL_FAVORECIDO", kFav}, {"FINALIDADE_DOC", "20"}}},
      {"1", "CNAB 240", "dbFormaLancamento", "OP à disposição", "TabCreditoCCBB", {}, {},
       {}, {"dbeCodBancoForn", "dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"}, {},
       {{"MODALIDADE_PAGAMENTO", "10"}, {"CODIGO_BANCO_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""},
        {"CODIGO_AGENCIA_FORNECEDOR", ""}}},
      {"1", "CNAB 240", "dbFormaLancamento", "Crédito em Conta Poupança", "TabCreditoCCBB", {}, {}, {},
       {"rgTipoServicoBB#0"}, {}, {{"MODALIDADE_PAGAMENTO", "05"}}},
      {"1", "CNAB 240", "dbFormaLancamento", "Cartão Salário", "TabCreditoCCBB", {}, {"pnlTipoServPagBB"}, {}, {},
       {}, {{"MODALIDADE_PAGAMENTO", "04"}, {"FINALIDADE_DOC", "30"}}},
      // Bills with a barcode that pay no FGTS: no tax tab, purpose 98.
      {"1", "CNAB 240", "dbFormaLancamento", "Pagamento de Contas e Tributos com Código de Barras",
       "TabDupBancariaBB", {"TabDupBancariaBB", "ckPagFGTSBB", "pnlFavorecidoBB"},
       {"TabTributoBB", "pnlFGTSBB", "pnlDadosFavorecidoBB", "pnlDataExercicioBB"}, {}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "98"}}},
      {"1", "CNAB 240", "dbFormaLancamento", "Liquidação de Títulos do próprio Banco", "TabDupBancariaBB", {}, {},
       {}, {"rgTipoServicoDupBB"}, {}, {{"MODALIDADE_PAGAMENTO", "30"}, {"FINALIDADE_DOC", "98"}}},
  };
  // A failed EXPECT does not end the loop, so the later kinds are still tried; the trace adds the
  // item's name to each failure.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.item);
    Confere(c);
  }
}

// Covers the observation panel and its warning beside the usual checks. The panel follows the kind
// and not the stored text: kind 03 shows it with no observation stored, and kind 35 hides it. The
// warning needs both a kind that hides the panel and a stored text, as in the DARF Normal row.
TEST_F(Tipos, Santander) {
  const std::string obs = "Pagar somente após conferência";
  const Mensagem aviso{ui::MsgDlgType::Warning,
                       "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
                       "permite o envio.\r\nPor Favor verificar."};
  // Expected with kind 01, the account credit, where the row's bank becomes 33 and the bank box is
  // disabled: the payment stays inside the bank, so the supplier needs an account there.
  const Mensagem contaPropria{ui::MsgDlgType::Information,
                              "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander "
                              "para efetuar o pagamento!!"};
  const std::vector<Caso> casos = {
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Tributo - DARF Normal", "TabTributoSantander",
       {"TabTributoSantander", "pnlDataExercicioSantander", "pnlValorOutrasEntidadesSantander",
        "pnlTipoServicoTributoSantander"},
       {"TabCreditoCCSantander", "TabIpvaSantander", "pnlFavorecidoSantander", "pnlReceitaTributoSantander",
        "pnlObservacao"},
       {"dbeReferenciaTributoSantander", "lblReferenciaTributoSantander"}, {},
       {{"TabTributoSantander", "Tributos e Impostos SEM código de barras - Tributo - DARF Normal"},
        {"lblExercicioSantander", "Exercício (\"DDMMAAAA\")"}},
       {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "20"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}},
       {aviso}, obs},
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Tributo - GPS (Guia da Previdência Social)",
       "TabTributoSantander", {}, {}, {}, {"dbeReferenciaTributoSantander"},
       {{"lblExercicioSantander", "Exercício (\"MMAAAA\")"}}, {{"MODALIDADE_PAGAMENTO", "17"}}},
      // The observation goes with the kinds that carry it: no warning, and the panel shows it.
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Crédito em Conta Corrente", "TabCreditoCCSantander",
       {"TabCreditoCCSantander", "pnlObservacao", "pnlTipoServicoSantander", "pnlFavorecidoSantander"},
       {"pnlTipoContaSantander", "pnlCamaraCompensacaoSantander", "TabTributoSantander"}, {},
       {"dbeCodBancoFornSantander", "psqBancoSantander1"},
       {{"TabCreditoCCSantander", "Crédito em Conta Corrente"}},
       {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "33"}, {"CODIGO_COMPENSACAO", "000"}},
       {contaPropria}, obs},
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Transferências para outros bancos (DOC, TED CIP e TED STR)",
       "TabCreditoCCSantander", {"pnlTipoContaSantander", "pnlCamaraCompensacaoSantander", "pnlObservacao"}, {},
       {"dbeCodBancoFornSantander"}, {}, {}, {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_COMPENSACAO", "700"}}},
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Ordem de Crédito por Teleprocessamento - OCT",
       "TabCreditoCCSantander", {}, {"pnlObservacao"}, {}, {}, {}, {{"MODALIDADE_PAGAMENTO", "35"}}},
      {"33", "CNAB 240", "dbFormaLancamentoSantander", "Tributo - IPVA SP, RS e MG", "TabIpvaSantander",
       {"TabIpvaSantander"}, {"TabTributoSantander"}, {}, {},
       {{"TabIpvaSantander", "Tributos e Impostos SEM código de barras - Tributo - IPVA SP, RS e MG"}},
       {{"MODALIDADE_PAGAMENTO", "25"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.item);
    Confere(c);
  }
}

// Four banks share this table, and a code has meaning only together with its bank: DARF Simples is
// 05 at bank 409 but 18 at bank 1. Date captions vary too: bank 409 asks for AAAAMMDD on DARF
// Simples, bank 356 for DDMMAAAA on DARF Normal. Where a kind disables an account box, as the
// cheque at 341 does with the branch, its column is expected empty.
TEST_F(Tipos, ItauBancoRealUnibancoAndCitibank) {
  const std::vector<Caso> casos = {
      // A PIX transfer takes the supplier's key and drops the account.
      {"341", "CNAB 240", "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA", "tbPIX", {"tbPIX"},
       {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"}, {"cxTipoChave", "memoChave"}, {"memoQRCode"}, {},
       {{"MODALIDADE_PAGAMENTO", "45"}, {"CHAVE_PIX", "financeiro@acos.com.br"}, {"TIPO_CHAVE", "02"},
        {"CODIGO_BANCO_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}, {"FINALIDADE_DOC", "20"}}},
      {"341", "CNAB 240", "dbFormaLancamentoItau", "GPS - GUIA DA PREVIDÊNCIA SOCIAL", "TabTributoItau",
       {"TabTributoItau", "pnlFavorecidoItau", "pnlTipoServicoTributoItau"},
       {"pnlDadosFavorecidoItau", "pnlCodigoPagamento", "pnlNumReferenciaItau", "pnlHonorarioItau"},
       {"rgTipoServicoItau#3"}, {"rgTipoServicoItau#0", "rgTipoServicoItau#2"},
       {{"lblExercicioItau", "Exercício (MMAAAA)"}}, {{"MODALIDADE_PAGAMENTO", "17"}}},
      {"341", "CNAB 240", "dbFormaLancamentoItau", "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS",
       "TabDupBancariaItau", {"pnlPagadorItau"}, {"TabCreditoCCItau"}, {"rgTipoServicoDupItau#0"},
       {"rgTipoServicoDupItau#2"}, {}, {{"MODALIDADE_PAGAMENTO", "31"}}},
      {"341", "CNAB 240", "dbFormaLancamentoItau", "CHEQUE PAGAMENTO/ADMINISTRATIVO", "TabCreditoCCItau", {}, {},
       {"rgTipoServicoItau#0"}, {"dbAgFornItau", "lblAgFornItau", "dbDigCcFornItau", "rgTipoServicoItau#3"}, {},
       {{"MODALIDADE_PAGAMENTO", "02"}, {"CODIGO_AGENCIA_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}}},
      // An authenticated payment empties the favoured party; its page shows the favoured name, which
      // the dispatcher takes from the supplier again, but not the person kind.
      {"356", "CNAB 240", "dbFormaLancamentoReal", "Pagamento com Autenticação", "TabCreditoCCReal", {}, {}, {}, {},
       {}, {{"MODALIDADE_PAGAMENTO", "20"}, {"RAZAO_SOCIAL_FAVORECIDO", kFav}, {"TIPO_PESSOA_FAVORECIDO", ""}}},
      {"356", "CNAB 240", "dbFormaLancamentoReal", "Tributo - DARF Normal", "TabTributoReal",
       {"pnlDataExercicio", "pnlTipoServicoTributoReal"}, {"pnlFavorecidoReal", "pnlReceitaTributoReal"},
       {"dbeReferenciaTributo"}, {}, {{"lblExercicio", "Exercício (\"DDMMAAAA\")"}},
       {{"MODALIDADE_PAGAMENTO", "16"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}, {"TIPO_PESSOA_FAVORECIDO", ""},
        {"FINALIDADE_DOC", "22"}}},
      {"356", "CNAB 240", "dbFormaLancamentoReal", "Crédito em Conta Corrente", "TabCreditoCCReal",
       {"pnlFavorecidoReal"}, {"pnlDataExercicio", "pnlFGTSReal", "ckPagFGTSReal"}, {"dbCcFornReal"},
       {"dbeCodBancoFornReal", "psqBancoReal1"}, {},
       {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "356"}, {"FINALIDADE_DOC", "20"}}},
      {"356", "CNAB 240", "dbFormaLancamentoReal", "Pagamento de Contas e Tributos com Código de Barras",
       "TabDupBancariaReal", {"ckPagFGTSReal"}, {"TabTributoReal", "pnlFGTSReal"}, {}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "11"}, {"FINALIDADE_DOC", "98"}}},
      {"356", "CNAB 240", "dbFormaLancamentoReal", "Tributo - DPVAT SP", "TabIpvaReal", {"TabIpvaReal"},
       {"pnlParcelaIpvaReal"}, {}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "27"}, {"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}}},
      {"409", "CNAB 240", "dbFormaLancamentoUnb", "Tributo - DARF Simples", "TabTributoUnb",
       {"pnlReceitaTributoUnb", "pnlFavorecidoUnb"}, {"pnlDadosFavorecidoUnb", "pnlTipoDocumentoTribUnb", "psqCodPagGPSUnb"},
       {}, {"dbeReferenciaTributoUnb", "lblReferenciaTributoUnb", "rgTipoServicoUnb#0", "rgTipoServicoUnb#4",
            "rgCamaraCompensacaoUnb#2"},
       {{"lblExercicioUnb", "Exercício (AAAAMMDD)"}},
       {{"MODALIDADE_PAGAMENTO", "05"}, {"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"},
        {"CODIGO_RECEITA_TRIBUTO", "6106"}}},
      {"409", "CNAB 240", "dbFormaLancamentoUnb", "Tributo - GPS (Guia da Previdência Social)", "TabTributoUnb",
       {"pnlTipoDocumentoTribUnb", "psqCodPagGPSUnb"}, {"pnlReceitaTributoUnb"}, {"dbeReferenciaTributoUnb"}, {},
       {{"lblExercicioUnb", "Exercício (AAAAMM)"}}, {{"MODALIDADE_PAGAMENTO", "07"}}},
      {"409", "CNAB 240", "dbFormaLancamentoUnb", "Ordem Pagamento/Cheque Administrativo", "TabCreditoCCUnb", {}, {},
       {"rgTipoServicoUnb#4", "rgTipoServicoUnb#5"}, {"rgTipoServicoUnb#0", "rgTipoServicoUnb#3"}, {},
       {{"MODALIDADE_PAGAMENTO", "04"}, {"CODIGO_BANCO_FORNECEDOR", "409"}, {"FINALIDADE_DOC", "7"},
        {"CODIGO_COMPENSACAO", "5"}}},
      {"745", "CNAB 240", "dbFormaLancamentoCtb", "Cheque administrativo", "TabCreditoCCCtb", {"pnlFilialCCCtb"}, {},
       {}, {}, {}, {{"MODALIDADE_PAGAMENTO", "073"}, {"TIPO_PESSOA_FAVORECIDO", "J"}}},
      {"745", "CNAB 240", "dbFormaLancamentoCtb", "Pagamento de título bancário (Ficha de Compensação)",
       "TabDupBancariaCtb", {"TabDupBancariaCtb"}, {"pnlFilialCCCtb", "TabCreditoCCCtb"}, {}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "081"}, {"CODIGO_FILIAL", ""}}},
  };
  for (const Caso& c : casos) {
    // The bank leads the trace because the table mixes banks whose kinds have similar names.
    SCOPED_TRACE(c.banco + " " + c.item);
    Confere(c);
  }
}

// Bank 237 has a separate kind list for each layout, DBCBFormaLancamentoBradesco for CNAB 240 and
// DBComboBox1 for PAGFOR, and the same code can stand for different kinds: 30 is a slip of the
// bank itself in the first and the DDA tracking in the second. A row's layout and combo must
// therefore agree. Page captions are checked apart from the item, since the two texts may differ,
// as for kind 31 at bank 399.
TEST_F(Tipos, BradescoInBothLayoutsAndHsbc) {
  const std::vector<Caso> casos = {
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "Tributo - IPVA\t", "TabIpvaBradeco", {"TabIpvaBradeco"},
       {"TabCreditoCCBradesco", "TabPix", "pnlDadosFavorecidoBradesco"}, {}, {}, {},
       {{"MODALIDADE_PAGAMENTO", "25"}, {"DESCRICAO_MODALIDADE", "Tributo - IPVA\t"}, {"FINALIDADE_DOC", "01"},
        {"TIPO_CONTRIBUINTE", "2"}}},
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "Liquidação de Títulos do Próprio Banco",
       "TabDupBancariaBradesco", {"TabDupBancariaBradesco"}, {}, {"rgTipoServicoDupBradesco#0"},
       {"rgTipoServicoDupBradesco#2"}, {}, {{"MODALIDADE_PAGAMENTO", "30"}}},
      // PIX: its page, no credit page beside it.
      {"237", "CNAB 240", "DBCBFormaLancamentoBradesco", "Pix QR-CODE", "TabPix", {"TabPix"},
       {"TabCreditoCCBradesco", "TabDupBancariaBradesco"}, {"DBM_pix_qrcode"},
       {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"}, {},
       {{"MODALIDADE_PAGAMENTO", "47"}, {"CHAVE_PIX", ""}, {"TIPO_CHAVE", ""}, {"CODIGO_BANCO_FORNECEDOR", ""},
        {"FINALIDADE_DOC", "01"}}},
      {"237", "PAGFOR", "DBComboBox1", "TED CIP", "TabSheet_doc", {"TabSheet_doc", "Label2", "PageControl2"},
       {"TabSheet_cc", "TabSheet_terceiro", "TabDDA"}, {"ZivudiRadioGroup2", "ZivudiRadioGroup3"}, {},
       {{"TabSheet_doc", "TED CIP"}}, {{"MODALIDADE_PAGAMENTO", "07"}, {"CAMPO_LIVRE", "C"}}},
      {"237", "PAGFOR", "DBComboBox1", "Crédito Conta Corrente", "TabSheet_cc", {"Label45", "ZivudiRadioGroup5"},
       {"Label3", "ZivudiDBDateTimeEdit1", "TabSheet_doc"}, {}, {}, {{"TabSheet_cc", "Crédito em Conta Corrente"}},
       {{"MODALIDADE_PAGAMENTO", "01"}, {"TIPO_DOCUMENTO", "05"}, {"INSTRUCAO", ""}}, {}, "", "Crédito Conta Corrente Real Time"},
      // The supplier's bank is not Bradesco: the DDA slip's own data show.
      {"237", "PAGFOR", "DBComboBox1", "Rastreamento de Titulo (DDA)", "TabDDA", {"TabDDA", "Panel14"},
       {"TabSheet_cc"}, {}, {}, {{"TabDDA", "Rastreamento de Titulos (DDA)"}}, {{"MODALIDADE_PAGAMENTO", "30"}}},
      {"399", "CNAB 240", "DBComboBox2", "Arrecadação de Tributos Federais", "TabSheet1",
       {"TabSheet1", "Label17", "DBEdit11", "SpeedButton9", "PageControl3"}, {"TabSheet2"}, {}, {},
       {{"TabSheet1", "Arrecadação de Tributos Federeais"}},
       {{"MODALIDADE_PAGAMENTO", "34"}, {"FINALIDADE_DOC", "95"}, {"CODIGO_BANCO_FORNECEDOR", "341"}}},
      {"399", "CNAB 240", "DBComboBox2", "Liquidação de Títulos em Carteira em outros Bancos", "TabSheet2",
       {"TabSheet2"}, {"TabSheet1"}, {}, {},
       {{"TabSheet2", "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"}},
       {{"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "1"}, {"TIPO_CONTA", "1"}}},
  };
  for (const Caso& c : casos) {
    // The layout is part of the trace because bank 237 appears under both.
    SCOPED_TRACE(c.banco + " " + c.leiaute + " " + c.item);
    Confere(c);
  }
}

// The kind lists of these two banks must be changed by picking only: neither letters nor the arrow
// key may alter the row's kind.
TEST_F(Tipos, NothingCanBeTypedIntoTheBradescoPagForAndHsbcKinds) {
  // DBComboBox1 is the list bank 237 uses under PAGFOR, so the layout has to be set before the
  // bank is chosen.
  Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = 'PAGFOR' WHERE codigo_banco = 237");
  // std::pair deduces const char* for both members, which gives the two pairs one type, as the
  // braced list requires. The lambda below captures the bindings, which the language allows from
  // C++20 on.
  for (const auto& [banco, combo] : {std::pair{"237", "DBComboBox1"}, std::pair{"399", "DBComboBox2"}}) {
    SCOPED_TRACE(banco);
    NovaLinha([&] {
      Banco(banco);
      // Read after the bank is chosen, since a new row already shows a default kind by then.
      // Comparing with this value spares the test from knowing each bank's default.
      std::string antes = Texto("MODALIDADE_PAGAMENTO");
      auto& c = dynamic_cast<ui::DBComboBox&>(*w->FindComponent(combo));
      user.TypeKeys(c, "TED");
      // Down would step to the next item in an ordinary combo box. The row is compared once, after
      // both attempts, so a failure does not tell whether the letters or the arrow changed it.
      user.Key(c, "Down");
      EXPECT_EQ(Texto("MODALIDADE_PAGAMENTO"), antes);
    });
  }
}

}  // namespace
