// Reading the three return-file layouts, without a database: what each record's columns become,
// the G and H records of the 240-character files, the discounts, the markers and the refusals.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_ImportacaoDDABradesco.h"
#include "dda/U_ImportacaoDDABradescoCNAB240.h"
#include "dda/U_ImportacaoDDASantander.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace dda;

// The standard layout rows for every bank but 748.
class LeiautesPadrao : public LeiautesBoleto {
 public:
  // Each row is a 1-based start, a length and a type. The four ranges join without gaps over the
  // 44-digit barcode: 5, 6-9, 10-19 and 20-44, the last being 20 + 25 - 1. The type "7" is what
  // the reads below expect in ID_TIPO_CODBAR. The map is public so that a test can spoil or remove
  // a row.
  std::map<std::string, LinhaBoleto> linhas = {
      {"VALOR_DOCUMENTO", {10, 10, "7"}},
      {"FATOR_VENCIMENTO", {6, 4, "7"}},
      {"CAMPO_LIVRE", {20, 25, "7"}},
      {"DIGITO_CODIGO_BARRA", {5, 1, "7"}},
  };
  // Gives nullopt in two cases that the reader treats differently: for bank 748 no field has a
  // row, and the read throws EBoletoNaoConfigurado; for another bank a single missing row, such as
  // CAMPO_LIVRE, just leaves that column null.
  std::optional<LinhaBoleto> Linha(int64_t banco, std::string_view campo) override {
    if (banco == 748) return std::nullopt;
    auto it = linhas.find(std::string(campo));
    if (it == linhas.end()) return std::nullopt;
    return it->second;
  }
};

// Keeps copies of what the reader hands over, in call order, so a test can check both how many
// calls came and which item came first.
struct Coleta : DestinoItens {
  std::vector<ItemDDA> contas, itens;
  void Conta(const ItemDDA& c) override { contas.push_back(c); }
  void Insere(const ItemDDA& i) override { itens.push_back(i); }
};

// Takes the path of a real import: join the lines into one text, split it, check the structure,
// then read the items. An EValorInvalido or EBoletoNaoConfigurado thrown by the reading passes
// through to the caller, which is what the EXPECT_THROW checks rely on.
Coleta Le(const LeiauteDDA& leiaute, const std::vector<std::string>& linhas, LeiautesBoleto& boletos) {
  std::string texto = TextoDoArquivo(linhas);
  // The views point into texto, so texto must stay alive and unchanged until LeItens returns.
  std::vector<std::string_view> l = SeparaLinhas(texto);
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. A refused structure is therefore reported and the reading still goes on.
  EXPECT_TRUE(EstruturaValida(leiaute, l));
  Coleta c;
  leiaute.LeItens(l, boletos, c);
  return c;
}

// Writes null as a visible mark, so that a null column and an empty text cannot be taken for each
// other in a comparison.
std::string V(const Valor& v) { return v ? *v : "<null>"; }

// CR LF, LF and a lone CR each end a line, and CR LF counts as one break, not two. A terminator at
// the end of the text opens no further line, so "a\nb" and "a\nb\n" would both give two lines.
TEST(LeituraDDA, LinesAsATextReaderSplitsThem) {
  struct Case {
    std::string texto;
    std::vector<std::string> linhas;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},  // a last empty line counts, and is refused by its length
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view l : SeparaLinhas(c.texto)) got.emplace_back(l);
    EXPECT_EQ(got, c.linhas) << c.texto;
  }
}

// Columns are 1-based and include both ends, as in the bank layouts. The ruler above the record
// gives the place of each piece, and the checks depend on those widths: making one piece longer
// shifts all the columns after it.
TEST(LeituraDDA, ConversionsOfARecord) {
  //                        1-6     7-10  11-13 14-16 17-18 19-26      27-34      35-42      43-46        47-49
  const std::string linha = std::string("  12  ") + "0042" + "-07" + " 12" + "  " + "31022024" + "29022024" +
                            "29022023" + "\xC7\xE3o " + "   ";
  // The 7 is the line number, used only to build the error text checked at the end of this test.
  const Registro r(linha, 7);
  EXPECT_EQ(V(r.Texto(1, 6)), "12");
  EXPECT_EQ(V(r.Texto(43, 46)), "\xC3\x87\xC3\xA3o");  // cp1252 in, UTF-8 out
  EXPECT_EQ(V(r.Texto(47, 500)), "<null>");            // blanks, and past the end: null, no fault
  EXPECT_EQ(r.Numero(7, 10), "42");
  EXPECT_EQ(r.Numero(11, 13), "-7");
  // The same two blanks are null here but an error through Numero, as the list of failures below
  // shows. The choice of method decides whether a column may be left blank.
  EXPECT_EQ(V(r.NumeroOuNulo(17, 18)), "<null>");
  EXPECT_EQ(V(r.NumeroOuNulo(7, 10, true)), "42");
  // Whole part and cents come from separate ranges: 7-10 holds "0042" and 15-16 holds "12", which
  // gives 42.12 with the leading zeros dropped.
  EXPECT_EQ(r.Montante(7, 10, 15, 16), "42.12");
  // The three numbers are the first columns of day, month and year: 27-28 is "29", 29-30 is "02"
  // and 31-34 is "2024". The last argument chooses what an impossible date does: true gives null,
  // false throws.
  EXPECT_EQ(V(r.Data(27, 29, 31, false)), "2024-02-29");  // a leap year
  EXPECT_EQ(V(r.Data(35, 37, 39, true)), "<null>");       // 29/02/2023, guarded
  EXPECT_EQ(V(r.Data(19, 21, 23, true)), "<null>");       // 31/02, guarded
  // What must throw instead of giving a default: text in a number, blanks in a required number or
  // amount, an impossible date without the guard, and a column beyond an empty record.
  for (auto falha : std::vector<std::function<void()>>{
           [&] { r.Numero(43, 46); }, [&] { r.Numero(17, 18); }, [&] { r.Montante(17, 18, 17, 18); },
           [&] { r.Data(35, 37, 39, false); }, [&] { Registro(std::string_view(), 1).Numero(2, 9); }}) {
    EXPECT_THROW(falha(), EValorInvalido);
  }
  // The loop above already proves that this call throws; here only the message matters. It quotes
  // the columns converted to UTF-8 but untrimmed, so the blank in column 46 stays, whereas Texto
  // drops it.
  try {
    r.Numero(43, 46);
  } catch (const EValorInvalido& e) {
    EXPECT_STREQ(e.what(), "Linha 7, colunas 43-46: \"\xC3\x87\xC3\xA3o \" não é um número válido.");
  }
}

TEST(LeituraDDA, Cnab500DetailRecords) {
  ArquivoGerado a;
  BoletoGerado proprio;  // a bill of Bradesco itself: purpose code, no barcode data
  proprio.modalidade = "30";
  proprio.banco = 237;
  proprio.vencimento = "2027-01-10";
  proprio.emissao = "2026-12-20";
  // Amounts are whole cents: 123456 is read back as 1234.56. Payment and discount add up to it,
  // 120000 + 3456.
  proprio.valor = 123456;
  proprio.pagamento = 120000;
  proprio.desconto = 3456;
  proprio.nome = "Açaí & Cia";
  BoletoGerado outro = proprio;  // another bank's bill in the barcode modality
  outro.banco = 341;
  outro.vencimento = "";
  a.boletos = {proprio, outro};
  LeiautesPadrao boletos;
  Coleta c = Le(RetornoDDABradescoCNAB500(), GeraCNAB500(a), boletos);
  // Fatal, because the lines below index both items.
  ASSERT_EQ(c.itens.size(), 2u);
  const ItemDDA& p = c.itens[0];
  // One 14-digit number feeds three values: the first eight digits become raiz, the next four
  // become the branch "0001", and the whole is kept here with its two last digits.
  EXPECT_EQ(V(p[CNPJ_FORNECEDOR]), "11222333000181");
  EXPECT_EQ(V(p.raiz), "11222333");
  EXPECT_EQ(V(p[CNPJ_FILIAL]), "0001");
  EXPECT_EQ(V(p[NOME_FORNECEDOR]), "Açaí & Cia");
  EXPECT_EQ(V(p[DATA_VENCIMENTO]), "2027-01-10");
  EXPECT_EQ(V(p[DATA_EMISSAO_DOC]), "2026-12-20");  // the issue date's own year
  EXPECT_EQ(V(p[VALOR_DOC]), "1234.56");
  EXPECT_EQ(V(p[VALOR_PAGAMENTO]), "1200.00");
  EXPECT_EQ(V(p[VALOR_DESCONTO]), "34.56");
  EXPECT_EQ(V(p[NUMERO_CONTA_FORNECEDOR]), "98765");
  EXPECT_EQ(V(p[MOEDA]), "09");  // the characters of 274-276
  EXPECT_EQ(V(p[TIPO_MOVIMENTO]), "1");
  EXPECT_EQ(V(p[FINALIDADE_DOC]), "5");
  EXPECT_EQ(V(p[CAMPO_LIVRE]), "<null>");
  EXPECT_EQ(V(p[DATA_EFETIVACAO_PAG]), "<null>");  // "00000000"
  EXPECT_EQ(V(p[CODIGO_BARRA_BOLETO]), "<null>");
  // The bill of the other bank is the reverse of the first: the barcode columns are filled and the
  // purpose code is null. Its empty due date must come out as null, not as an error.
  const ItemDDA& o = c.itens[1];
  EXPECT_EQ(V(o[DATA_VENCIMENTO]), "<null>");
  EXPECT_EQ(V(o[CAMPO_LIVRE]), "1234567890123456789012345");
  EXPECT_EQ(V(o[MOEDA]), "9");  // column 400, as a number
  EXPECT_EQ(V(o[DIGITO_CODIGO_BARRA]), "7");
  EXPECT_EQ(V(o[RECONHECIMENTO_DIVIDA]), "1");
  EXPECT_EQ(V(o[CODIGO_MOTIVO_ALEGACAO]), "<null>");
  EXPECT_EQ(V(o[FINALIDADE_DOC]), "<null>");

  // A header and a trailer only: no item; an account type "0": null.
  EXPECT_TRUE(Le(RetornoDDABradescoCNAB500(), GeraCNAB500(ArquivoGerado()), boletos).itens.empty());
  std::vector<std::string> linhas = GeraCNAB500(a);
  linhas[1][478] = '0';
  EXPECT_EQ(V(Le(RetornoDDABradescoCNAB500(), linhas, boletos).itens[0][TIPO_CONTA]), "<null>");
  // Column 2. The '0' put in before is still there, but it has just been read as null, so the
  // exception can only come from this blank.
  linhas[1][1] = ' ';  // a blank registration kind fails the file
  EXPECT_THROW(Le(RetornoDDABradescoCNAB500(), linhas, boletos), EValorInvalido);
}

TEST(LeituraDDA, Cnab240RecordsDiscountsAndMarkers) {
  struct Case {
    const char* nome;
    BoletoGerado b;
    std::map<Coluna, std::string> espera;
  };
  BoletoGerado base;
  base.valor = 100000;  // 1.000,00 in the barcode too
  // Works on a copy of base, so each case differs from the plain 1000.00 bill only in what its
  // lambda sets.
  auto com = [&](auto f) {
    BoletoGerado b = base;
    f(b);
    return b;
  };
  // Percentages carry two decimals: 250 is 2.50 %, and 2.50 % of 1000.00 is 25.00. The two
  // half-even cases belong together: 12.5 cents must become 12, which rounding half up would make
  // 13, and 13.5 must become 14, which cutting off would make 13.
  std::vector<Case> cases = {
      {"a bill of the file's bank, no discount", base,
       {{VALOR_DOC, "1000.00"}, {VALOR_PAGAMENTO, "1000.00"}, {VALOR_DESCONTO, "<null>"}, {MODALIDADE_PAGAMENTO, "30"},
        {MOEDA, "9"}, {FINALIDADE_DOC, "3"}, {TIPO_CONTA, "1"}, {ID_TIPO_CODBAR, "7"}, {NOSSO_NUMERO, "<null>"},
        {CAMPO_LIVRE, "1234567890123456789012345"}, {DATA_VENCIMENTO, "2026-12-20"}, {CODIGO_BANCO_FORNECEDOR, "237"}}},
      {"another bank", com([](BoletoGerado& b) { b.banco = 341; }), {{MODALIDADE_PAGAMENTO, "31"}}},
      {"discount 1 as an amount", com([](BoletoGerado& b) { b.codigoDesconto1 = '3'; b.desconto1 = 1550; }),
       {{VALOR_DESCONTO, "15.50"}}},
      {"discount 1 as a percentage", com([](BoletoGerado& b) { b.codigoDesconto1 = '2'; b.desconto1 = 250; }),
       {{VALOR_DESCONTO, "25.00"}}},
      {"H replaces it with 10 %", com([](BoletoGerado& b) {
         // G alone would give 5.00 and H gives 10.00 % of 1000.00. The expected 100.00, not
         // 105.00, shows that H replaces the discount and does not add to it.
         b.codigoDesconto1 = '1'; b.desconto1 = 500; b.comH = true; b.codigoDesconto2 = '2'; b.desconto2 = 1000;
         b.nossoNumeroH = "NN-77";
       }),
       {{VALOR_DESCONTO, "100.00"}, {NOSSO_NUMERO, "NN-77"}}},
      {"an H with another code keeps G's", com([](BoletoGerado& b) {
         // Code '9' in H is not taken as a discount, so its 999.99 is ignored and the 5.00 from G
         // stands.
         b.codigoDesconto1 = '1'; b.desconto1 = 500; b.comH = true; b.codigoDesconto2 = '9'; b.desconto2 = 99999;
       }),
       {{VALOR_DESCONTO, "5.00"}, {NOSSO_NUMERO, "<null>"}}},
      // 0,125 % of 1.000,00 is 1,25 exactly; of 1.001,00 it is 1,25125: half-even to the cent.
      {"half a cent goes to the even cent", com([](BoletoGerado& b) {
         b.valor = 1000; b.codigoDesconto1 = '5'; b.desconto1 = 50;  // 0,50 % of 10,00 = 0,05
       }),
       {{VALOR_DESCONTO, "0.05"}}},
      {"half-even down", com([](BoletoGerado& b) { b.valor = 125; b.codigoDesconto1 = '6'; b.desconto1 = 1000; }),
       {{VALOR_DESCONTO, "0.12"}}},  // 10 % of 1,25 = 0,125
      {"half-even up", com([](BoletoGerado& b) { b.valor = 135; b.codigoDesconto1 = '6'; b.desconto1 = 1000; }),
       {{VALOR_DESCONTO, "0.14"}}},  // 10 % of 1,35 = 0,135
      {"no due date", com([](BoletoGerado& b) { b.vencimento = ""; }), {{DATA_VENCIMENTO, "<null>"}}},
  };
  LeiautesPadrao boletos;
  for (const Case& c : cases) {
    ArquivoGerado a;
    a.boletos = {c.b};
    Coleta got = Le(RetornoDDABradescoCNAB240(), GeraCNAB240(a, 237), boletos);
    ASSERT_EQ(got.itens.size(), 1u) << c.nome;
    // Compares only the columns a case lists; the others are left unchecked.
    for (const auto& [col, v] : c.espera) EXPECT_EQ(V(got.itens[0][col]), v) << c.nome << ": " << kNomeColuna[col];
  }

  // A percentage whose discount no amount can hold fails the file rather than wrapping around.
  ArquivoGerado enorme;
  // In cents the discount would be about 10^10 * 10^15 / 10^4 = 10^21, while a signed 64-bit
  // integer ends near 9.2 * 10^18. Even the result after the division does not fit, so the read
  // must throw.
  enorme.boletos = {com([](BoletoGerado& b) {
    b.valor = 9999999999;
    b.codigoDesconto1 = '2';
    b.desconto1 = 999999999999999;
  })};
  EXPECT_THROW(Le(RetornoDDABradescoCNAB240(), GeraCNAB240(enorme, 237), boletos), EValorInvalido);

  // The markers of the due date, and Santander, which never reads the bank's number.
  ArquivoGerado a;
  a.boletos = {com([](BoletoGerado& b) { b.comH = true; b.nossoNumeroH = "X1"; })};
  std::vector<std::string> linhas = GeraCNAB240(a, 33);
  std::string& g = linhas[2];
  // Index 107 is column 108, where the due date starts. All ones mean that the date is taken from
  // the issue date.
  g.replace(107, 8, "11111111");
  Coleta s = Le(RetornoDDASantanderCNAB240(), linhas, boletos);
  EXPECT_EQ(V(s.itens[0][DATA_VENCIMENTO]), "2026-12-01");  // the issue date
  EXPECT_EQ(V(s.itens[0][NOSSO_NUMERO]), "<null>");
  EXPECT_EQ(V(s.itens[0][MODALIDADE_PAGAMENTO]), "31");     // a Bradesco slip in a Santander file
  g.replace(107, 8, "99999999");
  // With all nines in the due date, the date comes from columns 232-239 instead, written day,
  // month, year: "05012027" becomes 2027-01-05.
  g.replace(231, 8, "05012027");
  EXPECT_EQ(V(Le(RetornoDDASantanderCNAB240(), linhas, boletos).itens[0][DATA_VENCIMENTO]), "2027-01-05");
  g.replace(231, 8, "32012027");  // the marked date must be valid
  EXPECT_THROW(Le(RetornoDDASantanderCNAB240(), linhas, boletos), EValorInvalido);
}

TEST(LeituraDDA, Cnab240EntriesAndPointsOfInsertion) {
  LeiautesPadrao boletos;
  ArquivoGerado a;
  BoletoGerado g1, g2;
  g1.valor = 1111;
  g2.valor = 2222;
  g2.comH = true;
  a.boletos = {g1, g2};
  // Seven lines: two headers, the G of g1, the G and H of g2, and two trailers. The indexes used
  // below follow from this order.
  std::vector<std::string> linhas = GeraCNAB240(a, 237);
  Coleta c = Le(RetornoDDABradescoCNAB240(), linhas, boletos);
  ASSERT_EQ(c.itens.size(), 2u);  // G alone at once, G with H at the H
  // Three detail lines give two Conta calls, so the H is not counted as a bill of its own.
  EXPECT_EQ(c.contas.size(), 2u);
  EXPECT_EQ(V(c.itens[0][VALOR_DOC]), "11.11");
  EXPECT_EQ(V(c.itens[1][VALOR_DOC]), "22.22");

  // A second H after the same G writes the item once more (the trailer counting it).
  linhas.insert(linhas.begin() + 5, linhas[4]);
  // The file now has eight lines, and the count in columns 24-29 must say so, or the structure
  // check inside Le would fail.
  linhas.back().replace(23, 6, "000008");
  EXPECT_EQ(Le(RetornoDDABradescoCNAB240(), linhas, boletos).itens.size(), 3u);

  // An H before any G: the structure is refused before anything is read.
  std::vector<std::string> h = GeraCNAB240(a, 237);
  // Puts the H straight after the batch header. The number of lines and the trailer's count stay
  // right, so only the order can cause the refusal.
  std::swap(h[2], h[4]);
  std::string texto = TextoDoArquivo(h);
  EXPECT_FALSE(EstruturaValida(RetornoDDABradescoCNAB240(), SeparaLinhas(texto)));
  // A line of another length anywhere, the last one included.
  std::vector<std::string> curta = GeraCNAB240(a, 237);
  // Shortens only the file trailer by its last character. Its record count is untouched, so the
  // refusal is due to the length.
  curta.back().pop_back();
  texto = TextoDoArquivo(curta);
  EXPECT_FALSE(EstruturaValida(RetornoDDABradescoCNAB240(), SeparaLinhas(texto)));
}

// What the frame of each layout refuses before anything is read, with the text the person reads.
TEST(LeituraDDA, TheFileFrameOfEachLayout) {
  ArquivoGerado a;
  BoletoGerado g, h;
  h.comH = true;
  a.boletos = {g, h, g};
  const std::vector<std::string> b240 = GeraCNAB240(a, 237), s240 = GeraCNAB240(a, 33), b500 = GeraCNAB500(a);
  ArquivoGerado vazio;
  // Removes n lines starting at the 0-based index de. It takes the vector by value, so the good
  // files stay whole for the other cases.
  auto sem = [](std::vector<std::string> l, size_t de, size_t n) {
    l.erase(l.begin() + static_cast<long>(de), l.begin() + static_cast<long>(de + n));
    return l;
  };
  // Overwrites text at a 1-based column without changing the length of the line, so a case fails
  // for its content and not for its size.
  auto muda = [](std::vector<std::string> l, size_t linha, size_t coluna, const std::string& texto) {
    l[linha].replace(coluna - 1, texto.size(), texto);
    return l;
  };
  // One line removed from the eight-line file: the trailer still says 000008 and seven lines are
  // found.
  const std::string cortado = MsgTotalRegistros(24, 29, "000008", 7);
  // A null erro means the file is accepted. Some cases break more than one rule, and the text
  // fixes which is reported: without its first line the 240 file also has a wrong count, yet the
  // missing header is what the person must read.
  struct Caso {
    const char* nome;
    const LeiauteDDA& leiaute;
    std::vector<std::string> linhas;
    std::optional<std::string> erro;
  } casos[] = {
      {"Bradesco 240", RetornoDDABradescoCNAB240(), b240, std::nullopt},
      {"Santander 240", RetornoDDASantanderCNAB240(), s240, std::nullopt},
      {"Bradesco 500", RetornoDDABradescoCNAB500(), b500, std::nullopt},
      {"240 without bills", RetornoDDABradescoCNAB240(), GeraCNAB240(vazio, 237), std::nullopt},
      {"500 without bills", RetornoDDABradescoCNAB500(), GeraCNAB500(vazio), std::nullopt},
      {"240, nothing", RetornoDDABradescoCNAB240(), {}, kMsgArquivoVazio},
      {"500, blank lines", RetornoDDABradescoCNAB500(), {"", "   "}, kMsgArquivoVazio},
      {"240 from its batch header", RetornoDDABradescoCNAB240(), sem(b240, 0, 1), kMsgSemHeader},
      {"500 from its first bill", RetornoDDABradescoCNAB500(), sem(b500, 0, 1), kMsgSemHeader},
      {"240, the header alone", RetornoDDABradescoCNAB240(), sem(b240, 1, b240.size() - 1), kMsgSemTrailer},
      {"500, the header alone", RetornoDDABradescoCNAB500(), sem(b500, 1, b500.size() - 1), kMsgSemTrailer},
      {"240 cut after a bill", RetornoDDABradescoCNAB240(), sem(b240, 5, b240.size() - 5), kMsgSemTrailer},
      {"240 without its file trailer", RetornoDDABradescoCNAB240(), sem(b240, b240.size() - 1, 1), kMsgSemTrailer},
      {"500 cut after a bill", RetornoDDABradescoCNAB500(), sem(b500, 3, 2), kMsgSemTrailer},
      {"240, a bill's line missing", RetornoDDABradescoCNAB240(), sem(b240, 2, 1), cortado},
      {"240, a count that is no number", RetornoDDABradescoCNAB240(), muda(b240, b240.size() - 1, 24, "00001x"),
       MsgTotalRegistros(24, 29, "00001x", 8)},
      {"Santander's file as Bradesco's", RetornoDDABradescoCNAB240(), s240,
       "O arquivo selecionado é do banco 033 (Santander), mas os parâmetros do DDA são do banco 237 (Bradesco)! Por "
       "favor, verifique!"},
      {"Bradesco's file as Santander's", RetornoDDASantanderCNAB240(), b240,
       "O arquivo selecionado é do banco 237 (Bradesco), mas os parâmetros do DDA são do banco 033 (Santander)! Por "
       "favor, verifique!"},
      {"another bank's file", RetornoDDABradescoCNAB240(), muda(b240, 0, 1, "341"),
       "O arquivo selecionado é do banco 341, mas os parâmetros do DDA são do banco 237 (Bradesco)! Por favor, "
       "verifique!"},
  };
  // Two headers, four detail lines (G, G, H, G) and two trailers. The cut points and the counts 8
  // and 7 in the cases hold only for this size.
  ASSERT_EQ(b240.size(), 8u);
  for (const Caso& c : casos) {
    const std::string texto = TextoDoArquivo(c.linhas);
    EXPECT_EQ(ErroDeEstrutura(c.leiaute, SeparaLinhas(texto)), c.erro) << c.nome;
  }
}

// The demo's sample files are what their program writes, and each passes its layout's frame; so do
// the program's files of any day.
TEST(LeituraDDA, TheSampleFilesAndTheirProgram) {
  // Binary mode keeps the line ends as they are, which the comparison of whole files needs. A file
  // that cannot be opened gives an empty text, which the frame check then reports.
  auto le = [](const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string pasta = testsupport::TestFile("dda-amostras");
  struct Amostra {
    const char* arquivo;
    const LeiauteDDA& leiaute;
  } amostras[] = {{"bradesco_cnab500.ret", RetornoDDABradescoCNAB500()},
                  {"bradesco_cnab240.ret", RetornoDDABradescoCNAB240()},
                  {"santander_cnab240.ret", RetornoDDASantanderCNAB240()}};
  // The empty day runs the program without a date argument, and only that output is compared with
  // the stored samples. Files for a given day differ from them, so there just the frame is
  // checked.
  for (const char* dia : {"", "2027-01-05"}) {
    std::filesystem::create_directories(pasta);
    const auto run = testsupport::RunCommand(testsupport::Quote(VELOR_DDA_AMOSTRAS_EXE) + " " + testsupport::Quote(pasta) +
                                             (*dia ? std::string(" ") + dia : std::string()));
    ASSERT_EQ(run.code, 0) << run.output;
    for (const Amostra& a : amostras) {
      const std::string texto = le(pasta + "/" + a.arquivo);
      EXPECT_EQ(ErroDeEstrutura(a.leiaute, SeparaLinhas(texto)), std::nullopt) << a.arquivo << " " << dia;
      if (!*dia) { EXPECT_EQ(texto, le(std::string(VELOR_SOURCE_DIR) + "/host/demo/dda/" + a.arquivo)) << a.arquivo; }
    }
    // Clears the folder so that the second pass cannot pass on files left by the first.
    std::filesystem::remove_all(pasta);
  }
}

TEST(LeituraDDA, BarcodeLayoutsThatDoNotFit) {
  ArquivoGerado a;
  BoletoGerado b;
  b.banco = 748;
  a.boletos = {b};
  LeiautesPadrao boletos;
  try {
    Le(RetornoDDABradescoCNAB240(), GeraCNAB240(a, 237), boletos);
    // Reached only if the read did not throw; without it the test would pass in silence.
    ADD_FAILURE() << "read";
  } catch (const EBoletoNaoConfigurado& e) {
    EXPECT_EQ(e.Banco(), "748");
    EXPECT_STREQ(e.what(), "Boleto não configurado, Banco: 748! Por favor, verifique! ");
  }
  // Back to a bank that has rows, so the failures below come from the row itself and not from a
  // missing configuration.
  a.boletos[0].banco = 237;
  // Rows that point outside the barcode: a start below 1, a negative length, 40 + 10 - 1 = 49
  // beyond the 44 digits, and no start at all. Each must throw EValorInvalido and not read other
  // characters.
  for (LinhaBoleto l : {LinhaBoleto{0, 10, {}}, LinhaBoleto{10, -1, {}}, LinhaBoleto{40, 10, {}},
                        LinhaBoleto{std::nullopt, 10, {}}}) {
    boletos.linhas["VALOR_DOCUMENTO"] = l;
    EXPECT_THROW(Le(RetornoDDABradescoCNAB240(), GeraCNAB240(a, 237), boletos), EValorInvalido);
  }
  // Restores a usable position, since the loop left a broken row in the map. What is missing now
  // is tolerated: a null type reads as "0", and without its row CAMPO_LIVRE is null.
  boletos.linhas["VALOR_DOCUMENTO"] = {10, 10, std::nullopt};
  boletos.linhas.erase("CAMPO_LIVRE");
  Coleta c = Le(RetornoDDABradescoCNAB240(), GeraCNAB240(a, 237), boletos);
  EXPECT_EQ(V(c.itens[0][ID_TIPO_CODBAR]), "0");
  EXPECT_EQ(V(c.itens[0][CAMPO_LIVRE]), "<null>");
}

}  // namespace
