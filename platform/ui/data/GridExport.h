#pragma once
// Export of a grid view as it is shown: the visible columns in their order with their captions,
// widths, alignment and display formats; every row in the order shown with every group expanded
// (group rows as group rows); the footer summaries when the view shows its footer.

#include <string>

#include "platform/export/Sheet.h"

namespace ui {

class cxGrid;
class cxGridDBTableView;

xport::Sheet GridSheet(const cxGridDBTableView& view);

// By the file's extension (".xlsx" or ".xls", any letter case); another extension raises
// "Extensão de arquivo não suportada!" and writes nothing. The writers' errors pass through.
void ExportGridToFile(const std::string& path, const cxGrid& grid);
// The pack's two entry points: the older spreadsheet format and the newer one. Every row is
// exported and groups are expanded whatever the flags say; the flags are kept for the callers.
void ExportGridToExcel(const std::string& path, const cxGrid& grid, bool expand = true, bool saveAll = true,
                       bool useNativeFormat = true);
void ExportGridToXLSX(const std::string& path, const cxGrid& grid, bool expand = true, bool saveAll = true,
                      bool useNativeFormat = true);

}  // namespace ui
