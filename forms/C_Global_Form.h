#pragma once
// Toolbar root of the "2" family: a white tool strip at the top that derived windows fill.

#include <string>

#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "forms/C_Global_Form.form.h"

namespace forms {

class TF_Global_Form : public ui::Form, public stored_forms::C_Global_Form::Members {
 public:
  explicit TF_Global_Form(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Global_Form"; }

  void B_SairClick(rtl::Component* Sender);

};

}  // namespace forms
