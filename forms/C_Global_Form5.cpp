#include "forms/C_Global_Form5.h"

namespace forms {

TF_Global_Form5::TF_Global_Form5(rtl::Component* owner) : ui::Form(owner) { BuildForm(); }

void TF_Global_Form5::BuildForm() {
  SetName("F_Global_Form5");
  SetCaption("<Inserir um Título>");
  SetBorderStyle(ui::BorderStyle::Single);
  SetPosition(ui::FormPosition::ScreenCenter);
  // A usable size for a window that gives none of its own; the derived windows set theirs.
  SetClientWidth(640);
  SetClientHeight(420);
  SetFontColor(ui::clWhite);
  IniciaToolStrip(*this);

  Panel_Separator_1 = new ui::Panel(this);
  Panel_Separator_1->SetName("Panel_Separator_1");
  Panel_Separator_1->SetCaption("");
  Panel_Separator_1->SetBevelOuter(ui::PanelBevel::None);
  Panel_Separator_1->SetColor(ui::clWhite);
  Panel_Separator_1->SetBounds(0, 0, 5, 26);
  ToolBar1->Append(Panel_Separator_1);
}

}  // namespace forms
