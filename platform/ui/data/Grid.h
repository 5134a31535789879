#pragma once
// Grids over a data source: the classic data grid (DBGrid) and the grid pack's grid (cxGrid) with
// its table views. A view computes the rows in the order shown (ViewData) from the dataset's rows
// without moving its cursor: the column filters narrow them, grouping columns and then sorting
// columns order them, and group rows head each group (every group expanded). The focused row
// follows the dataset's current record and focusing a row moves the dataset there.
//
// A presenter mirrors a grid through Presenter::Changed (Prop::Items when the rows or columns
// change, Prop::Selection when the focused cell moves, Prop::Style for sort markers and layout) and,
// when it also implements GridPresenter, through GridChanged with the view that changed.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ExactSum.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/StdControls.h"

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace ui {

class cxGrid;
class cxCustomGridView;
class cxGridDBTableView;
class cxGridDBColumn;
class DataController;
class DBGrid;
class Image;

// What changed in a grid, for a presenter that shows grids.
enum class GridChange { Layout, Rows, Focus, Sort, Editing, Footer };

class GridPresenter {
 public:
  virtual ~GridPresenter() = default;
  // view is nullptr for the classic grid.
  virtual void GridChanged(Control& grid, cxCustomGridView* view, GridChange what) = 0;
  // Only the shown rows first..last (from 0) changed: their cells, or which records they show; the
  // row count is the same and no other row moved. columns, when not empty, are the only cells of
  // those rows that changed (shown columns, from 0, in the order shown); empty: every cell. A
  // presenter that repaints cells can touch just these; the default treats it as any change of
  // the rows.
  virtual void GridRowsChanged(Control& grid, cxCustomGridView* view, int first, int last,
                               const std::vector<int>& columns) {
    (void)first, (void)last, (void)columns;
    GridChanged(grid, view, GridChange::Rows);
  }
};

// ====================================================================== either kind of grid

enum class SortOrder { None, Ascending, Descending };
enum class SummaryKind { None, Sum, Min, Max, Count, Average };
// What a column's cells are edited and shown with.
enum class ColumnEditor { Text, CheckBox, ButtonEdit, CalcEdit, DateEdit, Memo, ComboBox, LookupComboBox };
// A simple filter of one column: the cell value compared with Value (Like: '%' and '_' wildcards,
// without regard to case; Null/NotNull need no value).
enum class FilterOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike, Null, NotNull };

// A band of a banded view: a caption over its columns.
struct GridBand {
  std::string Caption;
  int Width = 0;
  bool Visible = true;
  ui::Color Color = clNone;  // header and background of its columns; clNone: the grid's own
};

// One grid as it is shown: the shown columns in their order, the bands over them, the focus and the
// open cell editor. Read again whenever the grid tells of a change.
struct GridShown {
  struct Column {
    int index = -1;   // among the grid's columns (shown or not)
    std::string key;  // how ui::GridUser names it: the field, else the caption
    std::string caption;
    int width = 64;
    ui::Alignment header = ui::Alignment::LeftJustify, cell = ui::Alignment::LeftJustify;
    ColumnEditor editor = ColumnEditor::Text;
    std::string valueChecked, valueUnchecked;  // a check-box column's cell texts
    bool editable = false;
    bool date = false;  // shows a date field
    bool number = false;  // shows a number field: whole, in smaller text where it does not fit
    std::string widest;   // the widest text of a number the field's column declares ("" unknown)
    ui::SortOrder sort = ui::SortOrder::None;
    std::string footer;
    int band = -1;  // into bands, -1 none
  };
  std::vector<GridBand> bands;
  std::vector<Column> columns;
  int rowCount = 0;
  bool grouped = false;  // some rows are group rows
  int focusedRow = -1, focusedColumn = -1;  // focusedColumn: into columns
  int editColumn = -1;                      // into columns: the cell editor open on the focused row
  std::string editText;
  bool header = true, footer = false;
  std::string noData;  // the line in place of the rows while there are none
};

// How one cell is painted beyond its text (clDefault: the grid's own).
struct GridCellLook {
  Color FontColor = clDefault;
  Color BrushColor = clDefault;
  const Image* Glyph = nullptr;
  bool Bold = false;
};

// What a person and a presenter meet in a grid of either kind, the classic grid or the pack's grid
// with its table view: rows from 0 in the order shown, a column by its index among the grid's
// columns. ui::GridUser checks that a step can be taken before it calls one.
class GridControl : public CustomControl {
 public:
  using CustomControl::CustomControl;
  bool AcceptsFocus() const override { return true; }
  bool FocusedAsWhole() const override { return true; }
  // An open cell editor takes Esc (drop the edit) and Enter (write it) before the window's
  // shortcuts: only the next Esc reaches the window.
  bool EditorTakesKey(Word key, ShiftState shift) const override {
    return shift == ssNone && (key == VK_ESCAPE || key == VK_RETURN) && CellEditorOpen();
  }
  virtual bool CellEditorOpen() const = 0;

  // False while it has nothing to show rows in (the pack's grid without a table view).
  virtual bool HasTable() const = 0;
  virtual GridShown Shown() const = 0;
  virtual int RowCount() const = 0;
  virtual int FocusedRow() const = 0;  // -1 without one
  virtual bool IsGroupRow(int row) const { (void)row; return false; }
  // A cell as shown (a group row shows its text, indented by its level, in the first shown column).
  virtual std::string CellText(int row, int column) const = 0;
  virtual GridCellLook CellLook(int row, int column) const = 0;

  // -1 when no column has that field (without regard to case) or caption.
  virtual int ColumnNamed(const std::string& name) const = 0;
  virtual bool CanEditCell(int column) const = 0;
  virtual ColumnEditor EditorOf(int column) const { (void)column; return ColumnEditor::Text; }
  virtual bool HeaderClickable() const { return true; }
  virtual bool ColumnsResizable() const { return true; }

  // A click on a row, on a shown column's cell (after the row), on a header; a title edge dragged.
  virtual void ClickRow(int row) = 0;
  virtual void FocusShownColumn(int shown) = 0;
  virtual void ClickHeader(int column) = 0;
  virtual void DragColumnWidth(int column, int width) = 0;
  // Focuses the row and types into the cell; the field is written by PostEditor.
  virtual void TypeCell(int row, int column, const std::string& text) = 0;
  // Typing on in the editor open on that cell (false: none is open there, the typing starts anew).
  virtual bool TypeOn(int row, int column, const std::string& text) { (void)row, (void)column, (void)text; return false; }
  virtual void PostEditor() = 0;  // raises when the field refuses the text; the editor stays open
  virtual void CancelEditor() = 0;
  virtual void ToggleCell(int row, int column) = 0;
  virtual void ClickCellButton(int row, int column, int button) = 0;
};

// ====================================================================== the classic data grid

class DBGridColumn {
 public:
  DBGridColumn(DBGrid& grid, std::string fieldName);
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  data::Field* Field() const;  // the bound field while the grid's dataset is open
  // The title caption; the field's DisplayLabel when none was set.
  std::string TitleCaption() const;
  void SetTitleCaption(const std::string& c);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  int Width() const { return width_; }
  void SetWidth(int w);
  // The alignment set, else the field's: numbers right, others left (a stored column is made
  // before its dataset opens).
  ui::Alignment GetAlignment() const;
  void SetAlignment(ui::Alignment a);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  int Index() const;

 private:
  DBGrid& grid_;
  std::string fieldName_, caption_;
  bool visible_ = true, readOnly_ = false;
  int width_ = 64;
  ui::Alignment alignment_ = ui::Alignment::LeftJustify;
  bool alignmentSet_ = false;
};

// One cell as the grid is about to draw it: a draw-cell handler reads the row's values and may set
// the text and background colours and a glyph drawn over the cell (clDefault keeps the grid's own).
struct DBGridCellDrawing {
  int Row = 0;  // from 0
  DBGridColumn* Column = nullptr;
  bool Selected = false;  // the focused cell of the focused grid
  std::function<rtl::Variant(const std::string& fieldName)> Value;  // the row's value of any field
  Color FontColor = clDefault;
  Color BrushColor = clDefault;
  bool FontBold = false;
  const Image* Glyph = nullptr;
  int GlyphLeft = 0, GlyphTop = 0;  // from the cell's top-left corner
};

// DBGrid option bits.
using DBGridOptions = uint32_t;
constexpr DBGridOptions dgEditing = 1 << 0, dgAlwaysShowEditor = 1 << 1, dgTitles = 1 << 2, dgIndicator = 1 << 3,
                        dgColumnResize = 1 << 4, dgColLines = 1 << 5, dgRowLines = 1 << 6, dgTabs = 1 << 7,
                        dgRowSelect = 1 << 8, dgAlwaysShowSelection = 1 << 9, dgConfirmDelete = 1 << 10,
                        dgCancelOnExit = 1 << 11, dgMultiSelect = 1 << 12, dgTitleClick = 1 << 13,
                        dgTitleHotTrack = 1 << 14;

class DBGrid : public GridControl {
 public:
  explicit DBGrid(rtl::Component* owner);
  ~DBGrid() override;
  std::string ClassName() const override { return "TDBGrid"; }

  data::DataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(data::DataSource* s) { link_.SetDataSource(s); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  DBGridOptions Options() const { return options_; }
  void SetOptions(DBGridOptions o);

  // Declared columns; without any, one column per visible field of the open dataset.
  int ColumnCount() const;
  DBGridColumn& Columns(int index);
  DBGridColumn& AddColumn(const std::string& fieldName, const std::string& caption = "");
  void ClearColumns();
  bool HasDeclaredColumns() const { return !columns_.empty(); }
  // The index of the selected column (among all columns); Enter handling moves it.
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int index);
  data::Field* SelectedField() const;

  // Rows: the dataset's records in its order; the current one is the focused row.
  int RowCount() const override;
  int FocusedRow() const override;  // from 0, -1 without a record
  std::string CellText(int row, int column) const override;
  rtl::Variant CellValue(int row, int column) const;

  // A person's actions (through GridUser): focus a row, type a cell (the field is written when the
  // cell is left or Enter pressed), click a title.
  void FocusRow(int row);
  // With dgMultiSelect, the rows a person picked: focusing a row picks it alone, adding (Ctrl)
  // picks it besides the others or lets it go again. Reopening the dataset lets every row go.
  void SelectRow(int row, bool adding);
  bool RowSelected(int row) const { return selectedRows_.count(row) > 0; }
  int SelectedRowCount() const { return static_cast<int>(selectedRows_.size()); }
  std::vector<int> SelectedRows() const { return {selectedRows_.begin(), selectedRows_.end()}; }
  void ClearSelection() { selectedRows_.clear(); }
  void TypeCell(int row, int column, const std::string& text) override;
  bool CellEditing() const { return editing_; }
  bool CellEditorOpen() const override { return editing_; }
  const std::string& EditText() const { return editText_; }
  void PostEditor() override;    // writes the pending cell text into the field (raises when refused)
  void CancelEditor() override;  // drops it
  void TitleClick(int column);
  // A person drags a column's title edge to that width and lets the mouse go (with dgColumnResize).
  void ResizeColumn(int column, int width);
  // The mouse let go over the grid: after a click on a row or a title, or a resize.
  void MouseUp();
  bool CanEditCell(int column) const override;
  // How a cell is drawn: the grid's defaults as OnDrawColumnCell leaves them.
  DBGridCellDrawing CellDrawing(int row, int column) const;

  // As either kind of grid.
  bool HasTable() const override { return true; }
  GridShown Shown() const override;
  GridCellLook CellLook(int row, int column) const override;
  int ColumnNamed(const std::string& name) const override;
  bool ColumnsResizable() const override { return (options_ & dgColumnResize) != 0; }
  void ClickRow(int row) override;
  void FocusShownColumn(int shown) override;
  void ClickHeader(int column) override;
  void DragColumnWidth(int column, int width) override { ResizeColumn(column, width); }
  void ToggleCell(int row, int column) override;
  void ClickCellButton(int row, int column, int button) override;

  std::function<void(DBGridColumn&)> OnTitleClick;
  std::function<void(DBGridColumn&)> OnCellClick;
  NotifyEvent OnColEnter;
  NotifyEvent OnMouseUp;
  std::function<void(DBGridCellDrawing&)> OnDrawColumnCell;

  bool DoExit() override;
  void KeyDown(Word& key, ShiftState shift) override;
  void KeyPress(Char& key) override;

 private:
  friend class DBGridColumn;
  class Link : public data::DataLink {
   public:
    explicit Link(DBGrid& g) : grid_(g) {}
   protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int) override;
    void RecordChanged(data::Field*) override;
    void UpdateData() override;
   private:
    DBGrid& grid_;
  };
  void Notify(GridChange what);
  // columns: the shown columns whose cells changed (empty: every one).
  void NotifyRow(int row, const std::vector<int>& columns = {});
  std::vector<int> ColumnsShowing(const data::Field* changed) const;
  const std::vector<std::unique_ptr<DBGridColumn>>& Effective() const;
  Link link_{*this};
  std::vector<std::unique_ptr<DBGridColumn>> columns_;
  mutable std::vector<std::unique_ptr<DBGridColumn>> defaultColumns_;
  DBGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                           dgConfirmDelete | dgCancelOnExit | dgTitleClick;
  bool readOnly_ = false;
  int selectedIndex_ = 0;
  bool editing_ = false;
  int editColumn_ = -1;
  std::string editText_;
  int editedRec_ = 0, editedCount_ = 0;  // the record being edited, and the record count then
  std::set<int> selectedRows_;
};

// ====================================================================== the grid pack's grid

// A column's Properties: the editor kind and its settings.
class ColumnProperties {
 public:
  ColumnEditor Kind = ColumnEditor::Text;
  bool ReadOnly = false;
  // A display pattern ("##,###,##0.00", "dd/mm/yyyy"); empty takes the field's DisplayText.
  std::string DisplayFormat;
  ui::Alignment Alignment = ui::Alignment::LeftJustify;
  bool AlignmentSet = false;  // false: numbers right, others left
  // Check box cells: checked when the field's text is ValueChecked.
  std::string ValueChecked = "True", ValueUnchecked = "False";
  // Button edit cells: the buttons' captions; OnButtonClick receives the button's index.
  std::vector<std::string> Buttons{""};
  std::function<void(cxGridDBColumn& column, int buttonIndex)> OnButtonClick;
  // The editor's text is about to be written into the field (the person leaves the cell): raise
  // to refuse it (the editor stays open). A handler that already stored that text leaves it alone.
  std::function<void(cxGridDBColumn& column, std::string& text)> OnValidate;
  // A check-box cell was toggled: the field holds the new mark.
  std::function<void(cxGridDBColumn& column)> OnChange;
  // Combo box cells.
  std::vector<std::string> Items;
};

class ColumnOptions {
 public:
  bool Editing = true;
  bool Focusing = true;
  bool Sorting = true;
  bool Filtering = true;
  bool Grouping = true;
  bool Moving = true;
};

class DataBinding {
 public:
  explicit DataBinding(cxGridDBColumn& column) : column_(column) {}
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  data::Field* Field() const;

 private:
  cxGridDBColumn& column_;
  std::string fieldName_;
};

// A column of a table view: a component owned by the view's owner (the window), as the original.
class cxGridDBColumn : public rtl::Component {
 public:
  cxGridDBColumn(rtl::Component* owner, cxGridDBTableView& view);
  ~cxGridDBColumn() override;
  std::string ClassName() const override { return "TcxGridDBColumn"; }
  cxGridDBTableView& GridView() const { return view_; }
  ui::DataBinding& DataBinding() { return binding_; }
  const ui::DataBinding& DataBinding() const { return binding_; }
  ColumnProperties& Properties() { return properties_; }
  const ColumnProperties& Properties() const { return properties_; }
  ColumnOptions& Options() { return options_; }
  const ColumnOptions& Options() const { return options_; }

  // The header caption; the field's DisplayLabel when none was set.
  std::string Caption() const;
  void SetCaption(const std::string& c);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  int Width() const { return width_; }
  void SetWidth(int w);
  ui::Alignment HeaderAlignmentHorz() const { return headerAlign_; }
  void SetHeaderAlignmentHorz(ui::Alignment a);
  ui::Alignment CellAlignment() const;  // as painted: the property's, else numbers right
  int Index() const;                    // among the view's columns
  void SetIndex(int index);
  int VisibleIndex() const;             // among the visible columns, -1 when hidden
  // Sorting: the order and the position among the sorting columns (-1: not sorting).
  ui::SortOrder SortOrder() const { return sortOrder_; }
  void SetSortOrder(ui::SortOrder o);
  int SortIndex() const { return sortIndex_; }
  // Grouping: the position among the grouping columns (-1: not grouping).
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index);
  // The banded view's band (ignored by a plain table view).
  int BandIndex() const { return bandIndex_; }
  void SetBandIndex(int band) { bandIndex_ = band; }

  // Filtering by a simple condition; Filtered() says whether one is set.
  void SetFilter(FilterOp op, const rtl::Variant& value = rtl::Variant::Null());
  // "= 10", "<> SP", ">= 01/02/2024", "LIKE %abc%", "NOT LIKE a%", "IS NULL", "IS NOT NULL"; a bare
  // value means "=". Raises rtl::EConvertError for a value the field cannot take.
  void SetFilterText(const std::string& expression);
  void ClearFilter();
  bool Filtered() const { return filter_.has_value(); }

  // The cell as shown and as stored, for the record recNo (from 1).
  std::string DisplayTextOf(int recNo) const;
  rtl::Variant ValueOf(int recNo) const;

 private:
  friend class cxGridDBTableView;
  friend class ui::DataController;
  struct Filter {
    FilterOp op;
    rtl::Variant value;
  };
  cxGridDBTableView& view_;
  ui::DataBinding binding_{*this};
  ColumnProperties properties_;
  ColumnOptions options_;
  std::string caption_;
  bool captionSet_ = false;
  bool visible_ = true;
  int width_ = 64;
  ui::Alignment headerAlign_ = ui::Alignment::LeftJustify;
  ui::SortOrder sortOrder_ = ui::SortOrder::None;
  int sortIndex_ = -1;
  int groupIndex_ = -1;
  int bandIndex_ = 0;
  std::optional<Filter> filter_;
};

// A footer summary under a column.
class SummaryItem {
 public:
  cxGridDBColumn* Column = nullptr;  // where it shows
  ui::SummaryKind Kind = SummaryKind::Count;
  std::string Format;                // "Total:,0", "##,###,##0.00"; empty: the plain number
  std::string FieldName;             // the field summed; empty: the column's field
  rtl::Variant Value() const;        // over the shown data rows; Null for Sum/Min/Max/Average of none
  std::string Text() const;          // Value formatted by Format
 private:
  friend class cxGridDBTableView;
  friend class DataSummary;
  cxGridDBTableView* view_ = nullptr;
  // The value of the last read, with what it was computed from, and the running totals with each
  // shown record's part in them, so that the edit of one record only moves its own part.
  struct Cache {
    uint64_t stamp = 0;
    SummaryKind kind = SummaryKind::None;
    std::string fieldName;
    const cxGridDBColumn* column = nullptr;
    rtl::Variant value;
    int count = 0, values = 0;
    rtl::ExactSum sum;
    rtl::Variant best;
    bool hasField = false, integral = false;
    std::vector<std::optional<rtl::Variant>> parts;  // by RecNo: the value it adds; none when not shown
  };
  std::optional<rtl::Variant> PartOf(const data::DataSet* ds, const data::Field* f, int recNo) const;
  bool Add(Cache& c, const std::optional<rtl::Variant>& part, int sign) const;  // false: compute anew
  rtl::Variant Finish(const Cache& c) const;
  Cache Compute() const;
  bool Update(Cache& c, const std::vector<int>& recNos) const;
  mutable std::optional<Cache> cache_;
};

class DataSummary {
 public:
  explicit DataSummary(cxGridDBTableView& view) : view_(view) {}
  SummaryItem& AddFooter(cxGridDBColumn* column, SummaryKind kind, const std::string& format = "");
  int FooterCount() const { return static_cast<int>(footer_.size()); }
  SummaryItem& FooterSummaryItems(int index) { return *footer_.at(static_cast<size_t>(index)); }
  const SummaryItem& FooterSummaryItems(int index) const { return *footer_.at(static_cast<size_t>(index)); }
  void ClearFooter();
  // The footer text under a column ("" when it has no summary).
  std::string FooterText(const cxGridDBColumn& column) const;

 private:
  friend class cxGridDBTableView;
  cxGridDBTableView& view_;
  std::vector<std::unique_ptr<SummaryItem>> footer_;
};

class DataController {
 public:
  explicit DataController(cxGridDBTableView& view);
  ~DataController();
  data::DataSource* DataSource() const;
  void SetDataSource(data::DataSource* s);
  const std::string& KeyFieldNames() const { return keyFieldNames_; }
  void SetKeyFieldNames(const std::string& k) { keyFieldNames_ = k; }
  DataSummary& Summary() { return summary_; }
  const DataSummary& Summary() const { return summary_; }
  // The filters of every column go (and the rows come back).
  void ClearFilter();
  int RecordCount() const;  // the dataset's records, filtered or not

 private:
  friend class cxGridDBTableView;
  class Link;
  cxGridDBTableView& view_;
  std::unique_ptr<Link> link_;
  std::string keyFieldNames_;
  DataSummary summary_;
};

struct OptionsView {
  bool Footer = false;
  bool GroupByBox = true;
  bool Header = true;
  bool Indicator = false;
  bool ColumnAutoWidth = false;
  bool GroupFooters = false;
};
struct OptionsData {
  bool Editing = true;
  bool Inserting = true;
  bool Deleting = true;
  bool Appending = false;
};
struct OptionsCustomize {
  bool ColumnSorting = true;
  bool ColumnFiltering = true;
  bool ColumnGrouping = true;
  bool ColumnMoving = true;
};
struct OptionsSelection {
  bool CellSelect = true;
  bool MultiSelect = false;
  bool InvertSelect = true;
};
// The view's row styles: even rows (the second, fourth, ... shown) painted in ContentEven.
struct ViewStyles {
  Color ContentEven = clDefault;
};
struct OptionsBehavior {
  bool ImmediateEditor = true;
  bool IncSearch = false;
  bool FocusCellOnTab = false;
  bool GoToNextCellOnEnter = false;
};

// One row as shown: a data row (RecNo of the dataset) or a group row heading its group.
struct ViewRow {
  bool IsGroup = false;
  int Level = 0;   // group depth: 0 for the outer groups; data rows are one below their group
  int RecNo = 0;   // data rows: the dataset record (from 1); group rows: the group's first record
  cxGridDBColumn* GroupColumn = nullptr;  // group rows
  std::string GroupText;                  // "Caption : value" as the group row shows it
  int GroupRecordCount = 0;               // group rows: how many data rows the group holds
};

// The rows in the order shown.
class ViewData {
 public:
  explicit ViewData(const cxGridDBTableView& view) : view_(view) {}
  int RowCount() const;
  const ViewRow& Rows(int index) const;
  int DataRowCount() const;  // data rows only
  // The cell of a shown row under a column: a data row's display text and value; a group row has
  // its text under no column ("") and Null.
  std::string DisplayText(int row, const cxGridDBColumn& column) const;
  rtl::Variant Value(int row, const cxGridDBColumn& column) const;
  int RowOfRecNo(int recNo) const;  // the shown data row of a record, -1 when filtered out

 private:
  const cxGridDBTableView& view_;
};

// The base of the views: a component owned by the window, placed on a grid.
class cxCustomGridView : public rtl::Component {
 public:
  explicit cxCustomGridView(rtl::Component* owner);
  ~cxCustomGridView() override;
  std::string ClassName() const override { return "TcxCustomGridView"; }
  cxGrid* Control() const { return grid_; }
  // The view as a table view (nullptr when it is another kind).
  virtual cxGridDBTableView* AsTableView() { return nullptr; }

 protected:
  friend class cxGrid;
  cxGrid* grid_ = nullptr;
};

class cxGridDBTableView : public cxCustomGridView {
 public:
  explicit cxGridDBTableView(rtl::Component* owner);
  ~cxGridDBTableView() override;
  std::string ClassName() const override { return "TcxGridDBTableView"; }
  cxGridDBTableView* AsTableView() override { return this; }

  ui::DataController& DataController() { return controller_; }
  const ui::DataController& DataController() const { return controller_; }
  ui::OptionsView& OptionsView() { return optionsView_; }
  const ui::OptionsView& OptionsView() const { return optionsView_; }
  ui::OptionsData& OptionsData() { return optionsData_; }
  const ui::OptionsData& OptionsData() const { return optionsData_; }
  ui::OptionsCustomize& OptionsCustomize() { return optionsCustomize_; }
  ui::OptionsSelection& OptionsSelection() { return optionsSelection_; }
  ui::OptionsBehavior& OptionsBehavior() { return optionsBehavior_; }
  ui::ViewStyles& Styles() { return styles_; }
  const ui::ViewStyles& Styles() const { return styles_; }
  // The bands over the columns (a banded view's); nullptr for a plain table view.
  virtual const std::vector<GridBand>* ShownBands() const { return nullptr; }

  // Columns, created as components of the view's owner (named when a name is given).
  cxGridDBColumn* CreateColumn(const std::string& name = "");
  cxGridDBColumn& AddColumn(const std::string& fieldName, const std::string& caption = "", const std::string& name = "");
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  cxGridDBColumn* Columns(int index) const { return columns_.at(static_cast<size_t>(index)); }
  cxGridDBColumn* GetColumnByFieldName(const std::string& fieldName) const;  // without regard to case
  int VisibleColumnCount() const;
  cxGridDBColumn* VisibleColumns(int index) const;
  // One column per field of the open dataset, when it has none.
  void CreateAllItems();

  // The rows in the order shown.
  const ui::ViewData& ViewData() const;
  // The line shown in place of the rows while there are none (the pack's text); "" with rows.
  std::string NoDataText() const;
  // The focused row (of ViewData, -1 without rows) and column.
  int FocusedRowIndex() const;
  void SetFocusedRowIndex(int row);  // a data row moves the dataset there
  cxGridDBColumn* FocusedColumn() const { return focusedColumn_.get(); }
  void SetFocusedColumn(cxGridDBColumn* column);
  // The sorting and grouping columns, in their order.
  std::vector<cxGridDBColumn*> SortedColumns() const;
  std::vector<cxGridDBColumn*> GroupedColumns() const;
  void ClearSorting();
  void ClearGrouping();

  // A person's actions (through GridUser).
  // A header click: this column alone sorts ascending, or the other way when it already sorts.
  void HeaderClick(cxGridDBColumn& column);
  bool CanEditCell(const cxGridDBColumn& column) const;
  // Starts (or continues) editing the focused row's cell: the dataset goes into edit.
  void TypeCell(cxGridDBColumn& column, const std::string& text);
  bool Editing() const { return editColumn_ != nullptr; }
  cxGridDBColumn* EditingColumn() const { return editColumn_; }
  const std::string& EditText() const { return editText_; }
  // Writes the editor's text into the field (raises when refused, the editor stays open).
  void PostEditor();
  void CancelEditor();
  void ToggleCell(cxGridDBColumn& column);  // a check-box cell of the focused row: writes at once
  void ClickCellButton(cxGridDBColumn& column, int buttonIndex = 0);

  std::function<void(cxGridDBTableView&)> OnFocusedRecordChanged;
  std::function<void(cxGridDBTableView&, cxGridDBColumn&)> OnCellClick;
  std::function<void(cxGridDBTableView&, cxGridDBColumn&)> OnColumnHeaderClick;
  std::function<void(cxGridDBTableView&, cxGridDBColumn*)> OnFocusedItemChanged;

  // ---- for the layer ----
  void Invalidate(GridChange what);  // the rows are recomputed on the next read
  void Notify(GridChange what);
  data::DataSet* DataSet() const;
  // The dataset's current record changed its values (posted: the edit ended). Moves just that
  // record to where its values now put it, when the rows are known and not grouped.
  void CurrentRecordChanged(bool posted);
  // Counts every change of the shown rows or their values (the footers recompute when it moves).
  uint64_t RowsStamp() const { return stamp_; }

 private:
  friend class cxGridDBColumn;
  friend class ui::DataController;
  friend class ui::ViewData;
  friend class SummaryItem;
  void Rebuild() const;
  bool Passes(int recNo) const;
  // What orders the shown records (the grouping columns, then the sorting ones): column, descending.
  std::vector<std::pair<cxGridDBColumn*, bool>> SortKeys(const std::vector<cxGridDBColumn*>& groups) const;
  bool ShownBefore(int a, int b) const;  // with the keys the rows were built with
  bool Reposition(int recNo, int& first, int& last);
  // Whether the record shows the values it showed last; changed gets the fields that differ
  // (their indexes) when it is that same record, else is left empty.
  bool SameAsShown(data::DataSet& ds, int recNo, std::vector<int>& changed);
  void NotifyRows(int first, int last, const std::vector<int>& columns = {});
  std::vector<int> ColumnsShowing(const std::vector<int>& fields) const;
  // The records changed one at a time since the stamp 'from' (false when the rows were recomputed
  // since, or the log no longer reaches back that far).
  bool ChangedSince(uint64_t from, std::vector<int>& recNos) const;
  void RemoveColumn(cxGridDBColumn* c);
  void Renumber(std::vector<cxGridDBColumn*> ordered, bool sorting);

  ui::DataController controller_{*this};
  ui::OptionsView optionsView_;
  ui::OptionsData optionsData_;
  ui::OptionsCustomize optionsCustomize_;
  ui::OptionsSelection optionsSelection_;
  ui::OptionsBehavior optionsBehavior_;
  ui::ViewStyles styles_;
  std::vector<cxGridDBColumn*> columns_;
  rtl::Guarded<cxGridDBColumn> focusedColumn_;
  ui::ViewData viewData_{*this};
  mutable std::vector<ViewRow> rows_;
  mutable std::vector<int> rowOf_;  // by RecNo: the shown row, -1 when filtered out
  mutable int builtCount_ = 0;      // the record count rows_ was built from
  mutable bool grouped_ = false;
  mutable std::vector<std::pair<cxGridDBColumn*, bool>> keys_;  // the order rows_ was built in
  mutable bool dirty_ = true;
  uint64_t stamp_ = 0;
  static constexpr size_t kChangeLog = 64;
  uint64_t loggedFrom_ = 0;                           // the stamp the change log starts after
  std::vector<std::pair<uint64_t, int>> changeLog_;  // stamp, RecNo of each single-record change
  int editedRec_ = 0;  // the record whose edit the rows follow
  int shownRec_ = 0;   // the record whose values shownValues_ holds (0: none)
  std::vector<rtl::Variant> shownValues_;
  cxGridDBColumn* editColumn_ = nullptr;
  std::string editText_;
  bool destroying_ = false;
};

class cxGridDBBandedTableView : public cxGridDBTableView {
 public:
  using cxGridDBTableView::cxGridDBTableView;
  std::string ClassName() const override { return "TcxGridDBBandedTableView"; }
  std::vector<GridBand>& Bands() { return bands_; }
  const std::vector<GridBand>& Bands() const { return bands_; }
  const std::vector<GridBand>* ShownBands() const override { return &bands_; }

 private:
  std::vector<GridBand> bands_;
};

// A level of the grid holds one view.
class cxGridLevel {
 public:
  cxCustomGridView* GridView() const { return view_.get(); }
  void SetGridView(cxCustomGridView* v) { view_ = v; }
  std::string Name;

 private:
  rtl::Guarded<cxCustomGridView> view_;
};

class cxGrid : public GridControl {
 public:
  explicit cxGrid(rtl::Component* owner);
  ~cxGrid() override;
  std::string ClassName() const override { return "TcxGrid"; }

  // Creates a view owned by the grid's owner (as the designer does) and places it on a new level.
  template <class V = cxGridDBTableView>
  V* CreateView(const std::string& name = "") {
    auto* v = new V(Owner());
    if (!name.empty()) v->SetName(name);
    AddView(v);
    return v;
  }
  void AddView(cxCustomGridView* view);
  int LevelCount() const { return static_cast<int>(levels_.size()); }
  cxGridLevel& Levels(int index) { return *levels_.at(static_cast<size_t>(index)); }
  // The view shown (the first level's, unless another was activated).
  cxCustomGridView* ActiveView() const;
  cxCustomGridView* FocusedView() const { return ActiveView(); }
  void SetActiveLevel(int index);
  // The active view as a table view (nullptr when it is none).
  cxGridDBTableView* TableView() const;

  bool DoExit() override;  // an open cell editor writes its field first
  void KeyDown(Word& key, ShiftState shift) override;

  // As either kind of grid: the active table view's rows and columns.
  bool HasTable() const override { return TableView() != nullptr; }
  bool CellEditorOpen() const override;
  GridShown Shown() const override;
  int RowCount() const override;
  int FocusedRow() const override;
  bool IsGroupRow(int row) const override;
  std::string CellText(int row, int column) const override;
  GridCellLook CellLook(int row, int column) const override;
  int ColumnNamed(const std::string& name) const override;
  bool CanEditCell(int column) const override;
  ColumnEditor EditorOf(int column) const override;
  bool HeaderClickable() const override;
  void ClickRow(int row) override;
  void FocusShownColumn(int shown) override;
  void ClickHeader(int column) override;
  void DragColumnWidth(int column, int width) override;
  void TypeCell(int row, int column, const std::string& text) override;
  bool TypeOn(int row, int column, const std::string& text) override;
  void PostEditor() override;
  void CancelEditor() override;
  void ToggleCell(int row, int column) override;
  void ClickCellButton(int row, int column, int button) override;

  // ---- for the layer ----
  void ViewChanged(cxCustomGridView* view, GridChange what);
  void ViewRowsChanged(cxCustomGridView* view, int first, int last, const std::vector<int>& columns);

 private:
  cxGridDBTableView& View() const;  // raises without a table view
  cxGridDBColumn& Column(int column) const;
  std::vector<std::unique_ptr<cxGridLevel>> levels_;
  int activeLevel_ = 0;
};

}  // namespace ui
