// Banrisul (041).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

// Builds the fixed record that the window's rules read for bank 41 and hands out the same object
// on each call. Two tables work together: one groups the kind codes and pairs the groups with tab
// pages, the other names the bank's controls and points to the first. PaginaDoCodigo follows that
// pointer, so here the code lists alone decide the page.
const RegistroBanco& Banrisul() {
  // The lists are not copies of one another: 05 is in credito and compensacaoPagina but not in
  // creditoLimpa or anteriorCredito, so a new kind has to be weighed for each list. Kind 45 lands
  // on tabBanrisulContaCorrente, as it stands in credito.
  static const RegrasBaseDados d = {
      .credito = "01,03,05,10,41,43,45",
      .boleto = "20,30,31",
      .contas = "11",
      .tributo = "16,17,18",
      .pageControl = "pgcBanrisulTipoDocumentos",
      .paginaCredito = "tabBanrisulContaCorrente",
      .paginaBoleto = "tabBanrisulTT",
      .paginaContas = "tabBanrisulContasTributosComCodigoBarras",
      .paginaTributo = "tabBanrisulTributo",
      .camara = "rgpBanrisulCamaraCompensacao",
      .bancoFavorecido = "edtBanrisulBancoFornecedor",
      .bancoFavorecidoTT = "edtBanrisulBancoFornecedorTT",
      .layoutContas = "RdGTipoLayoutTributosBanrisul",
      .rotuloExercicio = "LblExercicioBanrisul",
      .editExercicio = "edtExercicioBanrisul",
      .referencia = {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
                     "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
                     "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
      .codBarraTT = "edtBanrisulCodBarraTT",
      .rotuloBanco = "LblBancoFornBanrisul",
      .rotuloTipo = "LblTipoCodigoBarraBanrisul",
      .limpaNaInsercao = true,
      .compensacaoPagina = "03,05,41,43",
      .creditoLimpa = "01,03,10,41,43,45",
      .anteriorCredito = "01,10,03,41,43,45",
      .padroesSoSeVazios = true,
      .compensacaoLimpa = "03,41,43,10",
      .boletoLimpa = "20,30,31",
      .tributoLimpa = "16,17,18",
  };
  // Static like d, because baseDados keeps the address of d after the call ends.
  static const RegistroBanco r = {
      .codigo = 41,
      .aba = "tabBanrisul",
      .seletor = "cmbBanrisulModalidade",
      .favorecido = "PnlBanrisulFavorecido",
      .dadosFavorecido = "PnlBanrisulFavorecido",
      .memoChavePix = "edt_Banrisul_chave_pix",
      .chaveDaConta = "05",
      .pixNaGravacao = {.camara = "rgpBanrisulCamaraCompensacao",
                        .indiceCamara = 2,
                        .tipoChave = "ckb_Banrisul_tipo_chave_pix",
                        .tiposComChave = 4},
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
