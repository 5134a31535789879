#pragma once
// What a box over a field takes beyond what the field's type takes. Windows mark the boxes of codes,
// counts and check digits; a text column may hold a number (the payment rows keep agencies as text).

#include <string>
#include <string_view>

namespace data {

class Field;

enum class EntryMark {
  Text,    // the field's type decides; blanks around are dropped
  Whole,   // a whole number, sign allowed
  Count,   // a whole number, not negative
  Code,    // a whole number from 1: banks, agencies, accounts, lines, widths, where 0 means nothing
  Digit,   // a check digit: digits or the letter the bank uses, never a sign
  Amount,  // an amount, not negative
  Rate,    // a percentage kept with the places typed until the row is stored, as the rules use it
};

// What is stored for the text typed into a box of the field under its mark: blanks around dropped,
// a whole number as its digits without separators. Raises EConvertError naming the box (caption)
// and showing the text as typed; maxDigits, when given, bounds a whole number's digits.
std::string ReadEntry(const Field& field, std::string_view typed, EntryMark mark, std::string_view caption,
                      int maxDigits = 0);

}  // namespace data
