#include "forms/C_EntryGrid5.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_Form.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"

namespace forms {

FiltroGlobal2Hook& ExecutaFiltroGlobal2() {
  static FiltroGlobal2Hook hook;
  return hook;
}

TF_EntryGrid5::TF_EntryGrid5(rtl::Component* owner) : EntryGridBase(owner, "F_EntryGrid5") {
  SetCaption("EntryGrid5");
  IniciaToolBar();
  NovoDivisorToolBar(*this, ToolBar1, "ToolButton3");
  B_Localiza = NovoBotaoToolBar(*this, ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro");
  B_Pesquisa_Principal = NovoBotaoToolBar(*this, ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "");
  B_Pesquisa_Principal->SetVisible(false);
  AcabaToolBar("Fechar a janela");
  CriaMenu("Alt+F4");

  Q_MainTable = new data::Query(this);
  Q_MainTable->SetName("MainTable");
  Q_MainTable->SetDatabaseName("Data_Base");
  Q_MainTable->SetCachedUpdates(true);
  UPD_MainTable = new data::UpdateSQL(this);
  UPD_MainTable->SetName("UPD_MainTable");
  Q_MainTable->SetUpdateObject(UPD_MainTable);
  DS_MainTable = new data::DataSource(this);
  DS_MainTable->SetName("DS_MainTable");
  DS_MainTable->SetDataSet(Q_MainTable);
  MainTable = Q_MainTable;
  Q_MainTable->AfterOpen = [this](data::DataSet&) { Ativa_Desativa_Botoes(); };
  Q_MainTable->AfterPost = [this](data::DataSet&) { Ativa_Desativa_Botoes(); };
  Q_MainTable->AfterDelete = [this](data::DataSet&) { Ativa_Desativa_Botoes(); };

  // Rows that live only in the window: the update object writes nothing.
  Q_Criterio_Filtro2 = new data::Query(this);
  Q_Criterio_Filtro2->SetName("Q_Criterio_Filtro2");
  Q_Criterio_Filtro2->SetDatabaseName("Data_base");
  Q_Criterio_Filtro2->SetCachedUpdates(true);
  Q_Criterio_Filtro2->SQL().Add("select rpad(' ',2) conector,");
  Q_Criterio_Filtro2->SQL().Add("       rpad(' ',30) campo,");
  Q_Criterio_Filtro2->SQL().Add("       rpad(' ',15) operador,");
  Q_Criterio_Filtro2->SQL().Add("       rpad(' ',40) valor1,");
  Q_Criterio_Filtro2->SQL().Add("       rpad(' ',40) valor2");
  Q_Criterio_Filtro2->SQL().Add("from dual");
  Q_Criterio_Filtro2->SQL().Add("where 1 = 0");
  Upd_Criterio = new data::UpdateSQL(this);
  Upd_Criterio->SetName("Upd_Criterio");
  Upd_Criterio->ModifySQL().Add("/* inserido para permitir alterar */");
  Upd_Criterio->InsertSQL().Add("/* inserido para permitir inserir */");
  Upd_Criterio->DeleteSQL().Add("/* inserido para permitir excluir */");
  Q_Criterio_Filtro2->SetUpdateObject(Upd_Criterio);

  siLang_F_EntryGrid5 = NovoTradutor(*this, "siLang_F_EntryGrid5");
  ui::Translator& t = *siLang_F_EntryGrid5;
  for (const char* c : {"B_Novo", "Novo1"}) t.AddCaption(c, {"&Novo", "&Nuevo", "&New"});
  for (const char* c : {"B_Altera", "Altera1"}) t.AddCaption(c, {"&Altera", "&Edita", "&Edit"});
  for (const char* c : {"B_Exclui", "Exclui1"}) t.AddCaption(c, {"&Exclui", "&Borra", "&Delete"});
  t.AddCaption("B_Localiza", {"&Localiza", "En&contra", "&Find"});
  for (const char* c : {"B_Filtro", "Filtro1"}) t.AddCaption(c, {"&Filtro", "&Filtro", "&Filter"});
  for (const char* c : {"B_Print", "Imprime1"}) t.AddCaption(c, {"&Imprime", "&Imprime", "&Print"});
  for (const char* c : {"B_Sair", "Sair1"}) t.AddCaption(c, {"&Sair", "&Salir", "E&xit"});
  t.AddString("IDS_0", {"Listagem ", "Listado", "Report"});
  t.AddDialogCaption("Yes", {"&Sim", "&Si", "&Yes"});
  t.AddDialogCaption("No", {"&Não", "&No", "&No"});
  t.AddDialogCaption("Cancel", {"Cancela", "Cancela", "Cancel"});
  t.AddDialogCaption("Confirm", {"Confirmação", "", "Confirm"});
  t.AddDialogCaption("Error", {"Erro", "Error", "Error"});
  t.AddDialogCaption("Information", {"Informação", "Informacíon", "Information"});
  t.AddDialogCaption("Warning", {"Advertência", "", "Warning"});

  B_Localiza->OnClick = ui::Method(this, &TF_EntryGrid5::B_LocalizaClick);
  B_Filtro->OnClick = ui::Method(this, &TF_EntryGrid5::B_FiltroClick);
  B_Print->OnClick = ui::Method(this, &TF_EntryGrid5::B_PrintClick);
  OnShow = ui::Method(this, &TF_EntryGrid5::FormShow);
  OnClose = ui::Method(this, &TF_EntryGrid5::FormClose);
  OnKeyPress = ui::Method(this, &TF_EntryGrid5::FormKeyPress);
  LigaAoDespachante(t);
}

void TF_EntryGrid5::FormShow(rtl::Component*) {
  Q_Criterio_Filtro2->Open();
  if (ui::Application* app = ui::Application::Current()) app->ProcessMessages();
  LeDireitos();
  MainTable->Open();
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(rtl::Component*, ui::CloseAction&) { Q_Criterio_Filtro2->Close(); }

void TF_EntryGrid5::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterEntryGrid5); }

void TF_EntryGrid5::B_LocalizaClick(rtl::Component*) { SetActiveControl(nullptr); }

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->SetEnabled(!NO_Insert);
  const bool temLinha = MainTable && MainTable->Active() && !MainTable->IsEmpty();
  if (B_Altera->Visible()) B_Altera->SetEnabled(temLinha);
  if (B_Print->Visible()) B_Print->SetEnabled(temLinha);
  if (B_Exclui->Visible()) B_Exclui->SetEnabled(temLinha && !NO_Delete);
  Novo1->SetEnabled(B_Novo->Enabled());
  Altera1->SetEnabled(B_Altera->Enabled());
  Exclui1->SetEnabled(B_Exclui->Enabled());
  Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DBGridColumn& Column) {
  data::Query* q = QueryDaColuna(Column);
  if (!q) return;
  ReordenaQuery(*q, OrdenaLinhasSQL(q->SQL().Lines(), Column.FieldName(), true));
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::cxGridDBTableView& pGrid, ui::cxGridDBColumn& Column) {
  (void)Column;
  auto* view = dynamic_cast<ui::cxGridDBTableView*>(FindComponent(pGrid.Name()));
  if (!view) return;
  ui::cxGridDBColumn* focada = view->FocusedColumn();
  auto* q = dynamic_cast<data::Query*>(view->DataSet());
  if (!focada || !q) return;
  const char* sufixo = focada->SortOrder() == ui::SortOrder::Ascending ? " DESC" : " ASC";
  ReordenaQuery(*q, OrdenaLinhasSQL(q->SQL().Lines(), focada->DataBinding().FieldName(), true, sufixo));
}

LinhasCriterio TF_EntryGrid5::CriteriosGuardados() {
  LinhasCriterio linhas;
  if (!Q_Criterio_Filtro2->Active()) return linhas;
  for (Q_Criterio_Filtro2->First(); !Q_Criterio_Filtro2->Eof(); Q_Criterio_Filtro2->Next()) {
    std::vector<rtl::Variant> linha;
    for (int i = 0; i < Q_Criterio_Filtro2->FieldCount(); ++i) linha.push_back(Q_Criterio_Filtro2->Fields(i)->Value());
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

void TF_EntryGrid5::GuardaCriterios(const LinhasCriterio& linhas) {
  Q_Criterio_Filtro2->Close();
  Q_Criterio_Filtro2->Open();
  for (const auto& linha : linhas) {
    Q_Criterio_Filtro2->Append();
    for (int i = 0; i < Q_Criterio_Filtro2->FieldCount() && i < static_cast<int>(linha.size()); ++i)
      Q_Criterio_Filtro2->Fields(i)->SetValue(linha[static_cast<size_t>(i)]);
    Q_Criterio_Filtro2->Post();
  }
}

void TF_EntryGrid5::B_FiltroClick(rtl::Component*) {
  if (!ExecutaFiltroGlobal2()) return;
  // The builder reopens MainTable, which would drop what is waiting to be saved.
  RecusaSeHaAlteracoesPendentes(*MainTable, kMsgFiltroPendente);
  if (auto novos = ExecutaFiltroGlobal2()(*this, CriteriosGuardados())) GuardaCriterios(*novos);
}

void TF_EntryGrid5::B_PrintClick(rtl::Component*) {
  Imprime(true, siLang_F_EntryGrid5->GetString("IDS_0") + Caption());
}

}  // namespace forms
