#include "payables/Extenso.h"

#include <cstdint>
#include <vector>

namespace payables {

namespace {

const char* const kUnidades[] = {"",      "um",    "dois",    "três",     "quatro",   "cinco",    "seis",
                                 "sete",  "oito",  "nove",    "dez",      "onze",     "doze",     "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos", "trezentos", "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// The scale words of each group of three digits above the units: singular, plural.
struct Escala {
  const char* singular;
  const char* plural;
};
const Escala kEscalas[] = {{"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"},
                           {"trilhão", "trilhões"}, {"quatrilhão", "quatrilhões"}};

// 1 to 999.
std::string Centena(int n) {
  if (n == 100) return "cem";
  std::string s;
  auto junta = [&](const char* parte) {
    if (!s.empty()) s += " e ";
    s += parte;
  };
  if (n >= 100) junta(kCentenas[n / 100]);
  const int resto = n % 100;
  if (resto >= 20) {
    junta(kDezenas[resto / 10]);
    if (resto % 10) junta(kUnidades[resto % 10]);
  } else if (resto > 0) {
    junta(kUnidades[resto]);
  }
  return s;
}

// A whole number of units in words, with "de" before the currency when it ends in a round
// million or more ("um milhão de reais").
std::string Inteiro(uint64_t n, bool& comDe) {
  comDe = false;
  std::vector<int> grupos;  // least significant first
  for (; n > 0; n /= 1000) grupos.push_back(static_cast<int>(n % 1000));
  std::string s;
  int ultimo = -1;  // the lowest group that is not zero
  for (size_t i = 0; i < grupos.size(); ++i)
    if (grupos[i]) { ultimo = static_cast<int>(i); break; }
  for (int i = static_cast<int>(grupos.size()) - 1; i >= 0; --i) {
    const int g = grupos[i];
    if (!g) continue;
    std::string parte = i == 1 && g == 1 ? "" : Centena(g);
    if (i > 0) {
      if (!parte.empty()) parte += ' ';
      parte += g == 1 ? kEscalas[i].singular : kEscalas[i].plural;
    }
    if (!s.empty()) {
      // The last group joins with "e" when it is below a hundred or a round hundred.
      const bool e = i == ultimo && (g < 100 || g % 100 == 0);
      s += e ? " e " : ", ";
    }
    s += parte;
  }
  comDe = ultimo >= 2;
  return s;
}

}  // namespace

std::string ValorPorExtenso(rtl::Currency valor) {
  int64_t raw = valor.Raw();
  const bool negativo = raw < 0;
  const uint64_t absoluto = negativo ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
  const uint64_t centavosTotais = (absoluto + 50) / 100;  // 4 decimals to cents
  const uint64_t reais = centavosTotais / 100;
  const int centavos = static_cast<int>(centavosTotais % 100);
  if (reais == 0 && centavos == 0) return "zero reais";
  std::string s;
  if (reais > 0) {
    bool comDe = false;
    s = Inteiro(reais, comDe);
    s += comDe ? " de " : " ";
    s += reais == 1 ? "real" : "reais";
  }
  if (centavos > 0) {
    if (!s.empty()) s += " e ";
    s += Centena(centavos);
    s += centavos == 1 ? " centavo" : " centavos";
  }
  return negativo ? "menos " + s : s;
}

}  // namespace payables
