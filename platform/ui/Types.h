#pragma once
// Value types of the window layer: colours, cursors, alignment, modal results, key codes and
// shift states, numbered as the original platform numbers them (the system's code compares them).

#include <cstdint>
#include <functional>
#include <string>

namespace rtl {
class Component;
}

namespace ui {

// ---- Colours: 0x00BBGGRR for plain colours; system colours carry the high bit and an index.
using Color = int32_t;
constexpr Color RGB(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
constexpr Color clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr Color clSystemColor = static_cast<Color>(0xFF000000);
constexpr Color clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                clMenu = clSystemColor | 4, clWindow = clSystemColor | 5, clWindowFrame = clSystemColor | 6,
                clMenuText = clSystemColor | 7, clWindowText = clSystemColor | 8,
                clCaptionText = clSystemColor | 9, clHighlight = clSystemColor | 13,
                clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                clBtnText = clSystemColor | 18, clInfoText = clSystemColor | 23, clInfoBk = clSystemColor | 24;
constexpr Color clNone = 0x1FFFFFFF, clDefault = 0x20000000;
// The RGB a colour shows as (system colours as a classic Windows desktop paints them).
Color ColorToRGB(Color c);
// "clWhite", "clMenu", ... or "$00BBGGRR"; the inverse accepts both forms (raises EConvertError).
std::string ColorToString(Color c);
Color StringToColor(const std::string& s);

// ---- Cursors (negative numbers are the stock shapes).
using Cursor = int;
constexpr Cursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                 crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                 crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                 crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                 crSizeAll = -22;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class Alignment { LeftJustify, RightJustify, Center };

// ---- Modal results.
using ModalResult = int;
constexpr ModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                      mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;
std::string ModalResultName(ModalResult r);  // "OK", "Cancel", "Yes", "No", ... ("" for mrNone)
ModalResult ModalResultFromName(const std::string& name);  // case-insensitive; mrNone when unknown

// ---- Keys: virtual key codes and the shift state.
using Word = uint16_t;
using Char = char32_t;  // a typed character (a Unicode code point; control characters below 32)
using ShiftState = uint8_t;
constexpr ShiftState ssNone = 0, ssShift = 1, ssAlt = 2, ssCtrl = 4;

constexpr Word VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
               VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
               VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45,
               VK_DELETE = 46, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
               VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
               VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
               VK_F11 = 0x7A, VK_F12 = 0x7B, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
               VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF;

// A shortcut: the key code in the low byte, scShift/scCtrl/scAlt above it (0: none).
using ShortCut = uint16_t;
constexpr ShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
constexpr ShortCut MakeShortCut(Word key, ShiftState shift) {
  return static_cast<ShortCut>((key & 0xFF) | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                               ((shift & ssAlt) ? scAlt : 0));
}
// "Esc", "Enter", "F3", "Ctrl+S", "Shift+Ctrl+Del", "Alt+F4", "Ins"/"Insert", "Del"/"Delete", ...
// (any letter case). Raises EConvertError on text that names no key; "" gives scNone.
ShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(ShortCut sc);  // the canonical form: "Ctrl+S", "Esc", "Enter", "F3"
// Splits a key text such as "Ctrl+S" into the key and the shift state (raises EConvertError).
void ParseKey(const std::string& text, Word& key, ShiftState& shift);
// The character a key gives when typed with 'shift' (US layout; Ctrl+letter gives its control
// character; Alt gives none; keys that type nothing give 0).
Char KeyToChar(Word key, ShiftState shift);
// The key that types a character, when there is one (0 otherwise), and the shift it needs.
Word CharToKey(Char ch, ShiftState& shift);

// What became of a key a person pressed (Form::DispatchKey, ui::User::Key), for a presenter that
// gives what the model left alone back to its widget.
struct KeyResult {
  // Something took the key: a menu shortcut, a dialog key (Tab, Enter, Esc, an Alt accelerator,
  // Alt+F4), a key down step that set it to 0, or a key press handler that set its character to 0.
  bool Consumed = false;
  // The character that reached the control's own typing after the key press handlers (0: none).
  Char Typed = 0;
};

// The character after '&' in a caption ("&Sair" gives 'S'; "&&" is a literal ampersand), upper case; 0 when none.
Char AcceleratorOf(const std::string& caption);
// The caption without its accelerator marks ("&Sair" gives "Sair", "A && B" gives "A & B").
std::string StripHotkey(const std::string& caption);

// UTF-8 helpers for typed text.
std::string CharToUtf8(Char ch);
std::u32string Utf8ToU32(const std::string& s);
std::string U32ToUtf8(const std::u32string& s);

// ---- Event types. Handlers are plain, assignable values; Sender is the component that raised the event.
using NotifyEvent = std::function<void(rtl::Component* Sender)>;
using KeyEvent = std::function<void(rtl::Component* Sender, Word& Key, ShiftState Shift)>;
using KeyPressEvent = std::function<void(rtl::Component* Sender, Char& Key)>;
using CanChangeEvent = std::function<void(rtl::Component* Sender, bool& AllowChange)>;

// Binds a member function as an event handler, as a stored form binds handlers by name:
//   B_Sair->OnClick = ui::Method(this, &TF_Single_Form::B_SairClick);
// A virtual member dispatches to the most derived window's version.
template <class O, class T, class R, class... A>
auto Method(O* object, R (T::*member)(A...)) {
  T* target = static_cast<T*>(object);
  return [target, member](A... args) -> R { return (target->*member)(std::forward<A>(args)...); };
}

}  // namespace ui
