// Combo boxes and list boxes: the items and the chosen one come from the model; a person's pick is
// a choice by the item's text, and typing in a combo's edit part goes to the model's key dispatch.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

QStringList ToList(const rtl::StringList& items) {
  QStringList list;
  list.reserve(items.Count());
  for (const auto& l : items.Lines()) list << Q(l);
  return list;
}

// ---- combo box

void ApplyComboSelection(Impl& p, Node& n) {
  // The control held in p.echo is left alone, so its edit part keeps the caret and selection it
  // has.
  if (n.control == p.echo) return;
  auto* m = static_cast<CustomComboBox*>(n.control);
  QLineEdit* le = static_cast<QComboBox*>(n.widget.data())->lineEdit();
  // A combo that is not editable has no edit part and so nothing to select in.
  if (!le) return;
  Impl::Syncing s(p);
  if (m->SelLength() > 0) le->setSelection(m->SelStart(), m->SelLength());
  else le->setCursorPosition(m->SelStart());
}

void ApplyComboIndex(Impl& p, Node& n) {
  Impl::Syncing s(p);
  auto* m = static_cast<CustomComboBox*>(n.control);
  auto* cb = static_cast<QComboBox*>(n.widget.data());
  // Index first, text second: in an editable combo setCurrentIndex also overwrites the edit text.
  // With ItemIndex -1 and text "Ab" it empties the edit, and the next line puts "Ab" back. The
  // comparisons spare an unchanged edit, whose caret setEditText would move to the end.
  if (cb->currentIndex() != m->ItemIndex()) cb->setCurrentIndex(m->ItemIndex());
  if (cb->isEditable() && cb->currentText() != Q(m->Text())) cb->setEditText(Q(m->Text()));
}

void CreateCombo(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QComboBox(parent);
  // Qt would otherwise add a typed text to the list on Enter, and the list would no longer match
  // the model's items.
  w->setInsertPolicy(QComboBox::NoInsert);
  n.widget = n.focus = w;
  p.ChooseOnActivated(w, *n.control);
}

bool ApplyCombo(Impl& p, Node& n, Prop what) {
  auto& m = static_cast<CustomComboBox&>(*n.control);
  auto* cb = static_cast<QComboBox*>(n.widget.data());
  switch (what) {
    case Prop::Style: {
      bool editable = m.Style() != ComboBoxStyle::DropDownList;
      // Only a real change goes in, because switching editable makes or destroys the line edit.
      if (cb->isEditable() != editable) {
        // Must come before setEditable(false), which destroys the line edit that is still tied to
        // the node.
        if (cb->lineEdit()) p.Disown(cb->lineEdit());
        cb->setEditable(editable);
        if (QLineEdit* le = cb->lineEdit()) {
          // Each switch to editable brings a new line edit, so it has to be tied and connected
          // again every time.
          p.Own(le, n);
          p.ConnectLineEdit(le, m);
        }
        ApplyComboIndex(p, n);
      }
      cb->setMaxVisibleItems(std::max(1, m.DropDownCount()));
      return true;
    }
    case Prop::Caption:
      if (cb->isEditable() && cb->currentText() != Q(m.Text())) {
        cb->setEditText(Q(m.Text()));
        // setEditText leaves the caret at the end, so the model's caret or selection is put back
        // after it.
        ApplyComboSelection(p, n);
      }
      return true;
    case Prop::Items: {
      Impl::Syncing s(p);
      QStringList list = ToList(m.Items());
      QStringList shown;
      for (int i = 0; i < cb->count(); ++i) shown << cb->itemText(i);
      // An unchanged list is not refilled, since clear() would drop the index and the edit text.
      // Both are restored after the refill by ApplyComboIndex.
      if (shown != list) {
        cb->clear();
        cb->addItems(list);
      }
      ApplyComboIndex(p, n);
      return true;
    }
    case Prop::ItemIndex: ApplyComboIndex(p, n); return true;
    case Prop::Selection: ApplyComboSelection(p, n); return true;
    case Prop::Color: p.PaintBase(n, n.widget); return true;
    default: return false;
  }
}

// True leaves the key to the Qt widget. Alt+Down and F4 pass for every style, the clipboard and
// undo keys only when there is an edit part.
bool ComboPassesNatively(const Node& n, const KeyStroke& ks) {
  auto* m = static_cast<CustomComboBox*>(n.control);
  if ((ks.Key == VK_DOWN && (ks.Shift & ssAlt)) || ks.Key == VK_F4) return true;  // opens the list
  if (m->Style() == ComboBoxStyle::DropDownList) return false;
  // The model types into the text; the clipboard keys of the edit part are the widget's, and what
  // they change comes back to the model as typed text.
  switch (ks.Key) {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    // Ctrl+V passes, a plain V and Ctrl+Alt+V do not. Shift is not looked at, so Ctrl+Shift+Z
    // passes too.
    case 'Z': return (ks.Shift & ssCtrl) && !(ks.Shift & ssAlt);
    default: return false;
  }
}

// ---- list box

void ApplyListIndex(Impl& p, Node& n) {
  Impl::Syncing s(p);
  auto* lw = static_cast<QListWidget*>(n.widget.data());
  int index = static_cast<CustomListBox*>(n.control)->ItemIndex();
  // An ItemIndex of -1 takes the current row away, so the list shows no choice.
  if (lw->currentRow() != index) lw->setCurrentRow(index);
}

void CreateListBox(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QListWidget(parent);
  n.widget = n.focus = w;
  // Mouse events of a list widget arrive at its viewport, so that is tied to the node too.
  p.Own(w->viewport(), n);
  rtl::Guarded<Control> g(n.control);
  QObject::connect(w, &QListWidget::itemClicked, w, [&p, g](QListWidgetItem* item) {
    if (!item) return;
    // The text is copied before the model acts, because the choice may lead to a refill of the
    // list, which deletes the item.
    QString text = item->text();
    p.FromPerson(g, [&](Control& c) { p.user.Choose(c, S(text)); });
  });
}

bool ApplyListBox(Impl& p, Node& n, Prop what) {
  switch (what) {
    case Prop::Items: {
      Impl::Syncing s(p);
      auto* lw = static_cast<QListWidget*>(n.widget.data());
      // The list is refilled without comparing, which loses the current row, so the model's index
      // is applied right after it.
      lw->clear();
      lw->addItems(ToList(static_cast<CustomListBox*>(n.control)->Items()));
      ApplyListIndex(p, n);
      return true;
    }
    case Prop::ItemIndex: ApplyListIndex(p, n); return true;
    case Prop::Color: p.PaintBase(n, n.widget); return true;
    default: return false;
  }
}

}  // namespace

// A person's pick in a combo's list is a choice by the item's text.
void QtPresenter::Impl::ChooseOnActivated(QComboBox* w, Control& c) {
  // Qt sends activated for a person's pick but not for setCurrentIndex, so showing the model's
  // index does not come back as a choice. Lookup combos use this too. The connection ends with the
  // widget, and the guard covers a control that goes first.
  QObject::connect(w, &QComboBox::activated, w, [this, g = rtl::Guarded<Control>(&c), w](int index) {
    // Read before the model acts, since its answer may refill the combo and give the index another
    // meaning.
    QString item = w->itemText(index);
    FromPerson(g, [&](Control& target) { user.Choose(target, S(item)); });
  });
}

const KindOps kComboKind{
    .create = CreateCombo, .apply = ApplyCombo, .passesNatively = ComboPassesNatively, .clicksBySignal = true};
const KindOps kListBoxKind{.create = CreateListBox, .apply = ApplyListBox, .clicksBySignal = true};

}  // namespace ui::qt
