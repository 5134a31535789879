#pragma once
// What a box takes beyond what its column's type takes. A column's kind is declared once for the
// modules (DeclareColumnKinds) and every box over that column finds it; a box no field backs names its
// own kind. One reader (ReadEntry) applies it to whatever way the text came in.

#include <span>
#include <string>
#include <string_view>

#include "platform/data/DataTypes.h"

namespace rtl {
class Variant;
}

namespace data {

class Field;

enum class EntryMark {
  Text,     // one line: blanks around dropped, a tab or other control character is a blank, marks dropped
  Whole,    // a whole number, sign allowed
  Count,    // a whole number, not negative
  Code,     // a whole number from 1: banks, agencies, accounts, lines, widths, where 0 means nothing
  Digit,    // a check digit: one digit or letter, never a sign
  Amount,   // an amount, not negative, with no more places than the column keeps
  Sum,      // an amount whose window judges zero and below in its own words, with no more places than the column keeps
  Percent,  // a percentage from 0 to 100, with no more places than the column keeps
  Rate,     // a percentage from 0 to 100 kept with the places typed until the row is stored, as the rules use it
  Date,     // a date: the field's type reads it; blanks around dropped
  TextCode, // a code kept in text that its window judges: one line, refused whole past the text's length, never cut
};

// A column's kind. The column is named as the fields name it, or as "TABLE.COLUMN" where one name
// means two things. Digits and places come from the column's type (a code kept in a text column takes
// the column's length); digits here bound a whole number only where the field does not carry its type.
struct ColumnKind {
  const char* column;
  EntryMark kind;
  int digits = 0;
};

// The modules' table of kinds; a later call replaces an earlier one (each module declares the same).
void DeclareColumnKinds(std::span<const ColumnKind> table);
// The kind declared for the column (Text when none), the table's own line first.
EntryMark DeclaredKind(std::string_view column, std::string_view table = {});
// Whether the column has a line of its own.
bool IsDeclared(std::string_view column, std::string_view table = {});
// The digits the column's line gives, for a field that does not carry its type (0 when none).
int DeclaredDigits(std::string_view column, std::string_view table = {});

// What a column's type bounds: whole digits, places, a text's length (0: nothing said).
struct EntryShape {
  FieldType type = FieldType::String;
  int digits = 0;
  int places = -1;  // -1: as typed
};
EntryShape ShapeOf(const Field& field);

// What is stored for the text that reached a box under its kind: blanks around dropped, a whole
// number as its digits without separators. Raises EConvertError naming the box (caption) and showing
// the text as typed. maxDigits, the column line's digits, bounds a whole number where the field's type
// does not (a number of no precision) and, when given, a code kept in text in place of the text's length.
std::string ReadEntry(const Field& field, std::string_view typed, EntryMark mark, std::string_view caption,
                      int maxDigits = 0);
// The same for a box no field backs, under the shape of the column it stands for.
std::string ReadEntry(const EntryShape& shape, std::string_view typed, EntryMark mark, std::string_view caption);

// What the program moves from stored data into a field (a registry's account, the supplier's bank data,
// a code's cut, a computed digit): no entry, so never refused by the column's kind and never dropped. It
// is kept as the box over the field would keep it (one line, blanks around dropped, a digit's letter in
// upper case); the save judges it. A null empties the field.
void CopyEntry(Field& field, const rtl::Variant& value);
// Whether the write whose OnValidate is running is CopyEntry's: a field's own rule judges what a person
// gives and leaves a copy to the save.
bool IsCopying();

// One line as a one-line box keeps it (rtl::OneLineText), blanks around dropped.
std::string OneLine(std::string_view text);
// A code, a key or a number on one line, in its plain form (rtl::PlainCode), blanks around dropped.
std::string PlainLine(std::string_view text);
// One line as a box of the kind keeps it: a text as OneLine, every other kind as PlainLine.
std::string EntryLine(std::string_view text, EntryMark mark);

}  // namespace data
