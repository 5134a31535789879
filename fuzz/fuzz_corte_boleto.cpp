// The bank-slip and collection codes on any bytes: layout rows from the first bytes, the code from the
// rest. A refused code writes nothing; an accepted one writes only digits, and numbers in canonical form;
// a due date read from a code is one of the accepted years; a pasted code is read by its digits or kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Rotinas.h"
#include "modality/CodBarFEBRABAN.h"
#include "modality/CorteBoleto.h"
#include "platform/rtl/DateTime.h"

namespace {

const std::vector<modality::CampoDaLinha> kCampos = {
    {"CODIGO_BANCO", true}, {"MOEDA", false},       {"DIGITO_CODIGO_BARRA", true}, {"FATOR_VENCIMENTO", false},
    {"VALOR_DOCUMENTO", true}, {"CAMPO_LIVRE", false}, {"NOSSO_NUMERO", false},     {"CARTEIRA", false},
};
const char* const kNomes[] = {"CODIGO_BANCO", "moeda", " DIGITO_CODIGO_BARRA ", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO",
                              "CAMPO_LIVRE", "NOSSO_NUMERO", "CARTEIRA", "NAO_EXISTE", ""};

bool Digitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits, an optional point and digits without a trailing zero, no leading zero but a lone one.
bool Canonico(std::string_view s) {
  if (s.empty()) return true;
  const size_t ponto = s.find('.');
  const std::string_view inteiro = s.substr(0, ponto);
  if (inteiro.empty() || !Digitos(inteiro) || (inteiro.size() > 1 && inteiro[0] == '0')) return false;
  if (ponto == std::string_view::npos) return true;
  const std::string_view fracao = s.substr(ponto + 1);
  return !fracao.empty() && Digitos(fracao) && fracao.back() != '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t linhas = data[0] % 9;
  size_t i = 1;
  std::vector<bank::LinhaConfigBoleto> rows;
  for (size_t r = 0; r < linhas && i + 4 <= size; ++r, i += 4) {
    bank::LinhaConfigBoleto l;
    l.ordem = data[i] % 16;
    l.nomeCampo = kNomes[data[i + 1] % 10];
    l.pedaco.posicao = static_cast<int8_t>(data[i + 2]);
    l.pedaco.tamanho = static_cast<int8_t>(data[i + 3]);
    rows.push_back(l);
  }
  const std::string_view texto(reinterpret_cast<const char*>(data) + i, size - i);
  const bank::LeiauteBoleto leiaute(rows);
  for (auto tipo : {modality::TipoLeiaute::CodigoBarra, modality::TipoLeiaute::LinhaDigitavel}) {
    const modality::Corte c = modality::CortaCodigo(texto, tipo, leiaute, kCampos);
    if (c.mensagem && !c.valores.empty()) std::abort();
    for (const modality::ValorCortado& v : c.valores) {
      if (v.numerico ? !Canonico(v.valor) : !Digitos(v.valor)) std::abort();
    }
    if (modality::VerificaCodigoBoleto(texto, tipo) == nullptr && !Digitos(texto)) std::abort();
  }
  // A typed line taken stands for a barcode that passes its own general check digit.
  if (modality::VerificaCodigoBoleto(texto, modality::TipoLeiaute::LinhaDigitavel) == nullptr &&
      !frame::ValidaCodigoBarras(modality::LinhaDigitavelParaCodigoBarras(texto)))
    std::abort();
  if (modality::LinhaDigitavelParaCodigoBarras(texto).size() > 44) std::abort();
  const modality::Decodificacao d = modality::DecodificaCodBarFEBRABAN(texto, std::nullopt);
  if (!d.mensagem && (!Digitos(d.codigo.codigoBarra) || d.codigo.LinhaDigitavel().size() != 48)) std::abort();
  if (!d.mensagem && d.codigo.DataVencimento != 0) {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(d.codigo.DataVencimento, ano, mes, dia);
    if (ano < modality::kPrimeiroAnoVencimento || ano > modality::kUltimoAnoVencimento) std::abort();
  }
  // A pasted code is read by its digits or left as it is, never half of each.
  const std::string lido = modality::DigitosDoCodigo(texto);
  if (lido != texto && !Digitos(lido)) std::abort();
  if (texto.size() >= 24) {
    const modality::VerificacaoBloco v = modality::VerificaBloco(texto.substr(0, 12), texto.substr(12, 12));
    if (!v.mensagem && !Digitos(texto.substr(0, 12))) std::abort();
  }
  (void)modality::FormataDuasCasas(std::string(texto.substr(0, 8)));
  return 0;
}
