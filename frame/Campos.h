#pragma once
// What the windows ask of a field and how they refuse an entry, written once for every unit.

#include <string>

#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

namespace ui {
class WinControl;
}

namespace frame {

// The field's number; null reads as zero.
double Numero(const data::Field& f);

// Null, or nothing but blanks.
bool Vazio(const data::Field& f);

// The message, the focus on foco when it can take it, and a silent abort: the operation ends and
// keeps what the person typed.
[[noreturn]] void Recusa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Error,
                         ui::WinControl* foco = nullptr);

}  // namespace frame
