#pragma once
// Toolbar root of the "5" family: the stored layout only.

#include <string>

#include "forms/C_Global_Form.h"

namespace forms {

class TF_Global_Form5 : public ui::Form {
 public:
  explicit TF_Global_Form5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Global_Form5"; }

  ui::Panel* Panel_ToolBar;
  ui::Panel* Panel_TopToolBar;
  ui::ToolBar* ToolBar1;
  ui::Bevel* Bevel_Panel;
  ui::Panel* Panel_Separator_1;

  static const ui::Bindings& Ligacoes();
};

}  // namespace forms
