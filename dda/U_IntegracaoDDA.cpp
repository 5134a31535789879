#include "dda/U_IntegracaoDDA.h"

#include "frame/U_Library.h"
#include "platform/ui/Application.h"

namespace stored_forms {
extern const ui::StoredFormText U_IntegracaoDDA;
}

namespace dda {

rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

const ui::Bindings& TF_IntegracaoDDA::Ligacoes() {
  static const ui::Bindings b = ui::MakeBindings<TF_IntegracaoDDA>(&TF_Consult_Form5::Ligacoes(), {});
  return b;
}

TF_IntegracaoDDA::TF_IntegracaoDDA(rtl::Component* owner) : TF_Consult_Form5(owner) {
  ui::LoadStoredForm(*this, stored_forms::U_IntegracaoDDA, Ligacoes());
  frame::NomeiaJanela(*this, "F_IntegracaoDDA");
}

void Ex_F_IntegracaoDDA(void*, int Modal) {
  ui::App().CreateForm(F_IntegracaoDDA);
  frame::ExibeFormulario(F_IntegracaoDDA.get(), Modal != 0);
}

}  // namespace dda
