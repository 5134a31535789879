#include "forms/C_Global_Form5.h"

namespace forms {

TF_Global_Form5::TF_Global_Form5(rtl::Component* owner) : ui::Form(owner) {
  stored_forms::C_Global_Form5::Load(*this);
}

}  // namespace forms
