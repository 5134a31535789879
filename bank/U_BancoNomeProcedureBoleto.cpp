#include "bank/U_BancoNomeProcedureBoleto.h"

#include "bank/U_Banco.h"

namespace stored_forms {
extern const ui::StoredFormText U_BancoNomeProcedureBoleto;
}

namespace bank {

rtl::Guarded<TF_BancoNomeProcedureBoleto> F_BancoNomeProcedureBoleto;

const ui::Bindings& TF_BancoNomeProcedureBoleto::Ligacoes() {
  using T = TF_BancoNomeProcedureBoleto;
  static const ui::Bindings b = ui::MakeBindings<T>(
      nullptr, {
       {"DBEdit1", &T::DBEdit1},
       {"B_Ok", &T::B_Ok},
       {"B_Cancela", &T::B_Cancela},
       {"B_OkClick", &T::B_OkClick},
       {"B_CancelaClick", &T::B_CancelaClick}});
  return b;
}

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(rtl::Component* owner, TF_Banco& banco)
    : ui::Form(owner), banco_(banco) {
  ui::LoadStoredForm(*this, stored_forms::U_BancoNomeProcedureBoleto, Ligacoes());
  DBEdit1->SetDataSource(banco.DS_MainTable);
  SetActiveControl(DBEdit1);
  F_BancoNomeProcedureBoleto = this;
}

TF_BancoNomeProcedureBoleto::~TF_BancoNomeProcedureBoleto() {
  if (F_BancoNomeProcedureBoleto.get() == this) F_BancoNomeProcedureBoleto = nullptr;
}

void TF_BancoNomeProcedureBoleto::B_OkClick(rtl::Component*) {
  SetActiveControl(nullptr);  // the edit writes its text into the row
  data::Query& t = *banco_.MainTable;
  if (t.State() == data::DataSetState::Edit || t.State() == data::DataSetState::Insert) t.Post();
  t.Edit();
  Close();
}

void TF_BancoNomeProcedureBoleto::B_CancelaClick(rtl::Component*) { Close(); }

}  // namespace bank
