/*
 * Record window that passes the caller's dataset to the shared steps of the base class and takes
 * the delete question from its translator. Its saving method does not flush the focused edit, so
 * the button handlers do that first.
 */
#include "forms/C_DetailGrid5.h"

#include "forms/C_Consult_Form5.h"
#include "platform/ui/Dialogs.h"

namespace forms {

TF_DetailGrid5::TF_DetailGrid5(rtl::Component* owner) : DetailGridBase(owner) {
  stored_forms::C_DetailGrid5::Load(*this);
  LigaAoDespachante(*siLang_F_DetailGrid5);
}

void TF_DetailGrid5::NovoRegistro(data::Query& MTable) { AbreNovoRegistro(MTable, true); }

void TF_DetailGrid5::AlteraRegistro(data::Query& MTable) { AbreAlteraRegistro(MTable); }

void TF_DetailGrid5::ConsultaRegistro(data::Query& MTable) { AbreConsultaRegistro(MTable, true); }

void TF_DetailGrid5::ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno) {
  // With Pergunta false no dialog appears: a Retorno of ui::mrYes deletes, and another value
  // returns with the dataset untouched.
  const int resposta = Pergunta ? ui::MessageDlg(siLang_F_DetailGrid5->GetString("IDS_0"),
                                                 ui::MsgDlgType::Confirmation, ui::mbYesNo)
                                : Retorno;
  if (resposta != ui::mrYes) return;
  ExcluiRegistroAtual(MTable);
}

void TF_DetailGrid5::Novo() { MainTable->Insert(); }

// Callers run ExecutaOnExit before this, so that text still being typed reaches its field before
// the record is posted.
void TF_DetailGrid5::Grava() { GravaRegistro(); }

void TF_DetailGrid5::ExecutaOnExit() { ExecutaOnExitComum(true); }

void TF_DetailGrid5::CliqueTitulo(ui::DBGridColumn& Column) {
  data::Query* q = QueryDaColuna(Column);
  if (!q) return;
  ReordenaQuery(*q, OrdenaLinhasSQL(q->SQL().Lines(), Column.FieldName()));
}

void TF_DetailGrid5::B_NovoClick(rtl::Component*) {
  if (NO_Insert || uso_ != Uso::Edicao) return;
  ExecutaOnExit();
  Grava();
  Novo();
  RunShowHandler(B_Novo);
}

void TF_DetailGrid5::B_GravaClick(rtl::Component*) {
  if (uso_ != Uso::Edicao) return;
  ExecutaOnExit();
  Grava();
  Close();
}

void TF_DetailGrid5::FormCreate(rtl::Component*) {
  OnCommit = [](bool) {};
  // The control active at creation becomes the one FormShow focuses, unless FirstTabField is
  // assigned again later.
  FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(rtl::Component*) {
  if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

}  // namespace forms
