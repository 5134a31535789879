/*
 * Shows a model grid control in a QTableView and hands a person's actions back to that control's
 * owner through callbacks, so the table never edits, sorts or selects on its own. A refresh copies
 * the control's state into a snapshot, gives it to the table model, and then brings widths,
 * selection, footer, band captions and the cell editor into line with it. Cell text and looks are
 * not in the snapshot: they are asked from the control while the table paints. The showing_
 * counter is raised during a refresh, so that signals caused by the refresh are not taken for a
 * person's input. The snapshot must be taken over by the model before the rest is placed, because
 * the later steps read it from there.
 */
#include "platform/ui/qt/QtGrid.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QPalette>
#include <QColor>
#include <QHeaderView>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridCommon.h"
#include "platform/ui/qt/Fonts.h"

namespace ui::qt {

namespace {

// The length is passed along, so text with a zero byte inside is not cut short there.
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
constexpr int kCellByCell = 256;  // changed cells told one by one, up to this many

// A TColor ($00BBGGRR) as Qt's colour; clNone and the system colours give the grid's own.
QColor BandColor(ui::Color c) {
  if (c < 0 || c > 0xFFFFFF) return {};
  // Red is the lowest byte: 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Whatever a cell's text costs, the model is never let to throw into Qt's painting.
template <class F>
auto Quietly(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    // A failed call gives the empty value of its result type, such as false, an empty string or an
    // invalid QVariant, so callers treat it like a cell that has nothing to say.
    return {};
  }
}

// A cell with a glyph: its background as any cell's, the glyph in the middle of it (the classic
// grid's handlers draw it about there, over the text). A number is painted whole: smaller text
// where its column is too narrow for it.
class GlyphDelegate : public QStyledItemDelegate {
 public:
  GlyphDelegate(QObject* parent, const GridWidget& grid) : QStyledItemDelegate(parent), grid_(grid) {}
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const GridShown& s = grid_.Shown();
    if (index.column() < 0 || index.column() >= static_cast<int>(s.columns.size())) return;
    if (!s.columns[static_cast<size_t>(index.column())].number) return;
    // option->rect is the cell being drawn, so the size is chosen again at each paint and follows
    // a column as it is resized.
    option->font = grid_.FitFont(option->font, option->text, option->rect.width());
    // The metrics must go with the font, or whatever measures by them would still reckon with the
    // larger text.
    option->fontMetrics = QFontMetrics(option->font);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant glyph = index.data(Qt::DecorationRole);
    // Only a cell whose decoration is a pixmap takes the path below; the others keep Qt's usual
    // painting.
    if (glyph.typeId() != QMetaType::QPixmap) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Text and icon are taken out of a copy of the option, so the style still draws the background
    // and the selection but leaves the middle free for the glyph.
    cell.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    cell.text.clear();
    cell.icon = QIcon();
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, w);
    const QPixmap pm = glyph.value<QPixmap>();
    // The size is in device-independent pixels, so a pixmap made for a high-density screen is
    // centred at its intended size.
    const QSize size = pm.deviceIndependentSize().toSize();
    painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, option.rect), pm);
  }

 private:
  const GridWidget& grid_;
};

}  // namespace

// Copies the control's state into Qt types. If the control throws, the result is built from a
// default snapshot instead. The strings moved out of m belong to this local copy, so the control
// loses nothing.
GridShown ShownOf(GridControl& grid) {
  ui::GridShown m = Quietly([&] { return grid.Shown(); });
  GridShown s;
  for (const GridBand& b : m.bands) s.bands.push_back({Q(b.Caption), BandColor(b.Color)});
  for (ui::GridShown::Column& c : m.columns) {
    GridShown::Column col;
    col.key = std::move(c.key);
    col.caption = Q(c.caption);
    col.width = c.width;
    col.header = AlignOf(c.header);
    col.cell = AlignOf(c.cell);
    col.check = c.editor == ColumnEditor::CheckBox;
    col.button = c.editor == ColumnEditor::ButtonEdit;
    col.editable = c.editable;
    col.valueChecked = std::move(c.valueChecked);
    col.valueUnchecked = std::move(c.valueUnchecked);
    col.date = c.date;
    col.number = c.number;
    col.widest = Q(c.widest);
    // The sort state becomes a number: 1 ascending, 2 descending, 0 unsorted. GridWidget::Show
    // reads it for the header's arrow.
    col.sort = c.sort == SortOrder::Ascending ? 1 : c.sort == SortOrder::Descending ? 2 : 0;
    col.footer = Q(c.footer);
    col.index = c.index;
    col.band = c.band;
    s.columns.push_back(std::move(col));
  }
  s.rowCount = m.rowCount;
  s.grouped = m.grouped;
  s.focusedRow = m.focusedRow;
  s.focusedColumn = m.focusedColumn;
  s.editColumn = m.editColumn;
  s.editText = Q(m.editText);
  s.header = m.header;
  s.footer = m.footer;
  s.noData = Q(m.noData);
  // Only a DBGrid with dgMultiSelect has picked rows; for other grids selectedRows stays as it was
  // made and the focused row alone is shown as selected.
  if (auto* db = dynamic_cast<DBGrid*>(&grid); db && (db->Options() & dgMultiSelect)) {
    s.multiSelect = true;
    s.selectedRows = Quietly([&] { return db->SelectedRows(); });
  }
  return s;
}

// ---------------------------------------------------------------- GridTableModel

GridTableModel::GridTableModel(QObject* parent, GridControl& grid) : QAbstractTableModel(parent), grid_(&grid) {}

// Replaces the snapshot in one of two ways. A reload, another row count, or another set of column
// keys or captions resets the model, which makes the view drop its selection and current cell.
// Otherwise the snapshot is swapped in place and the view keeps both, and only changed header
// alignment or sorting is announced. Changed cell contents are not noticed here; RowsChanged tells
// of those.
void GridTableModel::Take(GridShown s, bool reload) {
  bool columns = s.columns.size() != shown_.columns.size();
  for (size_t i = 0; !columns && i < s.columns.size(); ++i)
    columns = s.columns[i].caption != shown_.columns[i].caption || s.columns[i].key != shown_.columns[i].key;
  if (reload || columns || s.rowCount != shown_.rowCount) {
    Painted();
    beginResetModel();
    // The swap has to happen between begin and end of the reset, so that the view never sees new
    // counts without being told.
    shown_ = std::move(s);
    endResetModel();
    return;
  }
  bool headers = false;
  for (size_t i = 0; !headers && i < s.columns.size(); ++i)
    headers = s.columns[i].header != shown_.columns[i].header || s.columns[i].sort != shown_.columns[i].sort;
  shown_ = std::move(s);
  if (headers && !shown_.columns.empty())
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(shown_.columns.size()) - 1);
}

// Marks changed cells for repaint. 'only' names the changed columns; when it is empty or holds a
// column outside the table, whole rows are marked. Three columns in five rows are 15 cells and go
// one by one. Whole rows of 20 columns go one by one up to 12 rows (240 cells), while 13 rows
// (260) pass kCellByCell and are told as one range.
void GridTableModel::RowsChanged(int first, int last, const std::vector<int>& only) {
  if (shown_.columns.empty() || first > last) return;
  // One step of the model (edit, write, post) tells of the same record several times before the
  // table paints: the rows already waiting for their repaint are not marked again.
  if (dirtyFirst_ <= first && last <= dirtyLast_) return;
  int columns = static_cast<int>(shown_.columns.size());
  bool inRange = std::all_of(only.begin(), only.end(), [&](int c) { return c >= 0 && c < columns; });
  if (!only.empty() && inRange && (last - first + 1) * static_cast<int>(only.size()) <= kCellByCell) {
    // A cell's own rectangle: the table repaints no more than the cells that changed.
    for (int r = first; r <= last; ++r)
      for (int c : only) {
        // A cell inside the waiting rows is already covered by their repaint.
        if (r >= dirtyFirst_ && r <= dirtyLast_) continue;
        std::pair<int, int> cell{r, c};
        if (std::find(dirtyCells_.begin(), dirtyCells_.end(), cell) != dirtyCells_.end()) continue;
        // The list stops growing at the limit, which bounds the search above. Cells beyond it are
        // still announced, only not remembered, so they may be announced twice.
        if (dirtyCells_.size() < kCellByCell) dirtyCells_.push_back(cell);
        QModelIndex at = index(r, c);
        Q_EMIT dataChanged(at, at);
      }
    return;
  }
  // The waiting rows are kept as one unbroken range. With 3 to 5 waiting, row 6 touches them and
  // makes 3 to 6, but row 9 would leave a gap, so the range becomes 9 alone. Forgetting 3 to 5
  // costs at most a second announcement. First greater than last means that no rows wait.
  if (dirtyFirst_ > dirtyLast_ || last < dirtyFirst_ - 1 || first > dirtyLast_ + 1) {
    dirtyFirst_ = first;
    dirtyLast_ = last;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, first);
    dirtyLast_ = std::max(dirtyLast_, last);
  }
  // A table repaints a range of cells with a margin that takes in the next row too; cell by cell
  // it repaints only their own rectangles (a record's edit costs its row, not two).
  if ((last - first + 1) * columns > kCellByCell) {
    Q_EMIT dataChanged(index(first, 0), index(last, columns - 1));
    return;
  }
  for (int r = first; r <= last; ++r)
    for (int c = 0; c < columns; ++c) {
      QModelIndex at = index(r, c);
      Q_EMIT dataChanged(at, at);
    }
}

// The snapshot's grouped flag is tested first, so an ungrouped grid is not asked about each row. A
// failing call counts as an ordinary row.
bool GridTableModel::IsGroup(int row) const {
  return grid_ && shown_.grouped && Quietly([&] { return grid_->IsGroupRow(row); });
}

QString GridTableModel::CellText(int row, int column) const {
  if (!grid_ || column < 0 || column >= static_cast<int>(shown_.columns.size())) return {};
  const GridShown::Column& col = shown_.columns[static_cast<size_t>(column)];
  // col.index is the control's own number for the column and may differ from its position in the
  // table, so calls to the control use it and not 'column'.
  return Quietly([&] { return Q(grid_->CellText(row, col.index)); });
}

// Answers the colour and picture roles from the control's look for a cell. An invalid QVariant
// means that the control sets nothing and the view's own look stays. The column is not checked
// here, so callers must pass one that exists, as data() does.
QVariant GridTableModel::Drawn(int row, int column, int role) const {
  auto colour = [](Color c) -> QVariant {
    if (c == clDefault || c == clNone) return {};
    // Runs before the bytes are split, since a system colour does not hold its red, green and blue
    // directly.
    Color rgb = ColorToRGB(c);
    return QBrush(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  };
  if (!grid_) return {};
  const GridShown::Column& col = shown_.columns[static_cast<size_t>(column)];
  return Quietly([&]() -> QVariant {
    const GridCellLook d = grid_->CellLook(row, col.index);
    if (role == Qt::ForegroundRole) return colour(d.FontColor);
    if (role == Qt::BackgroundRole) return colour(d.BrushColor);
    if (!d.Glyph) return {};
    QPixmap pm;
    // Picture bytes held in memory win over a file name, which is only tried when there are none.
    const std::string& bytes = d.Glyph->PictureData();
    if (!bytes.empty())
      pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    else if (!d.Glyph->Picture().empty())
      pm.load(Q(d.Glyph->Picture()));
    // A picture that cannot be loaded counts as no glyph, so data() shows the cell's text again.
    return pm.isNull() ? QVariant() : QVariant(pm);
  });
}

// A table has no rows below a cell, so a valid parent has to give zero; columnCount follows the
// same rule.
int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_.rowCount; }

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.columns.size());
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= static_cast<int>(shown_.columns.size())) return {};
  const GridShown::Column& col = shown_.columns[static_cast<size_t>(index.column())];
  int row = index.row();
  switch (role) {
    case Qt::DisplayRole: {
      // A check cell shows its box from CheckStateRole and no text beside it. A group row keeps
      // its text even when its first column is a check column.
      if (col.check && !IsGroup(row)) return QString();
      // The picture a draw-cell handler puts over a cell covers its text: one form of the value.
      if (!IsGroup(row) && Drawn(row, index.column(), Qt::DecorationRole).isValid()) return QString();
      QString text = CellText(row, index.column());
      // The ellipsis marks a cell with a button. The clickable part is not this text but a strip
      // of kCellButtonWidth at the cell's right edge, tested in eventFilter.
      if (col.button && !IsGroup(row)) text += QStringLiteral("  \u2026");
      return text;
    }
    case Qt::TextAlignmentRole: return IsGroup(row) ? QVariant() : QVariant(col.cell);
    case Qt::CheckStateRole: {
      if (!col.check || IsGroup(row)) return {};
      // The text must match one of the column's two values exactly. With "1" and "0" as those
      // values, an empty text matches neither and shows as partially checked.
      std::string text = CellText(row, index.column()).toStdString();
      return text == col.valueChecked     ? Qt::Checked
             : text == col.valueUnchecked ? Qt::Unchecked
                                          : Qt::PartiallyChecked;
    }
    case Qt::BackgroundRole: {
      QVariant drawn = Drawn(row, index.column(), role);
      // A colour set by the control wins over the band's colour, and a group row takes no band
      // colour because it runs across columns of several bands.
      if (drawn.isValid() || col.band < 0 || IsGroup(row)) return drawn;
      const QColor& band = shown_.bands[static_cast<size_t>(col.band)].color;
      return band.isValid() ? QVariant(band) : QVariant();
    }
    case Qt::ForegroundRole:
    case Qt::DecorationRole: return Drawn(row, index.column(), role);
    case Qt::FontRole: {
      // Group rows are bold, other cells only when their look says so. For the rest the empty
      // answer leaves the view's own font in use.
      if (!IsGroup(row) && !Quietly([&] { return grid_ && grid_->CellLook(row, col.index).Bold; })) return {};
      // The grid's own face in bold: some faces draw their bold with another face.
      ui::Font bold = grid_ ? grid_->GetFont() : ui::Font{};
      bold.Bold = true;
      return ToQFont(bold);
    }
    default: return {};
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(shown_.columns.size())) return {};
  const GridShown::Column& col = shown_.columns[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return col.caption;
  if (role == Qt::TextAlignmentRole) return QVariant(col.header);
  return {};
}

// ---------------------------------------------------------------- GridWidget

GridWidget::GridWidget(QWidget* parent, GridControl& grid) : QFrame(parent), grid_(&grid) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  table_ = new QTableView(this);
  model_ = new GridTableModel(this, grid);
  // The model must be in place before selectionModel() is used, since setModel gives the view a
  // new selection model.
  table_->setModel(model_);
  table_->setItemDelegate(new GlyphDelegate(table_, *this));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the model edits; the widget shows
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // With Qt's sorting on, a header click would make the view sort its model. Here the click goes
  // out through OnHeaderClicked and the new order returns with a refresh.
  table_->setSortingEnabled(false);
  table_->setFocusPolicy(Qt::StrongFocus);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(18);
  table_->horizontalHeader()->setSectionsClickable(true);
  table_->horizontalHeader()->setHighlightSections(false);
  bandRow_ = new QWidget(this);
  bandRow_->setFixedHeight(kFooterHeight);
  bandRow_->hide();
  layout->addWidget(bandRow_);
  layout->addWidget(table_);
  footer_ = new QWidget(this);
  footer_->setFixedHeight(kFooterHeight);
  footer_->hide();
  layout->addWidget(footer_);
  // This label and the editor are children of the viewport, so cell rectangles from visualRect fit
  // them unchanged and they are clipped with the cells.
  noData_ = new QLabel(table_->viewport());
  noData_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  noData_->setAttribute(Qt::WA_TransparentForMouseEvents);
  noData_->hide();
  editor_ = new QLineEdit(table_->viewport());
  editor_->setFrame(false);
  editor_->hide();
  editor_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);

  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (!showing_ && OnHeaderClicked) OnHeaderClicked(section);
  });
  // Band captions, footer labels and the editor are separate widgets that no layout ties to the
  // columns, so they are placed again after each move or resize of a column.
  auto replace = [this] {
    model_->Painted();  // the cells moved: a row marked before is marked again where it is now
    PlaceBands();
    PlaceFooter();
    PlaceEditor();
  };
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, replace);
  // Notes a width only when a person drags it; a width set by Show is passed over. A drag sends
  // many of these signals, so the last width waits here until the mouse button is released in
  // eventFilter.
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (showing_) return;
    resizedColumn_ = section;
    resizedWidth_ = size;
  });
  table_->horizontalHeader()->viewport()->installEventFilter(this);
  QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
  QObject::connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    model_->Painted();
    PlaceEditor();
  });
  // textEdited comes from a person's typing and not from setText, so text put in by OpenEditor is
  // not reported back as input.
  QObject::connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
    untouched_ = false;
    if (!showing_ && OnTyped && editRow_ >= 0) OnTyped(editRow_, editColumn_, t.toUtf8().toStdString());
  });
  QObject::connect(editor_, &QLineEdit::returnPressed, this, [this] {
    if (showing_) return;
    if (OnPost) OnPost();
    // OnPost may already have closed the editor through a refresh. An editor opened without typing
    // has no edit in the model to finish, so it is closed here.
    if (editor_->isVisible() && Shown().editColumn < 0) CloseEditor();
  });
}

QWidget* GridWidget::FocusWidget() const { return editor_->isVisible() ? static_cast<QWidget*>(editor_) : table_; }

// The full refresh: the model is reset, and widths and group spans are set anew. Sync goes the
// same way but keeps what has not changed.
void GridWidget::Reload() {
  if (grid_) Show(ShownOf(*grid_), true);
}

void GridWidget::Sync() {
  if (grid_) Show(ShownOf(*grid_), false);
}

void GridWidget::RowsChanged(int first, int last, const std::vector<int>& columns) {
  if (!grid_) return;
  GridShown s = ShownOf(*grid_);
  // With another row count the given row numbers may no longer fit the table, and in a grouped
  // view a changed record may move between groups, so both cases reload.
  if (s.rowCount != Shown().rowCount || s.grouped) {
    Show(std::move(s), true);
    return;
  }
  ++showing_;
  // The cells are announced while the old snapshot is still held, so the column numbers are
  // checked against the old columns. The repaint comes later and finds the new snapshot from Show.
  model_->RowsChanged(first, last, columns);
  --showing_;
  Show(std::move(s), false);
}

int GridWidget::DateWidth() const {
  // The 28th of December has two digits for both day and month, so the sample is not shorter than
  // dates written with one.
  const QString sample = Q(rtl::FormatDateTime(rtl::Formats().ShortDateFormat, rtl::EncodeDate(2000, 12, 28)));
  return table_->fontMetrics().horizontalAdvance(sample) + 12;
}

// Applies a snapshot to the table and the widgets around it. Callers pass reload when rows may
// have changed their meaning, because group spans are rebuilt only then.
void GridWidget::Show(GridShown s, bool reload) {
  ++showing_;
  const GridShown& old = Shown();
  // Copied as a number, because Take replaces the snapshot that 'old' refers to; the width
  // comparison comes before Take for the same reason.
  const int oldFocusedColumn = old.focusedColumn;
  bool widths = s.columns.size() != old.columns.size();
  for (size_t i = 0; !widths && i < s.columns.size(); ++i)
    widths = s.columns[i].caption != old.columns[i].caption || s.columns[i].width != old.columns[i].width ||
             s.columns[i].date != old.columns[i].date;
  model_->Take(std::move(s), reload);
  const GridShown& now = Shown();
  int cols = static_cast<int>(now.columns.size());
  QHeaderView* header = table_->horizontalHeader();
  header->setVisible(now.header);
  int sortSection = -1;
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  for (int c = 0; c < cols; ++c) {
    const GridShown::Column& col = now.columns[static_cast<size_t>(c)];
    // Widths are set only when the snapshot brings other ones or on a reload, so an ordinary Sync
    // does not undo a width a person has dragged.
    if (widths || reload) {
      int width = col.date ? std::max(col.width, DateWidth()) : col.width;
      // The widest text can only widen a column: a width of 60 with a text of 70 pixels gives 82.
      if (!col.widest.isEmpty()) width = std::max(width, table_->fontMetrics().horizontalAdvance(col.widest) + 12);
      table_->setColumnWidth(c, width);
    }
    // Qt's header shows one arrow, so the first sorted column gets it. Without one the section
    // stays -1, which clears the arrow.
    if (col.sort && sortSection < 0) {
      sortSection = c;
      sortOrder = col.sort == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
  }
  header->setSortIndicatorShown(sortSection >= 0);
  header->setSortIndicator(sortSection, sortOrder);
  noData_->setText(now.noData);
  noData_->setVisible(now.rowCount == 0 && !now.noData.isEmpty());
  if (reload) {
    // Group rows span the table; only a grouped view has any.
    if (!spans_.empty()) table_->clearSpans();
    spans_.clear();
    // A single column needs no span, as the group's cell already fills the row.
    if (now.grouped && cols > 1)
      for (int r = 0; r < now.rowCount; ++r)
        if (model_->IsGroup(r)) {
          table_->setSpan(r, 0, 1, cols);
          spans_.push_back(r);
        }
  }
  // Comes after Take, because a model reset has cleared the selection that must now be shown
  // again.
  ShowSelection(oldFocusedColumn);
  // The footer's labels, one under each column.
  footer_->setVisible(now.footer);
  // Labels are added as columns appear and are never removed; those beyond the current columns are
  // hidden below.
  while (static_cast<int>(footerLabels_.size()) < cols) {
    auto* l = new QLabel(footer_);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    footerLabels_.push_back(l);
  }
  for (size_t i = 0; i < footerLabels_.size(); ++i) {
    bool used = static_cast<int>(i) < cols;
    footerLabels_[i]->setVisible(used && now.footer);
    if (used) {
      footerLabels_[i]->setText(now.columns[i].footer);
      footerLabels_[i]->setAlignment(now.columns[i].cell);
    }
  }
  PlaceFooter();
  bandRow_->setVisible(!now.bands.empty());
  PlaceBands();
  // The model decides whether a cell is being edited. The exception is an editor opened by a
  // double click: it stays while nothing has been typed and the focus is still on its cell.
  if (now.editColumn >= 0 && now.focusedRow >= 0) {
    OpenEditor(now.focusedRow, now.editColumn, now.editText);
  } else if (editor_->isVisible() && !(untouched_ && editRow_ == now.focusedRow && editColumn_ == now.focusedColumn)) {
    CloseEditor();  // posted, cancelled or moved away; an editor opened without typing stays
  }
  --showing_;
}

// The focused row is the current one; the rows selected are the focused one, or those picked.
void GridWidget::ShowSelection(int oldFocusedColumn) {
  const GridShown& now = Shown();
  const int cols = static_cast<int>(now.columns.size());
  table_->setSelectionMode(now.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  QItemSelectionModel* sel = table_->selectionModel();
  const bool focused = now.focusedRow >= 0 && now.focusedRow < now.rowCount && cols > 0;
  if (!now.multiSelect) {
    if (focused) {
      int c = now.focusedColumn >= 0 && now.focusedColumn < cols ? now.focusedColumn : 0;
      QModelIndex at = model_->index(now.focusedRow, c);
      if (sel->currentIndex() != at || !sel->isRowSelected(now.focusedRow, QModelIndex()))
        sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      if (c != oldFocusedColumn) ShowBandOf(now.focusedRow, c);
    } else if (sel->currentIndex().isValid() || sel->hasSelection()) {
      sel->clear();
    }
    return;
  }
  // Runs of neighbouring rows are one range each: every row picked costs no range of its own.
  QItemSelection picked;
  const std::vector<int>& rows = now.selectedRows;
  // Rows 2, 3, 4 and 7 become the ranges 2 to 4 and 7 to 7. The rows need to be in rising order
  // for runs to be found; a run that reaches outside the table is left out whole.
  for (size_t i = 0; i < rows.size() && cols > 0;) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (rows[i] >= 0 && rows[j] < now.rowCount)
      picked.select(model_->index(rows[i], 0), model_->index(rows[j], cols - 1));
    i = j + 1;
  }
  if (sel->selection() != picked) sel->select(picked, QItemSelectionModel::ClearAndSelect);
  if (focused) {
    int c = now.focusedColumn >= 0 && now.focusedColumn < cols ? now.focusedColumn : 0;
    QModelIndex at = model_->index(now.focusedRow, c);
    // NoUpdate moves the current cell without touching the picked rows, which need not include it.
    if (sel->currentIndex() != at) sel->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    if (c != oldFocusedColumn) ShowBandOf(now.focusedRow, c);
  }
}

// Gives the font in which the text fits the width, or the given font when it fits already, the
// text is empty or there is no room at all. With a margin of 6, a width of 60 leaves 54 pixels for
// the text. A text that fits at no size comes back in the smallest size tried, one above
// kSmallestFittedPixels.
QFont GridWidget::FitFont(const QFont& font, const QString& text, int width) const {
  const QStyle* style = table_->style();
  // Qt's styles leave the focus frame margin plus one pixel free on each side of an item's text,
  // so the same is taken off here.
  const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1);
  const int room = width - margin;
  if (text.isEmpty() || room <= 0 || QFontMetrics(font).horizontalAdvance(text) <= room) return font;
  // A bitmap face has no smaller strikes: the text takes the scalable face its bold is drawn in.
  QFont fitted = font;
  const QFontInfo info(font);
  if (!QFontDatabase::isSmoothlyScalable(info.family(), info.styleName())) fitted.setFamily("Liberation Sans");
  // Starts at the present size and not below it, since a face replaced above may already fit
  // there.
  for (int px = info.pixelSize(); px > kSmallestFittedPixels; --px) {
    fitted.setPixelSize(px);
    if (QFontMetrics(fitted).horizontalAdvance(text) <= room) break;
  }
  return fitted;
}

// Gives the font a cell is painted with by running the delegate's own preparation, so it includes
// bold and fitted sizes. The cast relies on the constructor having set a GlyphDelegate.
QFont GridWidget::CellFont(int row, int column) const {
  const QModelIndex at = model_->index(row, column);
  QStyleOptionViewItem option;
  option.initFrom(table_);
  option.font = table_->font();
  option.rect = table_->visualRect(at);
  static_cast<GlyphDelegate*>(table_->itemDelegate())->initStyleOption(&option, at);
  return option.font;
}

// Begins an edit of the focused cell with typed text, which replaces the cell's old text. False
// means that no editor was opened, because there is no focused cell, it is a group row, or its
// column cannot be typed into.
bool GridWidget::StartTyping(const QString& text) {
  const GridShown& s = Shown();
  int row = s.focusedRow, column = s.focusedColumn;
  if (row < 0 || column < 0 || row >= s.rowCount) return false;
  const GridShown::Column& col = s.columns[static_cast<size_t>(column)];
  // A check box is no text: its space is the model's key, which toggles it.
  if (model_->IsGroup(row) || !col.editable || col.check) return false;
  OpenEditor(row, column, text);
  untouched_ = false;
  // setText in OpenEditor sends no textEdited signal, so the first text is reported here by hand.
  if (OnTyped) OnTyped(row, column, text.toUtf8().toStdString());
  return true;
}

void GridWidget::OpenEditor(int row, int column, const QString& text) {
  // Focus moves to the editor only if the grid already had it, so a refresh cannot take it from
  // another control.
  bool focused = table_->hasFocus() || editor_->hasFocus();
  editRow_ = row;
  editColumn_ = column;
  // Setting the text moves the cursor to its end. When the model returns what was just typed,
  // skipping the call keeps the cursor where the person is working.
  if (editor_->text() != text) editor_->setText(text);
  PlaceEditor();
  editor_->show();
  if (focused) editor_->setFocus(Qt::OtherFocusReason);
}

void GridWidget::CloseEditor() {
  // Read before hiding, because a hidden widget loses the focus and Qt would pass it elsewhere.
  bool focused = editor_->hasFocus();
  editRow_ = editColumn_ = -1;
  untouched_ = false;
  editor_->hide();
  if (focused) table_->setFocus(Qt::OtherFocusReason);
}

void GridWidget::PlaceEditor() {
  // A cell that no longer exists leaves the editor where it was; closing it is decided in Show.
  if (editRow_ < 0 || editRow_ >= model_->rowCount() || editColumn_ >= model_->columnCount()) return;
  editor_->setGeometry(table_->visualRect(model_->index(editRow_, editColumn_)));
}

// A total is painted whole as a number's cell is: in smaller text where its column is too narrow.
void GridWidget::PlaceFooter() {
  QHeaderView* header = table_->horizontalHeader();
  int x0 = table_->frameWidth();
  const GridShown& s = Shown();
  for (size_t i = 0; i < footerLabels_.size() && static_cast<int>(i) < model_->columnCount(); ++i) {
    int c = static_cast<int>(i);
    QLabel* l = footerLabels_[i];
    // The header's positions already include the horizontal scroll but are counted from inside the
    // table's frame, hence x0. A column scrolled off to the left has a negative position.
    l->setGeometry(x0 + header->sectionViewportPosition(c), 0, header->sectionSize(c), kFooterHeight);
    const bool number = i < s.columns.size() && s.columns[i].number;
    const QFont font = number ? FitFont(footer_->font(), l->text(), header->sectionSize(c)) : footer_->font();
    if (l->font() != font) l->setFont(font);
  }
}

// A column the program focuses brings its band's run of columns into view with it when the run
// fits: the band's last column first, then the column itself.
void GridWidget::ShowBandOf(int row, int column) {
  // Before the grid is laid out on screen its viewport has no width worth scrolling by.
  if (!table_->isVisible()) {
    // The request is kept, and showEvent or resizeEvent repeats it once the table is visible. A
    // later request replaces an earlier one.
    pendingBand_ = {row, column};
    return;
  }
  pendingBand_ = {-1, -1};
  const GridShown& s = Shown();
  if (row < 0 || row >= s.rowCount || column < 0 || column >= static_cast<int>(s.columns.size())) return;
  const int cols = static_cast<int>(s.columns.size());
  const int band = s.columns[static_cast<size_t>(column)].band;
  int last = column;
  while (band >= 0 && last + 1 < cols && s.columns[static_cast<size_t>(last + 1)].band == band) ++last;
  // With columns in bands 0, 0, 1, 1, 1, focusing column 2 scrolls to column 4 and then back to 2.
  // If the run is wider than the view, the second scroll wins and the focused column is the one
  // seen.
  if (last != column) table_->scrollTo(model_->index(row, last));
  table_->scrollTo(model_->index(row, column));
}

// One caption per run of neighbouring columns of a band, over those columns, in the band's colour.
void GridWidget::PlaceBands() {
  const GridShown& s = Shown();
  size_t used = 0;
  if (!s.bands.empty()) {
    QHeaderView* header = table_->horizontalHeader();
    const int x0 = table_->frameWidth();
    const int cols = std::min(model_->columnCount(), static_cast<int>(s.columns.size()));
    // Each turn handles one run. Columns in bands 0, 0, -1, 1, 0 give three captions, band 0
    // having two because its runs are apart, and the column in no band leaves a gap.
    for (int c = 0; c < cols;) {
      const int band = s.columns[static_cast<size_t>(c)].band;
      int end = c + 1;
      while (end < cols && s.columns[static_cast<size_t>(end)].band == band) ++end;
      if (band >= 0) {
        if (used == bandLabels_.size()) {
          auto* l = new QLabel(bandRow_);
          l->setAlignment(Qt::AlignCenter);
          l->setFrameStyle(QFrame::Panel | QFrame::Raised);
          l->setAutoFillBackground(true);
          l->setTextFormat(Qt::PlainText);
          bandLabels_.push_back(l);
        }
        QLabel* l = bandLabels_[used++];
        const GridShown::Band& b = s.bands[static_cast<size_t>(band)];
        l->setText(b.caption);
        // Labels are used again for other bands, so one without a colour must get the row's
        // palette back or it would keep the colour of an earlier band.
        QPalette p = l->palette();
        if (b.color.isValid()) p.setColor(QPalette::Window, b.color);
        else p = bandRow_->palette();
        l->setPalette(p);
        // Only the part of the run on screen: a band scrolled half out keeps its caption whole.
        const int left = std::max(0, header->sectionViewportPosition(c));
        const int right = std::min(table_->viewport()->width(),
                                   header->sectionViewportPosition(end - 1) + header->sectionSize(end - 1));
        // A run that starts 40 pixels left of the view and is 100 wide gets a label from 0 to 60,
        // with the caption centred in that visible part.
        l->setGeometry(x0 + left, 0, std::max(0, right - left), kFooterHeight);
        l->setVisible(right > left);
      }
      c = end;
    }
  }
  // Labels left over from a snapshot with more runs would otherwise stay on screen.
  for (size_t i = used; i < bandLabels_.size(); ++i) bandLabels_[i]->hide();
}

void GridWidget::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  PlaceBands();
  PlaceFooter();
  PlaceEditor();
  // ShowBandOf clears the request once it can scroll and stores it again while the table is still
  // hidden, so repeating the call here does no harm.
  if (pendingBand_.first >= 0) ShowBandOf(pendingBand_.first, pendingBand_.second);
}

void GridWidget::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  if (pendingBand_.first >= 0) ShowBandOf(pendingBand_.first, pendingBand_.second);
}

// Handles the events of three watched widgets: the editor, the header's viewport and the table's
// viewport. True stops an event before Qt's own handling, false lets it through.
bool GridWidget::eventFilter(QObject* o, QEvent* e) {
  if (o == editor_) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      if (OnCancel) OnCancel();
      if (editor_->isVisible() && Shown().editColumn < 0) CloseEditor();
      // Escape ends here, so it does not go on to close a dialog that holds the grid.
      return true;
    }
    return false;
  }
  if (o == table_->horizontalHeader()->viewport()) {
    if (e->type() == QEvent::MouseButtonRelease && resizedColumn_ >= 0) {
      const int column = resizedColumn_;
      // Cleared before the callback, so one drag is reported once and a later plain click on the
      // header reports nothing.
      resizedColumn_ = -1;
      if (OnColumnResized) OnColumnResized(column, resizedWidth_);
    }
    return false;
  }
  if (o != table_->viewport()) return false;
  switch (e->type()) {
    // Rows that change from now on need a new mark. False lets the painting itself go on.
    case QEvent::Paint: model_->Painted(); return false;
    // The viewport takes its size after the grid's own resize: the empty view's line and the band
    // captions, cut at the viewport's right edge, follow it here.
    case QEvent::Resize:
      noData_->setGeometry(0, 4, table_->viewport()->width(), 18);
      PlaceBands();
      return false;
    case QEvent::MouseButtonPress:
    // True only while the left button is held, so Qt starts no selection or drag, while other
    // buttons and plain mouse movement still reach the table.
    case QEvent::MouseMove: return static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton;  // selection is the model's
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton) return false;
      QPoint p = me->position().toPoint();
      QModelIndex index = table_->indexAt(p);
      if (!index.isValid()) return true;
      int row = index.row(), column = index.column();
      // The reference points into the snapshot, which a callback may replace by a refresh, so it
      // is read only before a callback is called.
      const GridShown::Column& col = Shown().columns.at(static_cast<size_t>(column));
      bool group = model_->IsGroup(row);
      QRect cell = table_->visualRect(index);
      const Qt::KeyboardModifiers held = me->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
      // The first fitting case wins: a pick with Ctrl or Shift held, a check box, a cell's button,
      // and then a plain click. For a cell whose right edge is at 199, the button begins at 182. A
      // case without a callback falls through to the next, and group rows come down to the plain
      // click.
      if (held && Shown().multiSelect && !group && OnRowPicked) OnRowPicked(row, column, held & Qt::ShiftModifier);
      else if (!group && col.check && OnCheckClicked) OnCheckClicked(row, column);
      else if (!group && col.button && p.x() >= cell.right() - kCellButtonWidth && OnButtonClicked) OnButtonClicked(row, column);
      else if (OnCellClicked) OnCellClicked(row, column);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      QModelIndex index = table_->indexAt(me->position().toPoint());
      if (!index.isValid()) return true;
      int row = index.row(), column = index.column();
      const GridShown::Column& col = Shown().columns.at(static_cast<size_t>(column));
      // The row must already be the focused one, so a double click opens the editor only where the
      // model has accepted the focus.
      if (row == Shown().focusedRow && col.editable && !model_->IsGroup(row)) {
        OpenEditor(row, column, model_->CellText(row, column));
        // Set after OpenEditor, and it makes Show keep this editor although the model reports no
        // edit; the first typed character clears it.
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
