#include "modality/LeitorCodBar.h"

#include <algorithm>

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

template <class T, size_t N>
std::optional<T> PeloNome(const Nome<T> (&tabela)[N], std::string_view nome) {
  for (const Nome<T>& n : tabela)
    if (nome == n.nome) return n.valor;
  return std::nullopt;
}

struct Rota {
  int64_t banco;
  const char* leiaute;  // for 237: "CNAB 240", or nullptr for any other layout; nullptr elsewhere
  const char* contas;   // kind "11"
  const char* outras;   // any other kind
};

// 237 is listed twice: its "CNAB 240" row first.
constexpr Rota kRotas[] = {
    {1, nullptr, "edtCodBarBB", "edtCodBarBB"},
    {33, nullptr, "edtCodBarraSantanderCtaTriComCodigoBarra", "edtCodBarSantander"},
    {41, nullptr, "EdtCodBarraBanrisulCtaTriComCodigoBarra", "edtBanrisulCodBarraTT"},
    {237, "CNAB 240", "edtCodBarraBradescoCtaTriComCodigoBarra", "edtCodBarBradesco"},
    {237, nullptr, "ed_Codigo_Barra", "ed_Codigo_Barra"},
    {341, nullptr, "edtCodBarItau", "edtCodBarItau"},
    {356, nullptr, "edtCodBarReal", "edtCodBarReal"},
    {399, nullptr, "edtCodBarHSBC", "edtCodBarHSBC"},
    {409, nullptr, "edtCodBarUnb", "edtCodBarUnb"},
    {422, nullptr, "edtSafraCodBarraTT", "edtSafraCodBarraTT"},
    {637, nullptr, "EdtCodBarraSofisaCtaTriComCodigoBarra", "edtSofisaCodBarraTT"},
    {745, nullptr, "edtCodBarCtb", "edtCodBarCtb"},
    {756, nullptr, "EdtCodBarraSicoobCtaTriComCodigoBarra", "EdtCodBarraSicoob"},
};

}  // namespace

serial::PortSettings AplicaParametroLeitor(const serial::PortSettings& anterior, const ParametroLeitor& p) {
  serial::PortSettings s = anterior;
  s.port = p.porta;
  if (p.bitsSegundo && std::find(std::begin(kVelocidades), std::end(kVelocidades), *p.bitsSegundo) != std::end(kVelocidades))
    s.baudRate = static_cast<int>(*p.bitsSegundo);
  if (p.bitsDados && *p.bitsDados >= 5 && *p.bitsDados <= 8) s.dataBits = static_cast<int>(*p.bitsDados);
  s.stopBits = p.bitsParada == "1" ? serial::StopBits::One
               : p.bitsParada == "1.5" ? serial::StopBits::OneAndHalf
                                       : serial::StopBits::Two;
  s.parity = PeloNome(kParidades, p.paridade).value_or(serial::Parity::Space);
  if (auto f = PeloNome(kFluxos, p.controleFluxo)) s.flowControl = *f;
  return s;
}

const char* EditDoLeitor(int64_t banco, std::string_view modalidade, std::string_view leiautePagfor) {
  for (const Rota& r : kRotas) {
    if (r.banco != banco) continue;
    if (r.leiaute && leiautePagfor != r.leiaute) continue;
    return modalidade == "11" ? r.contas : r.outras;
  }
  return nullptr;
}

}  // namespace modality
