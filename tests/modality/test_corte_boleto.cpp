// The slip codes are the published samples of the check-digit tests; the layouts are the host's standard
// FEBRABAN rows and two of banks that place their fields elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modality/CorteBoleto.h"

using namespace modality;

namespace {

// This line and the code below it are one slip written two ways. Split by position, the line is
// 001 9 05009 5, 4014481606 9, 0680935031 4, 3, 3737 0000000100. The digits at 10, 21 and 32 close
// the three fields as check digits and do not appear in the code. Cases further down change single
// characters of both strings by index, so another sample here would also need new indexes and
// expected values there.
const char* const kLinhaBB = "00190500954014481606906809350314337370000000100";
const char* const kCodigoBB = "00193373700000001000500940144816060680935031";
// In this pair the general check digit is 9, at position 33 of the line and position 5 of the
// code, and the value digits 0000370000 stand for 3700.00.
const char* const kLinhaBradesco = "23793381286000782713695000063305975520000370000";
const char* const kCodigoBradesco = "23799755200003700003381260007827139500006330";

// Positions count from 1, so position 38 with size 10 covers 38 to 47. A caption left out is the
// empty string, and a refusal then names the row by its field alone: "MOEDA", against "BANCO
// (CODIGO_BANCO)" when both are given.
bank::LinhaConfigBoleto L(int64_t ordem, const char* campo, int64_t posicao, int64_t tamanho, const char* descricao = "") {
  return {ordem, campo, {posicao, tamanho}, std::string("1"), descricao};
}

// The row is taken by value, so the caller's own stays as it was. Only the position is unset; the
// size remains, which is why the refusal reads "posição vazio e tamanho 1".
bank::LinhaConfigBoleto SemPosicao(bank::LinhaConfigBoleto l) {
  l.pedaco.posicao.reset();
  return l;
}

// The host's standard rows, barcode kind.
bank::LeiauteBoleto Barra() {
  // These rows cover positions 1 to 44 with no gap or overlap (3 + 1 + 1 + 4 + 10 + 25 = 44), so a
  // barcode that lacks even its last digit no longer fits them.
  return bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 3, "BANCO"), L(2, "MOEDA", 4, 1, "MOEDA"),
                              L(3, "DIGITO_CODIGO_BARRA", 5, 1, "DV"), L(4, "FATOR_VENCIMENTO", 6, 4, "FATOR"),
                              L(5, "VALOR_DOCUMENTO", 10, 10, "VALOR"), L(6, "CAMPO_LIVRE", 20, 25, "CAMPO LIVRE")});
}

// Typed-line kind: the free field in three pieces around the field check digits, listed out of ORDEM.
bank::LeiauteBoleto Linha() {
  // No row covers positions 10, 21 and 32, the field check digits, so the sizes add up to 44
  // although the line has 47 digits. ORDEM 11, 12 and 13 put the free field together as 5 + 10 +
  // 10 digits; joined as listed here, the piece at 22 would wrongly come first.
  return bank::LeiauteBoleto({L(19, "VALOR_DOCUMENTO", 38, 10, "VALOR"), L(13, "CAMPO_LIVRE", 22, 10, "CAMPO LIVRE"),
                              L(10, "CODIGO_BANCO", 1, 3, "BANCO"), L(11, "CAMPO_LIVRE", 5, 5, "CAMPO LIVRE"),
                              L(12, "CAMPO_LIVRE", 11, 10, "CAMPO LIVRE"), L(14, "DIGITO_CODIGO_BARRA", 33, 1, "DV"),
                              L(15, "FATOR_VENCIMENTO", 34, 4, "FATOR"), L(16, "MOEDA", 4, 1, "MOEDA")});
}

// The flag marks the fields handled as numbers. Those lose their leading zeros, so "001" is
// expected as "1", while the others keep their text, as the free field that begins with 0 does. A
// layout row whose name is not in this list gives no value.
const std::vector<CampoDaLinha> kCampos = {
    {"CODIGO_BANCO", true},     {"MOEDA", false},       {"DIGITO_CODIGO_BARRA", true}, {"FATOR_VENCIMENTO", false},
    {"VALOR_DOCUMENTO", true},  {"CAMPO_LIVRE", false}, {"CARTEIRA", false},           {"NOSSO_NUMERO", false},
};

using Valores = std::vector<std::pair<std::string, std::string>>;

// Turns the cut into plain pairs in the order it gave them, so one comparison checks names, values
// and sequence together.
Valores DoCorte(const Corte& c) {
  Valores v;
  for (const ValorCortado& x : c.valores) v.emplace_back(x.campo, x.valor);
  return v;
}

}  // namespace

// The result holds one entry for each field, placed where its first piece falls in ORDEM, and
// later pieces are added to that entry. In the typed line the free field starts at ORDEM 11, so it
// comes right after the bank (10) and before the check digit (14), although its last piece is 13.
TEST(CorteBoleto, ACodeIsCutIntoTheRowsFieldsByItsLayout) {
  struct Case {
    const char* name;
    std::string texto;
    TipoLeiaute tipo;
    bank::LeiauteBoleto leiaute;
    // Expected fields in result order. An empty list is still an accepted code: a layout without
    // rows gives no values and no message.
    Valores valores;
  };
  // Pieces may overlap: in the Bradesco code NOSSO_NUMERO covers 26 to 36 and a free-field piece
  // covers 35 to 44, so the digits 95 appear in both. Repeated numbers are joined as text and not
  // added up: "0012" becomes 12, then "0034" is appended whole, giving 120034. A value is read in
  // cents first, so "00150" is 1.5 before the 7 is appended.
  const Case cases[] = {
      {"standard barcode", kCodigoBB, TipoLeiaute::CodigoBarra, Barra(),
       {{"CODIGO_BANCO", "1"}, {"MOEDA", "9"}, {"DIGITO_CODIGO_BARRA", "3"}, {"FATOR_VENCIMENTO", "3737"},
        {"VALOR_DOCUMENTO", "1"}, {"CAMPO_LIVRE", "0500940144816060680935031"}}},
      // The typed line's free field, joined in ORDEM, is the barcode's.
      {"typed line rows", kLinhaBB, TipoLeiaute::LinhaDigitavel, Linha(),
       {{"CODIGO_BANCO", "1"}, {"CAMPO_LIVRE", "0500940144816060680935031"}, {"DIGITO_CODIGO_BARRA", "3"},
        {"FATOR_VENCIMENTO", "3737"}, {"MOEDA", "9"}, {"VALOR_DOCUMENTO", "1"}}},
      {"another bank's typed line", kLinhaBradesco, TipoLeiaute::LinhaDigitavel, Linha(),
       {{"CODIGO_BANCO", "237"}, {"CAMPO_LIVRE", "3381260007827139500006330"}, {"DIGITO_CODIGO_BARRA", "9"},
        {"FATOR_VENCIMENTO", "7552"}, {"MOEDA", "9"}, {"VALOR_DOCUMENTO", "3700"}}},
      // A bank whose free field begins after its wallet and its own number, cut out of order.
      {"free field that starts elsewhere", kCodigoBradesco, TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(3, "CAMPO_LIVRE", 35, 10), L(1, "CARTEIRA", 24, 2), L(2, "NOSSO_NUMERO", 26, 11),
                            L(4, "CAMPO_LIVRE", 20, 4)}),
       {{"CARTEIRA", "26"}, {"NOSSO_NUMERO", "00078271395"}, {"CAMPO_LIVRE", "95000063303381"}}},
      {"the slip's value in cents", std::string(18, '0') + "0000015050" + std::string(16, '0'),
       TipoLeiaute::CodigoBarra, bank::LeiauteBoleto({L(1, "VALOR_DOCUMENTO", 19, 10)}),
       {{"VALOR_DOCUMENTO", "150.5"}}},
      // A number met again: at most two decimals, then the piece (1.5 and 7 give 1.57).
      {"a number named twice", "001507" + std::string(38, '0'), TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "VALOR_DOCUMENTO", 1, 5), L(2, "VALOR_DOCUMENTO", 6, 1)}),
       {{"VALOR_DOCUMENTO", "1.57"}}},
      {"text named twice", "12345" + std::string(39, '0'), TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "NOSSO_NUMERO", 1, 3), L(2, "NOSSO_NUMERO", 4, 2)}), {{"NOSSO_NUMERO", "12345"}}},
      {"an integer named twice", "00120034" + std::string(36, '0'), TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 4), L(2, "CODIGO_BANCO", 5, 4)}), {{"CODIGO_BANCO", "120034"}}},
      // A name that is no field of the row is left out; the statement text never sees it.
      {"unknown names skipped", kCodigoBB, TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 3), L(2, "X'); DELETE FROM T; --", 4, 1), L(3, " moeda ", 4, 1),
                            L(4, "", 5, 1)}),
       {{"CODIGO_BANCO", "1"}, {"MOEDA", "9"}}},
      {"a type without rows", kCodigoBB, TipoLeiaute::CodigoBarra, bank::LeiauteBoleto(), {}},
  };
  for (const Case& c : cases) {
    const Corte corte = CortaCodigo(c.texto, c.tipo, c.leiaute, kCampos);
    // Acceptance is the absence of a message. The fallback to an empty string only feeds the
    // failure output.
    EXPECT_FALSE(corte.mensagem) << c.name << ": " << corte.mensagem.value_or("");
    EXPECT_EQ(DoCorte(corte), c.valores) << c.name;
  }
}

// Two kinds of layout trouble have different texts. A row that ends past the code gives the count
// message, with the furthest end of the whole layout; a row with no position, a position below 1
// or a size below 1 gives the message that asks for the bank's registration to be corrected.
TEST(CorteBoleto, ACodeThatDoesNotFitOrIsNotDigitsIsRefusedWhole) {
  struct Case {
    const char* name;
    std::string texto;
    TipoLeiaute tipo;
    bank::LeiauteBoleto leiaute;
    // The whole text is compared, including each \r that parts its lines, the singular or plural
    // wording and the "; " between two named rows.
    std::string mensagem;
  };
  // The value row ends at 38 + 10 - 1 = 47, which fits a typed line but runs three positions past
  // a barcode.
  const bank::LeiauteBoleto ate47({L(1, "CODIGO_BANCO", 1, 3), L(2, "VALOR_DOCUMENTO", 38, 10)});
  // With 40 digits of a barcode, the row from 20 to 44 is past the text but within the 44 of its
  // kind, so it is not named; the row at 40 with size 8 ends at 47 and is. An empty text is
  // reported as 0 positions, while "!" gets the check-digit message although it is too short as
  // well.
  const Case cases[] = {
      {"layout to 47, barcode of 44", kCodigoBB, TipoLeiaute::CodigoBarra, ate47,
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 47 e o código de barras informado possui apenas 44 "
       "posições.\rCampo parametrizado além do código informado: VALOR_DOCUMENTO, posição 38 e tamanho 10."},
      // A sound layout and a code that is only short: the count says it all.
      {"empty text", "", TipoLeiaute::CodigoBarra, Barra(),
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 44 e o código de barras informado possui apenas 0 "
       "posições."},
      {"a barcode one digit short", std::string(kCodigoBB).substr(0, 43), TipoLeiaute::CodigoBarra, Barra(),
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 44 e o código de barras informado possui apenas 43 "
       "posições."},
      {"a typed line one digit short", std::string(kLinhaBB).substr(0, 46), TipoLeiaute::LinhaDigitavel, Linha(),
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 47 e o código de barras informado possui apenas 46 "
       "posições."},
      // Only the rows past the kind's code are named, not those past the short text.
      {"a short barcode and a row past 44", std::string(kCodigoBB).substr(0, 40), TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 3), L(2, "CAMPO_LIVRE", 20, 25), L(3, "NOSSO_NUMERO", 40, 8)}),
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 47 e o código de barras informado possui apenas 40 "
       "posições.\rCampo parametrizado além do código informado: NOSSO_NUMERO, posição 40 e tamanho 8."},
      // A row stored before the registry refused it, running past the typed line: named by its caption.
      {"a row past the typed line", kLinhaBB, TipoLeiaute::LinhaDigitavel,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 3, "BANCO"), L(2, "CAMPO_LIVRE", 5, 50, "CAMPO LIVRE 1")}),
       "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
       "Existem campos parametrizados que vão até a posição 54 e o código de barras informado possui apenas 47 "
       "posições.\rCampo parametrizado além do código informado: CAMPO LIVRE 1 (CAMPO_LIVRE), posição 5 e tamanho "
       "50."},
      // Rows stored before the registry refused them, starting before the code or giving no
      // character: refused by name, never cut shorter or shifted.
      {"Banco do Brasil's first free-field piece at position 0", kLinhaBB, TipoLeiaute::LinhaDigitavel,
       bank::LeiauteBoleto({L(10, "CODIGO_BANCO", 1, 3, "BANCO"), L(11, "CAMPO_LIVRE", 0, 5, "CAMPO LIVRE 1"),
                            L(12, "CAMPO_LIVRE", 11, 10, "CAMPO LIVRE 2"), L(13, "CAMPO_LIVRE", 22, 10, "CAMPO LIVRE 3")}),
       "Atenção! O leiaute deste tipo de código de barras tem um campo que não fica dentro do código informado: "
       "CAMPO LIVRE 1 (CAMPO_LIVRE), posição 0 e tamanho 5!\rO código não pode ser cortado. Corrija a posição e o "
       "tamanho no cadastro de bancos."},
      {"a negative position", kCodigoBB, TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 3), L(2, "MOEDA", -3, 1)}),
       "Atenção! O leiaute deste tipo de código de barras tem um campo que não fica dentro do código informado: "
       "MOEDA, posição -3 e tamanho 1!\rO código não pode ser cortado. Corrija a posição e o tamanho no cadastro de "
       "bancos."},
      {"sizes zero and negative", kCodigoBB, TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({L(1, "CODIGO_BANCO", 1, 0, "BANCO"), L(2, "MOEDA", 4, 1), L(3, "CARTEIRA", 2, -5)}),
       "Atenção! O leiaute deste tipo de código de barras tem campos que não ficam dentro do código informado: "
       "BANCO (CODIGO_BANCO), posição 1 e tamanho 0; CARTEIRA, posição 2 e tamanho -5!\rO código não pode ser "
       "cortado. Corrija a posição e o tamanho no cadastro de bancos."},
      {"a row without a position", kCodigoBB, TipoLeiaute::CodigoBarra,
       bank::LeiauteBoleto({SemPosicao(L(1, "MOEDA", 4, 1))}),
       "Atenção! O leiaute deste tipo de código de barras tem um campo que não fica dentro do código informado: "
       "MOEDA, posição vazio e tamanho 1!\rO código não pode ser cortado. Corrija a posição e o tamanho no cadastro "
       "de bancos."},
      {"a letter in the barcode", std::string(kCodigoBB).replace(20, 1, "A"), TipoLeiaute::CodigoBarra, Barra(),
       kMsgDvCodigoBarra},
      {"a blank in the typed line", std::string(kLinhaBB).replace(5, 1, " "), TipoLeiaute::LinhaDigitavel, Linha(),
       kMsgDacLinhaDigitavel},
      {"the reader's \"!\"", "!", TipoLeiaute::CodigoBarra, Barra(), kMsgDvCodigoBarra},
  };
  for (const Case& c : cases) {
    const Corte corte = CortaCodigo(c.texto, c.tipo, c.leiaute, kCampos);
    // A code accepted by mistake shows up as "(accepted)" in the output instead of as an empty
    // text.
    EXPECT_EQ(corte.mensagem.value_or("(accepted)"), c.mensagem) << c.name;
    // A refusal leaves no partial result, even when the rows ahead of the faulty one could have
    // been cut.
    EXPECT_TRUE(corte.valores.empty()) << c.name;
  }
}

TEST(CorteBoleto, TheChecksOfLeavingTheEdit) {
  // Index 4 is position 5, the general digit. The weights 2 to 9, repeated from the right over the
  // other 43 digits, give 712; 712 mod 11 is 8, and 11 - 8 = 3, so a 4 there cannot agree.
  std::string dvErrado = kCodigoBB;
  dvErrado[4] = '4';
  // Index 31 is position 32, the check digit of the third field. For 0680935031 the weights 2 and
  // 1 from the right, with the digits of each product added, give 36, and 40 - 36 = 4, so 5 is
  // wrong.
  std::string campoErrado = kLinhaBB;
  campoErrado[31] = '5';
  const struct {
    std::string texto;
    TipoLeiaute tipo;
    // Null stands for a code that passes. A wrong length gets the count message of its kind; a
    // character that is no digit, in a code of the right length, gets the check-digit message.
    const char* mensagem;
  } cases[] = {
      {kCodigoBB, TipoLeiaute::CodigoBarra, nullptr},
      {kCodigoBradesco, TipoLeiaute::CodigoBarra, nullptr},
      {std::string(kCodigoBB).substr(0, 43), TipoLeiaute::CodigoBarra, kMsgQtdCodigoBarra},
      {std::string(kCodigoBB) + "0", TipoLeiaute::CodigoBarra, kMsgQtdCodigoBarra},
      {dvErrado, TipoLeiaute::CodigoBarra, kMsgDvCodigoBarra},
      {std::string(kCodigoBB).replace(43, 1, "x"), TipoLeiaute::CodigoBarra, kMsgDvCodigoBarra},
      {kLinhaBB, TipoLeiaute::LinhaDigitavel, nullptr},
      {kLinhaBradesco, TipoLeiaute::LinhaDigitavel, nullptr},
      {kCodigoBB, TipoLeiaute::LinhaDigitavel, kMsgQtdLinhaDigitavel},
      {campoErrado, TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      // Position 33 is the barcode's general digit: the field digits agree, the barcode's does not.
      {"00192914187776317066790743915002916730000152000", TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      {"00192914187776317066790743915002816730000152000", TipoLeiaute::LinhaDigitavel, nullptr},
      {std::string(kLinhaBB).replace(32, 1, "4"), TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      {std::string(kLinhaBradesco).replace(32, 1, "1"), TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      // A digit of the value changed: the line's own digits do not see it, the barcode's does.
      {std::string(kLinhaBB).replace(46, 1, "1"), TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      {std::string(kLinhaBB).replace(40, 1, "-"), TipoLeiaute::LinhaDigitavel, kMsgDacLinhaDigitavel},
      {kLinhaBB, TipoLeiaute::CodigoBarra, kMsgQtdCodigoBarra},
  };
  for (const auto& c : cases) {
    const char* got = VerificaCodigoBoleto(c.texto, c.tipo);
    // Both sides put the same words in place of null, so two passes compare equal and a failure
    // prints something readable.
    EXPECT_STREQ(got ? got : "(passes)", c.mensagem ? c.mensagem : "(passes)") << c.texto;
  }
}

TEST(CorteBoleto, ATypedLineGivesItsBarcode) {
  // The barcode takes positions 1 to 4 of the line, then 33, then 34 to 47, and last the free
  // field from 5 to 9, 11 to 20 and 22 to 31. For the first sample that is 0019, 3, 37370000000100
  // and 05009 4014481606 0680935031.
  EXPECT_EQ(LinhaDigitavelParaCodigoBarras(kLinhaBB), kCodigoBB);
  EXPECT_EQ(LinhaDigitavelParaCodigoBarras(kLinhaBradesco), kCodigoBradesco);
}

TEST(CorteBoleto, NumbersWithAtMostTwoDecimals) {
  // Halves round away from zero on the decimal digits: -1.005 gives -1.01, though the nearest
  // binary double lies just short of the half. Trailing zeros, leading zeros and a bare decimal
  // point are dropped, and an empty text counts as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "1.5"},   {"2.50", "2.5"},     {"1.505", "1.51"}, {"1.504", "1.5"},    {"0.004", "0"},
      {"9.995", "10"},  {"-1.005", "-1.01"}, {"12", "12"},      {"0012.30", "12.3"}, {"", "0"},
      {"99.999", "100"}, {"0.1", "0.1"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(FormataDuasCasas(in), out) << in;
}

TEST(CorteBoleto, TheGridHasOneLinePerCaptionAndField) {
  // The eight rows of Linha() give six lines, because the three free-field pieces share one
  // caption and one field. VALOR is listed first there but is expected last.
  const std::vector<LinhaGrade> linhas = LinhasDaGrade(Linha());
  std::vector<std::pair<std::string, std::string>> got;
  for (const LinhaGrade& l : linhas) got.emplace_back(l.descricao, l.nomeCampo);
  const std::vector<std::pair<std::string, std::string>> esperado = {
      {"BANCO", "CODIGO_BANCO"}, {"CAMPO LIVRE", "CAMPO_LIVRE"}, {"DV", "DIGITO_CODIGO_BARRA"},
      {"FATOR", "FATOR_VENCIMENTO"}, {"MOEDA", "MOEDA"}, {"VALOR", "VALOR_DOCUMENTO"}};
  EXPECT_EQ(got, esperado);
}

TEST(CorteBoleto, APastedCodeIsReadByItsDigitsOrLeftForTheChecks) {
  // Blanks, dots, hyphens, brackets and slashes are dropped. One letter leaves the whole text as
  // pasted, blank included: taking the A out of "0019A 3" would give 00193, a different code that
  // looks sound.
  const struct {
    const char* colado;
    const char* lido;
  } cases[] = {
      {"00192.91418 77763.170667 90743.915002 4 16720000150950", "00192914187776317066790743915002416720000150950"},
      {"8364000000-1 33120138000-2", "83640000001331201380002"},
      {"(001) 9/3", "00193"},
      {"0019A 3", "0019A 3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(modality::DigitosDoCodigo(c.colado), c.lido) << c.colado;
}
