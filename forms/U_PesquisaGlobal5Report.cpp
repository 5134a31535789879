/*
 * Builds a bare report search form, with name, caption and client size set once in the
 * constructor.
 */
#include "forms/U_PesquisaGlobal5Report.h"

namespace forms {

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::Component* owner) : Form(owner) { BuildForm(); }

void TF_PesquisaGlobal5Report::BuildForm() {
  SetName("F_PesquisaGlobal5Report");
  SetCaption("Pesquisa ");
  SetClientWidth(526);
  SetClientHeight(380);
}

}  // namespace forms
