#pragma once
// What a person does to a grid, beside ui::User: each action checks that the grid can be reached
// (raising ui::EUserAction when not, and then nothing has happened), focuses it as a click would,
// routes the handlers' exceptions to the application and lets it process its messages.
// Rows count from 1 in the order shown; columns are named by their field (without regard to case)
// or their caption.

#include <string>

namespace ui {

class Control;
class DBGrid;
class cxGrid;

class GridUser {
 public:
  // Either kind of grid (raises EUserAction for another control).
  void SelectRow(Control& grid, int row);
  // Focuses the row and types into the cell; the field is written when the cell is left or Enter
  // is pressed (ui::User::Key on the grid, a move to another row, leaving the grid).
  void TypeCell(Control& grid, int row, const std::string& column, const std::string& text);
  // The script step `cell`: types, then presses Enter so the field is written.
  void Cell(Control& grid, int row, const std::string& column, const std::string& text);
  void ClickHeader(Control& grid, const std::string& column);
  // Drags the column's title edge to that width (pixels) and lets go.
  void ResizeColumn(Control& grid, const std::string& column, int width);
  void ClickCellButton(Control& grid, int row, const std::string& column, int button = 0);
  void ToggleCell(Control& grid, int row, const std::string& column);
  // Chooses an item of the data-aware lists ui::User::Choose does not know: lookup combos (by the
  // list text) and the pack's radio groups.
  void Choose(Control& control, const std::string& item);
};

}  // namespace ui
