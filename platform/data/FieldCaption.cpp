/*
 * Finds the name a person reads for a column by trying sources in order: the field's own label,
 * the installed finder, then the column's name in words.
 */
#include "platform/data/FieldCaption.h"

#include <cctype>

#include "platform/data/Field.h"

namespace data {

namespace {
CaptionFinder gFinder = nullptr;
}  // namespace

void SetCaptionFinder(CaptionFinder finder) { gFinder = finder; }

std::string CaptionOf(const DataSet* dataSet, std::string_view column) {
  if (gFinder) {
    std::string found = gFinder(dataSet, column);
    if (!found.empty()) return found;
  }
  return ColumnInWords(column);
}

std::string CaptionOf(const Field& field) {
  const std::string label = field.DisplayLabel();
  // A label equal to the column's name counts as none, because DisplayLabel returns the name when
  // no label is set.
  return label != field.FieldName() ? label : CaptionOf(field.DataSet(), field.FieldName());
}

std::string ColumnInWords(std::string_view column) {
  std::string out;
  bool start = true;
  for (const char c : column) {
    if (c == '_') {
      // Leading and repeated underscores add no extra blank: "_A__B" reads "A B".
      if (!out.empty() && out.back() != ' ') out += ' ';
      start = true;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    out += static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace data
