#include "frame/Rotinas.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace frame {

namespace {

std::string_view SemEspacosDireita(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string_view SemEspacosEsquerda(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

// Length in characters of UTF-8 text (continuation bytes do not count).
std::size_t Caracteres(std::string_view t) {
  std::size_t n = 0;
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// Digit value, or a value above 9 for any other character.
inline unsigned Digito(char c) { return static_cast<unsigned char>(c) - unsigned('0'); }

// Sixteen digits at a time, in the compiler's portable vector types: the checks run on every code
// a reader or a person enters and must cost nanoseconds.
typedef std::uint8_t V16 __attribute__((vector_size(16)));

inline V16 Carrega(const void* p) {
  V16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sum of the 16 bytes (each at most 255).
inline unsigned SomaBytes(V16 v) {
  std::uint64_t a, b;
  std::memcpy(&a, &v, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&v) + 8, 8);
  constexpr std::uint64_t kPares = 0x00FF00FF00FF00FFull;
  std::uint64_t s = (a & kPares) + ((a >> 8) & kPares) + (b & kPares) + ((b >> 8) & kPares);
  return static_cast<unsigned>((s * 0x0001000100010001ull) >> 48);
}

inline bool Algum(V16 v) {
  std::uint64_t a, b;
  std::memcpy(&a, &v, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&v) + 8, 8);
  return (a | b) != 0;
}

// The 16 characters at p as digit values; any other character gives a value above 9.
inline V16 Digitos(const char* p) { return Carrega(p) - static_cast<std::uint8_t>('0'); }
inline V16 ForaDe09(V16 d) { return reinterpret_cast<V16>(d > 9); }

// Barcode weights in three 16-byte blocks: positions 1-16, 17-32 and 29-44 (29-32 zeroed, counted in
// the second block). 2..9 from position 44 leftwards; position 5, the check digit, weighs 0.
constexpr std::array<std::uint8_t, 48> PesosCodigoBarras() {
  std::array<std::uint8_t, 44> w{};
  unsigned peso = 2;
  for (int i = 43; i >= 0; --i) {
    if (i == 4) continue;
    w[i] = static_cast<std::uint8_t>(peso);
    peso = peso == 9 ? 2 : peso + 1;
  }
  std::array<std::uint8_t, 48> b{};
  for (int i = 0; i < 32; ++i) b[i] = w[i];
  for (int i = 32; i < 44; ++i) b[i + 4] = w[i];
  return b;
}
constexpr auto kPesosCodigoBarras = PesosCodigoBarras();

// Typed-line masks over positions 1-32, two 16-byte blocks each: weight-2 positions, weight-1
// positions and the three fields (1-9, 11-20, 22-31; weight 2 on each field's last position).
struct MascarasLinha {
  std::array<std::uint8_t, 32> peso2{}, peso1{}, campo1{}, campo2{}, campo3{};
};
constexpr MascarasLinha CriaMascarasLinha() {
  MascarasLinha m;
  const int inicio[] = {0, 10, 21}, fim[] = {9, 20, 31};
  for (int c = 0; c < 3; ++c) {
    bool dois = true;
    for (int i = fim[c] - 1; i >= inicio[c]; --i, dois = !dois) {
      (dois ? m.peso2 : m.peso1)[i] = 0xFF;
      (c == 0 ? m.campo1 : c == 1 ? m.campo2 : m.campo3)[i] = 0xFF;
    }
  }
  return m;
}
constexpr MascarasLinha kMascarasLinha = CriaMascarasLinha();

// Modulo-10 contribution of a digit under weight 2: the product with its two digits added.
constexpr std::array<std::uint8_t, 10> kDobro = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};

inline unsigned DigitoModulo10(unsigned soma) { return (10 - soma % 10) % 10; }

}  // namespace

std::string RemoveEspacosDireita(std::string_view texto) { return std::string(SemEspacosDireita(texto)); }

std::string RemoveEspacosEsquerda(std::string_view texto) { return std::string(SemEspacosEsquerda(texto)); }

std::string RemoveEspacos(std::string_view texto) {
  return std::string(SemEspacosEsquerda(SemEspacosDireita(texto)));
}

std::string RepeteCaractere(char caractere, int quantidade) {
  return quantidade > 0 ? std::string(static_cast<std::size_t>(quantidade), caractere) : std::string();
}

std::string CompletaZeros(std::string_view texto, int tamanho) {
  std::string_view t = SemEspacosEsquerda(SemEspacosDireita(texto));
  std::size_t n = Caracteres(t);
  std::string r;
  if (tamanho > 0 && n < static_cast<std::size_t>(tamanho)) r.assign(static_cast<std::size_t>(tamanho) - n, '0');
  r.append(t);
  return r;
}

bool ValidaCodigoBarras(std::string_view codigo) noexcept {
  if (codigo.size() != 44) return false;
  const char* p = codigo.data();
  V16 d0 = Digitos(p), d1 = Digitos(p + 16), d2 = Digitos(p + 28);
  if (Algum(ForaDe09(d0) | ForaDe09(d1) | ForaDe09(d2))) return false;
  const std::uint8_t* w = kPesosCodigoBarras.data();
  // Each product is at most 81 and a byte holds the three blocks' sum.
  unsigned r = SomaBytes(d0 * Carrega(w) + d1 * Carrega(w + 16) + d2 * Carrega(w + 32)) % 11;
  unsigned esperado = (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
  return Digito(p[4]) == esperado;
}

bool ValidaLinhaDigitavel(std::string_view linha) noexcept {
  if (linha.size() != 47) return false;
  const char* p = linha.data();
  V16 d0 = Digitos(p), d1 = Digitos(p + 16), d2 = Digitos(p + 31);
  if (Algum(ForaDe09(d0) | ForaDe09(d1) | ForaDe09(d2))) return false;
  const MascarasLinha& m = kMascarasLinha;
  auto contribuicao = [&](V16 d, int bloco) {
    V16 dobro = d + d - (reinterpret_cast<V16>(d > 4) & 9);
    return (dobro & Carrega(m.peso2.data() + bloco)) + (d & Carrega(m.peso1.data() + bloco));
  };
  V16 c0 = contribuicao(d0, 0), c1 = contribuicao(d1, 16);
  unsigned s1 = SomaBytes(c0 & Carrega(m.campo1.data()));
  unsigned s2 = SomaBytes((c0 & Carrega(m.campo2.data())) + (c1 & Carrega(m.campo2.data() + 16)));
  unsigned s3 = SomaBytes(c1 & Carrega(m.campo3.data() + 16));
  return DigitoModulo10(s1) == Digito(p[9]) && DigitoModulo10(s2) == Digito(p[20]) &&
         DigitoModulo10(s3) == Digito(p[31]);
}

int CalculaDAC(std::string_view numero, int modulo) noexcept {
  if (modulo != 10 && modulo != 11) return 0;
  unsigned soma = 0, peso = 2;
  for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
    unsigned d = Digito(*it);
    if (d > 9) continue;
    if (modulo == 10) {
      soma += peso == 2 ? kDobro[d] : d;
      peso = peso == 2 ? 1 : 2;
    } else {
      soma += d * peso;
      peso = peso == 9 ? 2 : peso + 1;
    }
  }
  unsigned r = soma % static_cast<unsigned>(modulo);
  if (r == 0) return 0;
  if (modulo == 10) return static_cast<int>(10 - r);
  return r == 1 ? 0 : static_cast<int>(11 - r);
}

std::string CalculaDigitoAgenciaConta(std::string_view numero) {
  std::string n = CompletaZeros(numero, 7);
  unsigned soma = 0, peso = 2;
  for (auto it = n.rbegin(); it != n.rend(); ++it) {
    unsigned d = Digito(*it);
    if (d > 9) rtl::RaiseConversion(rtl::Conversion::Integer, std::string(1, *it));
    soma += d * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  unsigned r = soma % 11;
  return std::string(1, static_cast<char>('0' + (r <= 1 ? 0 : 11 - r)));
}

}  // namespace frame
