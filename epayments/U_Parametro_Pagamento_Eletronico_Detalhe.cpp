#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "platform/data/Field.h"

namespace stored_forms {
extern const ui::StoredFormText U_Parametro_Pagamento_Eletronico_Detalhe;
}

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

const ui::Bindings& TF_Parametro_Pagamento_Eletronico_Detalhe::Ligacoes() {
  using T = TF_Parametro_Pagamento_Eletronico_Detalhe;
  static const ui::Bindings b = ui::MakeBindings<T>(
      &TF_DetailGrid2::Ligacoes(),
      {{"DBEdit1", &T::DBEdit1}, {"b_usuario", &T::b_usuario}, {"GroupBox1", &T::GroupBox1},
       {"DBCheckBox1", &T::DBCheckBox1}, {"DBCheckBox2", &T::DBCheckBox2}, {"DBCheckBox3", &T::DBCheckBox3},
       {"DBCheckBox4", &T::DBCheckBox4}, {"DBCheckBox5", &T::DBCheckBox5}, {"b_usuarioClick", &T::b_usuarioClick},
       {"EditKeyDown", &T::EditKeyDown}});
  return b;
}

TF_Parametro_Pagamento_Eletronico_Detalhe::TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner)
    : TF_DetailGrid2(owner), janela_(dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner)) {
  ui::LoadStoredForm(*this, stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe, Ligacoes());
  if (janela_) LigaAFonte(*this, janela_->DS_Usuario_Pagamento);
  f3_.Liga(DBEdit1, b_usuario);
  FirstTabField = DBEdit1;
}

void TF_Parametro_Pagamento_Eletronico_Detalhe::EditKeyDown(rtl::Component* Sender, ui::Word& Key,
                                                            ui::ShiftState Shift) {
  f3_.KeyDown(Sender, Key, Shift);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe::b_usuarioClick(rtl::Component*) {
  if (!janela_) return;
  DBEdit1->SetFocus();
  const rtl::Variant nome = PesquisaGlobal(SqlContasComPapel(), 1, true);
  if (nome.IsNull()) return;
  data::DataSet& d = *janela_->Q_Usuario_Pagamento;
  if (!Editando(d)) d.Edit();
  EscreveCampo(d, "NOME", nome);
}

}  // namespace epayments
