/*
 * Steps the number by reading the box's text, working out the new value and typing it back through
 * the edit's own typing path.
 */
#include "platform/ui/data/DBSpinEdit.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"

namespace ui {

DBSpinEdit::DBSpinEdit(rtl::Component* owner) : DBEdit(owner) {}

int64_t DBSpinEdit::Value() const {
  const std::string t = rtl::Trim(Text());
  int64_t v = 0;
  // Reading must stop at the end of the text: "12a" gives 0, not 12, and so does a number too
  // large for 64 bits.
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  return error == std::errc() && end == t.data() + t.size() ? v : 0;
}

bool DBSpinEdit::Spin(bool up) {
  if (!CanType()) {
    App().Beep();
    return false;
  }
  const int64_t v = Value();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  // At the ends of the range the number stays where it is rather than wrap.
  int64_t next = v;
  // The room left is compared before adding, as signed overflow is undefined: with an increment of
  // 5, kMax - 3 goes to kMax.
  if (up) next = increment_ > 0 && v > kMax - increment_ ? kMax : v + increment_;
  else next = increment_ > 0 && v < kMin + increment_ ? kMin : v - increment_;
  // std::clamp needs ordered bounds: a minimum of 10 with a maximum of 0 pins the number to 10.
  if (minValue_ != 0 || maxValue_ != 0) next = std::clamp(next, minValue_, std::max(minValue_, maxValue_));
  TypeText(std::to_string(next));
  SelectAll();
  return true;
}

void DBSpinEdit::KeyDown(Word& key, ShiftState shift) {
  if ((key == VK_UP || key == VK_DOWN) && !(shift & (ssCtrl | ssAlt))) {
    Spin(key == VK_UP);
    key = 0;
    return;
  }
  DBEdit::KeyDown(key, shift);
}

void DBSpinEdit::KeyPress(Char& key) {
  // Control characters (Backspace, the clipboard's keys) are the edit's own.
  if (key != 0 && key >= 32 && !(key >= U'0' && key <= U'9') && key != U'-') {
    App().Beep();
    key = 0;
    return;
  }
  DBEdit::KeyPress(key);
}

}  // namespace ui
