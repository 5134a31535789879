/*
 * Drives a grid the way a person at the screen would: by row number, column name and item text.
 * Each action first checks that the control can be reached, is of the right kind and has the row,
 * column or item asked for, and throws EUserAction straight to the caller if not. Only then does
 * Act focus the control and run the grid's own handler under the application's exception handling.
 * Rows are counted from 1 by callers and from 0 by the grid, so each call passes row - 1.
 */
#include "platform/ui/data/GridUser.h"
#include "platform/ui/data/GridPicks.h"

#include <algorithm>

#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace ui {

namespace {

// Gives messages something to show for an unnamed control: its class name.
std::string NameOf(const Control& c) { return c.Name().empty() ? c.ClassName() : c.Name(); }

// What ui::User checks before any action: a person could reach the control.
Form& Reachable(Control& c, const char* action) {
  // The tests run from the outside in, window first and control last, so the message names the
  // outermost obstacle. The form is returned because Act has to activate it.
  std::string what = std::string("cannot ") + action + " " + NameOf(c);
  Form* f = c.GetParentForm();
  if (!f) throw EUserAction(what + ": it is on no window");
  if (!f->Visible()) throw EUserAction(what + ": window " + f->Name() + " is not shown");
  if (!App().Screen().IsReachable(f)) throw EUserAction(what + ": window " + f->Name() + " is behind a modal window");
  if (!c.IsShowing()) throw EUserAction(what + ": it is not visible");
  if (!c.IsEffectivelyEnabled()) throw EUserAction(what + ": it is disabled");
  return *f;
}

// Runs the action as a person's: the window active, the control focused (a refused exit keeps the
// focus elsewhere and ends the action), exceptions to the application.
template <class F>
void Act(Control& c, Form& f, F&& action) {
  // Activating the form or moving the focus can run handlers that destroy the control, so alive is
  // tested before w is touched again.
  rtl::Guarded<Control> alive(&c);
  App().Protect(&c, [&] {
    App().Screen().SetActiveForm(&f);
    if (auto* w = dynamic_cast<WinControl*>(&c); w && !w->Focused()) {
      w->SetFocus();
      // Leaves only the lambda: the action is skipped without an exception, and the messages below
      // are still processed.
      if (!alive || !w->Focused()) return;
    }
    action();
  });
  // Handles the messages the action left queued, so the caller sees their effects on return.
  App().ProcessMessages();
}

GridControl& GridOf(Control& grid) {
  auto* g = dynamic_cast<GridControl*>(&grid);
  if (!g) throw EUserAction(NameOf(grid) + " is not a grid");
  if (!g->HasTable()) throw EUserAction(NameOf(grid) + " shows no table view");
  return *g;
}

// Turns a column name into the index the grid's methods take; a negative result from ColumnNamed
// means there is no such column.
int ColumnOf(GridControl& g, const std::string& name) {
  const int c = g.ColumnNamed(name);
  if (c < 0) throw EUserAction(NameOf(g) + " has no column " + name);
  return c;
}

void CheckRow(Control& grid, int row, int count) {
  // Accepts 1 to count inclusive, so an empty grid, with count 0, refuses every row.
  if (row < 1 || row > count)
    throw EUserAction(NameOf(grid) + " has no row " + std::to_string(row) + " (it shows " + std::to_string(count) + ")");
}

}  // namespace

void GridUser::SelectRow(Control& grid, int row) {
  Form& f = Reachable(grid, "select a row of");
  GridControl& g = GridOf(grid);
  CheckRow(grid, row, g.RowCount());
  Act(grid, f, [&] { g.ClickRow(row - 1); });
}

void PickRow(Control& grid, int row, bool through) {
  Form& f = Reachable(grid, "pick a row of");
  GridControl& g = GridOf(grid);
  auto* db = dynamic_cast<DBGrid*>(&g);
  // Both a grid that is not a DBGrid and a DBGrid without dgMultiSelect are refused here, before
  // the row number is looked at.
  if (!db || !(db->Options() & dgMultiSelect))
    throw EUserAction("cannot pick several rows of " + NameOf(grid) + ": it picks one row");
  CheckRow(grid, row, g.RowCount());
  Act(grid, f, [&] {
    const int to = row - 1;
    // With no current row there is nothing to extend from, so a through pick falls back to the
    // single-row pick.
    if (!through || db->FocusedRow() < 0) {
      db->SelectRow(to, true);
    } else {
      // From the current row to the one clicked, which ends current.
      const int from = db->FocusedRow(), step = to >= from ? 1 : -1;
      // Drops the earlier picks so that only the range remains; the single-row branch leaves them
      // in place.
      db->ClearSelection();
      // The end test sits after the pick so that both ends are included in either direction. With
      // the current row at index 4 and row 3 clicked, to is 2, step is -1 and rows 4, 3 and 2 are
      // picked; when from equals to, one row is picked.
      for (int r = from;; r += step) {
        db->SelectRow(r, true);
        if (r == to) break;
      }
    }
    db->MouseUp();
  });
}

void GridUser::TypeCell(Control& grid, int row, const std::string& column, const std::string& text) {
  Form& f = Reachable(grid, "type into");
  GridControl& g = GridOf(grid);
  CheckRow(grid, row, g.RowCount());
  const int c = ColumnOf(g, column);
  if (!g.CanEditCell(c)) throw EUserAction("cannot type into " + NameOf(grid) + " column " + column + ": it is read-only");
  // Must follow CheckRow, which guarantees that row - 1 is an index the grid has. Group rows count
  // among the rows shown, so a valid number can still land on one.
  if (g.IsGroupRow(row - 1)) throw EUserAction("cannot type into " + NameOf(grid) + " row " + std::to_string(row) + ": it is a group row");
  Act(grid, f, [&] { g.TypeCell(row - 1, c, text); });
}

// Types as TypeCell does, then has the grid post its editor. A refusal from TypeCell's checks
// leaves before anything is posted, while an exception raised by the posting goes to the
// application, not to the caller.
void GridUser::Cell(Control& grid, int row, const std::string& column, const std::string& text) {
  TypeCell(grid, row, column, text);
  rtl::Guarded<Control> alive(&grid);
  App().Protect(&grid, [&] {
    if (!alive) return;
    if (auto* g = dynamic_cast<GridControl*>(&grid)) g->PostEditor();
  });
  App().ProcessMessages();
}

void GridUser::ClickHeader(Control& grid, const std::string& column) {
  Form& f = Reachable(grid, "click a header of");
  GridControl& g = GridOf(grid);
  const int c = ColumnOf(g, column);
  if (!g.HeaderClickable()) throw EUserAction("cannot click a header of " + NameOf(grid) + ": it shows none");
  Act(grid, f, [&] { g.ClickHeader(c); });
}

void GridUser::ResizeColumn(Control& grid, const std::string& column, int width) {
  Form& f = Reachable(grid, "resize a column of");
  GridControl& g = GridOf(grid);
  const int c = ColumnOf(g, column);
  // The grid must allow resizing as a whole; the width is handed on as given, with no range check
  // here.
  if (!g.ColumnsResizable()) throw EUserAction("cannot resize a column of " + NameOf(grid) + ": it does not let");
  Act(grid, f, [&] { g.DragColumnWidth(c, width); });
}

void GridUser::ClickCellButton(Control& grid, int row, const std::string& column, int button) {
  Form& f = Reachable(grid, "click a cell button of");
  GridControl& g = GridOf(grid);
  CheckRow(grid, row, g.RowCount());
  const int c = ColumnOf(g, column);
  if (g.EditorOf(c) != ColumnEditor::ButtonEdit)
    throw EUserAction("cannot click a cell button of " + NameOf(grid) + " column " + column + ": it has none");
  // Only row is converted to a zero-based index; button reaches the grid as the caller gave it.
  Act(grid, f, [&] { g.ClickCellButton(row - 1, c, button); });
}

void GridUser::ToggleCell(Control& grid, int row, const std::string& column) {
  Form& f = Reachable(grid, "toggle a cell of");
  GridControl& g = GridOf(grid);
  CheckRow(grid, row, g.RowCount());
  const int c = ColumnOf(g, column);
  // The editor kind is tested before editability, so a read-only column of another kind is
  // reported as no check box.
  if (g.EditorOf(c) != ColumnEditor::CheckBox)
    throw EUserAction("cannot toggle " + NameOf(grid) + " column " + column + ": it is no check box");
  if (!g.CanEditCell(c)) throw EUserAction("cannot toggle " + NameOf(grid) + " column " + column + ": it is read-only");
  Act(grid, f, [&] { g.ToggleCell(row - 1, c); });
}

// Works in two passes: the first looks the item up in the list of whichever kind of control this
// is, the second checks that a choice is allowed and makes it. A missing item is therefore
// reported even when the control is also read-only.
void GridUser::Choose(Control& control, const std::string& item) {
  Form& f = Reachable(control, "choose in");
  auto has = [&](const std::vector<std::string>& items) {
    // The match is exact, including letter case.
    if (std::find(items.begin(), items.end(), item) == items.end())
      throw EUserAction("cannot choose in " + NameOf(control) + ": it has no item \"" + item + "\"");
  };
  if (auto* l = dynamic_cast<DBLookupComboBox*>(&control)) has(l->ListItems());
  if (auto* cl = dynamic_cast<cxDBLookupComboBox*>(&control)) has(cl->ListItems());
  if (auto* rg = dynamic_cast<cxCustomRadioGroup*>(&control)) {
    std::vector<std::string> items;
    // Items are compared without their hotkey marks, so callers give the caption as it reads on
    // screen.
    for (int i = 0; i < rg->Items().Count(); ++i) items.push_back(StripHotkey(rg->Items()[i]));
    has(items);
  }
  if (auto* l = dynamic_cast<DBLookupComboBox*>(&control)) {
    if (!l->CanChoose()) throw EUserAction("cannot choose in " + NameOf(control) + ": it is read-only");
    Act(control, f, [&] { l->Choose(item); });
  } else if (auto* cl = dynamic_cast<cxDBLookupComboBox*>(&control)) {
    if (!cl->CanChoose()) throw EUserAction("cannot choose in " + NameOf(control) + ": it is read-only");
    Act(control, f, [&] { cl->Choose(item); });
  } else if (auto* rg = dynamic_cast<cxCustomRadioGroup*>(&control)) {
    if (!rg->CanChoose()) throw EUserAction("cannot choose in " + NameOf(control) + ": it is read-only");
    Act(control, f, [&] { rg->Choose(item); });
  } else {
    // Controls of other kinds pass the first pass untested and are turned away here, before any
    // focus change.
    throw EUserAction("cannot choose in " + NameOf(control) + ": use ui::User::Choose");
  }
}

}  // namespace ui
