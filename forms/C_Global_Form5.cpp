#include "forms/C_Global_Form5.h"

namespace stored_forms {
extern const ui::StoredFormText C_Global_Form5;
}

namespace forms {

const ui::Bindings& TF_Global_Form5::Ligacoes() {
  using T = TF_Global_Form5;
  static const ui::Bindings b = ui::MakeBindings<T>(nullptr, {{"Panel_ToolBar", &T::Panel_ToolBar},
                                                             {"Panel_TopToolBar", &T::Panel_TopToolBar},
                                                             {"ToolBar1", &T::ToolBar1},
                                                             {"Bevel_Panel", &T::Bevel_Panel},
                                                             {"Panel_Separator_1", &T::Panel_Separator_1}});
  return b;
}

TF_Global_Form5::TF_Global_Form5(rtl::Component* owner) : ui::Form(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_Global_Form5, Ligacoes());
}

}  // namespace forms
