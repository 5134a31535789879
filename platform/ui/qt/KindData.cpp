// The data-aware lists: grids as a table over the model's rows (QtGrid.h), lookup combos, and the
// editor pack's check box and radio group; a person's action on a grid goes through ui::GridUser.

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridPicks.h"
#include "platform/ui/qt/QtGrid.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

// The model's own step for a grid's cell editor (Enter, Esc, typing on in the open editor).
void OnCellEditor(Control& grid, bool post) {
  auto& g = static_cast<GridControl&>(grid);
  // Both calls run inside Protect, so a value the editor refuses is dealt with there and
  // GridAction still goes on to show the model's state again.
  App().Protect(&grid, [&] { post ? g.PostEditor() : g.CancelEditor(); });
}

// A click focuses the cell's column too (the row went through ui::GridUser).
void FocusColumn(Control& grid, int shown) {
  App().Protect(&grid, [&] { static_cast<GridControl&>(grid).FocusShownColumn(shown); });
}

// ---- grid

void SyncGrid(Impl& p, Node& n) {
  // While this scope lasts p.syncing is set, and GridAction returns at once on it. Without it,
  // signals the table sends during its own refresh would come back as a person's actions.
  Impl::Syncing s(p);
  static_cast<GridWidget*>(n.widget.data())->Sync();
}

// What a person does on the grid runs guarded, then the table shows the model's state again (a
// refusal included).
void GridAction(Impl& p, Control* grid, const std::function<void(Control&)>& action) {
  // The action may destroy the grid, for example by closing its form, so the pointer is held
  // guarded and tested again after Finish.
  rtl::Guarded<Control> g(grid);
  if (!g || p.syncing) return;
  p.Person([&] { action(*g); });
  p.Finish();
  if (!g) return;
  // The node is looked up afresh rather than passed in, because the action may have removed it or
  // taken its widget away.
  if (Node* n = p.Find(g.get()); n && n->widget) SyncGrid(p, *n);
  if (Form* f = g->GetParentForm()) p.SyncFocus(*f);
}

// Ties each of the widget's callbacks to one guarded step on the model. The table counts rows from
// 0, while gridUser and PickRow count from 1: a click on table row 4 becomes SelectRow(c, 5).
// Columns arrive as positions among the shown ones and are turned into keys, except for
// FocusColumn, which takes the position itself.
void CreateGrid(Impl& p, Node& n, QWidget* parent) {
  auto* w = new GridWidget(parent, static_cast<GridControl&>(*n.control));
  n.widget = w;
  n.focus = w->Table();
  // In a Qt item view the mouse events arrive at the viewport, not at the table, so the viewport
  // has to be tied to the node as well.
  p.Own(w->Table()->viewport(), n);
  Control* grid = n.control;
  // Reads the shown columns at the moment of the event, so it follows a changed layout. A position
  // outside them makes at() throw; the calls sit inside the action, so that happens within the
  // guarded run.
  auto key = [w](int column) { return w->Shown().columns.at(static_cast<size_t>(column)).key; };
  // Row first, then column, both in one action: the table is synced once, after the two steps, and
  // never shows the new row with the old column.
  w->OnCellClicked = [&p, grid](int row, int column) {
    GridAction(p, grid, [&](Control& c) {
      p.gridUser.SelectRow(c, row + 1);
      FocusColumn(c, column);
    });
  };
  // Differs from a plain click only in how the row is taken: PickRow gets the through flag, where
  // SelectRow has no such choice.
  w->OnRowPicked = [&p, grid](int row, int column, bool through) {
    GridAction(p, grid, [&](Control& c) {
      PickRow(c, row + 1, through);
      FocusColumn(c, column);
    });
  };
  w->OnHeaderClicked = [&p, grid, key](int column) {
    GridAction(p, grid, [&](Control& c) { p.gridUser.ClickHeader(c, key(column)); });
  };
  w->OnColumnResized = [&p, grid, key](int column, int width) {
    GridAction(p, grid, [&](Control& c) { p.gridUser.ResizeColumn(c, key(column), width); });
  };
  w->OnCheckClicked = [&p, grid, key](int row, int column) {
    GridAction(p, grid, [&](Control& c) { p.gridUser.ToggleCell(c, row + 1, key(column)); });
  };
  w->OnButtonClicked = [&p, grid, key](int row, int column) {
    GridAction(p, grid, [&](Control& c) { p.gridUser.ClickCellButton(c, row + 1, key(column)); });
  };
  w->OnTyped = [&p, grid, key, w](int row, int column, const std::string& text) {
    GridAction(p, grid, [&](Control& c) {
      // Typing on in the open editor is the editor's; the first character is a person's step.
      auto& g = static_cast<GridControl&>(c);
      // TypeOn wants the model's column index and the row from 0, unlike TypeCell below, which
      // wants the key and the row from 1. For table row 2 the calls get 2 and 3.
      const int index = w->Shown().columns.at(static_cast<size_t>(column)).index;
      bool typedOn = true;  // a refusal of the editor is its own: no fresh start
      // Three outcomes: TypeOn returns true and the text is taken; it returns false and TypeCell
      // starts with the same text; or it throws, typedOn keeps its true and TypeCell is not
      // called.
      App().Protect(&c, [&] { typedOn = g.TypeOn(row, index, text); });
      if (!typedOn) p.gridUser.TypeCell(c, row + 1, key(column), text);
    });
  };
  // Post and cancel go through GridAction like a click does, so after a refused post the table is
  // synced with whatever the model kept.
  w->OnPost = [&p, grid] { GridAction(p, grid, [](Control& c) { OnCellEditor(c, true); }); };
  w->OnCancel = [&p, grid] { GridAction(p, grid, [](Control& c) { OnCellEditor(c, false); }); };
}

// The grid's rows and columns are shown again by the GridChanged that follows every such change;
// its read-only state shows in the frame.
bool ApplyGrid(Impl& p, Node& n, Prop what) {
  // False hands the change back as not dealt with here; only the read-only state needs a sync from
  // this side.
  if (what != Prop::ReadOnly) return false;
  SyncGrid(p, n);
  return true;
}

// Asked of the widget at each call, where n.focus stays the table set at creation.
QWidget* GridFocus(Impl&, Node& n) { return static_cast<GridWidget*>(n.widget.data())->FocusWidget(); }

// A character typed on the table opens the focused cell's editor with it.
bool GridKeyPress(Impl&, Node& n, QKeyEvent* ke) {
  // The order matters: the empty test protects at(0), and StartTyping, which has an effect, runs
  // only when the rest has passed. Arrow keys bring no text, Enter and Esc bring unprintable
  // characters, and Ctrl or Alt combinations are left to others. So "a" opens the editor, Ctrl+C
  // does not.
  return !ke->text().isEmpty() && ke->text().at(0).isPrint() &&
         !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
         static_cast<GridWidget*>(n.widget.data())->StartTyping(ke->text());
}

// ---- lookup combo

bool ApplyLookup(Impl& p, Node& n, Prop what) {
  // Any of these four properties leads to the same full refresh of items, chosen index and
  // read-only state, so the three cannot drift apart.
  switch (what) {
    case Prop::Caption:
    case Prop::ReadOnly:
    case Prop::Items:
    case Prop::ItemIndex: break;
    default: return false;
  }
  Impl::Syncing s(p);
  auto* w = static_cast<LookupCombo*>(n.widget.data());
  std::vector<std::string> items;
  bool readOnly = false;
  // The two lookup classes are asked separately for the same two things. A control of neither
  // class would leave the list empty and the combo writable.
  if (auto* l = dynamic_cast<DBLookupComboBox*>(n.control)) {
    items = l->ListItems();
    readOnly = !l->CanChoose();
  } else if (auto* cl = dynamic_cast<cxDBLookupComboBox*>(n.control)) {
    items = cl->ListItems();
    readOnly = !cl->CanChoose();
  }
  QStringList list, shown;
  for (const auto& i : items) list << Q(i);
  for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
  // The list is refilled only when it differs, since clear() also drops the current index.
  if (list != shown) {
    w->clear();
    w->addItems(list);
  }
  // The chosen item is found by the control's text, not by a stored index. With items "A" and "B",
  // text "B" gives 1; a text not in the list gives -1, which shows no choice; of equal items the
  // first is taken.
  w->setCurrentIndex(static_cast<int>(list.indexOf(Q(n.control->Text()))));
  w->SetReadOnly(readOnly);
  return true;
}

void CreateLookup(Impl& p, Node& n, QWidget* parent) {
  auto* w = new LookupCombo(parent);
  // At least one line stays visible, even for a DropDownRows of 0. A cxDBLookupComboBox does not
  // pass this cast and keeps Qt's default.
  if (auto* l = dynamic_cast<DBLookupComboBox*>(n.control)) w->setMaxVisibleItems(std::max(1, l->DropDownRows()));
  n.widget = n.focus = w;
  p.ChooseOnActivated(w, *n.control);
}

// ---- the editor pack's check box and radio group

void CreateEditorCheck(Impl& p, Node& n, QWidget* parent) {
  auto* w = new CheckBoxWidget(parent);
  // Tab reaches the box, but a mouse click does not move the focus to it.
  w->setFocusPolicy(Qt::TabFocus);
  n.widget = n.focus = w;
  // Qt sends clicked for a press of the box but not for setCheckState, so ApplyEditorCheck cannot
  // set off another click. The control is held guarded because it may go before its widget.
  QObject::connect(w, &QCheckBox::clicked, w, [&p, g = rtl::Guarded<Control>(n.control)] {
    p.FromPerson(g, [&](Control& c) { p.user.Click(c); });
  });
}

bool ApplyEditorCheck(Impl& p, Node& n, Prop what) {
  auto* cb = static_cast<QCheckBox*>(n.widget.data());
  switch (what) {
    case Prop::Caption: cb->setText(Q(n.control->Caption())); return true;
    case Prop::Checked:
    case Prop::Down: {
      Impl::Syncing s(p);
      auto* m = static_cast<cxDBCheckBox*>(n.control);
      // The third state is allowed only while the model is grayed. Otherwise a person's click
      // could step the box into the partial state by itself.
      cb->setTristate(m->State() == CheckBoxState::Grayed);
      cb->setCheckState(m->State() == CheckBoxState::Checked   ? Qt::Checked
                        : m->State() == CheckBoxState::Grayed ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
      return true;
    }
    default: return false;
  }
}

void CreateEditorRadio(Impl&, Node& n, QWidget* parent) {
  auto* w = new GroupBoxWidget(parent);
  w->setFocusPolicy(Qt::TabFocus);
  // This layout becomes box->layout(), which ShowEditorRadio uses without a test, so it must exist
  // before the first items are shown.
  new QVBoxLayout(w);
  n.widget = n.focus = w;
}

// Makes the buttons match the model's items, then checks the one at ItemIndex. Without rebuild the
// buttons are kept as long as their number fits: three buttons for four items are made anew, but a
// renamed item would go unnoticed, which is why a change of Items passes true.
void ShowEditorRadio(Impl& p, Node& n, bool rebuild) {
  Impl::Syncing s(p);
  auto* box = static_cast<QGroupBox*>(n.widget.data());
  auto& m = *static_cast<cxCustomRadioGroup*>(n.control);
  QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  if (rebuild || buttons.size() != m.Items().Count()) {
    // This can run while a clicked handler of one of these buttons is still on the stack, through
    // the call at the end of that handler.
    for (QRadioButton* b : buttons) p.DisposeWidget(b);
    buttons.clear();
    rtl::Guarded<Control> g(n.control);
    for (int i = 0; i < m.Items().Count(); ++i) {
      auto* b = new RadioButtonWidget(Q(m.Items()[i]), box);
      b->setAutoExclusive(false);  // the model unchecks the others
      b->setFocusPolicy(Qt::NoFocus);
      box->layout()->addWidget(b);
      b->show();
      // The choice is made by text, so the handler keeps its own copy of the item as StripHotkey
      // returns it, while the label shows the item's full text.
      std::string item = StripHotkey(m.Items()[i]);
      QObject::connect(b, &QRadioButton::clicked, b, [&p, g, item] {
        if (p.syncing || !g) return;
        Control* target = g.get();
        p.Person([&] { p.user.Choose(*target, item); });
        // Qt has already toggled the clicked button, and with exclusivity off a click on the
        // checked one even unchecks it. Showing the model's index again corrects both, and a
        // refused choice too. The group may be gone by now, hence the second test of g.
        if (Node* rn = g ? p.Find(g.get()) : nullptr) ShowEditorRadio(p, *rn, false);
      });
      buttons.push_back(b);
    }
  }
  // With ItemIndex 1 of three buttons the result is off, on, off; with -1 none is checked.
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) buttons[i]->setChecked(i == m.ItemIndex());
}

bool ApplyEditorRadio(Impl& p, Node& n, Prop what) {
  switch (what) {
    case Prop::Caption: static_cast<QGroupBox*>(n.widget.data())->setTitle(Q(n.control->Caption())); return true;
    case Prop::Items: ShowEditorRadio(p, n, true); return true;
    case Prop::ItemIndex: ShowEditorRadio(p, n, false); return true;
    default: return false;
  }
}

}  // namespace

const KindOps kGridKind{.create = CreateGrid,
                        .apply = ApplyGrid,
                        .focus = GridFocus,
                        .keyPress = GridKeyPress,
                        .clicksBySignal = true};
const KindOps kLookupKind{.create = CreateLookup, .apply = ApplyLookup, .clicksBySignal = true};
const KindOps kEditorCheckKind{.create = CreateEditorCheck, .apply = ApplyEditorCheck, .clicksBySignal = true};
const KindOps kEditorRadioKind{.create = CreateEditorRadio, .apply = ApplyEditorRadio, .clicksBySignal = true};

// ---- the grid's notices

void QtPresenter::GridChanged(Control& grid, cxCustomGridView*, GridChange what) {
  if (grid.Destroying()) return;
  Node* n = d_->Find(&grid);
  // The kind is compared before the cast below, because only nodes of kGridKind are known to hold
  // a GridWidget. A notice for a grid that has no widget is dropped.
  if (!n || n->kind != &kGridKind || !n->widget) return;
  Impl::Syncing s(*d_);
  auto* w = static_cast<GridWidget*>(n->widget.data());
  switch (what) {
    case GridChange::Layout:
    case GridChange::Rows:
    case GridChange::Sort: w->Reload(); break;
    case GridChange::Editing: {
      int row = w->Shown().focusedRow;  // the cell under the editor shows the field again
      // Only the focused row is refreshed. A negative focusedRow means there is none, so the
      // general Sync is used instead.
      if (row >= 0) w->RowsChanged(row, row);
      else w->Sync();
      break;
    }
    case GridChange::Focus:
    case GridChange::Footer: w->Sync(); break;
  }
}

void QtPresenter::GridRowsChanged(Control& grid, cxCustomGridView*, int first, int last,
                                  const std::vector<int>& columns) {
  if (grid.Destroying()) return;
  Node* n = d_->Find(&grid);
  if (!n || n->kind != &kGridKind || !n->widget) return;
  Impl::Syncing s(*d_);
  // The limits and the columns go on unchanged, so the model and the widget must count rows the
  // same way here.
  static_cast<GridWidget*>(n->widget.data())->RowsChanged(first, last, columns);
}

}  // namespace ui::qt
