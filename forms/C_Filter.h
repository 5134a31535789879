#pragma once
// Small modal parameter dialog with OK and Cancel; the derived window decides what the choice means.

#include <string>

#include "forms/C_Form.h"
#include "forms/C_Filter.form.h"

namespace forms {

class TFilter : public ui::Form, public stored_forms::C_Filter::Members {
 public:
  explicit TFilter(rtl::Component* owner);
  std::string ClassName() const override { return "TFilter"; }

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void FormKeyPress(rtl::Component* Sender, ui::Char& Key);

};

}  // namespace forms
