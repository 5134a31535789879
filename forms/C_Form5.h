#pragma once
// Simple window of the "5" family: a close button, Esc, and Enter as Tab except in memos.

#include <string>

#include "forms/C_Form.h"
#include "forms/C_Global_Form5.h"
#include "forms/C_Form5.form.h"

namespace forms {

class TF_Single_Form5 : public SimpleWindow<TF_Global_Form5>, public stored_forms::C_Form5::Members {
 public:
  explicit TF_Single_Form5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Single_Form5"; }
};

}  // namespace forms
