// No database here, so that the fuzz target builds the cut alone.
#include "modality/CorteBoleto.h"

#include <algorithm>

#include "frame/Rotinas.h"
#include "platform/rtl/Strings.h"

namespace modality {

bool SoDigitos(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string MensagemSemLeiaute(const std::string& banco) {
  return "Atenção! Não há leiaute de código de barras cadastrado para o banco " + (banco.empty() ? "informado" : banco) +
         "!\rO código não pode ser gravado. Verifique o banco do fornecedor e o tipo do código de barras.";
}

std::optional<std::string> DigitosLidos(std::string_view texto, std::string_view tambem) {
  std::string d;
  for (char c : texto) {
    if ((c >= '0' && c <= '9') || tambem.find(c) != std::string_view::npos) d += c;
    else if (std::string_view(" .-/()\t\r\n").find(c) == std::string_view::npos) return std::nullopt;
  }
  return d;
}

std::string DigitosDoCodigo(std::string_view texto) { return DigitosLidos(texto).value_or(std::string(texto)); }

const char* VerificaCodigoBoleto(std::string_view texto, TipoLeiaute tipo) {
  if (tipo == TipoLeiaute::LinhaDigitavel) {
    if (texto.size() != 47) return kMsgQtdLinhaDigitavel;
    // The three field digits are the line's own; position 33 is the general digit of the barcode it
    // stands for, which no bank takes when it does not agree.
    if (!SoDigitos(texto) || !frame::ValidaLinhaDigitavel(texto) ||
        !frame::ValidaCodigoBarras(LinhaDigitavelParaCodigoBarras(texto)))
      return kMsgDacLinhaDigitavel;
    return nullptr;
  }
  if (texto.size() != 44) return kMsgQtdCodigoBarra;
  if (!SoDigitos(texto) || !frame::ValidaCodigoBarras(texto)) return kMsgDvCodigoBarra;
  return nullptr;
}

std::string LinhaDigitavelParaCodigoBarras(std::string_view linha) {
  // Positions from 1, as the layout of the typed line counts them; a short line gives what it has.
  auto part = [&](size_t from, size_t to) {
    return from > linha.size() ? std::string_view{} : linha.substr(from - 1, to - from + 1);
  };
  std::string out;
  for (auto [from, to] : {std::pair<size_t, size_t>{1, 3}, {4, 4}, {33, 33}, {34, 47}, {5, 9}, {11, 20}, {22, 31}})
    out.append(part(from, to));
  return out;
}

const CampoDaLinha* CampoDoNome(std::string_view nome, std::span<const CampoDaLinha> campos) {
  const std::string n = rtl::Trim(nome);
  if (n.empty()) return nullptr;
  for (const CampoDaLinha& c : campos)
    if (rtl::SameText(c.nome, n)) return &c;
  return nullptr;
}

std::string NumeroCanonico(std::string_view decimal) {
  bool negativo = !decimal.empty() && decimal.front() == '-';
  if (negativo) decimal.remove_prefix(1);
  const size_t ponto = decimal.find('.');
  std::string inteiro(decimal.substr(0, ponto));
  std::string fracao(ponto == std::string_view::npos ? std::string_view{} : decimal.substr(ponto + 1));
  if (inteiro.empty() && fracao.empty()) return {};
  inteiro.erase(0, std::min(inteiro.find_first_not_of('0'), inteiro.size()));
  while (!fracao.empty() && fracao.back() == '0') fracao.pop_back();
  if (inteiro.empty()) inteiro = "0";
  std::string out = inteiro;
  if (!fracao.empty()) out += "." + fracao;
  if (negativo && out != "0") out.insert(0, "-");
  return out;
}

std::string FormataDuasCasas(std::string_view decimal) {
  const std::string c = NumeroCanonico(decimal);
  if (c.empty()) return "0";
  const bool negativo = c.front() == '-';
  std::string_view v(c);
  if (negativo) v.remove_prefix(1);
  const size_t ponto = v.find('.');
  if (ponto == std::string_view::npos || v.size() - ponto - 1 <= 2) return c;
  // Cents as digits, rounded on the third decimal.
  std::string centavos = std::string(v.substr(0, ponto)) + std::string(v.substr(ponto + 1, 2));
  if (v[ponto + 3] >= '5') {
    size_t i = centavos.size();
    while (i > 0 && centavos[i - 1] == '9') centavos[--i] = '0';
    if (i == 0) centavos.insert(0, "1");
    else ++centavos[i - 1];
  }
  std::string texto = centavos.substr(0, centavos.size() - 2) + "." + centavos.substr(centavos.size() - 2);
  texto = NumeroCanonico(texto);
  return negativo && texto != "0" ? "-" + texto : texto;
}

namespace {

// The piece into an empty field: a number read from it (the slip's value in cents), or its text.
std::string Primeiro(const CampoDaLinha& campo, std::string_view pedaco) {
  if (!campo.numerico) return std::string(pedaco);
  if (pedaco.empty()) return {};
  if (rtl::SameText(campo.nome, "VALOR_DOCUMENTO")) {
    std::string digitos(pedaco);
    if (digitos.size() < 3) digitos.insert(0, 3 - digitos.size(), '0');
    digitos.insert(digitos.size() - 2, ".");
    return NumeroCanonico(digitos);
  }
  return NumeroCanonico(pedaco);
}

// The rows that pass the test, named so that the clerk finds them in the bank registry; the count.
template <class Teste>
std::pair<std::string, int> LinhasQue(const bank::LeiauteBoleto& leiaute, Teste teste) {
  auto numero = [](const std::optional<int64_t>& v) { return v ? std::to_string(*v) : std::string("vazio"); };
  std::string nomes;
  int n = 0;
  for (const bank::LinhaConfigBoleto& l : leiaute.Linhas())
    if (teste(l.pedaco))
      nomes += (n++ ? "; " : "") + bank::NomeDaLinha(l) + ", posição " + numero(l.pedaco.posicao) + " e tamanho " +
               numero(l.pedaco.tamanho);
  return {nomes, n};
}

// The rows stored past the code of the kind (which the registry refuses now): no code of that kind
// can ever fit them. A layout that fits the kind's code says nothing more than the count.
std::string CamposAlemDoCodigo(const bank::LeiauteBoleto& leiaute, TipoLeiaute tipo) {
  const int64_t codigo = bank::TamanhoDoCodigo(static_cast<int64_t>(tipo));
  const auto [nomes, n] =
      LinhasQue(leiaute, [&](const bank::Pedaco& p) { return bank::UltimaPosicao(p).value_or(0) > codigo; });
  if (n == 0) return {};
  return std::string(n == 1 ? "\rCampo parametrizado além do código informado: "
                            : "\rCampos parametrizados além do código informado: ") +
         nomes + ".";
}

// Rows stored before the registry refused them, starting before the code or giving no character:
// the cut would leave their fields shorter or shifted.
std::optional<std::string> RecusaForaDoInicio(const bank::LeiauteBoleto& leiaute) {
  const auto [nomes, n] = LinhasQue(leiaute, bank::ForaDoInicio);
  if (n == 0) return std::nullopt;
  return std::string("Atenção! O leiaute deste tipo de código de barras tem ") +
         (n == 1 ? "um campo que não fica" : "campos que não ficam") + " dentro do código informado: " + nomes +
         "!\rO código não pode ser cortado. Corrija a posição e o tamanho no cadastro de bancos.";
}

}  // namespace

Corte CortaCodigo(std::string_view texto, TipoLeiaute tipo, const bank::LeiauteBoleto& leiaute,
                  std::span<const CampoDaLinha> campos) {
  Corte corte;
  if (leiaute.Linhas().empty()) return corte;
  if (!SoDigitos(texto)) {
    corte.mensagem = tipo == TipoLeiaute::LinhaDigitavel ? kMsgDacLinhaDigitavel : kMsgDvCodigoBarra;
    return corte;
  }
  if (auto recusa = RecusaForaDoInicio(leiaute)) {
    corte.mensagem = std::move(recusa);
    return corte;
  }
  const int64_t maxima = leiaute.PosicaoFinal();
  if (static_cast<int64_t>(texto.size()) < maxima) {
    corte.mensagem =
        "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
        "Existem campos parametrizados que vão até a posição " +
        std::to_string(maxima) + " e o código de barras informado possui apenas " + std::to_string(texto.size()) +
        " posições." + CamposAlemDoCodigo(leiaute, tipo);
    return corte;
  }
  for (const bank::LinhaConfigBoleto& l : leiaute.Linhas()) {
    const CampoDaLinha* campo = CampoDoNome(l.nomeCampo, campos);
    if (!campo) continue;
    auto it = std::find_if(corte.valores.begin(), corte.valores.end(),
                           [&](const ValorCortado& v) { return v.campo == campo->nome; });
    if (it == corte.valores.end()) {
      corte.valores.push_back({campo->nome, campo->numerico, {}});
      it = std::prev(corte.valores.end());
    }
    if (!bank::Cabe(l.pedaco, texto.size())) continue;  // never met: every row was found inside the text
    const std::string_view pedaco =
        texto.substr(static_cast<size_t>(*l.pedaco.posicao - 1), static_cast<size_t>(*l.pedaco.tamanho));
    if (it->valor.empty()) it->valor = Primeiro(*campo, pedaco);
    else if (campo->numerico) it->valor = NumeroCanonico(FormataDuasCasas(it->valor) + std::string(pedaco));
    else it->valor.append(pedaco);
  }
  return corte;
}

std::vector<LinhaGrade> LinhasDaGrade(const bank::LeiauteBoleto& leiaute) {
  std::vector<LinhaGrade> out;
  for (const bank::LinhaConfigBoleto& l : leiaute.Linhas()) {
    const bool repetida = std::any_of(out.begin(), out.end(), [&](const LinhaGrade& g) {
      return g.descricao == l.descricao && g.nomeCampo == l.nomeCampo;
    });
    if (!repetida) out.push_back({l.descricao, l.nomeCampo});
  }
  return out;
}

}  // namespace modality
