/*
 * Builds a bare search form whose constructor sets its name, caption and client size.
 */
#include "forms/U_PesquisaGlobal5.h"

namespace forms {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::Component* owner) : Form(owner) { BuildForm(); }

void TF_PesquisaGlobal5::BuildForm() {
  SetName("F_PesquisaGlobal5");
  SetCaption("Pesquisa ");
  SetClientWidth(540);
  SetClientHeight(438);
}

}  // namespace forms
