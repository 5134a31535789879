// The model's menus as Qt menus: a window's main menu as its menu bar (kept in step with the
// items as they change) and popup menus built for the moment they show.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

void QtPresenter::Impl::ApplyAction(QAction* a, MenuItem& item) {
  QString text = Q(item.Caption());
  // The shortcut is shown in the menu's shortcut column only: the model's key dispatch runs it.
  if (item.ShortCut() != scNone) text += QLatin1Char('\t') + Q(ShortCutToText(item.ShortCut()));
  a->setText(text);
  a->setVisible(item.Visible());
  a->setEnabled(item.Enabled());
  a->setCheckable(item.Checked() || item.AutoCheck() || item.RadioItem());
  a->setChecked(item.Checked());
  a->setStatusTip(Q(item.Hint()));
}

QAction* QtPresenter::Impl::MakeAction(QWidget* menu, MenuItem* item, Win* w, bool track) {
  QAction* a = nullptr;
  QMenu* sub = nullptr;
  if (item->IsLine()) {
    a = new QAction(menu);
    a->setSeparator(true);
    a->setVisible(item->Visible());
    menu->addAction(a);
  } else if (item->Count() > 0) {
    sub = new QMenu(menu);
    a = sub->menuAction();
    ApplyAction(a, *item);
    menu->addAction(a);
    FillMenu(sub, item, w, track);
  } else {
    a = new QAction(menu);
    ApplyAction(a, *item);
    menu->addAction(a);
    rtl::Guarded<MenuItem> g(item);
    bool popup = !track;
    QObject::connect(a, &QAction::triggered, a, [this, g, popup] {
      if (syncing || !g) return;
      MenuItem* target = g.get();
      Person([&] {
        if (popup) {
          // OnPopup already ran when the menu opened.
          if (target->IsReachable()) App().Protect(target, [&] { target->Click(); });
        } else {
          user.Click(*target);
        }
      });
      if (g) {
        auto it = menus.find(g.get());
        if (it != menus.end() && it->second.action) ApplyAction(it->second.action, *g);
      }
      Finish();
    });
  }
  if (track) {
    MenuEntry& e = menus[item];
    e.win = w;
    e.action = a;
    e.menu = sub;
  }
  return a;
}

void QtPresenter::Impl::FillMenu(QWidget* menu, MenuItem* parent, Win* w, bool track) {
  std::vector<MenuItem*> built;
  for (int i = 0; i < parent->Count(); ++i) {
    MenuItem* item = parent->Items(i);
    MakeAction(menu, item, w, track);
    built.push_back(item);
  }
  if (track) {
    MenuEntry& e = menus[parent];
    e.win = w;
    e.built = std::move(built);
    if (auto* m = qobject_cast<QMenu*>(menu)) e.menu = m;
  }
}

void QtPresenter::Impl::ForgetMenus(Win* w) {
  for (auto it = menus.begin(); it != menus.end();) {
    if (it->second.win == w) it = menus.erase(it);
    else ++it;
  }
}

void QtPresenter::Impl::BuildMenuBar(Win& w) {
  if (!w.top) return;
  Syncing s(*this);
  ForgetMenus(&w);
  MainMenu* mm = w.form->Menu();
  if (!mm) {
    w.top->SetBar(nullptr);
  } else {
    auto* bar = new QMenuBar();
    bar->setNativeMenuBar(false);
    w.top->SetBar(bar);
    FillMenu(bar, mm->Items(), &w, true);
  }
  ApplyFormGeometry(w);
}

void QtPresenter::Impl::ShowPopup(PopupMenu& pm, const QPoint& at, Form& form) {
  rtl::Guarded<PopupMenu> g(&pm);
  Person([&] {
    if (!App().Screen().IsReachable(&form)) throw EUserAction("not reachable");
    App().Protect(&pm, [&] { pm.Popup(); });
  });
  if (!g) return;
  Win* w = WinOf(form);
  // Without a parent: a handler of the chosen item may free the window while the menu runs.
  QPointer<QMenu> menu = new QMenu();
  {
    Syncing s(*this);
    FillMenu(menu, g->Items(), w, false);
  }
  if (!menu->isEmpty()) menu->exec(at);
  if (menu) menu->deleteLater();
}

void QtPresenter::MenuChanged(MenuItem& item) {
  auto it = d_->menus.find(&item);
  if (it == d_->menus.end()) return;
  MenuEntry& e = it->second;
  if (e.win && e.win->form->Destroying()) return;
  if (e.action && !item.Destroying()) {
    Impl::Syncing s(*d_);
    if (item.IsLine()) e.action->setVisible(item.Visible());
    else d_->ApplyAction(e.action, item);
  }
  // Items added, removed or moved: that menu is built again.
  std::vector<MenuItem*> now;
  for (int i = 0; i < item.Count(); ++i) now.push_back(item.Items(i));
  bool hasItems = !now.empty();
  if (now == e.built) return;
  Win* w = e.win;
  if (!w) return;
  if (item.Parent() == nullptr || !e.menu || !hasItems || e.built.empty()) {
    d_->BuildMenuBar(*w);  // the bar itself, or an item that gains or loses its sub-menu
    return;
  }
  QPointer<QMenu> menu = e.menu;
  Impl::Syncing s(*d_);
  for (MenuItem* old : e.built) d_->menus.erase(old);
  menu->clear();
  d_->FillMenu(menu, &item, w, true);
}

}  // namespace ui::qt
