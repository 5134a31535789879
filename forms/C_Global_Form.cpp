#include "forms/C_Global_Form.h"

namespace stored_forms {
extern const ui::StoredFormText C_Global_Form;
}

namespace forms {

const ui::Bindings& TF_Global_Form::Ligacoes() {
  using T = TF_Global_Form;
  static const ui::Bindings b = ui::MakeBindings<T>(nullptr, {{"Panel_ToolBar", &T::Panel_ToolBar},
                                                             {"Panel_TopToolBar", &T::Panel_TopToolBar},
                                                             {"ToolBar1", &T::ToolBar1},
                                                             {"Bevel_Panel", &T::Bevel_Panel},
                                                             {"B_SairClick", &T::B_SairClick}});
  return b;
}

TF_Global_Form::TF_Global_Form(rtl::Component* owner) : ui::Form(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_Global_Form, Ligacoes());
}

void TF_Global_Form::B_SairClick(rtl::Component*) { Close(); }

}  // namespace forms
