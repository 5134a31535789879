#pragma once
// What both list windows share: the rows of one main query in a grid, with a toolbar to create,
// change and delete rows (through a record window the derived window opens), to filter and to print
// the list, and the session user's rights read at every show. The filter builders and the listing
// reports plug in through the hooks below, which their units install.

#include <functional>
#include <string>
#include <vector>

#include "forms/C_DetailGrid.h"
#include "platform/data/Query.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/forms/StoredForm.h"
#include "frame/Colunas.h"

namespace forms {

// ---- the listing report: what a list prints and under which title
struct PedidoListagem {
  ui::Form* janela = nullptr;
  ui::DBGrid* grid = nullptr;               // a VCL grid, or
  ui::cxGridDBTableView* view = nullptr;    // a table or banded table view
  bool listagem5 = false;                   // TF_Listagem5 (also for a VCL grid), else TF_Listagem
  std::string titulo;                       // "Listagem " + the window's caption
};
// Builds the listing, shows its preview and frees it, also when either fails.
using ListagemHook = std::function<void(const PedidoListagem&)>;
ListagemHook& ExecutaListagem();

// The message that refuses to filter a list holding unsaved changes.
inline constexpr const char* kMsgFiltroPendente =
    "Existem alterações não gravadas. Grave ou cancele as alterações antes de filtrar.";
// Refuses (a warning, then the silent abort) while the query holds a record in edit or insert or
// cached changes not yet applied: reopening it would drop them.
void RecusaSeHaAlteracoesPendentes(const data::DataSet& query, const char* mensagem);

// The buttons and menu items both list windows have, and the handlers they share.
class EntryGridBase : public ui::Form, public stored_forms::EntryGridBase_Part {
 public:
  data::Query* MainTable = nullptr;
  bool NO_Insert = false;  // the session user's rights, read at every show
  bool NO_Update = false;
  bool NO_Delete = false;
  ui::DBGrid* Grid = nullptr;
  ui::cxGridDBTableView* cxGridTV = nullptr;
  ui::cxGridDBBandedTableView* cxGridBandTV = nullptr;

  void B_SairClick(rtl::Component* Sender);
  // The menu items click their buttons.
  void Novo1Click(rtl::Component*) { B_Novo->Click(); }
  void Altera1Click(rtl::Component*) { B_Altera->Click(); }
  void Exclui1Click(rtl::Component*) { B_Exclui->Click(); }
  void Filtro1Click(rtl::Component*) { B_Filtro->Click(); }
  void Imprime1Click(rtl::Component*) { B_Print->Click(); }
  void Sair1Click(rtl::Component*) { B_Sair->Click(); }
  void B_AlteraClick(rtl::Component* Sender);  // the derived window binds its own
  void B_ExcluiClick(rtl::Component* Sender);  // the derived window binds its own
  void FormDestroy(rtl::Component* Sender);

 protected:
  // The family's file builds the window: the strip from B_Novo to B_Sair and PopupMenu1.
  explicit EntryGridBase(rtl::Component* owner) : ui::Form(owner) { frame::DeclaraColunas(); }
  void LeDireitos();
  // The listing of the first grid or view that is set; nothing when none is.
  void Imprime(bool sempreListagem5, const std::string& titulo);

};

}  // namespace forms
