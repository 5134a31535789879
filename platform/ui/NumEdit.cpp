/*
 * Edits a number that is stored only as the text of the box: Value parses it on each call and
 * SetValue writes it back with the set number of decimals. While focused the box shows that plain
 * text, otherwise a formatted copy that may be grouped. DoEnter normalises and selects the text,
 * KeyPress filters what is typed, and DoExit holds the focus while the value is out of range.
 */
#include "platform/ui/NumEdit.h"

#include <cmath>

#include "platform/rtl/Formats.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {

constexpr Char kBackspace = 8, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;

char32_t Separator() { return static_cast<char32_t>(rtl::Formats().DecimalSeparator); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string Pattern(int decimals, bool grouped) {
  std::string p = grouped ? "#,##0" : "0";
  if (decimals > 0) p += "." + std::string(static_cast<size_t>(decimals), '0');
  return p;
}

}  // namespace

NumEdit::NumEdit(rtl::Component* owner) : CustomEdit(owner) {}

double NumEdit::Value() const {
  const std::string text = Text();
  if (!Name().empty() && text == Name()) return 0;
  const std::u32string t = Utf8ToU32(text);
  // The leading zero lets an empty box read as 0 and ",5" as 0.5. Characters other than digits and
  // the first decimal separator are skipped: with a decimal comma, "-1.234,50" gathers "01234,50"
  // and gives -1234.5.
  std::string digits = "0";
  bool separator = false;
  for (char32_t c : t) {
    if (c == Separator() && !separator) {
      separator = true;
      digits += rtl::Formats().DecimalSeparator;
    } else if (IsDigit(c)) {
      digits += static_cast<char>(c);
    }
  }
  double v = rtl::StrToFloatDef(digits, 0);
  // A lone "-" leaves digits at "0" and so reads as plain 0.
  if (digits != "0" && !t.empty() && t[0] == U'-') v = -v;
  return v;
}

std::string NumEdit::Fixed(double v) const { return rtl::FormatFloat(Pattern(decimals_, false), v); }

std::string NumEdit::FormattedText() const {
  return rtl::FormatFloat(Pattern(decimals_, showSeparator_), Value());
}

std::string NumEdit::DisplayText() const { return Focused() ? Text() : FormattedText(); }

void NumEdit::SetValue(double v) {
  // Digits beyond the set decimals are lost here, because the text is the only store: with two
  // decimals 1.236 reads back as 1.24.
  SetText(Fixed(v));
  if (Focused()) SelectAll();
  Changed(Prop::Caption);
}

void NumEdit::SetDecimals(int v) {
  const double current = Value();
  decimals_ = std::max(0, v);
  SetValue(current);
}

void NumEdit::SetShowSeparator(bool v) {
  if (v == showSeparator_) return;
  showSeparator_ = v;
  Changed(Prop::Caption);
}

void NumEdit::SetAlignment(ui::Alignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed(Prop::Style);
  if (Focused()) SelectAll();
}

bool NumEdit::WholeSelected() const {
  const int length = static_cast<int>(Utf8ToU32(Text()).size());
  // An empty box counts as wholly selected, so a minus sign typed into it is inserted instead of
  // being taken as a sign toggle.
  return length == 0 || (SelStart() == 0 && SelLength() == length);
}

void NumEdit::Refuse(Char& key) {
  key = 0;
  if (Application* app = Application::Current()) app->Beep();
}

void NumEdit::DoEnter() {
  SetText(Fixed(Value()));
  WinControl::DoEnter();
  SelectAll();
}

bool NumEdit::DoExit() {
  // Both limits at 0 mean no range; limits of 0 and 100 do apply, and refuse -1.
  const bool ranged = minValue_ != 0 || maxValue_ != 0;
  const double v = Value();
  if (ranged && (v < minValue_ || v > maxValue_)) {
    if (OnOutOfRange) {
      OnOutOfRange(this);
    } else if (Application* app = Application::Current()) {
      app->Beep();
    }
    SelectAll();
    return false;
  }
  Changed(Prop::Caption);
  return WinControl::DoExit();
}

void NumEdit::KeyPress(Char& key) {
  if (key == 0) return;
  if (key == U',' || key == U'.') key = Separator();
  const Char sep = Separator();
  if (!(IsDigit(key) || key == sep || key == U'-' || key == kBackspace || key == kCtrlC || key == kCtrlV ||
        key == kCtrlX)) {
    Refuse(key);
    return;
  }
  std::u32string t = Utf8ToU32(Text());
  const double value = Value();
  // The caret stands before the minus sign, where a digit would land ahead of it.
  if (value < 0 && SelStart() == 0 && SelLength() == 0 && key != U'-') {
    Refuse(key);
    return;
  }
  if (key == sep && decimals_ == 0) {
    Refuse(key);
    return;
  }
  const bool whole = WholeSelected();
  if (key == U'-' && !whole) {
    // The sign toggles; the caret keeps its place among the digits.
    const int caret = SelStart();
    // With the caret after the 1, "12" becomes "-12" and the caret moves from 1 to 2; a second
    // minus undoes both. At zero the key is dropped and nothing changes.
    if (value > 0) {
      ReplaceRange(0, 0, U"-");
      SetSelStart(caret + 1);
    } else if (value < 0) {
      ReplaceRange(0, 1, U"");
      SetSelStart(std::max(0, caret - 1));
    }
    key = 0;
    return;
  }
  if (key == sep && !whole) {
    const size_t at = t.find(sep);
    if (at != std::u32string::npos) {
      SetSelStart(static_cast<int>(at) + 1);
      key = 0;
      return;
    }
    // Digits that would exceed the decimals are cut before the separator goes in: with two
    // decimals and the caret after the 1, "12345" is cut to "123" and then becomes "1,23".
    const int caret = SelStart() + SelLength();
    if (static_cast<int>(t.size()) - caret > decimals_)
      ReplaceRange(caret + decimals_, static_cast<int>(t.size()) - caret - decimals_, U"");
    SetSelStart(caret);
  }
  // Once the decimals are full the box overwrites instead of growing.
  t = Utf8ToU32(Text());
  const size_t at = t.find(sep);
  const int caret = SelStart();
  if (at != std::u32string::npos && caret > static_cast<int>(at) && SelLength() == 0 &&
      static_cast<int>(t.size() - at - 1) >= decimals_) {
    // At the end there is nothing left to push out, so the key is refused. Further left the last
    // decimal makes room: typing 5 right after the separator of "1,23" gives "1,52".
    if (caret == static_cast<int>(t.size())) {
      if (key != kBackspace) Refuse(key);
    } else if (key != kBackspace && key != kCtrlC && key != kCtrlX) {
      ReplaceRange(static_cast<int>(t.size()) - 1, 1, U"");
      SetSelStart(caret);
    }
  }
  if (key != 0) CustomEdit::KeyPress(key);
}

}  // namespace ui
