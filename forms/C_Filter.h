#pragma once
// Small modal parameter dialog with OK and Cancel; the derived window decides what the choice means.

#include <string>

#include "forms/C_Form.h"

namespace forms {

class TFilter : public ui::Form {
 public:
  explicit TFilter(rtl::Component* owner);
  std::string ClassName() const override { return "TFilter"; }

  ui::Panel* Panel_ToolBar;
  ui::Panel* Panel_TopToolBar;
  ui::ToolBar* ToolBar1;
  ui::Bevel* Bevel_Panel;
  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void FormKeyPress(rtl::Component* Sender, ui::Char& Key);

  static const ui::Bindings& Ligacoes();
};

}  // namespace forms
