#include "bank/LeiauteBoleto.h"

#include <algorithm>
#include <memory>

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"

namespace bank {

bool Cabe(const Pedaco& p, size_t tamanhoEntrada) {
  if (!p.posicao || !p.tamanho || *p.posicao < 1 || *p.tamanho < 0) return false;
  return *p.posicao - 1 + *p.tamanho <= static_cast<int64_t>(tamanhoEntrada);
}

Corte Corta(std::string_view entrada, std::span<const Pedaco> pedacos) {
  Corte c;
  for (const Pedaco& p : pedacos) {
    if (!Cabe(p, entrada.size())) {
      c.texto.clear();
      c.foraDaEntrada = p;
      return c;
    }
    c.texto.append(entrada.substr(static_cast<size_t>(*p.posicao - 1), static_cast<size_t>(*p.tamanho)));
  }
  return c;
}

std::vector<LinhaConfigBoleto> LeLinhasConfigBoleto(data::DataSet& aberto) {
  std::vector<LinhaConfigBoleto> linhas;
  auto inteiro = [&](const char* campo) -> std::optional<int64_t> {
    data::Field& f = aberto.FieldByName(campo);
    if (f.IsNull()) return std::nullopt;
    return f.Value().AsInt64();
  };
  for (aberto.First(); !aberto.Eof(); aberto.Next()) {
    LinhaConfigBoleto l;
    l.ordem = inteiro("ORDEM").value_or(0);
    l.nomeCampo = aberto.FieldByName("NOME_CAMPO").AsString();
    l.pedaco = {inteiro("POSICAO"), inteiro("TAMANHO")};
    if (auto t = inteiro("ID_TIPO_CODBAR")) l.idTipoCodbar = std::to_string(*t);
    linhas.push_back(std::move(l));
  }
  return linhas;
}

LeiauteBoleto::LeiauteBoleto(std::vector<LinhaConfigBoleto> linhas) : linhas_(std::move(linhas)) {
  std::stable_sort(linhas_.begin(), linhas_.end(),
                   [](const LinhaConfigBoleto& a, const LinhaConfigBoleto& b) { return a.ordem < b.ordem; });
}

std::vector<const LinhaConfigBoleto*> LeiauteBoleto::LinhasDoCampo(std::string_view nome) const {
  const std::string procurado = rtl::Trim(nome);
  std::vector<const LinhaConfigBoleto*> out;
  for (const LinhaConfigBoleto& l : linhas_)
    if (rtl::SameText(rtl::Trim(l.nomeCampo), procurado)) out.push_back(&l);
  return out;
}

int64_t LeiauteBoleto::PosicaoFinal() const {
  int64_t fim = 0;
  for (const LinhaConfigBoleto& l : linhas_)
    if (l.pedaco.posicao && l.pedaco.tamanho) fim = std::max(fim, *l.pedaco.posicao + *l.pedaco.tamanho - 1);
  return fim;
}

bool LeiauteBoleto::Cabe(std::string_view entrada) const {
  if (static_cast<int64_t>(entrada.size()) < PosicaoFinal()) return false;
  return std::all_of(linhas_.begin(), linhas_.end(),
                     [&](const LinhaConfigBoleto& l) { return bank::Cabe(l.pedaco, entrada.size()); });
}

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
    if (!coluna) continue;
    const std::string_view pedaco =
        entrada.substr(static_cast<size_t>(*l.pedaco.posicao - 1), static_cast<size_t>(*l.pedaco.tamanho));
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

std::vector<std::string> ColunasTituloPagar() {
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SetSQL(kSqlColunasTituloPagar);
  q->Open();
  std::vector<std::string> out;
  for (q->First(); !q->Eof(); q->Next()) out.push_back(q->Fields(0)->AsString());
  return out;
}

}  // namespace bank
