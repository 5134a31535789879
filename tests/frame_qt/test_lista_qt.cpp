// The list-like base windows on real widgets: the accounting-inconsistency window's grid over the
// session's rows with its footer, a person's header and row clicks, a picture, and Esc; and a bare
// consultation window, which shows at a usable size.

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>

#include "FrameQtTest.h"
#include "forms/C_Consult_Form5.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Field.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/support/TestFiles.h"

namespace frameqttest {
namespace {

using testsupport::Exec;
using testsupport::Scalar;

// Drives two grid windows as a person would, over rows placed in the test database. SetUp creates
// company 77 and three recorded inconsistencies, and each test shows its window, stores the grid
// widget and its table in the fixture, and then uses the helpers to read cells and footers or
// click. The first test depends on the order of its steps: the sort left by the header clicks
// decides which record the row click selects, and that click gives the grid the focus that Esc
// needs. The second shows a small window defined here on the consultation base.
class ListaQt : public FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    // Clears a company 77 left from before, so the insert cannot collide with it.
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa = 77");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (77, 'Indústria Teste Ltda')");
    // The false argument makes the setting last for the session instead of just the current
    // transaction, so the window's later queries on this connection still see company 77.
    Exec(conn, "SELECT set_config('velor.empresa', '77', false)");
    // As the host's online accounting leaves them, on one day: pending inconsistencies, then recorded for the list.
    for (const char* linha : {"4711, 'NFE', 'DOC-1', 'Conta contábil não encontrada'",
                              "815, 'CTE', 'DOC-2', 'Centro de custo obrigatório'",
                              "99, 'NFS', 'DOC-3', 'Histórico padrão inexistente'"})
      Exec(conn,
           std::string("CALL velor_fis__pkg_inconsistencia_contabil.registra_inconsistencia(77, "
                       "timestamp '2024-03-15 10:00:00'::oracle.date, ") + linha + ")");
    // Moves the three registered entries into the table that the first test counts.
    Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.grava_inconsistencia()");
  }
  // Runs its own clean-up before the base TearDown, while the connection can still be used. The
  // delete has no condition, so it empties the table whatever company the rows belong to.
  void TearDown() override {
    Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.zera_inconsistencia()");
    Exec(conn, "DELETE FROM velor_fis.inconsistencia_contabilizacao");
    FrameQtTest::TearDown();
  }
  // Joins a column's displayed texts with spaces, in the model's current row order, so one string
  // checks both content and sorting: keys 815, 4711 and 99 give "815 4711 99".
  std::string Column(int column) {
    std::string out;
    for (int r = 0; r < table->model()->rowCount(); ++r) out += (r ? " " : "") + table->model()->index(r, column).data().toString().toStdString();
    return out;
  }
  // The point is in viewport coordinates, so the click must be sent to the table's viewport and
  // not to the table itself.
  QPoint CellCenter(int row, int column) { return table->visualRect(table->model()->index(row, column)).center(); }
  // Aims at the middle of the section, away from the edges where a press would start a resize. A
  // section at 100 that is 80 wide is clicked at x = 140.
  void ClickHeader(int section) {
    QHeaderView* h = table->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
  }
  std::string FooterText(int column) {
    QRect under(table->frameWidth() + table->horizontalHeader()->sectionViewportPosition(column), 0,
                table->horizontalHeader()->sectionSize(column), grid->Footer()->height());
    for (QLabel* l : grid->Footer()->findChildren<QLabel*>())
      if (l->isVisible() && l->geometry() == under) return l->text().toStdString();
    return "<none>";
  }

  // Both stay null until a test has shown its window, and the helpers above use them unchecked, so
  // set them before calling any helper.
  ui::qt::GridWidget* grid = nullptr;
  QTableView* table = nullptr;
};

TEST_F(ListaQt, TheInconsistencyListShowsItsRowsAndFooterFollowsClicksAndClosesWithEsc) {
  ASSERT_EQ(Scalar(conn, "SELECT count(*) FROM velor_fis.inconsistencia_contabilizacao"), "3");
  app().CreateForm(frame::F_ProcessarContabilizacaoInconsistencia);
  frame::TF_ProcessarContabilizacaoInconsistencia& f = *frame::F_ProcessarContabilizacaoInconsistencia;
  QPointer<QWidget> top = ShowAndWait(f);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->windowTitle().toStdString(), "Inconsistências Contábeis");
  grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*f.cxGrid1));
  ASSERT_NE(grid, nullptr);
  table = grid->Table();

  // The view's columns and the session's rows, ordered by date and kind.
  ASSERT_EQ(table->model()->columnCount(), 6);
  const char* titulos[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(table->model()->headerData(c, Qt::Horizontal).toString().toStdString(), titulos[c]);
  EXPECT_EQ(table->columnWidth(5), 400);
  ASSERT_EQ(table->model()->rowCount(), 3);
  // All three rows share one date, so the kind alone decides the order. That leaves the keys as
  // 815, 4711, 99, neither ascending nor descending, so the header clicks below must visibly
  // reorder them.
  EXPECT_EQ(Column(3), "CTE NFE NFS");
  EXPECT_EQ(Column(2), "815 4711 99");
  EXPECT_EQ(Column(0), "77 77 77");
  EXPECT_EQ(table->model()->index(0, 5).data().toString().toStdString(), "Centro de custo obrigatório");
  ASSERT_TRUE(grid->Footer()->isVisible());
  EXPECT_EQ(FooterText(0), "Total:3");
  EXPECT_EQ(f.cxGrid1DBTableView1->DataController().Summary().FooterText(*f.cxGrid1DBTableView1CODIGO_EMPRESA),
            "Total:3");
  EXPECT_EQ(table->currentIndex().row(), 0);

  // A click on the key's title sorts the model by it, numerically, and the table follows.
  ClickHeader(2);
  // Sorted as text, ascending order would be 4711, 815, 99; only a numeric comparison puts 99
  // first.
  EXPECT_EQ(Column(2), "99 815 4711");
  EXPECT_EQ(Column(3), "NFS CTE NFE");
  EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 2);
  EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(f.cxGrid1DBTableView1CHAVE->SortOrder(), ui::SortOrder::Ascending);
  ClickHeader(2);
  EXPECT_EQ(Column(2), "4711 815 99");
  EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  // A third click goes back to ascending instead of removing the sort, which leaves key 4711 in
  // the last row for the click that follows.
  ClickHeader(2);
  EXPECT_EQ(Column(2), "99 815 4711");

  // A click on a row moves the dataset to it.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(2, 4));
  EXPECT_EQ(table->currentIndex().row(), 2);
  // Key 4711 was in the middle row before sorting, so finding it here shows that the click went
  // through the sorted order to the right record.
  EXPECT_EQ(f.Q_Inconsistencia->FieldByName("CHAVE").AsString(), "4711");
  EXPECT_EQ(f.Q_Inconsistencia->FieldByName("DOCUMENTO").AsString(), "DOC-1");
  EXPECT_EQ(f.FocusedControl(), f.cxGrid1);
  EXPECT_EQ(QApplication::focusWidget(), table);
  EXPECT_EQ(FooterText(0), "Total:3") << "sorting keeps the count";

  // A picture of the window as shown.
  const std::string shot = testsupport::TestFile("F_ProcessarContabilizacaoInconsistencia.png");
  QFile::remove(QString::fromStdString(shot));
  ASSERT_TRUE(presenter.SaveScreenshot(f, shot));
  QImage img(QString::fromStdString(shot));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), top->size());
  EXPECT_EQ(img.width(), 780);
  EXPECT_GT(img.height(), 200);
  EXPECT_GT(DistinctColours(img), 8) << "toolbar, grid, texts and footer are painted";
  // The picture covers the whole window, so the grid's rectangle is converted to window
  // coordinates before the two are compared.
  const QRect gridArea(grid->mapTo(top, QPoint(0, 0)), grid->size());
  EXPECT_GT(gridArea.height(), 150) << "the grid fills the client area";
  EXPECT_TRUE(img.rect().contains(gridArea));

  // Esc on the focused grid closes the window through its Sair item.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The global pointer is tested first, so the form is not read once that pointer has been
  // cleared.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame::F_ProcessarContabilizacaoInconsistencia || !f.Visible(); }));
  EXPECT_TRUE(!top || !top->isVisible());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A consultation window with nothing of its own but a grid over companies.
class TF_ConsultaEmpresa : public forms::TF_Consult_Form5 {
 public:
  // Wires the query to the data source and the data source to the view, with the form as owner of
  // the query, data source and grid. The query is left closed, so whoever creates the window must
  // open it.
  explicit TF_ConsultaEmpresa(rtl::Component* owner) : TF_Consult_Form5(owner) {
    SetName("F_ConsultaEmpresa");
    SetCaption("Consulta de Empresas");
    Q_Empresa = new data::Query(this);
    Q_Empresa->SetName("Q_Empresa");
    Q_Empresa->SetDatabaseName("Data_Base");
    Q_Empresa->SetSQL("SELECT codigo_empresa, razao_social FROM velor_fis.empresa WHERE codigo_empresa = 77");
    DS_Empresa = new data::DataSource(this);
    DS_Empresa->SetDataSet(Q_Empresa);
    Grid = new ui::cxGrid(this);
    Grid->SetName("Grid");
    Grid->SetParent(this);
    Grid->SetAlign(ui::Align::Client);
    View = Grid->CreateView<ui::cxGridDBTableView>("GridView");
    View->DataController().SetDataSource(DS_Empresa);
    // The column is kept by reference because the footer count below is attached to it; with one
    // row it reads "Total:1".
    ui::cxGridDBColumn& codigo = View->AddColumn("CODIGO_EMPRESA", "Empresa");
    View->AddColumn("RAZAO_SOCIAL", "Razão social").SetWidth(250);
    View->OptionsView().Footer = true;
    View->DataController().Summary().AddFooter(&codigo, ui::SummaryKind::Count, "Total:,0");
  }
  data::Query* Q_Empresa;
  data::DataSource* DS_Empresa;
  ui::cxGrid* Grid;
  ui::cxGridDBTableView* View;
};

TEST_F(ListaQt, ABareConsultationWindowShowsAtAUsableSize) {
  auto* f = ui::CreateForm<TF_ConsultaEmpresa>(&app());
  // Opened before showing, so the grid already has its single row when it is first painted.
  f->Q_Empresa->Open();
  QPointer<QWidget> top = ShowAndWait(*f);
  ASSERT_TRUE(top);
  grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*f->Grid));
  ASSERT_NE(grid, nullptr);
  table = grid->Table();
  ASSERT_EQ(table->model()->rowCount(), 1);
  EXPECT_EQ(table->model()->index(0, 1).data().toString().toStdString(), "Indústria Teste Ltda");
  EXPECT_EQ(FooterText(0), "Total:1");

  const std::string shot = testsupport::TestFile("F_ConsultaEmpresa.png");
  QFile::remove(QString::fromStdString(shot));
  ASSERT_TRUE(presenter.SaveScreenshot(*f, shot));
  QImage img(QString::fromStdString(shot));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), top->size());
  EXPECT_GE(img.width(), 400) << "room for the toolbar's buttons";
  EXPECT_GE(img.height(), 250);
  EXPECT_GT(DistinctColours(img), 8);
  EXPECT_GT(grid->height(), 100) << "the grid has room under the toolbar";

  // Nothing was clicked in this test, so the key goes to the window itself when no widget holds
  // the focus.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.data(), Qt::Key_Escape);
  // The guarded pointer becomes null if the widget is destroyed, so a closed window counts whether
  // it was hidden or deleted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !top || !top->isVisible(); }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace frameqttest
