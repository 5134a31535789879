#include <gtest/gtest.h>

#include <string>

#include "modality/ChavePix.h"
#include "tests/support/Marcas.h"

using namespace modality;

namespace {

// A memo that takes characters as the key memo does: the filter first, then its length limit.
std::string Digita(const char* tipo, const std::string& teclas) {
  std::string texto;
  const size_t limite = static_cast<size_t>(LimiteChavePix(tipo));
  for (char c : teclas) {
    // The filter sees the text as it was before this character.
    const Tecla t = TeclaChavePix(tipo, texto, c);
    // The filter may replace the text even when it refuses the character, so this comes before the
    // refusal is tested. Typing "119" as kind 01 gives "1", then "+551" with the second 1 added as
    // "+5511", then "+55119".
    if (t.texto) texto = *t.texto;
    if (!t.aceita) continue;
    if (c == '\b') {
      if (!texto.empty()) texto.pop_back();
    } else if (texto.size() < limite) {
      // Characters past the limit are dropped without a message: "+5511987654321" is exactly 14
      // long, so the extra zeros in the cases below vanish.
      texto.push_back(c);
    }
  }
  return texto;
}

}  // namespace

// An empty or unknown kind gets the same 40 as kinds 04 and 05.
TEST(ChavePix, EachKindLimitsTheKey) {
  const std::pair<const char*, int> cases[] = {{"01", 14}, {"02", 77}, {"03", 14}, {"04", 40},
                                               {"05", 40}, {"", 40},   {"9", 40}};
  for (auto [tipo, limite] : cases) EXPECT_EQ(LimiteChavePix(tipo), limite) << tipo;
}

TEST(ChavePix, WhatTypingGivesPerKind) {
  const struct {
    const char* tipo;
    const char* teclas;
    const char* texto;
  } cases[] = {
      {"01", "119", "+55119"},
      {"01", "11a9-8(7)", "+5511987"},
      {"01", "11987654321000", "+5511987654321"},
      // The prefix comes with any key once the text is one digit, a backspace too.
      {"01", "1\b2", "+552"},
      {"03", "123.456.789-01", "12345678901"},
      {"03", "123456789012345", "12345678901234"},
      {"02", "Fulano@Example.com", "Fulano@Example.com"},
      {"04", "abc-123", "abc-123"},
      {"", "1x", "1x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digita(c.tipo, c.teclas), c.texto) << c.tipo << " " << c.teclas;
}

TEST(ChavePix, LeavingTheKeyChecksItAndUpperCasesIt) {
  // A null mensagem means the key passes, and guardada matters for those rows alone. The long
  // e-mails test the limit of 77: 65 letters and the 12 of "@example.com" make exactly 77 and
  // pass, while 88 make 100 and are refused. A key of 12 digits fails on length, being neither 11
  // nor 14, before check digits count.
  const struct {
    const char* tipo;
    std::string chave;
    const char* mensagem;
    std::string guardada;
  } cases[] = {
      {"02", "fulano.example.com", kMsgChaveEmail, ""},
      {"02", "fulano@example.com", nullptr, "FULANO@EXAMPLE.COM"},
      {"02", "   ", nullptr, "   "},
      {"03", "123456789012", kMsgChaveCpfCnpj, ""},
      {"03", "12345678909", nullptr, "12345678909"},
      {"03", " 11222333000181 ", nullptr, "11222333000181"},
      {"03", "11.222.333/0001-81", nullptr, "11222333000181"},
      {"03", "12345678900", kMsgChaveCpfCnpjDigito, ""},
      {"03", "12345678000199", kMsgChaveCpfCnpjDigito, ""},
      {"01", "+55 (11) 98765-4321", nullptr, "+5511987654321"},
      {"01", "+55119", kMsgChaveTelefone, ""},
      {"01", "+55 11 9876a-4321", kMsgChaveTelefone, ""},
      {"02", std::string(65, 'a') + "@example.com", nullptr, std::string(65, 'A') + "@EXAMPLE.COM"},
      {"02", std::string(88, 'a') + "@example.com", kMsgChaveEmailLonga, ""},
      {"04", std::string(41, 'a'), kMsgChaveAleatoriaLonga, ""},
      {"03", "", nullptr, ""},
      {"04", "7d9f0335-8dcc-4054-9bf9-0dbd61d36906", nullptr, "7D9F0335-8DCC-4054-9BF9-0DBD61D36906"},
      {"01", "+5511987654321", nullptr, "+5511987654321"},
      {"05", "sem chave", nullptr, "SEM CHAVE"},
      // Blanks around, the web's non-breaking one among them, are no part of the key.
      {"02", "a@b.com.br\u00A0", nullptr, "A@B.COM.BR"},
      {"02", "\u00A0 fulano@example.com\t", nullptr, "FULANO@EXAMPLE.COM"},
      {"04", "7d9f0335-8dcc \u00A0", nullptr, "7D9F0335-8DCC"},
  };
  for (const auto& c : cases) {
    const SaidaChave s = SaidaChavePix(c.tipo, c.chave);
    EXPECT_STREQ(s.mensagem ? s.mensagem : "(passes)", c.mensagem ? c.mensagem : "(passes)") << c.chave;
    // For a refused key the message is all that is compared; the returned key is left unchecked.
    if (!c.mensagem) {
      EXPECT_EQ(s.chave, c.guardada) << c.chave;
    }
  }
}

// A key brought with a mark no one sees, a blank of another width around it, in full-width letters or
// in digits of another script is the supplier's key in its plain form: so it is read when pasted and
// so it leaves its box for the bank's file.
TEST(ChavePix, AKeyWithMarksOrInCompatibilityFormsIsItsPlainKey) {
  const struct {
    const char* tipo;
    const char* chave;
    const char* guardada;
  } chaves[] = {
      {"02", "a@b.com.br", "A@B.COM.BR"},
      {"03", "11222333000181", "11222333000181"},
      {"01", "+5511987654321", "+5511987654321"},
      {"04", "7d9f0335-8dcc-4054", "7D9F0335-8DCC-4054"},
  };
  for (const auto& c : chaves) {
    // Each pair holds the key with a mark added and the plain text it must be read as.
    for (const auto& [dado, lido] : testsupport::ComMarcas(c.chave)) {
      SCOPED_TRACE(std::string(c.tipo) + " \"" + dado + "\"");
      EXPECT_EQ(ChaveColada(c.tipo, dado), lido);
      const SaidaChave s = SaidaChavePix(c.tipo, dado);
      EXPECT_EQ(s.mensagem, nullptr);
      // Both routes clean the key alike, but this one also upper-cases it, hence the separate
      // expected value.
      EXPECT_EQ(s.chave, c.guardada);
    }
  }
  EXPECT_EQ(SaidaChavePix("02", "a@b.com.br\u200B").chave, "A@B.COM.BR");
}

TEST(ChavePix, APastedKeyIsReadAsPeopleWriteIt) {
  // A phone gains what it lacks of "+55", whether it came with no country code or without the plus
  // sign. A key that still holds a stray letter, such as "123a" or "+55 11 9x", is returned as
  // written instead of being partly cleaned.
  const struct {
    const char* tipo;
    const char* colada;
    const char* lida;
  } cases[] = {
      {"03", "11.222.333/0001-81", "11222333000181"},
      {"03", " 123.456.789-09 ", "12345678909"},
      {"03", "123a", "123a"},
      {"01", "+55 (11) 98765-4321", "+5511987654321"},
      {"01", "(11) 98765-4321", "+5511987654321"},
      {"01", "55 11 98765 4321", "+5511987654321"},
      {"01", "+55 11 9x", "+55 11 9x"},
      {"02", "  fulano@example.com ", "fulano@example.com"},
      {"04", "7d9f0335-8dcc-4054", "7d9f0335-8dcc-4054"},
      {"02", "a@b.com.br\u00A0", "a@b.com.br"},
      {"03", "\u00A0１１.222.333/0001-81", "11222333000181"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChaveColada(c.tipo, c.colada), c.lida) << c.colada;
}
