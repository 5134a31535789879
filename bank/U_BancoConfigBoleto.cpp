/*
 * Edits one layout row through the current record of the owner dialog's Q_Config_Boleto, holding
 * no copy of the row itself. Leaving the name box checks the name against the table's columns, and
 * the search button fills it from the same list. The two Recusa methods serve a refused save by
 * showing the message and moving the focus. avisado_ links the exit check to the save, so that one
 * bad name is not reported twice in a row.
 */
#include "bank/U_BancoConfigBoleto.h"

#include "bank/LeiauteBoleto.h"
#include "bank/U_BancoDetalhe.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace bank {

rtl::Guarded<TF_BancoConfigBoleto> F_BancoConfigBoleto;

TF_BancoConfigBoleto::TF_BancoConfigBoleto(rtl::Component* owner, TF_BancoDetalhe& banco)
    : TF_DetailGrid5(owner), banco_(banco) {
  stored_forms::U_BancoConfigBoleto::Load(*this, &banco);
  DBRadioGroup1->Values().SetText("0\n1");
  SetActiveControl(DBEdit2);
  F_BancoConfigBoleto = this;
}

TF_BancoConfigBoleto::~TF_BancoConfigBoleto() {
  // Cleared only if it still points here, since a later dialog may have taken the pointer over.
  if (F_BancoConfigBoleto.get() == this) F_BancoConfigBoleto = nullptr;
}

void TF_BancoConfigBoleto::FocaCampo() {
  if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
}

void TF_BancoConfigBoleto::RecusaNomeCampo() {
  const std::string nome = banco_.Q_Config_Boleto->FieldByName("NOME_CAMPO").AsString();
  // The message is skipped only when the exit step has just shown it for this same name. The mark
  // is then dropped, so the next refused save speaks again.
  if (avisado_ != nome) ui::MessageDlg(kMsgNomeCampoInvalido, ui::MsgDlgType::Error, ui::mbOK);
  avisado_.reset();
  FocaCampo();
}

void TF_BancoConfigBoleto::RecusaPosicao(const std::string& mensagem, CaixaDoPedaco caixa) {
  ui::MessageDlg(mensagem, ui::MsgDlgType::Error, ui::mbOK);
  ui::WinControl* box = caixa == CaixaDoPedaco::Tamanho ? static_cast<ui::WinControl*>(DBEdit5) : DBEdit4;
  if (box->CanFocus()) box->SetFocus();
}

void TF_BancoConfigBoleto::FormClose(rtl::Component* Sender, ui::CloseAction& Action) {
  DetailGridBase::FormClose(Sender, Action);
  // The inherited step runs first because it may set Action to None; the grid's rows are reloaded
  // only when the window really closes.
  if (Action != ui::CloseAction::None) banco_.ReabreConfigBoleto();
}

void TF_BancoConfigBoleto::DBEdit2Exit(rtl::Component*) {
  data::Query& q = *banco_.Q_Config_Boleto;
  if (!q.Active()) return;
  const std::string nome = q.FieldByName("NOME_CAMPO").AsString();
  if (NomeDaColuna(nome, ColunasTituloPagar())) {
    avisado_.reset();
    return;
  }
  ui::MessageDlg(kMsgNomeCampoInvalido, ui::MsgDlgType::Error, ui::mbOK);
  avisado_ = nome;
  // Leaving the field: the refusal keeps the focus there. Run by the framework before a save or a
  // close (the focus already moved off): the save refuses the row itself, and the close must stay
  // possible.
  if (ActiveControl() == DBEdit2) throw rtl::EAbort();
  FocaCampo();
}

void TF_BancoConfigBoleto::DBEdit2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) B_Campo->Click();
}

void TF_BancoConfigBoleto::B_CampoClick(rtl::Component*) {
  FocaCampo();
  const rtl::Variant nome = frame::F_PesquisaGlobal5->Open(kSqlColunasTituloPagar, 1, 1, 1, forms::pgSingle, "");
  if (nome.IsNull()) return;
  data::Query& q = *banco_.Q_Config_Boleto;
  // The record must be in edit or insert state before a value is written to it; a row already
  // being edited keeps its state.
  if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert) q.Edit();
  ui::WriteEntry(q.FieldByName("NOME_CAMPO"), nome);
  // The picked name replaces the refused one, so the old warning no longer applies.
  avisado_.reset();
}

}  // namespace bank
