// Sofisa (637).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

// Supplies the data from which the window picks a tab, locks controls and writes columns for the
// kinds of bank 637. The chamber rules stand in two places: limpaPorCodigo holds those for the
// clearing and paginas those for a kind's page, where the writes also depend on the state of the
// row. Both use the same compensation codes, so a change to a code concerns both. The PIX kinds
// have a group and a tab of their own, apart from the credit kinds.
const RegistroBanco& Sofisa() {
  // estadosLimpaCredito enables the chamber for the credit kinds while limpaPorCodigo disables it
  // for 03, 41, 43 and 44, so the lock holds only if the entry by code is applied last. Kind 43
  // matches the entry 41,43,44 and gets 018 in CODIGO_COMPENSACAO; kind 03 gets 700. Of the writes
  // in escritasLimpaCredito, the one to INDICATIVO_FORMA_PAGAMENTO is the only one with a
  // condition.
  static const RegrasBaseDados d = {
      .credito = "01,03,04,05,41,43,44,50,70",
      .boleto = "30,31",
      .contas = "11",
      .tributo = "16,17,18,19,20,21,22,23,24,25,26,27",
      .pix = "45,47",
      .pageControl = "pgcSofisaTipoDocumentos",
      .paginaCredito = "tabSofisaContaCorrente",
      .paginaBoleto = "tabSofisaTT",
      .paginaContas = "tabSofisaContasTributosComCodigoBarras",
      .paginaTributo = "tabSofisaTributo",
      .paginaPix = "tabSofisaPIX",
      .camara = "rgpSofisaCamaraCompensacao",
      .bancoFavorecido = "edtSofisaBancoFornecedor",
      .bancoFavorecidoTT = "edtSofisaBancoFornecedorTT",
      .layoutContas = "RdGTipoLayoutTributosSofisa",
      .rotuloExercicio = "LblExercicioSofisa",
      .editExercicio = "edtExercicioSofisa",
      .referencia = {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
                     "lblSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento",
                     "ettSofisaTributoCodPagamento"},
      .codBarraTT = "edtSofisaCodBarraTT",
      .rotuloBanco = "LblBancoFornSofisa",
      .rotuloTipo = "LblTipoCodigoBarraSofisa",
      .estadosCredito = {{"rgpSofisaCamaraCompensacao", Efeito::Habilita}},
      .creditoLimpa = "01,03,05,41,43,44,50,70",
      .anteriorCredito = "01,03,05,41,43,44",
      .estadosLimpaCredito = {{"rgpSofisaCamaraCompensacao", Efeito::Habilita}},
      .escritasLimpaCredito = {{"FINALIDADE_TED", Valor::Texto, "5"},
                               {"FINALIDADE_DOC", Valor::Texto, "20"},
                               {"COMP_TIPO_SERVICO", Valor::Texto, "01"},
                               {"INDICATIVO_FORMA_PAGAMENTO", Valor::Texto, "01", Se::Vazio}},
      .limpaPorCodigo = {{.codigos = "03",
                   .estados = {{"rgpSofisaCamaraCompensacao", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "700"}}},
                  {.codigos = "41,43,44",
                   .estados = {{"rgpSofisaCamaraCompensacao", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "018"}}},
                  {.codigos = "01,05,50,70", .escritas = {{"CODIGO_COMPENSACAO", Valor::Nulo, nullptr}}}},
      .pixLimpa = "45,47",
      .boletoLimpa = "30,31",
      .escritasLimpaBoleto = {{"FINALIDADE_DOC", Valor::Texto, "3"}},
      .tributoLimpa = "16,17,18,19,20,21,22,23,24,25,26,27",
  };
  // Kinds 45 and 47 mirror each other: 45 enables the two key controls and disables the QR code
  // one, 47 does the reverse. Each names all three controls, so that a switch between them leaves
  // no state behind from the other kind. Neither names a page, since PaginaDoCodigo takes
  // tabSofisaPIX from the pix list. The control names mix Sofisa and sofisa and have to keep their
  // case, because Nomeia compares them exactly.
  static const RegistroBanco r = {
      .codigo = 637,
      .aba = "tabSofisa",
      .seletor = "cmbSofisaModalidade",
      .favorecido = "pnlSofisaFavorecido",
      .dadosFavorecido = "pnlSofisaFavorecido",
      // A DOC or TED kind locks the chamber, which the kind sets on a stored row (a new one has it from
      // the clearing); any other credit kind carries none, and a row only looked at keeps what it holds.
      .paginas = {{.codigos = "03",
                   .estados = {{"rgpSofisaCamaraCompensacao", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "700", Se::Edicao}}},
                  {.codigos = "41,43,44",
                   .estados = {{"rgpSofisaCamaraCompensacao", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "018", Se::Edicao}}},
                  {.codigos = "01,04,05,50,70", .escritas = {{"CODIGO_COMPENSACAO", Valor::Nulo, nullptr, Se::EdicaoOuInsercao}}},
                  {.codigos = "45",
                   .estados = {{"ckb_Sofisa_tipo_chave_pix", Efeito::Habilita},
                               {"edt_Sofisa_chave_pix", Efeito::Habilita},
                               {"edt_sofisa_pix_qrcode", Efeito::Desabilita}},
                   .indices = {{"ckb_sofisa_tipo_do_pagamento", 0, Se::EdicaoOuInsercao}}},
                  {.codigos = "47",
                   .estados = {{"ckb_Sofisa_tipo_chave_pix", Efeito::Desabilita},
                               {"edt_Sofisa_chave_pix", Efeito::Desabilita},
                               {"edt_sofisa_pix_qrcode", Efeito::Habilita}},
                   .indices = {{"ckb_sofisa_tipo_do_pagamento", 0, Se::EdicaoOuInsercao}}}},
      .memoChavePix = "edt_Sofisa_chave_pix",
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
