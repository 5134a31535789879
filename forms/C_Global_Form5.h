#pragma once
// Toolbar root of the "5" family: the stored layout only.

#include <string>

#include "forms/C_Global_Form.h"
#include "forms/C_Global_Form5.form.h"

namespace forms {

class TF_Global_Form5 : public ui::Form, public stored_forms::C_Global_Form5::Members {
 public:
  explicit TF_Global_Form5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Global_Form5"; }

};

}  // namespace forms
