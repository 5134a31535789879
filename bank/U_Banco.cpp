#include "bank/U_Banco.h"

#include <memory>

#include "bank/U_BancoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace bank {

rtl::Guarded<TF_Banco> F_Banco;

namespace {

// Says why the bank cannot be stored, puts the clerk back on the edit at fault and stops the save
// with the typed values kept.
[[noreturn]] void Recusa(const std::string& mensagem, ui::WinControl* edit) {
  ui::MessageDlg(mensagem, ui::MsgDlgType::Error, ui::mbOK);
  if (edit && edit->CanFocus()) edit->SetFocus();
  throw rtl::EAbort();
}

bool CodigoJaCadastrado(const data::Field& codigo) {
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SetSQL("Select 1 from velor_fin.banco where codigo_banco = :codigo");
  q->ParamByName("codigo").SetValue(codigo.Value());
  q->Open();
  return !q->IsEmpty();
}

}  // namespace

TF_Banco::TF_Banco(rtl::Component* owner) : TF_EntryGrid5(owner) {
  stored_forms::U_Banco::Load(*this);
  MainTable = Q_MainTable;
}

TF_Banco::~TF_Banco() {
  if (F_Banco.get() == this) F_Banco = nullptr;
}

void TF_Banco::FormCreate(rtl::Component*) {
  F_BancoDetalhe = ui::CreateForm<TF_BancoDetalhe>(this, *this);
}

void TF_Banco::B_NovoClick(rtl::Component*) { F_BancoDetalhe->NovoRegistro(*MainTable); }

void TF_Banco::B_AlteraClick(rtl::Component* Sender) {
  EntryGridBase::B_AlteraClick(Sender);
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  F_BancoDetalhe->AlteraRegistro(*MainTable);
}

void TF_Banco::B_ExcluiClick(rtl::Component* Sender) {
  EntryGridBase::B_ExcluiClick(Sender);
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  F_BancoDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_Banco::B_LocalizaClick(rtl::Component* Sender) {
  TF_EntryGrid5::B_LocalizaClick(Sender);
  MainTable->Close();
  MainTable->Open();
}

void TF_Banco::B_PrintClick(rtl::Component* Sender) {
  Grid = DBGrid1;
  TF_EntryGrid5::B_PrintClick(Sender);
}

void TF_Banco::DBGrid1TitleClick(ui::DBGridColumn& Column) { CliqueTitulo(Column); }

// A bank needs its number and its name, and a number no other bank has; the key would refuse the
// duplicate too, but only in the server's words.
void TF_Banco::ConfereBanco(data::DataSet& DataSet) {
  TF_BancoDetalhe* d = F_BancoDetalhe;
  const data::Field& codigo = DataSet.FieldByName("CODIGO_BANCO");
  if (codigo.IsNull()) Recusa(kMsgInformeCodigoBanco, d ? d->DBEdit1 : nullptr);
  if (rtl::Trim(DataSet.FieldByName("NOME").AsString()).empty()) Recusa(kMsgInformeNomeBanco, d ? d->DBEdit2 : nullptr);
  const rtl::Variant antigo = codigo.OldValue();
  const bool novoNumero = DataSet.State() == data::DataSetState::Insert || antigo.IsNull() ||
                          antigo.AsDouble() != codigo.AsFloat();
  if (novoNumero && CodigoJaCadastrado(codigo))
    Recusa(rtl::ReplaceAll(kMsgBancoJaCadastrado, "%1", codigo.AsString()), d ? d->DBEdit1 : nullptr);
}

// The default account is the account of that number among this bank's agencies' accounts; an
// emptied number clears it, an unknown one leaves it as it was.
void TF_Banco::MainTableBeforePost(data::DataSet& DataSet) {
  ConfereBanco(DataSet);
  data::Field& numero = DataSet.FieldByName("NUMERO_CONTA");
  data::Field& conta = DataSet.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
  const std::string texto = rtl::Trim(numero.AsString());
  if (texto.empty()) {
    conta.Clear();
    return;
  }
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SetSQL(
      "Select sequencial_conta_corrente from velor_fin.conta_corrente \r\n"
      "Where numero_conta = :conta\r\n"
      "  and sequencial_agencia in (select sequencial_agencia from velor_fin.agencia where codigo_banco = :banco)");
  q->ParamByName("conta").SetAsString(texto);
  q->ParamByName("banco").SetValue(DataSet.FieldByName("CODIGO_BANCO").Value());
  q->Open();
  if (!q->IsEmpty()) conta.SetValue(q->Fields(0)->Value());
}

void TF_Banco::MainTableUpdateRecord(data::DataSet& DataSet, data::UpdateKind UpdateKind,
                                     data::UpdateAction& UpdateAction) {
  const data::Field& codigo = DataSet.FieldByName("CODIGO_BANCO");
  const rtl::Variant antigo = codigo.OldValue();
  if (UpdateKind == data::UpdateKind::Modify && !antigo.IsNull() && !codigo.IsNull() &&
      antigo.AsDouble() != codigo.AsFloat()) {
    // Inside the save's transaction: a bank that cannot take the number takes the move back with it.
    data::Query q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SetSQL("UPDATE VELOR_FIN.CONFIG_BOLETO SET CODIGO_BANCO = :NOVO WHERE CODIGO_BANCO = :ANTIGO");
    q.ParamByName("NOVO").SetValue(codigo.Value());
    q.ParamByName("ANTIGO").SetValue(antigo);
    q.ExecSQL();
  }
  UPD_MainTable->Apply(UpdateKind);
  UpdateAction = data::UpdateAction::Applied;
}

void AbreCadastroBancos(rtl::Component* owner) {
  auto* f = ui::CreateForm<TF_Banco>(owner);
  F_Banco = f;
  try {
    f->ShowModal();
  } catch (...) {
    f->Release();
    throw;
  }
  f->Release();
}

}  // namespace bank
