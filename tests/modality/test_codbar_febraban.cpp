// The collection barcodes and their check digits were worked out by hand from the FEBRABAN rules (the
// first is a published utility bill), not with the routines under test.

#include <gtest/gtest.h>

#include <string>

#include "modality/CodBarFEBRABAN.h"
#include "modality/CorteBoleto.h"

using namespace modality;

namespace {

// Segment 3, value kind 6 (modulus 10), R$ 133,12, no date in its free field.
const char* const kConta = "83640000001331201380008128846271108013618155";
const char* const kContaBlocos[] = {"836400000011", "331201380002", "812884627116", "080136181551"};
// Segment 6, value kind 8 (modulus 11), R$ 123,45, due 2026-12-31 at position 24.
const char* const kTributo = "86880000001234512345678202612310000000000002";
const char* const kTributoBlocos[] = {"868800000013", "234512345675", "820261231001", "000000000027"};
// Segment 1, value kind 7 (modulus 10), R$ 150,50, due 2027-01-15 at position 20.
const char* const kSegmento1 = "81720000001505000012027011500000000000000042";
const char* const kSegmento1Blocos[] = {"817200000013", "505000012029", "701150000001", "000000000422"};
// Segment 6, value kind 9 (modulus 11), R$ 1,00, "99999999" where the date would be.
const char* const kSemData = "86990000000010000000000999999990000000000001";

// Segment 1, value kind 6 (modulus 10), R$ 150,00, free-field digits that read as 30/07/9458, as the
// last day of 2049 and as the first of 2050.
const char* const kAno9458 = "81690000001500012349458073012345678901234567";
const char* const kAno9458Blocos[] = {"816900000018", "500012349451", "807301234561", "789012345672"};
const char* const kAno2049 = "81620000001500012342049123112345678901234567";
const char* const kAno2049Blocos[] = {"816200000015", "500012342043", "912311234567", "789012345672"};
const char* const kAno2050 = "81670000001500012342050010112345678901234567";
const char* const kAno2050Blocos[] = {"816700000010", "500012342050", "001011234562", "789012345672"};

rtl::TDateTime D(int y, int m, int d) { return rtl::EncodeDate(y, m, d); }

}  // namespace

TEST(CodBarFEBRABAN, ABarcodeIsCheckedAndDecoded) {
  struct Case {
    const char* name;
    const char* texto;
    std::optional<rtl::TDateTime> emissao;
    const char* const* blocos;
    const char* valor;
    rtl::TDateTime vencimento;
  };
  const Case cases[] = {
      {"utility bill, modulus 10", kConta, D(2026, 1, 1), kContaBlocos, "133.12", 0},
      {"segment 6, modulus 11, date at 24", kTributo, D(2026, 12, 1), kTributoBlocos, "123.45", D(2026, 12, 31)},
      {"issue date equal to the due date", kTributo, D(2026, 12, 31), kTributoBlocos, "123.45", D(2026, 12, 31)},
      {"issue date after the due date", kTributo, D(2027, 1, 1), kTributoBlocos, "123.45", 0},
      {"title without issue date", kTributo, std::nullopt, kTributoBlocos, "123.45", D(2026, 12, 31)},
      {"segment 1, date at 20", kSegmento1, D(2027, 1, 15), kSegmento1Blocos, "150.5", D(2027, 1, 15)},
      {"free-field digits of year 9458 are no date", kAno9458, D(2026, 1, 1), kAno9458Blocos, "150", 0},
      {"the last accepted year", kAno2049, D(2026, 1, 1), kAno2049Blocos, "150", D(2049, 12, 31)},
      {"past the accepted years", kAno2050, std::nullopt, kAno2050Blocos, "150", 0},
  };
  for (const Case& c : cases) {
    const Decodificacao d = DecodificaCodBarFEBRABAN(c.texto, c.emissao);
    ASSERT_EQ(d.mensagem, nullptr) << c.name << ": " << d.mensagem;
    EXPECT_EQ(d.codigo.codigoBarra, c.texto) << c.name;
    EXPECT_EQ(d.codigo.linhaDigitavelBloco1, c.blocos[0]) << c.name;
    EXPECT_EQ(d.codigo.linhaDigitavelBloco2, c.blocos[1]) << c.name;
    EXPECT_EQ(d.codigo.linhaDigitavelBloco3, c.blocos[2]) << c.name;
    EXPECT_EQ(d.codigo.linhaDigitavelBloco4, c.blocos[3]) << c.name;
    EXPECT_EQ(d.codigo.LinhaDigitavel().size(), 48u) << c.name;
    EXPECT_EQ(d.codigo.Valor.ToCanonical(), c.valor) << c.name;
    EXPECT_EQ(d.codigo.DataVencimento, c.vencimento) << c.name;
    EXPECT_EQ(CodBarPossuiVencimento(c.texto, c.emissao), c.vencimento > 0) << c.name;
  }
  EXPECT_EQ(DecodificaCodBarFEBRABAN(kSemData, std::nullopt).codigo.DataVencimento, 0);
  EXPECT_FALSE(CodBarPossuiVencimento(kSemData, std::nullopt));
  EXPECT_FALSE(CodBarPossuiVencimento(std::string(kTributo).substr(0, 43), std::nullopt));
}

TEST(CodBarFEBRABAN, AWrongCodeIsRefusedWithItsMessage) {
  std::string geral = kTributo;
  geral[3] = '3';
  std::string corpo = kConta;
  corpo[20] = '9';
  std::string modulo = kConta;  // the same digits read with modulus 11 no longer match
  modulo[2] = '8';
  const std::pair<std::string, const char*> cases[] = {
      {std::string(kConta).substr(0, 43), kMsgQtdCodigoBarra},
      {std::string(kConta) + "5", kMsgQtdCodigoBarra},
      {"", kMsgQtdCodigoBarra},
      {geral, kMsgDvFebraban},
      {corpo, kMsgDvFebraban},
      {modulo, kMsgDvFebraban},
      // Letters would be skipped by the check digit: they are refused before it.
      {std::string(kConta).replace(30, 2, "AB"), kMsgDvFebraban},
      {std::string(kConta).replace(5, 1, " "), kMsgDvFebraban},
  };
  for (const auto& [texto, mensagem] : cases) {
    const Decodificacao d = DecodificaCodBarFEBRABAN(texto, std::nullopt);
    EXPECT_STREQ(d.mensagem ? d.mensagem : "(accepted)", mensagem) << texto;
    EXPECT_TRUE(d.codigo.codigoBarra.empty()) << texto;
  }
}

TEST(CodBarFEBRABAN, TheBlocksOfTheTypedLine) {
  struct Case {
    std::string bloco, bloco1;
    const char* mensagem;
    bool aviso;
  };
  std::string errado = kTributoBlocos[1];
  errado[11] = '0';
  const Case cases[] = {
      {kContaBlocos[0], kContaBlocos[0], nullptr, false},
      {kContaBlocos[2], kContaBlocos[0], nullptr, false},
      {kTributoBlocos[1], kTributoBlocos[0], nullptr, false},
      {kTributoBlocos[3], kTributoBlocos[0], nullptr, false},
      {std::string(kContaBlocos[1]).substr(0, 11), kContaBlocos[0], kMsgBloco12, true},
      {kContaBlocos[1], "", kMsgBloco1Primeiro, true},
      {kContaBlocos[1], "83640000001", kMsgBloco1Primeiro, true},
      {errado, kTributoBlocos[0], kMsgDvBloco, false},
      // Block 1 decides the modulus: the same block is wrong under the other one.
      {kTributoBlocos[1], kContaBlocos[0], kMsgDvBloco, false},
      {"33120138000A", kContaBlocos[0], kMsgDvBloco, false},
  };
  for (const Case& c : cases) {
    const VerificacaoBloco v = VerificaBloco(c.bloco, c.bloco1);
    EXPECT_STREQ(v.mensagem ? v.mensagem : "(passes)", c.mensagem ? c.mensagem : "(passes)") << c.bloco;
    EXPECT_EQ(v.aviso, c.aviso) << c.bloco;
  }
  EXPECT_EQ(CodigoDosBlocos(kTributoBlocos[0], kTributoBlocos[1], kTributoBlocos[2], kTributoBlocos[3]), kTributo);
  EXPECT_EQ(CodigoDosBlocos(kTributoBlocos[0], kTributoBlocos[1], kTributoBlocos[2], ""), "");
}
