/*
 * Builds a larger bare search dialog, its name, caption and client size set on construction.
 */
#include "forms/U_PesquisaGlobal2.h"

namespace forms {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::Component* owner) : Form(owner) { BuildForm(); }

void TF_PesquisaGlobal2::BuildForm() {
  SetName("F_PesquisaGlobal2");
  SetCaption("Pesquisa ");
  SetClientWidth(705);
  SetClientHeight(440);
}

}  // namespace forms
