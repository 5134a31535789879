// Reading the records of a return file: ranges, conversions, the lines of a file. Kept free of the
// database and the windows, so that the fuzz targets build it alone.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dda/U_ImportacaoDDA.h"
#include "platform/rtl/TextFile.h"

namespace dda {

// Turns the raw bytes of a return file into the texts that the import stores. SeparaLinhas cuts
// the content into lines, ErroDeEstrutura turns away a file whose lines do not fit the layout, and
// Converte picks for each field the Registro reader that checks its columns. Numbers stay text,
// amounts pass through whole cents, and dates come out as yyyy-mm-dd. What cannot be read either
// raises EValorInvalido through Falha or becomes null, as the field's conversion says. Lines and
// records are views, so the file's content must outlive them. The names below are indexed by
// Coluna and give COPY its column list, so their order must follow the enum.
const std::array<const char*, kColunasItem> kNomeColuna = {
    "ID_IMPORTACAO_DDA_ITEM", "ID_IMPORTACAO_DDA", "SEQUENCIAL_TITULO_PAGAR", "TIPO_INSCRICAO_FORNECEDOR",
    "CODIGO_FORNECEDOR", "CNPJ_FORNECEDOR", "NOME_FORNECEDOR", "CNPJ_FILIAL", "CODIGO_BANCO_FORNECEDOR",
    "AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "NUMERO_CONTA_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
    "NUMERO_PAGAMENTO", "CARTEIRA", "NOSSO_NUMERO", "SEU_NUMERO", "DATA_VENCIMENTO", "DATA_EMISSAO_DOC", "VALOR_DOC",
    "VALOR_PAGAMENTO", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "TIPO_DOCUMENTO", "NUMERO_NOTA_FISCAL",
    "SERIE_NOTA_FISCAL", "MODALIDADE_PAGAMENTO", "DATA_EFETIVACAO_PAG", "MOEDA", "SITUACAO_AGENDAMENTO",
    "TIPO_MOVIMENTO", "CODIGO_MOVIMENTO", "FINALIDADE_DOC", "TIPO_CONTA", "RECONHECIMENTO_DIVIDA",
    "CODIGO_MOTIVO_ALEGACAO", "DIGITO_CODIGO_BARRA", "CAMPO_LIVRE", "CODIGO_BARRA_BOLETO", "ID_TIPO_CODBAR",
    "FATOR_VENCIMENTO"};

std::string MsgBoletoNaoConfigurado(const std::string& banco) {
  return "Boleto não configurado, Banco: " + banco + "! Por favor, verifique! ";
}

// The base class is built before banco_, so the message reads banco before it is moved from.
EBoletoNaoConfigurado::EBoletoNaoConfigurado(std::string banco)
    : Exception(MsgBoletoNaoConfigurado(banco)), banco_(std::move(banco)) {}

// ============================================================================ reading records

std::vector<std::string_view> SeparaLinhas(std::string_view c) {
  // The views leave out the line ends. An empty line in the middle is kept, but a final line end
  // opens no further line: "A\r\n\r\nB\r\n" gives "A", "" and "B".
  std::vector<std::string_view> linhas;
  const char* p = c.data();
  const char* const fim = p + c.size();
  while (p < fim) {
    // The next LF, and a CR before it: a CR alone ends its line too.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(fim - p)));
    const char* ate = lf ? lf : fim;
    // Searched only up to the LF, so a CR found here comes first and ends the line; one from a
    // later line is not seen.
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(ate - p)));
    const char* quebra = cr ? cr : lf;
    if (!quebra) {
      linhas.emplace_back(p, static_cast<size_t>(fim - p));
      break;
    }
    // Room for as many lines as the first one's length gives, when it is a record's.
    if (linhas.empty() && quebra - p >= 64) linhas.reserve(c.size() / (static_cast<size_t>(quebra - p) + 2) + 2);
    linhas.emplace_back(p, static_cast<size_t>(quebra - p));
    // CR LF counts as one line end; stepping over the CR alone would add an empty line after each
    // record.
    p = quebra + ((*quebra == '\r' && quebra + 1 < fim && quebra[1] == '\n') ? 2 : 1);
  }
  return linhas;
}

std::string AnsiParaUtf8(std::string_view ansi) {
  // Plain ASCII, the common case, needs no conversion.
  for (char ch : ansi)
    if (static_cast<unsigned char>(ch) >= 0x80) return rtl::Cp1252ToUtf8(ansi);
  return std::string(ansi);
}

namespace {

std::string Utf8(std::string_view ansi) { return AnsiParaUtf8(ansi); }

// Control characters are trimmed like spaces. The cast to unsigned keeps accented bytes, which are
// negative where char is signed and would otherwise be trimmed too.
std::string_view Apara(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

bool ApenasDigitos(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Bissexto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

}  // namespace

// Works on the text, so a number of any length keeps all its digits: "-007" gives "-7", "+15"
// gives "15". It checks nothing; Numero makes sure of the digits first.
std::string NumeroCanonico(std::string_view s) {
  bool negativo = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negativo = s[0] == '-';
    s.remove_prefix(1);
  }
  while (s.size() > 1 && s[0] == '0') s.remove_prefix(1);
  // "-000" becomes "0", so the test for zero in NumeroOuNulo needs to know only one form.
  if (s == "0") negativo = false;
  return (negativo ? "-" : "") + std::string(s);
}

// Takes a point as separator and at most two decimals, and either side of it may be missing:
// "12.5" gives 1250, ".5" gives 50, "7" gives 700.
std::optional<int64_t> CentavosDe(std::string_view t) {
  bool negativo = false;
  if (!t.empty() && t[0] == '-') {
    negativo = true;
    t.remove_prefix(1);
  }
  const size_t ponto = t.find('.');
  std::string_view inteiro = t.substr(0, ponto), dec = ponto == std::string_view::npos ? "" : t.substr(ponto + 1);
  if ((inteiro.empty() && dec.empty()) || dec.size() > 2) return std::nullopt;
  int64_t v = 0;
  for (char c : inteiro) {
    if (c < '0' || c > '9' || v > (INT64_MAX / 10 - 9) / 100) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  int64_t cents = 0;
  for (size_t i = 0; i < 2; ++i) {
    // A missing decimal counts as a zero on the right, so "5" after the point is 50 cents, not 5.
    const char c = i < dec.size() ? dec[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  const int64_t r = v * 100 + cents;
  return negativo ? -r : r;
}

std::string TextoDeCentavos(int64_t c) {
  const bool negativo = c < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart. -5 becomes 5 here
  // and is written "-0.05".
  const uint64_t a = negativo ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negativo ? "-" : "", static_cast<unsigned long long>(a / 100),
                static_cast<unsigned long long>(a % 100));
  return buf;
}

std::string_view Registro::Bruto(int de, int ate) const {
  // The original's substring rules: a start before the record counts from its first character, a
  // range past its end is cut, an empty or inverted range is empty.
  if (de < 1) de = 1;
  // Tested after the start is raised to 1. A start beyond the record must stop here, since substr
  // throws on a position past the end.
  if (ate < de || de > Tamanho()) return {};
  const int fim = std::min(ate, Tamanho());
  // Columns count from 1 and both ends belong to the range: 3 to 5 of "ABCDEFG" starts at offset
  // 2, takes 3 characters and gives "CDE".
  return linha_.substr(static_cast<size_t>(de - 1), static_cast<size_t>(fim - de + 1));
}

char Registro::Caractere(int coluna) const {
  // The '\0' for a column outside the record cannot be mistaken for one read from the file:
  // LeArquivo refuses content with a NUL.
  return coluna >= 1 && coluna <= Tamanho() ? linha_[static_cast<size_t>(coluna - 1)] : '\0';
}

// Never returns: the readers rely on the throw and go on as if the value were good.
void Registro::Falha(int de, int ate, std::string_view motivo) const {
  std::string faixa = de == ate ? "coluna " + std::to_string(de) : "colunas " + std::to_string(de) + "-" + std::to_string(ate);
  std::string lido;
  // The bytes quoted may be the very ones that do not convert; without this catch the conversion's
  // error would replace the message with the line and columns.
  try {
    lido = Utf8(Bruto(de, ate));
  } catch (const rtl::Exception&) {
    lido = "?";
  }
  throw EValorInvalido("Linha " + std::to_string(numero_) + ", " + faixa + ": \"" + lido + "\" " + std::string(motivo));
}

Valor Registro::Texto(int de, int ate) const {
  std::string_view t = Apara(Bruto(de, ate));
  if (t.empty()) return std::nullopt;
  try {
    return Utf8(t);
  } catch (const rtl::EConvertError&) {
    Falha(de, ate, "tem um caractere fora da página de código do Windows.");
  }
}

// Unlike Texto, keeps the spaces: a blank range gives its blanks, and null comes only from a range
// that is empty or outside the record.
Valor Registro::TextoComoLido(int de, int ate) const {
  std::string_view t = Bruto(de, ate);
  if (t.empty()) return std::nullopt;
  try {
    return Utf8(t);
  } catch (const rtl::EConvertError&) {
    Falha(de, ate, "tem um caractere fora da página de código do Windows.");
  }
}

std::string Registro::Numero(int de, int ate) const {
  std::string_view t = Apara(Bruto(de, ate));
  std::string_view digitos = t;
  if (!digitos.empty() && (digitos[0] == '-' || digitos[0] == '+')) digitos.remove_prefix(1);
  // A blank range fails too, because ApenasDigitos is false for an empty text. Fields that may be
  // blank go through NumeroOuNulo.
  if (!ApenasDigitos(digitos)) Falha(de, ate, "não é um número válido.");
  return NumeroCanonico(t);
}

Valor Registro::NumeroOuNulo(int de, int ate, bool zeroEhNulo) const {
  if (Apara(Bruto(de, ate)).empty()) return std::nullopt;
  std::string n = Numero(de, ate);
  // Compared after Numero has dropped the leading zeros, so "0000" is null as well.
  if (zeroEhNulo && n == "0") return std::nullopt;
  return n;
}

// The whole part and the decimals come from two column ranges, and only the whole part may carry a
// sign: "0000012" and "50" give "12.50".
std::string Registro::Montante(int de, int ate, int deDec, int ateDec) const {
  std::string_view inteiro = Apara(Bruto(de, ate)), dec = Apara(Bruto(deDec, ateDec));
  std::string_view semSinal = inteiro;
  bool negativo = false;
  if (!semSinal.empty() && (semSinal[0] == '-' || semSinal[0] == '+')) {
    negativo = semSinal[0] == '-';
    semSinal.remove_prefix(1);
  }
  // One of the two parts may be blank and counts as zero; both blank is an error, not a zero
  // amount.
  const bool ok = (semSinal.empty() || ApenasDigitos(semSinal)) && (dec.empty() || ApenasDigitos(dec)) &&
                  !(semSinal.empty() && dec.empty());
  std::optional<int64_t> c;
  if (ok) c = CentavosDe(std::string(semSinal) + "." + std::string(dec));
  if (!c) Falha(de, ateDec, "não é um valor válido.");
  return TextoDeCentavos(negativo ? -*c : *c);
}

// dia, mes and ano are the first columns of each part, so one reader serves either order. guardada
// chooses what a bad date does: null when true, an error when false.
Valor Registro::Data(int dia, int mes, int ano, bool guardada) const {
  std::string_view d = Apara(Bruto(dia, dia + 1)), m = Apara(Bruto(mes, mes + 1)), a = Apara(Bruto(ano, ano + 3));
  int dd = 0, mm = 0, aa = 0;
  bool ok = ApenasDigitos(d) && ApenasDigitos(m) && ApenasDigitos(a);
  if (ok) {
    dd = std::stoi(std::string(d));
    mm = std::stoi(std::string(m));
    aa = std::stoi(std::string(a));
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month's range is tested before it indexes dias. 29/02/2024 passes, 29/02/2023 does not.
    ok = aa >= 1 && mm >= 1 && mm <= 12 && dd >= 1 && dd <= dias[mm - 1] + (mm == 2 && Bissexto(aa) ? 1 : 0);
  }
  if (!ok) {
    if (guardada) return std::nullopt;
    // The lowest and highest columns of the three parts, so the message quotes the whole date
    // whichever part comes first.
    Falha(std::min({dia, mes, ano}), std::max({dia + 1, mes + 1, ano + 3}), "não é uma data válida.");
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", aa, mm, dd);
  return std::string(buf);
}

Valor Converte(const Registro& r, const CampoRegistro& c) {
  switch (c.conversao) {
    case Conversao::Texto: return r.Texto(c.de, c.ate);
    case Conversao::Numero: return r.Numero(c.de, c.ate);
    case Conversao::NumeroOuNulo: return r.NumeroOuNulo(c.de, c.ate);
    case Conversao::NumeroNaoZero: return r.NumeroOuNulo(c.de, c.ate, true);
    case Conversao::Montante: return r.Montante(c.de, c.ate, c.de2, c.ate2);
    // Dates use only the field's first column; the parts follow from it. With de = 10 the year is
    // in 10-13, the month in 14-15 and the day in 16-17.
    case Conversao::DataAMDGuardada: return r.Data(c.de + 6, c.de + 4, c.de, true);
    case Conversao::DataDMAGuardada: return r.Data(c.de, c.de + 2, c.de + 4, true);
    case Conversao::DataDMA: return r.Data(c.de, c.de + 2, c.de + 4, false);
  }
  return std::nullopt;
}

std::optional<std::string> ErroDeEstrutura(const LeiauteDDA& leiaute, const std::vector<std::string_view>& linhas) {
  // Also true when there are no lines at all, so a file that passes has a first line, which
  // ImportaArquivoDDA takes as the header without asking.
  if (std::all_of(linhas.begin(), linhas.end(), [](std::string_view l) { return Apara(l).empty(); }))
    return kMsgArquivoVazio;
  // The width is counted in bytes as read, before any conversion: an accented letter takes one
  // byte in the code page but two in UTF-8.
  const size_t n = static_cast<size_t>(leiaute.TamanhoRegistro());
  for (std::string_view l : linhas)
    if (l.size() != n) return kMsgEstruturaInvalida;
  // The layout's own check comes last, so it sees only lines of the full width.
  return leiaute.ErroDeEstrutura(linhas);
}

std::string MsgTotalRegistros(int de, int ate, const std::string& lido, size_t linhas) {
  return "O total de registros do trailer do arquivo (colunas " + std::to_string(de) + "-" + std::to_string(ate) +
         ": \"" + lido + "\") não confere com as " + std::to_string(linhas) +
         " linhas do arquivo: ele pode estar incompleto! Por favor, verifique!";
}

namespace {

std::string NomeDoBanco(const std::string& codigo) {
  // Only the comparison uses the canonical form, so "033" and "33" get the same name while the
  // code is shown as given.
  const std::string c = NumeroCanonico(codigo);
  if (c == "237") return codigo + " (Bradesco)";
  if (c == "33") return codigo + " (Santander)";
  return codigo;
}

std::string TresDigitos(int banco) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", banco);
  return buf;
}

}  // namespace

std::string MsgOutroBanco(const std::string& doArquivo, int doParametro) {
  // The parameter's number is padded to three digits, 33 to "033", the form TresDigitos gives any
  // shorter code.
  return "O arquivo selecionado é do banco " + NomeDoBanco(doArquivo) + ", mas os parâmetros do DDA são do banco " +
         NomeDoBanco(TresDigitos(doParametro)) + "! Por favor, verifique!";
}

}  // namespace dda
