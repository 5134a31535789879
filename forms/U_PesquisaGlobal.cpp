/*
 * Builds a bare search dialog whose constructor sets its name, caption and client size.
 */
#include "forms/U_PesquisaGlobal.h"

namespace forms {

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::Component* owner) : Form(owner) { BuildForm(); }

void TF_PesquisaGlobal::BuildForm() {
  SetName("F_PesquisaGlobal");
  SetCaption("Pesquisa ");
  SetClientWidth(426);
  SetClientHeight(336);
}

}  // namespace forms
