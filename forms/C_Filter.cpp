#include "forms/C_Filter.h"

namespace forms {

TFilter::TFilter(rtl::Component* owner) : ui::Form(owner) { BuildForm(); }

void TFilter::BuildForm() {
  SetName("Filter");
  SetCaption("Filter");
  SetBorderStyle(ui::BorderStyle::Single);
  SetPosition(ui::FormPosition::ScreenCenter);
  SetKeyPreview(true);
  IniciaToolStrip(*this);

  B_OK = NovoBotaoToolBar(*this, ToolBar1, "B_OK", "&OK", "", false);
  B_Cancela = NovoBotaoToolBar(*this, ToolBar1, "B_Cancela", "&Cancela", "", false);

  B_OK->OnClick = ui::Method(this, &TFilter::B_OKClick);
  B_Cancela->OnClick = ui::Method(this, &TFilter::B_CancelaClick);
  OnKeyPress = ui::Method(this, &TFilter::FormKeyPress);
}

void TFilter::B_OKClick(rtl::Component*) { Close(); }
void TFilter::B_CancelaClick(rtl::Component*) { Close(); }
void TFilter::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterSingleForm5); }

}  // namespace forms
