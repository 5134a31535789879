#pragma once
// The one layout of a .form file, so that a change to one property is a change of one line: an object or
// collection item with more than three properties, a nested object or a multi-line value has one
// property per line; a smaller one stays on one line when it fits in 120 columns. Indentation is two
// spaces a level; comments and single blank lines between entries are kept. The build refuses a file
// that this would change (scripts/format-forms rewrites it).

#include <string>
#include <string_view>

namespace ui::stored {

// The file in that layout. Throws ParseError.
std::string Layout(std::string_view text);

}  // namespace ui::stored
