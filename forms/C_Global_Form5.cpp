/*
 * Runs DeclaraColunas first, then loads the stored layout into the window.
 */
#include "forms/C_Global_Form5.h"
#include "frame/Colunas.h"

namespace forms {

TF_Global_Form5::TF_Global_Form5(rtl::Component* owner) : ui::Form(owner) {
  frame::DeclaraColunas();
  stored_forms::C_Global_Form5::Load(*this);
}

}  // namespace forms
