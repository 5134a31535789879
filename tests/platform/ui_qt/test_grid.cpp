// The grids and data-aware controls on real widgets over a real table: the table shows the model's
// rows, footers and sort markers, and a person's clicks and typing on the widgets reach the model
// (ui::GridUser, ui::User), which the widgets then follow.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

#include "QtUiTest.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridCommon.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace uiqttest {
namespace {

// A form built wholly in code, with one query feeding both a grid view and four bound editors, and
// a second query supplying the lookup list. An edit made through an editor and one made in the
// grid therefore meet in the same record. The constructor leaves both queries shut; whoever
// creates the form opens them once the tables exist.
class TF_Pedidos : public ui::Form {
 public:
  explicit TF_Pedidos(rtl::Component* owner) : Form(owner) {
    SetName("F_Pedidos");
    SetCaption("Pedidos");
    SetBounds(20, 20, 640, 420);
    Q_Dados = new data::Query(this);
    Q_Dados->SetDatabaseName("Data_Base");
    Q_Dados->SetSQL("select codigo, nome, valor, ativo, tipo, uf from qt_pedido order by codigo");
    // The statement finds its row by :OLD_CODIGO, the key as it was before the edit, and does not
    // set codigo itself. A changed CODIGO would therefore not be written to the table.
    auto* us = new data::UpdateSQL(this);
    us->ModifySQL().SetText(
        "update qt_pedido set nome = :NOME, valor = :VALOR, ativo = :ATIVO, tipo = :TIPO, uf = :UF "
        "where codigo = :OLD_CODIGO");
    // With cached updates a Post stays in memory. The table changes only after ApplyUpdates, which
    // is why the typing test calls it before reading the row back with SQL.
    Q_Dados->SetCachedUpdates(true);
    Q_Dados->SetUpdateObject(us);
    DS_Dados = new data::DataSource(this);
    DS_Dados->SetDataSet(Q_Dados);
    Q_UF = new data::Query(this);
    Q_UF->SetDatabaseName("Data_Base");
    Q_UF->SetSQL("select sigla, nome_uf from qt_uf order by sigla");
    DS_UF = new data::DataSource(this);
    DS_UF->SetDataSet(Q_UF);

    Grid = new ui::cxGrid(this);
    Grid->SetName("Grid");
    Grid->SetParent(this);
    Grid->SetBounds(8, 8, 620, 230);
    View = Grid->CreateView<ui::cxGridDBTableView>("GridView");
    View->DataController().SetDataSource(DS_Dados);
    // The order of these AddColumn calls fixes the column numbers the tests use: 0 CODIGO, 1 NOME,
    // 2 VALOR, 3 ATIVO, 4 UF. A column inserted in between would shift them. TIPO is selected too
    // but has no column here; it is reached through the radio group.
    ColCodigo = &View->AddColumn("CODIGO", "Código");
    ColNome = &View->AddColumn("NOME", "Nome");
    ColNome->SetWidth(180);
    ColValor = &View->AddColumn("VALOR", "Valor");
    // In the mask the comma and the point stand for the thousands and decimal separators, and the
    // text comes out with the local ones: 1234.50 is shown as 1.234,50.
    ColValor->Properties().DisplayFormat = "##,###,##0.00";
    ColValor->SetHeaderAlignmentHorz(ui::Alignment::RightJustify);
    ColAtivo = &View->AddColumn("ATIVO", "Ativo");
    ColAtivo->Properties().Kind = ui::ColumnEditor::CheckBox;
    ColAtivo->Properties().ValueChecked = "S";
    ColAtivo->Properties().ValueUnchecked = "N";
    ColUF = &View->AddColumn("UF", "UF");
    ColUF->Properties().Kind = ui::ColumnEditor::ButtonEdit;
    View->OptionsView().Footer = true;
    // The words before the number format are kept as they are, so five rows give "Total:5".
    View->DataController().Summary().AddFooter(ColCodigo, ui::SummaryKind::Count, "Total:,0");
    View->DataController().Summary().AddFooter(ColValor, ui::SummaryKind::Sum, "##,###,##0.00");

    E_Nome = Bind(new ui::DBEdit(this), "E_Nome", "NOME", 8, 250, 200, 21);
    LC_UF = Bind(new ui::DBLookupComboBox(this), "LC_UF", "UF", 220, 250, 160, 21);
    // The field holds the key and the combo shows the name: a UF of SP is looked up in SIGLA and
    // shown as São Paulo. A null UF shows an empty text.
    LC_UF->SetListSource(DS_UF);
    LC_UF->SetKeyField("SIGLA");
    LC_UF->SetListField("NOME_UF");
    X_Ativo = Bind(new ui::cxDBCheckBox(this), "X_Ativo", "ATIVO", 400, 250, 100, 21);
    X_Ativo->SetCaption("Ativo");
    X_Ativo->SetValueChecked("S");
    X_Ativo->SetValueUnchecked("N");
    X_Tipo = Bind(new ui::cxDBRadioGroup(this), "X_Tipo", "TIPO", 8, 280, 200, 70);
    X_Tipo->SetCaption("Tipo");
    // Items and Values pair up line by line, so the two lists must keep the same length and order.
    // The second button, Urgente, stands for U.
    X_Tipo->Items().SetText("Normal\nUrgente");
    X_Tipo->Values().SetText("N\nU");
    B_OK = new ui::Button(this);
    B_OK->SetName("B_OK");
    B_OK->SetParent(this);
    B_OK->SetBounds(540, 380, 85, 25);
    B_OK->SetCaption("OK");
  }
  std::string ClassName() const override { return "TF_Pedidos"; }

  data::Query *Q_Dados, *Q_UF;
  data::DataSource *DS_Dados, *DS_UF;
  ui::cxGrid* Grid;
  ui::cxGridDBTableView* View;
  ui::cxGridDBColumn *ColCodigo, *ColNome, *ColValor, *ColAtivo, *ColUF;
  ui::DBEdit* E_Nome;
  ui::DBLookupComboBox* LC_UF;
  ui::cxDBCheckBox* X_Ativo;
  ui::cxDBRadioGroup* X_Tipo;
  ui::Button* B_OK;

 private:
  // Gives a data control its name, place and field in one call. It returns the control's own type
  // rather than a base, so the constructor can go on to set properties only that type has.
  // DS_Dados must exist before the first call.
  template <class C>
  C* Bind(C* c, const std::string& name, const std::string& field, int l, int t, int w, int h) {
    c->SetName(name);
    c->SetParent(this);
    c->SetBounds(l, t, w, h);
    c->SetDataSource(DS_Dados);
    c->SetDataField(field);
    return c;
  }
};

// Gives each test fresh temporary tables and a form already shown, active and open on the first
// record, so a test can click straight away. Helpers read the same rows from the Qt table and from
// the model beneath it, which tells a wrong model from a widget that did not follow.
class QtGrid : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    app.SetPresenter(&presenter);
    // An exception the application catches would not fail a test by itself. Its message is kept
    // here, and tests that expect none end by checking that the list is empty.
    app.OnException = [this](rtl::Component*, const rtl::Exception& e) { errors.push_back(e.Message()); };
    // The form's queries share the connection that creates the tables below. Temporary tables are
    // visible only to the session that made them, so a second connection would not find them.
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    testsupport::Exec(conn,
                      "CREATE TEMP TABLE qt_pedido (codigo int primary key, nome varchar(30), valor numeric(12,2), "
                      "ativo char(1), tipo char(1), uf char(2))");
    // The rows are picked for their edges: record 4 has a null amount and a null UF, record 3
    // starts with a small letter so that sorting by name shows whether case counts, and ATIVO
    // takes both values.
    testsupport::Exec(conn,
                      "INSERT INTO qt_pedido VALUES (1, 'Banco Alfa', 1234.50, 'S', 'N', 'SP'),"
                      "(2, 'Casa Beta', 10.00, 'N', 'U', 'RJ'), (3, 'alfa minúscula', 999999.99, 'S', 'N', 'SP'),"
                      "(4, 'Depósito Gama', null, 'N', 'N', null), (5, 'Empório Delta', 0.01, 'S', 'U', 'MG')");
    testsupport::Exec(conn, "CREATE TEMP TABLE qt_uf (sigla char(2) primary key, nome_uf varchar(30))");
    testsupport::Exec(conn, "INSERT INTO qt_uf VALUES ('MG', 'Minas Gerais'), ('RJ', 'Rio de Janeiro'), ('SP', 'São Paulo')");
    form = ui::CreateForm<TF_Pedidos>(&app);
    form->Q_UF->Open();
    form->Q_Dados->Open();
    form->Show();
    top = presenter.WindowOf(*form);
    ASSERT_NE(top, nullptr);
    // Clicks need a window that is on screen, and keyboard focus needs an active one, hence the
    // two waits. When an assertion fails here, googletest skips the test's body but still runs
    // TearDown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*form->Grid));
    ASSERT_NE(grid, nullptr);
    table = grid->Table();
  }
  void TearDown() override {
    form = nullptr;
    // Lets pending Qt events run while the base fixture's database is still up, before
    // DbTest::TearDown.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    DbTest::TearDown();
  }
  // Reads the record the dataset stands on, so the answer changes as rows are clicked. F("CODIGO")
  // is how the tests ask which record is current.
  data::Field& F(const std::string& name) { return form->Q_Dados->FieldByName(name); }
  // The table's first column, row by row.
  std::string Codes() {
    std::string out;
    // The space goes before each code but the first, giving "3 1 2" with no trailing blank to
    // upset a comparison.
    for (int r = 0; r < table->model()->rowCount(); ++r) out += (r ? " " : "") + table->model()->index(r, 0).data().toString().toStdString();
    return out;
  }
  // The same string as Codes(), but taken from the view's own data without going through Qt. If
  // this one is right and Codes() is wrong, the sort worked and the widget failed to follow.
  std::string ModelCodes() {
    std::string out;
    const ui::ViewData& vd = form->View->ViewData();
    for (int r = 0; r < vd.RowCount(); ++r) out += (r ? " " : "") + vd.DisplayText(r, *form->ColCodigo);
    return out;
  }
  std::string Cell(int row, int column) { return table->model()->index(row, column).data().toString().toStdString(); }
  // The point is in the viewport's coordinates, so the click has to be sent to table->viewport()
  // and not to the table, whose origin also takes in the header and frame.
  QPoint CellCenter(int row, int column) { return table->visualRect(table->model()->index(row, column)).center(); }
  // Clicks the middle of the section, well away from its edges, where a header takes the mouse as
  // a resize. The section's position already allows for horizontal scrolling.
  void ClickHeader(int section) {
    QHeaderView* h = table->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
  }
  std::string FooterText(int column) {
    auto labels = grid->Footer()->findChildren<QLabel*>();
    // Section positions count from inside the table's frame while the footer's labels count from
    // the footer's own edge, so the frame's width is added.
    QRect under(table->frameWidth() + table->horizontalHeader()->sectionViewportPosition(column), 0,
                table->horizontalHeader()->sectionSize(column), grid->Footer()->height());
    for (QLabel* l : labels)
      if (l->isVisible() && l->geometry() == under) return l->text().toStdString();
    return "<none>";
  }

  // A window of its own, named, holding a classic grid over the statement's rows; the query is left shut.
  ui::DBGrid& ClassicGridWindow(const char* name, int width, int height, const char* sql, data::Query*& query) {
    auto* f = ui::CreateForm<ui::Form>(&app);
    f->SetName(name);
    f->SetBounds(40, 40, width, height);
    // Handed back through the reference parameter so that the caller can add columns first and
    // open the query afterwards.
    query = new data::Query(f);
    query->SetDatabaseName("Data_Base");
    query->SetSQL(sql);
    auto* ds = new data::DataSource(f);
    ds->SetDataSet(query);
    // The window is the grid's owner, which is how callers get back to it: they cast g->Owner() to
    // a Form.
    auto* g = new ui::DBGrid(f);
    g->SetName("DBGrid1");
    g->SetParent(f);
    g->SetAlign(ui::Align::Client);
    g->SetDataSource(ds);
    return *g;
  }

  // Members are destroyed in reverse order, so this order matters: the application goes before the
  // presenter it points to, and both go before the list its exception handler writes to. Likewise
  // the database goes before the handle it was given.
  std::vector<std::string> errors;
  ui::qt::QtPresenter presenter;
  ui::Application app;
  ui::User user;
  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
  // Plain pointers that own nothing: the form comes from CreateForm and the widgets from the
  // presenter, and the fixture deletes none of them.
  TF_Pedidos* form = nullptr;
  QWidget* top = nullptr;
  ui::qt::GridWidget* grid = nullptr;
  QTableView* table = nullptr;
};

TEST_F(QtGrid, TheTableShowsTheViewsColumnsRowsAndFooters) {
  ASSERT_EQ(table->model()->columnCount(), 5);
  const char* captions[] = {"Código", "Nome", "Valor", "Ativo", "UF"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(table->model()->headerData(c, Qt::Horizontal).toString().toStdString(), captions[c]);
  EXPECT_TRUE(table->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_TRUE(table->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
  EXPECT_EQ(table->columnWidth(1), 180);
  ASSERT_EQ(table->model()->rowCount(), 5);
  EXPECT_EQ(Codes(), "1 2 3 4 5");
  struct Shown {
    int row, column;
    const char* text;
  };
  // Rows count from 0, so row 3 is record 4, whose null amount must show as an empty cell and not
  // as 0,00.
  for (const Shown& s : {Shown{0, 2, "1.234,50"}, Shown{2, 2, "999.999,99"}, Shown{3, 2, ""}, Shown{1, 1, "Casa Beta"}}) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(Cell(s.row, s.column), s.text);
  }
  EXPECT_TRUE(table->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) << "numbers align right";
  EXPECT_EQ(table->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(table->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  ASSERT_TRUE(grid->Footer()->isVisible());
  EXPECT_EQ(FooterText(0), "Total:5");
  // 1234.50 + 10.00 + 999999.99 + 0.01 = 1001244.50; the null amount of record 4 adds nothing.
  EXPECT_EQ(FooterText(2), "1.001.244,50");
  EXPECT_EQ(table->currentIndex().row(), 0) << "the dataset's record is the focused row";

  // A filter in the model narrows the table and its footer.
  form->ColValor->SetFilterText("> 100");
  // Only 1234.50 and 999999.99 pass. The null amount is left out along with 10.00 and 0.01, and
  // the footer counts just the rows that remain.
  EXPECT_EQ(Codes(), "1 3");
  EXPECT_EQ(FooterText(0), "Total:2");
  form->ColValor->ClearFilter();
  // Groups show as rows spanning the table.
  form->ColAtivo->SetGroupIndex(0);
  // Five records plus one heading row for each of the two ATIVO values, S and N, make seven.
  ASSERT_EQ(table->model()->rowCount(), 7);
  EXPECT_EQ(table->columnSpan(0, 0), table->model()->columnCount());
  EXPECT_NE(Cell(0, 0).find("Ativo"), std::string::npos);
  EXPECT_TRUE(errors.empty());
}

// An empty view shows the grid pack's line in place of its rows, in the language of the pack's texts.
TEST_F(QtGrid, AnEmptyViewShowsThePacksLineInItsLanguage) {
  // Looks for a visible label lying over the rows. Hidden ones are passed over, because the label
  // may exist while the view has rows.
  auto linha = [&] {
    for (QLabel* l : table->viewport()->findChildren<QLabel*>())
      if (l->isVisible()) return l->text().toStdString();
    return std::string("<none>");
  };
  EXPECT_EQ(linha(), "<none>");
  // The largest amount is 999999.99, so this filter leaves no row at all.
  form->ColValor->SetFilterText("> 99999999");
  EXPECT_EQ(linha(), "<Sem dados para exibir>") << "the pack's own, in the session's language";
  // Only the address of this variable matters: it marks who installed the text source, and the
  // same address is given back to remove it.
  int dono = 0;
  ui::SetGridTextSource(&dono, [](std::string_view key, std::string_view builtIn) {
    return key == ui::kGridNoDataInfo ? std::string("<Nenhum registro>") : std::string(builtIn);
  });
  // Nothing has been filtered or reopened since the source was set, so a line already on screen
  // has to take the new text by itself.
  EXPECT_EQ(linha(), "<Nenhum registro>");
  // The source is set by a free function and not on this grid, so it is removed before the test
  // ends rather than left for the tests that follow.
  ui::ClearGridTextSource(&dono);
  EXPECT_EQ(linha(), "<Sem dados para exibir>");
  form->ColValor->ClearFilter();
  EXPECT_EQ(linha(), "<none>");
}

TEST_F(QtGrid, HeaderClicksOnTheRealHeaderSortTheModelAndTheTableFollows) {
  struct Click {
    int section;
    const char* shown;
    Qt::SortOrder order;
  };
  // By amount the null comes first: null, 0.01, 10.00, 1234.50, 999999.99 are records 4 5 2 1 3,
  // and a second click turns them round. By name, "alfa minúscula" comes before "Banco Alfa", so
  // case is ignored; a plain byte order would put it last. A click on another column starts again
  // at ascending.
  const Click clicks[] = {
      {2, "4 5 2 1 3", Qt::AscendingOrder},
      {2, "3 1 2 5 4", Qt::DescendingOrder},
      {1, "3 1 2 4 5", Qt::AscendingOrder},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.shown);
    ClickHeader(c.section);
    EXPECT_EQ(ModelCodes(), c.shown) << "the model sorted";
    EXPECT_EQ(Codes(), c.shown) << "the table shows the model's order";
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), c.section);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), c.order);
  }
  EXPECT_EQ(form->ColNome->SortOrder(), ui::SortOrder::Ascending);
  // Sorting by name replaced the sort by amount; the two did not add up.
  EXPECT_EQ(form->ColValor->SortOrder(), ui::SortOrder::None);
  // The dataset is still on record 1, which the sort by name moved to row 1, so the current row
  // must have moved along with it.
  EXPECT_EQ(table->model()->index(table->currentIndex().row(), 0).data().toString().toStdString(), F("CODIGO").AsString())
      << "the focus stays on the dataset's record";

  // A column that may not sort keeps the order, and the marker where the model has it.
  form->ColValor->Options().Sorting = false;
  ClickHeader(2);
  EXPECT_EQ(Codes(), "3 1 2 4 5");
  // A QHeaderView can move its own marker when it is clicked, even though the model refused the
  // sort. The marker has to be back on the name column.
  EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 1);
}

TEST_F(QtGrid, RowClicksMoveTheDatasetAndTheDataControlsFollow) {
  QLineEdit* nome = qobject_cast<QLineEdit*>(presenter.WidgetOf(*form->E_Nome));
  ASSERT_NE(nome, nullptr);
  EXPECT_EQ(nome->text().toStdString(), "Banco Alfa");
  ClickHeader(1);  // by name: 3 1 2 4 5
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(3, 1));
  EXPECT_EQ(F("CODIGO").AsInteger(), 4);
  EXPECT_EQ(table->currentIndex().row(), 3);
  EXPECT_EQ(table->currentIndex().column(), 1);
  // Three things must agree after one click: the view's focused column, the form's focused control
  // and Qt's own focus widget. Each is held in a different place.
  EXPECT_EQ(form->View->FocusedColumn(), form->ColNome);
  EXPECT_EQ(form->FocusedControl(), form->Grid) << "the click focused the grid in the model";
  EXPECT_EQ(QApplication::focusWidget(), table);
  EXPECT_EQ(nome->text().toStdString(), "Depósito Gama");

  // A check-box cell toggles its field at once; the cell button runs the column's handler.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(3, 3));
  // Record 4 had N. This one click on its cell turned the value round, with no editor opened and
  // no Enter.
  EXPECT_EQ(F("ATIVO").AsString(), "S");
  EXPECT_EQ(table->model()->index(3, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  std::vector<int> buttons;
  form->ColUF->Properties().OnButtonClick = [&](ui::cxGridDBColumn&, int b) { buttons.push_back(b); };
  // The button sits at the right end of the cell, so a point 4 pixels in from the right edge hits
  // it, and one 4 pixels in from the left hits the text.
  QRect uf = table->visualRect(table->model()->index(0, 4));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(uf.right() - 4, uf.center().y()));
  EXPECT_EQ(buttons, std::vector<int>{0});
  // Clicking the button also moves the dataset: row 0 in name order is record 3.
  EXPECT_EQ(F("CODIGO").AsInteger(), 3);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(uf.left() + 4, uf.center().y()));
  EXPECT_EQ(buttons.size(), 1u) << "the cell's text is no button";
  EXPECT_TRUE(errors.empty());
}

// The space bar on a check-box cell toggles it as the click above does, and opens no text editor.
TEST_F(QtGrid, TheSpaceBarTogglesTheFocusedCheckBoxCell) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(1, 1));  // row 2, then the tick column
  QTest::keyClick(table, Qt::Key_Right);
  QTest::keyClick(table, Qt::Key_Right);
  // From NOME, column 1, two steps to the right reach ATIVO, column 3.
  ASSERT_EQ(form->View->FocusedColumn(), form->ColAtivo);
  EXPECT_EQ(F("ATIVO").AsString(), "N");
  QTest::keyClick(table, Qt::Key_Space);
  EXPECT_EQ(F("ATIVO").AsString(), "S");
  EXPECT_EQ(table->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // A space is a character too, and in a text column typing one would open the editor. Here it
  // must not.
  EXPECT_FALSE(form->View->Editing());
  QTest::keyClick(table, Qt::Key_Space);
  EXPECT_EQ(F("ATIVO").AsString(), "N");
  EXPECT_TRUE(errors.empty());
}

// A classic grid's stored columns are made before the dataset opens: a number column still aligns
// right, and a date column narrower than a date widens to show it whole.
TEST_F(QtGrid, TheClassicGridAlignsNumbersRightAndShowsWholeDates) {
  testsupport::Exec(conn, "CREATE TEMP TABLE qt_titulo (chave int, vencimento date, valor numeric(12,2), nome varchar(20))");
  testsupport::Exec(conn, "INSERT INTO qt_titulo VALUES (9101, '2026-12-28', 4870.00, 'Rolamentos')");
  data::Query* q = nullptr;
  // The columns are added below while the query is still shut, so the field types are not yet
  // known when their widths are given. Alignment and date width have to be settled once it opens.
  ui::DBGrid* g = &ClassicGridWindow("F_Titulos", 500, 200, "select chave, vencimento, valor, nome from qt_titulo", q);
  auto* f = dynamic_cast<ui::Form*>(g->Owner());
  const struct {
    const char* field;
    int width;
  } columns[] = {{"CHAVE", 59}, {"VENCIMENTO", 40}, {"VALOR", 68}, {"NOME", 120}};
  for (const auto& c : columns) g->AddColumn(c.field).SetWidth(c.width);
  q->Open();
  f->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(presenter.WindowOf(*f)));
  auto* w = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*g));
  ASSERT_NE(w, nullptr);
  QTableView* t = w->Table();
  const struct {
    int column;
    Qt::Alignment align;
  } aligned[] = {{0, Qt::AlignRight}, {1, Qt::AlignLeft}, {2, Qt::AlignRight}, {3, Qt::AlignLeft}};
  for (const auto& a : aligned)
    EXPECT_TRUE(t->model()->index(0, a.column).data(Qt::TextAlignmentRole).toInt() & a.align) << a.column;
  EXPECT_EQ(t->model()->index(0, 1).data().toString().toStdString(), "28/12/2026");
  // The stored width of 40 is too small for ten characters, so the column must have grown to the
  // text in the table's font plus 8 pixels.
  EXPECT_GE(t->columnWidth(1), t->fontMetrics().horizontalAdvance("28/12/2026") + 8);
  EXPECT_EQ(t->columnWidth(0), 59) << "other columns keep their stored width";
  EXPECT_TRUE(errors.empty());
  f->Close();
}

TEST_F(QtGrid, TypingIntoACellEditsThroughTheModelAndEnterPosts) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(1, 1));
  ASSERT_EQ(F("CODIGO").AsInteger(), 2);
  // Only the first letter goes to the table; it opens the editor and replaces the old text, so the
  // edit starts as "N" and not "Casa BetaN". The remaining letters are sent to the editor.
  QTest::keyClick(table, 'N');
  ASSERT_TRUE(grid->Editor()->isVisible()) << "a character opens the cell's editor";
  EXPECT_TRUE(form->View->Editing());
  EXPECT_EQ(form->View->EditText(), "N");
  QTest::keyClicks(grid->Editor(), "ova Casa");
  EXPECT_EQ(form->View->EditText(), "Nova Casa");
  EXPECT_EQ(F("NOME").AsString(), "Casa Beta") << "the field is written when Enter posts";
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  EXPECT_FALSE(form->View->Editing());
  EXPECT_FALSE(grid->Editor()->isVisible());
  EXPECT_EQ(F("NOME").AsString(), "Nova Casa");
  EXPECT_EQ(Cell(1, 1), "Nova Casa");

  // A double click opens the editor on the cell; Esc drops what was typed.
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, CellCenter(1, 2));
  ASSERT_TRUE(grid->Editor()->isVisible());
  // Opening the editor and editing are separate states: the view counts as editing only once
  // something has been typed.
  EXPECT_FALSE(form->View->Editing()) << "nothing typed yet";
  // The editor opened on the existing amount, so it is selected first to make "77" replace it
  // rather than join it.
  grid->Editor()->selectAll();
  QTest::keyClicks(grid->Editor(), "77");
  EXPECT_EQ(form->View->EditText(), "77");
  QTest::keyClick(grid->Editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->Editor()->isVisible());
  // The field's own text, without the column's display format, which would give 10,00. It is still
  // the old amount, so Esc kept 77 from the field.
  EXPECT_EQ(F("VALOR").AsString(), "10");
  // A read-only column opens no editor.
  form->ColCodigo->Properties().ReadOnly = true;
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(1, 0));
  QTest::keyClick(table, Qt::Key_9);
  EXPECT_FALSE(grid->Editor()->isVisible());
  // Enter wrote the field, and these three calls carry it to the table: Post closes the record's
  // edit, ApplyUpdates runs the update statement, and CommitUpdates clears the cache.
  form->Q_Dados->Post();
  form->Q_Dados->ApplyUpdates();
  form->Q_Dados->CommitUpdates();
  // numeric(12,2) turns into text with both decimals, hence 10.00. One string checks both that the
  // new name was saved and that the dropped 77 was not.
  EXPECT_EQ(testsupport::Scalar(conn, "select nome || valor from qt_pedido where codigo = 2"), "Nova Casa10.00");
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtGrid, DataControlsMirrorTheirFieldsAndTypingEditsTheRecord) {
  auto* nome = qobject_cast<QLineEdit*>(presenter.WidgetOf(*form->E_Nome));
  auto* uf = qobject_cast<QComboBox*>(presenter.WidgetOf(*form->LC_UF));
  auto* ativo = qobject_cast<QCheckBox*>(presenter.WidgetOf(*form->X_Ativo));
  auto* tipo = qobject_cast<QGroupBox*>(presenter.WidgetOf(*form->X_Tipo));
  ASSERT_TRUE(nome && uf && ativo && tipo);
  // The buttons are used by index, in the order of the group's Items: 0 is Normal and 1 is
  // Urgente.
  auto radios = tipo->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  struct Record {
    int recNo;
    const char *nome, *uf;
    bool ativo;
    int tipo;
  };
  // Record numbers count from 1. Record 4 is there for its null UF, which must clear the combo
  // rather than leave the name of the record before it.
  for (const Record& r : {Record{1, "Banco Alfa", "São Paulo", true, 0}, Record{2, "Casa Beta", "Rio de Janeiro", false, 1},
                          Record{4, "Depósito Gama", "", false, 0}}) {
    SCOPED_TRACE(r.nome);
    form->Q_Dados->SetRecNo(r.recNo);
    EXPECT_EQ(nome->text().toStdString(), r.nome);
    EXPECT_EQ(uf->currentText().toStdString(), r.uf);
    EXPECT_EQ(ativo->isChecked(), r.ativo);
    EXPECT_TRUE(radios[r.tipo]->isChecked());
    EXPECT_FALSE(radios[1 - r.tipo]->isChecked());
  }
  // The three states and no blank entry, even though record 4 has just shown an empty text.
  EXPECT_EQ(uf->count(), 3);

  // Typing into the real line edit goes through the model's key dispatch into the record.
  form->Q_Dados->SetRecNo(1);
  nome->setFocus();
  // Focus passes from Qt to the model through events, so the test waits for the model to report it
  // before typing.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->FocusedControl() == form->E_Nome; }));
  ASSERT_EQ(form->FocusedControl(), form->E_Nome);
  // Puts the caret after the last letter, so that " SA" is added to the name instead of replacing
  // a selection or going in front.
  QTest::keyClick(nome, Qt::Key_End);
  QTest::keyClicks(nome, " SA");
  // No call to Edit was made: the typing itself took the dataset out of browsing.
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Edit);
  EXPECT_EQ(nome->text().toStdString(), "Banco Alfa SA");
  // The pack's check box and radio group and the lookup combo write their fields.
  QTest::mouseClick(ativo, Qt::LeftButton);
  EXPECT_EQ(F("ATIVO").AsString(), "N");
  EXPECT_FALSE(ativo->isChecked());
  // The click on the check box took the focus from the line edit, and it is this leaving that
  // writes the typed text to the field.
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa SA") << "leaving the edit wrote it";
  QTest::mouseClick(radios[1], Qt::LeftButton, {}, QPoint(6, radios[1]->height() / 2));  // on its mark
  EXPECT_EQ(F("TIPO").AsString(), "U");
  EXPECT_TRUE(radios[1]->isChecked() && !radios[0]->isChecked());
  // Sends the signal a person's choice in the list would send, without opening the popup. The list
  // is ordered by sigla, so index 0 is MG.
  Q_EMIT uf->activated(0);
  EXPECT_EQ(F("UF").AsString(), "MG");
  EXPECT_EQ(uf->currentText().toStdString(), "Minas Gerais");
  EXPECT_EQ(Cell(0, 4).substr(0, 2), "MG") << "the grid shows the record as edited";
  // Read-only: the widgets keep the model's state.
  form->LC_UF->SetReadOnly(true);
  form->X_Tipo->Properties().SetReadOnly(true);
  // A click would normally move a QRadioButton's mark by itself, so the widget has to be held to
  // the model's value, which stays U.
  QTest::mouseClick(radios[0], Qt::LeftButton, {}, QPoint(6, radios[0]->height() / 2));
  EXPECT_TRUE(radios[1]->isChecked() && !radios[0]->isChecked());
  EXPECT_EQ(F("TIPO").AsString(), "U");
  // QComboBox has no read-only state of its own, so it is asked of the presenter's class. The cast
  // is unchecked and relies on the presenter making a LookupCombo for this control.
  EXPECT_TRUE(static_cast<ui::qt::LookupCombo*>(uf)->ReadOnly());
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtGrid, AScreenshotShowsTheGridWindow) {
  const std::string path = testsupport::TestFile("F_Pedidos.png");
  // Removes the picture of an earlier run, which would otherwise let the test pass even if nothing
  // were written.
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(presenter.SaveScreenshot(*form, path));
  QImage img(QString::fromStdString(path));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 640);
  QImage gridShot = grid->grab().toImage();
  // The same size as the grid's SetBounds in the form, so the widget fills the place the model
  // gives it.
  EXPECT_EQ(gridShot.size(), QSize(620, 230));
}

// A banded view wider than its window: a column the window focuses before it shows brings its
// whole band into view with it, as the DDA desk opens on its linking band.
TEST_F(QtGrid, AColumnFocusedBeforeTheWindowShowsBringsItsBandIntoView) {
  auto* f = ui::CreateForm<ui::Form>(&app);
  f->SetBounds(40, 40, 700, 300);
  auto* g = new ui::cxGrid(f);
  g->SetParent(f);
  g->SetAlign(ui::Align::Client);
  auto* v = g->CreateView<ui::cxGridDBBandedTableView>("Bandas");
  v->DataController().SetDataSource(form->DS_Dados);
  v->Bands() = {{"Pedido", 0, true, ui::clNone}, {"Conferência", 0, true, ui::clNone}};
  ui::cxGridDBColumn* primeira = nullptr;
  ui::cxGridDBColumn* ultima = nullptr;
  // Four columns of 200 make the first band 800 wide, more than the 700 of the window, so the
  // second band starts out of sight. Its three columns of 120 take 360 and can fit whole once
  // scrolled to.
  for (const char* campo : {"CODIGO", "NOME", "VALOR", "TIPO"}) v->AddColumn(campo, campo).SetWidth(200);
  for (const char* campo : {"ATIVO", "UF", "CODIGO"}) {
    ultima = &v->AddColumn(campo, campo);
    ultima->SetWidth(120);
    ultima->SetBandIndex(1);
    if (!primeira) primeira = ultima;
  }
  // Set while the window does not exist yet: the widget has to pick up the focused column when it
  // is first shown, and not only when it changes.
  v->SetFocusedColumn(primeira);
  f->Show();
  QWidget* janela = presenter.WindowOf(*f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
  auto* t = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*g))->Table();
  const int largura = t->viewport()->width();
  // Columns 4 and 6 are the first and last of the second band. Both ends are checked, because
  // scrolling just far enough for the focused column would leave the others cut off.
  const QRect de = t->visualRect(t->model()->index(0, 4));
  const QRect ate = t->visualRect(t->model()->index(0, 6));
  EXPECT_GE(de.left(), 0) << "the band's first column is on screen";
  EXPECT_LE(ate.right(), largura) << "and its last";
  EXPECT_EQ(t->currentIndex().column(), 4);
  f->Free();
  EXPECT_TRUE(errors.empty());
}

// Each band's caption spans the columns it covers, whether the view has rows or none: an empty list
// is laid out as a full one.
TEST_F(QtGrid, EachBandSpansItsColumnsWithRowsAndWithout) {
  const struct {
    const char* sql;
    int rows;
  } cases[] = {{"select codigo, nome, valor, ativo, tipo, uf from qt_pedido", 5},
               {"select codigo, nome, valor, ativo, tipo, uf from qt_pedido where codigo < 0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto* f = ui::CreateForm<ui::Form>(&app);
    f->SetBounds(40, 40, 760, 300);
    auto* q = new data::Query(f);
    q->SetDatabaseName("Data_Base");
    q->SetSQL(c.sql);
    auto* ds = new data::DataSource(f);
    ds->SetDataSet(q);
    auto* g = new ui::cxGrid(f);
    g->SetParent(f);
    g->SetAlign(ui::Align::Client);
    auto* v = g->CreateView<ui::cxGridDBBandedTableView>("Bandas");
    v->DataController().SetDataSource(ds);
    v->Bands() = {{"Pedido", 0, true, 12049371}, {"Conferência", 0, true, 16701876}};
    const struct {
      const char* field;
      int width, band;
    } columns[] = {{"CODIGO", 60, 0}, {"NOME", 180, 0}, {"VALOR", 90, 0}, {"ATIVO", 70, 1}, {"UF", 50, 1}};
    // The widths add up to 450 in a window of 760, so the columns fit without scrolling and
    // without being squeezed.
    for (const auto& col : columns) {
      ui::cxGridDBColumn& added = v->AddColumn(col.field, col.field);
      added.SetWidth(col.width);
      added.SetBandIndex(col.band);
    }
    q->Open();
    ASSERT_NE(testsupport::ShowAndWait(presenter, *f), nullptr);
    auto* w = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*g));
    ASSERT_NE(w, nullptr);
    QTableView* t = w->Table();
    ASSERT_EQ(t->model()->rowCount(), c.rows);
    QHeaderView* h = t->horizontalHeader();
    EXPECT_TRUE(h->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h->sectionSize(i), columns[i].width) << "header of " << columns[i].field;
    // First and last column of each band: Pedido covers 60 + 180 + 90 = 330 pixels and Conferência
    // 70 + 50 = 120.
    const struct {
      QString caption;
      int first, last;
    } bands[] = {{"Pedido", 0, 2}, {QString::fromUtf8("Conferência"), 3, 4}};
    for (const auto& b : bands) {
      QLabel* label = nullptr;
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == b.caption) label = l;
      ASSERT_NE(label, nullptr) << b.caption.toStdString();
      EXPECT_TRUE(label->isVisible());
      // Measured from the header and not from the cells, since the second case has no cells to
      // measure. The frame's width is added because the label is placed from the grid widget's
      // edge.
      const int left = t->frameWidth() + h->sectionViewportPosition(b.first);
      const int right = t->frameWidth() + h->sectionViewportPosition(b.last) + h->sectionSize(b.last);
      EXPECT_EQ(label->x(), left) << b.caption.toStdString();
      EXPECT_EQ(label->width(), right - left) << b.caption.toStdString();
    }
    if (c.rows == 0) {
      EXPECT_TRUE(presenter.SaveScreenshot(*f, testsupport::TestFile("grade_bandas_vazia.png")));
    }
    f->Free();
    QApplication::processEvents();
  }
  EXPECT_TRUE(errors.empty());
}

// A picture a draw-cell handler puts over a cell takes the place of the cell's text, in the middle of
// the cell; the other cells keep their texts.
TEST_F(QtGrid, AGlyphDrawnOverACellTakesThePlaceOfItsText) {
  auto* f = ui::CreateForm<ui::Form>(&app);
  f->SetBounds(40, 40, 500, 200);
  auto* img = new ui::Image(f);
  // The image only holds the picture for the handler; it is hidden so that it does not show on the
  // form itself.
  img->SetVisible(false);
  // A square of 8 by 8 pixels, all of one red, so the number of red pixels tells whether the
  // picture was drawn whole and only once.
  img->SetPictureData(R"(/* XPM */ static char* g[] = {"8 8 1 1","# c #FF0000","########","########","########","########","########","########","########","########"};)");
  auto* g = new ui::DBGrid(f);
  g->SetParent(f);
  g->SetAlign(ui::Align::Client);
  g->SetDataSource(form->DS_Dados);
  for (const char* campo : {"CODIGO", "ATIVO", "NOME"}) g->AddColumn(campo).SetWidth(campo[0] == 'A' ? 40 : 120);
  g->Columns(1).SetAlignment(ui::Alignment::Center);
  // Rows whose ATIVO is "S" get the picture; the others show their text.
  g->OnDrawColumnCell = [img](ui::DBGridCellDrawing& c) {
    // The handler is called for other columns too, so it first leaves those alone. The value asked
    // for is that of the row being drawn, not of the record the dataset stands on.
    if (c.Column->Index() != 1 || c.Value("ATIVO").AsString() != "S") return;
    c.Glyph = img;
    c.GlyphLeft = 14;
    c.GlyphTop = 2;
  };
  ASSERT_NE(testsupport::ShowAndWait(presenter, *f), nullptr);
  auto* w = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*g));
  ASSERT_NE(w, nullptr);
  QTableView* t = w->Table();
  ASSERT_EQ(t->model()->rowCount(), 5);
  const QImage shot = t->viewport()->grab().toImage();
  auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
  // Pure red has a lightness of 127, so the picture does not count as ink; only dark text does.
  auto ink = [](QColor c) { return c.lightness() < 100; };
  const bool ativos[] = {true, false, true, false, true};  // the rows' ATIVO, by code
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    const QModelIndex cell = t->model()->index(r, 1);
    const bool marked = ativos[r];
    EXPECT_EQ(t->model()->index(r, 0).data().toString().toInt(), r + 1) << "the other columns keep their texts";
    const QRect at = t->visualRect(cell);
    // One pixel is taken off each side to keep the grid's lines out of the count.
    const QImage inside = shot.copy(at.adjusted(1, 1, -1, -1));
    if (marked) {
      EXPECT_EQ(cell.data().toString(), QString()) << "no text beside the picture";
      EXPECT_EQ(cell.data(Qt::DecorationRole).typeId(), QMetaType::QPixmap);
      EXPECT_TRUE(red(QColor(shot.pixel(at.center())))) << "the picture in the middle of the cell";
      // 8 times 8. Fewer would mean a cut picture, more a stretched or repeated one.
      EXPECT_EQ(testsupport::PixelsLike(inside, red), 64) << "the whole picture, once";
      EXPECT_EQ(testsupport::PixelsLike(inside, ink), 0) << "and no text";
    } else {
      EXPECT_EQ(cell.data().toString(), "N");
      EXPECT_EQ(testsupport::PixelsLike(inside, red), 0);
      EXPECT_GT(testsupport::PixelsLike(inside, ink), 0) << "its text is drawn";
    }
  }
  EXPECT_TRUE(presenter.SaveScreenshot(*f, testsupport::TestFile("grade_figura.png")));
  EXPECT_TRUE(errors.empty());
  f->Free();
}

// Esc on the cell being typed drops the edit and leaves the window open, though the window's menu
// closes it on Esc; the next Esc, on the table, is the window's.
TEST_F(QtGrid, EscOnACellsEditDropsItAndOnlyTheNextEscReachesTheWindow) {
  auto* menu = new ui::PopupMenu(form);
  form->SetPopupMenu(menu);
  auto* sair = new ui::MenuItem(form);
  sair->SetCaption("&Sair");
  sair->SetShortCut("Esc");
  int fechou = 0;
  // Counts instead of closing, so the window stays up and both presses of Esc can be told apart.
  sair->OnClick = [&](rtl::Component*) { ++fechou; };
  menu->Items()->Add(sair);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(1, 1));
  QTest::keyClick(table, 'X');
  ASSERT_TRUE(grid->Editor()->isVisible());
  ASSERT_TRUE(form->View->Editing());
  // Sent to whatever holds the focus, as a real key would be, and not straight to the editor. The
  // second Esc is sent the same way and so depends on the focus having left the editor.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(form->View->Editing()) << "Esc drops the edit";
  EXPECT_FALSE(grid->Editor()->isVisible());
  EXPECT_EQ(Cell(1, 1), "Casa Beta");
  EXPECT_EQ(fechou, 0) << "the window's Esc waits";
  EXPECT_TRUE(top->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(fechou, 1) << "the second Esc is the window's";
  EXPECT_EQ(F("NOME").AsString(), "Casa Beta");
  EXPECT_TRUE(errors.empty());
}

// The most a title's value takes, 9.999.999.999.999,99, in columns as narrow as the title list's:
// a column that declares its digits is as wide as its widest value; a computed one keeps its width
// and paints the value whole in smaller text. Neither cuts it.
TEST_F(QtGrid, AnAmountIsShownWholeWhateverItsColumnsWidth) {
  // numeric(15,2) leaves 13 digits before the point, so the first amount is the largest the column
  // can hold.
  testsupport::Exec(conn, "CREATE TEMP TABLE qt_valor (chave int, valor numeric(15,2))");
  testsupport::Exec(conn, "INSERT INTO qt_valor VALUES (1, 9999999999999.99), (2, 1520.00)");
  data::Query* q = nullptr;
  // The product is an expression, so its result does not carry the 15 digits declared for valor.
  // That is the difference between the two columns: one has a known widest value and the other has
  // not.
  ui::DBGrid* g = &ClassicGridWindow("F_Valores", 260, 120,
                                     "select chave, valor, valor * 1 valor_atualizado from qt_valor order by chave", q);
  auto* f = dynamic_cast<ui::Form*>(g->Owner());
  g->AddColumn("VALOR", "Valor").SetWidth(68);
  g->AddColumn("VALOR_ATUALIZADO", "Valor Atualizado").SetWidth(89);
  q->Open();
  // The format is set on the fields once the query is open, and before the window shows.
  for (const char* c : {"VALOR", "VALOR_ATUALIZADO"}) q->FieldByName(c).SetDisplayFormat(",0.00");
  f->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(presenter.WindowOf(*f)));
  auto* w = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*g));
  ASSERT_NE(w, nullptr);
  QTableView* t = w->Table();
  const QString maior = QStringLiteral("9.999.999.999.999,99");
  // The room a cell leaves on both sides of its text, taken from the style because it differs from
  // one to another.
  const int margens = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
  for (int coluna : {0, 1}) {
    SCOPED_TRACE(coluna);
    EXPECT_EQ(t->model()->index(0, coluna).data().toString(), maior) << "the text is the whole amount";
    // The font is asked for one cell at a time: in the same column the large amount may be shrunk
    // while 1520.00 below it keeps the usual size.
    const QFont fonte = w->CellFont(0, coluna);
    EXPECT_LE(QFontMetrics(fonte).horizontalAdvance(maior), t->columnWidth(coluna) - margens) << "and it fits";
    EXPECT_EQ(w->CellFont(1, coluna), t->font()) << "an amount that fits keeps the grid's own text";
  }
  EXPECT_GE(t->columnWidth(0), t->fontMetrics().horizontalAdvance(maior) + margens) << "as wide as its widest";
  // This column was widened from 68, so its text had no need to shrink.
  EXPECT_EQ(w->CellFont(0, 0), t->font());
  EXPECT_EQ(t->columnWidth(1), 89) << "a computed amount keeps its width";
  // QFontInfo gives the size really used. QFont::pixelSize would answer -1 for a font set in
  // points.
  EXPECT_LT(QFontInfo(w->CellFont(0, 1)).pixelSize(), QFontInfo(t->font()).pixelSize()) << "and is painted smaller";
  const std::string path = testsupport::TestFile("F_Valores.png");
  EXPECT_TRUE(presenter.SaveScreenshot(*f, path));
  EXPECT_TRUE(errors.empty());
  f->Close();
}

}  // namespace
}  // namespace uiqttest
