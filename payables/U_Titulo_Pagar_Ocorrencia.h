#pragma once
// The viewer of one occurrence's whole note, filled by its caller and shown modally.

#include <string>

#include "forms/C_Form5.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.form.h"

namespace payables {

class TF_Titulo_Pagar_Ocorrencia : public forms::TF_Single_Form5,
                                   public stored_forms::U_Titulo_Pagar_Ocorrencia::Members {
 public:
  explicit TF_Titulo_Pagar_Ocorrencia(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Titulo_Pagar_Ocorrencia"; }
  void FormCreate(rtl::Component* Sender);
};

}  // namespace payables
