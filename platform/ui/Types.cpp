/*
 * Converts the window layer's values to and from text: colours, modal results, keys, shortcuts and
 * characters. Fixed tables are searched by value in one direction and by name in the other, and
 * nothing is kept between calls. Shortcut text passes through ParseKey, which peels off the
 * modifiers and hands the remainder to KeyFromName; ShortCutToText returns through KeyName.
 * KeyToChar and CharToKey link key codes to typed characters, and the caption and UTF-8 helpers
 * share the same fallback for malformed bytes.
 */
#include "platform/ui/Types.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace ui {

namespace {

struct NamedColor {
  Color color;
  const char* name;
};

constexpr NamedColor kColors[] = {
    {clBlack, "clBlack"},     {clMaroon, "clMaroon"},       {clGreen, "clGreen"},
    {clOlive, "clOlive"},     {clNavy, "clNavy"},           {clPurple, "clPurple"},
    {clTeal, "clTeal"},       {clGray, "clGray"},           {clSilver, "clSilver"},
    {clRed, "clRed"},         {clLime, "clLime"},           {clYellow, "clYellow"},
    {clBlue, "clBlue"},       {clFuchsia, "clFuchsia"},     {clAqua, "clAqua"},
    {clWhite, "clWhite"},     {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},       {clWindow, "clWindow"},       {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"},   {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Classic Windows system colours, by index.
constexpr std::array<Color, 25> kSystemRgb = {
    RGB(200, 200, 200), RGB(0, 128, 128),   RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
};

struct NamedKey {
  Word key;
  const char* name;
};

// The first name of a key is its canonical text.
constexpr NamedKey kKeys[] = {
    {VK_BACK, "BkSp"},    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},
    {VK_ESCAPE, "Escape"}, {VK_RETURN, "Enter"},  {VK_RETURN, "Return"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},   {VK_PRIOR, "PageUp"},   {VK_NEXT, "PgDn"},     {VK_NEXT, "PageDown"},
    {VK_END, "End"},      {VK_HOME, "Home"},      {VK_LEFT, "Left"},     {VK_UP, "Up"},
    {VK_RIGHT, "Right"},  {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},    {VK_INSERT, "Insert"},
    {VK_DELETE, "Del"},   {VK_DELETE, "Delete"},  {VK_PAUSE, "Pause"},   {VK_ADD, "Num +"},
    {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"}, {VK_DECIMAL, "Num ."},
    {VK_OEM_COMMA, ","},  {VK_OEM_PERIOD, "."},   {VK_OEM_MINUS, "-"},   {VK_OEM_PLUS, "="},
    {VK_OEM_1, ";"},      {VK_OEM_2, "/"},
};

// Letters and digits have key codes equal to their upper case ASCII codes, so they need no table;
// other single characters, such as ",", fall through to kKeys. 0 means no such key.
Word KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Word>(c);
  }
  // A lone "F" has already returned as the letter, so stoi sees one or two digits. "F5" gives 0x70
  // + 5 - 1 = 0x74; "F13" is out of range and ends as 0.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3 && rtl::IsDigits(name.substr(1))) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 12) return static_cast<Word>(VK_F1 + n - 1);
  }
  for (const auto& k : kKeys)
    if (rtl::SameText(name, k.name)) return k.key;
  return 0;
}

std::string KeyName(Word key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  for (const auto& k : kKeys)
    if (k.key == key) return k.name;
  // A key without a name prints its decimal code: VK_NUMPAD0 gives "#96". The longest text,
  // "#65535", fits the buffer with its terminator.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%u", key);
  return buf;
}

}  // namespace

// clBtnFace carries index 15 and becomes RGB(212, 208, 200); an index past the table gives black.
// Plain colours, clNone and clDefault come back unchanged.
Color ColorToRGB(Color c) {
  if ((c & clSystemColor) == clSystemColor && c != clNone && c != clDefault) {
    size_t index = static_cast<size_t>(c & 0xFF);
    return index < kSystemRgb.size() ? kSystemRgb[index] : clBlack;
  }
  return c;
}

std::string ColorToString(Color c) {
  for (const auto& n : kColors)
    if (n.color == c) return n.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

Color StringToColor(const std::string& s) {
  for (const auto& n : kColors)
    if (rtl::SameText(s, n.name)) return n.color;
  // The digit test comes first because stoul alone would accept leading blanks, a sign or trailing
  // text. A number too large for it throws, is caught here and ends in the EConvertError below.
  if (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    try {
      return static_cast<Color>(std::stoul(s));
    } catch (const std::exception&) {
    }
  }
  if (s.size() > 1 && s[0] == '$') {
    try {
      size_t used = 0;
      unsigned long v = std::stoul(s.substr(1), &used, 16);
      // stoul stops at the first character that is not hexadecimal, so the count must cover the
      // whole text: "$12G" uses 2 of 3 characters and is refused.
      if (used == s.size() - 1) return static_cast<Color>(v);
    } catch (const std::exception&) {
    }
  }
  throw rtl::EConvertError("'" + s + "' is not a valid colour");
}

std::string ModalResultName(ModalResult r) {
  // Indexed by the result's number, so the order must match mrNone to mrClose. Numbers outside
  // that range are written in decimal.
  static const char* const names[] = {"",      "OK",  "Cancel", "Abort",    "Retry",    "Ignore",
                                      "Yes",   "No",  "All",    "NoToAll",  "YesToAll", "Close"};
  if (r >= 0 && r <= mrClose) return names[r];
  return std::to_string(r);
}

ModalResult ModalResultFromName(const std::string& name) {
  // Starts at mrOk, past the empty name of mrNone; an empty text therefore reaches the final
  // return.
  for (ModalResult r = mrOk; r <= mrClose; ++r)
    if (rtl::SameText(name, ModalResultName(r))) return r;
  return mrNone;
}

// Takes modifiers off the front one at a time, in any order. "Ctrl+Num +" first loses "Ctrl"; in
// the remaining "Num +" the plus is the last character, so the loop stops and the key is VK_ADD
// with ssCtrl.
void ParseKey(const std::string& text, Word& key, ShiftState& shift) {
  shift = ssNone;
  key = 0;
  std::string rest = rtl::Trim(text);
  for (;;) {
    // A modifier is a prefix followed by '+' (the key itself may be "+" as in "Num +").
    auto plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size()) break;
    std::string head = rtl::Trim(rest.substr(0, plus));
    ShiftState s = rtl::SameText(head, "Ctrl") || rtl::SameText(head, "Control") ? ssCtrl
                   : rtl::SameText(head, "Shift")                               ? ssShift
                   : rtl::SameText(head, "Alt")                                 ? ssAlt
                                                                                : ssNone;
    // An unknown prefix stays in the text, so the key lookup below fails and the error quotes the
    // whole input.
    if (s == ssNone) break;
    shift |= s;
    rest = rtl::Trim(rest.substr(plus + 1));
  }
  if (rest.empty() || (key = KeyFromName(rest)) == 0)
    throw rtl::EConvertError("'" + text + "' is not a valid key");
}

ShortCut TextToShortCut(const std::string& text) {
  // Blank text means no shortcut here, whereas ParseKey raises on it.
  if (rtl::Trim(text).empty()) return scNone;
  Word key;
  ShiftState shift;
  ParseKey(text, key, shift);
  return MakeShortCut(key, shift);
}

std::string ShortCutToText(ShortCut sc) {
  if (sc == scNone) return "";
  std::string s;
  // The modifiers have a fixed order whatever was parsed: "ctrl+shift+s" is stored as 0x6053 and
  // comes back as "Shift+Ctrl+S".
  if (sc & scShift) s += "Shift+";
  if (sc & scCtrl) s += "Ctrl+";
  if (sc & scAlt) s += "Alt+";
  return s + KeyName(static_cast<Word>(sc & 0xFF));
}

Char KeyToChar(Word key, ShiftState shift) {
  if (shift & ssAlt) return 0;
  bool sh = shift & ssShift;
  if (key >= 'A' && key <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3. This must precede the general Ctrl test below, which gives 0
    // for the other keys, Enter and Tab included.
    if (shift & ssCtrl) return static_cast<Char>(key - 'A' + 1);
    return static_cast<Char>(sh ? key : key + 32);
  }
  if (shift & ssCtrl) return 0;
  if (key >= '0' && key <= '9') {
    // Indexed by the digit: Shift+2 takes position 2, '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return static_cast<Char>(sh ? shifted[key - '0'] : key);
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<Char>('0' + key - VK_NUMPAD0);
  switch (key) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_OEM_COMMA: return sh ? '<' : ',';
    case VK_OEM_PERIOD: return sh ? '>' : '.';
    case VK_OEM_MINUS: return sh ? '_' : '-';
    case VK_OEM_PLUS: return sh ? '+' : '=';
    case VK_OEM_1: return sh ? ':' : ';';
    case VK_OEM_2: return sh ? '?' : '/';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
  }
}

// Where the main block and the numeric pad both type a character, the main block's key is chosen:
// '5' gives 0x35 and '-' gives VK_OEM_MINUS.
Word CharToKey(Char ch, ShiftState& shift) {
  shift = ssNone;
  if (ch >= 'a' && ch <= 'z') return static_cast<Word>(ch - 32);
  if (ch >= 'A' && ch <= 'Z') {
    shift = ssShift;
    return static_cast<Word>(ch);
  }
  if (ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 13) {
    shift = ssCtrl;
    return static_cast<Word>('A' + ch - 1);
  }
  if (ch >= '0' && ch <= '9') return static_cast<Word>(ch);
  switch (ch) {
    case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 13: return VK_RETURN;
    case 27: return VK_ESCAPE;
    case ' ': return VK_SPACE;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '-': return VK_OEM_MINUS;
    case '=': return VK_OEM_PLUS;
    case ';': return VK_OEM_1;
    case '/': return VK_OEM_2;
    default: return 0;  // typed without a key of its own (accented letters, symbols)
  }
}

Char AcceleratorOf(const std::string& caption) {
  // Stops one short of the end, so a trailing '&' marks nothing. The first single mark decides.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      // Steps over both halves of "&&"; otherwise the second would count as a mark for the
      // character after it.
      ++i;
      continue;
    }
    char32_t c;
    if (rtl::DecodeUtf8(caption, i + 1, c) == 0) c = static_cast<unsigned char>(caption[i + 1]);
    // Only a to z are raised; an accented letter is returned as written.
    if (c >= 'a' && c <= 'z') c -= 32;
    return c;
  }
  return 0;
}

std::string StripHotkey(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A pair gives one '&' and is consumed whole; a single mark, even at the end, is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

std::string CharToUtf8(Char ch) {
  std::string s;
  rtl::AppendUtf8(s, ch);
  return s;
}

std::u32string Utf8ToU32(const std::string& s) {
  std::u32string out;
  // A character takes at least one byte, so the byte count is enough room.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t ch;
    size_t len = rtl::DecodeUtf8(s, i, ch);
    if (len == 0) {
      ch = static_cast<unsigned char>(s[i]);  // not UTF-8: keep the byte as a Latin-1 character
      len = 1;
    }
    out += ch;
    i += len;
  }
  return out;
}

// A byte that Utf8ToU32 kept as Latin-1 does not return as the same byte: a stray 0xE9 became
// U+00E9 and is written here as C3 A9.
std::string U32ToUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (Char c : s) rtl::AppendUtf8(out, c);
  return out;
}

}  // namespace ui
