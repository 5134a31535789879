#pragma once
// A lookup: a code edit with its search button. The button (or F3 in the edit) opens a search
// dialog, writes the chosen code into the edit and runs the edit's exit step; the exit step looks
// the code up and shows its name, or refuses it with a message and a silent abort that keeps the
// focus in the edit. An empty code is accepted and clears the name.

#include <functional>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"

namespace forms {

class TLookup : public rtl::Component {
 public:
  // Binds itself to the edit's exit and key-down steps and to the button's click.
  TLookup(rtl::Component* owner, ui::CustomEdit* edit, ui::SpeedButton* button);
  std::string ClassName() const override { return "TLookup"; }

  // Opens the search; the chosen code, or Null when the user cancelled.
  std::function<rtl::Variant()> Pesquisa;
  // The look-up: "SELECT " + CampoNome + " FROM " + Tabela + " WHERE " + CampoChave + " = :CODIGO",
  // then "AND (" + CondicaoExtra + ")" when there is one; the code is bound, never written in.
  std::string Tabela, CampoChave, CampoNome, CondicaoExtra;
  // The refusal of a code that the look-up does not find.
  std::string MensagemNaoEncontrado;
  ui::MsgDlgType TipoMensagem = ui::MsgDlgType::Warning;
  // Shows the name (a label or an edit), when set.
  ui::Control* Nome = nullptr;
  // Runs after a code was accepted, with its name (Null for an empty code).
  std::function<void(const rtl::Variant& nome)> OnAceito;

  // The name of the code accepted last (Null when it was empty).
  const rtl::Variant& NomeAceito() const { return nomeAceito_; }
  // The exit step: looks the edit's code up (raises the silent abort after the refusal).
  void Valida();

  void ButtonClick(rtl::Component* Sender);
  void EditExit(rtl::Component* Sender);
  void EditKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 protected:
  void Notification(rtl::Component* gone) override;

 private:
  ui::CustomEdit* edit_;
  ui::SpeedButton* button_;
  rtl::Variant nomeAceito_ = rtl::Variant::Null();
};

}  // namespace forms
