/*
 * Turns a key event's Qt code, modifiers and text into the one KeyStroke the model takes.
 * TranslateKey tries the typed text first and accepts a key found for it only if that key types
 * the same character back; otherwise the character travels alone. Keys held with Ctrl or Alt, and
 * those without printable text, go by their Qt code through VirtualKeyOf, with the modifiers from
 * ShiftOf.
 */
#include "platform/ui/qt/Keys.h"

#include <QList>
#include <QString>

namespace ui::qt {

ShiftState ShiftOf(Qt::KeyboardModifiers mods) {
  ShiftState s = ssNone;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (mods & Qt::AltModifier) s |= ssAlt;
  return s;
}

// Qt codes name the character, so a pair such as comma and less gives one virtual key and the
// shift state must come separately. With keypad set, Key_5 gives VK_NUMPAD0 + 5, else '5'.
Word VirtualKeyOf(int k, bool keypad) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<Word>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return static_cast<Word>(keypad ? VK_NUMPAD0 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period:
    case Qt::Key_Greater: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    default: return 0;
  }
}

KeyStroke TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  KeyStroke ks;
  ShiftState shift = ShiftOf(mods);
  // A printable character typed without Ctrl or Alt is what the person meant, whatever the layout:
  // it goes as the key that types it on the model's keyboard, or on its own when there is none.
  if (!(shift & (ssCtrl | ssAlt)) && !text.isEmpty()) {
    const QList<uint> cps = text.toUcs4();
    Char ch = cps.isEmpty() ? 0 : static_cast<Char>(cps.front());
    // Enter, Backspace and Delete can carry 13, 8 and 127 as text; these go on to the key code
    // below.
    if (ch >= 32 && ch != 127) {
      ShiftState need = ssNone;
      Word key = CharToKey(ch, need);
      if (key != 0 && KeyToChar(key, need) == ch) {
        ks.Key = key;
        // The shift state the model's keyboard needs for this character, which may differ from the
        // one held.
        ks.Shift = need;
      } else {
        ks.Ch = ch;
      }
      return ks;
    }
  }
  ks.Key = VirtualKeyOf(qtKey, mods & Qt::KeypadModifier);
  ks.Shift = shift;
  // Tab and Backtab share VK_TAB, so only the shift bit keeps the backward direction.
  if (qtKey == Qt::Key_Backtab) ks.Shift |= ssShift;
  return ks;
}

}  // namespace ui::qt
