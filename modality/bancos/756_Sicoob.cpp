// Sicoob (756).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

// Holds the code groups, tab pages and control names of bank 756, and the writes that keep the
// compensation code in step with the kind. The database rules serve the choice of page and the
// clearing of a row; the record adds the selector, the payee panels and the rules by kind, and
// points to the database rules. Many controls have numbered names such as DBEdit156, which tell
// nothing of their use, so the field that holds a name is the guide to it.
const RegistroBanco& Sicoob() {
  // For kind 41 the entry 41,43 of limpaPorCodigo disables the chamber and writes 018; for 03 it
  // is 700, and for 01 and 05 the column is nulled. The general credit entry enables the same
  // radio group, so the entry by code has to be applied after it for the lock to hold.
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
      .estadosCredito = {{"cxDBRadioGroup28", Efeito::Habilita}},
      .creditoLimpa = "01,03,05,41,43",
      .anteriorCredito = "01,03,05,41,43",
      .estadosLimpaCredito = {{"cxDBRadioGroup28", Efeito::Habilita}},
      .escritasLimpaCredito = {{"FINALIDADE_TED", Valor::Texto, "5"},
                               {"FINALIDADE_DOC", Valor::Texto, "20"},
                               {"COMP_TIPO_SERVICO", Valor::Texto, "01"},
                               {"INDICATIVO_FORMA_PAGAMENTO", Valor::Texto, "01", Se::Vazio}},
      .limpaPorCodigo = {{.codigos = "03",
                   .estados = {{"cxDBRadioGroup28", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "700"}}},
                  {.codigos = "41,43",
                   .estados = {{"cxDBRadioGroup28", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "018"}}},
                  {.codigos = "01,05", .escritas = {{"CODIGO_COMPENSACAO", Valor::Nulo, nullptr}}}},
      .boletoLimpa = "30,31",
      .escritasLimpaBoleto = {{"FINALIDADE_DOC", Valor::Texto, "3"}},
      .tributoLimpa = "16,17,18",
  };
  // The writes of 700 and 018 carry Se::Edicao here, while their twins in limpaPorCodigo have no
  // condition. RdGTipoLayoutTributosSicoob stands both in leiautes and in layoutContas of d, so a
  // rename has to reach both.
  static const RegistroBanco r = {
      .codigo = 756,
      .aba = "TbSSicoob",
      .seletor = "DBLkC_ModalidadeSicoob",
      .favorecido = "PnlFavorecidoCPF_CNPJSicoob",
      .dadosFavorecido = "PnlFavorecidoCPF_CNPJSicoob",
      .mostraFavorecido = {"PnlFavorecidoSicoob"},
      .mostraDadosFavorecido = {"PnlFavorecidoSicoob"},
      .paginas = {{.codigos = "03",
                   .estados = {{"cxDBRadioGroup28", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "700", Se::Edicao}}},
                  {.codigos = "41,43",
                   .estados = {{"cxDBRadioGroup28", Efeito::Desabilita}},
                   .escritas = {{"CODIGO_COMPENSACAO", Valor::Texto, "018", Se::Edicao}}},
                  {.codigos = "01,05", .escritas = {{"CODIGO_COMPENSACAO", Valor::Nulo, nullptr, Se::EdicaoOuInsercao}}}},
      .leiautes = {"RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob"},
      .pesquisasBanco = {"SpeedButton29"},
      .baseDados = &d,
  };
  return r;
}

}  // namespace modality::bancos
