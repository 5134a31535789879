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

// The tool strip both families share: Panel_ToolBar (white, top, 37 high) holding Panel_TopToolBar,
// ToolBar1 (white, buttons 70 by 26) and Bevel_Panel.
struct ToolStrip {
  ui::Panel* Panel_ToolBar;
  ui::Panel* Panel_TopToolBar;
  ui::ToolBar* ToolBar1;
  ui::Bevel* Bevel_Panel;
};
ToolStrip BuildToolStrip(ui::Form& form);
// Builds the strip on a window that keeps its parts in members of the same names.
template <class Window>
void IniciaToolStrip(Window& form) {
  ToolStrip t = BuildToolStrip(form);
  form.Panel_ToolBar = t.Panel_ToolBar;
  form.Panel_TopToolBar = t.Panel_TopToolBar;
  form.ToolBar1 = t.ToolBar1;
  form.Bevel_Panel = t.Bevel_Panel;
}

// A speed button of the tool strip (bold navy caption, flat, hint shown), appended to the bar.
ui::SpeedButton* NovoBotaoToolBar(ui::Form& form, ui::ToolBar* toolBar, const char* name, const char* caption,
                                  const char* hint, bool glyphTop = true);
// A divider between groups of buttons, appended to the bar.
ui::ToolButton* NovoDivisorToolBar(ui::Form& form, ui::ToolBar* toolBar, const char* name);

}  // namespace forms
