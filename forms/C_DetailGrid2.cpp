#include "forms/C_DetailGrid2.h"

#include "platform/ui/Dialogs.h"

namespace stored_forms {
extern const ui::StoredFormText C_DetailGrid2;
}

namespace forms {

const ui::Bindings& TF_DetailGrid2::Ligacoes() {
  using T = TF_DetailGrid2;
  static const ui::Bindings b = ui::MakeBindings<T>(
      &DetailGridBase::Ligacoes(), {
       {"siLang_F_DetailGrid2", &T::siLang_F_DetailGrid2},
       {"B_NovoClick", &T::B_NovoClick},
       {"B_GravaClick", &T::B_GravaClick},
       {"FormCreate", &T::FormCreate},
       {"FormShow", &T::FormShow}});
  return b;
}

TF_DetailGrid2::TF_DetailGrid2(rtl::Component* owner) : DetailGridBase(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_DetailGrid2, Ligacoes());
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
  OnCommit = [](bool) {};
  SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(rtl::Component*) {
  try {
    if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
  } catch (...) {
  }
}

}  // namespace forms
