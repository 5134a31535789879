#pragma once
// A user of electronic payment and the user's five rights, edited on the parameter window's
// Q_Usuario_Pagamento.

#include <string>

#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "forms/C_DetailGrid2.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.form.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico;

class TF_Parametro_Pagamento_Eletronico_Detalhe : public forms::TF_DetailGrid2, public stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe::Members {
 public:
  // owner: the parameter window, whose DS_Usuario_Pagamento the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_Detalhe"; }

  void b_usuarioClick(rtl::Component* Sender);
  void EditKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 protected:

 private:
  TF_Parametro_Pagamento_Eletronico* janela_;
  TeclaPesquisa f3_;
};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

}  // namespace epayments
