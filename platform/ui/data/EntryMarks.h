#pragma once
// What a box takes when the column's declared kind (data::DeclareColumnKinds) is not the one: a
// window's own mark of its data-aware boxes, and the kind a box no field backs reads its text under.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/FieldEntry.h"
#include "platform/rtl/DateTime.h"

namespace rtl {
class Component;
class Variant;
}  // namespace rtl

namespace ui {

class CustomDateEdit;
class CustomEdit;

struct EntryOf {
  const char* field;
  data::EntryMark mark;
  int maxDigits = 0;  // bounds a whole number kept in a text column
};

// Marks the data-aware text boxes the owner holds, at any depth, bound to a field of the table.
void MarkEntries(rtl::Component& owner, std::initializer_list<EntryOf> table);

// A look-up's key box: its code is read as a whole number, so that 0 and below reach the look-up,
// which tells them in its words as codes it does not find; a decimal part or letters stay the reader's.
void MarkLookUp(rtl::Component& box);

// The box's kind: its mark, or its column's declared kind (Text when neither).
data::EntryMark EntryMarkOf(const rtl::Component& box, int* maxDigits = nullptr);

// A box no field backs reads its text as a box over the column it stands for would...
void NameEntry(CustomEdit& box, std::string column);
// ... or under a kind of its own, bounded to the digits of the column it stands for.
void NameEntry(CustomEdit& box, data::EntryMark kind, int digits = 0);
// What a refusal calls a box that no label beside it names (a period's second date, beside an "a").
void NameBox(CustomEdit& box, std::string caption);
// Whether the box has a kind: a field's, a column's or its own.
bool HasEntryKind(const CustomEdit& box);

// The box's text as its kind reads it (a whole number as its plain digits, "" for an empty box).
// Raises EConvertError naming the box by its label and showing the text as it stands.
std::string ReadBox(const CustomEdit& box);
// The same for a text that has not reached the box yet (a code chosen in a search, a scanned one).
// A data-aware box reads under its field's kind and digits.
std::string ReadBox(const CustomEdit& box, std::string_view text);
// The same under another kind, with the box's digits and caption: a look-up's key read as a whole
// number, so that a code below 1 is one the look-up does not find.
std::string ReadBox(const CustomEdit& box, std::string_view text, data::EntryMark kind);
// A whole-number box's value, 0 when empty.
int64_t ReadWholeBox(const CustomEdit& box);
// A date editor's date as its kind reads it, nullopt when empty. A text that is no date raises
// EConvertError naming the box by its label and showing the text as read.
std::optional<rtl::TDateTime> ReadDateBox(const CustomDateEdit& box);

// What the field takes of a text that reached it outside its box (a grid cell, a pick list, the
// barcode reader): read under its column's kind, named by its label, as the box over it would.
std::string ReadForField(const data::Field& field, std::string_view text);
// The same named as the person sees it where the text came in (a grid line's caption).
std::string ReadForField(const data::Field& field, std::string_view text, std::string_view caption);
// A value chosen outside the box written into the field as read so. A refusal raises the reader's
// EConvertError before anything is written: the field keeps what it held.
void WriteEntry(data::Field& field, const rtl::Variant& value);
// The same, named by the caption the person sees where it is not the field's label (a grid's line).
void WriteEntry(data::Field& field, const rtl::Variant& value, std::string_view caption);

}  // namespace ui
