// On real widgets: the classic grid's rows picked with Ctrl+click, Shift+click and Ctrl+A, shown
// selected by the table; and the spin edit's line and buttons, whose clicks reach the model's
// field as its Up and Down keys do.

#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "QtUiTest.h"
#include "tests/support/TestFiles.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/data/DBSpinEdit.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/qt/QtGrid.h"

namespace uiqttest {
namespace {

// A form over five in-memory records, where the grid and the spin edit share one data source, so
// the record the grid makes current is the one the spin edit shows and edits. The form is passed
// as owner to the objects it creates, and the public pointers only give the tests a way to reach
// them.
class TF_Lista : public ui::Form {
 public:
  explicit TF_Lista(rtl::Component* owner) : Form(owner) {
    SetName("F_Lista");
    SetCaption("Títulos");
    SetBounds(20, 20, 520, 260);
    Dados = new data::MemDataSet(this);
    Dados->AddColumn("CHAVE", data::FieldType::Integer);
    Dados->AddColumn("NUMERO", data::FieldType::String, 20);
    Dados->AddColumn("LINHA", data::FieldType::Integer);
    const char* numeros[] = {"NF-1", "NF-2", "DP-9", "NF-4", "BL-5"};
    // CHAVE runs from 101 to 105 and LINHA from 10 to 50 in tens, so the spin test, starting on
    // the first record, begins at 10.
    for (int i = 0; i < 5; ++i)
      Dados->AddRecord({rtl::Variant(101 + i), rtl::Variant(numeros[i]), rtl::Variant(10 * (i + 1))});
    DS = new data::DataSource(this);
    DS->SetDataSet(Dados);
    Grade = new ui::DBGrid(this);
    Grade->SetName("Grade");
    Grade->SetParent(this);
    Grade->SetBounds(8, 8, 500, 170);
    Grade->SetDataSource(DS);
    Grade->SetReadOnly(true);
    // Added to the options already set, so the grid's other options stay on.
    Grade->SetOptions(Grade->Options() | ui::dgMultiSelect);
    for (const char* campo : {"CHAVE", "NUMERO", "LINHA"}) Grade->AddColumn(campo).SetWidth(120);
    Linha = new ui::DBSpinEdit(this);
    Linha->SetName("Linha");
    Linha->SetParent(this);
    Linha->SetBounds(8, 190, 90, 23);
    Linha->SetDataSource(DS);
    Linha->SetDataField("LINHA");
  }
  data::MemDataSet* Dados;
  data::DataSource* DS;
  ui::DBGrid* Grade;
  ui::DBSpinEdit* Linha;
};

class QtPicks : public QtUiTest {
 protected:
  void SetUp() override {
    form = ui::CreateForm<TF_Lista>(&app);
    // Opened before the window is shown, so the records are there when the test first looks at the
    // widgets.
    form->Dados->Open();
    ASSERT_NE(ShowAndWait(*form), nullptr);
    // The cast gives null for any other kind of widget. A fatal failure in SetUp also keeps the
    // test body from running, so the tests can use these pointers unchecked.
    grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*form->Grade));
    ASSERT_NE(grid, nullptr);
    table = grid->Table();
  }
  // Clicks the middle of the row's second cell. visualRect answers in viewport coordinates, so the
  // event goes to the viewport and not to the table around it.
  void Click(int row, Qt::KeyboardModifiers held = {}) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, held,
                      table->visualRect(table->model()->index(row, 1)).center());
  }
  // The rows the table shows selected, from 0, and the model's.
  std::vector<int> TableRows() {
    std::vector<int> rows;
    // selectedRows gives a row only when all its columns are selected, and in no promised order,
    // hence the sort before comparing.
    for (const QModelIndex& i : table->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::string Shot(const std::string& name) {
    const std::string path = testsupport::TestFile(name);
    EXPECT_TRUE(presenter.SaveScreenshot(*form, path));
    return path;
  }

  TF_Lista* form = nullptr;
  ui::qt::GridWidget* grid = nullptr;
  QTableView* table = nullptr;
};

TEST_F(QtPicks, CtrlShiftAndCtrlAOnTheTablePickTheRowsAndTheTableShowsThem) {
  // Each step starts from the picks the one before left, so their order matters. Ctrl+click on 3
  // makes {1, 3}; Shift+click on 4 then replaces that with the range from 3, {3, 4}. A second
  // Ctrl+click on 3 drops it from the picks yet still makes it the current row, and Ctrl+A picks
  // all five without moving from it.
  const struct {
    int row;  // -1: Ctrl+A
    Qt::KeyboardModifiers held;
    std::vector<int> picked;
    int current;  // from 0
  } steps[] = {
      {1, {}, {1}, 1},
      {3, Qt::ControlModifier, {1, 3}, 3},
      {4, Qt::ShiftModifier, {3, 4}, 4},
      {0, Qt::ControlModifier, {0, 3, 4}, 0},
      {3, Qt::ControlModifier, {0, 4}, 3},
      {-1, {}, {0, 1, 2, 3, 4}, 3},
      {2, {}, {2}, 2},
      {0, Qt::ShiftModifier, {0, 1, 2}, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    if (s.row < 0) QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    else Click(s.row, s.held);
    EXPECT_EQ(form->Grade->SelectedRows(), s.picked);
    EXPECT_EQ(TableRows(), s.picked);
    // RecNo counts from 1 and the table's rows from 0.
    EXPECT_EQ(form->Dados->RecNo() - 1, s.current);
    EXPECT_EQ(table->currentIndex().row(), s.current);
  }
  Click(3, Qt::ControlModifier);
  const std::string path = Shot("F_Lista_picked.png");
  EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtPicks, TheSpinButtonsAndArrowKeysStepTheFieldAsTyping) {
  auto* line = qobject_cast<QLineEdit*>(presenter.WidgetOf(*form->Linha));
  ASSERT_NE(line, nullptr);
  // The buttons are children of the line edit, found by their object names.
  QToolButton *up = line->findChild<QToolButton*>("up"), *down = line->findChild<QToolButton*>("down");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_TRUE(up->isVisible());
  // The right edge of the up button, turned into the line's own coordinates.
  EXPECT_LE(up->mapTo(line, QPoint(up->width(), 0)).x(), line->width()) << "the buttons sit inside the line";
  EXPECT_EQ(line->text().toStdString(), "10");
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(line->text().toStdString(), "12");
  EXPECT_EQ(form->Linha->Text(), "12");
  // Stepping puts the data set into editing, as typing would; nothing is posted yet.
  EXPECT_EQ(form->Dados->State(), data::DataSetState::Edit);
  // From 12 the button goes to 11 and the Down key to 10; the X then leaves the 10 as it is.
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::keyClick(line, Qt::Key_Down);
  QTest::keyClick(line, Qt::Key_X);  // no letter gets in
  EXPECT_EQ(line->text().toStdString(), "10");
  QTest::keyClick(line, Qt::Key_Up);
  EXPECT_EQ(line->text().toStdString(), "11");
  const std::string path = Shot("F_Lista_spin.png");
  EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
  // The record takes the number when it posts.
  form->Dados->Post();
  EXPECT_EQ(form->Dados->FieldByName("LINHA").AsInteger(), 11);
  // Read-only set on the model has to reach the buttons too, not just the line.
  form->Linha->SetReadOnly(true);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace uiqttest
