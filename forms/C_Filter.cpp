#include "forms/C_Filter.h"

namespace stored_forms {
extern const ui::StoredFormText C_Filter;
}

namespace forms {

const ui::Bindings& TFilter::Ligacoes() {
  using T = TFilter;
  static const ui::Bindings b = ui::MakeBindings<T>(nullptr, {{"Panel_ToolBar", &T::Panel_ToolBar},
                                                             {"Panel_TopToolBar", &T::Panel_TopToolBar},
                                                             {"ToolBar1", &T::ToolBar1},
                                                             {"Bevel_Panel", &T::Bevel_Panel},
                                                             {"B_OK", &T::B_OK},
                                                             {"B_Cancela", &T::B_Cancela},
                                                             {"B_OKClick", &T::B_OKClick},
                                                             {"B_CancelaClick", &T::B_CancelaClick},
                                                             {"FormKeyPress", &T::FormKeyPress}});
  return b;
}

TFilter::TFilter(rtl::Component* owner) : ui::Form(owner) { ui::LoadStoredForm(*this, stored_forms::C_Filter, Ligacoes()); }

void TFilter::B_OKClick(rtl::Component*) { Close(); }
void TFilter::B_CancelaClick(rtl::Component*) { Close(); }
void TFilter::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterSingleForm5); }

}  // namespace forms
