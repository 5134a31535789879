// Text and check-digit routines. The expected check digits are computed here from the published
// FEBRABAN rules, independently of the routines under test.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/Rotinas.h"
#include "platform/rtl/Exceptions.h"

namespace {

using namespace frame;

// ---------------------------------------------------------------------------------------------
// Reference rules
// ---------------------------------------------------------------------------------------------

// Modulo 11 over the 44 positions but the fifth, weights 2..9 from the right: 1 for r in {0, 1, 10}.
int RefDigitoGeral(const std::string& codigo) {
  // Position 44, the last digit, takes weight 2 and the weight grows leftwards up to 9, then
  // starts again at 2. Positions are counted from 1, so the index is pos - 1.
  int soma = 0, peso = 2;
  for (int pos = 44; pos >= 1; --pos) {
    // The skipped check digit uses up no weight: position 6 has weight 8 and position 4 goes on
    // with 9. Since its value is not read here, callers may leave a placeholder in it.
    if (pos == 5) continue;
    soma += (codigo[pos - 1] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  int r = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so they become 1.
  // Remainder 10 gives 1 by the subtraction anyway. Three remainders thus share one check digit.
  return (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
}

// Modulo 10 of a field, weights 2, 1, ... from its last digit, digits of each product added.
int RefModulo10(const std::string& campo) {
  // For the field 001905009 the products from the right are 18, 0, 0, 5, 0, 9, 2, 0, 0. With 18
  // counted as 1 + 8 the sum is 25, so the digit is 10 - 5 = 5.
  int soma = 0, peso = 2;
  for (auto it = campo.rbegin(); it != campo.rend(); ++it) {
    int p = (*it - '0') * peso;
    soma += p / 10 + p % 10;
    // Switches between 2 and 1, as 3 - 2 = 1 and 3 - 1 = 2.
    peso = 3 - peso;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// A valid barcode from bank (3), currency (1), due factor (4), value (10) and free field (25).
std::string MontaCodigoBarras(const std::string& banco_moeda, const std::string& fator, const std::string& valor,
                              const std::string& livre) {
  // The "0" holds the place of the check digit until it is known. RefDigitoGeral skips that
  // position, so its value does not disturb the sum.
  std::string c = banco_moeda + "0" + fator + valor + livre;
  EXPECT_EQ(c.size(), 44u);
  c[4] = static_cast<char>('0' + RefDigitoGeral(c));
  return c;
}

// The typed line of a barcode: three fields with their modulo-10 digits, the general digit, then
// the due factor and the value.
std::string LinhaDoCodigo(const std::string& c) {
  // The free field starts at index 19. Its first five digits follow the bank and currency in the
  // first typed field, and the other twenty fill the next two fields. The parts add up to 47: 10 +
  // 11 + 11 + 1 + 14.
  std::string f1 = c.substr(0, 4) + c.substr(19, 5);
  std::string f2 = c.substr(24, 10);
  std::string f3 = c.substr(34, 10);
  auto dv = [](const std::string& f) { return std::string(1, static_cast<char>('0' + RefModulo10(f))); };
  return f1 + dv(f1) + f2 + dv(f2) + f3 + dv(f3) + c.substr(4, 1) + c.substr(5, 14);
}

// Undoes LinhaDoCodigo: the general digit, due factor and value go back to the front, and the
// three field check digits at indexes 9, 20 and 31 are dropped without being checked.
std::string CodigoDaLinha(const std::string& l) {
  return l.substr(0, 4) + l.substr(32, 1) + l.substr(33, 14) + l.substr(4, 5) + l.substr(10, 10) + l.substr(21, 10);
}

std::vector<std::string> CodigosAleatorios(int n) {
  // The fixed seed makes a failing code come back on the next run with the same standard library.
  std::mt19937 rng(20240314);
  std::uniform_int_distribution<int> dig(0, 9);
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) {
    std::string s(44, '0');
    for (char& ch : s) ch = static_cast<char>('0' + dig(rng));
    // Overwrites the random digit at position 5, which had no part in the sum, so each code
    // returned is valid by the reference rule.
    s[4] = static_cast<char>('0' + RefDigitoGeral(s));
    out.push_back(s);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text routines
// ---------------------------------------------------------------------------------------------

TEST(Rotinas, BlankTrimmingRemovesSpacesOnly) {
  // Tabs and line breaks count as text. In "\tabc \n" the blank before the line break stays too,
  // because it is not at the end.
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"    abc", "abc", "abc", "    abc"},
      {"abc  ", "abc", "abc  ", "abc"},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"    ", "", "", ""},
      {"", "", "", ""},
      {"\tabc \n", "\tabc \n", "\tabc \n", "\tabc \n"},
      {" \tx\t ", "\tx\t", "\tx\t ", " \tx\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RemoveEspacos(c.in), c.both);
    EXPECT_EQ(RemoveEspacosEsquerda(c.in), c.left);
    EXPECT_EQ(RemoveEspacosDireita(c.in), c.right);
  }
}

// A count of zero or below gives an empty string instead of an error.
TEST(Rotinas, RepeteCaractere) {
  EXPECT_EQ(RepeteCaractere('x', 3), "xxx");
  EXPECT_EQ(RepeteCaractere('0', 1), "0");
  EXPECT_EQ(RepeteCaractere('x', 0), "");
  EXPECT_EQ(RepeteCaractere('x', -5), "");
}

// Text already as wide as asked, or wider, is kept whole and never cut, which also covers widths
// of 0 and below. The accented letter takes two bytes but is one character, so with the 1 it makes
// two and width 4 adds two zeros. Its literal is split because the 1 would otherwise be read as
// part of the hex escape.
TEST(Rotinas, CompletaZerosPadsTheTrimmedTextToTheWidth) {
  struct Case {
    const char* in;
    int width;
    const char* out;
  } cases[] = {
      {"123", 7, "0000123"},
      {"12345678", 7, "12345678"},
      {"1234567", 7, "1234567"},
      {"  12", 7, "0000012"},   // blanks do not take the place of zeros
      {"12  ", 7, "0000012"},
      {"  1234567 ", 7, "1234567"},
      {"", 3, "000"},
      {"   ", 2, "00"},
      {"abc", 0, "abc"},
      {"abc", -1, "abc"},
      {"\xC3\xA9" "1", 4, "00\xC3\xA9" "1"},  // width counts characters, not bytes
  };
  for (const auto& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE(std::string("'") + c.in + "' to " + std::to_string(c.width));
    EXPECT_EQ(CompletaZeros(c.in, c.width), c.out);
  }
}

// ---------------------------------------------------------------------------------------------
// Bank-slip barcodes and typed lines
// ---------------------------------------------------------------------------------------------

struct Boleto {
  const char* descricao;
  std::string codigo;
};

// Some tests pick entries 0 and 2 by index, so putting new ones in front changes the codes they
// work on. The entry of zeros has sum 0 and therefore check digit 1, which guarantees at least one
// code for the case where several remainders share a digit.
std::vector<Boleto> BoletosExemplo() {
  return {
      // Published pairs of typed line and barcode.
      {"banco 001", "00193373700000001000500940144816060680935031"},
      {"banco 237", "23799755200003700003381260007827139500006330"},
      // Built here: bank, currency 9, due factor, value, free field.
      {"Itaú R$ 1.234,56", MontaCodigoBarras("3419", "9847", "0000123456", "1090012345678901234567890")},
      {"Caixa R$ 150,75", MontaCodigoBarras("1049", "1000", "0000015075", "0123456789012345678901234")},
      {"Santander R$ 99.999.999,99", MontaCodigoBarras("0339", "9999", "9999999999", "9000000000000000000000000")},
      {"Banrisul sem vencimento", MontaCodigoBarras("0419", "0000", "0000000000", "2100000000000000000000000")},
      {"todos zeros", MontaCodigoBarras("0000", "0000", "0000000000", "0000000000000000000000000")},
  };
}

TEST(Rotinas, PublishedTypedLinesAndTheirBarcodesPass) {
  const char* linhas[] = {"00190500954014481606906809350314337370000000100",
                          "23793381286000782713695000063305975520000370000"};
  const char* codigos[] = {"00193373700000001000500940144816060680935031",
                           "23799755200003700003381260007827139500006330"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(ValidaLinhaDigitavel(linhas[i])) << linhas[i];
    EXPECT_TRUE(ValidaCodigoBarras(codigos[i])) << codigos[i];
    EXPECT_EQ(CodigoDaLinha(linhas[i]), codigos[i]);
    EXPECT_EQ(LinhaDoCodigo(codigos[i]), linhas[i]);
  }
  // Index 31 holds the modulo-10 digit of the third field, so the line must be refused although
  // the digits it protects are untouched.
  std::string errada = linhas[0];
  errada[31] = '5';  // position 32 from 4 to 5, fields 1 and 2 still right
  EXPECT_FALSE(ValidaLinhaDigitavel(errada));
}

TEST(Rotinas, ValidBarcodesPassAndEverySingleDigitChangeIsJudgedByTheRule) {
  std::vector<std::string> codigos;
  for (const auto& b : BoletosExemplo()) codigos.push_back(b.codigo);
  for (const auto& c : CodigosAleatorios(300)) codigos.push_back(c);

  // Counts the codes whose check digit is 1, to prove at the end that the special case was met.
  int dv_um = 0;
  for (const auto& c : codigos) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(ValidaCodigoBarras(c));
    // When the check digit is not 1, every change of one digit must fail. When it is 1, a change
    // elsewhere may move the remainder between 0, 1 and 10, which all give 1: the rule decides.
    bool sempre_falha = c[4] != '1';
    dv_um += !sempre_falha;
    // A change adds a difference of 1 to 9 times a weight of 2 to 9, never a multiple of 11, so
    // the remainder always moves. Remainders 2 to 9 each have a digit of their own, hence the
    // certain failure when the digit is not 1.
    for (int pos = 0; pos < 44; ++pos) {
      for (char d = '0'; d <= '9'; ++d) {
        if (d == c[pos]) continue;
        std::string m = c;
        m[pos] = d;
        // A change at position 5 leaves the computed digit as it was, so the altered one cannot
        // match. Elsewhere the code may still pass: in the code of zeros, turning the last digit
        // into 5 gives sum 10, remainder 10 and again digit 1.
        bool esperado = pos != 4 && RefDigitoGeral(m) == m[4] - '0';
        // Tests the reasoning itself against the reference rule before the routine is judged by
        // it.
        if (sempre_falha) {
          ASSERT_FALSE(esperado);
        }
        ASSERT_EQ(ValidaCodigoBarras(m), esperado) << "position " << pos + 1 << " -> " << d;
      }
    }
  }
  EXPECT_GT(dv_um, 0);  // the collapsing case was exercised
}

TEST(Rotinas, ValidTypedLinesPassAndEverySingleDigitChangeInTheFieldsFails) {
  std::vector<std::string> codigos;
  for (const auto& b : BoletosExemplo()) codigos.push_back(b.codigo);
  for (const auto& c : CodigosAleatorios(300)) codigos.push_back(c);

  for (const auto& c : codigos) {
    std::string l = LinhaDoCodigo(c);
    SCOPED_TRACE(l);
    ASSERT_TRUE(ValidaLinhaDigitavel(l));
    ASSERT_EQ(CodigoDaLinha(l), c);
    // Doubling a digit and adding the digits of the product maps 0 to 9 onto ten different values,
    // so one changed digit always shifts the modulo-10 sum. From index 32 on a change is accepted:
    // a line that passes may still rebuild into a barcode that fails modulo 11.
    for (int pos = 0; pos < 47; ++pos) {
      for (char d = '0'; d <= '9'; ++d) {
        if (d == l[pos]) continue;
        std::string m = l;
        m[pos] = d;
        // Positions 33 to 47 (general digit, due factor, value) carry no field check digit.
        ASSERT_EQ(ValidaLinhaDigitavel(m), pos >= 32) << "position " << pos + 1 << " -> " << d;
      }
    }
  }
}

// Besides one digit too few or too many, each routine is given the other's format: 47 digits to
// the barcode check and 44 to the typed-line check.
TEST(Rotinas, WrongLengthsFail) {
  const std::string c = BoletosExemplo()[0].codigo;
  const std::string l = LinhaDoCodigo(c);
  EXPECT_FALSE(ValidaCodigoBarras(c.substr(0, 43)));
  EXPECT_FALSE(ValidaCodigoBarras(c + "0"));
  EXPECT_FALSE(ValidaCodigoBarras(l));
  EXPECT_FALSE(ValidaCodigoBarras(""));
  EXPECT_FALSE(ValidaLinhaDigitavel(l.substr(0, 46)));
  EXPECT_FALSE(ValidaLinhaDigitavel(l + "0"));
  EXPECT_FALSE(ValidaLinhaDigitavel(l.substr(0, 45)));
  EXPECT_FALSE(ValidaLinhaDigitavel(c));
  EXPECT_FALSE(ValidaLinhaDigitavel(""));
}

TEST(Rotinas, NonDigitsFailWithoutRaising) {
  const std::string c = BoletosExemplo()[2].codigo;
  const std::string l = LinhaDoCodigo(c);
  // '/' and ':' are the neighbours of '0' and '9' in ASCII and catch a range test that is off by
  // one. '\xFF' is negative where char is signed, and '\0' would end a C string early.
  const char outros[] = {' ', '.', '/', ':', 'a', 'O', '\0', '\xFF', '-'};
  for (char x : outros) {
    // Covers the first and last positions and, at index 4, the check digit itself.
    for (int pos : {0, 4, 10, 20, 31, 32, 43}) {
      std::string mc = c;
      mc[pos] = x;
      EXPECT_FALSE(ValidaCodigoBarras(mc)) << "barcode position " << pos + 1 << " char " << int(x);
    }
    // Indexes 9, 20 and 31 are the field check digits and 32 is the general digit. A non-digit
    // there must fail even though changing index 32 to another digit is accepted.
    for (int pos : {0, 9, 20, 31, 32, 40, 46}) {
      std::string ml = l;
      ml[pos] = x;
      EXPECT_FALSE(ValidaLinhaDigitavel(ml)) << "typed line position " << pos + 1 << " char " << int(x);
    }
  }
  // A typed line written with its usual dots and blanks is not 47 digits.
  EXPECT_FALSE(ValidaLinhaDigitavel("00190.50095 40144.816069 06809.350314 3 37370000000100"));
}

// ---------------------------------------------------------------------------------------------
// CalculaDAC
// ---------------------------------------------------------------------------------------------

int RefDAC(const std::string& numero, int modulo) {
  // Separators are removed before the weights are dealt out, so a dot between two digits does not
  // shift the weights of the digits to its left.
  std::string digitos;
  for (char ch : numero)
    if (ch >= '0' && ch <= '9') digitos += ch;
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    int p = (*it - '0') * peso;
    if (modulo == 10) {
      soma += p / 10 + p % 10;
      peso = 3 - peso;
    } else {
      soma += p;
      peso = peso == 9 ? 2 : peso + 1;
    }
  }
  // For "123" modulo 11 the sum is 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6. Remainder 1 would
  // give 10 and becomes 0 here, whereas the barcode's general digit turns it into 1.
  int r = soma % modulo;
  if (r == 0) return 0;
  return modulo == 10 ? 10 - r : (r == 1 ? 0 : 11 - r);
}

// Text without digits gives 0, and so does a modulo other than 10 or 11, without an error.
TEST(Rotinas, CalculaDACCases) {
  struct Case {
    const char* numero;
    int modulo;
    int dac;
  } cases[] = {
      {"123", 11, 6},  {"123", 10, 0},    {"1.2 3", 10, 0}, {"1.2 3", 11, 6}, {"", 10, 0},
      {"", 11, 0},     {"abc", 11, 0},    {"5", 11, 1},     // r = 10
      {"6", 11, 0},                                          // r = 1
      {"0", 11, 0},    {"5", 10, 9},      {"9", 10, 1},     // 18 adds 1 and 8
      {"123", 7, 0},   {"123", 0, 0},     {"123", -10, 0},  {"123", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalculaDAC(c.numero, c.modulo), c.dac) << "'" << c.numero << "' modulo " << c.modulo;
  }
}

TEST(Rotinas, CalculaDACOfACollectionBarcodeAndItsBlocks) {
  const std::string codigo = "83640000001331201380008128846271108013618155";
  // The digit at index 3 is the code's own check digit, 4, and is left out of the number it is
  // computed from.
  EXPECT_EQ(CalculaDAC(codigo.substr(0, 3) + codigo.substr(4), 10), 4);
  // The 44 digits split into four blocks of 11. The first, 83640000001, sums to 2 + 4 + 3 + 3 + 7
  // = 19, so its digit is 1.
  const int blocos[] = {1, 2, 6, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CalculaDAC(codigo.substr(11 * i, 11), 10), blocos[i]) << "block " << i + 1;
  // Separators of the typed form are skipped.
  EXPECT_EQ(CalculaDAC("8364.0000.001", 10), CalculaDAC("83640000001", 10));
}

TEST(Rotinas, CalculaDACAgreesWithTheRuleOnRandomNumbers) {
  std::mt19937 rng(7);
  // Digits fill 40 of the 45 places, so separators turn up often without crowding out the number.
  // Lengths start at 0 to include empty text.
  const std::string alfabeto = "0123456789012345678901234567890123456789 .-/x";
  std::uniform_int_distribution<std::size_t> ch(0, alfabeto.size() - 1), len(0, 60);
  for (int k = 0; k < 2000; ++k) {
    std::string s;
    for (std::size_t n = len(rng); n > 0; --n) s += alfabeto[ch(rng)];
    for (int m : {10, 11}) ASSERT_EQ(CalculaDAC(s, m), RefDAC(s, m)) << "'" << s << "' modulo " << m;
  }
}

// ---------------------------------------------------------------------------------------------
// CalculaDigitoAgenciaConta
// ---------------------------------------------------------------------------------------------

// The host's rule for up to seven digits: padded to seven, weights 2,7,6,5,4,3,2 from the left.
std::string RefAgenciaConta7(const std::string& numero) {
  // The number must have at most seven digits, since the unsigned subtraction would wrap round on
  // a longer one. "123" becomes 0000123 and sums to 1*4 + 2*3 + 3*2 = 16, remainder 5, digit 6.
  std::string n = std::string(7 - numero.size(), '0') + numero;
  const int pesos[] = {2, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (int i = 0; i < 7; ++i) soma += (n[i] - '0') * pesos[i];
  int r = soma % 11;
  return std::to_string(r <= 1 ? 0 : 11 - r);
}

// The eight-digit case shows how the weights go on to the left: they run from 2 to 7 and start
// again, so the seventh digit from the right has 2 and the eighth has 3.
TEST(Rotinas, CalculaDigitoAgenciaContaCases) {
  struct Case {
    const char* numero;
    const char* digito;
  } cases[] = {
      {"0000000", "0"}, {"123", "6"},   {"1234567", "4"}, {"", "0"},
      {"  123", "6"},   {"123 ", "6"},  // blanks do not shift the digits
      {"0001234", "3"},
      {"12345678", "5"},  // 8*2+7*3+6*4+5*5+4*6+3*7+2*2+1*3 = 138, r = 6
      {"00012345678", "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(CalculaDigitoAgenciaConta(c.numero), c.digito) << "'" << c.numero << "'";
}

TEST(Rotinas, CalculaDigitoAgenciaContaMatchesTheSevenDigitRule) {
  std::mt19937 rng(11);
  // Seven digits is the most RefAgenciaConta7 takes. Length 0 gives an empty number, which counts
  // as zeros.
  std::uniform_int_distribution<int> dig(0, 9), len(0, 7);
  for (int k = 0; k < 5000; ++k) {
    std::string s;
    for (int n = len(rng); n > 0; --n) s += static_cast<char>('0' + dig(rng));
    ASSERT_EQ(CalculaDigitoAgenciaConta(s), RefAgenciaConta7(s)) << s;
    ASSERT_EQ(CalculaDigitoAgenciaConta("00" + s), CalculaDigitoAgenciaConta(s)) << s;  // leading zeros change nothing
  }
}

// Blanks around the number are trimmed, but one between digits raises. CalculaDAC differs here: it
// skips whatever is not a digit.
TEST(Rotinas, CalculaDigitoAgenciaContaRaisesOnANonDigit) {
  for (const char* n : {"12a4", "12-3", "1 2", "x"}) {
    EXPECT_THROW(CalculaDigitoAgenciaConta(n), rtl::EConvertError) << n;
  }
}

}  // namespace
