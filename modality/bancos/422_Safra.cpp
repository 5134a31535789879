// Safra (422).
// Its kinds come from the database.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

// Describes bank 422 as data: which kinds share a tab, which controls they show, lock or preset,
// and which columns are written when a row is cleared. A kind's code is looked up twice:
// PaginaDoCodigo searches the lists of the database rules for the tab, and RegraDoCodigo searches
// paginas for the states, captions and indices. A code has to be in both places to get a tab and
// its settings.
const RegistroBanco& Safra() {
  // Kind codes are letters here, and NaLista compares whole items, case included, so TED matches
  // and ted does not. Groups left out, such as contas, get no page, since PaginaDoCodigo passes
  // over a null list. INDICATIVO_FORMA_PAGAMENTO stands both in escritasLimpa, which gives it 01,
  // and in mantemNaLimpeza; CamposCredito and CamposBoleto list the same column, so a change to
  // one of these places touches the others.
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
      .limpaNaInsercao = {"CODIGO_COMPENSACAO", "TIPO_CHAVE"},
      .estadosCredito = {{"edtSafraAgenciaFornecedor", Efeito::Editavel},
                         {"edtSafraBancoFornecedor", Efeito::Editavel},
                         {"edtSafraDigitoAgenciaFornecedor", Efeito::Editavel},
                         {"edtSafraContaCorrenteFornecedor", Efeito::Editavel},
                         {"edtSafraDigitoContaCorrenteFornecedor", Efeito::Editavel},
                         {"btnSafraBancoFornecedor", Efeito::Habilita}},
      .escritasLimpa = {{"INDICATIVO_FORMA_PAGAMENTO", Valor::Texto, "01"}, {"TIPO_DOCUMENTO", Valor::Texto, "OUT"}},
      .mantemNaLimpeza = {"INDICATIVO_FORMA_PAGAMENTO"},
      .creditoLimpa = "CC,DOC,TED,CHQ",
      .escritasLimpaCredito = {{"FINALIDADE_DOC", Valor::Nulo}},
      .boletoLimpa = "CAB,COB",
      .escritasLimpaBoleto = {{"FINALIDADE_DOC", Valor::Nulo}, {"ID_TIPO_CODBAR", Valor::Nulo}},
      .rotulosLimpaBoleto = true,
  };
  // DOC, TED and CC have equal states and captions but are three rules because each presets its
  // own index in rgpSafraCamaraCompensacao: 0, 1 and 2. These indices depend on the order of the
  // items in that radio group. CHQ hides the chamber's panel and so sets no index for it. The
  // rules name no pagina, because PaginaDoCodigo does not reach them while baseDados is set. CAB
  // and COB share one rule, and boleto.edit brings this record into PaginasBoleto.
  static const RegistroBanco r = {
      .codigo = 422,
      .aba = "tabSafra",
      .seletor = "cmbSafraModalidade",
      .favorecido = "PnlSafraFavorecido",
      .dadosFavorecido = "PnlSafraFavorecido",
      // The kind's chamber is the kind's own: it is set and locked.
      .paginas =
          {{.codigos = "DOC",
            .estados = {{"pnlSafraCamaraCompensacao", Efeito::Mostra},
                        {"rgpSafraCamaraCompensacao", Efeito::Desabilita}},
            .legendas = {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"}},
            .indices = {{"rgpSafraCamaraCompensacao", 0}, {"rgSafraTipoDocumento", 5}, {"rgSafraCodigoOcorrencia", 0}}},
           {.codigos = "TED",
            .estados = {{"pnlSafraCamaraCompensacao", Efeito::Mostra},
                        {"rgpSafraCamaraCompensacao", Efeito::Desabilita}},
            .legendas = {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"}},
            .indices = {{"rgpSafraCamaraCompensacao", 1}, {"rgSafraTipoDocumento", 5}, {"rgSafraCodigoOcorrencia", 0}}},
           {.codigos = "CC",
            .estados = {{"pnlSafraCamaraCompensacao", Efeito::Mostra},
                        {"rgpSafraCamaraCompensacao", Efeito::Desabilita}},
            .legendas = {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"}},
            .indices = {{"rgpSafraCamaraCompensacao", 2}, {"rgSafraTipoDocumento", 5}, {"rgSafraCodigoOcorrencia", 0}}},
           {.codigos = "CHQ",
            .estados = {{"pnlSafraCamaraCompensacao", Efeito::Esconde}},
            .legendas = {{"tabSafraContaCorrente", "Cheque Administrativo"}},
            .indices = {{"rgSafraTipoDocumento", 5}, {"rgSafraCodigoOcorrencia", 0}}},
           {.codigos = "CAB,COB",
            .legendas = {{"tabSafraTitulo", "Liquidação de cobrança"}},
            .indices = {{"rgSafraTipoDocumentoTT", 5, Se::Sempre, true},
                        {"rgSafraCodigoOcorrenciaTT", 0, Se::Sempre, true}}}},
      .baseDados = &d,
      .bancosCredito = {{"edtSafraBancoFornecedor", "btnSafraBancoFornecedor", SaidaCredito::NomeOuRecusa}},
      .boleto = {.edit = "edtSafraCodBarraTT",
                 .radio = "rgpSafraTipoLayout",
                 .rotulo = "lblSafraCodBarras",
                 .tipo = "edtSafraTipoCodBarraTT",
                 .pesquisa = "btnSafraTipoCodigoBarra",
                 .descricao = "LblTipoCodigoBarraSafra",
                 .bancoFavorecido = "edtSafraBancoFornecedorTT",
                 .validadas = "CAB,COB",
                 .exigeBancoFavorecido = true,
                 .erroDoTipoAparece = true,
                 .f3 = F3::BotaoVisivel,
                 .rotuloBanco = "LblBancoFornSafra",
                 .pesquisaBanco = "btnSafraBancoTT",
                 .erroDoNomeAparece = true},
      .leitor = {.contas = "edtSafraCodBarraTT", .outras = "edtSafraCodBarraTT"},
  };
  return r;
}

}  // namespace modality::bancos
