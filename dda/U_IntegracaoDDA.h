#pragma once
// The DDA integration window: the bills the banks announced against the company, imported from
// their return files and linked to open payable titles. Its content comes with the DDA import.

#include <string>

#include "forms/C_Consult_Form5.h"
#include "platform/rtl/Component.h"

namespace dda {

class TF_IntegracaoDDA : public forms::TF_Consult_Form5 {
 public:
  explicit TF_IntegracaoDDA(rtl::Component* owner);
  std::string ClassName() const override { return "TF_IntegracaoDDA"; }

 protected:
  static const ui::Bindings& Ligacoes();
};

// The window that the last call of Ex_F_IntegracaoDDA created; null once it is gone. The window's
// own code uses the window itself, never this variable, so that two open windows stay apart.
extern rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

// The entry point: a new window owned by the application object, shown by ExibeFormulario
// (Modal non-zero: modally, then freed).
void Ex_F_IntegracaoDDA(void* Reservado, int Modal);

}  // namespace dda
