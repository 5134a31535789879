// Sicoob (756).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

const RegistroBanco& Sicoob() {
  static const RegrasBaseDados d = {
      .credito = "01,03,05,41,43",
      .boleto = "30,31",
      .contas = "11",
      .tributo = "16,17,18",
      .pageControl = "PgCSicoob",
      .paginaCredito = "TbSCreditoCCSicoob",
      .paginaBoleto = "TbSDupBancariaSicoob",
      .paginaContas = "TbSContasTributosComCodigoBarrasSicoob",
      .paginaTributo = "TbSTributoSicoob",
      .camara = "cxDBRadioGroup28",
      .bancoFavorecido = "DBEdit156",
      .bancoFavorecidoTT = "DBEdtCodBancoFornSicoob",
      .layoutContas = "RdGTipoLayoutTributosSicoob",
      .rotuloExercicio = "LblExercicioSicoob",
      .editExercicio = "DBEditExercicioSicoob",
      .referencia = {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob",
                     "DBText25Sicoob"},
      .codBarraTT = "EdtCodBarraSicoob",
      .rotuloBanco = "LblBancoFornSicoob",
      .rotuloTipo = "LblTipoCodigoBarraSicoob",
      .compensacaoPagina = "03,41,43",
      .creditoLimpa = "01,03,05,41,43",
      .anteriorCredito = "01,03,05,41,43",
      .compensacaoLimpa = "03,41,43",
      .boletoLimpa = "30,31",
      .tributoLimpa = "16,17,18",
  };
  static const RegistroBanco r = {
      .codigo = 756,
      .aba = "TbSSicoob",
      .seletor = "DBLkC_ModalidadeSicoob",
      .favorecido = "PnlFavorecidoCPF_CNPJSicoob",
      .dadosFavorecido = "PnlFavorecidoCPF_CNPJSicoob",
      .mostraFavorecido = {"PnlFavorecidoSicoob"},
      .mostraDadosFavorecido = {"PnlFavorecidoSicoob"},
      .leiautes = {"RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob"},
      .pesquisasBanco = {"SpeedButton29"},
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
