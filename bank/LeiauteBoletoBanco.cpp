// The layout rows as the database gives them.
#include <memory>

#include "bank/LeiauteBoleto.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace bank {

// A null ORDEM becomes 0 and so sorts ahead of positive ones, but a null POSICAO or TAMANHO stays
// nullopt, so that Cabe and RecusaDaLinha can tell a missing number from a typed 0.
LinhaConfigBoleto LeLinhaConfigBoleto(data::DataSet& ds) {
  auto inteiro = [&](const char* campo) -> std::optional<int64_t> {
    data::Field& f = ds.FieldByName(campo);
    if (f.IsNull()) return std::nullopt;
    return f.Value().AsInt64();
  };
  LinhaConfigBoleto l;
  l.ordem = inteiro("ORDEM").value_or(0);
  l.nomeCampo = ds.FieldByName("NOME_CAMPO").AsString();
  l.pedaco = {inteiro("POSICAO"), inteiro("TAMANHO")};
  if (auto t = inteiro("ID_TIPO_CODBAR")) l.idTipoCodbar = std::to_string(*t);
  // FindField is used because a select may leave DESCRICAO out; the caption then stays empty and
  // NomeDaLinha falls back to the column name.
  if (data::Field* descricao = ds.FindField("DESCRICAO")) l.descricao = descricao->AsString();
  return l;
}

std::vector<LinhaConfigBoleto> LeLinhasConfigBoleto(data::DataSet& aberto) {
  std::vector<LinhaConfigBoleto> linhas;
  for (aberto.First(); !aberto.Eof(); aberto.Next()) linhas.push_back(LeLinhaConfigBoleto(aberto));
  return linhas;
}

// Runs the query anew on each call and keeps no copy between calls.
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
