#include "platform/ui/data/GridUser.h"

#include <algorithm>

#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace ui {

namespace {

std::string NameOf(const Control& c) { return c.Name().empty() ? c.ClassName() : c.Name(); }

// What ui::User checks before any action: a person could reach the control.
Form& Reachable(Control& c, const char* action) {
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
  rtl::Guarded<Control> alive(&c);
  App().Protect(&c, [&] {
    App().Screen().SetActiveForm(&f);
    if (auto* w = dynamic_cast<WinControl*>(&c); w && !w->Focused()) {
      w->SetFocus();
      if (!alive || !w->Focused()) return;
    }
    action();
  });
  App().ProcessMessages();
}

cxGridDBTableView& ViewOf(Control& grid) {
  auto* g = dynamic_cast<cxGrid*>(&grid);
  cxGridDBTableView* v = g ? g->TableView() : nullptr;
  if (!v) throw EUserAction(NameOf(grid) + " shows no table view");
  return *v;
}

DBGrid* AsDBGrid(Control& grid) {
  if (auto* g = dynamic_cast<DBGrid*>(&grid)) return g;
  if (!dynamic_cast<cxGrid*>(&grid)) throw EUserAction(NameOf(grid) + " is not a grid");
  return nullptr;
}

int DBGridColumnIndex(DBGrid& g, const std::string& name) {
  for (int i = 0; i < g.ColumnCount(); ++i)
    if (rtl::SameText(g.Columns(i).FieldName(), name) || g.Columns(i).TitleCaption() == name) return i;
  throw EUserAction(NameOf(g) + " has no column " + name);
}

cxGridDBColumn& ViewColumn(Control& grid, cxGridDBTableView& v, const std::string& name) {
  if (cxGridDBColumn* c = v.GetColumnByFieldName(name)) return *c;
  for (int i = 0; i < v.ColumnCount(); ++i)
    if (v.Columns(i)->Caption() == name) return *v.Columns(i);
  throw EUserAction(NameOf(grid) + " has no column " + name);
}

void CheckRow(Control& grid, int row, int count) {
  if (row < 1 || row > count)
    throw EUserAction(NameOf(grid) + " has no row " + std::to_string(row) + " (it shows " + std::to_string(count) + ")");
}

}  // namespace

void GridUser::SelectRow(Control& grid, int row) {
  Form& f = Reachable(grid, "select a row of");
  if (DBGrid* g = AsDBGrid(grid)) {
    CheckRow(grid, row, g->RowCount());
    Act(grid, f, [&] {
      g->FocusRow(row - 1);
      g->MouseUp();
    });
    return;
  }
  cxGridDBTableView& v = ViewOf(grid);
  CheckRow(grid, row, v.ViewData().RowCount());
  Act(grid, f, [&] { v.SetFocusedRowIndex(row - 1); });
}

void GridUser::TypeCell(Control& grid, int row, const std::string& column, const std::string& text) {
  Form& f = Reachable(grid, "type into");
  if (DBGrid* g = AsDBGrid(grid)) {
    CheckRow(grid, row, g->RowCount());
    int col = DBGridColumnIndex(*g, column);
    if (!g->CanEditCell(col)) throw EUserAction("cannot type into " + NameOf(grid) + " column " + column + ": it is read-only");
    Act(grid, f, [&] { g->TypeCell(row - 1, col, text); });
    return;
  }
  cxGridDBTableView& v = ViewOf(grid);
  CheckRow(grid, row, v.ViewData().RowCount());
  cxGridDBColumn& c = ViewColumn(grid, v, column);
  if (!v.CanEditCell(c)) throw EUserAction("cannot type into " + NameOf(grid) + " column " + column + ": it is read-only");
  if (v.ViewData().Rows(row - 1).IsGroup) throw EUserAction("cannot type into " + NameOf(grid) + " row " + std::to_string(row) + ": it is a group row");
  Act(grid, f, [&] {
    v.SetFocusedRowIndex(row - 1);
    v.TypeCell(c, text);
  });
}

void GridUser::Cell(Control& grid, int row, const std::string& column, const std::string& text) {
  TypeCell(grid, row, column, text);
  rtl::Guarded<Control> alive(&grid);
  App().Protect(&grid, [&] {
    if (!alive) return;
    if (auto* g = dynamic_cast<DBGrid*>(&grid)) g->PostEditor();
    else if (auto* cx = dynamic_cast<cxGrid*>(&grid); cx && cx->TableView()) cx->TableView()->PostEditor();
  });
  App().ProcessMessages();
}

void GridUser::ClickHeader(Control& grid, const std::string& column) {
  Form& f = Reachable(grid, "click a header of");
  if (DBGrid* g = AsDBGrid(grid)) {
    int col = DBGridColumnIndex(*g, column);
    Act(grid, f, [&] {
      g->TitleClick(col);
      g->MouseUp();
    });
    return;
  }
  cxGridDBTableView& v = ViewOf(grid);
  cxGridDBColumn& c = ViewColumn(grid, v, column);
  if (!v.OptionsView().Header) throw EUserAction("cannot click a header of " + NameOf(grid) + ": it shows none");
  Act(grid, f, [&] { v.HeaderClick(c); });
}

void GridUser::ResizeColumn(Control& grid, const std::string& column, int width) {
  Form& f = Reachable(grid, "resize a column of");
  if (DBGrid* g = AsDBGrid(grid)) {
    int col = DBGridColumnIndex(*g, column);
    if (!(g->Options() & dgColumnResize)) throw EUserAction("cannot resize a column of " + NameOf(grid) + ": it does not let");
    Act(grid, f, [&] { g->ResizeColumn(col, width); });
    return;
  }
  cxGridDBTableView& v = ViewOf(grid);
  cxGridDBColumn& c = ViewColumn(grid, v, column);
  Act(grid, f, [&] { c.SetWidth(width); });
}

void GridUser::ClickCellButton(Control& grid, int row, const std::string& column, int button) {
  Form& f = Reachable(grid, "click a cell button of");
  cxGridDBTableView& v = ViewOf(grid);
  CheckRow(grid, row, v.ViewData().RowCount());
  cxGridDBColumn& c = ViewColumn(grid, v, column);
  if (c.Properties().Kind != ColumnEditor::ButtonEdit)
    throw EUserAction("cannot click a cell button of " + NameOf(grid) + " column " + column + ": it has none");
  Act(grid, f, [&] {
    v.SetFocusedRowIndex(row - 1);
    v.ClickCellButton(c, button);
  });
}

void GridUser::ToggleCell(Control& grid, int row, const std::string& column) {
  Form& f = Reachable(grid, "toggle a cell of");
  cxGridDBTableView& v = ViewOf(grid);
  CheckRow(grid, row, v.ViewData().RowCount());
  cxGridDBColumn& c = ViewColumn(grid, v, column);
  if (c.Properties().Kind != ColumnEditor::CheckBox)
    throw EUserAction("cannot toggle " + NameOf(grid) + " column " + column + ": it is no check box");
  if (!v.CanEditCell(c)) throw EUserAction("cannot toggle " + NameOf(grid) + " column " + column + ": it is read-only");
  Act(grid, f, [&] {
    v.SetFocusedRowIndex(row - 1);
    v.ToggleCell(c);
  });
}

void GridUser::Choose(Control& control, const std::string& item) {
  Form& f = Reachable(control, "choose in");
  auto has = [&](const std::vector<std::string>& items) {
    if (std::find(items.begin(), items.end(), item) == items.end())
      throw EUserAction("cannot choose in " + NameOf(control) + ": it has no item \"" + item + "\"");
  };
  if (auto* l = dynamic_cast<DBLookupComboBox*>(&control)) has(l->ListItems());
  if (auto* cl = dynamic_cast<cxDBLookupComboBox*>(&control)) has(cl->ListItems());
  if (auto* rg = dynamic_cast<cxCustomRadioGroup*>(&control)) {
    std::vector<std::string> items;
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
    throw EUserAction("cannot choose in " + NameOf(control) + ": use ui::User::Choose");
  }
}

}  // namespace ui
