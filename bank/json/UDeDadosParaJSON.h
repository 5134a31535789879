#pragma once
// How the columns of a dataset map onto the JSON fields of a bank-slip registration service: one
// entry per field (the dataset column, the JSON name, the JSON type), in five module-wide lists,
// one per group of the service's fields. The lists are built when the module loads and freed when
// it unloads; nothing else in the module reads them yet.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bank {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
 public:
  TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
      : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
        FNomeColunaAPI(std::move(ANomeColunaAPI)),
        FTipoDoCampoJSON(ATipoDoCampoJSon) {}

  const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
  const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
  TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
  void SetNomeColunaDataSet(std::string v) { FNomeColunaDataSet = std::move(v); }
  void SetNomeColunaAPI(std::string v) { FNomeColunaAPI = std::move(v); }
  void SetTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

 private:
  std::string FNomeColunaDataSet;
  std::string FNomeColunaAPI;
  TJSONTipoCampo FTipoDoCampoJSON;
};

// An unsorted list of keys, each with an entry it does not own; keys may repeat.
class TListaJSON {
 public:
  void AddObject(std::string chave, TDeDadosParaJSON* entrada) { itens_.emplace_back(std::move(chave), entrada); }
  int Count() const { return static_cast<int>(itens_.size()); }
  const std::string& Strings(int i) const { return itens_.at(static_cast<size_t>(i)).first; }
  TDeDadosParaJSON* Objects(int i) const { return itens_.at(static_cast<size_t>(i)).second; }
  // The first item with that key (any letter case); -1 when there is none.
  int IndexOf(std::string_view chave) const;

 private:
  std::vector<std::pair<std::string, TDeDadosParaJSON*>> itens_;
};

extern TListaJSON* ListaTituloJSON;
extern TListaJSON* ListaImpressaoJSON;
extern TListaJSON* ListaCedenteJSON;
extern TListaJSON* ListaContaJSON;
extern TListaJSON* ListaConvenioJSON;

// The unit's load and unload steps. Unloading frees every entry (a failure on one does not stop
// the next), then each list, and clears the five variables; it never raises.
void CriaListasJSON();
void LiberaListasJSON() noexcept;

// For the host stand-in's module state: "json:counts" gives the five lists' sizes ("58 1 11 10 15",
// "-" for a list that is not there); "json:<list> <n>" the n-th item (from 0) as
// "key|dataset column|JSON name|type".
std::string EstadoListasJSON(std::string_view chave);

}  // namespace bank
