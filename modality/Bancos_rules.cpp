/*
 * Holds what differs between four banks' payment pages as constant data, and the lists of record
 * fields to empty when a payment changes kind. A caller looks up the bank's row by number, checks
 * it for null, and takes kind groups and control names from it. The field lists belong to no
 * bank's row and come from separate functions, the Sofisa PIX one being assembled from two others.
 * Nothing here touches a window or a record, so the calls need no particular order.
 */
#include "modality/Bancos_rules.h"

#include <string_view>

#include "modality/Modalidade_rules.h"

namespace modality {

namespace {

// Rows are filled by position, so they must follow the member order of RegrasBaseDados: two
// neighbouring strings swapped would still compile. A code means something only within its bank:
// "45" is a credit kind in row 41 but a PIX kind in row 637. Page and clearing lists are kept
// apart and may differ, as with "05" in row 41, which is in the page's credit group but not in
// creditoLimpa. Row 422 has no bills, tax or PIX group, so those members and all six referencia
// entries are null and need a test before use.
constexpr RegrasBaseDados kRegras[] = {
    {41, "01,03,05,10,41,43,45", "20,30,31", "11", "16,17,18", nullptr,
     "pgcBanrisulTipoDocumentos", "tabBanrisulContaCorrente", "tabBanrisulTT",
     "tabBanrisulContasTributosComCodigoBarras", "tabBanrisulTributo", nullptr,
     "PnlBanrisulFavorecido", "rgpBanrisulCamaraCompensacao", "edtBanrisulBancoFornecedor",
     "edtBanrisulBancoFornecedorTT", "RdGTipoLayoutTributosBanrisul", "LblExercicioBanrisul", "edtExercicioBanrisul",
     {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia", "lblBanrisulTributoCodPagamento",
      "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
     "edtBanrisulCodBarraTT", "LblBancoFornBanrisul", "LblTipoCodigoBarraBanrisul",
     true, "03,05,41,43",
     "01,03,10,41,43,45", "01,10,03,41,43,45", true, "03,41,43,10", nullptr, "20,30,31", "16,17,18"},
    {422, "CC,DOC,TED,CHQ", "CAB,COB", nullptr, nullptr, nullptr,
     "pgcSafraTipoDocumentos", "tabSafraContaCorrente", "tabSafraTitulo", nullptr, nullptr, nullptr,
     "PnlSafraFavorecido", "rgpSafraCamaraCompensacao", "edtSafraBancoFornecedor", "edtSafraBancoFornecedorTT",
     nullptr, nullptr, nullptr, {}, "edtSafraCodBarraTT", "LblBancoFornSafra", "LblTipoCodigoBarraSafra",
     true, nullptr,
     "CC,DOC,TED,CHQ", nullptr, false, nullptr, nullptr, "CAB,COB", nullptr},
    {637, "01,03,04,05,41,43,44,50,70", "30,31", "11", "16,17,18,19,20,21,22,23,24,25,26,27", "45,47",
     "pgcSofisaTipoDocumentos", "tabSofisaContaCorrente", "tabSofisaTT", "tabSofisaContasTributosComCodigoBarras",
     "tabSofisaTributo", "tabSofisaPIX",
     "pnlSofisaFavorecido", "rgpSofisaCamaraCompensacao", "edtSofisaBancoFornecedor", "edtSofisaBancoFornecedorTT",
     "RdGTipoLayoutTributosSofisa", "LblExercicioSofisa", "edtExercicioSofisa",
     {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia", "lblSofisaTributoCodPagamento",
      "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
     "edtSofisaCodBarraTT", "LblBancoFornSofisa", "LblTipoCodigoBarraSofisa",
     false, "03,41,43,44",
     "01,03,05,41,43,44,50,70", "01,03,05,41,43,44", false, "03,41,43,44", "45,47", "30,31",
     "16,17,18,19,20,21,22,23,24,25,26,27"},
    {756, "01,03,05,41,43", "30,31", "11", "16,17,18", nullptr,
     "PgCSicoob", "TbSCreditoCCSicoob", "TbSDupBancariaSicoob", "TbSContasTributosComCodigoBarrasSicoob",
     "TbSTributoSicoob", nullptr,
     "PnlFavorecidoCPF_CNPJSicoob", "cxDBRadioGroup28", "DBEdit156", "DBEdtCodBancoFornSicoob",
     "RdGTipoLayoutTributosSicoob", "LblExercicioSicoob", "DBEditExercicioSicoob",
     {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBText25Sicoob"},
     "EdtCodBarraSicoob", "LblBancoFornSicoob", "LblTipoCodigoBarraSicoob",
     false, "03,41,43",
     "01,03,05,41,43", "01,03,05,41,43", false, "03,41,43", nullptr, "30,31", "16,17,18"},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Asking for 756 passes three rows and returns the fourth.
const RegrasBaseDados* RegrasBaseDadosDe(int banco) {
  for (const RegrasBaseDados& r : kRegras)
    if (r.banco == banco) return &r;
  return nullptr;
}

// Every code outside the list gets the second value, even one that is no transfer: "03" gives
// "700", while "41" and "01" both give "018". Callers must therefore pick out the transfer kinds
// first.
const char* CompensacaoDoCodigo(const char* codigo) { return NaLista("03,05", codigo) ? "700" : "018"; }

// CODIGO_COMPENSACAO, COMP_TIPO_SERVICO and FINALIDADE_TED are absent because a transfer uses
// them.
const std::vector<const char*>& CamposCredito() {
  static const std::vector<const char*> c = {
      "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
      "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "ID_FGTS",
      "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "INDICATIVO_FORMA_PAGAMENTO",
      "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE",
      "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES", "CODIGO_PARAMETRO_PAG_INSS",
      "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS", "VALOR_DOCUMENTO"};
  return c;
}

// Same fields as the credit list, plus the three transfer fields and minus VALOR_DOCUMENTO. The
// slip's own barcode, line blocks and dates are included, so they are emptied too.
const std::vector<const char*>& CamposBoleto() {
  static const std::vector<const char*> c = {
      "CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO", "ID_FGTS",
      "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_RECEITA_TRIBUTO",
      "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO",
      "VALOR_OUTRAS_ENTIDADES", "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
      "DESCRICAO_PARAMETRO_PAG_INSS", "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
      "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
  return c;
}

// The taxpayer, revenue code and INSS fields are left out, so a tax payment keeps them.
// ID_TIPO_CODBAR appears in this list alone.
const std::vector<const char*>& CamposTributo() {
  static const std::vector<const char*> c = {
      "CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO",
      "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
      "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "ID_TIPO_CODBAR",
      "VALOR_DOCUMENTO"};
  return c;
}

// Also forms the head of the Sofisa PIX list, so a field added here is emptied there as well.
const std::vector<const char*>& ContaFavorecido() {
  static const std::vector<const char*> c = {"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",
                                             "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                             "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
  return c;
}

// Names PIX_QRCODE where the other slip lists have CODIGO_BARRA_BOLETO.
const std::vector<const char*>& CamposBoletoPix() {
  static const std::vector<const char*> c = {"PIX_QRCODE",
                                             "LINHA_DIGITAVEL_BLOCO1",
                                             "LINHA_DIGITAVEL_BLOCO2",
                                             "LINHA_DIGITAVEL_BLOCO3",
                                             "LINHA_DIGITAVEL_BLOCO4",
                                             "DATA_VENCIMENTO_BOLETO",
                                             "DATA_PAGAMENTO_BOLETO"};
  return c;
}

const std::vector<const char*>& CamposPixSofisa() {
  static const std::vector<const char*> c = [] {
    // A copy, so the additions below do not reach the shared account list. The result holds 6
    // account fields, 2 key fields and 7 slip fields, 15 in all.
    std::vector<const char*> v = ContaFavorecido();
    v.push_back("TIPO_CHAVE");
    v.push_back("CHAVE_PIX");
    for (const char* f : CamposBoletoPix()) v.push_back(f);
    return v;
  }();
  return c;
}

}  // namespace modality
