// Sofisa (637).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

const RegistroBanco& Sofisa() {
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
      .compensacaoPagina = "03,41,43,44",
      .creditoLimpa = "01,03,05,41,43,44,50,70",
      .anteriorCredito = "01,03,05,41,43,44",
      .compensacaoLimpa = "03,41,43,44",
      .pixLimpa = "45,47",
      .boletoLimpa = "30,31",
      .tributoLimpa = "16,17,18,19,20,21,22,23,24,25,26,27",
  };
  static const RegistroBanco r = {
      .codigo = 637,
      .aba = "tabSofisa",
      .seletor = "cmbSofisaModalidade",
      .favorecido = "pnlSofisaFavorecido",
      .dadosFavorecido = "pnlSofisaFavorecido",
      .memoChavePix = "edt_Sofisa_chave_pix",
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
