// How every reader cuts a barcode or typed line with a bank's layout rows, and the company codes of
// the "(NN) name" texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/LeiauteBoleto.h"
#include "tests/support/TestDb.h"

namespace {

using bank::LeiauteBoleto;
using bank::LinhaConfigBoleto;

LinhaConfigBoleto L(int64_t ordem, const char* campo, std::optional<int64_t> posicao, std::optional<int64_t> tamanho) {
  return {ordem, campo, {posicao, tamanho}, std::nullopt};
}

const std::vector<std::string> kColunas = {"CODIGO_BANCO", "VALOR_DOCUMENTO", "CAMPO_LIVRE", "FATOR_VENCIMENTO"};
// A barcode of the standard slip: bank 237, currency 9, check digit 1, factor 1234, value 150,00.
const std::string kBarra = "2379112340000015000" "1234567890123456789012345";

TEST(LeiauteBoleto, RowsAreReadInOrderAndAFieldNamedTwiceAppendsItsPieces) {
  // Given out of order; CAMPO_LIVRE in two pieces, the later ORDEM after the earlier.
  const LeiauteBoleto l({L(7, "CAMPO_LIVRE", 30, 15), L(2, "valor_documento", 10, 10), L(5, "CAMPO_LIVRE", 20, 10),
                         L(1, "CODIGO_BANCO", 1, 3), L(3, "NAO_E_COLUNA", 4, 1)});
  EXPECT_EQ(l.Linhas().front().nomeCampo, "CODIGO_BANCO");
  EXPECT_EQ(l.PosicaoFinal(), 44);
  EXPECT_TRUE(l.Cabe(kBarra));
  EXPECT_EQ(l.Campo(kBarra, " Valor_Documento "), "0000015000");
  EXPECT_EQ(l.Campo(kBarra, "CAMPO_LIVRE"), kBarra.substr(29, 15).insert(0, kBarra.substr(19, 10)));
  EXPECT_EQ(l.Campo(kBarra, "FATOR_VENCIMENTO"), std::nullopt);  // no row names it
  // Only the names of the column list come out, spelt as the list spells them, in first-row order.
  const auto campos = l.Campos(kBarra, kColunas);
  ASSERT_EQ(campos.size(), 3u);
  EXPECT_EQ(campos[0], (std::pair<std::string, std::string>{"CODIGO_BANCO", "237"}));
  EXPECT_EQ(campos[1].first, "VALOR_DOCUMENTO");
  EXPECT_EQ(campos[2].first, "CAMPO_LIVRE");
  EXPECT_EQ(campos[2].second.size(), 25u);
}

TEST(LeiauteBoleto, AnInputShorterThanTheLayoutOrARowOutsideItDoesNotFit) {
  const struct {
    const char* nome;
    LinhaConfigBoleto linha;
    std::string entrada;
    bool cabe;
  } casos[] = {
      {"the whole barcode", L(1, "CAMPO_LIVRE", 20, 25), kBarra, true},
      {"one character short", L(1, "CAMPO_LIVRE", 20, 25), kBarra.substr(0, 43), false},
      {"position 0", L(1, "CAMPO_LIVRE", 0, 3), kBarra, false},
      {"negative size", L(1, "CAMPO_LIVRE", 3, -1), kBarra, false},
      {"no position", L(1, "CAMPO_LIVRE", std::nullopt, 3), kBarra, false},
      {"size 0 at the end", L(1, "CAMPO_LIVRE", 45, 0), kBarra, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const LeiauteBoleto l({c.linha});
    EXPECT_EQ(l.Cabe(c.entrada), c.cabe);
    EXPECT_EQ(l.Campo(c.entrada, "CAMPO_LIVRE").has_value(), c.cabe);
    EXPECT_EQ(l.Campos(c.entrada, kColunas).empty(), !c.cabe);
  }
  EXPECT_FALSE(LeiauteBoleto({L(1, "CAMPO_LIVRE", 20, 25)}).Cabe(""));
  EXPECT_TRUE(LeiauteBoleto().Cabe(""));
}

TEST(LeiauteBoleto, AFieldNameIsAColumnOfTheListOrNothing) {
  EXPECT_EQ(bank::NomeDaColuna(" campo_livre ", kColunas), "CAMPO_LIVRE");
  for (const char* nome : {"", "   ", "CAMPO LIVRE", "CAMPO_LIVRE; DELETE", "CAMPO_LIVRE2"})
    EXPECT_EQ(bank::NomeDaColuna(nome, kColunas), std::nullopt) << nome;
}

class CodigosEmpresa : public testsupport::DbTest {};

// The company lists' "(NN) name": two digits with the sign's blank below 100, the whole number from
// 100 on (where a digit mask would print '#').
TEST_F(CodigosEmpresa, ACodeWiderThanItsMaskPrintsWhole) {
  const struct {
    const char* expressao;
    const char* texto;
  } casos[] = {
      {"to_char(1::numeric, '09')", " 01"},     {"to_char(99, '09')", " 99"},
      {"to_char(100::numeric, '09')", " 100"},  {"to_char(12345::bigint, '09')", " 12345"},
      {"to_char(-150, '09')", "-150"},          {"to_char(150, 'FM09')", "150"},
      {"to_char(1234.5, '9G999D99')", " 1.234,50"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(testsupport::Scalar(conn, std::string("SELECT '[' || ") + c.expressao + " || ']'"),
              std::string("[") + c.texto + "]")
        << c.expressao;
}

}  // namespace
