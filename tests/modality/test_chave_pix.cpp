#include <gtest/gtest.h>

#include <string>

#include "modality/ChavePix.h"

using namespace modality;

namespace {

// A memo that takes characters as the key memo does: the filter first, then its length limit.
std::string Digita(const char* tipo, const std::string& teclas) {
  std::string texto;
  const size_t limite = static_cast<size_t>(LimiteChavePix(tipo));
  for (char c : teclas) {
    const Tecla t = TeclaChavePix(tipo, texto, c);
    if (t.texto) texto = *t.texto;
    if (!t.aceita) continue;
    if (c == '\b') {
      if (!texto.empty()) texto.pop_back();
    } else if (texto.size() < limite) {
      texto.push_back(c);
    }
  }
  return texto;
}

}  // namespace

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
  const struct {
    const char* tipo;
    const char* chave;
    const char* mensagem;
    const char* guardada;
  } cases[] = {
      {"02", "fulano.example.com", kMsgChaveEmail, ""},
      {"02", "fulano@example.com", nullptr, "FULANO@EXAMPLE.COM"},
      {"02", "   ", nullptr, "   "},
      {"03", "123456789012", kMsgChaveCpfCnpj, ""},
      {"03", "12345678901", nullptr, "12345678901"},
      {"03", " 12345678000199 ", nullptr, " 12345678000199 "},
      {"03", "", nullptr, ""},
      {"04", "7d9f0335-8dcc-4054-9bf9-0dbd61d36906", nullptr, "7D9F0335-8DCC-4054-9BF9-0DBD61D36906"},
      {"01", "+5511987654321", nullptr, "+5511987654321"},
      {"05", "sem chave", nullptr, "SEM CHAVE"},
  };
  for (const auto& c : cases) {
    const SaidaChave s = SaidaChavePix(c.tipo, c.chave);
    EXPECT_STREQ(s.mensagem ? s.mensagem : "(passes)", c.mensagem ? c.mensagem : "(passes)") << c.chave;
    if (!c.mensagem) {
      EXPECT_EQ(s.chave, c.guardada) << c.chave;
    }
  }
}
