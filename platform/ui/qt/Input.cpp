// Focus and input: the Qt focus follows the model's, a person's focus move, key, click, double
// click and context menu go to the model first (its dispatch order: shortcuts, key preview, key
// events), and a key the model leaves alone goes on to the widget only where the kind says so.

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/ui/Editors.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

QWidget* QtPresenter::Impl::FocusTarget(Node& n) {
  if (n.kind->focus)
    if (QWidget* w = n.kind->focus(*this, n)) return w;
  return n.focus ? n.focus : n.widget;
}

void QtPresenter::Impl::SyncFocus(Form& f) {
  Win* w = WinOf(f);
  if (!w || !w->top || !w->top->isVisible()) return;
  QWidget* target = nullptr;
  if (WinControl* fc = f.FocusedControl())
    if (Node* n = Find(fc)) target = FocusTarget(*n);
  if (!target) target = w->top;
  QWidget* current = w->top->focusWidget();
  if (current == target && (QApplication::focusWidget() == target || !w->top->isActiveWindow())) return;
  ++focusSync;
  target->setFocus(Qt::OtherFocusReason);
  --focusSync;
}

void QtPresenter::Impl::PersonFocus(Control& c) {
  Form* f = c.GetParentForm();
  auto* wc = dynamic_cast<WinControl*>(&c);
  if (!f || !wc) return;
  if (wc == f) {  // the window itself: the focus belongs where the model has it
    SyncFocus(*f);
    return;
  }
  WinControl* target = wc;
  if (auto* inner = dynamic_cast<InnerEdit*>(wc)) target = inner->Editor();
  else if (auto* gb = dynamic_cast<GroupButton*>(wc)) target = gb->Parent();
  rtl::Guarded<Form> g(f);
  if (!(f->Active() && f->FocusedControl() == target) && target->CanFocus()) {
    Person([&] { user.Focus(*target); });
    Finish();
  }
  // The model may have refused (an exit step that aborts): the widget focus goes back.
  if (g) SyncFocus(*g);
}

bool QtPresenter::Impl::PassesNatively(const Node& n, const KeyStroke& ks) const {
  return n.kind->passesNatively && n.kind->passesNatively(n, ks);
}

bool QtPresenter::Impl::MenuTakesAlt(Control& c, QKeyEvent* e) const {
  // Alt with the accelerator of a main menu entry opens that menu, when no control claims it.
  if (!(e->modifiers() & Qt::AltModifier) || (e->modifiers() & Qt::ControlModifier)) return false;
  Word vk = VirtualKeyOf(e->key(), false);
  if (vk < 'A' || vk > 'Z') return false;
  Form* f = c.GetParentForm();
  if (!f || !f->Menu()) return false;
  MenuItem* root = f->Menu()->Items();
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Visible() && AcceleratorOf(root->Items(i)->Caption()) == static_cast<Char>(vk)) return true;
  return false;
}

bool QtPresenter::Impl::HandleKey(Control& c, QObject* o, QKeyEvent* e) {
  if (e == passedKey && e->timestamp() == passedStamp) return false;  // on its way up to the parents
  KeyStroke ks = TranslateKey(e->key(), e->modifiers(), e->text());
  if (ks.Empty()) return false;
  Form* f = c.GetParentForm();
  Node* n = Find(&c);
  if (!f || !n) return false;
  bool native = PassesNatively(*n, ks);
  rtl::Guarded<Control> g(&c);
  rtl::Guarded<Form> gf(f);
  QPointer<QObject> alive(o);
  KeyResult result{true, 0};  // refused or raising: the widget does not get the key either
  if (ks.Key != 0) {
    Person([&] { result = user.Key(c, ks.Key, ks.Shift); });
  } else {
    Person([&] {
      if (!f->Visible() || !App().Screen().IsReachable(f)) return;
      App().Protect(f, [&] {
        App().Screen().SetActiveForm(f);
        result = f->DispatchChar(ks.Ch);
      });
    });
    Finish();
  }
  if (gf) SyncFocus(*gf);
  // A key the model's handlers took stays taken.
  if (native && !result.Consumed && g && alive) {
    // Only while the control still has the model's focus: a handler may have moved it on.
    WinControl* focused = gf ? gf->FocusedControl() : nullptr;
    if (focused && (focused == g.get() || focused->ContainsControl(g.get()))) {
      passedKey = e;
      passedStamp = e->timestamp();
      return false;
    }
  }
  return true;
}

bool QtPresenter::Impl::eventFilter(QObject* o, QEvent* e) {
  if (passive) return false;
  switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: break;
    default: return false;
  }
  auto it = owners.find(o);
  if (it == owners.end()) return false;
  Control* c = it->second.control;
  Node* n = Find(c);
  if (!n) return false;
  Depth d(*this);
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      // Every key goes to the model's dispatch first (its menus, its accelerators), so Qt's own
      // shortcuts stand back; only a main menu's Alt accelerator is left to the menu bar.
      auto* ke = static_cast<QKeyEvent*>(e);
      if (MenuTakesAlt(*c, ke)) return false;
      e->accept();
      return true;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (n->kind->keyPress && n->kind->keyPress(*this, *n, ke)) return true;
      return HandleKey(*c, o, ke);
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      return !(ke == passedKey || PassesNatively(*n, TranslateKey(ke->key(), ke->modifiers(), ke->text())));
    }
    case QEvent::FocusIn: {
      if (focusSync) return false;
      auto reason = static_cast<QFocusEvent*>(e)->reason();
      rtl::Guarded<Control> g(c);
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (Form* f = c->GetParentForm()) QTimer::singleShot(0, this, [this, gf = rtl::Guarded<Form>(f)] {
            if (gf) SyncFocus(*gf);
          });
        return false;
      }
      PersonFocus(*c);
      return false;
    }
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      for (Control* x = c; x; x = x->Parent())
        if (PopupMenu* pm = x->GetPopupMenu()) {
          if (Form* f = c->GetParentForm()) ShowPopup(*pm, ce->globalPos(), *f);
          return true;
        }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton || n->kind->clicksBySignal || !c->OnClick) return false;
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->rect().contains(me->position().toPoint())) return false;
      if (n->kind == &kFormKind && o != n->client) return false;
      Person([&] { user.Click(*c); });
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      if (!c->OnDblClick) return false;
      if (n->kind == &kFormKind && o != n->client) return false;
      Form* f = c->GetParentForm();
      if (!f || !App().Screen().IsReachable(f) || !c->IsShowing() || !c->IsEffectivelyEnabled()) return false;
      rtl::Guarded<Control> g(c);
      Person([&] { App().Protect(c, [&] { c->OnDblClick(c); }); });
      Finish();
      return !g;
    }
    default: return false;
  }
}

}  // namespace ui::qt
