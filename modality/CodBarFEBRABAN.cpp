/*
 * Decodes a 44-digit collection barcode into its typed line, amount and due date, and checks the
 * typed blocks that can be joined back into a barcode. ModuloFebraban picks the modulus handed to
 * CalculaDAC in both directions. Decoding returns at the first refusal, so the result's code is
 * filled only after the count, the digits and the check digit have passed. No state is kept
 * between calls.
 */
#include "modality/CodBarFEBRABAN.h"

#include <algorithm>

#include "frame/Rotinas.h"
#include "modality/CorteBoleto.h"

namespace modality {

int ModuloFebraban(std::string_view codigo) {
  return codigo.size() >= 3 && (codigo[2] == '6' || codigo[2] == '7') ? 10 : 11;
}

rtl::TDateTime VencimentoFebraban(std::string_view codigo, std::optional<rtl::TDateTime> emissao) {
  if (codigo.size() < 2) return 0;
  // Zero-based starts: with '6' as second character the date needs 31 characters, otherwise 27.
  const size_t inicio = codigo[1] == '6' ? 23 : 19;
  if (codigo.size() < inicio + 8) return 0;
  const std::string_view d = codigo.substr(inicio, 8);
  if (!SoDigitos(d)) return 0;
  auto n = [&](size_t from, size_t len) { return std::stoi(std::string(d.substr(from, len))); };
  rtl::TDateTime data = 0;
  const int ano = n(0, 4);
  if (ano < kPrimeiroAnoVencimento || ano > kUltimoAnoVencimento) return 0;
  if (!rtl::TryEncodeDate(ano, n(4, 2), n(6, 2), data)) return 0;
  // A title without an issue date counts as day 0, which any date from 1950 on passes; a due date
  // equal to the issue date passes too.
  return emissao.value_or(0) <= data ? data : 0;
}

Decodificacao DecodificaCodBarFEBRABAN(std::string_view texto, std::optional<rtl::TDateTime> emissao) {
  Decodificacao r;
  if (texto.size() != 44) {
    r.mensagem = kMsgQtdCodigoBarra;
    return r;
  }
  if (!SoDigitos(texto)) {
    r.mensagem = kMsgDvFebraban;
    return r;
  }
  const int modulo = ModuloFebraban(texto);
  // The check digit at index 3 stays out of its own sum, which leaves 43 digits.
  const std::string semDigito = std::string(texto.substr(0, 3)) + std::string(texto.substr(4));
  if (frame::CalculaDAC(semDigito, modulo) != texto[3] - '0') {
    r.mensagem = kMsgDvFebraban;
    return r;
  }
  TCodBarFEBRABAN& c = r.codigo;
  c.codigoBarra = std::string(texto);
  std::string* blocos[] = {&c.linhaDigitavelBloco1, &c.linhaDigitavelBloco2, &c.linhaDigitavelBloco3,
                           &c.linhaDigitavelBloco4};
  for (size_t i = 0; i < 4; ++i) {
    // Block i takes 11 characters and gains a digit of its own: 44 become four times 12.
    const std::string_view b = texto.substr(11 * i, 11);
    *blocos[i] = std::string(b) + std::to_string(frame::CalculaDAC(b, modulo));
  }
  std::string centavos(texto.substr(4, 11));
  // The 11 digits are cents: 00000012345 becomes 000000123.45.
  centavos.insert(centavos.size() - 2, ".");
  c.Valor = rtl::Currency::ParseCanonical(centavos).value_or(rtl::Currency());
  c.DataVencimento = VencimentoFebraban(texto, emissao);
  return r;
}

bool CodBarPossuiVencimento(std::string_view texto, std::optional<rtl::TDateTime> emissao) {
  return texto.size() == 44 && VencimentoFebraban(texto, emissao) > 0;
}

VerificacaoBloco VerificaBloco(std::string_view bloco, std::string_view bloco1) {
  if (bloco.size() != 12) return {kMsgBloco12, true};
  if (bloco1.size() != 12) return {kMsgBloco1Primeiro, true};
  if (!SoDigitos(bloco)) return {kMsgDvBloco, false};
  if (frame::CalculaDAC(bloco.substr(0, 11), ModuloFebraban(bloco1)) != bloco[11] - '0') return {kMsgDvBloco, false};
  return {};
}

std::string CodigoDosBlocos(std::string_view b1, std::string_view b2, std::string_view b3, std::string_view b4) {
  if (b1.size() + b2.size() + b3.size() + b4.size() != 48) return {};
  std::string out;
  for (std::string_view b : {b1, b2, b3, b4}) out.append(b.substr(0, std::min<size_t>(11, b.size())));
  return out;
}

}  // namespace modality
