/*
 * Runs a list window: opens the list, sets its buttons, sorts on title clicks and filters through
 * a replaceable hook. The criteria rows stay in Q_Criterio_Filtro2 between filterings;
 * CriteriosGuardados copies them out for the hook and GuardaCriterios replaces them with what
 * comes back. FormShow has to open that query, since an inactive one yields no rows.
 */
#include "forms/C_EntryGrid5.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_FiltroGlobal2.h"
#include "forms/C_Form.h"
#include "platform/data/Field.h"
#include "platform/ui/Application.h"

namespace forms {

// The hook is handed out by reference, so assigning to the result replaces the builder for later
// calls; the static is set up on the first call.
FiltroGlobal2Hook& ExecutaFiltroGlobal2() {
  static FiltroGlobal2Hook hook = FiltraComFiltroGlobal2;
  return hook;
}

TF_EntryGrid5::TF_EntryGrid5(rtl::Component* owner) : EntryGridBase(owner) {
  stored_forms::C_EntryGrid5::Load(*this);
  Q_MainTable = MainTable;
  LigaAoDespachante(*siLang_F_EntryGrid5);
}

void TF_EntryGrid5::FormShow(rtl::Component*) {
  Q_Criterio_Filtro2->Open();
  if (ui::Application* app = ui::Application::Current()) app->ProcessMessages();
  LeDireitos();
  MainTable->Open();
  // Comes last because it tests whether MainTable is open and holds rows.
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(rtl::Component*, ui::CloseAction&) { Q_Criterio_Filtro2->Close(); }

void TF_EntryGrid5::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterEntryGrid5); }

void TF_EntryGrid5::B_LocalizaClick(rtl::Component*) { SetActiveControl(nullptr); }

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->SetEnabled(!NO_Insert);
  // A null or closed list counts as having no row; the order of the tests keeps IsEmpty from being
  // asked of either.
  const bool temLinha = MainTable && MainTable->Active() && !MainTable->IsEmpty();
  if (B_Altera->Visible()) B_Altera->SetEnabled(temLinha);
  if (B_Print->Visible()) B_Print->SetEnabled(temLinha);
  if (B_Exclui->Visible()) B_Exclui->SetEnabled(temLinha && !NO_Delete);
  // The menu items copy the buttons, so they must be set after them; a hidden button passes on
  // whatever state it already had.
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
  // Only an ascending column turns to DESC; an unsorted or descending one gets ASC.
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
  // No value means the filter was not applied and the kept rows stay; an empty list is a value and
  // clears them.
  if (auto novos = ExecutaFiltroGlobal2()(*this, CriteriosGuardados())) GuardaCriterios(*novos);
}

void TF_EntryGrid5::B_PrintClick(rtl::Component*) {
  Imprime(true, siLang_F_EntryGrid5->GetString("IDS_0") + Caption());
}

}  // namespace forms
