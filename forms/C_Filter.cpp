/*
 * Loads a dialog from its stored layout; both buttons just close it, and neither sets a modal
 * result here.
 */
#include "forms/C_Filter.h"

namespace forms {

TFilter::TFilter(rtl::Component* owner) : ui::Form(owner) { stored_forms::C_Filter::Load(*this); }

void TFilter::B_OKClick(rtl::Component*) { Close(); }
void TFilter::B_CancelaClick(rtl::Component*) { Close(); }
void TFilter::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterSingleForm5); }

}  // namespace forms
