#pragma once
// List window of the "5" family: filters through the criteria-grid builder, keeps the criteria
// rows while it is open, and enables its buttons from the rights and the list's contents.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/C_EntryGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Translation.h"
#include "forms/C_EntryGrid5.form.h"

namespace forms {

class TF_EntryGrid5;

// The criteria rows (conector, campo, operador, valor1, valor2), by position.
using LinhasCriterio = std::vector<std::vector<rtl::Variant>>;
// Creates TF_FiltroGlobal2 owned by the window, fills its criteria list with the kept rows, runs
// its Filtro on MainTable and releases it in every case; the rows of its list when its OK is true,
// nullopt otherwise. Unset: filtering does nothing.
using FiltroGlobal2Hook =
    std::function<std::optional<LinhasCriterio>(TF_EntryGrid5& janela, const LinhasCriterio& criterios)>;
FiltroGlobal2Hook& ExecutaFiltroGlobal2();

class TF_EntryGrid5 : public EntryGridBase, public stored_forms::C_EntryGrid5::Members {
 public:
  explicit TF_EntryGrid5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_EntryGrid5"; }
  // The family's dataset pointer is this file's own MainTable.
  using EntryGridBase::MainTable;

  data::Query* Q_MainTable = nullptr;  // MainTable of the stored layout, typed

  void Ativa_Desativa_Botoes();
  void CliqueTitulo(ui::DBGridColumn& Column);
  void CliqueTituloCxGrid(ui::cxGridDBTableView& pGrid, ui::cxGridDBColumn& Column);

  void FormShow(rtl::Component* Sender);
  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void FormKeyPress(rtl::Component* Sender, ui::Char& Key);
  void B_LocalizaClick(rtl::Component* Sender);
  void B_FiltroClick(rtl::Component* Sender);
  void B_PrintClick(rtl::Component* Sender);
  void MainTableChanged(data::DataSet&) { Ativa_Desativa_Botoes(); }

  // The kept criteria rows, by position.
  LinhasCriterio CriteriosGuardados();

 private:
  void GuardaCriterios(const LinhasCriterio& linhas);

};

}  // namespace forms
