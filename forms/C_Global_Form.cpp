#include "forms/C_Global_Form.h"

namespace stored_forms {
extern const ui::StoredFormText C_Global_Form;
}

namespace forms {

ToolStrip BuildToolStrip(ui::Form& form) {
  ToolStrip t;
  t.Panel_ToolBar = new ui::Panel(&form);
  t.Panel_ToolBar->SetName("Panel_ToolBar");
  t.Panel_ToolBar->SetParent(&form);
  t.Panel_ToolBar->SetAlign(ui::Align::Top);
  t.Panel_ToolBar->SetHeight(37);
  t.Panel_ToolBar->SetColor(ui::clWhite);
  t.Panel_ToolBar->SetBevelOuter(ui::PanelBevel::None);
  t.Panel_ToolBar->SetCaption("");

  t.Panel_TopToolBar = new ui::Panel(&form);
  t.Panel_TopToolBar->SetName("Panel_TopToolBar");
  t.Panel_TopToolBar->SetParent(t.Panel_ToolBar);
  t.Panel_TopToolBar->SetAlign(ui::Align::Top);
  t.Panel_TopToolBar->SetHeight(5);
  t.Panel_TopToolBar->SetColor(ui::clWhite);
  t.Panel_TopToolBar->SetBevelOuter(ui::PanelBevel::None);
  t.Panel_TopToolBar->SetCaption("");

  t.ToolBar1 = new ui::ToolBar(&form);
  t.ToolBar1->SetName("ToolBar1");
  t.ToolBar1->SetParent(t.Panel_ToolBar);
  t.ToolBar1->SetAlign(ui::Align::Client);
  t.ToolBar1->SetColor(ui::clWhite);
  t.ToolBar1->SetButtonWidth(70);
  t.ToolBar1->SetButtonHeight(26);
  t.ToolBar1->SetFlat(true);
  t.ToolBar1->SetShowCaptions(true);

  t.Bevel_Panel = new ui::Bevel(&form);
  t.Bevel_Panel->SetName("Bevel_Panel");
  t.Bevel_Panel->SetParent(t.Panel_ToolBar);
  t.Bevel_Panel->SetAlign(ui::Align::Bottom);
  t.Bevel_Panel->SetHeight(2);
  t.Bevel_Panel->SetShape(ui::BevelShape::BottomLine);
  return t;
}

ui::SpeedButton* NovoBotaoToolBar(ui::Form& form, ui::ToolBar* toolBar, const char* name, const char* caption,
                                  const char* hint, bool glyphTop) {
  auto* b = new ui::SpeedButton(&form);
  b->SetName(name);
  b->SetCaption(caption);
  b->SetHint(hint);
  b->SetShowHint(true);
  b->SetFontBold(true);
  b->SetFontColor(ui::clNavy);
  b->SetFlat(true);
  if (glyphTop) b->SetLayout(ui::ButtonLayout::GlyphTop);
  toolBar->Append(b);
  return b;
}

ui::ToolButton* NovoDivisorToolBar(ui::Form& form, ui::ToolBar* toolBar, const char* name) {
  auto* d = new ui::ToolButton(&form);
  d->SetName(name);
  d->SetStyle(ui::ToolButtonStyle::Divider);
  d->SetWidth(8);
  toolBar->Append(d);
  return d;
}

const ui::Bindings& TF_Global_Form::Ligacoes() {
  using T = TF_Global_Form;
  static const ui::Bindings b = ui::MakeBindings<T>(nullptr, {{"Panel_ToolBar", &T::Panel_ToolBar},
                                                             {"Panel_TopToolBar", &T::Panel_TopToolBar},
                                                             {"ToolBar1", &T::ToolBar1},
                                                             {"Bevel_Panel", &T::Bevel_Panel},
                                                             {"B_SairClick", &T::B_SairClick}});
  return b;
}

TF_Global_Form::TF_Global_Form(rtl::Component* owner) : ui::Form(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_Global_Form, Ligacoes());
}

void TF_Global_Form::B_SairClick(rtl::Component*) { Close(); }

}  // namespace forms
