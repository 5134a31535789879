#pragma once
// What a person sees as the name of a column: the caption the window layer finds for it (the label of
// the edit bound to it, a check box's own text, a grid column's title), else the name in words
// ("DATA_VENCIMENTO" reads "Data Vencimento"). Messages name fields this way, never by the column.

#include <string>
#include <string_view>

namespace data {

class DataSet;
class Field;

// Answers "" when no control shows the column. dataSet may be null (a server error names a column
// of a table, not a field of a dataset).
using CaptionFinder = std::string (*)(const DataSet* dataSet, std::string_view column);

// The window layer installs its finder once; nullptr removes it.
void SetCaptionFinder(CaptionFinder finder);

std::string CaptionOf(const DataSet* dataSet, std::string_view column);
// A field's name in messages: its display label when one is set, else what the windows show it as.
std::string CaptionOf(const Field& field);

// The column's name in words: words split at '_', each capitalised.
std::string ColumnInWords(std::string_view column);

}  // namespace data
