#pragma once
// A key a person pressed, as Qt reports it, in the model's terms: the virtual key and shift state
// that go through Form::DispatchKey, or a typed character without a key of its own (an accented
// letter) that goes through Form::DispatchChar.

#include <Qt>

#include "platform/ui/Types.h"

class QString;

namespace ui::qt {

struct KeyStroke {
  Word Key = 0;            // 0: no key (see Ch)
  ShiftState Shift = ssNone;
  Char Ch = 0;             // a character to type on its own when Key is 0
  bool Empty() const { return Key == 0 && Ch == 0; }
};

ShiftState ShiftOf(Qt::KeyboardModifiers mods);
// The virtual key of a Qt key code (0 when the model has no such key).
Word VirtualKeyOf(int qtKey, bool keypad);
KeyStroke TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text);

}  // namespace ui::qt
