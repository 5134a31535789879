#pragma once
// An INSS payment code, edited on the parameter window's Q_ParametroPagamentoINSS.

#include <string>

#include "forms/C_DetailGrid2.h"
#include "platform/ui/data/DBControls.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.form.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico_INSS : public forms::TF_DetailGrid2, public stored_forms::U_Parametro_Pagamento_Eletronico_INSS::Members {
 public:
  // owner: the parameter window, whose DS_ParametroPagamentoINSS the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_INSS"; }

};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

}  // namespace epayments
