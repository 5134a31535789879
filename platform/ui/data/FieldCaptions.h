#pragma once
// The windows' answer to data::CaptionOf: the caption a person reads for a column, from the
// data-aware controls and grid columns of the windows open now (the active window first).

#include <string>
#include <string_view>

namespace data {
class DataSet;
}

namespace ui {

class Control;

// Installs the finder (idempotent); every data link does so when it is made.
void InstallFieldCaptions();

// The caption of the column on the windows open now; "" when none shows it. With a dataset, only
// controls over that dataset count. A key column no control shows is named by the control captioned
// as what it keys ("Conta Corrente" for SEQUENCIAL_CONTA_CORRENTE).
std::string FindFieldCaption(const data::DataSet* dataSet, std::string_view column);

// The text a person reads as the caption of a control: a check box's or radio group's own text,
// the label that names it as its focus control, else the label just above or to its left; a control
// with no label alone in a captioned container (a memo filling a tab sheet) takes that caption.
std::string CaptionOfControl(const Control& control);
// What a person calls a control: its caption as above, else the window's words for it, never its
// component's name: its hint ("Ir para a página ..." reads "Ir para a página"), else the caption of
// the nearest container that has one, the window's at the last.
std::string NameOfControl(const Control& control);

}  // namespace ui
