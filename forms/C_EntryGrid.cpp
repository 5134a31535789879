/*
 * Common ground of the list windows: it reads the user's rights, closes the main query on
 * destruction, refuses work that would lose unsaved changes, and turns the window's grid or view
 * into a listing request passed to a replaceable hook.
 */
#include "forms/C_EntryGrid.h"

#include "forms/C_Global_Form.h"
#include "forms/C_Listagem.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace forms {

ListagemHook& ExecutaListagem() {
  static ListagemHook hook = MostraListagem;
  return hook;
}

void RecusaSeHaAlteracoesPendentes(const data::DataSet& query, const char* mensagem) {
  const data::DataSetState estado = query.State();
  // UpdatesPending is asked last, only of an open query that caches its updates.
  if (estado == data::DataSetState::Edit || estado == data::DataSetState::Insert ||
      (query.CachedUpdates() && query.Active() && query.UpdatesPending())) {
    ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
}

void EntryGridBase::B_SairClick(rtl::Component*) { Close(); }
void EntryGridBase::B_AlteraClick(rtl::Component*) {}
void EntryGridBase::B_ExcluiClick(rtl::Component*) {}

void EntryGridBase::FormDestroy(rtl::Component*) {
  if (MainTable) MainTable->Close();
}

void EntryGridBase::LeDireitos() {
  const DireitosUsuario d = LeDireitosUsuario(*this);
  NO_Insert = d.NO_Insert;
  NO_Update = d.NO_Update;
  NO_Delete = d.NO_Delete;
}

void EntryGridBase::Imprime(bool sempreListagem5, const std::string& titulo) {
  PedidoListagem p;
  p.janela = this;
  p.titulo = titulo;
  // The first one set wins: Grid, then cxGridTV, then cxGridBandTV. A view sets listagem5 whatever
  // the argument says.
  if (Grid) {
    p.grid = Grid;
    p.listagem5 = sempreListagem5;
  } else if (cxGridTV || cxGridBandTV) {
    p.view = cxGridTV ? cxGridTV : cxGridBandTV;
    p.listagem5 = true;
  } else {
    return;
  }
  if (ExecutaListagem()) ExecutaListagem()(p);
}

}  // namespace forms
