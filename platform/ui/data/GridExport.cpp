#include "platform/ui/data/GridExport.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridCommon.h"

namespace ui {

namespace {

xport::HAlign AlignOf(ui::Alignment a) {
  switch (a) {
    case ui::Alignment::LeftJustify: return xport::HAlign::Left;
    case ui::Alignment::RightJustify: return xport::HAlign::Right;
    case ui::Alignment::Center: return xport::HAlign::Center;
  }
  return xport::HAlign::General;
}

// A value as the spreadsheet should hold it: numbers as numbers, dates as dates, the rest as text.
xport::Cell CellOf(const rtl::Variant& v, const data::Field* f) {
  if (v.IsNullOrEmpty()) return {};
  switch (v.Type()) {
    case rtl::VarType::Boolean: return xport::Cell::Bool(v.AsBoolean());
    case rtl::VarType::Currency: return xport::Cell::Money(v.AsCurrency());
    case rtl::VarType::Date: return xport::Cell::Date(v.AsDateTime());
    default: break;
  }
  if (v.IsOrdinal()) return xport::Cell::Integer(v.AsInt64());
  if (v.IsNumeric()) return xport::Cell::Number(v.AsDouble());
  if (f && gridimpl::IsDateField(*f)) return xport::Cell::Date(v.AsDateTime());
  return xport::Cell::Text(v.AsString());
}

// The pattern the column shows with: the column's own, else the field's, else a date's short form.
std::string ColumnFormat(const cxGridDBColumn& c) {
  if (!c.Properties().DisplayFormat.empty()) return c.Properties().DisplayFormat;
  const data::Field* f = c.DataBinding().Field();
  if (!f) return "";
  if (!f->DisplayFormat().empty()) return f->DisplayFormat();
  if (gridimpl::IsDateField(*f)) return "ddddd";
  return "";
}

}  // namespace

xport::Sheet GridSheet(const cxGridDBTableView& view) {
  xport::Sheet sheet;
  std::vector<const cxGridDBColumn*> cols;
  for (int i = 0, n = view.VisibleColumnCount(); i < n; ++i) cols.push_back(view.VisibleColumns(i));
  for (const auto* c : cols) {
    xport::Column col;
    col.Caption = c->Caption();
    col.Width = c->Width() / 7.0;  // pixels of the default font's average character
    col.Align = AlignOf(c->CellAlignment());
    col.HeaderAlign = AlignOf(c->HeaderAlignmentHorz());
    col.Format = ColumnFormat(*c);
    sheet.Columns.push_back(std::move(col));
  }
  sheet.Header = view.OptionsView().Header;
  const ViewData& vd = view.ViewData();
  for (int r = 0, n = vd.RowCount(); r < n; ++r) {
    const ViewRow& vr = vd.Rows(r);
    if (vr.IsGroup) {
      xport::Row& row = sheet.AddRow(xport::RowKind::Group);
      row.Level = vr.Level;
      row.Cells.push_back(xport::Cell::Text(vr.GroupText));
      continue;
    }
    xport::Row& row = sheet.AddRow(xport::RowKind::Data);
    for (const auto* c : cols) {
      const data::Field* f = c->DataBinding().Field();
      rtl::Variant v = vd.Value(r, *c);
      // A lookup or combo exports the text it shows for its value; a text field its text as the
      // field gives it. A field's display handler only changes the screen: a number stays a number
      // (a NULL an empty cell), and a text keeps its datum.
      const bool text = f && (f->DataType() == data::FieldType::String || f->IsBlob()) && !f->OnGetText;
      const bool shown = c->Properties().Kind == ColumnEditor::LookupComboBox || text;
      if (shown && !v.IsNullOrEmpty()) row.Cells.push_back(xport::Cell::Text(vd.DisplayText(r, *c)));
      else row.Cells.push_back(CellOf(v, f));
    }
  }
  const DataSummary& summary = view.DataController().Summary();
  if (view.OptionsView().Footer && summary.FooterCount() > 0) {
    xport::Row& row = sheet.AddRow(xport::RowKind::Footer);
    row.Cells.resize(cols.size());
    for (int i = 0; i < summary.FooterCount(); ++i) {
      const SummaryItem& item = summary.FooterSummaryItems(i);
      if (!item.Column) continue;
      int at = item.Column->VisibleIndex();
      if (at < 0) continue;
      xport::Cell cell = CellOf(item.Value(), item.Column->DataBinding().Field());
      if (!item.Format.empty() && !cell.IsEmpty()) cell.WithFormat(item.Format);
      row.Cells[static_cast<size_t>(at)] = std::move(cell);
    }
  }
  return sheet;
}

namespace {

const cxGridDBTableView& ViewOf(const cxGrid& grid) {
  const cxGridDBTableView* v = grid.TableView();
  if (!v) throw rtl::Exception("O grid " + grid.Name() + " não tem uma visão de tabela");
  return *v;
}

}  // namespace

void ExportGridToFile(const std::string& path, const cxGrid& grid) { xport::WriteSpreadsheet(GridSheet(ViewOf(grid)), path); }

void ExportGridToExcel(const std::string& path, const cxGrid& grid, bool, bool, bool) {
  xport::WriteXls(GridSheet(ViewOf(grid)), path);
}

void ExportGridToXLSX(const std::string& path, const cxGrid& grid, bool, bool, bool) {
  xport::WriteXlsx(GridSheet(ViewOf(grid)), path);
}

}  // namespace ui
