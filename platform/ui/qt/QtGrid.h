#pragma once
// The grids as people see them: a table per grid with its header, the rows in the order the model
// shows them (a group row spans the table), the focused cell, sort markers and a footer row of
// summaries under the table. The widget only shows a snapshot of the model; what a person does is
// handed to callbacks (the presenter routes them through ui::GridUser) and the next snapshot shows
// what the model made of it. Also the presenter's widgets for the data-aware lists.

#include <QComboBox>
#include <QFrame>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class Control;
}

namespace ui::qt {

// What a grid shows, read from a DBGrid or a cxGrid's table view.
struct GridShown {
  struct Column {
    std::string key;  // how ui::GridUser names it: the field, else the caption
    QString caption;
    int width = 64;
    Qt::Alignment header = Qt::AlignLeft | Qt::AlignVCenter, cell = Qt::AlignLeft | Qt::AlignVCenter;
    bool check = false, button = false, editable = false;
    int sort = 0;  // 0 none, 1 ascending, 2 descending
    QString footer;
  };
  struct Row {
    bool group = false;
    QString groupText;
    std::vector<QString> cells;
    std::vector<int> checks;  // check-box cells: 0 unchecked, 1 checked, 2 neither; others -1
  };
  std::vector<Column> columns;
  std::vector<Row> rows;
  int focusedRow = -1, focusedColumn = -1;
  int editColumn = -1;  // the cell editor open on the focused row (-1: none)
  QString editText;
  bool header = true, footer = false;
};

// Nothing for a control that is no grid.
GridShown SnapshotOf(Control& grid);

class GridWidget : public QFrame {
 public:
  explicit GridWidget(QWidget* parent);
  QTableWidget* Table() const { return table_; }
  QWidget* Footer() const { return footer_; }
  QLineEdit* Editor() const { return editor_; }
  // Where the keyboard focus belongs: the open cell editor, else the table.
  QWidget* FocusWidget() const;
  const GridShown& Shown() const { return shown_; }
  void Show(const GridShown& s);
  // A character typed on the table: opens the editor of the focused cell with it (false when that
  // cell takes no typing).
  bool StartTyping(const QString& text);

  // Rows and columns count from 0 in the order shown.
  std::function<void(int row, int column)> OnCellClicked;
  std::function<void(int row, int column)> OnCheckClicked;
  std::function<void(int row, int column)> OnButtonClicked;
  std::function<void(int column)> OnHeaderClicked;
  std::function<void(int row, int column, const std::string& text)> OnTyped;
  std::function<void()> OnPost;
  std::function<void()> OnCancel;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OpenEditor(int row, int column, const QString& text);
  void CloseEditor();
  void PlaceEditor();
  void PlaceFooter();
  QTableWidget* table_;
  QWidget* footer_;
  std::vector<QLabel*> footerLabels_;
  QLineEdit* editor_;
  int editRow_ = -1, editColumn_ = -1;
  bool untouched_ = false;  // opened by a double click, nothing typed yet
  GridShown shown_;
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
