/*
 * Edits the bank's own row in a small dialog: Ok posts that row and opens it for editing again,
 * while cancel just closes the window.
 */
#include "bank/U_BancoNomeProcedureBoleto.h"

#include "bank/U_Banco.h"

namespace bank {

rtl::Guarded<TF_BancoNomeProcedureBoleto> F_BancoNomeProcedureBoleto;

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(rtl::Component* owner, TF_Banco& banco)
    : ui::Form(owner), banco_(banco) {
  stored_forms::U_BancoNomeProcedureBoleto::Load(*this, &banco);
  SetActiveControl(DBEdit1);
  F_BancoNomeProcedureBoleto = this;
}

TF_BancoNomeProcedureBoleto::~TF_BancoNomeProcedureBoleto() {
  if (F_BancoNomeProcedureBoleto.get() == this) F_BancoNomeProcedureBoleto = nullptr;
}

void TF_BancoNomeProcedureBoleto::B_OkClick(rtl::Component*) {
  SetActiveControl(nullptr);  // the edit writes its text into the row
  data::Query& t = *banco_.MainTable;
  // Post is valid only in edit or insert, hence the test. Edit follows in either case, because the
  // bank dialog saves only a row it finds in one of those states.
  if (t.State() == data::DataSetState::Edit || t.State() == data::DataSetState::Insert) t.Post();
  t.Edit();
  Close();
}

void TF_BancoNomeProcedureBoleto::B_CancelaClick(rtl::Component*) { Close(); }

}  // namespace bank
