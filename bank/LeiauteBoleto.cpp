// The cutting alone: no database, so that the readers of outside files link it by itself.
#include "bank/LeiauteBoleto.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace bank {

// Both numbers are tested for presence before they are dereferenced, so a row with either missing
// never fits. A size of 0 is accepted: position 45 with size 0 in 44 characters gives 44 + 0 <=
// 44, and the cut there is empty.
bool Cabe(const Pedaco& p, size_t tamanhoEntrada) {
  if (!p.posicao || !p.tamanho || *p.posicao < 1 || *p.tamanho < 0) return false;
  // The position counts from 1, so the piece starts at offset position - 1: position 42 with size
  // 3 gives 41 + 3 = 44 and fits a 44-character input, while size 4 gives 45 and does not.
  return *p.posicao - 1 + *p.tamanho <= static_cast<int64_t>(tamanhoEntrada);
}

std::optional<int64_t> UltimaPosicao(const Pedaco& p) {
  if (!p.posicao || !p.tamanho) return std::nullopt;
  return *p.posicao + *p.tamanho - 1;
}

Corte Corta(std::string_view entrada, std::span<const Pedaco> pedacos) {
  Corte c;
  for (const Pedaco& p : pedacos) {
    // Cabe comes before substr, which throws when its start lies past the end. On a piece that
    // does not fit, the text joined so far is dropped, so a caller can't take half a field for a
    // whole one.
    if (!Cabe(p, entrada.size())) {
      c.texto.clear();
      c.foraDaEntrada = p;
      return c;
    }
    c.texto.append(entrada.substr(static_cast<size_t>(*p.posicao - 1), static_cast<size_t>(*p.tamanho)));
  }
  return c;
}

// Every kind other than 1 gets the barcode's length.
int64_t TamanhoDoCodigo(int64_t tipo) { return tipo == 1 ? 47 : 44; }

std::string NomeDaLinha(const LinhaConfigBoleto& l) {
  const std::string campo = rtl::Trim(l.nomeCampo);
  const std::string descricao = rtl::Trim(l.descricao);
  // A caption that only repeats the column name, in any letter case, would print the same word
  // twice, so the column name stands alone.
  if (descricao.empty() || rtl::SameText(descricao, campo)) return campo;
  return descricao + " (" + campo + ")";
}

// Looks only at where the piece ends. A row missing a number passes here, so
// RecusaDoPedacoDigitado checks both numbers first. Position 40 with size 6 ends at 45: refused
// for kind 0 (44), accepted for kind 1 (47).
std::optional<std::string> RecusaAlemDoCodigo(const LinhaConfigBoleto& l, int64_t tipo) {
  const std::optional<int64_t> fim = UltimaPosicao(l.pedaco);
  const int64_t codigo = TamanhoDoCodigo(tipo);
  if (!fim || *fim <= codigo) return std::nullopt;
  return "Atenção! O campo " + NomeDaLinha(l) + " vai até a posição " + std::to_string(*fim) + " e " +
         (tipo == 1 ? "a linha digitável" : "o código de barras") + " possui apenas " + std::to_string(codigo) +
         " posições!\rVerifique a posição e o tamanho do campo.";
}

namespace {

constexpr const char* kVerifique = "!\rVerifique a posição e o tamanho do campo.";

// A number as the clerk typed it, in the session's writing ("2,5").
std::string Escrito(double v) { return rtl::FormatFloat("0.##########", v); }

std::optional<std::string> RecusaDoNumero(const char* oQue, const LinhaConfigBoleto& l, std::optional<double> v) {
  // Comparing with the floor catches fractions: 2.5 has floor 2 and is refused, 3 equals its own
  // floor and passes.
  if (v && *v >= 1 && std::floor(*v) == *v) return std::nullopt;
  const std::string inicio = std::string("Atenção! ") + oQue + " do campo " + NomeDaLinha(l);
  // The first letter of oQue is its article and picks the ending: "A posição" gives "informada",
  // "O tamanho" gives "informado". A new caller must keep that form.
  if (!v) return inicio + " deve ser informad" + (oQue[0] == 'A' ? "a" : "o") + ": um número inteiro a partir de 1" +
                 kVerifique;
  return inicio + " deve ser um número inteiro a partir de 1, e não " + Escrito(*v) + kVerifique;
}

}  // namespace

// Checks run in a fixed order, position, size, then the end of the piece, and the first refusal
// wins. An overrun sends the clerk to the position box, though either number may be at fault.
std::optional<RecusaDoPedaco> RecusaDoPedacoDigitado(const LinhaConfigBoleto& l, const PedacoDigitado& p,
                                                     int64_t tipo) {
  if (auto m = RecusaDoNumero("A posição", l, p.posicao)) return RecusaDoPedaco{*m, CaixaDoPedaco::Posicao};
  if (auto m = RecusaDoNumero("O tamanho", l, p.tamanho)) return RecusaDoPedaco{*m, CaixaDoPedaco::Tamanho};
  LinhaConfigBoleto inteira = l;
  // Both numbers have passed RecusaDoNumero, so they are present and whole, and the casts drop no
  // fraction.
  inteira.pedaco = {static_cast<int64_t>(*p.posicao), static_cast<int64_t>(*p.tamanho)};
  if (auto m = RecusaAlemDoCodigo(inteira, tipo)) return RecusaDoPedaco{*m, CaixaDoPedaco::Posicao};
  return std::nullopt;
}

std::optional<RecusaDoPedaco> RecusaDaLinha(const LinhaConfigBoleto& l, int64_t tipo) {
  // A missing number stays missing instead of becoming 0, so the message asks for it rather than
  // quoting a value.
  auto real = [](std::optional<int64_t> v) { return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt; };
  return RecusaDoPedacoDigitado(l, {real(l.pedaco.posicao), real(l.pedaco.tamanho)}, tipo);
}

// Stricter than Cabe about size, since 0 is refused here, but it does not look at where the piece
// ends.
bool ForaDoInicio(const Pedaco& p) { return !p.posicao || !p.tamanho || *p.posicao < 1 || *p.tamanho < 1; }

LeiauteBoleto::LeiauteBoleto(std::vector<LinhaConfigBoleto> linhas) : linhas_(std::move(linhas)) {
  // The order of the rows decides how the pieces of a field are joined, so the sort must be stable
  // for rows that share an ORDEM.
  std::stable_sort(linhas_.begin(), linhas_.end(),
                   [](const LinhaConfigBoleto& a, const LinhaConfigBoleto& b) { return a.ordem < b.ordem; });
}

// The pointers lead into linhas_ and are valid only while this layout lives and is not assigned
// anew.
std::vector<const LinhaConfigBoleto*> LeiauteBoleto::LinhasDoCampo(std::string_view nome) const {
  const std::string procurado = rtl::Trim(nome);
  std::vector<const LinhaConfigBoleto*> out;
  for (const LinhaConfigBoleto& l : linhas_)
    if (rtl::SameText(rtl::Trim(l.nomeCampo), procurado)) out.push_back(&l);
  return out;
}

int64_t LeiauteBoleto::PosicaoFinal() const {
  int64_t fim = 0;
  for (const LinhaConfigBoleto& l : linhas_) fim = std::max(fim, UltimaPosicao(l.pedaco).value_or(0));
  return fim;
}

bool LeiauteBoleto::Cabe(std::string_view entrada) const {
  if (static_cast<int64_t>(entrada.size()) < PosicaoFinal()) return false;
  // The length test alone is not enough: a row without position or size counts as 0 in
  // PosicaoFinal and is caught only here. A layout without rows fits every input.
  return std::all_of(linhas_.begin(), linhas_.end(),
                     [&](const LinhaConfigBoleto& l) { return bank::Cabe(l.pedaco, entrada.size()); });
}

// Only this field's rows are judged, so an input too short for other fields can still give this
// one, whereas Campos then gives nothing.
std::optional<std::string> LeiauteBoleto::Campo(std::string_view entrada, std::string_view nome) const {
  std::vector<Pedaco> pedacos;
  for (const LinhaConfigBoleto* l : LinhasDoCampo(nome)) pedacos.push_back(l->pedaco);
  if (pedacos.empty()) return std::nullopt;
  Corte c = Corta(entrada, pedacos);
  if (c.foraDaEntrada) return std::nullopt;
  return std::move(c.texto);
}

std::vector<std::pair<std::string, std::string>> LeiauteBoleto::Campos(std::string_view entrada,
                                                                       const std::vector<std::string>& colunas) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!Cabe(entrada)) return out;
  for (const LinhaConfigBoleto& l : linhas_) {
    const std::optional<std::string> coluna = NomeDaColuna(l.nomeCampo, colunas);
    // The skipped row still counted in Cabe above, so an unknown name with a piece outside the
    // input empties the whole result.
    if (!coluna) continue;
    const std::string_view pedaco =
        entrada.substr(static_cast<size_t>(*l.pedaco.posicao - 1), static_cast<size_t>(*l.pedaco.tamanho));
    // A linear search keeps the fields in first-row order. Rows A "12", B "3", A "45" give A =
    // "1245", then B = "3".
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& c) { return c.first == *coluna; });
    if (it == out.end()) out.emplace_back(*coluna, std::string(pedaco));
    else it->second.append(pedaco);
  }
  return out;
}

std::optional<std::string> NomeDaColuna(std::string_view nome, const std::vector<std::string>& colunas) {
  const std::string n = rtl::Trim(nome);
  if (n.empty()) return std::nullopt;
  for (const std::string& c : colunas)
    if (rtl::SameText(c, n)) return c;
  return std::nullopt;
}

}  // namespace bank
