#include "platform/ui/qt/QtGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ui/data/Grid.h"

namespace ui::qt {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

Qt::Alignment AlignOf(Alignment a) {
  switch (a) {
    case Alignment::RightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::LeftJustify: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

constexpr int kCellButtonWidth = 17;
constexpr int kFooterHeight = 20;

GridShown SnapshotOf(DBGrid& g) {
  GridShown s;
  s.header = (g.Options() & dgTitles) != 0;
  std::vector<int> shownOf(static_cast<size_t>(g.ColumnCount()), -1);
  std::vector<int> modelOf;
  for (int i = 0; i < g.ColumnCount(); ++i) {
    DBGridColumn& c = g.Columns(i);
    if (!c.Visible()) continue;
    GridShown::Column col;
    col.key = c.FieldName().empty() ? c.TitleCaption() : c.FieldName();
    col.caption = Q(c.TitleCaption());
    col.width = c.Width();
    col.cell = AlignOf(c.GetAlignment());
    col.editable = g.CanEditCell(i);
    shownOf[static_cast<size_t>(i)] = static_cast<int>(s.columns.size());
    modelOf.push_back(i);
    s.columns.push_back(std::move(col));
  }
  for (int r = 0; r < g.RowCount(); ++r) {
    GridShown::Row row;
    for (int m : modelOf) {
      row.cells.push_back(Q(g.CellText(r, m)));
      row.checks.push_back(-1);
    }
    s.rows.push_back(std::move(row));
  }
  s.focusedRow = g.FocusedRow();
  if (g.SelectedIndex() >= 0 && g.SelectedIndex() < g.ColumnCount())
    s.focusedColumn = shownOf[static_cast<size_t>(g.SelectedIndex())];
  if (g.CellEditing()) {
    s.editColumn = s.focusedColumn;
    s.editText = Q(g.EditText());
  }
  return s;
}

GridShown SnapshotOf(cxGrid& g) {
  GridShown s;
  cxGridDBTableView* v = g.TableView();
  if (!v) return s;
  s.header = v->OptionsView().Header;
  s.footer = v->OptionsView().Footer;
  std::vector<cxGridDBColumn*> cols;
  for (int i = 0; i < v->VisibleColumnCount(); ++i) cols.push_back(v->VisibleColumns(i));
  for (cxGridDBColumn* c : cols) {
    GridShown::Column col;
    col.key = c->DataBinding().FieldName().empty() ? c->Caption() : c->DataBinding().FieldName();
    col.caption = Q(c->Caption());
    col.width = c->Width();
    col.header = AlignOf(c->HeaderAlignmentHorz());
    col.cell = AlignOf(c->CellAlignment());
    col.check = c->Properties().Kind == ColumnEditor::CheckBox;
    col.button = c->Properties().Kind == ColumnEditor::ButtonEdit;
    col.editable = v->CanEditCell(*c) && !col.check;
    col.sort = c->SortOrder() == SortOrder::Ascending ? 1 : c->SortOrder() == SortOrder::Descending ? 2 : 0;
    if (s.footer) col.footer = Q(v->DataController().Summary().FooterText(*c));
    s.columns.push_back(std::move(col));
  }
  const ViewData& vd = v->ViewData();
  for (int r = 0; r < vd.RowCount(); ++r) {
    const ViewRow& vr = vd.Rows(r);
    GridShown::Row row;
    row.group = vr.IsGroup;
    if (vr.IsGroup) row.groupText = QString(vr.Level * 4, QChar(' ')) + Q(vr.GroupText);
    else
      for (cxGridDBColumn* c : cols) {
        std::string text = vd.DisplayText(r, *c);
        if (c->Properties().Kind == ColumnEditor::CheckBox) {
          row.checks.push_back(text == c->Properties().ValueChecked ? 1 : text == c->Properties().ValueUnchecked ? 0 : 2);
          row.cells.push_back(QString());
        } else {
          row.checks.push_back(-1);
          row.cells.push_back(Q(text));
        }
      }
    s.rows.push_back(std::move(row));
  }
  s.focusedRow = v->FocusedRowIndex();
  for (size_t i = 0; i < cols.size(); ++i) {
    if (cols[i] == v->FocusedColumn()) s.focusedColumn = static_cast<int>(i);
    if (v->Editing() && cols[i] == v->EditingColumn()) {
      s.editColumn = static_cast<int>(i);
      s.editText = Q(v->EditText());
    }
  }
  return s;
}

}  // namespace

GridShown SnapshotOf(Control& grid) {
  if (auto* g = dynamic_cast<DBGrid*>(&grid)) return SnapshotOf(*g);
  if (auto* g = dynamic_cast<cxGrid*>(&grid)) return SnapshotOf(*g);
  return {};
}

// ---------------------------------------------------------------- GridWidget

GridWidget::GridWidget(QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the model edits; the widget shows
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSortingEnabled(false);
  table_->setFocusPolicy(Qt::StrongFocus);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(18);
  table_->horizontalHeader()->setSectionsClickable(true);
  table_->horizontalHeader()->setHighlightSections(false);
  layout->addWidget(table_);
  footer_ = new QWidget(this);
  footer_->setFixedHeight(kFooterHeight);
  footer_->hide();
  layout->addWidget(footer_);
  editor_ = new QLineEdit(table_->viewport());
  editor_->setFrame(false);
  editor_->hide();
  editor_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);

  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (!showing_ && OnHeaderClicked) OnHeaderClicked(section);
  });
  auto replace = [this] {
    PlaceFooter();
    PlaceEditor();
  };
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, replace);
  QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
  QObject::connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditor(); });
  QObject::connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
    untouched_ = false;
    if (!showing_ && OnTyped && editRow_ >= 0) OnTyped(editRow_, editColumn_, t.toUtf8().toStdString());
  });
  QObject::connect(editor_, &QLineEdit::returnPressed, this, [this] {
    if (showing_) return;
    if (OnPost) OnPost();
    if (editor_->isVisible() && shown_.editColumn < 0) CloseEditor();
  });
}

QWidget* GridWidget::FocusWidget() const { return editor_->isVisible() ? static_cast<QWidget*>(editor_) : table_; }

void GridWidget::Show(const GridShown& s) {
  ++showing_;
  bool layoutChanged = s.columns.size() != shown_.columns.size();
  for (size_t i = 0; !layoutChanged && i < s.columns.size(); ++i)
    layoutChanged = s.columns[i].caption != shown_.columns[i].caption || s.columns[i].width != shown_.columns[i].width;
  shown_ = s;
  int cols = static_cast<int>(s.columns.size());
  table_->clearSpans();
  table_->setColumnCount(cols);
  table_->setRowCount(static_cast<int>(s.rows.size()));
  QHeaderView* header = table_->horizontalHeader();
  header->setVisible(s.header);
  int sortSection = -1;
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  for (int c = 0; c < cols; ++c) {
    const GridShown::Column& col = s.columns[static_cast<size_t>(c)];
    auto* item = table_->horizontalHeaderItem(c);
    if (!item) {
      item = new QTableWidgetItem();
      table_->setHorizontalHeaderItem(c, item);
    }
    item->setText(col.caption);
    item->setTextAlignment(col.header);
    if (layoutChanged) table_->setColumnWidth(c, col.width);
    if (col.sort && sortSection < 0) {
      sortSection = c;
      sortOrder = col.sort == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
  }
  header->setSortIndicatorShown(sortSection >= 0);
  header->setSortIndicator(sortSection, sortOrder);
  for (int r = 0; r < static_cast<int>(s.rows.size()); ++r) {
    const GridShown::Row& row = s.rows[static_cast<size_t>(r)];
    for (int c = 0; c < cols; ++c) {
      auto* item = table_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem();
        table_->setItem(r, c, item);
      }
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setData(Qt::CheckStateRole, QVariant());
      if (row.group) {
        item->setText(c == 0 ? row.groupText : QString());
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        continue;
      }
      item->setFont(QFont());
      const GridShown::Column& col = s.columns[static_cast<size_t>(c)];
      item->setText(row.cells[static_cast<size_t>(c)]);
      item->setTextAlignment(col.cell);
      int check = row.checks[static_cast<size_t>(c)];
      if (check >= 0)
        item->setData(Qt::CheckStateRole, check == 1 ? Qt::Checked : check == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
      if (col.button) item->setText(item->text() + QStringLiteral("  \u2026"));
    }
    if (row.group && cols > 1) table_->setSpan(r, 0, 1, cols);
  }
  if (s.focusedRow >= 0 && s.focusedRow < table_->rowCount()) {
    int c = s.focusedColumn >= 0 && s.focusedColumn < cols ? s.focusedColumn : 0;
    table_->setCurrentCell(s.focusedRow, c, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    table_->clearSelection();
    table_->setCurrentItem(nullptr);
  }
  // The footer's labels, one under each column.
  footer_->setVisible(s.footer);
  while (static_cast<int>(footerLabels_.size()) < cols) {
    auto* l = new QLabel(footer_);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    footerLabels_.push_back(l);
  }
  for (size_t i = 0; i < footerLabels_.size(); ++i) {
    bool used = static_cast<int>(i) < cols;
    footerLabels_[i]->setVisible(used && s.footer);
    if (used) {
      footerLabels_[i]->setText(s.columns[i].footer);
      footerLabels_[i]->setAlignment(s.columns[i].cell);
    }
  }
  PlaceFooter();
  if (s.editColumn >= 0 && s.focusedRow >= 0) {
    OpenEditor(s.focusedRow, s.editColumn, s.editText);
  } else if (editor_->isVisible() && !(untouched_ && editRow_ == s.focusedRow && editColumn_ == s.focusedColumn)) {
    CloseEditor();  // posted, cancelled or moved away; an editor opened without typing stays
  }
  --showing_;
}

bool GridWidget::StartTyping(const QString& text) {
  int row = shown_.focusedRow, column = shown_.focusedColumn;
  if (row < 0 || column < 0 || row >= static_cast<int>(shown_.rows.size())) return false;
  if (shown_.rows[static_cast<size_t>(row)].group || !shown_.columns[static_cast<size_t>(column)].editable) return false;
  OpenEditor(row, column, text);
  untouched_ = false;
  if (OnTyped) OnTyped(row, column, text.toUtf8().toStdString());
  return true;
}

void GridWidget::OpenEditor(int row, int column, const QString& text) {
  bool focused = table_->hasFocus() || editor_->hasFocus();
  editRow_ = row;
  editColumn_ = column;
  if (editor_->text() != text) editor_->setText(text);
  PlaceEditor();
  editor_->show();
  if (focused) editor_->setFocus(Qt::OtherFocusReason);
}

void GridWidget::CloseEditor() {
  bool focused = editor_->hasFocus();
  editRow_ = editColumn_ = -1;
  untouched_ = false;
  editor_->hide();
  if (focused) table_->setFocus(Qt::OtherFocusReason);
}

void GridWidget::PlaceEditor() {
  if (editRow_ < 0 || editRow_ >= table_->rowCount() || editColumn_ >= table_->columnCount()) return;
  editor_->setGeometry(table_->visualRect(table_->model()->index(editRow_, editColumn_)));
}

void GridWidget::PlaceFooter() {
  QHeaderView* header = table_->horizontalHeader();
  int x0 = table_->frameWidth();
  for (size_t i = 0; i < footerLabels_.size() && static_cast<int>(i) < table_->columnCount(); ++i) {
    int c = static_cast<int>(i);
    footerLabels_[i]->setGeometry(x0 + header->sectionViewportPosition(c), 0, header->sectionSize(c), kFooterHeight);
  }
}

void GridWidget::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  PlaceFooter();
  PlaceEditor();
}

bool GridWidget::eventFilter(QObject* o, QEvent* e) {
  if (o == editor_) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      if (OnCancel) OnCancel();
      if (editor_->isVisible() && shown_.editColumn < 0) CloseEditor();
      return true;
    }
    return false;
  }
  if (o != table_->viewport()) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: return static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton;  // selection is the model's
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton) return false;
      QPoint p = me->position().toPoint();
      QModelIndex index = table_->indexAt(p);
      if (!index.isValid()) return true;
      int row = index.row(), column = index.column();
      const GridShown::Column& col = shown_.columns.at(static_cast<size_t>(column));
      bool group = shown_.rows.at(static_cast<size_t>(row)).group;
      QRect cell = table_->visualRect(index);
      if (!group && col.check && OnCheckClicked) OnCheckClicked(row, column);
      else if (!group && col.button && p.x() >= cell.right() - kCellButtonWidth && OnButtonClicked) OnButtonClicked(row, column);
      else if (OnCellClicked) OnCellClicked(row, column);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      QModelIndex index = table_->indexAt(me->position().toPoint());
      if (!index.isValid()) return true;
      int row = index.row(), column = index.column();
      const GridShown::Column& col = shown_.columns.at(static_cast<size_t>(column));
      if (row == shown_.focusedRow && col.editable && !shown_.rows.at(static_cast<size_t>(row)).group)
      {
        OpenEditor(row, column, shown_.rows[static_cast<size_t>(row)].cells.at(static_cast<size_t>(column)));
        untouched_ = true;  // editing starts when the text changes
      }
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------- LookupCombo

void LookupCombo::wheelEvent(QWheelEvent* e) { e->ignore(); }  // a choice is a person's click

}  // namespace ui::qt
