// Citibank (745).

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

// Describes bank 745 without database rules, so the kinds, their texts and their pages all stand
// in the record itself. With no baseDados, PaginaDoCodigo takes the page from the first rule in
// paginas that lists the code: 083 leads to TabCreditoCCCtb and 081 to TabDupBancariaCtb. A code
// added to tipos therefore needs a rule in paginas too, or it has no page.
const RegistroBanco& Citibank() {
  // Kind 073 is the one tied to a branch: porCodigo shows pnlFilialCCCtb for it, and its entry in
  // tipos is the only one that does not null CODIGO_FILIAL. The other four null it, so that no
  // branch is left over from a 073. Codes are compared as text and the leading zero counts: 73
  // would match nothing. In preludio the four nulls have no condition, while the F of
  // TIPO_PESSOA_FAVORECIDO depends on Se::InsercaoSeVazio.
  static const RegistroBanco r = {
      .codigo = 745,
      .aba = "TabCitibank",
      .seletor = "dbFormaLancamentoCtb",
      .favorecido = "pnlFavorecidoCtb",
      .dadosFavorecido = "pnlDadosFavorecidoCtb",
      .mostraFavorecido = {"pnlFavorecidoCtb"},
      .mostraDadosFavorecido = {"pnlDadosFavorecidoCtb"},
      .pageControl = "pgFormaLancCtb",
      .abas = {"TabCreditoCCCtb", "TabDupBancariaCtb"},
      .paginas =
          {
              {.codigos = "071,072,073,083",
               .pagina = "TabCreditoCCCtb",
               .soAba = true,
               .estados = {{"pnlFavorecidoCtb", Efeito::Mostra}, {"pnlDadosFavorecidoCtb", Efeito::Mostra}}},
              {.codigos = "081",
               .pagina = "TabDupBancariaCtb",
               .soAba = true,
               .estados = {{"pnlFavorecidoCtb", Efeito::Mostra}, {"pnlDadosFavorecidoCtb", Efeito::Mostra}},
               .grade = true},
          },
      .porCodigo =
          {
              {"pnlFilialCCCtb", Efeito::Mostra, "073"},
          },
      .saidas = {"dbeFilialCitiBank"},
      .tipos =
          {
              {.texto = "DOC COMPE", .codigo = "071", .escritas = {{"CODIGO_FILIAL", Valor::Nulo}}},
              {.texto = "Transf. de fundos de uma conta Citibank para outra conta Citibank",
               .codigo = "072",
               .escritas = {{"CODIGO_FILIAL", Valor::Nulo}}},
              {.texto = "Cheque administrativo", .codigo = "073"},
              {.texto = "Pagamento de título bancário (Ficha de Compensação)",
               .codigo = "081",
               .escritas = {{"CODIGO_FILIAL", Valor::Nulo}}},
              {.texto = "TED (novo)", .codigo = "083", .escritas = {{"CODIGO_FILIAL", Valor::Nulo}}},
          },
      .preludio = {{"CODIGO_PARAMETRO_PAG_INSS", Valor::Nulo},
                   {"ID_PARAMETRO_PAGAMENTO_INSS", Valor::Nulo},
                   {"FINALIDADE_DOC", Valor::Nulo},
                   {"CODIGO_COMPENSACAO", Valor::Nulo},
                   {"TIPO_PESSOA_FAVORECIDO", Valor::Texto, "F", Se::InsercaoSeVazio}},
      .codBarras = {"edtCodBarCtb"},
      .leiautes = {"rgTipoLayoutCtb"},
      .pesquisasBanco = {"psqBancoCtb1"},
      .bancosCredito = {{"dbeCodBancoFornCtb", "psqBancoCtb1", SaidaCredito::NomeOuLimpa}},
      .boleto = {.edit = "edtCodBarCtb",
                 .radio = "rgTipoLayoutCtb",
                 .rotulo = "lblCodBarCtb",
                 .tipo = "dbtTipoCodBarCtb",
                 .pesquisa = "psqTipoCodBarCtb",
                 .descricao = "lblTipoCodBarCtb",
                 .bancoFavorecido = "dbtCodBancoFornCtb",
                 .validadas = "081",
                 .rotuloBanco = "lblBancoFornCtb",
                 .pesquisaBanco = "psqBancoCtb"},
      .leitor = {.contas = "edtCodBarCtb", .outras = "edtCodBarCtb"},
  };
  return r;
}

}  // namespace modality::bancos
