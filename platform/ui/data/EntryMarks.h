#pragma once
// A window's table of its boxes of codes, counts, check digits and amounts that are never negative
// (data::ReadEntry): each data-aware text box the window holds over a field of the table gets the
// mark, and leaving the box reads what was typed under it. Unmarked boxes drop the blanks around.

#include <initializer_list>

#include "platform/data/FieldEntry.h"

namespace rtl {
class Component;
}

namespace ui {

struct EntryOf {
  const char* field;
  data::EntryMark mark;
  int maxDigits = 0;  // bounds a whole number kept in a text column
};

// Marks the data-aware text boxes the owner holds, at any depth, bound to a field of the table.
void MarkEntries(rtl::Component& owner, std::initializer_list<EntryOf> table);

// The box's mark (Text when it has none).
data::EntryMark EntryMarkOf(const rtl::Component& box, int* maxDigits = nullptr);

}  // namespace ui
