/*
 * Hands the base its Enter mode, then loads its own layout.
 */
#include "forms/C_Form5.h"

namespace forms {

TF_Single_Form5::TF_Single_Form5(rtl::Component* owner) : SimpleWindow(owner, kEnterSingleForm5) {
  stored_forms::C_Form5::Load(*this);
}

}  // namespace forms
