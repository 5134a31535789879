// XLSX through libxlsxwriter.

#include <xlsxwriter.h>

#include <map>

#include "platform/export/AtomicFile.h"
#include "platform/export/SheetPlan.h"
#include "platform/rtl/Exceptions.h"

namespace xport {
namespace {

// HAlign::General ends in the default branch, though formatOf leaves such styles out before
// calling here.
uint8_t LxwAlign(HAlign a) {
  switch (a) {
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    default: return LXW_ALIGN_NONE;
  }
}

struct WorkbookCloser {
  lxw_workbook* wb;
  ~WorkbookCloser() {
    // After a failure: free without writing, the temporary file is already gone.
    if (wb) lxw_workbook_free(wb);
  }
};

}  // namespace

void WriteXlsx(const Sheet& sheet, const std::string& path) {
  detail::CheckLimits(sheet, "XLSX", kXlsxMaxRows, kXlsxMaxColumns);
  detail::AtomicFile file(path);
  // The library is given a path and opens the file itself when the workbook is closed, so our own
  // handle goes first.
  file.ReleaseHandle();

  lxw_workbook_options options{};
  lxw_workbook* wb = workbook_new_opt(file.TempPath().c_str(), &options);
  if (!wb) file.Fail("não foi possível criar a pasta de trabalho");
  WorkbookCloser closer{wb};
  auto check = [&](lxw_error err) {
    if (err != LXW_NO_ERROR) file.Fail(lxw_strerror(err));
  };

  lxw_worksheet* ws = workbook_add_worksheet(wb, detail::SheetName(sheet.Name).c_str());
  if (!ws) file.Fail("nome de planilha inválido");

  // One workbook format per distinct style: a thousand cells of the same style share one entry.
  // The workbook owns the formats, so the map's pointers must not be used once it is closed or
  // freed.
  std::map<detail::Style, lxw_format*> formats;
  auto formatOf = [&](const detail::Style& style) -> lxw_format* {
    // The default style needs no format; the library takes nullptr as its own default.
    if (style == detail::Style{}) return nullptr;
    auto it = formats.find(style);
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(wb);
    if (style.NumFormat != "General") format_set_num_format(f, style.NumFormat.c_str());
    if (style.Align != HAlign::General) format_set_align(f, LxwAlign(style.Align));
    if (style.Bold) format_set_bold(f);
    if (style.Indent > 0) format_set_indent(f, static_cast<uint8_t>(style.Indent));
    formats.emplace(style, f);
    return f;
  };

  // A width of 0 or less leaves the library's default column width; 300 is cut to 255, the widest
  // column Excel takes.
  for (size_t c = 0; c < sheet.Columns.size(); ++c)
    if (sheet.Columns[c].Width > 0)
      check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(sheet.Columns[c].Width, 255.0), nullptr));

  size_t rows = sheet.FileRowCount();
  size_t cols = sheet.FileColumnCount();
  detail::SheetPlanner planner(sheet);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < cols; ++c) {
      detail::PlannedCell cell = planner.Plan(r, c);
      auto row = static_cast<lxw_row_t>(r);
      auto col = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        // Nothing is written for such a cell, so its style does not reach the file either.
        case detail::PlannedCell::None:
          break;
        case detail::PlannedCell::Number:
          check(worksheet_write_number(ws, row, col, cell.number, formatOf(cell.style)));
          break;
        case detail::PlannedCell::Text:
          // A text beyond Excel's 32767 characters comes back as an error code, which check passes
          // to Fail.
          check(worksheet_write_string(ws, row, col, cell.text.c_str(), formatOf(cell.style)));
          break;
        case detail::PlannedCell::Boolean:
          check(worksheet_write_boolean(ws, row, col, cell.boolean ? 1 : 0, formatOf(cell.style)));
          break;
      }
    }
  }

  // workbook_close frees the workbook even when it fails, so the closer must let go of it first or
  // a failed close would free it twice. Commit comes last, once the whole file has been written
  // under its temporary name.
  closer.wb = nullptr;
  check(workbook_close(wb));
  file.Commit();
}

}  // namespace xport
