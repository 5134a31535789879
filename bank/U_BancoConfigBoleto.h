#pragma once
// The record dialog of one bank-slip layout row of F_BancoDetalhe's grid. Its field name must be a
// column of VELOR_FIN.TITULO_PAGAR: any other name is refused, on leaving the field and on saving.

#include <optional>
#include <string>

#include "bank/LeiauteBoleto.h"
#include "forms/C_DetailGrid5.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "bank/U_BancoConfigBoleto.form.h"

namespace bank {

class TF_BancoDetalhe;

inline constexpr const char* kMsgNomeCampoInvalido = "Nome de Campo Inválido!";

class TF_BancoConfigBoleto : public forms::TF_DetailGrid5, public stored_forms::U_BancoConfigBoleto::Members {
 public:
  TF_BancoConfigBoleto(rtl::Component* owner, TF_BancoDetalhe& banco);
  ~TF_BancoConfigBoleto() override;
  std::string ClassName() const override { return "TF_BancoConfigBoleto"; }

  // A save refused for the field name: the message (unless leaving the field has just shown it
  // for this name) and the focus on the field.
  void RecusaNomeCampo();
  // A save refused for where the field lies: the message and the focus on the box it names.
  void RecusaPosicao(const std::string& mensagem, CaixaDoPedaco caixa);

  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void DBEdit2Exit(rtl::Component* Sender);
  void DBEdit2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void B_CampoClick(rtl::Component* Sender);

 protected:

 private:
  void FocaCampo();
  TF_BancoDetalhe& banco_;
  std::optional<std::string> avisado_;  // the name the field's exit step has just refused
};

extern rtl::Guarded<TF_BancoConfigBoleto> F_BancoConfigBoleto;

}  // namespace bank
