/*
 * Keeps a result's cells in typed vectors, one set per column, and rebuilds a Datum when a cell is
 * read. Reset creates the columns, AddRows appends null cells, and the setters write the value and
 * clear its null flag. KindOf decides which vector a type uses, so Reset, AddRows, Set and Read
 * have to agree with it. Text lies end to end in chars with each cell's end in ends, which is why
 * those cells must be filled in rising row order.
 */
#include "platform/data/ColumnStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"

namespace data {

namespace {

// More significant digits than a double keeps exactly (15).
bool PastDouble(std::string_view exact) {
  // Zeros are dropped after a decimal point and nowhere else: "12.500" becomes "12.5", "12.000"
  // becomes "12", while "1200" keeps both zeros, which carry its size.
  if (exact.find('.') != std::string_view::npos) {
    while (exact.back() == '0') exact.remove_suffix(1);
    if (exact.back() == '.') exact.remove_suffix(1);
  }
  // Counts significant digits, passing over sign, point and leading zeros: "-0.00123" has 3.
  int digits = 0;
  bool leading = true;
  for (char c : exact) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits > 15;
}

}  // namespace

// Whether the double reads back as the decimal it was parsed from (trailing zeros aside).
bool DoubleHolds(double value, std::string_view exact) {
  // Up to 15 digits the answer is yes without formatting the double; past that its canonical text
  // is compared with the trimmed decimal.
  if (!PastDouble(exact)) return true;
  if (exact.find('.') != std::string_view::npos) {
    while (exact.back() == '0') exact.remove_suffix(1);
    if (exact.back() == '.') exact.remove_suffix(1);
  }
  return rtl::FloatToCanonical(value) == exact;
}

namespace {

// Number uses two stores at once, the double in reals and the server's decimal text in ends and
// chars.
enum class Kind { Int32, Int64, Real, Number, Bool, Text, Any };

Kind KindOf(FieldType t) {
  switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer: return Kind::Int32;
    case FieldType::LargeInt:
    case FieldType::Currency:
    case FieldType::BCD: return Kind::Int64;
    case FieldType::Float: return Kind::Number;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return Kind::Real;
    case FieldType::Boolean: return Kind::Bool;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return Kind::Text;
    case FieldType::Unknown: return Kind::Any;
  }
  return Kind::Any;
}

// A cell runs from the end of the one before it to its own end: with ends 3, 3, 5, row 1 is empty
// and row 2 holds bytes 3 and 4.
std::string_view TextOf(const ColumnStore::Column& c, size_t row) {
  const uint64_t begin = row == 0 ? 0 : c.ends[row - 1];
  return std::string_view(c.chars).substr(begin, c.ends[row] - begin);
}

// With filled at 2, storing row 4 first gives rows 2 and 3 the present end of chars, so they read
// as empty; the text then goes at the end and filled becomes 5.
void AppendText(ColumnStore::Column& c, size_t row, std::string_view text) {
  // Cells are filled in the order of the records, so a cell's bytes always go at the end; the
  // records passed over since the last one filled hold none and end where it did.
  if (row + 1 == c.filled) {
    // Cuts the buffer back to where the last cell began, so writing that cell again replaces its
    // text.
    c.chars.resize(row == 0 ? 0 : c.ends[row - 1]);  // the same cell again
  } else if (row < c.filled) {
    // An earlier cell could change its length only by shifting all the text after it, so the call
    // is refused.
    throw rtl::EDatabaseError("Internal error: text stored out of record order");
  } else {
    std::fill(c.ends.begin() + static_cast<std::ptrdiff_t>(c.filled), c.ends.begin() + static_cast<std::ptrdiff_t>(row),
              c.chars.size());
  }
  c.chars.append(text);
  c.ends[row] = c.chars.size();
  c.filled = row + 1;
}

}  // namespace

// Reserves capacity without adding rows; expectedRows is a hint, and a wrong one costs memory or
// growth, not correctness.
void ColumnStore::Reset(const std::vector<FieldDef>& defs, size_t expectedRows) {
  columns_.clear();
  columns_.resize(defs.size());
  rows_ = 0;
  for (size_t i = 0; i < defs.size(); ++i) {
    Column& c = columns_[i];
    c.type = defs[i].dataType;
    c.nulls.reserve(expectedRows);
    switch (KindOf(c.type)) {
      case Kind::Int32: c.ints32.reserve(expectedRows); break;
      case Kind::Int64: c.ints.reserve(expectedRows); break;
      case Kind::Real: c.reals.reserve(expectedRows); break;
      case Kind::Number:
        c.reals.reserve(expectedRows);
        c.ends.reserve(expectedRows);
        break;
      case Kind::Bool: c.flags.reserve(expectedRows); break;
      case Kind::Text: c.ends.reserve(expectedRows); break;
      case Kind::Any: c.any.reserve(expectedRows); break;
    }
  }
}

size_t ColumnStore::AddRows(size_t count) {
  const size_t first = rows_;
  rows_ += count;
  for (Column& c : columns_) {
    // New cells start as null. A text cell's end is still 0 then, which does no harm because Read
    // looks at the flag first.
    c.nulls.resize(rows_, 1);
    switch (KindOf(c.type)) {
      case Kind::Int32: c.ints32.resize(rows_); break;
      case Kind::Int64: c.ints.resize(rows_); break;
      case Kind::Real: c.reals.resize(rows_); break;
      case Kind::Number:
        c.reals.resize(rows_);
        c.ends.resize(rows_);
        break;
      case Kind::Bool: c.flags.resize(rows_); break;
      case Kind::Text: c.ends.resize(rows_); break;
      case Kind::Any: c.any.resize(rows_, rtl::Variant::Null()); break;
    }
  }
  return first;
}

void ColumnStore::SetInt(int col, size_t row, int64_t value) {
  Column& c = columns_[static_cast<size_t>(col)];
  c.nulls[row] = 0;
  // Int32 columns keep the low 32 bits, so the value has to fit; Read narrows SmallInt once more
  // to 16.
  if (KindOf(c.type) == Kind::Int32) c.ints32[row] = static_cast<int32_t>(value);
  else c.ints[row] = value;
}

void ColumnStore::SetDouble(int col, size_t row, double value) {
  Column& c = columns_[static_cast<size_t>(col)];
  c.nulls[row] = 0;
  c.reals[row] = value;
}

void ColumnStore::SetNumber(int col, size_t row, double value, std::string_view exact) {
  Column& c = columns_[static_cast<size_t>(col)];
  c.nulls[row] = 0;
  c.reals[row] = value;
  // Stored even when empty, so that the cell's end is written; Read takes an empty text as no
  // exact decimal.
  AppendText(c, row, exact);
}

void ColumnStore::SetCurrency(int col, size_t row, rtl::Currency value) {
  Column& c = columns_[static_cast<size_t>(col)];
  c.nulls[row] = 0;
  // The raw integer avoids rounding an amount through a double.
  c.ints[row] = value.Raw();
}

void ColumnStore::SetBool(int col, size_t row, bool value) {
  Column& c = columns_[static_cast<size_t>(col)];
  c.nulls[row] = 0;
  c.flags[row] = value ? 1 : 0;
}

void ColumnStore::SetText(int col, size_t row, std::string_view text) {
  Column& c = columns_[static_cast<size_t>(col)];
  if (KindOf(c.type) == Kind::Any) {
    c.nulls[row] = 0;
    c.any[row] = rtl::Variant(text);
    return;
  }
  c.nulls[row] = 0;
  AppendText(c, row, text);
}

void ColumnStore::Set(int col, size_t row, const Datum& cell) {
  Column& c = columns_[static_cast<size_t>(col)];
  const rtl::Variant& v = cell.value;
  // The cell is left as it was: null when fresh from AddRows, but a value already stored would
  // stay.
  if (v.IsNullOrEmpty()) return;
  switch (KindOf(c.type)) {
    case Kind::Int32:
    case Kind::Int64:
      if (c.type == FieldType::Currency || c.type == FieldType::BCD) SetCurrency(col, row, v.AsCurrency());
      else SetInt(col, row, v.AsInt64());
      break;
    case Kind::Real: SetDouble(col, row, v.AsDateTime()); break;
    case Kind::Number: SetNumber(col, row, v.AsDouble(), cell.exact); break;
    case Kind::Bool: SetBool(col, row, v.AsBoolean()); break;
    case Kind::Text:
      // Strings and blobs give their bytes unconverted; other values go through their text form.
      SetText(col, row, v.IsStringKind() || v.Type() == rtl::VarType::Blob ? std::string_view(v.RawString())
                                                                           : std::string_view(v.AsString()));
      break;
    case Kind::Any:
      c.nulls[row] = 0;
      c.any[row] = v;
      break;
  }
}

void ColumnStore::Read(int col, size_t row, Datum& into) const {
  const Column& c = columns_[static_cast<size_t>(col)];
  // The Datum is reused between reads, so the exact text of an earlier cell must go, even when
  // this one is null.
  into.exact.clear();
  if (c.nulls[row]) {
    into.value = rtl::Variant::Null();
    return;
  }
  switch (c.type) {
    case FieldType::SmallInt: into.value = rtl::Variant::FromSmallInt(static_cast<int16_t>(c.ints32[row])); break;
    case FieldType::Integer: into.value = rtl::Variant(c.ints32[row]); break;
    case FieldType::LargeInt: into.value = rtl::Variant(c.ints[row]); break;
    case FieldType::Currency:
    case FieldType::BCD: into.value = rtl::Variant(rtl::Currency::FromRaw(c.ints[row])); break;
    case FieldType::Float: {
      const double v = c.reals[row];
      const std::string_view exact = TextOf(c, row);
      into.value = rtl::Variant(v);
      if (!exact.empty()) {
        into.exact.assign(exact);
        // A whole number past a double's 53 bits keeps every digit in Value(); a number with more
        // digits than a double holds is the exact decimal itself.
        // (A whole part past an int64's is read as no other kind: from_chars says so, leaving
        // 'whole' at 0, which must never become the value.)
        int64_t whole = 0;
        const auto [end, ec] = std::from_chars(exact.data(), exact.data() + exact.size(), whole);
        // True when the parse consumed the whole text. "12.34" stops at the point, and its 4
        // digits fit a double, so the double stays. "9007199254740993" parses whole and lies past
        // 2^53, so the value becomes the int64. "5" parses whole too but is small, and stays a
        // double.
        const bool wholeFits = ec == std::errc() && end == exact.data() + exact.size();
        if (std::fabs(v) >= 9007199254740992.0 && wholeFits)
          into.value = rtl::Variant(whole);
        else if (!wholeFits && !DoubleHolds(v, exact))
          into.value = rtl::Variant::FromDecimal(std::string(exact));
      }
      break;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: into.value = rtl::Variant::FromDate(c.reals[row]); break;
    case FieldType::Boolean: into.value = rtl::Variant(c.flags[row] != 0); break;
    case FieldType::String:
    case FieldType::Memo: into.value = rtl::Variant(TextOf(c, row)); break;
    case FieldType::Blob: into.value = rtl::Variant::FromBlob(std::string(TextOf(c, row))); break;
    case FieldType::Unknown: into.value = c.any[row]; break;
  }
}

Datum ColumnStore::Get(int col, size_t row) const {
  Datum d;
  Read(col, row, d);
  return d;
}

// The emptied column keeps its place and type, so the other indexes hold, but its cells are gone:
// take a column once.
ColumnStore::Column ColumnStore::TakeColumn(int col) { return std::move(columns_[static_cast<size_t>(col)]); }

void ColumnStore::AddColumn(Column column) {
  // Compares with rows_, so a store assembled from columns needs SetRowCount before the first one.
  if (column.nulls.size() != rows_) throw rtl::EDatabaseError("Internal error: a column of another result");
  columns_.push_back(std::move(column));
}

// Counts capacity, not size, so reserved space is included; memory that a Variant holds elsewhere
// is not.
size_t ColumnStore::MemoryUsed() const {
  size_t n = 0;
  for (const Column& c : columns_)
    n += c.nulls.capacity() + c.ints.capacity() * 8 + c.ints32.capacity() * 4 + c.reals.capacity() * 8 +
         c.flags.capacity() + c.ends.capacity() * 8 + c.chars.capacity() + c.any.capacity() * sizeof(rtl::Variant);
  return n;
}

}  // namespace data
