#pragma once
// List window of the "2" family: filters through the free-text filter builder and keeps the last
// criterion, sort list and extra condition for the window's lifetime.

#include <functional>
#include <string>
#include <vector>

#include "forms/C_EntryGrid.h"
#include "forms/C_EntryGrid2.form.h"

namespace forms {

// ---- the free-text filter builder, as the list asks and the builder answers
struct PedidoFiltroGlobal {
  data::Query* query = nullptr;   // MainTableFiltro
  std::string SQL_MAINTABLE;      // the statement every filter is built on
  std::string criterio;           // the criterion memo
  std::string condicaoExtra;      // CONDICAO_EXTRA
  std::string ordenacao;          // the sort list as comma text
  bool oculto = false;            // without showing the builder (AplicaFiltro)
};
struct ParametroFiltro {
  rtl::Variant valor;             // column 0
  std::string nome;               // column 1
  data::FieldType tipo = data::FieldType::Unknown;  // column 2
};
struct RespostaFiltroGlobal {
  std::string sql;                // the new statement (the old one when the user cancelled)
  std::vector<ParametroFiltro> parametros;
  std::string criterio;
  std::string ordenacao;
  std::string condicaoExtra;
};
// Creates TF_FiltroGlobal owned by the application object, runs its Filtro and frees it in every
// case. Unset: filtering does nothing.
using FiltroGlobalHook = std::function<RespostaFiltroGlobal(const PedidoFiltroGlobal&)>;
FiltroGlobalHook& ExecutaFiltroGlobal();

// The message that refuses to reload a record holding unsaved changes.
inline constexpr const char* kMsgAtualizaPendente =
    "O registro tem alterações não gravadas. Grave ou cancele as alterações antes de atualizá-lo.";

class TF_EntryGrid2 : public EntryGridBase, public stored_forms::C_EntryGrid2::Members {
 public:
  explicit TF_EntryGrid2(rtl::Component* owner);
  std::string ClassName() const override { return "TF_EntryGrid2"; }

  data::Query* MainTableFiltro = nullptr;
  std::string SQL_INICIAL_Filtro;
  std::string ULTIMO_CRITERIO_Filtro;
  std::string ULTIMO_ORDER_BY_Filtro;
  std::string ULTIMA_CONDICAO_EXTRA;

  ui::ToolButton* ToolButton1;
  ui::ToolButton* ToolButton2;

  void SetMaintableFiltro(data::Query* Query) { MainTableFiltro = Query; }
  std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
  std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
  // Filters without showing the builder, with Condicao as extra condition.
  void AplicaFiltro(const std::string& Condicao);
  // Reloads the current row of MainTable from the database (after the database changed it); a row
  // with unsaved changes is refused, nothing is written and no other row is touched.
  void AtualizaValueFields(const std::string& pChaveUnica);
  // Orders the column's query by its field, ascending, then descending on the next click.
  void OnCliqueTitulo(ui::DBGridColumn& Column);

  void FormShow(rtl::Component* Sender);
  void FormKeyPress(rtl::Component* Sender, ui::Char& Key);
  void B_FiltroClick(rtl::Component* Sender);
  void B_PrintClick(rtl::Component* Sender);

 private:
  void Filtra(bool oculto, const std::string& condicao);

};

}  // namespace forms
