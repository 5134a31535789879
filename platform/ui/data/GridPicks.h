#pragma once
// Several rows of a classic grid with dgMultiSelect picked as a person picks them, beside
// ui::GridUser (the same checks, focus and routing of exceptions): a click with Ctrl held adds the
// row to those picked or lets it go; with Shift held it picks the rows from the current one to the
// one clicked, alone. Ctrl+A, the grid's key, picks every row. Rows count from 1 in the order shown.

namespace ui {

class Control;

// Raises EUserAction when the grid cannot be reached or picks one row only.
void PickRow(Control& grid, int row, bool through);

}  // namespace ui
