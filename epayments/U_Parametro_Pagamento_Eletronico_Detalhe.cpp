#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "frame/U_VELOR.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

TF_Parametro_Pagamento_Eletronico_Detalhe::TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner)
    : TF_DetailGrid2(owner), janela_(dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner)) {
  stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe::Load(*this, janela_);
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
  EscolheCampo(d, "NOME", nome);
}

namespace {

// The account of that name among those the pick list offers, as the catalogue writes it; Null when
// there is none.
rtl::Variant ContaDoBanco(const std::string& nome) {
  auto q = frame::Consulta(SqlContasComPapel("UPPER(U.NAME) = :NOME"));
  q->ParamByName("NOME").SetAsString(rtl::AnsiUpperCase(nome));
  q->ParamByName("WordSearch").SetAsString("%");  // every account; the name narrows it
  q->Open();
  return q->IsEmpty() ? rtl::Variant::Null() : q->Fields(0)->Value();
}

// Whether another row of electronic payment holds that account already, in whatever letter case.
bool OutraLinhaDaConta(const data::DataSet& DataSet, const std::string& conta) {
  auto q = frame::Consulta(
      "SELECT 1 FROM VELOR_FIN.USUARIO_PAGAMENTO_ELETRONICO\r\n"
      " WHERE UPPER(NOME) = UPPER(:NOME)\r\n"
      "   AND SEQUENCIAL_USUARIO_ELETRONICO <> :SEQUENCIAL_USUARIO_ELETRONICO");
  q->ParamByName("NOME").SetAsString(conta);
  q->ParamByName("SEQUENCIAL_USUARIO_ELETRONICO")
      .SetValue(DataSet.FieldByName("SEQUENCIAL_USUARIO_ELETRONICO").Value());
  q->Open();
  return !q->IsEmpty();
}

}  // namespace

void TF_Parametro_Pagamento_Eletronico_Detalhe::ConfereUsuario(data::DataSet& DataSet) {
  const std::string nome = rtl::Trim(DataSet.FieldByName("NOME").AsString());
  if (nome.empty()) RecusaNoEdit(kMsgUsuarioVazio, DBEdit1);
  // A stored row whose name stays as it is may change its rights, whatever that name is: the name
  // is checked when it is written, not each time the row is saved.
  const rtl::Variant guardado = DataSet.FieldByName("NOME").OldValue();
  if (!guardado.IsNull() && rtl::Trim(guardado.AsString()) == nome) {
    EscreveCampo(DataSet, "NOME", guardado);
    return;
  }
  const rtl::Variant conta = ContaDoBanco(nome);
  if (conta.IsNull()) RecusaNoEdit(rtl::ReplaceAll(kMsgUsuarioNaoEConta, "%1", nome), DBEdit1);
  if (OutraLinhaDaConta(DataSet, conta.AsString()))
    RecusaNoEdit(rtl::ReplaceAll(kMsgUsuarioCadastrado, "%1", conta.AsString()), DBEdit1);
  EscreveCampo(DataSet, "NOME", conta);
}

}  // namespace epayments
