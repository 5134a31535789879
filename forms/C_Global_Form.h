#pragma once
// Toolbar root of the "2" family: a white tool strip at the top that derived windows fill.

#include <string>

#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/forms/StoredForm.h"

namespace forms {

class TF_Global_Form : public ui::Form {
 public:
  explicit TF_Global_Form(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Global_Form"; }

  ui::Panel* Panel_ToolBar;
  ui::Panel* Panel_TopToolBar;
  ui::ToolBar* ToolBar1;
  ui::Bevel* Bevel_Panel;

  void B_SairClick(rtl::Component* Sender);

  static const ui::Bindings& Ligacoes();
};

}  // namespace forms
