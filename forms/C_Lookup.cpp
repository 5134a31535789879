#include "forms/C_Lookup.h"

#include <memory>

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace forms {

TLookup::TLookup(rtl::Component* owner, ui::CustomEdit* edit, ui::SpeedButton* button)
    : Component(owner), edit_(edit), button_(button) {
  if (edit_) {
    FreeNotification(edit_);
    edit_->OnExit = ui::Method(this, &TLookup::EditExit);
    edit_->OnKeyDown = ui::Method(this, &TLookup::EditKeyDown);
  }
  if (button_) {
    FreeNotification(button_);
    button_->OnClick = ui::Method(this, &TLookup::ButtonClick);
  }
}

void TLookup::Notification(rtl::Component* gone) {
  Component::Notification(gone);
  if (gone == edit_) edit_ = nullptr;
  if (gone == button_) button_ = nullptr;
}

namespace {

// The key as the edit's kind reads it. A code is read as a whole number: one below 1 is a code the
// look-up does not find, told in the look-up's words; what no code can be is the reader's.
std::string ChaveDa(const ui::CustomEdit& edit) {
  data::EntryMark kind = ui::EntryMarkOf(edit);
  if (kind == data::EntryMark::Code) kind = data::EntryMark::Whole;
  return ui::ReadBox(edit, edit.Text(), kind);
}

}  // namespace

void TLookup::Valida() {
  if (!edit_) return;
  const std::string codigo = ChaveDa(*edit_);
  rtl::Variant nome = rtl::Variant::Null();
  if (!codigo.empty()) {
    auto q = std::make_unique<data::Query>();
    q->SetDatabaseName("Data_Base");
    q->SQL().Add("SELECT " + CampoNome + " FROM " + Tabela + " WHERE " + CampoChave + " = :CODIGO");
    if (!CondicaoExtra.empty()) q->SQL().Add("AND (" + CondicaoExtra + ")");
    q->ParamByName("CODIGO").SetAsString(codigo);
    q->Open();
    if (q->IsEmpty()) {
      if (Nome) Nome->SetText("");
      nomeAceito_ = rtl::Variant::Null();
      ui::MessageDlg(MensagemNaoEncontrado, TipoMensagem, ui::mbOK);
      rtl::Abort();
    }
    nome = q->Fields(0)->Value();
  }
  nomeAceito_ = nome;
  if (Nome) Nome->SetText(nome.IsNullOrEmpty() ? "" : nome.AsString());
  if (OnAceito) OnAceito(nome);
}

void TLookup::EditExit(rtl::Component*) { Valida(); }

void TLookup::ButtonClick(rtl::Component*) {
  if (!edit_ || !Pesquisa) return;
  const rtl::Variant codigo = Pesquisa();
  if (codigo.IsNullOrEmpty()) return;
  // The code as the edit reads it: into its field when it has one, else under the edit's own kind.
  auto* bound = dynamic_cast<ui::DataBound*>(edit_);
  if (data::Field* f = bound ? bound->Field() : nullptr) {
    bound->DataLink().BeginChange();
    ui::WriteEntry(*f, codigo);
  } else {
    edit_->SetText(ui::ReadBox(*edit_, codigo.AsString()));
  }
  try {
    Valida();
  } catch (const rtl::EAbort&) {
    if (edit_ && edit_->CanFocus() && !edit_->Focused()) edit_->SetFocus();
    throw;
  }
}

void TLookup::EditKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState Shift) {
  if (Key == ui::VK_F3 && Shift == ui::ssNone && button_ && button_->IsShowing() && button_->IsEffectivelyEnabled()) {
    Key = 0;
    button_->Click();
  }
}

}  // namespace forms
