/*
 * Record window whose public entry operations hand the caller's dataset to the shared steps of the
 * base class, while its buttons save through the virtual Grava, which first flushes the focused
 * edit into its field.
 */
#include "forms/C_DetailGrid2.h"

#include "platform/ui/Dialogs.h"

namespace forms {

TF_DetailGrid2::TF_DetailGrid2(rtl::Component* owner) : DetailGridBase(owner) {
  stored_forms::C_DetailGrid2::Load(*this);
  LigaAoDespachante(*siLang_F_DetailGrid2);
}

void TF_DetailGrid2::NovoRegistro(data::Query& MTable) { AbreNovoRegistro(MTable, false); }

void TF_DetailGrid2::AlteraRegistro(data::Query& MTable) { AbreAlteraRegistro(MTable); }

void TF_DetailGrid2::ConsultaRegistro(data::Query& MTable) { AbreConsultaRegistro(MTable, false); }

void TF_DetailGrid2::ExcluiRegistro(data::Query& MTable) {
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) return;
  ExcluiRegistroAtual(MTable);
}

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Grava() {
  ExecutaOnExit();
  GravaRegistro();
}

void TF_DetailGrid2::ExecutaOnExit() { ExecutaOnExitComum(false); }

void TF_DetailGrid2::B_NovoClick(rtl::Component*) {
  // The mode is tested as well as the right, so a click while the window is view-only or
  // consulting neither saves nor inserts.
  if (NO_Insert || uso_ != Uso::Edicao) return;
  Grava();
  Novo();
  RunShowHandler(B_Novo);
}

void TF_DetailGrid2::B_GravaClick(rtl::Component*) {
  if (uso_ != Uso::Edicao) return;
  Grava();
  Close();
}

void TF_DetailGrid2::FormCreate(rtl::Component*) {
  // An empty callback rather than none, because calling an unset std::function throws.
  OnCommit = [](bool) {};
  SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(rtl::Component*) {
  try {
    // Failing to take the focus must not keep the window from showing.
    if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
  } catch (...) {
  }
}

}  // namespace forms
