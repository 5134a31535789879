#include "dda/U_IntegracaoDDA.h"

#include "frame/U_Library.h"
#include "platform/ui/Application.h"

namespace dda {

rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

TF_IntegracaoDDA::TF_IntegracaoDDA(rtl::Component* owner) : TF_Consult_Form5(owner) { BuildForm(); }

void TF_IntegracaoDDA::BuildForm() {
  frame::NomeiaJanela(*this, "F_IntegracaoDDA");
  SetCaption("Integração DDA");
  SetClientWidth(1000);
  SetClientHeight(600);
}

void Ex_F_IntegracaoDDA(void*, int Modal) {
  ui::App().CreateForm(F_IntegracaoDDA);
  frame::ExibeFormulario(F_IntegracaoDDA.get(), Modal != 0);
}

}  // namespace dda
