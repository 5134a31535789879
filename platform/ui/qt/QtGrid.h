#pragma once
// The grids as people see them: a table per grid with its header, the rows in the order the model
// shows them (a group row spans the table), the focused cell, sort markers and a footer row of
// summaries under the table. The table reads its cells from the model's grid as it paints them
// (GridTableModel), so a grid of 100,000 rows costs what its visible rows cost; the presenter tells
// the widget what changed (a reload, some rows, the focus) and nothing else is touched. What a
// person does is handed to callbacks (the presenter routes them through ui::GridUser) and the
// widget then follows what the model made of it. Also the presenter's widgets for the data-aware
// lists.

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Component.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class GridControl;
}

namespace ui::qt {

// What a grid shows besides its cells (ui::GridControl::Shown in Qt's terms): a handful of columns
// and the focus, read again whenever the grid changes.
struct GridShown {
  struct Column {
    std::string key;  // how ui::GridUser names it: the field, else the caption
    QString caption;
    int width = 64;
    Qt::Alignment header = Qt::AlignLeft | Qt::AlignVCenter, cell = Qt::AlignLeft | Qt::AlignVCenter;
    bool check = false, button = false, editable = false;
    std::string valueChecked, valueUnchecked;  // a check column's cell texts
    bool date = false;  // at least as wide as a date in the short format, whatever its stored width
    // A number: at least as wide as the widest its column declares (when it declares one), and any
    // number that still does not fit painted whole in smaller text, never cut.
    bool number = false;
    QString widest;
    int sort = 0;  // 0 none, 1 ascending, 2 descending
    QString footer;
    int index = -1;  // among the grid's columns
    int band = -1;                        // a banded view's band (index into bands), -1 none
  };
  struct Band {
    QString caption;
    QColor color;  // invalid: the grid's own
  };
  std::vector<Band> bands;
  std::vector<Column> columns;
  int rowCount = 0;
  bool grouped = false;  // some rows are group rows
  int focusedRow = -1, focusedColumn = -1;
  int editColumn = -1;  // the cell editor open on the focused row (-1: none)
  QString editText;
  bool header = true, footer = false;
  QString noData;  // the line in place of the rows while there are none
  bool multiSelect = false;       // a person picks several rows: the selection shows selectedRows
  std::vector<int> selectedRows;  // ascending
};

GridShown ShownOf(GridControl& grid);

// The cells of a grid, read from the model as the table asks for them.
class GridTableModel : public QAbstractTableModel {
 public:
  GridTableModel(QObject* parent, GridControl& grid);
  const GridShown& Shown() const { return shown_; }
  // Columns and rows anew; false when only the frame (focus, footer, editor) changed.
  void Take(GridShown s, bool reload);
  // columns: only these cells of the rows (empty: every one).
  void RowsChanged(int first, int last, const std::vector<int>& columns = {});
  // The table painted (or scrolled, or laid out anew): what changes from now on is marked again.
  void Painted() { dirtyFirst_ = 0, dirtyLast_ = -1, dirtyCells_.clear(); }
  bool IsGroup(int row) const;
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The classic grid's draw-cell colours and glyph, as its OnDrawColumnCell leaves them.
  QVariant Drawn(int row, int column, int role) const;
  rtl::Guarded<GridControl> grid_;
  GridShown shown_;
  int dirtyFirst_ = 0, dirtyLast_ = -1;  // rows marked for a repaint the table has not made yet
  std::vector<std::pair<int, int>> dirtyCells_;  // and cells (row, column) marked one by one
};

class GridWidget : public QFrame {
 public:
  GridWidget(QWidget* parent, GridControl& grid);
  QTableView* Table() const { return table_; }
  GridTableModel* Model() const { return model_; }
  QWidget* Footer() const { return footer_; }
  QLineEdit* Editor() const { return editor_; }
  // Where the keyboard focus belongs: the open cell editor, else the table.
  QWidget* FocusWidget() const;
  const GridShown& Shown() const { return model_->Shown(); }
  // Reads the grid again: everything (a new row set, columns, order or filter), or only its frame
  // (focus, editor, sort markers, footer) with the rows as they are.
  void Reload();
  void Sync();
  // Only these rows changed (their cells, or which records they show); columns: only these cells
  // of them (empty: every one).
  void RowsChanged(int first, int last, const std::vector<int>& columns = {});
  // A character typed on the table: opens the editor of the focused cell with it (false when that
  // cell takes no typing).
  bool StartTyping(const QString& text);
  // The font a cell's text is painted in: a number that does not fit its column gets it smaller.
  QFont CellFont(int row, int column) const;
  // The font that fits text into width pixels of a cell (the font itself when it fits), a pixel
  // smaller at a time down to kSmallestFittedPixels.
  static constexpr int kSmallestFittedPixels = 5;
  QFont FitFont(const QFont& font, const QString& text, int width) const;

  // Rows and columns count from 0 in the order shown.
  std::function<void(int row, int column)> OnCellClicked;
  // A click with Ctrl (through false) or Shift (through true) on a grid that picks several rows.
  std::function<void(int row, int column, bool through)> OnRowPicked;
  std::function<void(int row, int column)> OnCheckClicked;
  std::function<void(int row, int column)> OnButtonClicked;
  std::function<void(int column)> OnHeaderClicked;
  // A person dragged a title edge and let go: the column's new width in pixels.
  std::function<void(int column, int width)> OnColumnResized;
  std::function<void(int row, int column, const std::string& text)> OnTyped;
  std::function<void()> OnPost;
  std::function<void()> OnCancel;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Show(GridShown s, bool reload);
  void ShowSelection(int focusedColumn);
  int DateWidth() const;
  void OpenEditor(int row, int column, const QString& text);
  void CloseEditor();
  void PlaceEditor();
  void PlaceFooter();
  rtl::Guarded<GridControl> grid_;
  QTableView* table_;
  GridTableModel* model_;
  QWidget* footer_;
  std::vector<QLabel*> footerLabels_;
  QWidget* bandRow_;  // the band captions over the header
  int resizedColumn_ = -1, resizedWidth_ = 0;
  QLabel* noData_;  // the pack's line of an empty view  // a person's drag of a title edge, until the release
  std::vector<QLabel*> bandLabels_;
  void PlaceBands();
  void ShowBandOf(int row, int column);
  std::pair<int, int> pendingBand_{-1, -1};  // row and column waiting for the grid to be on screen
  QLineEdit* editor_;
  int editRow_ = -1, editColumn_ = -1;
  bool untouched_ = false;  // opened by a double click, nothing typed yet
  std::vector<int> spans_;  // the group rows spanning the table
  int showing_ = 0;
};

// A lookup combo: picks from the list only; a read-only one opens no list.
class LookupCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void SetReadOnly(bool v) { readOnly_ = v; }
  bool ReadOnly() const { return readOnly_; }
  void showPopup() override {
    if (!readOnly_) QComboBox::showPopup();
  }

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  bool readOnly_ = false;
};

}  // namespace ui::qt
