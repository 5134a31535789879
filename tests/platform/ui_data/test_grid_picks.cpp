// Several rows of the classic grid picked as a person picks them: a click picks one, Ctrl+click
// adds a row or lets it go, Shift+click spans from the current row, Ctrl+A takes every row, and
// moving with the arrows picks the row moved to alone.

#include <string>
#include <vector>

#include "platform/ui/data/GridPicks.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using uidatatest::UiMemoryTest;

class GridPicks : public UiMemoryTest {
 protected:
  void SetUp() override {
    UiMemoryTest::SetUp();
    form->DBGrid1->SetOptions(form->DBGrid1->Options() | ui::dgMultiSelect);
  }
  // The rows picked (from 1) and, after a bar, the current one.
  std::string Picked() {
    std::string out;
    for (int r : form->DBGrid1->SelectedRows()) out += std::to_string(r + 1) + " ";
    return out + "| " + std::to_string(form->Q_Dados->RecNo());
  }
};

TEST_F(GridPicks, ClicksWithCtrlAndShiftAndCtrlAPickTheRowsAPersonMeans) {
  struct Step {
    const char* action;  // click, ctrl, shift, key
    int row;             // from 1; for a key step unused
    const char* key;
    const char* picked;
  };
  const Step steps[] = {
      {"click", 2, "", "2 | 2"},
      {"ctrl", 4, "", "2 4 | 4"},
      {"ctrl", 5, "", "2 4 5 | 5"},
      {"ctrl", 4, "", "2 5 | 4"},        // a second Ctrl+click lets it go, the row stays current
      {"shift", 1, "", "1 2 3 4 | 1"},   // from the current row to the one clicked
      {"shift", 5, "", "1 2 3 4 5 | 5"},
      {"click", 3, "", "3 | 3"},         // a plain click picks one row again
      {"key", 0, "Ctrl+A", "1 2 3 4 5 | 3"},
      {"key", 0, "Down", "4 | 4"},       // moving picks the row moved to alone
      {"shift", 2, "", "2 3 4 | 2"},
      {"key", 0, "Up", "1 | 1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.action) + " " + std::to_string(s.row) + s.key);
    const std::string a = s.action;
    if (a == "click") gridUser.SelectRow(*form->DBGrid1, s.row);
    else if (a == "key") user.Key(*form->DBGrid1, s.key);
    else ui::PickRow(*form->DBGrid1, s.row, a == "shift");
    EXPECT_EQ(Picked(), s.picked);
    EXPECT_TRUE(form->DBGrid1->Focused());
  }
  EXPECT_EQ(form->DBGrid1->SelectedRows(), std::vector<int>{0});
  EXPECT_EQ(form->DBGrid1->Shown().focusedRow, 0);
  // Reopening lets every row go.
  ui::PickRow(*form->DBGrid1, 3, false);
  form->Q_Dados->Close();
  form->Q_Dados->Open();
  EXPECT_EQ(form->DBGrid1->SelectedRowCount(), 0);
}

TEST_F(GridPicks, AGridThatPicksOneRowRefusesCtrlAndShiftAndIgnoresCtrlA) {
  form->DBGrid1->SetOptions(form->DBGrid1->Options() & ~ui::dgMultiSelect);
  gridUser.SelectRow(*form->DBGrid1, 2);
  for (bool through : {false, true})
    EXPECT_THROW(ui::PickRow(*form->DBGrid1, 4, through), ui::EUserAction) << through;
  EXPECT_THROW(ui::PickRow(*form->cxGrid1, 1, false), ui::EUserAction);
  user.Key(*form->DBGrid1, "Ctrl+A");
  EXPECT_EQ(Picked(), "| 2");
  // A row outside the grid is no row to pick either.
  form->DBGrid1->SetOptions(form->DBGrid1->Options() | ui::dgMultiSelect);
  for (int row : {0, 6}) EXPECT_THROW(ui::PickRow(*form->DBGrid1, row, false), ui::EUserAction) << row;
}

}  // namespace
