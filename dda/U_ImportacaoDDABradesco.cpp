/*
 * Turns each line between header and trailer into one item through column tables, whose rows name
 * a field, its columns and its conversion. ErroDeEstrutura has to pass first, because LeItens
 * skips the first and last lines without looking at them. LeItens has LeDetalhe fill an item per
 * line, then counts it and hands it to the destination. The layout object holds no fields of its
 * own, so one shared instance serves every import.
 */
#include "dda/U_ImportacaoDDABradesco.h"

namespace dda {

namespace {

using C = Conversao;

// The detail record, in the order the values are read.
constexpr std::array<CampoRegistro, 29> kDetalhe = {{
    {TIPO_INSCRICAO_FORNECEDOR, 2, 2, C::Numero},
    {CNPJ_FORNECEDOR, 4, 17, C::Texto},
    {NOME_FORNECEDOR, 18, 47, C::Texto},
    {CNPJ_FILIAL, 12, 15, C::Texto},
    {CODIGO_BANCO_FORNECEDOR, 96, 98, C::Numero},
    {AGENCIA_FORNECEDOR, 99, 103, C::Texto},
    {DIGITO_AGENCIA_FORNECEDOR, 104, 104, C::Texto},
    {NUMERO_CONTA_FORNECEDOR, 105, 117, C::Numero},
    {DIGITO_CONTA_FORNECEDOR, 118, 119, C::Texto},
    {NUMERO_PAGAMENTO, 120, 135, C::Texto},
    {CARTEIRA, 136, 138, C::Texto},
    {NOSSO_NUMERO, 139, 150, C::Texto},
    {SEU_NUMERO, 151, 165, C::Texto},
    {DATA_VENCIMENTO, 166, 173, C::DataAMDGuardada},
    {DATA_EMISSAO_DOC, 174, 181, C::DataAMDGuardada},
    {VALOR_DOC, 195, 202, C::Montante, 203, 204},
    {VALOR_PAGAMENTO, 205, 217, C::Montante, 218, 219},
    {VALOR_DESCONTO, 220, 232, C::Montante, 233, 234},
    {VALOR_ACRESCIMO, 235, 247, C::Montante, 248, 249},
    {TIPO_DOCUMENTO, 250, 251, C::Texto},
    {NUMERO_NOTA_FISCAL, 252, 261, C::Numero},
    {SERIE_NOTA_FISCAL, 262, 263, C::Texto},
    {MODALIDADE_PAGAMENTO, 264, 265, C::Texto},
    {DATA_EFETIVACAO_PAG, 266, 273, C::DataAMDGuardada},
    {MOEDA, 274, 276, C::Texto},
    {SITUACAO_AGENDAMENTO, 277, 278, C::Texto},
    {TIPO_MOVIMENTO, 289, 289, C::Numero},
    {CODIGO_MOVIMENTO, 290, 291, C::Texto},
    {TIPO_CONTA, 479, 479, C::NumeroNaoZero},
}};

// Columns 374-406 of a bill of another bank in the barcode modality.
constexpr std::array<CampoRegistro, 5> kCodigoBarras = {{
    {CAMPO_LIVRE, 374, 398, C::Texto},
    {DIGITO_CODIGO_BARRA, 399, 399, C::NumeroOuNulo},
    {MOEDA, 400, 400, C::NumeroOuNulo},
    {RECONHECIMENTO_DIVIDA, 401, 402, C::NumeroOuNulo},
    {CODIGO_MOTIVO_ALEGACAO, 403, 406, C::NumeroOuNulo},
}};
// The same columns of every other bill.
constexpr std::array<CampoRegistro, 1> kFinalidade = {{{FINALIDADE_DOC, 381, 382, C::NumeroNaoZero}}};

}  // namespace

std::optional<std::string> LeiauteBradescoCNAB500::ErroDeEstrutura(const std::vector<std::string_view>& linhas) const {
  // Indexes the first character of the first line, so the caller must pass at least one line and
  // that line must not be empty.
  if (linhas.front()[0] != '0') return kMsgSemHeader;
  // The trailer of this layout carries no count the bank documents: a file cut at a line boundary
  // is told by its missing trailer.
  if (linhas.size() < 2 || linhas.back()[0] != '9') return kMsgSemTrailer;
  return std::nullopt;
}

bool LeiauteBradescoCNAB500::EhRemessa(const Registro& cabecalho) const { return cabecalho.Bruto(106, 106) == "0"; }

CabecalhoDDA LeiauteBradescoCNAB500::LeCabecalho(const Registro& r) const {
  CabecalhoDDA c;
  c.codigoComunicacao = r.Numero(2, 9);
  c.numeroRetorno = r.Numero(74, 78);
  // The arguments are the start columns of day, month and year: 20240315 in columns 79-86 has its
  // year at 79, month at 83 and day at 85.
  c.dataArquivo = *r.Data(85, 83, 79, false);
  c.cnpj = std::string(r.Bruto(11, 25));
  return c;
}

ItemDDA LeiauteBradescoCNAB500::LeDetalhe(const Registro& r) const {
  ItemDDA item;
  LeCampos(r, kDetalhe, item);
  // The first eight of the fourteen characters CNPJ_FORNECEDOR takes; CNPJ_FILIAL takes the next
  // four.
  item.raiz = r.Texto(4, 11);
  // MOEDA is in both kDetalhe and kCodigoBarras, so this read has to follow the first for column
  // 400 to replace columns 274-276. A blank bank code also differs from 237 and takes this branch.
  if (r.Texto(264, 265) == "30" && r.Texto(96, 98) != "237") LeCampos(r, kCodigoBarras, item);
  else LeCampos(r, kFinalidade, item);
  return item;
}

void LeiauteBradescoCNAB500::LeItens(const std::vector<std::string_view>& linhas, LeiautesBoleto&,
                                     DestinoItens& destino) const {
  // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
  for (size_t i = 1; i + 1 < linhas.size(); ++i) {
    const ItemDDA item = LeDetalhe(Registro(linhas[i], static_cast<int>(i + 1)));
    destino.Conta(item);
    destino.Insere(item);
  }
}

const LeiauteBradescoCNAB500& RetornoDDABradescoCNAB500() {
  static const LeiauteBradescoCNAB500 leiaute;
  return leiaute;
}

void ImportaDDABradescoCNAB500(TF_IntegracaoDDA& F_IntegracaoDDA) {
  ImportaArquivoDDA(F_IntegracaoDDA, RetornoDDABradescoCNAB500());
}

}  // namespace dda
