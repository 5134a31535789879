// The module's grids as drawn: the DDA desk with nothing listed keeps its bands over their columns,
// and the title list's "PagFor" column shows its picture alone, never the raw value beside it.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>

#include "dda/U_IntegracaoDDA.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/QtShow.h"
#include "tests/support/TestFiles.h"

namespace {

// Shows two of the module's forms through the Qt presenter and reads back what their grids
// display. GridOf finds the widget made for a control and gives null if it is not a grid, so the
// tests assert on it before going on. Each test creates its form, waits for it to show, compares
// geometry or cell data, saves a screenshot, checks that no errors were gathered and frees the
// form last.
ui::qt::GridWidget* GridOf(ui::qt::QtPresenter& p, const ui::Control& c) {
  return dynamic_cast<ui::qt::GridWidget*>(p.WidgetOf(c));
}

// On the bare schema the desk finds no bill to list.
class DeskVazioQt : public frameqttest::FrameQtTest {};

TEST_F(DeskVazioQt, TheEmptyDeskKeepsEveryBandOverTheColumnsItCovers) {
  auto* j = ui::CreateForm<dda::TF_IntegracaoDDA>(&app());
  ASSERT_NE(ShowAndWait(*j), nullptr);
  ASSERT_EQ(j->Q_IntegracaoDDA->RecordCount(), 0);
  ui::qt::GridWidget* grid = GridOf(presenter, *j->cxGridDDA);
  ASSERT_NE(grid, nullptr);
  QTableView* t = grid->Table();
  QHeaderView* h = t->horizontalHeader();
  EXPECT_TRUE(h->isVisible()) << "the headers stay over the empty list";
  const ui::qt::GridShown& s = grid->Shown();
  ASSERT_FALSE(s.bands.empty());
  const int viewport = t->viewport()->width();
  for (size_t b = 0; b < s.bands.size(); ++b) {
    SCOPED_TRACE(s.bands[b].caption.toStdString());
    // Stays -1 when the band has no column, and such a band is skipped. The range from first to
    // last takes a band's columns to be adjacent.
    int first = -1, last = -1;
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c)
      if (s.columns[static_cast<size_t>(c)].band == static_cast<int>(b)) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    const int left = h->sectionViewportPosition(first);
    // Cut at the viewport's edge: in a view 800 wide, a last column starting at 760 and 100 wide
    // ends at 800, not 860.
    const int right = std::min(viewport, h->sectionViewportPosition(last) + h->sectionSize(last));
    if (right <= left) continue;  // scrolled out of the view
    QLabel* label = nullptr;
    for (QLabel* l : grid->findChildren<QLabel*>())
      if (l->text() == s.bands[b].caption && l->isVisible()) label = l;
    ASSERT_NE(label, nullptr);
    // Section positions count from the viewport, so the table's frame is added to compare them
    // with the label's.
    EXPECT_EQ(label->x(), t->frameWidth() + left);
    EXPECT_EQ(label->width(), right - left);
    for (int c = first; c <= last; ++c)
      EXPECT_EQ(h->sectionSize(c), t->columnWidth(c)) << "header " << s.columns[static_cast<size_t>(c)].caption.toStdString();
  }
  EXPECT_TRUE(presenter.SaveScreenshot(*j, testsupport::TestFile("F_IntegracaoDDA_vazia.png")));
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  j->Free();
}

class ListaTitulosQt : public frameqttest::FrameQtTest {
 protected:
  static void SetUpTestSuite() {
    // The base's set-up comes first, as the demo is loaded into the database Db() gives.
    FrameQtTest::SetUpTestSuite();
    testsupport::LoadDemo(Db(), VELOR_SOURCE_DIR);
  }
};

TEST_F(ListaTitulosQt, ThePagForColumnDrawsItsPictureAndNoValueBesideIt) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  ASSERT_NE(ShowAndWait(*lista), nullptr);
  // With no rows the loop below would pass without checking a cell.
  ASSERT_GT(lista->Q_TituloPagar->RecordCount(), 0) << "the demo's open titles are listed";
  ui::qt::GridWidget* grid = GridOf(presenter, *lista->DBGrid1);
  ASSERT_NE(grid, nullptr);
  QTableView* t = grid->Table();
  int pagfor = -1;
  for (int c = 0; c < t->model()->columnCount(); ++c)
    if (t->model()->headerData(c, Qt::Horizontal).toString() == "PagFor") pagfor = c;
  ASSERT_GE(pagfor, 0);
  for (int r = 0; r < t->model()->rowCount(); ++r) {
    SCOPED_TRACE(r);
    const QModelIndex cell = t->model()->index(r, pagfor);
    EXPECT_EQ(cell.data().toString(), QString()) << "the picture alone";
    // The type must be exactly QPixmap; an empty variant or a QIcon fails.
    EXPECT_EQ(cell.data(Qt::DecorationRole).typeId(), QMetaType::QPixmap);
  }
  EXPECT_TRUE(presenter.SaveScreenshot(*lista, testsupport::TestFile("F_Titulo_Pagar.png")));
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  lista->Free();
}

}  // namespace
