#pragma once
// What the parameter window and its three record dialogs share: the look-ups through the module's
// search dialog, F3 in an edit clicking its search button, and the dialogs' data controls bound to
// a data source of the window.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"

namespace epayments {

// The database accounts that hold at least one role, by name ("Nome") and number ("Código"),
// narrowed by :WordSearch; condicaoExtra (statement text of the caller's own) adds a condition on U.
std::string SqlContasComPapel(const std::string& condicaoExtra = "");

// Opens the module's TF_PesquisaGlobal over sql (its lines replace the dialog's), with the
// result column (from 1) and the word search; parametros binds the statement's other parameters.
// The value of the chosen row's column, Null when the user cancels.
rtl::Variant PesquisaGlobal(const std::string& sql, int resultField, bool wordSearch,
                            const std::function<void(data::Query&)>& parametros = {});


// F3 in one of the edits clicks its search button while that button is shown and enabled.
class TeclaPesquisa {
 public:
  void Liga(ui::CustomEdit* edit, ui::SpeedButton* botao) { pares_.emplace_back(edit, botao); }
  void KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift) const;

 private:
  std::vector<std::pair<ui::CustomEdit*, ui::SpeedButton*>> pares_;
};

// A row the dialog refuses: the clerk is told why, put back on the edit at fault, and the save stops
// with what was typed kept.
[[noreturn]] void RecusaNoEdit(const std::string& mensagem, ui::WinControl* edit);

// Whether the dataset is editing or inserting a row.
bool Editando(const data::DataSet& d);

// Writes the value into the field only when it differs, so a look-up that finds what the row
// already holds leaves the row unchanged.
void EscreveCampo(data::DataSet& d, const std::string& campo, const rtl::Variant& valor);

// The same for a value the clerk chose in a pick list: read as the field's box reads it, so a key the
// registry keeps with blanks around is stored without them and one the column cannot hold is refused
// with the box's message, the row left as it was.
void EscolheCampo(data::DataSet& d, const std::string& campo, const rtl::Variant& valor);

}  // namespace epayments
