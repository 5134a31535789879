#include "forms/C_Form5.h"

namespace stored_forms {
extern const ui::StoredFormText C_Form5;
}

namespace forms {

TF_Single_Form5::TF_Single_Form5(rtl::Component* owner) : SimpleWindow(owner, kEnterSingleForm5) {
  ui::LoadStoredForm(*this, stored_forms::C_Form5, Ligacoes());
}

}  // namespace forms
