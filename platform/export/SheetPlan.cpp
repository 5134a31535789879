/*
 * Turns each cell of a Sheet into what a writer stores: nothing, a number, text or a boolean,
 * together with its style. WriteXls first calls CheckLimits, then asks SheetPlanner::Plan for one
 * file position after another. Plan maps the position to a caption or a row's cell, chooses the
 * display pattern and converts it through two caches that live as long as the planner. Cell text
 * passes through CleanUtf8 on the way, so AppendUtf16 later receives valid UTF-8. The planner
 * keeps only a reference to the sheet, which must outlive it.
 */
#include "platform/export/SheetPlan.h"

#include <algorithm>
#include <cmath>

#include "platform/export/NumberFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace xport {

double Cell::AsDouble() const {
  // kind() is the variant's index cast to the enum, so Kind and the variant must list their
  // alternatives in the same order.
  switch (kind()) {
    case Kind::Number: return std::get<double>(value_);
    case Kind::Currency: return std::get<rtl::Currency>(value_).ToDouble();
    case Kind::Integer: return static_cast<double>(std::get<int64_t>(value_));
    case Kind::DateTime: return std::get<DateValue>(value_).serial;
    case Kind::Boolean: return std::get<bool>(value_) ? 1 : 0;
    default: return 0;
  }
}

// A row may hold more cells than there are columns: 3 columns and a row of 5 cells give 5.
size_t Sheet::FileColumnCount() const {
  size_t n = Columns.size();
  for (const Row& r : Rows) n = std::max(n, r.Cells.size());
  return n;
}

namespace detail {
namespace {

// One code point from UTF-8 at 'i', or -1 for a malformed sequence (then 'len' bytes are skipped).
int32_t DecodeUtf8(std::string_view s, size_t i, size_t& len) {
  char32_t cp;
  len = rtl::DecodeUtf8(s, i, cp);
  if (len == 0) {
    // Skipping one byte keeps the callers' loops moving and retries at the next byte.
    len = 1;
    return -1;
  }
  return static_cast<int32_t>(cp);
}

bool HasTimeOfDay(rtl::TDateTime v) { return rtl::DateTimeToMsecs(v) % 86400000 != 0; }

}  // namespace

std::string CleanUtf8(std::string_view text, size_t maxUnits) {
  std::string out;
  out.reserve(text.size());
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len;
    int32_t cp = DecodeUtf8(text, i, len);
    i += len;
    if (cp == 0) continue;  // C strings end there, in every reader
    if (cp < 0) cp = 0xFFFD;
    size_t u = cp >= 0x10000 ? 2 : 1;
    // A character is taken whole or not at all: with 30 of 31 units used, one needing a surrogate
    // pair would make 32, so the text ends at 30.
    if (units + u > maxUnits) break;
    units += u;
    rtl::AppendUtf8(out, static_cast<char32_t>(cp));
  }
  return out;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t len;
    int32_t cp = DecodeUtf8(utf8, i, len);
    i += len;
    if (cp < 0) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the top ten bits 0x3D give 0xD83D, the low ten 0x200 give
      // 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
}

std::string SheetName(std::string_view name) {
  std::string fixed;
  for (char c : name) fixed += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
  // Cut before the apostrophes go, so that one left last by the cut is stripped too.
  fixed = CleanUtf8(fixed, 31);
  while (!fixed.empty() && fixed.front() == '\'') fixed.erase(0, 1);
  while (!fixed.empty() && fixed.back() == '\'') fixed.pop_back();
  return fixed.empty() ? "Plan1" : fixed;
}

void CheckLimits(const Sheet& sheet, std::string_view formatName, size_t maxRows, size_t maxColumns) {
  size_t rows = sheet.FileRowCount();
  size_t cols = sheet.FileColumnCount();
  // The header counts: 65536 data rows under a header make 65537 and are refused for XLS.
  if (rows > maxRows)
    throw rtl::EInOutError("A planilha tem " + std::to_string(rows) + " linhas; o formato " +
                           std::string(formatName) + " comporta no máximo " + std::to_string(maxRows) +
                           " linhas.");
  if (cols > maxColumns)
    throw rtl::EInOutError("A planilha tem " + std::to_string(cols) + " colunas; o formato " +
                           std::string(formatName) + " comporta no máximo " + std::to_string(maxColumns) +
                           " colunas.");
}

const std::string& SheetPlanner::NumberFormat(const std::string& pattern) {
  // References into a std::map survive later insertions, so a returned format stays valid for the
  // planner's life.
  auto it = numberFormats_.find(pattern);
  if (it == numberFormats_.end()) it = numberFormats_.emplace(pattern, SheetNumberFormat(pattern)).first;
  return it->second;
}

// Dates have a map of their own because the same pattern text may convert differently as a number
// format.
const std::string& SheetPlanner::DateFormat(const std::string& pattern) {
  auto it = dateFormats_.find(pattern);
  if (it == dateFormats_.end()) it = dateFormats_.emplace(pattern, SheetDateFormat(pattern)).first;
  return it->second;
}

// Needs fileRow below FileRowCount(), as Rows is indexed unchecked; a column past the row's cells
// gives a None cell.
PlannedCell SheetPlanner::Plan(size_t fileRow, size_t col) {
  const Sheet& sheet = sheet_;
  PlannedCell out;
  const Column* column = col < sheet.Columns.size() ? &sheet.Columns[col] : nullptr;
  if (sheet.Header) {
    if (fileRow == 0) {
      if (column && !column->Caption.empty()) {
        out.kind = PlannedCell::Text;
        out.text = CleanUtf8(column->Caption, kMaxCellText);
        out.style.Align = column->HeaderAlign;
        out.style.Bold = true;
      }
      return out;
    }
    --fileRow;
  }
  const Row& row = sheet.Rows[fileRow];
  if (col >= row.Cells.size()) return out;
  const Cell& cell = row.Cells[col];

  // The last branch returns the cell's own empty string, so the reference binds without a
  // temporary.
  const std::string& pattern = !cell.Format().empty() ? cell.Format() : column ? column->Format : cell.Format();
  out.style.Align = row.Kind == RowKind::Group ? HAlign::Left : column ? column->Align : HAlign::General;
  out.style.Bold = row.Kind != RowKind::Data;
  out.style.Indent = row.Kind == RowKind::Group ? std::clamp(row.Level, 0, 15) : 0;

  switch (cell.kind()) {
    case Cell::Kind::Empty:
      break;
    case Cell::Kind::Number:
    case Cell::Kind::Integer:
    case Cell::Kind::Currency:
      out.number = cell.AsDouble();
      // Neither format can hold NaN or infinities.
      if (!std::isfinite(out.number)) break;
      out.kind = PlannedCell::Number;
      out.style.NumFormat = cell.kind() == Cell::Kind::Currency && pattern.empty()
                                ? "#,##0.00"
                                : NumberFormat(pattern);
      break;
    case Cell::Kind::DateTime: {
      rtl::TDateTime v = cell.AsDate();
      // NaN would fail both range tests below and be stored as a number.
      if (!std::isfinite(v)) break;
      // Serial dates before 1 March 1900 are off by a day in spreadsheets (their phantom 29 February
      // 1900), and negative ones do not exist there: such dates go as text, as the grid shows them.
      if (v < 0 || (v >= 1 && v < 61)) {
        out.kind = PlannedCell::Text;
        out.text = rtl::DateTimeToStr(v);
        break;
      }
      out.kind = PlannedCell::Number;
      out.number = v;
      if (!pattern.empty())
        out.style.NumFormat = DateFormat(pattern);
      else if (HasTimeOfDay(v))
        out.style.NumFormat = DateFormat(rtl::Formats().ShortDateFormat + " " + rtl::Formats().LongTimeFormat);
      else
        out.style.NumFormat = DateFormat(rtl::Formats().ShortDateFormat);
      break;
    }
    case Cell::Kind::Text:
      out.text = CleanUtf8(cell.AsText(), kMaxCellText);
      // Empty text stays None, so WriteXls writes no record for it.
      if (!out.text.empty()) out.kind = PlannedCell::Text;
      break;
    case Cell::Kind::Boolean:
      out.kind = PlannedCell::Boolean;
      out.boolean = cell.AsBool();
      break;
  }
  return out;
}

}  // namespace detail
}  // namespace xport
