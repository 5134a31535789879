#pragma once
// An INSS payment code, edited on the parameter window's Q_ParametroPagamentoINSS.

#include <string>

#include "forms/C_DetailGrid2.h"
#include "platform/ui/data/DBControls.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico_INSS : public forms::TF_DetailGrid2 {
 public:
  // owner: the parameter window, whose DS_ParametroPagamentoINSS the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_INSS"; }

  ui::DBEdit* DBEdit1;
  ui::DBEdit* DBEdit2;

 protected:
  static const ui::Bindings& Ligacoes();
};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

}  // namespace epayments
