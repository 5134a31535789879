// Safra (422).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

const RegistroBanco& Safra() {
  static const RegrasBaseDados d = {
      .credito = "CC,DOC,TED,CHQ",
      .boleto = "CAB,COB",
      .pageControl = "pgcSafraTipoDocumentos",
      .paginaCredito = "tabSafraContaCorrente",
      .paginaBoleto = "tabSafraTitulo",
      .camara = "rgpSafraCamaraCompensacao",
      .bancoFavorecido = "edtSafraBancoFornecedor",
      .bancoFavorecidoTT = "edtSafraBancoFornecedorTT",
      .codBarraTT = "edtSafraCodBarraTT",
      .rotuloBanco = "LblBancoFornSafra",
      .rotuloTipo = "LblTipoCodigoBarraSafra",
      .limpaNaInsercao = true,
      .creditoLimpa = "CC,DOC,TED,CHQ",
      .boletoLimpa = "CAB,COB",
  };
  static const RegistroBanco r = {
      .codigo = 422,
      .aba = "tabSafra",
      .seletor = "cmbSafraModalidade",
      .favorecido = "PnlSafraFavorecido",
      .dadosFavorecido = "PnlSafraFavorecido",
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
