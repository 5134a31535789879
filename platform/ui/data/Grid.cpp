/*
 * Two grids over datasets answer the same GridControl calls for what a presenter draws and a
 * person does. DBGrid shows records one to one, row r being record r + 1. cxGrid shows a table
 * view, which filters, sorts and groups record numbers into rows_ when they are next read after
 * Invalidate, with rowOf_ leading back from record to row. A change to the current record alone
 * moves one row through Reposition and is logged under a stamp, from which footer summaries update
 * their cached totals. In both grids typed text waits in the grid or view until PostEditor writes
 * it to the field.
 */
#include "platform/ui/data/Grid.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/FieldCaption.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/data/FieldCaptions.h"
#include "platform/ui/data/GridCommon.h"

namespace ui {

using gridimpl::CompareValues;

namespace {

// The control's own change signal knows only coarse properties, so several grid changes share one;
// the exact change goes to the grid presenter separately.
Prop PropOf(GridChange what) {
  switch (what) {
    case GridChange::Rows:
    case GridChange::Layout:
      return Prop::Items;
    case GridChange::Focus:
    case GridChange::Editing:
      return Prop::Selection;
    case GridChange::Sort:
    case GridChange::Footer:
      return Prop::Style;
  }
  return Prop::Other;
}

// A grid whose window is being freed shows nothing more: its columns and datasets going one by one
// must not each redraw it over all its rows.
bool Leaving(const Control& grid) { return grid.Destroying() || (grid.Owner() && grid.Owner()->Destroying()); }

// A presenter that does not implement GridPresenter is left with the coarse Changed signal that
// the callers send first.
void TellGridPresenter(Control& grid, cxCustomGridView* view, GridChange what) {
  if (auto* gp = dynamic_cast<GridPresenter*>(CurrentPresenter())) gp->GridChanged(grid, view, what);
}

// A Boolean field takes the state itself; another type takes the text the column's properties give
// for that state, the same text ToggleCell compares with to tell a checked cell.
void WriteCheckCell(data::Field& f, bool checked, const ColumnProperties& p) {
  if (f.DataType() == data::FieldType::Boolean) f.SetAsBoolean(checked);
  else f.SetText(checked ? p.ValueChecked : p.ValueUnchecked);
}

}  // namespace

// ====================================================================== DBGrid

DBGridColumn::DBGridColumn(DBGrid& grid, std::string fieldName) : grid_(grid), fieldName_(std::move(fieldName)) {
  // The starting width allows 7 for each character of the wider of field and title, plus 4: a
  // display width of 10 under the title "Valor" gives 10 * 7 + 4 = 74. Without an open dataset or
  // a matching field the width keeps its default.
  if (data::Field* f = Field()) {
    width_ = std::max(f->DisplayWidth(), static_cast<int>(TitleCaption().size())) * 7 + 4;
  }
}

// An alignment set by hand wins, even when it equals the default, because alignmentSet_ and not
// the value decides. Otherwise numbers go right and the rest left.
ui::Alignment DBGridColumn::GetAlignment() const {
  if (alignmentSet_) return alignment_;
  data::Field* f = Field();
  return f && gridimpl::IsNumericField(*f) ? ui::Alignment::RightJustify : ui::Alignment::LeftJustify;
}

void DBGridColumn::SetFieldName(const std::string& name) {
  fieldName_ = name;
  grid_.Notify(GridChange::Layout);
}

// Looked up by name on each call instead of being kept, so a column holds no pointer to a field of
// a dataset that has since closed. Callers must expect null.
data::Field* DBGridColumn::Field() const {
  if (!grid_.link_.Active()) return nullptr;
  return grid_.link_.DataSet()->FindField(fieldName_);
}

// An empty caption means none was set, so the title falls back to the field's label and, with no
// field at hand, to the field name.
std::string DBGridColumn::TitleCaption() const {
  if (!caption_.empty()) return caption_;
  if (data::Field* f = Field()) return f->DisplayLabel();
  return fieldName_;
}

void DBGridColumn::SetTitleCaption(const std::string& c) {
  caption_ = c;
  grid_.Notify(GridChange::Layout);
}

void DBGridColumn::SetVisible(bool v) {
  visible_ = v;
  grid_.Notify(GridChange::Layout);
}

void DBGridColumn::SetWidth(int w) {
  width_ = w;
  grid_.Notify(GridChange::Layout);
}

void DBGridColumn::SetAlignment(ui::Alignment a) {
  alignment_ = a;
  alignmentSet_ = true;
  grid_.Notify(GridChange::Layout);
}

// The position counts hidden columns too. It is -1 for a column that is not in the list in use.
int DBGridColumn::Index() const {
  const auto& cols = grid_.Effective();
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].get() == this) return static_cast<int>(i);
  return -1;
}

void DBGrid::Link::ActiveChanged() {
  // Default columns mirror the fields of the dataset that was open, so they are dropped and
  // Effective builds new ones on the next read. Picked rows are mere row numbers and would point
  // at other records. An open editor closes without writing its text.
  grid_.defaultColumns_.clear();
  grid_.selectedRows_.clear();
  grid_.editing_ = false;
  grid_.Notify(GridChange::Layout);
}

void DBGrid::Link::DataSetChanged() {
  // The post or cancel of the edit of one record changes that row only.
  data::DataSet* ds = DataSet();
  // The mark left by RecordChanged is taken and cleared at once, so it serves one signal only. If
  // record 3 of 10 was edited and the dataset still stands on 3 with 10 records, only row 2 is
  // redrawn; with 9 records left, all rows are.
  int rec = grid_.editedRec_;
  grid_.editedRec_ = 0;
  if (rec > 0 && ds && ds->RecNo() == rec && ds->RecordCount() == grid_.editedCount_ &&
      ds->State() != data::DataSetState::Insert)
    grid_.NotifyRow(rec - 1);
  else
    grid_.Notify(GridChange::Rows);
}

void DBGrid::Link::DataSetScrolled(int) {
  grid_.editing_ = false;  // the post before the move wrote the cell (UpdateData)
  grid_.Notify(GridChange::Focus);
}

void DBGrid::Link::RecordChanged(data::Field* field) {
  data::DataSet* ds = DataSet();
  // An insert, a closed dataset or no current record gives no row number to redraw alone. All rows
  // are then redrawn, and the mark is cleared so that the DataSetChanged that follows does the
  // same.
  int rec = ds && ds->Active() && ds->State() != data::DataSetState::Insert ? ds->RecNo() : -1;
  if (rec <= 0) {
    grid_.editedRec_ = 0;
    grid_.Notify(GridChange::Rows);
    return;
  }
  // The record and the count at this moment are what DataSetChanged compares with to recognise the
  // post or cancel of this same edit.
  grid_.editedRec_ = rec;
  grid_.editedCount_ = ds->RecordCount();
  grid_.NotifyRow(rec - 1, grid_.ColumnsShowing(field));
}

void DBGrid::Link::UpdateData() {
  // The dataset asks for pending input here, before a post. The text typed in an open cell is not
  // in the field until now, so without this it would be missing from what is saved.
  if (grid_.editing_) grid_.PostEditor();
}

DBGrid::DBGrid(rtl::Component* owner) : GridControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

DBGrid::~DBGrid() { BeginDestroy(); }

void DBGrid::Notify(GridChange what) {
  // Checked before anything else, since the calls below reach the presenter, which would read
  // columns and records back from a window being torn down.
  if (Leaving(*this)) return;
  Changed(PropOf(what));
  TellGridPresenter(*this, nullptr, what);
}

// Rows count from 0, and the columns are positions among the shown ones. An empty list stands for
// all cells of the row.
void DBGrid::NotifyRow(int row, const std::vector<int>& columns) {
  if (Leaving(*this)) return;
  Changed(Prop::Items);
  if (auto* gp = dynamic_cast<GridPresenter*>(CurrentPresenter()))
    gp->GridRowsChanged(*this, nullptr, row, row, columns);
}

// The shown columns whose cells a change of this field alone can change; none (every cell) when
// unknown or when a draw-cell handler, which reads the whole row, paints the cells. A field shown
// through OnGetText may show the others' values too.
std::vector<int> DBGrid::ColumnsShowing(const data::Field* changed) const {
  std::vector<int> shown;
  if (!changed || OnDrawColumnCell) return shown;
  int at = 0;
  bool found = false;
  for (const auto& c : Effective()) {
    if (!c->Visible()) continue;
    const data::Field* f = c->Field();
    if (f == changed) found = true;
    if (f && (f == changed || f->OnGetText)) shown.push_back(at);
    // Counts shown columns only, as the presenter does: with A hidden and B and C shown, a change
    // in C's field gives position 1, not 2.
    ++at;
  }
  // When no shown column holds the field, the OnGetText columns gathered so far are dropped as
  // well. The empty list then asks for the whole row, because what depends on the field is
  // unknown.
  if (!found) shown.clear();
  return shown;
}

void DBGrid::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  // Turning read-only on closes an open editor and drops its text instead of writing it.
  if (v) editing_ = false;
  Changed(Prop::ReadOnly);
}

void DBGrid::SetOptions(DBGridOptions o) {
  options_ = o;
  Notify(GridChange::Layout);
}

// A reference, not a copy: every cell read goes through here.
const std::vector<std::unique_ptr<DBGridColumn>>& DBGrid::Effective() const {
  // Columns added by hand replace the automatic ones entirely. Without any, one column for each
  // visible field is built on the first read and kept until the dataset opens or closes or the
  // columns are changed. The columns need a grid they can notify, hence the const_cast in this
  // const method.
  if (!columns_.empty()) return columns_;
  if (defaultColumns_.empty() && link_.Active()) {
    data::DataSet* ds = link_.DataSet();
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Fields(i)->Visible())
        defaultColumns_.push_back(std::make_unique<DBGridColumn>(const_cast<DBGrid&>(*this), ds->Fields(i)->FieldName()));
  }
  return defaultColumns_;
}

int DBGrid::ColumnCount() const { return static_cast<int>(Effective().size()); }

DBGridColumn& DBGrid::Columns(int index) { return *Effective().at(static_cast<size_t>(index)); }

DBGridColumn& DBGrid::AddColumn(const std::string& fieldName, const std::string& caption) {
  // The first column added by hand ends the use of the default ones, which are destroyed here;
  // references obtained from Columns before this call must not be used after it. References to
  // added columns stay valid as more are added, since the list holds pointers.
  defaultColumns_.clear();
  columns_.push_back(std::make_unique<DBGridColumn>(*this, fieldName));
  if (!caption.empty()) columns_.back()->SetTitleCaption(caption);
  Notify(GridChange::Layout);
  return *columns_.back();
}

void DBGrid::ClearColumns() {
  columns_.clear();
  defaultColumns_.clear();
  selectedIndex_ = 0;
  Notify(GridChange::Layout);
}

void DBGrid::SetSelectedIndex(int index) {
  int n = ColumnCount();
  // Moves past either end stop at the end: with 5 columns, -1 becomes 0 and 7 becomes 4. The arrow
  // keys rely on this and pass the index plus or minus one unchecked.
  index = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  if (index == selectedIndex_) return;
  // The open text belongs to the column being left. If the reader refuses it, the exception leaves
  // here before selectedIndex_ changes, so the person stays in the cell with the text typed.
  if (editing_) PostEditor();
  selectedIndex_ = index;
  Notify(GridChange::Focus);
  if (OnColEnter) OnColEnter(this);
}

data::Field* DBGrid::SelectedField() const {
  const auto& cols = Effective();
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(cols.size())) return nullptr;
  return cols[static_cast<size_t>(selectedIndex_)]->Field();
}

int DBGrid::RowCount() const { return link_.Active() ? link_.DataSet()->RecordCount() : 0; }

int DBGrid::FocusedRow() const {
  if (!link_.Active()) return -1;
  // RecNo counts from 1 and rows from 0. A RecNo of 0 or below means no current record and gives
  // -1, which matches no row.
  int r = link_.DataSet()->RecNo();
  return r > 0 ? r - 1 : -1;
}

// A cell's text has three sources, tried in order: the text being typed, the current record's
// field with its pending value, and the stored record fetched by number without moving the
// dataset.
std::string DBGrid::CellText(int row, int column) const {
  data::Field* f = Effective().at(static_cast<size_t>(column))->Field();
  if (!f) return "";
  bool focused = row == FocusedRow();
  if (focused && editing_ && column == editColumn_) return editText_;
  if (focused) return f->DisplayText();  // the record being edited shows its new values
  return link_.DataSet()->DisplayTextAt(row + 1, f->Index());
}

// Unlike CellText, this does not see the text being typed, since an open editor's text has no
// value until PostEditor has read it into the field.
rtl::Variant DBGrid::CellValue(int row, int column) const {
  data::Field* f = Effective().at(static_cast<size_t>(column))->Field();
  if (!f) return rtl::Variant::Null();
  if (row == FocusedRow()) return f->Value();
  return link_.DataSet()->ValueAt(row + 1, f->Index());
}

DBGridCellDrawing DBGrid::CellDrawing(int row, int column) const {
  DBGridCellDrawing d;
  d.Row = row;
  d.Column = Effective().at(static_cast<size_t>(column)).get();
  d.Selected = Focused() && row == FocusedRow() && column == selectedIndex_;
  // Lets a draw handler read other fields of the row being painted, which may not be the current
  // record. It captures the grid and the row number, so it must be used while the grid lives and
  // the rows stand as they are.
  d.Value = [this, row](const std::string& fieldName) {
    data::Field& f = link_.DataSet()->FieldByName(fieldName);
    if (row == FocusedRow()) return f.Value();
    return link_.DataSet()->ValueAt(row + 1, f.Index());
  };
  // The handler runs only with an open dataset, because Value above reads the dataset without
  // checking for one.
  if (OnDrawColumnCell && link_.Active()) OnDrawColumnCell(d);
  return d;
}

void DBGrid::FocusRow(int row) {
  if (!link_.Active()) throw EInvalidOperation(Name() + " shows no data");
  if (row < 0 || row >= RowCount()) throw EInvalidOperation(Name() + " has no row " + std::to_string(row + 1));
  // The open cell is written while its record is still the current one. After the move,
  // SelectedField and the editor's column would lead to another record's field.
  if (editing_) PostEditor();
  // Setting the same record number is skipped, so a click on the current row does not send the
  // dataset through a move.
  if (row != FocusedRow()) link_.DataSet()->SetRecNo(row + 1);
  // A plain move picks the row alone, replacing rows picked before; SelectRow with adding is the
  // way to build up a choice.
  if (options_ & dgMultiSelect) selectedRows_ = {row};
}

void DBGrid::SelectRow(int row, bool adding) {
  if (!adding || !(options_ & dgMultiSelect)) return FocusRow(row);
  if (!link_.Active() || row < 0 || row >= RowCount()) throw EInvalidOperation(Name() + " has no row " + std::to_string(row + 1));
  if (editing_) PostEditor();
  if (row != FocusedRow()) link_.DataSet()->SetRecNo(row + 1);
  // erase tells how many rows it removed, so this toggles: from {2}, row 2 gives an empty set and
  // row 4 gives {2, 4}. The focused record moves to the row in either case, also when it was just
  // unpicked.
  if (!selectedRows_.erase(row)) selectedRows_.insert(row);
  NotifyRow(row);
}

bool DBGrid::CanEditCell(int column) const {
  if (readOnly_ || !(options_ & dgEditing) || !link_.Active() || link_.ReadOnly()) return false;
  const auto& cols = Effective();
  if (column < 0 || column >= static_cast<int>(cols.size())) return false;
  const DBGridColumn* c = cols[static_cast<size_t>(column)].get();
  data::Field* f = c->Field();
  if (c->ReadOnly() || !f || f->ReadOnly() || !link_.DataSet()->CanModify()) return false;
  // A cell of a dataset not yet in edit can still be typed in if the data source allows typing to
  // start the edit; TypeCell then starts it through Edit.
  return link_.Editing() || link_.DataSource()->AutoEdit();
}

void DBGrid::TypeCell(int row, int column, const std::string& text) {
  // The row and column are focused before the checks because each move first posts an editor still
  // open, using the old editColumn_. Typing again in the same cell therefore writes the earlier
  // text before the new one replaces it.
  FocusRow(row);
  SetSelectedIndex(column);
  if (!CanEditCell(column)) throw EInvalidOperation(Name() + ": the cell is read-only");
  // The editor fields are set only once the dataset is in edit, so a refused edit leaves no open
  // editor behind.
  if (!link_.Edit()) throw EInvalidOperation(Name() + ": the dataset cannot be edited");
  editing_ = true;
  editColumn_ = column;
  editText_ = text;
  Notify(GridChange::Editing);
}

void DBGrid::PostEditor() {
  if (!editing_) return;
  // The column comes from editColumn_, where the typing began, and not from the selection. A
  // column without a field closes its editor with nothing written.
  data::Field* f = Effective().at(static_cast<size_t>(editColumn_))->Field();
  // A cell reads what was typed under its column's kind, as a box over the column would; a refusal
  // leaves the editor open.
  if (f) f->SetText(ReadForField(*f, editText_));
  editing_ = false;
  Notify(GridChange::Editing);
}

void DBGrid::CancelEditor() {
  if (!editing_) return;
  editing_ = false;
  Notify(GridChange::Editing);
}

void DBGrid::TitleClick(int column) {
  if (!(options_ & dgTitleClick)) return;
  if (OnTitleClick) OnTitleClick(Columns(column));
}

void DBGrid::ResizeColumn(int column, int width) {
  if (!(options_ & dgColumnResize)) return;
  // A drag to the left of the column's own edge gives a negative width, which is held at 0.
  Columns(column).SetWidth(std::max(width, 0));
  MouseUp();
}

// Row clicks, header clicks and column drags end here after their own work, so a handler sees the
// grid in its new state.
void DBGrid::MouseUp() {
  if (OnMouseUp) OnMouseUp(this);
}

// ---- as either kind of grid

GridShown DBGrid::Shown() const {
  // Hidden columns are left out, so positions in the result differ from column numbers: index
  // keeps the number that the other calls take, while focusedColumn counts shown columns. With the
  // second of three hidden, selecting the third gives index 2 and focusedColumn 1.
  GridShown s;
  s.header = (options_ & dgTitles) != 0;
  const auto& cols = Effective();
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    const DBGridColumn& c = *cols[static_cast<size_t>(i)];
    if (!c.Visible()) continue;
    GridShown::Column col;
    col.index = i;
    col.key = c.FieldName().empty() ? c.TitleCaption() : c.FieldName();
    col.caption = c.TitleCaption();
    col.width = c.Width();
    col.date = c.Field() && gridimpl::IsDateField(*c.Field());
    col.number = c.Field() && gridimpl::IsNumericField(*c.Field());
    if (col.number) col.widest = gridimpl::WidestNumber(*c.Field(), "");
    col.cell = c.GetAlignment();
    col.editable = CanEditCell(i);
    if (i == selectedIndex_) s.focusedColumn = static_cast<int>(s.columns.size());
    s.columns.push_back(std::move(col));
  }
  s.rowCount = RowCount();
  s.focusedRow = FocusedRow();
  if (editing_) {
    // The editor sits in the selected column, since SetSelectedIndex posts it before the selection
    // moves.
    s.editColumn = s.focusedColumn;
    s.editText = editText_;
  }
  return s;
}

GridCellLook DBGrid::CellLook(int row, int column) const {
  DBGridCellDrawing d = CellDrawing(row, column);
  return {d.FontColor, d.BrushColor, d.Glyph, d.FontBold};
}

// The first column that fits in column order is returned, by field name without regard to case or
// by exact caption, so an earlier column's caption can win over a later one's field name.
int DBGrid::ColumnNamed(const std::string& name) const {
  const auto& cols = Effective();
  for (size_t i = 0; i < cols.size(); ++i)
    if (rtl::SameText(cols[i]->FieldName(), name) || cols[i]->TitleCaption() == name) return static_cast<int>(i);
  return -1;
}

void DBGrid::ClickRow(int row) {
  FocusRow(row);
  MouseUp();
}

void DBGrid::FocusShownColumn(int shown) {
  const auto& cols = Effective();
  // The count goes up only at visible columns, because && stops before seen++ at a hidden one.
  // With A shown, B hidden and C shown, shown position 1 leads to column 2. A position past the
  // last does nothing.
  for (int i = 0, seen = 0; i < static_cast<int>(cols.size()); ++i)
    if (cols[static_cast<size_t>(i)]->Visible() && seen++ == shown) {
      SetSelectedIndex(i);
      return;
    }
}

void DBGrid::ClickHeader(int column) {
  TitleClick(column);
  MouseUp();
}

void DBGrid::ToggleCell(int, int column) {
  throw EInvalidOperation(Name() + ": the column " + Columns(column).TitleCaption() + " is no check box");
}

void DBGrid::ClickCellButton(int, int column, int) {
  throw EInvalidOperation(Name() + ": the column " + Columns(column).TitleCaption() + " has no button");
}

bool DBGrid::DoExit() {
  // The text is written before the focus leaves. A refusal raises here, so the base class's exit
  // does not run.
  PostEditor();
  return CustomControl::DoExit();
}

void DBGrid::KeyDown(Word& key, ShiftState shift) {
  if (!link_.Active()) return;
  data::DataSet* ds = link_.DataSet();
  const bool several = (options_ & dgMultiSelect) != 0;
  // With several rows to pick, moving picks the row moved to alone, as a click on it would.
  auto picks = [&] {
    // Read after the move, when the dataset may have stopped at its first or last record, so the
    // row picked is the one actually reached.
    if (several && FocusedRow() >= 0) selectedRows_ = {FocusedRow()};
  };
  switch (key) {
    case 'A':  // Ctrl+A: every row
      // The comparison is exact: Ctrl+Shift+A does not pick the rows, and the key is left to
      // others.
      if (shift != ssCtrl || !several) return;
      if (editing_) PostEditor();
      // Rows come in rising order, so the end of the set is a good hint for where each goes; rows
      // already picked are not added twice.
      for (int r = 0, n = RowCount(); r < n; ++r) selectedRows_.insert(selectedRows_.end(), r);
      Notify(GridChange::Focus);
      break;
    case VK_UP:
      // Posted before the move because the scroll notice only closes the editor and would lose the
      // text.
      PostEditor();
      ds->Prior();
      picks();
      break;
    case VK_DOWN:
      PostEditor();
      ds->Next();
      picks();
      break;
    case VK_LEFT:
      SetSelectedIndex(selectedIndex_ - 1);
      break;
    case VK_RIGHT:
      SetSelectedIndex(selectedIndex_ + 1);
      break;
    case VK_RETURN:
      PostEditor();
      break;
    case VK_ESCAPE:
      // Escape works in two steps: the first closes the cell editor and keeps the record's other
      // changes, the next cancels the edit of the whole record.
      if (editing_) CancelEditor();
      else if (link_.Editing()) ds->Cancel();
      break;
    default:
      return;
  }
}

void DBGrid::KeyPress(Char&) {}

// ====================================================================== columns of the pack's grid

void DataBinding::SetFieldName(const std::string& name) {
  InstallFieldCaptions();
  fieldName_ = name;
  // The rows are rebuilt, not just redrawn, because this column's filter, sort and grouping now
  // read another field.
  column_.GridView().Invalidate(GridChange::Layout);
}

// Null when there is no dataset, it is closed, or no name was given. A non-null field therefore
// implies an open dataset, and DisplayTextOf and ValueOf use the dataset unchecked on that ground.
data::Field* DataBinding::Field() const {
  data::DataSet* ds = column_.GridView().DataSet();
  if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
  return ds->FindField(fieldName_);
}

cxGridDBColumn::cxGridDBColumn(rtl::Component* owner, cxGridDBTableView& view) : rtl::Component(owner), view_(view) {}

cxGridDBColumn::~cxGridDBColumn() {
  BeginDestroy();
  // Takes the column out of the view's list so that no dead pointer stays there. When the view
  // itself is deleting its columns, RemoveColumn returns at once.
  view_.RemoveColumn(this);
}

std::string cxGridDBColumn::Caption() const {
  // A caption set to the empty string stays empty, as the flag and not the text tells whether one
  // was set; DBGridColumn treats an empty caption as unset.
  if (captionSet_) return caption_;
  if (data::Field* f = binding_.Field()) return f->DisplayLabel();
  return binding_.FieldName();
}

void cxGridDBColumn::SetCaption(const std::string& c) {
  caption_ = c;
  captionSet_ = true;
  view_.Notify(GridChange::Layout);
}

void cxGridDBColumn::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // Hiding a column leaves its filter and sort at work, so the rows stay as built and only the
  // layout is told of the change.
  view_.Notify(GridChange::Layout);
}

void cxGridDBColumn::SetWidth(int w) {
  width_ = w;
  view_.Notify(GridChange::Layout);
}

void cxGridDBColumn::SetHeaderAlignmentHorz(ui::Alignment a) {
  headerAlign_ = a;
  view_.Notify(GridChange::Layout);
}

// A column's own setting comes first, then check boxes are centred, even over a numeric field,
// whose numbers would otherwise go right.
ui::Alignment cxGridDBColumn::CellAlignment() const {
  if (properties_.AlignmentSet) return properties_.Alignment;
  if (properties_.Kind == ColumnEditor::CheckBox) return ui::Alignment::Center;
  data::Field* f = binding_.Field();
  return f && gridimpl::IsNumericField(*f) ? ui::Alignment::RightJustify : ui::Alignment::LeftJustify;
}

int cxGridDBColumn::Index() const {
  auto it = std::find(view_.columns_.begin(), view_.columns_.end(), this);
  return it == view_.columns_.end() ? -1 : static_cast<int>(it - view_.columns_.begin());
}

void cxGridDBColumn::SetIndex(int index) {
  auto& cols = view_.columns_;
  int from = Index();
  index = std::clamp(index, 0, static_cast<int>(cols.size()) - 1);
  if (from < 0 || from == index) return;
  cols.erase(cols.begin() + from);
  // The index is the place the column ends up at, counted with it already taken out: moving A from
  // 0 to 2 in A B C D passes through B C D and gives B C A D.
  cols.insert(cols.begin() + index, this);
  view_.Notify(GridChange::Layout);
}

// The place among the cells drawn, or -1 for a column that is hidden or used for grouping.
int cxGridDBColumn::VisibleIndex() const {
  for (int i = 0, n = view_.VisibleColumnCount(); i < n; ++i)
    if (view_.VisibleColumns(i) == this) return i;
  return -1;
}

void cxGridDBColumn::SetSortOrder(ui::SortOrder o) {
  if (o == sortOrder_) return;
  sortOrder_ = o;
  std::vector<cxGridDBColumn*> sorted = view_.SortedColumns();
  // Clearing the order takes the column out of the keys, and Renumber closes the gap: with A first
  // and B second, clearing A makes B first. A newly sorted column becomes the last key. A change
  // of direction alone keeps the column's rank.
  if (o == ui::SortOrder::None) {
    sortIndex_ = -1;
    sorted.erase(std::remove(sorted.begin(), sorted.end(), this), sorted.end());
  } else if (sortIndex_ < 0) {
    sorted.erase(std::remove(sorted.begin(), sorted.end(), this), sorted.end());
    sorted.push_back(this);
  }
  view_.Renumber(sorted, true);
  view_.Invalidate(GridChange::Sort);
}

void cxGridDBColumn::SetGroupIndex(int index) {
  std::vector<cxGridDBColumn*> grouped = view_.GroupedColumns();
  grouped.erase(std::remove(grouped.begin(), grouped.end(), this), grouped.end());
  // The column was taken out first, so the index counts the remaining groups, and one too large
  // means last: moving X to 5 in X, Y gives Y, X. A negative index ends the grouping by this
  // column.
  if (index >= 0) grouped.insert(grouped.begin() + std::min<size_t>(static_cast<size_t>(index), grouped.size()), this);
  else groupIndex_ = -1;
  view_.Renumber(grouped, false);
  view_.Invalidate(GridChange::Layout);
}

void cxGridDBColumn::SetFilter(FilterOp op, const rtl::Variant& value) {
  filter_ = Filter{op, value};
  view_.Invalidate(GridChange::Rows);
}

void cxGridDBColumn::ClearFilter() {
  if (!filter_) return;
  filter_.reset();
  view_.Invalidate(GridChange::Rows);
}

void cxGridDBColumn::SetFilterText(const std::string& expression) {
  std::string e = rtl::Trim(expression);
  std::string upper = rtl::UpperCase(e);
  if (upper == "IS NULL") return SetFilter(FilterOp::Null);
  if (upper == "IS NOT NULL") return SetFilter(FilterOp::NotNull);
  // The order matters, as the first prefix that fits is taken: were "<" tried before "<=", "<=5"
  // would leave "=5" as the value.
  static const std::pair<const char*, FilterOp> kOps[] = {
      {"NOT LIKE ", FilterOp::NotLike}, {"LIKE ", FilterOp::Like}, {"<>", FilterOp::NotEqual},
      {"<=", FilterOp::LessEqual},      {">=", FilterOp::GreaterEqual}, {"<", FilterOp::Less},
      {">", FilterOp::Greater},         {"=", FilterOp::Equal}};
  FilterOp op = FilterOp::Equal;
  std::string text = e;
  for (const auto& [prefix, o] : kOps) {
    std::string p = prefix;
    if (upper.compare(0, p.size(), p) == 0) {
      op = o;
      // The operator is matched on the upper-case copy but the value is cut from the text as
      // typed, so its letters keep their case.
      text = rtl::Trim(e.substr(p.size()));
      break;
    }
  }
  // One pair of quotes is removed, so a quoted value may begin or end with blanks that the trim
  // above would otherwise take.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  rtl::Variant value{text};
  data::Field* f = binding_.Field();
  // LIKE patterns stay text. Other values take the field's type, so that comparison goes by number
  // or date and 9 comes before 10. SetFilter comes last, so if a conversion raises, the column
  // keeps the filter it had.
  if (f && op != FilterOp::Like && op != FilterOp::NotLike) {
    if (gridimpl::IsDateField(*f)) value = rtl::Variant::FromDate(rtl::StrToDateTime(text));
    else if (f->DataType() == data::FieldType::BCD || f->DataType() == data::FieldType::Currency)
      value = rtl::Variant(rtl::StrToCurr(text));
    else if (gridimpl::IsNumericField(*f)) value = rtl::Variant(rtl::StrToFloat(text));
  }
  SetFilter(op, value);
}

std::string cxGridDBColumn::DisplayTextOf(int recNo) const {
  data::Field* f = binding_.Field();
  if (!f) return "";
  data::DataSet* ds = view_.DataSet();
  bool current = ds->RecNo() == recNo;
  // Text being typed wins over the display format, so an open cell shows exactly what was typed
  // and not a formatted number.
  if (current && view_.editColumn_ == this) return view_.editText_;
  if (!properties_.DisplayFormat.empty()) return gridimpl::FormatValue(ValueOf(recNo), properties_.DisplayFormat);
  return current ? f->DisplayText() : ds->DisplayTextAt(recNo, f->Index());
}

rtl::Variant cxGridDBColumn::ValueOf(int recNo) const {
  data::Field* f = binding_.Field();
  if (!f) return rtl::Variant::Null();
  data::DataSet* ds = view_.DataSet();
  // The record being edited shows its pending values; other records their stored ones.
  if (ds->RecNo() == recNo) return f->Value();
  return ds->ValueAt(recNo, f->Index());
}

// ====================================================================== summaries

namespace {

// The field a summary reads, and whether its sum is a whole number.
struct SummaryField {
  data::DataSet* ds = nullptr;
  data::Field* f = nullptr;
  bool integral = false;
};

SummaryField FieldOf(const cxGridDBTableView& view, const std::string& fieldName, const cxGridDBColumn* column) {
  SummaryField s;
  s.ds = view.DataSet();
  // A field named on the summary goes before its column's own. If that name matches nothing, the
  // summary has no field, even when the column has one.
  if (!fieldName.empty() && s.ds && s.ds->Active()) s.f = s.ds->FindField(fieldName);
  else if (column) s.f = column->DataBinding().Field();
  if (!s.f) return s;
  data::FieldType t = s.f->DataType();
  s.integral = t == data::FieldType::SmallInt || t == data::FieldType::Integer || t == data::FieldType::LargeInt;
  return s;
}

}  // namespace

rtl::Variant SummaryItem::Value() const {
  if (!view_) return rtl::Variant::Null();
  // Footers are read on every repaint; they change only with the rows or their values, and the
  // edit of one record moves only that record's part of them.
  uint64_t now = view_->RowsStamp();
  // The settings are public and may change between reads, so the cached result counts only if it
  // was made for the same kind, field name and column. An equal stamp returns it as is; an older
  // one is brought forward from the log if the log reaches back that far.
  if (cache_ && cache_->kind == Kind && cache_->fieldName == FieldName && cache_->column == Column) {
    if (cache_->stamp == now) return cache_->value;
    std::vector<int> recNos;
    if (view_->ChangedSince(cache_->stamp, recNos) && Update(*cache_, recNos)) {
      cache_->stamp = now;
      return cache_->value;
    }
  }
  // Reached for a first read, changed settings, a log that no longer reaches back, or a change
  // that Update could not carry out.
  cache_ = Compute();
  return cache_->value;
}

std::optional<rtl::Variant> SummaryItem::PartOf(const data::DataSet* ds, const data::Field* f, int recNo) const {
  // Two kinds of absence are kept apart: nullopt is a record the filter hides, which counts
  // nowhere, while a Null value is a shown record that is counted but adds to no sum, average or
  // extreme.
  if (view_->ViewData().RowOfRecNo(recNo) < 0) return std::nullopt;  // not shown
  if (!f) return rtl::Variant::Null();
  return ds->RecNo() == recNo ? f->Value() : ds->ValueAt(recNo, f->Index());
}

// Adds a record's part with sign 1 and takes it out with -1. False means the running result cannot
// be corrected in place. Values 10, empty and 5 leave count at 3 and values at 2, so Count gives 3
// and the average is 7.5.
bool SummaryItem::Add(Cache& c, const std::optional<rtl::Variant>& part, int sign) const {
  if (!part) return true;
  c.count += sign;
  const rtl::Variant& v = *part;
  if (!c.hasField || v.IsNullOrEmpty()) return true;
  c.values += sign;
  if (Kind == SummaryKind::Sum || Kind == SummaryKind::Average) {
    // Exact, whatever the field's type: a total of amounts is to the cent at any size, and taking a
    // record's part out and putting the new one in never drifts.
    if (sign > 0) c.sum.Add(v);
    else c.sum.Subtract(v);
  } else if (Kind == SummaryKind::Min || Kind == SummaryKind::Max) {
    // Taking out a value other than the extreme changes nothing. Taking out one equal to it says
    // nothing about the next best, so the caller goes over all the rows again.
    if (sign < 0) return CompareValues(v, c.best) != 0;  // the extreme itself went: computed again
    int cmp = c.best.IsNull() ? 0 : CompareValues(v, c.best);
    if (c.best.IsNull() || (Kind == SummaryKind::Min ? cmp < 0 : cmp > 0)) c.best = v;
  }
  return true;
}

rtl::Variant SummaryItem::Finish(const Cache& c) const {
  switch (Kind) {
    case SummaryKind::None:
      return rtl::Variant::Null();
    case SummaryKind::Count:
      return rtl::Variant(static_cast<int32_t>(c.count));
    case SummaryKind::Sum: {
      // No values at all give Null and not 0, and the same test keeps the average from dividing by
      // zero. Min and Max reach the same result through best, which starts as Null.
      if (c.values == 0) return rtl::Variant::Null();
      rtl::Variant sum = c.sum.Value();
      // A whole-number field whose exact total comes as Currency is handed back as an integer, so
      // that its type does not suggest decimals.
      if (c.integral && sum.Type() == rtl::VarType::Currency) return rtl::Variant(sum.AsInt64());
      return sum;
    }
    case SummaryKind::Average:
      if (c.values == 0) return rtl::Variant::Null();
      return rtl::Variant(c.sum.ToDouble() / c.values);
    case SummaryKind::Min:
    case SummaryKind::Max:
      return c.best;
  }
  return rtl::Variant::Null();
}

SummaryItem::Cache SummaryItem::Compute() const {
  const ViewData& vd = view_->ViewData();
  // RowCount also triggers any pending Rebuild. The stamp and the size of rowOf_ taken below must
  // belong to the rows this loop goes over.
  int n = vd.RowCount();  // the rows built before the parts are sized by them
  SummaryField sf = FieldOf(*view_, FieldName, Column);
  Cache c;
  c.stamp = view_->RowsStamp();
  c.kind = Kind;
  c.fieldName = FieldName;
  c.column = Column;
  c.hasField = sf.f != nullptr;
  c.integral = sf.integral;
  c.best = rtl::Variant::Null();
  // One slot for each record number, with slot 0 unused because records count from 1. It keeps
  // what each record gave, which Update needs in order to take it out again.
  c.parts.assign(view_->rowOf_.size(), std::nullopt);
  for (int r = 0; r < n; ++r) {
    const ViewRow& row = vd.Rows(r);
    // A group row carries the number of its first record, which has a row of its own below;
    // counting both would add it twice.
    if (row.IsGroup) continue;
    std::optional<rtl::Variant> part = PartOf(sf.ds, sf.f, row.RecNo);
    Add(c, part, 1);
    if (row.RecNo > 0 && row.RecNo < static_cast<int>(c.parts.size())) c.parts[static_cast<size_t>(row.RecNo)] = part;
  }
  c.value = Finish(c);
  return c;
}

// Takes each changed record's old part out and puts its present one in: a sum of 100 where a part
// goes from 30 to 45 becomes 115. A record listed twice does no harm to a sum, since the second
// pass swaps equal parts. On false the cache may be half changed, and Value replaces it with
// Compute.
bool SummaryItem::Update(Cache& c, const std::vector<int>& recNos) const {
  SummaryField sf = FieldOf(*view_, FieldName, Column);
  if ((sf.f != nullptr) != c.hasField || sf.integral != c.integral) return false;
  for (int rec : recNos) {
    if (rec <= 0 || rec >= static_cast<int>(c.parts.size())) return false;
    std::optional<rtl::Variant> now = PartOf(sf.ds, sf.f, rec);
    auto& was = c.parts[static_cast<size_t>(rec)];
    if (!Add(c, was, -1) || !Add(c, now, 1)) return false;
    was = std::move(now);
  }
  c.value = Finish(c);
  return true;
}

std::string SummaryItem::Text() const { return gridimpl::FormatValue(Value(), Format); }

SummaryItem& DataSummary::AddFooter(cxGridDBColumn* column, SummaryKind kind, const std::string& format) {
  auto item = std::make_unique<SummaryItem>();
  item->Column = column;
  item->Kind = kind;
  item->Format = format;
  // Without its view an item has no rows to read and Value gives Null, so the link is set here
  // before the item joins the footer. The reference returned holds until ClearFooter.
  item->view_ = &view_;
  footer_.push_back(std::move(item));
  view_.Notify(GridChange::Footer);
  return *footer_.back();
}

void DataSummary::ClearFooter() {
  footer_.clear();
  view_.Notify(GridChange::Footer);
}

std::string DataSummary::FooterText(const cxGridDBColumn& column) const {
  // Only the first footer item of a column is shown.
  for (const auto& item : footer_)
    if (item->Column == &column) return item->Text();
  return "";
}

// ====================================================================== the data controller

class DataController::Link : public data::DataLink {
 public:
  explicit Link(cxGridDBTableView& view) : view_(view) {}

 protected:
  void ActiveChanged() override {
    view_.CancelEditor();
    view_.Invalidate(GridChange::Layout);
  }
  // The flag tells the two signals apart: true for a change of the dataset, which may be the post
  // of an edit, false for a new value in a field of the current record.
  void DataSetChanged() override { view_.CurrentRecordChanged(true); }
  void DataSetScrolled(int) override {
    view_.CancelEditor();  // the post before the move wrote the cell (UpdateData)
    view_.Notify(GridChange::Focus);
    if (view_.OnFocusedRecordChanged) view_.OnFocusedRecordChanged(view_);
  }
  void RecordChanged(data::Field*) override { view_.CurrentRecordChanged(false); }
  void UpdateData() override { view_.PostEditor(); }

 private:
  cxGridDBTableView& view_;
};

DataController::DataController(cxGridDBTableView& view)
    : view_(view), link_(std::make_unique<Link>(view)), summary_(view) {}

DataController::~DataController() = default;

data::DataSource* DataController::DataSource() const { return link_->DataSource(); }

void DataController::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }

void DataController::ClearFilter() {
  // The filters are reset directly, not through each column's ClearFilter, so that the view is
  // told once and not for each column.
  for (auto* c : view_.columns_) c->filter_.reset();
  view_.Invalidate(GridChange::Rows);
}

int DataController::RecordCount() const {
  data::DataSet* ds = view_.DataSet();
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

// ====================================================================== ViewData

int ViewData::RowCount() const {
  // Reads of the rows bring them up to date first. Setters may thus call Invalidate many times in
  // a row at the cost of a single rebuild.
  view_.Rebuild();
  return static_cast<int>(view_.rows_.size());
}

// The reference points into the view's list, so it holds only until the rows are next rebuilt or
// moved. An index out of range raises std::out_of_range.
const ViewRow& ViewData::Rows(int index) const {
  view_.Rebuild();
  return view_.rows_.at(static_cast<size_t>(index));
}

std::string cxGridDBTableView::NoDataText() const {
  // The pack's own line follows the session's language when no localizer gives one.
  static constexpr rtl::Texts kBuiltIn = {"<Sem dados para exibir>", "<No hay datos para mostrar>", kGridNoDataInfoBuiltIn};
  // Depends on the rows shown, not on the records held, so a filter that hides all of them brings
  // up the line too.
  return ViewData().RowCount() == 0 ? GridText(kGridNoDataInfo, rtl::Localize(kBuiltIn)) : "";
}

int ViewData::DataRowCount() const {
  view_.Rebuild();
  return static_cast<int>(std::count_if(view_.rows_.begin(), view_.rows_.end(), [](const ViewRow& r) { return !r.IsGroup; }));
}

std::string ViewData::DisplayText(int row, const cxGridDBColumn& column) const {
  const ViewRow& r = Rows(row);
  return r.IsGroup ? "" : column.DisplayTextOf(r.RecNo);
}

rtl::Variant ViewData::Value(int row, const cxGridDBColumn& column) const {
  const ViewRow& r = Rows(row);
  return r.IsGroup ? rtl::Variant::Null() : column.ValueOf(r.RecNo);
}

// The way back from a record number to its row. It gives -1 both for a number out of range and for
// a record that a filter hides.
int ViewData::RowOfRecNo(int recNo) const {
  view_.Rebuild();
  if (recNo <= 0 || recNo >= static_cast<int>(view_.rowOf_.size())) return -1;
  return view_.rowOf_[static_cast<size_t>(recNo)];
}

// ====================================================================== views

cxCustomGridView::cxCustomGridView(rtl::Component* owner) : rtl::Component(owner) {}

cxCustomGridView::~cxCustomGridView() {
  BeginDestroy();
  grid_ = nullptr;
}

// ---------------------------------------------------------------------- the pack's own texts

namespace {
GridTextSource& TextSource() {
  // Made on first use, so views or sources created during the start of the program do not depend
  // on the order in which globals are built.
  static GridTextSource source;
  return source;
}
const void*& TextSourceOwner() {
  static const void* owner = nullptr;
  return owner;
}
// The table views alive, so that a change of language reaches the open windows.
std::set<cxGridDBTableView*>& LiveViews() {
  static std::set<cxGridDBTableView*> views;
  return views;
}
}  // namespace

void SetGridTextSource(const void* owner, GridTextSource source) {
  TextSourceOwner() = owner;
  TextSource() = std::move(source);
  GridTextsChanged();
}

void ClearGridTextSource(const void* owner) {
  // Only the owner of the source now in place can remove it: if A installs one, then B installs
  // another, A's clear changes nothing and B's source stays.
  if (TextSourceOwner() != owner) return;
  TextSourceOwner() = nullptr;
  TextSource() = nullptr;
  GridTextsChanged();
}

std::string GridText(std::string_view key, std::string_view builtIn) {
  return TextSource() ? TextSource()(key, builtIn) : std::string(builtIn);
}

void GridTextsChanged() {
  // The loop runs over a copy, and each view is looked up again before use, because what a notice
  // sets off may free or create views. Walking the live set itself could leave the iterator on a
  // removed entry.
  const std::vector<cxGridDBTableView*> views(LiveViews().begin(), LiveViews().end());
  for (cxGridDBTableView* v : views)
    if (LiveViews().count(v)) v->Notify(GridChange::Layout);
}

cxGridDBTableView::cxGridDBTableView(rtl::Component* owner) : cxCustomGridView(owner) { LiveViews().insert(this); }

cxGridDBTableView::~cxGridDBTableView() {
  LiveViews().erase(this);
  BeginDestroy();
  // Set before the columns are deleted, so that RemoveColumn, called from each column's
  // destructor, returns without touching the view. The list is copied and emptied first for the
  // same reason.
  destroying_ = true;
  std::vector<cxGridDBColumn*> cols = columns_;
  columns_.clear();
  for (auto* c : cols) delete c;
}

data::DataSet* cxGridDBTableView::DataSet() const {
  data::DataSource* s = controller_.DataSource();
  // A disabled data source counts as no dataset, so the view shows no rows while it is off.
  return s && s->Enabled() ? s->DataSet() : nullptr;
}

// Tells the grid of a change that leaves the set and order of the rows alone. Changes that can
// alter them go through Invalidate, which ends here as well.
void cxGridDBTableView::Notify(GridChange what) {
  if (destroying_ || Destroying()) return;
  if (grid_) grid_->ViewChanged(this, what);
}

void cxGridDBTableView::Invalidate(GridChange what) {
  // Nothing is computed now; the next read of the rows does it. Moving loggedFrom_ up to the new
  // stamp makes each cached footer older than the log, which forces a full count. The remembered
  // record is dropped, since its values no longer describe the rows to come.
  dirty_ = true;
  ++stamp_;
  loggedFrom_ = stamp_;
  changeLog_.clear();
  editedRec_ = 0;
  shownRec_ = 0;
  Notify(what);
}

// With loggedFrom_ at 10 and entries 11 for record 4 and 12 for record 7, asking from 11 gives
// record 7, and asking from 9 gives false because earlier changes are not in the log.
bool cxGridDBTableView::ChangedSince(uint64_t from, std::vector<int>& recNos) const {
  if (from < loggedFrom_) return false;
  for (const auto& [stamp, recNo] : changeLog_)
    if (stamp > from) recNos.push_back(recNo);
  return true;
}

// Compares the record's present values with those kept from the last call, and keeps the new ones
// whatever the outcome. False with an empty list means there was nothing to compare with, as on
// the first notice for a record; the caller then treats all cells as changed.
bool cxGridDBTableView::SameAsShown(data::DataSet& ds, int recNo, std::vector<int>& changed) {
  std::vector<rtl::Variant> now;
  now.reserve(static_cast<size_t>(ds.FieldCount()));
  for (int i = 0; i < ds.FieldCount(); ++i) now.push_back(ds.Fields(i)->Value());
  // Values equal as the original's "=" has them (2000 written as an integer is the stored 2000,00).
  bool known = recNo == shownRec_ && now.size() == shownValues_.size();
  for (size_t i = 0; known && i < now.size(); ++i)
    if (!(now[i] == shownValues_[i])) changed.push_back(static_cast<int>(i));
  bool same = known && changed.empty();
  shownRec_ = recNo;
  shownValues_ = std::move(now);
  return same;
}

void cxGridDBTableView::NotifyRows(int first, int last, const std::vector<int>& columns) {
  if (destroying_ || Destroying() || !grid_) return;
  grid_->ViewRowsChanged(this, first, last, columns);
}

// The shown columns whose cells a change of these fields can change; none (every cell) when no
// shown column shows them. A field shown through OnGetText may show the others' values too.
std::vector<int> cxGridDBTableView::ColumnsShowing(const std::vector<int>& fields) const {
  std::vector<int> shown;
  int at = 0;
  bool found = false;
  for (auto* c : columns_) {
    // Skips the same columns as VisibleColumns, so that the positions returned match the cells the
    // presenter draws.
    if (!c->Visible() || c->GroupIndex() >= 0) continue;
    const data::Field* f = c->DataBinding().Field();
    bool changed = f && std::find(fields.begin(), fields.end(), f->Index()) != fields.end();
    found = found || changed;
    if (changed || (f && f->OnGetText)) shown.push_back(at);
    ++at;
  }
  if (!found) shown.clear();
  return shown;
}

void cxGridDBTableView::CurrentRecordChanged(bool posted) {
  data::DataSet* ds = DataSet();
  int rec = ds && ds->Active() ? ds->RecNo() : -1;
  // A change of the whole dataset (a refresh, an insert, a delete, an edit of another record)
  // recomputes the rows; the edit of the current record moves only that record.
  bool single = !dirty_ && !grouped_ && rec > 0 && ds->State() != data::DataSetState::Insert &&
                ds->RecordCount() == builtCount_ && (!posted || rec == editedRec_);
  if (!single) {
    Invalidate(GridChange::Rows);
    return;
  }
  // Remembered while field changes arrive and dropped at the post, so that a later signal for the
  // whole dataset on the same record is not taken for the end of this edit.
  editedRec_ = posted ? 0 : rec;
  // Entering the edit and posting what was written tell of the record again with the values the
  // rows already show: nothing moves or repaints, and the footers stay.
  std::vector<int> changed;
  if (SameAsShown(*ds, rec, changed)) return;
  // The stamp goes up together with a log entry, before the rows are touched. A footer read from
  // here on sees an older stamp in its cache and corrects this record's part alone.
  ++stamp_;
  changeLog_.emplace_back(stamp_, rec);
  if (changeLog_.size() > kChangeLog) {
    // The log has a bound. Dropping entry 11 moves the start to 11: a footer cached at 11 needs
    // only later entries and can still be corrected, while one from before 11 is counted afresh.
    loggedFrom_ = changeLog_.front().first;
    changeLog_.erase(changeLog_.begin());
  }
  int first = 0, last = 0;
  // False means the number of rows changed, so all of them are redrawn. Otherwise the range tells
  // the rest: more than one row if the record moved, a single row if it stayed, and an empty
  // range, 0 to -1, if the filter hid it before and hides it still.
  if (!Reposition(rec, first, last)) {
    Notify(GridChange::Rows);
    return;
  }
  // A record that keeps its place changes only the cells showing what changed in it.
  if (first < last) NotifyRows(first, last);
  else if (first == last) NotifyRows(first, last, changed.empty() ? changed : ColumnsShowing(changed));
}

bool cxGridDBTableView::ShownBefore(int a, int b) const {
  // The rows are in the full order: the keys, then RecNo, as the stable sort leaves ties.
  for (const auto& [col, desc] : keys_) {
    int c = CompareValues(col->ValueOf(a), col->ValueOf(b));
    if (c != 0) return desc ? c > 0 : c < 0;
  }
  return a < b;
}

std::vector<std::pair<cxGridDBColumn*, bool>> cxGridDBTableView::SortKeys(const std::vector<cxGridDBColumn*>& groups) const {
  std::vector<std::pair<cxGridDBColumn*, bool>> keys;  // column, descending
  // Grouping columns lead the keys, so that records of one group end up next to each other, which
  // Rebuild needs to head each group once. A grouping column with no sort order counts as
  // ascending.
  for (auto* g : groups) keys.emplace_back(g, g->SortOrder() == ui::SortOrder::Descending);
  for (auto* s : SortedColumns())
    if (s->groupIndex_ < 0 && s->SortOrder() != ui::SortOrder::None && s->DataBinding().Field())
      keys.emplace_back(s, s->SortOrder() == ui::SortOrder::Descending);
  return keys;
}

// Puts one changed record in its place without sorting the rest. It needs rows already built and
// without groups, which CurrentRecordChanged checks first, since it takes each row for a record.
// True means the row count held and first to last are the rows to redraw.
bool cxGridDBTableView::Reposition(int recNo, int& first, int& last) {
  int old = rowOf_[static_cast<size_t>(recNo)];
  bool keep = Passes(recNo);
  if (old < 0 && !keep) {
    first = 0, last = -1;  // was not shown, is not shown
    return true;
  }
  if (!keep || old < 0) {
    // Shown or hidden by a filter: the row count changes and every row after it moves.
    if (old >= 0) rows_.erase(rows_.begin() + old);
    int at = old;
    if (keep) {
      // The first row that does not come before the record is where it belongs; the end of the
      // list is a valid answer.
      at = static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), recNo,
                                             [&](const ViewRow& r, int rec) { return ShownBefore(r.RecNo, rec); }) -
                            rows_.begin());
      ViewRow row;
      row.RecNo = recNo;
      rows_.insert(rows_.begin() + at, row);
    }
    // Set to -1 first, for a record now hidden. If it was inserted, the loop below gives it its
    // new row along with the rows after it, whose numbers all shifted by one.
    rowOf_[static_cast<size_t>(recNo)] = -1;
    for (size_t i = static_cast<size_t>(at); i < rows_.size(); ++i) rowOf_[static_cast<size_t>(rows_[i].RecNo)] = static_cast<int>(i);
    return false;
  }
  // Where the record goes among the others, which keep their order: a binary search over the rows
  // without it. Only the rows between its old and new place move.
  int lo = 0, hi = static_cast<int>(rows_.size()) - 1;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    // Steps over the record's own row, whose old place would mislead the search. With 5 rows and
    // the record at row 1, position 2 among the others is row 3; a record that belongs last goes
    // lo 0, 3, 4 and ends at row 4.
    int at = mid < old ? mid : mid + 1;
    if (ShownBefore(rows_[static_cast<size_t>(at)].RecNo, recNo)) lo = mid + 1;
    else hi = mid;
  }
  int at = lo;
  first = std::min(old, at);
  last = std::max(old, at);
  // One rotation moves the record and shifts the rows between by one: from row 4 to row 1, rows 1
  // to 3 become 2 to 4. Only this stretch then needs new entries in rowOf_.
  if (at < old) std::rotate(rows_.begin() + at, rows_.begin() + old, rows_.begin() + old + 1);
  else if (at > old) std::rotate(rows_.begin() + old, rows_.begin() + old + 1, rows_.begin() + at + 1);
  for (int i = first; i <= last; ++i) rowOf_[static_cast<size_t>(rows_[static_cast<size_t>(i)].RecNo)] = i;
  return true;
}

cxGridDBColumn* cxGridDBTableView::CreateColumn(const std::string& name) {
  // The column is owned by the view's owner, not by the view. A column freed first takes itself
  // out through RemoveColumn; those still listed are deleted by the view's destructor.
  auto* c = new cxGridDBColumn(Owner(), *this);
  if (!name.empty()) c->SetName(name);
  columns_.push_back(c);
  Invalidate(GridChange::Layout);
  return c;
}

cxGridDBColumn& cxGridDBTableView::AddColumn(const std::string& fieldName, const std::string& caption,
                                             const std::string& name) {
  cxGridDBColumn* c = CreateColumn(name);
  c->DataBinding().SetFieldName(fieldName);
  if (!caption.empty()) c->SetCaption(caption);
  return *c;
}

void cxGridDBTableView::RemoveColumn(cxGridDBColumn* c) {
  if (destroying_) return;
  columns_.erase(std::remove(columns_.begin(), columns_.end(), c), columns_.end());
  auto& footer = controller_.summary_.footer_;
  for (auto& item : footer)
    if (item->Column == c) item->Column = nullptr;
  if (editColumn_ == c) editColumn_ = nullptr;
  // Also needed because keys_ and the group rows may still point to the column being freed; the
  // next Rebuild clears them before they are read.
  Invalidate(GridChange::Layout);
}

cxGridDBColumn* cxGridDBTableView::GetColumnByFieldName(const std::string& fieldName) const {
  for (auto* c : columns_)
    if (rtl::SameText(c->DataBinding().FieldName(), fieldName)) return c;
  return nullptr;
}

int cxGridDBTableView::VisibleColumnCount() const {
  int n = 0;
  for (auto* c : columns_)
    if (c->Visible() && c->GroupIndex() < 0) ++n;
  return n;
}

cxGridDBColumn* cxGridDBTableView::VisibleColumns(int index) const {
  // A grouping column shows in its group rows instead of among the cells.
  for (auto* c : columns_)
    if (c->Visible() && c->GroupIndex() < 0 && index-- == 0) return c;
  return nullptr;
}

void cxGridDBTableView::CreateAllItems() {
  data::DataSet* ds = DataSet();
  // Does nothing when the view already has columns, so columns set up beforehand are not doubled.
  if (!ds || !ds->Active() || !columns_.empty()) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    cxGridDBColumn& c = AddColumn(ds->Fields(i)->FieldName());
    // Hidden fields get a column as well, only not shown, so that it can be made visible later.
    c.SetVisible(ds->Fields(i)->Visible());
  }
}

std::vector<cxGridDBColumn*> cxGridDBTableView::SortedColumns() const {
  std::vector<cxGridDBColumn*> out;
  for (auto* c : columns_)
    if (c->sortIndex_ >= 0) out.push_back(c);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->sortIndex_ < b->sortIndex_; });
  return out;
}

std::vector<cxGridDBColumn*> cxGridDBTableView::GroupedColumns() const {
  std::vector<cxGridDBColumn*> out;
  for (auto* c : columns_)
    if (c->groupIndex_ >= 0) out.push_back(c);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->groupIndex_ < b->groupIndex_; });
  return out;
}

void cxGridDBTableView::Renumber(std::vector<cxGridDBColumn*> ordered, bool sorting) {
  // Gives the listed columns the ranks 0, 1, 2 and so on. A column left out keeps its old rank, so
  // callers set that to -1 themselves; the other sort settings are not touched either.
  for (size_t i = 0; i < ordered.size(); ++i) (sorting ? ordered[i]->sortIndex_ : ordered[i]->groupIndex_) = static_cast<int>(i);
}

void cxGridDBTableView::ClearSorting() {
  for (auto* c : columns_) {
    c->sortOrder_ = ui::SortOrder::None;
    c->sortIndex_ = -1;
  }
  Invalidate(GridChange::Sort);
}

void cxGridDBTableView::ClearGrouping() {
  for (auto* c : columns_) c->groupIndex_ = -1;
  Invalidate(GridChange::Layout);
}

namespace {

bool Like(const std::string& text, const std::string& pattern) {
  // '%' any run, '_' one character; without regard to case.
  std::string t = rtl::AnsiUpperCase(text), p = rtl::AnsiUpperCase(pattern);
  // starP is the last '%' met and starT the place in the text from which the rest after it is
  // being tried. Remembering only the last one is enough, since a later '%' can take up whatever
  // an earlier one might have.
  size_t ti = 0, pi = 0, starP = std::string::npos, starT = 0;
  while (ti < t.size()) {
    if (pi < p.size() && (p[pi] == '_' || p[pi] == t[ti])) {
      ++ti;
      ++pi;
    } else if (pi < p.size() && p[pi] == '%') {
      starP = pi++;
      starT = ti;
    } else if (starP != std::string::npos) {
      // On a mismatch the last '%' takes one more character and the rest is tried again. "AAB"
      // against "%AB" matches A, fails on the second A against B, goes back with '%' covering the
      // first A, and then matches.
      pi = starP + 1;
      ti = ++starT;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  // The text is used up, so the pattern matches only if nothing but '%' was left of it.
  return pi == p.size();
}

bool PassesFilter(FilterOp op, const rtl::Variant& v, const rtl::Variant& want) {
  switch (op) {
    case FilterOp::Null: return v.IsNullOrEmpty();
    case FilterOp::NotNull: return !v.IsNullOrEmpty();
    case FilterOp::Like: return !v.IsNullOrEmpty() && Like(v.AsString(), want.AsString());
    case FilterOp::NotLike: return v.IsNullOrEmpty() || !Like(v.AsString(), want.AsString());
    default: break;
  }
  // As in SQL, an empty cell satisfies no comparison (only IS NULL finds it).
  if (v.IsNullOrEmpty() || want.IsNullOrEmpty()) return false;
  int c = CompareValues(v, want);
  switch (op) {
    case FilterOp::Equal: return c == 0;
    case FilterOp::NotEqual: return c != 0;
    case FilterOp::Less: return c < 0;
    case FilterOp::LessEqual: return c <= 0;
    case FilterOp::Greater: return c > 0;
    case FilterOp::GreaterEqual: return c >= 0;
    default: return true;
  }
}

}  // namespace

bool cxGridDBTableView::Passes(int recNo) const {
  // Filters on several columns must all pass. A filter whose column has no field at the moment is
  // passed over and hides nothing.
  for (auto* c : columns_)
    if (c->filter_ && c->DataBinding().Field() && !PassesFilter(c->filter_->op, c->ValueOf(recNo), c->filter_->value))
      return false;
  return true;
}

void cxGridDBTableView::Rebuild() const {
  if (!dirty_) return;
  // Cleared before the early return as well: a closed dataset leaves an empty list that counts as
  // built, and opening it later calls Invalidate again.
  dirty_ = false;
  rows_.clear();
  rowOf_.clear();
  builtCount_ = 0;
  grouped_ = false;
  keys_.clear();
  data::DataSet* ds = DataSet();
  if (!ds || !ds->Active()) return;
  int n = ds->RecordCount();
  builtCount_ = n;
  // One slot more than there are records, so that record numbers starting at 1 serve as indexes
  // directly. Records the filter hides keep -1.
  rowOf_.assign(static_cast<size_t>(n) + 1, -1);
  std::vector<int> recs;
  recs.reserve(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r)
    if (Passes(r)) recs.push_back(r);
  // Only the grouping columns bound to a field make group levels.
  std::vector<cxGridDBColumn*> groups;
  for (auto* g : GroupedColumns())
    if (g->DataBinding().Field()) groups.push_back(g);
  auto keys = SortKeys(groups);
  keys_ = keys;
  if (!keys.empty()) {
    // The records were gathered in rising order and the sort is stable, so equal keys stay in
    // record order. ShownBefore breaks ties the same way, and Reposition's binary search depends
    // on the two agreeing.
    std::stable_sort(recs.begin(), recs.end(), [&](int a, int b) {
      for (const auto& [col, desc] : keys) {
        int c = CompareValues(col->ValueOf(a), col->ValueOf(b));
        if (c != 0) return desc ? c > 0 : c < 0;
      }
      return false;
    });
  }
  int levels = static_cast<int>(groups.size());
  grouped_ = levels > 0;
  std::vector<size_t> open(groups.size(), 0);  // the group row heading each level
  int prev = 0;
  for (int r : recs) {
    // The first level whose value differs from the previous row's opens new groups down to the last.
    int level = 0;
    // With two levels, going from (a, x) to (a, y) stops at level 1 and opens one group row, while
    // going to (b, x) stops at level 0 and opens both, though x is unchanged. For the first record
    // prev is 0, so all levels open.
    while (level < levels && prev != 0 && CompareValues(groups[static_cast<size_t>(level)]->ValueOf(prev),
                                                        groups[static_cast<size_t>(level)]->ValueOf(r)) == 0)
      ++level;
    for (int l = level; l < levels; ++l) {
      cxGridDBColumn* gc = groups[static_cast<size_t>(l)];
      ViewRow row;
      row.IsGroup = true;
      row.Level = l;
      row.RecNo = r;
      row.GroupColumn = gc;
      row.GroupText = gc->Caption() + " : " + gc->DisplayTextOf(r);
      // The heading is remembered by its place in rows_, as later additions may move the list's
      // storage and leave a pointer dangling.
      open[static_cast<size_t>(l)] = rows_.size();
      rows_.push_back(row);
    }
    ViewRow row;
    row.Level = levels;
    row.RecNo = r;
    // The record leads to its own row and not to a group row above it that carries the same
    // number.
    rowOf_[static_cast<size_t>(r)] = static_cast<int>(rows_.size());
    rows_.push_back(row);
    // Each record counts in its heading at all levels, so an outer group's count includes those of
    // its subgroups.
    for (int l = 0; l < levels; ++l) ++rows_[open[static_cast<size_t>(l)]].GroupRecordCount;
    prev = r;
  }
}

const ViewData& cxGridDBTableView::ViewData() const { return viewData_; }

int cxGridDBTableView::FocusedRowIndex() const {
  data::DataSet* ds = DataSet();
  if (!ds || !ds->Active()) return -1;
  int r = ds->RecNo();
  // Also -1 when the dataset stands on a record that a filter hides, so callers cannot take -1 to
  // mean that there is no data.
  return r > 0 ? viewData_.RowOfRecNo(r) : -1;
}

void cxGridDBTableView::SetFocusedRowIndex(int row) {
  data::DataSet* ds = DataSet();
  if (!ds || !ds->Active()) throw EInvalidOperation(Name() + " shows no data");
  if (row < 0 || row >= viewData_.RowCount()) throw EInvalidOperation(Name() + " has no row " + std::to_string(row + 1));
  PostEditor();
  int recNo = viewData_.Rows(row).RecNo;  // a group row focuses its first record
  if (ds->RecNo() != recNo) ds->SetRecNo(recNo);
}

void cxGridDBTableView::SetFocusedColumn(cxGridDBColumn* column) {
  if (column == focusedColumn_.get()) return;
  // Posted while the old column has the focus: a refusal raises here and the focus stays where it
  // is. Null is accepted and leaves no column focused.
  PostEditor();
  focusedColumn_ = column;
  Notify(GridChange::Focus);
  if (OnFocusedItemChanged) OnFocusedItemChanged(*this, column);
}

void cxGridDBTableView::HeaderClick(cxGridDBColumn& column) {
  // The window's handler hears of the click even where sorting by it is off or the column has no
  // field.
  if (OnColumnHeaderClick) OnColumnHeaderClick(*this, column);
  if (!optionsCustomize_.ColumnSorting || !column.Options().Sorting || !column.DataBinding().Field()) return;
  PostEditor();
  // An ascending column turns descending; any other state becomes ascending, so clicks alone do
  // not return to the unsorted order.
  ui::SortOrder next = column.SortOrder() == ui::SortOrder::Ascending ? ui::SortOrder::Descending : ui::SortOrder::Ascending;
  for (auto* c : columns_)
    if (c != &column && c->groupIndex_ < 0) {
      c->sortOrder_ = ui::SortOrder::None;
      c->sortIndex_ = -1;
    }
  column.sortOrder_ = next;
  Renumber({&column}, true);
  Invalidate(GridChange::Sort);
}

bool cxGridDBTableView::CanEditCell(const cxGridDBColumn& column) const {
  if (!optionsData_.Editing || !column.Options().Editing || column.Properties().ReadOnly) return false;
  data::DataLink& link = *controller_.link_;
  if (!link.Active() || link.ReadOnly()) return false;
  data::Field* f = column.DataBinding().Field();
  if (!f || f->ReadOnly() || !link.DataSet()->CanModify()) return false;
  return link.Editing() || link.DataSource()->AutoEdit();
}

void cxGridDBTableView::TypeCell(cxGridDBColumn& column, const std::string& text) {
  if (!CanEditCell(column)) throw EInvalidOperation(Name() + ": the column " + column.Caption() + " is read-only");
  if (column.Properties().Kind == ColumnEditor::CheckBox)
    throw EInvalidOperation(Name() + ": the column " + column.Caption() + " is a check box (toggle it)");
  // Text open in another column is written first. More typing in the same column merely replaces
  // editText_ below, with nothing written in between.
  if (editColumn_ && editColumn_ != &column) PostEditor();
  SetFocusedColumn(&column);
  // Asked for before the editor opens, so a dataset that refuses the edit leaves no editor behind.
  if (!controller_.link_->Edit()) throw EInvalidOperation(Name() + ": the dataset cannot be edited");
  editColumn_ = &column;
  editText_ = text;
  Notify(GridChange::Editing);
}

void cxGridDBTableView::PostEditor() {
  if (!editColumn_) return;
  data::Field* f = editColumn_->DataBinding().Field();
  // Read under the field's kind before anything is closed; a text it cannot take raises here with
  // the editor still open.
  std::string text = f ? ReadForField(*f, editText_) : editText_;
  // The handler is copied, so it stays alive through the call even if it sets another one on the
  // column.
  if (auto validate = editColumn_->Properties().OnValidate) {
    // The handler may save the row, which asks the editor for its text again: it is closed meanwhile.
    cxGridDBColumn* column = editColumn_;
    editColumn_ = nullptr;
    try {
      validate(*column, text);
    } catch (...) {
      editColumn_ = column;  // refused: the editor stays open with the text typed
      throw;
    }
    // Opened again for the write, so that a refusal by the field also leaves the editor open. The
    // write is skipped if the field already holds this text, for instance because the handler put
    // it there.
    editColumn_ = column;
    if (f && f->Text() != text) f->SetText(text);
  } else if (f) {
    f->SetText(text);  // a refusal leaves the editor open with the text typed
  }
  editColumn_ = nullptr;
  editText_.clear();
  Notify(GridChange::Editing);  // the field's change already placed the record
}

void cxGridDBTableView::CancelEditor() {
  if (!editColumn_) return;
  editColumn_ = nullptr;
  editText_.clear();
  Notify(GridChange::Editing);
}

void cxGridDBTableView::ToggleCell(cxGridDBColumn& column) {
  if (column.Properties().Kind != ColumnEditor::CheckBox)
    throw EInvalidOperation(Name() + ": the column " + column.Caption() + " is no check box");
  if (!CanEditCell(column)) throw EInvalidOperation(Name() + ": the column " + column.Caption() + " is read-only");
  // An editor open elsewhere is written before the check box is read, as its handler may change
  // this field too.
  PostEditor();
  SetFocusedColumn(&column);
  if (!controller_.link_->Edit()) throw EInvalidOperation(Name() + ": the dataset cannot be edited");
  data::Field* f = column.DataBinding().Field();
  // For a field that is not Boolean, whatever differs from the checked text counts as unchecked.
  // An empty cell, like a Boolean null, therefore becomes checked on the first toggle.
  bool checked = f->DataType() == data::FieldType::Boolean ? (!f->IsNull() && f->AsBoolean())
                                                           : f->Text() == column.Properties().ValueChecked;
  WriteCheckCell(*f, !checked, column.Properties());
  // Called after the field has its new value, so the handler reads the new state.
  if (column.Properties().OnChange) column.Properties().OnChange(column);
}

void cxGridDBTableView::ClickCellButton(cxGridDBColumn& column, int buttonIndex) {
  if (column.Properties().Kind != ColumnEditor::ButtonEdit)
    throw EInvalidOperation(Name() + ": the column " + column.Caption() + " has no buttons");
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(column.Properties().Buttons.size()))
    throw EInvalidOperation(Name() + ": the column " + column.Caption() + " has no button " + std::to_string(buttonIndex));
  // Moving the focus writes an editor open in another column first, so the button's handler works
  // on values already in the fields. CanEditCell is not asked, so a read-only column's button
  // still answers.
  SetFocusedColumn(&column);
  if (column.Properties().OnButtonClick) column.Properties().OnButtonClick(column, buttonIndex);
}

// ====================================================================== cxGrid

cxGrid::cxGrid(rtl::Component* owner) : GridControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

cxGrid::~cxGrid() {
  BeginDestroy();
  for (auto& l : levels_)
    if (cxCustomGridView* v = l->GridView()) v->grid_ = nullptr;
}

void cxGrid::AddView(cxCustomGridView* view) {
  auto level = std::make_unique<cxGridLevel>();
  level->SetGridView(view);
  // Set before the notice below, and needed for later ones: a view without its grid drops what it
  // has to tell.
  view->grid_ = this;
  levels_.push_back(std::move(level));
  ViewChanged(view, GridChange::Layout);
}

cxCustomGridView* cxGrid::ActiveView() const {
  // SetActiveLevel stores the index unchecked, so an index out of range shows up here as no view,
  // which the calls below treat as an empty grid.
  if (activeLevel_ < 0 || activeLevel_ >= static_cast<int>(levels_.size())) return nullptr;
  return levels_[static_cast<size_t>(activeLevel_)]->GridView();
}

void cxGrid::SetActiveLevel(int index) {
  activeLevel_ = index;
  ViewChanged(ActiveView(), GridChange::Layout);
}

cxGridDBTableView* cxGrid::TableView() const {
  cxCustomGridView* v = ActiveView();
  return v ? v->AsTableView() : nullptr;
}

bool cxGrid::CellEditorOpen() const {
  const cxGridDBTableView* v = TableView();
  return v && v->Editing();
}

bool cxGrid::DoExit() {
  if (cxGridDBTableView* v = TableView()) v->PostEditor();
  return CustomControl::DoExit();
}

void cxGrid::KeyDown(Word& key, ShiftState) {
  cxGridDBTableView* v = TableView();
  if (!v) return;
  int row = v->FocusedRowIndex();
  int cols = v->VisibleColumnCount();
  // With no column focused, col is -1: Right then goes to the first shown column and Left does
  // nothing.
  int col = v->FocusedColumn() ? v->FocusedColumn()->VisibleIndex() : -1;
  switch (key) {
    case VK_UP:
      if (row > 0) v->SetFocusedRowIndex(row - 1);
      break;
    case VK_DOWN:
      if (row + 1 < v->ViewData().RowCount()) v->SetFocusedRowIndex(row + 1);
      break;
    case VK_LEFT:
      if (col > 0) v->SetFocusedColumn(v->VisibleColumns(col - 1));
      break;
    case VK_RIGHT:
      if (col + 1 < cols) v->SetFocusedColumn(v->VisibleColumns(col + 1));
      break;
    case VK_RETURN:
      // Enter on an open editor only writes it; moving to the next cell, where that option is on,
      // takes another Enter.
      if (v->Editing()) v->PostEditor();
      else if (v->OptionsBehavior().GoToNextCellOnEnter && col + 1 < cols) v->SetFocusedColumn(v->VisibleColumns(col + 1));
      break;
    case VK_ESCAPE:
      v->CancelEditor();
      break;
    case VK_SPACE: {
      // A check-box cell toggles as a click on it does; elsewhere the space is typed.
      cxGridDBColumn* c = v->FocusedColumn();
      // Leaving without clearing the key lets the space go on as typing. It is cleared only after
      // a toggle, so that it does not also reach the cell as text.
      if (row < 0 || v->Editing() || !c || c->Properties().Kind != ColumnEditor::CheckBox || !v->CanEditCell(*c)) return;
      if (v->ViewData().Rows(row).IsGroup) return;
      v->ToggleCell(*c);
      key = 0;
      break;
    }
    default:
      return;
  }
}

// ---- as either kind of grid

cxGridDBTableView& cxGrid::View() const {
  cxGridDBTableView* v = TableView();
  if (!v) throw EInvalidOperation(Name() + " shows no table view");
  return *v;
}

cxGridDBColumn& cxGrid::Column(int column) const {
  // The number counts all the view's columns, hidden and grouping ones included, unlike the
  // position FocusShownColumn takes.
  cxGridDBTableView& v = View();
  if (column < 0 || column >= v.ColumnCount()) throw EInvalidOperation(Name() + " has no column " + std::to_string(column));
  return *v.Columns(column);
}

GridShown cxGrid::Shown() const {
  GridShown s;
  cxGridDBTableView* v = TableView();
  if (!v) return s;
  if (const std::vector<GridBand>* bands = v->ShownBands()) s.bands = *bands;
  s.header = v->OptionsView().Header;
  s.footer = v->OptionsView().Footer;
  for (int i = 0; i < v->ColumnCount(); ++i) {
    cxGridDBColumn* c = v->Columns(i);
    if (!c->Visible() || c->GroupIndex() >= 0) continue;  // as VisibleColumns: a grouping one shows in its rows
    GridShown::Column col;
    col.index = i;
    col.key = c->DataBinding().FieldName().empty() ? c->Caption() : c->DataBinding().FieldName();
    col.caption = c->Caption();
    col.width = c->Width();
    col.date = c->DataBinding().Field() && gridimpl::IsDateField(*c->DataBinding().Field());
    // A check box over a numeric field is not a number to the person, so it gets no number layout.
    // Likewise it is not editable below, because ToggleCell changes it and TypeCell refuses it.
    col.number = c->DataBinding().Field() && gridimpl::IsNumericField(*c->DataBinding().Field()) &&
                 c->Properties().Kind != ColumnEditor::CheckBox;
    if (col.number) col.widest = gridimpl::WidestNumber(*c->DataBinding().Field(), c->Properties().DisplayFormat);
    col.header = c->HeaderAlignmentHorz();
    col.cell = c->CellAlignment();
    col.editor = c->Properties().Kind;
    col.valueChecked = c->Properties().ValueChecked;
    col.valueUnchecked = c->Properties().ValueUnchecked;
    col.editable = v->CanEditCell(*c) && col.editor != ColumnEditor::CheckBox;
    col.sort = c->SortOrder();
    if (s.footer) col.footer = v->DataController().Summary().FooterText(*c);
    // A band number that fits none of the bands shown leaves the column without a band, so the
    // presenter does not index past the list.
    if (c->BandIndex() >= 0 && c->BandIndex() < static_cast<int>(s.bands.size())) col.band = c->BandIndex();
    const int shown = static_cast<int>(s.columns.size());
    if (c == v->FocusedColumn()) s.focusedColumn = shown;
    if (v->Editing() && c == v->EditingColumn()) {
      s.editColumn = shown;
      s.editText = v->EditText();
    }
    s.columns.push_back(std::move(col));
  }
  s.rowCount = v->ViewData().RowCount();
  s.noData = v->NoDataText();
  for (cxGridDBColumn* c : v->GroupedColumns())
    if (c->DataBinding().Field()) s.grouped = true;
  s.focusedRow = v->FocusedRowIndex();
  return s;
}

int cxGrid::RowCount() const {
  cxGridDBTableView* v = TableView();
  return v ? v->ViewData().RowCount() : 0;
}

int cxGrid::FocusedRow() const {
  cxGridDBTableView* v = TableView();
  return v ? v->FocusedRowIndex() : -1;
}

bool cxGrid::IsGroupRow(int row) const {
  cxGridDBTableView* v = TableView();
  // The bounds are tested before Rows, which raises for an index out of range, so callers may pass
  // -1 for no row.
  return v && row >= 0 && row < v->ViewData().RowCount() && v->ViewData().Rows(row).IsGroup;
}

std::string cxGrid::CellText(int row, int column) const {
  cxGridDBTableView* v = TableView();
  if (!v || column < 0 || column >= v->ColumnCount()) return "";
  cxGridDBColumn* c = v->Columns(column);
  const ViewRow& r = v->ViewData().Rows(row);
  // A group row's text goes into the first shown column and the other cells stay empty, with four
  // blanks for each level: level 1 starts after 4 blanks, level 2 after 8.
  if (r.IsGroup) return c == v->VisibleColumns(0) ? std::string(static_cast<size_t>(r.Level) * 4, ' ') + r.GroupText : "";
  return c->DisplayTextOf(r.RecNo);
}

GridCellLook cxGrid::CellLook(int row, int) const {
  // Only the view's even-row style: the second, fourth, ... row shown.
  cxGridDBTableView* v = TableView();
  if (!v || row % 2 == 0 || IsGroupRow(row)) return {};
  return {clDefault, v->Styles().ContentEven, nullptr};
}

int cxGrid::ColumnNamed(const std::string& name) const {
  cxGridDBTableView* v = TableView();
  if (!v) return -1;
  // Field names are tried over all columns before captions, so a field name wins even when an
  // earlier column has the same word as its caption; DBGrid takes whichever comes first.
  for (int i = 0; i < v->ColumnCount(); ++i)
    if (rtl::SameText(v->Columns(i)->DataBinding().FieldName(), name)) return i;
  for (int i = 0; i < v->ColumnCount(); ++i)
    if (v->Columns(i)->Caption() == name) return i;
  return -1;
}

bool cxGrid::CanEditCell(int column) const { return View().CanEditCell(Column(column)); }

ColumnEditor cxGrid::EditorOf(int column) const { return Column(column).Properties().Kind; }

bool cxGrid::HeaderClickable() const { return View().OptionsView().Header; }

void cxGrid::ClickRow(int row) { View().SetFocusedRowIndex(row); }

void cxGrid::FocusShownColumn(int shown) {
  cxGridDBTableView* v = TableView();
  if (v && shown < v->VisibleColumnCount()) v->SetFocusedColumn(v->VisibleColumns(shown));
}

void cxGrid::ClickHeader(int column) { View().HeaderClick(Column(column)); }

void cxGrid::DragColumnWidth(int column, int width) { Column(column).SetWidth(width); }

void cxGrid::TypeCell(int row, int column, const std::string& text) {
  // The column is looked up before the row moves, so a wrong column number raises with the focus
  // and any open editor untouched. The toggle and button calls below keep the same order.
  cxGridDBColumn& c = Column(column);
  View().SetFocusedRowIndex(row);
  View().TypeCell(c, text);
}

// Replaces the text of the editor already open on this cell without writing the earlier text,
// which TypeCell would do when it focuses the row. False means that no editor is open there and
// the caller has to start one.
bool cxGrid::TypeOn(int row, int column, const std::string& text) {
  cxGridDBTableView* v = TableView();
  if (!v || !v->Editing() || v->FocusedRowIndex() != row || v->EditingColumn() != &Column(column)) return false;
  v->TypeCell(*v->EditingColumn(), text);
  return true;
}

void cxGrid::PostEditor() {
  if (cxGridDBTableView* v = TableView()) v->PostEditor();
}

void cxGrid::CancelEditor() {
  if (cxGridDBTableView* v = TableView()) v->CancelEditor();
}

void cxGrid::ToggleCell(int row, int column) {
  cxGridDBColumn& c = Column(column);
  View().SetFocusedRowIndex(row);
  View().ToggleCell(c);
}

void cxGrid::ClickCellButton(int row, int column, int button) {
  cxGridDBColumn& c = Column(column);
  View().SetFocusedRowIndex(row);
  View().ClickCellButton(c, button);
}

// The view's notices arrive here and are passed on twice: the control hears a coarse property, the
// grid presenter the view and the exact change.
void cxGrid::ViewChanged(cxCustomGridView* view, GridChange what) {
  if (Leaving(*this)) return;
  Changed(PropOf(what));
  TellGridPresenter(*this, view, what);
}

// Narrower than ViewChanged: only rows first to last are redrawn, and in them only the listed
// shown positions, or all cells when the list is empty.
void cxGrid::ViewRowsChanged(cxCustomGridView* view, int first, int last, const std::vector<int>& columns) {
  if (Leaving(*this)) return;
  Changed(Prop::Items);
  if (auto* gp = dynamic_cast<GridPresenter*>(CurrentPresenter())) gp->GridRowsChanged(*this, view, first, last, columns);
}

}  // namespace ui
