/*
 * Calls DeclaraColunas before loading the stored layout; the button's handler simply closes the
 * window.
 */
#include "forms/C_Global_Form.h"
#include "frame/Colunas.h"

namespace forms {

TF_Global_Form::TF_Global_Form(rtl::Component* owner) : ui::Form(owner) {
  frame::DeclaraColunas();
  stored_forms::C_Global_Form::Load(*this);
}

void TF_Global_Form::B_SairClick(rtl::Component*) { Close(); }

}  // namespace forms
