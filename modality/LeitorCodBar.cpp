/*
 * Lays a stored parameter row over the serial settings in use and picks the edit that receives a
 * scanned code. Unknown rates, data sizes and flow-control names leave the earlier setting in
 * place, while stop bits and parity end on a definite value whatever the row holds. Names are
 * resolved through small constant tables, the edit through the bank registry.
 */
#include "modality/LeitorCodBar.h"

#include <algorithm>

#include "modality/bancos/Modalidade_rules.h"

namespace modality {

namespace {

template <class T>
struct Nome {
  const char* nome;
  T valor;
};

constexpr Nome<serial::Parity> kParidades[] = {
    {"Nenhum", serial::Parity::None}, {"Par", serial::Parity::Even},
    {"Ímpar", serial::Parity::Odd},   {"Marca", serial::Parity::Mark},
};
constexpr Nome<serial::FlowControl> kFluxos[] = {
    {"Nenhum", serial::FlowControl::None},
    {"Hardware", serial::FlowControl::Hardware},
    {"Software", serial::FlowControl::Software},
};
constexpr int64_t kVelocidades[] = {2400, 4800, 9600, 14400, 19200, 38400};

// The match is byte for byte: "par" or "Par " finds nothing, and the caller's fallback applies.
template <class T, size_t N>
std::optional<T> PeloNome(const Nome<T> (&tabela)[N], std::string_view nome) {
  for (const Nome<T>& n : tabela)
    if (nome == n.nome) return n.valor;
  return std::nullopt;
}

}  // namespace

serial::PortSettings AplicaParametroLeitor(const serial::PortSettings& anterior, const ParametroLeitor& p) {
  serial::PortSettings s = anterior;
  s.port = p.porta;
  if (p.bitsSegundo && std::find(std::begin(kVelocidades), std::end(kVelocidades), *p.bitsSegundo) != std::end(kVelocidades))
    s.baudRate = static_cast<int>(*p.bitsSegundo);
  if (p.bitsDados && *p.bitsDados >= 5 && *p.bitsDados <= 8) s.dataBits = static_cast<int>(*p.bitsDados);
  // An empty text gives two stop bits as well.
  s.stopBits = p.bitsParada == "1" ? serial::StopBits::One
               : p.bitsParada == "1.5" ? serial::StopBits::OneAndHalf
                                       : serial::StopBits::Two;
  s.parity = PeloNome(kParidades, p.paridade).value_or(serial::Parity::Space);
  if (auto f = PeloNome(kFluxos, p.controleFluxo)) s.flowControl = *f;
  return s;
}

const char* EditDoLeitor(int64_t banco, std::string_view modalidade, std::string_view leiautePagfor) {
  const RegistroBanco* b = RegistroDe(static_cast<int>(banco), std::string(leiautePagfor));
  // The test is on outras alone: without it the answer is nullptr for kind 11 too.
  if (!b || !b->leitor.outras) return nullptr;
  return modalidade == "11" ? b->leitor.contas : b->leitor.outras;
}

}  // namespace modality
