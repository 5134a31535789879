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

// Whether the save brings the field's value: the row is new, or the value is not the one read.
bool Mudou(const data::Field& f);

// The message, the focus on foco when it can take it, and a silent abort: the operation ends and
// keeps what the person typed.
[[noreturn]] void Recusa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Error,
                         ui::WinControl* foco = nullptr);

// Rolls back the transaction the session's save runs in, with what it locked or wrote, before the
// person is told anything: no other desk waits on this one's message. The save's own frame then finds
// it ended, and the record stays in edit with what was typed.
void EncerraTransacao();

// Inside the transaction the session's save runs in, locks the natural key a check decides on (an
// invoice's number, a code) until that transaction ends: a desk saving the same key at once waits for
// this one's commit and then sees its row; other keys never wait. Outside a transaction, nothing.
void TravaNaTransacao(int tipo, const std::string& chave);

// Recusa for a check inside a save: the transaction ends first.
[[noreturn]] void RecusaForaDaTransacao(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Error,
                                        ui::WinControl* foco = nullptr);

}  // namespace frame
