/*
 * Builds one item per bill from a G record and the H record that may follow it. Much of a bill
 * comes from its barcode, cut where the layout rows of the barcode's own bank say, so LeSegmentoG
 * asks LeiautesBoleto for those rows. LeItens keeps the current item between lines and inserts it
 * once its H record is read, or once the next G record or the end of the file shows there is none.
 * ErroDeEstrutura has to pass first, since LeItens does not check that an H record has a G record
 * before it. The variant in v_ holds what differs between banks.
 */
#include "dda/U_ImportacaoDDABradescoCNAB240.h"

#include <cstdlib>

namespace dda {

namespace {

using C = Conversao;

constexpr int kBarraDe = 18, kBarraAte = 61, kTamanhoBarra = 44;
// The file trailer's count of the file's records, its header and itself included.
constexpr int kTotalDe = 24, kTotalAte = 29;

// The G record's values that come straight from its columns, in the order they are bound.
constexpr std::array<CampoRegistro, 3> kInscricao = {{
    {TIPO_INSCRICAO_FORNECEDOR, 62, 62, C::Numero},
    {CNPJ_FORNECEDOR, 64, 77, C::Texto},
    {NOME_FORNECEDOR, 78, 107, C::Texto},
}};
// NUMERO_PAGAMENTO and SEU_NUMERO take the same columns, 148-162.
constexpr std::array<CampoRegistro, 5> kCobranca = {{
    {AGENCIA_FORNECEDOR, 163, 167, C::Texto},
    {DIGITO_AGENCIA_FORNECEDOR, 168, 168, C::Texto},
    {NUMERO_PAGAMENTO, 148, 162, C::Texto},
    {CARTEIRA, 179, 179, C::Texto},
    {SEU_NUMERO, 148, 162, C::Texto},
}};
constexpr std::array<CampoRegistro, 2> kEmissaoValor = {{
    {DATA_EMISSAO_DOC, 182, 189, C::DataDMAGuardada},
    {VALOR_DOC, 116, 128, C::Montante, 129, 130},
}};

// A discount: its code column and its amount-or-percentage pair.
struct Desconto {
  int codigo, de, ate, deDec, ateDec;
};
// On the G record; the other two are on the H record, where the whole part has 11 columns instead
// of 13.
constexpr Desconto kDesconto1{205, 214, 226, 227, 228};
constexpr Desconto kDesconto2{74, 83, 93, 94, 95};
constexpr Desconto kDesconto3{98, 107, 117, 118, 119};

// The length is tested first, so a line too short to have a column 14 is no detail record instead
// of an out-of-range read.
bool EhDetalhe(std::string_view l, char segmento) { return l.size() >= 14 && l[7] == '3' && l[13] == segmento; }

// Divides and rounds half to even: 5/2 gives 2 and 7/2 gives 4. It works on absolute values and
// puts the sign back at the end, so negatives round symmetrically. den must not be zero; a
// quotient beyond int64_t gives nullopt.
std::optional<int64_t> ArredondaPar(__int128 num, __int128 den) {
  const bool negativo = (num < 0) != (den < 0);
  if (num < 0) num = -num;
  if (den < 0) den = -den;
  __int128 q = num / den, r = num % den;
  if (2 * r > den || (2 * r == den && (q % 2) == 1)) ++q;
  if (q > static_cast<__int128>(INT64_MAX)) return std::nullopt;
  return static_cast<int64_t>(negativo ? -q : q);
}

// "1", "3", "4": the amount; "2", "5", "6": that percentage of VALOR_PAGAMENTO, half a cent going to
// the even cent; any other code: null for the G record's discount, unchanged for the H record's.
void AplicaDesconto(const Registro& r, const Desconto& d, bool doG, ItemDDA& item) {
  const Valor codigo = r.Texto(d.codigo, d.codigo);
  const std::string c = codigo.value_or("");
  if (c == "1" || c == "3" || c == "4") {
    item[VALOR_DESCONTO] = r.Montante(d.de, d.ate, d.deDec, d.ateDec);
  } else if (c == "2" || c == "5" || c == "6") {
    // The percentage in hundredths: 2.50% is 250.
    const int64_t pct = *CentavosDe(r.Montante(d.de, d.ate, d.deDec, d.ateDec));
    // VALOR_PAGAMENTO must already be in the item; while it is null the discount comes out as
    // zero.
    const int64_t pagamento = item[VALOR_PAGAMENTO] ? *CentavosDe(*item[VALOR_PAGAMENTO]) : 0;
    // Cents times hundredths of a percent are 10000 times too large: 3.00 at 2.50% is 300 * 250 /
    // 10000 = 7.5, which goes to 8 cents, while 1.00 gives 2.5 and goes to 2. The product is taken
    // in 128 bits because two 64-bit factors can overflow 64.
    const std::optional<int64_t> desconto = ArredondaPar(static_cast<__int128>(pagamento) * pct, 10000);
    if (!desconto) r.Falha(d.de, d.ateDec, "dá um desconto grande demais.");
    item[VALOR_DESCONTO] = TextoDeCentavos(*desconto);
  } else if (doG) {
    item[VALOR_DESCONTO] = std::nullopt;
  }
}

// The cut of the barcode that a field's layout rows name. A row that does not fit a barcode is a
// failure of the bank's configuration, reported as such rather than read as some other part of the code.
std::string Corta(const Registro& r, std::string_view barra, int64_t banco, const char* campo, const LinhaBoleto& l) {
  // A field may lie in several pieces of the barcode: the row's own position and size come first,
  // then those in seguintes.
  std::vector<bank::Pedaco> pedacos{{l.posicao, l.tamanho}};
  pedacos.insert(pedacos.end(), l.seguintes.begin(), l.seguintes.end());
  bank::Corte c = bank::Corta(barra.substr(0, kTamanhoBarra), pedacos);
  if (c.foraDaEntrada) {
    const bank::Pedaco& p = *c.foraDaEntrada;
    r.Falha(kBarraDe, kBarraAte,
            "não pode ser lido: o campo " + std::string(campo) + " do boleto do banco " + std::to_string(banco) +
                " tem posição " + (p.posicao ? std::to_string(*p.posicao) : "nula") + " e tamanho " +
                (p.tamanho ? std::to_string(*p.tamanho) : "nulo") + ", fora do código de barras.");
  }
  // The explicit move is needed because c.texto is a member, which a return would otherwise copy.
  return std::move(c.texto);
}

}  // namespace

std::optional<std::string> LeiauteCNAB240::ErroDeEstrutura(const std::vector<std::string_view>& linhas) const {
  const Registro cabecalho(linhas.front(), 1);
  if (cabecalho.Caractere(8) != '0') return kMsgSemHeader;
  const std::string banco = cabecalho.Texto(1, 3).value_or("");
  // The digits are checked before the number is made canonical, which lets 033 in the file match
  // bank 33.
  if (banco.find_first_not_of("0123456789") != std::string::npos || banco.empty() ||
      NumeroCanonico(banco) != std::to_string(v_.banco))
    return MsgOutroBanco(banco, v_.banco);
  // Only the lines up to the first G record matter: an H record there would put its discounts on
  // an empty item and insert it as a bill.
  for (std::string_view l : linhas) {
    if (EhDetalhe(l, 'G')) break;
    if (EhDetalhe(l, 'H')) return kMsgEstruturaInvalida;
  }
  const Registro trailer(linhas.back(), static_cast<int>(linhas.size()));
  // In a one-line file the last line is the header itself, hence the size test.
  if (linhas.size() < 2 || trailer.Caractere(8) != '9') return kMsgSemTrailer;
  const Valor total = trailer.Texto(kTotalDe, kTotalAte);
  if (!total || total->find_first_not_of("0123456789") != std::string::npos ||
      NumeroCanonico(*total) != std::to_string(linhas.size()))
    return MsgTotalRegistros(kTotalDe, kTotalAte, total.value_or(""), linhas.size());
  return std::nullopt;
}

bool LeiauteCNAB240::EhRemessa(const Registro& cabecalho) const { return cabecalho.Bruto(143, 143) == "1"; }

CabecalhoDDA LeiauteCNAB240::LeCabecalho(const Registro& r) const {
  CabecalhoDDA c;
  c.convenio = r.Texto(33, 52);
  c.dataArquivo = *r.Data(144, 146, 148, false);
  c.numeroRetorno = r.Numero(158, 163);
  // With the flag off, codigoComunicacao keeps its initial value.
  if (v_.comunicacaoDoArquivo) c.codigoComunicacao = c.numeroRetorno;
  c.cnpj = std::string(r.Bruto(19, 32));
  return c;
}

void LeiauteCNAB240::LeSegmentoG(const Registro& r, LeiautesBoleto& boletos, ItemDDA& item) const {
  const std::string_view barra = r.Bruto(kBarraDe, kBarraAte);
  LeCampos(r, kInscricao, item);
  item.raiz = r.Texto(64, 71);
  // The barcode's first three digits are the bank that issued the bill, which need not be the bank
  // that sent the file.
  const Valor textoBanco = r.Texto(kBarraDe, kBarraDe + 2);
  const std::string banco = r.Numero(kBarraDe, kBarraDe + 2);
  const int64_t codigoBanco = std::strtoll(banco.c_str(), nullptr, 10);
  item[CODIGO_BANCO_FORNECEDOR] = banco;
  LeCampos(r, kCobranca, item);
  item[CODIGO_BARRA_BOLETO] = r.TextoComoLido(kBarraDe, kBarraAte);

  const Valor marcador = r.Texto(108, 115);
  // The markers are tested before the column is read as a date, since 11111111 would pass for
  // 11/11/1111. It makes the bill due on its issue date, columns 182-189; 99999999 takes the date
  // in columns 232-239. Only the ordinary due date may be null.
  if (marcador == "11111111") item[DATA_VENCIMENTO] = r.Data(182, 184, 186, false);
  else if (marcador == "99999999") item[DATA_VENCIMENTO] = r.Data(232, 234, 236, false);
  else item[DATA_VENCIMENTO] = r.Data(108, 110, 112, true);
  LeCampos(r, kEmissaoValor, item);

  const std::optional<LinhaBoleto> valor = boletos.Linha(codigoBanco, "VALOR_DOCUMENTO");
  // The amount cannot be found without this row, so the import stops here; the other barcode
  // fields are merely left unset when their row is absent.
  if (!valor) throw EBoletoNaoConfigurado(textoBanco.value_or(""));
  item[ID_TIPO_CODBAR] = valor->idTipoCodbar.value_or("0");
  {
    // The value in cents: all but the last two characters, then the last two.
    const std::string cortado = Corta(r, barra, codigoBanco, "VALOR_DOCUMENTO", *valor);
    std::string_view v = cortado;
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') v.remove_prefix(1);
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
    // For 0000123456 the cut falls at 8, giving 00001234 and 56, that is 1234.56.
    const size_t corte = v.size() < 2 ? 0 : v.size() - 2;
    std::string_view inteiro = v.substr(0, corte), dec = v.substr(corte);
    const bool digitos = !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
    std::optional<int64_t> c;
    if (digitos) c = CentavosDe(std::string(inteiro) + "." + std::string(dec));
    if (!c) r.Falha(kBarraDe, kBarraAte, "não tem um valor válido na posição do campo VALOR_DOCUMENTO.");
    item[VALOR_PAGAMENTO] = TextoDeCentavos(*c);
  }
  // Has to come after VALOR_PAGAMENTO is set, as a percentage discount is computed from it.
  AplicaDesconto(r, kDesconto1, true, item);
  // A barcode starting with 033 is 30 in Santander's file and 31 in Bradesco's.
  item[MODALIDADE_PAGAMENTO] = codigoBanco == v_.banco ? "30" : "31";

  auto corte = [&](const char* campo) -> std::optional<std::string> {
    const std::optional<LinhaBoleto> l = boletos.Linha(codigoBanco, campo);
    if (!l) return std::nullopt;
    return Corta(r, barra, codigoBanco, campo, *l);
  };
  // The cut text becomes a record of its own, so it gets the same conversions as file columns,
  // counted from 1. It keeps the line number of the G record.
  if (auto c = corte("FATOR_VENCIMENTO")) item[FATOR_VENCIMENTO] = Registro(*c, r.Numero()).Texto(1, static_cast<int>(c->size()));
  if (auto c = corte("CAMPO_LIVRE")) item[CAMPO_LIVRE] = Registro(*c, r.Numero()).Texto(1, static_cast<int>(c->size()));
  if (auto c = corte("DIGITO_CODIGO_BARRA"))
    item[DIGITO_CODIGO_BARRA] = Registro(*c, r.Numero()).NumeroOuNulo(1, static_cast<int>(c->size()));
  item[MOEDA] = r.NumeroOuNulo(146, 147);
  // Fixed for every bill here, as is TIPO_CONTA; the 500-character layout reads both from the
  // file.
  item[FINALIDADE_DOC] = "3";
  item[TIPO_CONTA] = "1";
}

void LeiauteCNAB240::LeSegmentoH(const Registro& r, ItemDDA& item) const {
  // Discounts do not add up: each one with a known code replaces VALOR_DESCONTO, so the last such
  // code wins, and a percentage is taken of VALOR_PAGAMENTO, not of what an earlier discount left.
  AplicaDesconto(r, kDesconto2, false, item);
  AplicaDesconto(r, kDesconto3, false, item);
  if (v_.nossoNumeroDoH)
    if (Valor n = r.Texto(161, 180)) item[NOSSO_NUMERO] = n;
}

void LeiauteCNAB240::LeItens(const std::vector<std::string_view>& linhas, LeiautesBoleto& boletos,
                             DestinoItens& destino) const {
  ItemDDA atual;
  bool pendente = false;  // a G record not followed by its H record yet
  for (size_t i = 0; i < linhas.size(); ++i) {
    const Registro r(linhas[i], static_cast<int>(i + 1));
    if (EhDetalhe(linhas[i], 'G')) {
      // For the lines G1 H1 G2 G3, G1 is inserted at H1, G2 here when G3 arrives, and G3 after the
      // loop.
      if (pendente) destino.Insere(atual);
      // A fresh item keeps values of the previous bill out of columns this one leaves unset.
      atual = ItemDDA();
      LeSegmentoG(r, boletos, atual);
      // Counted as soon as the G record is read, before an H record can change the discount.
      destino.Conta(atual);
      pendente = true;
    } else if (EhDetalhe(linhas[i], 'H')) {
      LeSegmentoH(r, atual);
      destino.Insere(atual);
      pendente = false;
    }
  }
  if (pendente) destino.Insere(atual);
}

const LeiauteCNAB240& RetornoDDABradescoCNAB240() {
  static const LeiauteCNAB240 leiaute({237, true, true});
  return leiaute;
}

void ImportaDDABradescoCNAB240(TF_IntegracaoDDA& F_IntegracaoDDA) {
  ImportaArquivoDDA(F_IntegracaoDDA, RetornoDDABradescoCNAB240());
}

}  // namespace dda
