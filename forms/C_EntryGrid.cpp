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

EntryGridBase::EntryGridBase(rtl::Component* owner, const char* name) : ui::Form(owner) {
  SetName(name);
  SetCaption("<Inserir um Título>");
  SetPosition(ui::FormPosition::ScreenCenter);
  OnDestroy = ui::Method(this, &EntryGridBase::FormDestroy);
}

void EntryGridBase::IniciaToolBar() {
  IniciaToolStrip(*this);
  B_Novo = NovoBotaoToolBar(*this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = NovoBotaoToolBar(*this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
  B_Exclui = NovoBotaoToolBar(*this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
  B_Altera->OnClick = ui::Method(this, &EntryGridBase::B_AlteraClick);
  B_Exclui->OnClick = ui::Method(this, &EntryGridBase::B_ExcluiClick);
}

void EntryGridBase::AcabaToolBar(const char* hintSair) {
  NovoDivisorToolBar(*this, ToolBar1, "ToolButton1");
  B_Filtro = NovoBotaoToolBar(*this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
  B_Print = NovoBotaoToolBar(*this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
  NovoDivisorToolBar(*this, ToolBar1, "ToolButton2");
  B_Sair = NovoBotaoToolBar(*this, ToolBar1, "B_Sair", "&Sair", hintSair);
  B_Sair->OnClick = ui::Method(this, &EntryGridBase::B_SairClick);
}

void EntryGridBase::CriaMenu(const char* atalhoSair) {
  PopupMenu1 = new ui::PopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  ui::MenuItem* raiz = PopupMenu1->Items();
  auto item = [&](const char* name, const char* caption, const char* atalho, ui::SpeedButton* botao) {
    ui::MenuItem* m = ui::NewItem(this, raiz, name, caption, atalho);
    m->OnClick = [botao](rtl::Component*) { botao->Click(); };
    return m;
  };
  Novo1 = item("Novo1", "&Novo", "Ins", B_Novo);
  Altera1 = item("Altera1", "&Altera", "Alt+Enter", B_Altera);
  Exclui1 = item("Exclui1", "&Exclui", "Ctrl+Del", B_Exclui);
  ui::NewLine(this, raiz, "N1");
  Filtro1 = item("Filtro1", "&Filtro", "Ctrl+F", B_Filtro);
  Imprime1 = item("Imprime1", "&Imprime", "Ctrl+P", B_Print);
  ui::NewLine(this, raiz, "N2");
  Sair1 = item("Sair1", "&Sair", atalhoSair, B_Sair);
  SetPopupMenu(PopupMenu1);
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
