/*
 * Builds each record as a blank line of the layout's full width, then overwrites its columns in
 * place through Alfa and Num, so the length stays at 500 or 240 whatever the values are. Each
 * generator turns an ArquivoGerado into a header, the details of its bills and closing records
 * with counts taken from what was written. GravaArquivo then joins such lines through
 * TextoDoArquivo and stores them. No state outlives a call.
 */
#include "dda/GeradorRetornoDDA.h"

#include <cstdio>
#include <fstream>

#include "frame/Rotinas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"

namespace dda {

namespace {

// Columns are counted from 1 and both ends belong to the field: 18 to 47 is 30 bytes. The text is
// converted before it is measured, so an accented letter takes one column; a longer text loses its
// end.
void Alfa(std::string& l, int de, int ate, const std::string& utf8) {
  std::string v = rtl::Utf8ToCp1252(utf8);
  const size_t n = static_cast<size_t>(ate - de + 1);
  v.resize(n, ' ');
  l.replace(static_cast<size_t>(de - 1), n, v);
}

// A value with too many digits keeps its last ones, so the neighbouring fields stay intact: 98765
// in columns 105 to 117 gives 0000000098765, while 1234 in three columns gives 234.
void Num(std::string& l, int de, int ate, int64_t valor) {
  const size_t n = static_cast<size_t>(ate - de + 1);
  std::string v = std::to_string(valor);
  if (v.size() < n) v.insert(0, n - v.size(), '0');
  l.replace(static_cast<size_t>(de - 1), n, v.substr(v.size() - n));
}

// "YYYY-MM-DD" as YYYYMMDD or DDMMYYYY; zeros for "".
std::string Data(const std::string& iso, bool anoPrimeiro) {
  if (iso.size() != 10) return "00000000";
  const std::string a = iso.substr(0, 4), m = iso.substr(5, 2), d = iso.substr(8, 2);
  return anoPrimeiro ? a + m + d : d + m + a;
}

// The barcode's four-digit due date: days since 7 October 1997, or 0 without a date. 2026-12-20 is
// day 10666, which the last line folds to 1666.
int64_t DiasDesde1997(const std::string& iso) {
  if (iso.size() != 10) return 0;
  auto dias = [](int y, int m, int d) {  // days from the civil date (proleptic Gregorian)
    // January and February count as months of the year before, which puts the leap day at the end
    // of the year and lets one formula serve all months.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return static_cast<int64_t>(era) * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
  };
  const int64_t n = dias(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2))) -
                    dias(1997, 10, 7);
  // After 9999 the count starts again at 1000, not at 0, so day 10000 (2025-02-22) gives 1000.
  return n > 9999 ? 1000 + (n - 10000) % 9000 : n;
}

}  // namespace

// The free field has to bring 25 digits, as Alfa would fill a shorter one with blanks inside the
// barcode.
std::string CodigoBarrasGerado(const BoletoGerado& b) {
  std::string c(44, '0');
  Num(c, 1, 3, b.banco);
  c[3] = '9';
  Num(c, 6, 9, DiasDesde1997(b.vencimento));
  Num(c, 10, 19, b.valor);
  Alfa(c, 20, 44, b.campoLivre);
  // The check digit at position 5 is found by trial: the other 43 positions are already final, and
  // the first digit that ValidaCodigoBarras accepts stays.
  for (char d = '0'; d <= '9'; ++d) {
    c[4] = d;
    if (frame::ValidaCodigoBarras(c)) break;
  }
  return c;
}

std::vector<std::string> GeraCNAB500(const ArquivoGerado& a) {
  std::vector<std::string> linhas;
  std::string h(500, ' ');
  h[0] = '0';
  Num(h, 2, 9, a.comunicacao);
  // The CNPJ goes through a number, so it must be digits without punctuation; std::stoll throws on
  // an empty text. Its 14 digits get one leading zero here.
  Num(h, 11, 25, std::stoll(a.cnpjEmpresa));
  Alfa(h, 26, 65, "EMPRESA");
  Num(h, 74, 78, a.sequencia);
  Alfa(h, 79, 86, Data(a.data, true));
  // Direct indexes count from 0, unlike the columns given to Alfa and Num: this is column 106.
  h[105] = a.remessa ? '0' : '2';
  linhas.push_back(h);
  for (const BoletoGerado& b : a.boletos) {
    std::string d(500, ' ');
    d[0] = '1';
    Num(d, 2, 2, 2);
    Alfa(d, 4, 17, b.cnpj);
    Alfa(d, 18, 47, b.nome);
    Num(d, 96, 98, b.banco);
    Alfa(d, 99, 103, b.agencia);
    Alfa(d, 104, 104, "1");
    Num(d, 105, 117, 98765);
    Alfa(d, 118, 119, "0");
    Alfa(d, 120, 135, b.numero);
    Alfa(d, 136, 138, b.carteira);
    Alfa(d, 139, 150, b.nossoNumero);
    Alfa(d, 151, 165, b.numero);
    Alfa(d, 166, 173, Data(b.vencimento, true));
    Alfa(d, 174, 181, Data(b.emissao, true));
    Num(d, 195, 204, b.valor);
    Num(d, 205, 219, b.pagamento);
    Num(d, 220, 234, b.desconto);
    Num(d, 235, 249, b.acrescimo);
    Alfa(d, 250, 251, "DM");
    Num(d, 252, 261, 1001);
    Alfa(d, 262, 263, "1");
    Alfa(d, 264, 265, b.modalidade);
    Alfa(d, 266, 273, "00000000");
    Alfa(d, 274, 276, "09");
    Alfa(d, 277, 278, "01");
    Num(d, 289, 289, 1);
    Alfa(d, 290, 291, "01");
    // The two branches share columns 381 and 382, which lie inside the free field at 374 to 398,
    // so a bill takes one or the other.
    if (b.modalidade == "30" && b.banco != 237) {
      Alfa(d, 374, 398, b.campoLivre);
      Num(d, 399, 399, 7);
      Num(d, 400, 400, 9);
      Num(d, 401, 402, 1);
      Alfa(d, 403, 406, "    ");
    } else {
      Num(d, 381, 382, 5);
    }
    Num(d, 479, 479, 1);
    linhas.push_back(d);
  }
  std::string t(500, ' ');
  t[0] = '9';
  Num(t, 2, 9, static_cast<int64_t>(a.boletos.size()));
  linhas.push_back(t);
  return linhas;
}

std::vector<std::string> GeraCNAB240(const ArquivoGerado& a, int bancoArquivo) {
  std::vector<std::string> linhas;
  int lote = 1, seq = 0;
  // Starts a record with the columns common to all types. It changes seq for details, so records
  // must be created in the order in which they are written.
  auto base = [&](char tipo, char segmento) {
    std::string l(240, ' ');
    Num(l, 1, 3, bancoArquivo);
    Num(l, 4, 7, tipo == '0' || tipo == '9' ? (tipo == '9' ? 9999 : 0) : lote);
    l[7] = tipo;
    if (tipo == '3') {
      // G and H records share one numbering: a bill with an H record takes 1 and 2, and the next
      // bill's G record is 3.
      Num(l, 9, 13, ++seq);
      l[13] = segmento;
    }
    return l;
  };
  std::string h = base('0', ' ');
  Num(h, 18, 18, 2);
  Num(h, 19, 32, std::stoll(a.cnpjEmpresa));
  Alfa(h, 33, 52, a.convenio);
  Alfa(h, 73, 102, "EMPRESA");
  h[142] = a.remessa ? '1' : '2';
  Alfa(h, 144, 151, Data(a.data, false));
  Num(h, 152, 157, 120000);
  Num(h, 158, 163, a.sequencia);
  Num(h, 164, 166, 89);
  linhas.push_back(h);
  linhas.push_back(base('1', ' '));
  for (const BoletoGerado& b : a.boletos) {
    std::string g = base('3', 'G');
    Alfa(g, 18, 61, CodigoBarrasGerado(b));
    Num(g, 62, 62, 2);
    Alfa(g, 64, 77, b.cnpj);
    Alfa(g, 78, 107, b.nome);
    Alfa(g, 108, 115, Data(b.vencimento, false));
    Num(g, 116, 130, b.valor);
    Num(g, 131, 145, 0);
    Num(g, 146, 147, 9);
    Alfa(g, 148, 162, b.numero);
    Alfa(g, 163, 167, b.agencia);
    Alfa(g, 168, 168, "1");
    Alfa(g, 179, 179, b.carteira);
    Alfa(g, 182, 189, Data(b.emissao, false));
    g[204] = b.codigoDesconto1;
    Alfa(g, 206, 213, "00000000");
    Num(g, 214, 228, b.desconto1);
    Alfa(g, 232, 239, Data(b.vencimento, false));
    linhas.push_back(g);
    if (b.comH) {
      std::string hh = base('3', 'H');
      hh[73] = b.codigoDesconto2;
      Num(hh, 83, 95, b.desconto2);
      hh[97] = '0';
      Num(hh, 107, 119, 0);
      Alfa(hh, 161, 180, b.nossoNumeroH);
      linhas.push_back(hh);
    }
  }
  std::string tl = base('5', ' ');
  // The batch count includes its own header and trailer: three details give 5.
  Num(tl, 18, 23, seq + 2);
  linhas.push_back(tl);
  std::string tf = base('9', ' ');
  Num(tf, 18, 23, 1);
  // The file trailer is not in the list yet, hence the 1 added: one bill without an H record gives
  // 5 lines in all.
  Num(tf, 24, 29, static_cast<int64_t>(linhas.size()) + 1);
  linhas.push_back(tf);
  return linhas;
}

std::string TextoDoArquivo(const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  return s;
}

void GravaArquivo(const std::string& caminho, const std::vector<std::string>& linhas) {
  // Binary mode keeps the CR LF pairs as they are on Windows, where text mode would add another
  // CR.
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  const std::string s = TextoDoArquivo(linhas);
  f.write(s.data(), static_cast<std::streamsize>(s.size()));
  if (!f) throw rtl::EInOutError("Não foi possível gravar o arquivo \"" + caminho + "\".");
}

}  // namespace dda
