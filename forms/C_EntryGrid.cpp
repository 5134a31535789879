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
  if (estado == data::DataSetState::Edit || estado == data::DataSetState::Insert ||
      (query.CachedUpdates() && query.Active() && query.UpdatesPending())) {
    ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
}

const ui::Bindings& EntryGridBase::Ligacoes() {
  using T = EntryGridBase;
  static const ui::Bindings b = ui::MakeBindings<T>(
      nullptr, {
       {"Panel_ToolBar", &T::Panel_ToolBar},
       {"Panel_TopToolBar", &T::Panel_TopToolBar},
       {"ToolBar1", &T::ToolBar1},
       {"Bevel_Panel", &T::Bevel_Panel},
       {"B_Novo", &T::B_Novo},
       {"B_Altera", &T::B_Altera},
       {"B_Exclui", &T::B_Exclui},
       {"B_Filtro", &T::B_Filtro},
       {"B_Print", &T::B_Print},
       {"B_Sair", &T::B_Sair},
       {"PopupMenu1", &T::PopupMenu1},
       {"Novo1", &T::Novo1},
       {"Altera1", &T::Altera1},
       {"Exclui1", &T::Exclui1},
       {"Filtro1", &T::Filtro1},
       {"Imprime1", &T::Imprime1},
       {"Sair1", &T::Sair1},
       {"B_SairClick", &T::B_SairClick},
       {"B_AlteraClick", &T::B_AlteraClick},
       {"B_ExcluiClick", &T::B_ExcluiClick},
       {"FormDestroy", &T::FormDestroy},
       {"Novo1Click", &T::Novo1Click},
       {"Altera1Click", &T::Altera1Click},
       {"Exclui1Click", &T::Exclui1Click},
       {"Filtro1Click", &T::Filtro1Click},
       {"Imprime1Click", &T::Imprime1Click},
       {"Sair1Click", &T::Sair1Click}});
  return b;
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
