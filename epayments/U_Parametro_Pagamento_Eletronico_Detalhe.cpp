#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "platform/data/Field.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

TF_Parametro_Pagamento_Eletronico_Detalhe::TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner)
    : TF_DetailGrid2(owner), janela_(dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner)) {
  stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe::Load(*this);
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
