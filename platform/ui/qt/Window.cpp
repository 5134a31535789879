// A model's window as a top-level FormWindow: its frame and title, size and place on the screen,
// and what a person does to the frame (close box, resize, activation).

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

// Builds the top-level window of a form once and then keeps window and model in step in both
// directions. EnsureWindow returns the Win already there, or makes one, registers its node,
// applies the form's properties and children while syncing is on, and hooks up the frame's
// callbacks last. From model to screen, ApplyForm sends a changed property to ApplyFormStyle,
// ApplyFormGeometry or the widget itself. From screen to model, the callbacks go through the user
// object or TakeClientSize. The syncing state separates the two, so a resize made by this code is
// not taken for a person's.
Win* QtPresenter::Impl::EnsureWindow(Form& form) {
  if (Win* w = WinOf(form)) return w;
  auto owned = std::make_unique<Win>();
  Win* w = owned.get();
  wins.push_back(std::move(owned));
  w->form = &form;
  auto* top = new FormWindow();
  w->top = top;
  Node& n = nodes[&form];
  n.control = &form;
  n.win = w;
  n.kind = &kFormKind;
  n.widget = top;
  n.client = top->Client();
  n.focus = top;
  ++w->nodes;
  Own(top, n);
  Own(top->Client(), n);
  {
    Syncing s(*this);
    ApplyFormStyle(*w);
    Apply(n, Prop::Color);
    Apply(n, Prop::Font);
    Apply(n, Prop::Caption);
    if (form.Menu()) BuildMenuBar(*w);
    BuildChildren(form, n);
    ApplyFormGeometry(*w);
  }
  Layout(n, true);
  // The callbacks can fire after the form is gone, so they hold it through a guard that is tested
  // first.
  rtl::Guarded<Form> g(&form);
  top->OnCloseBox = [this, g] {
    if (!g) return;
    Person([&] { user.CloseWindow(*g); });
  };
  top->OnResized = [this, g, w](bool spontaneous) {
    if (!g || !w->top || !Find(g.get())) return;
    // A person resized the window, or the window manager maximised it.
    if ((spontaneous || w->top->isMaximized()) && syncing == 0) TakeClientSize(*g);
    else if (Node* fn = Find(g.get())) Layout(*fn);
  };
  top->OnActivated = [this, g] {
    if (!g || syncing) return;
    Person([&] { user.ActivateWindow(*g); });
    // Activation runs the program's own handlers, which may free the form, so the guard is tested
    // again.
    if (g) SyncFocus(*g);
  };
  return w;
}

// Carries the window's client size back into the form and leaves Left and Top as they are. A
// 400x300 form dragged until its client area is 500x300 gets SetBounds with 500 and 300; an
// unchanged size sets nothing and only lays out again.
void QtPresenter::Impl::TakeClientSize(Form& form) {
  Win* w = WinOf(form);
  if (!w || !w->top) return;
  rtl::Guarded<Form> g(&form);
  const QSize client = w->top->Client()->size();
  if (client.width() != form.Width() || client.height() != form.Height())
    Person([&] { App().Protect(&form, [&] { form.SetBounds(form.Left(), form.Top(), client.width(), client.height()); }); });
  if (g)
    if (Node* n = Find(g.get())) Layout(*n);
}

void QtPresenter::Impl::ApplyFormGeometry(Win& w) {
  Form& f = *w.form;
  FormWindow* top = w.top;
  if (!top) return;
  Syncing s(*this);
  // The form's height covers the client area alone, so the bar is added: height 300 with a bar of
  // 24 makes a window 324 high.
  QSize size(f.Width(), f.Height() + top->BarHeight());
  bool fixed = f.GetBorderStyle() != BorderStyle::Sizeable && f.GetBorderStyle() != BorderStyle::SizeToolWin;
  if (fixed) top->setFixedSize(size);
  else {
    // setFixedSize leaves its size behind as both minimum and maximum. Without lifting them,
    // resize would be held to the old size.
    top->setMinimumSize(0, 0);
    top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    top->resize(size);
  }
  top->Arrange();  // a hidden window hears of its size only when shown
  QPoint at(f.Left(), f.Top());
  QRect area;
  if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  switch (f.Position()) {
    case FormPosition::ScreenCenter:
    case FormPosition::DesktopCenter:
      // For an area of 1920x1040 at the origin the centre is (959, 519), so a 400x324 window goes
      // to (759, 357). Without a valid area the form's own Left and Top stand.
      if (area.isValid()) at = area.center() - QPoint(size.width() / 2, size.height() / 2);
      break;
    case FormPosition::MainFormCenter:
    case FormPosition::OwnerFormCenter: {
      QWidget* over = QApplication::activeWindow();
      QRect r = over && over != top ? over->geometry() : area;
      if (r.isValid()) at = r.center() - QPoint(size.width() / 2, size.height() / 2);
      break;
    }
    default: break;
  }
  // For these two positions the window is not moved, which leaves its place to the platform.
  if (f.Position() != FormPosition::Default && f.Position() != FormPosition::DefaultPosOnly) top->move(at);
}

void QtPresenter::Impl::ApplyFormStyle(Win& w) {
  Form& f = *w.form;
  FormWindow* top = w.top;
  Qt::WindowFlags flags = Qt::Window;
  switch (f.GetBorderStyle()) {
    case BorderStyle::None: flags |= Qt::FramelessWindowHint; break;
    case BorderStyle::ToolWindow:
    // Assigned rather than added, because Qt::Tool and Qt::Dialog already contain the Qt::Window
    // bit.
    case BorderStyle::SizeToolWin: flags = Qt::Tool; break;
    case BorderStyle::Dialog: flags = Qt::Dialog; break;
    default: break;
  }
  if (f.GetBorderStyle() != BorderStyle::None) {
    // CustomizeWindowHint switches off the default frame buttons, so the icons tested below decide
    // which ones appear.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    BorderIcons icons = f.GetBorderIcons();
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((icons & biMinimize) && f.GetBorderStyle() != BorderStyle::Dialog) flags |= Qt::WindowMinimizeButtonHint;
    if ((icons & biMaximize) && f.GetBorderStyle() == BorderStyle::Sizeable) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (f.GetFormStyle() == FormStyle::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  // setWindowFlags hides the window, so it is called only on a real change, and visibility is read
  // beforehand to show the window again.
  if (top->windowFlags() != flags) {
    bool shown = top->isVisible();
    top->setWindowFlags(flags);
    if (shown) top->show();
  }
  // The show calls below would bring up a hidden window, so the state is applied only to one
  // already visible.
  if (top->isVisible()) {
    switch (f.GetWindowState()) {
      case WindowState::Minimized: top->showMinimized(); break;
      case WindowState::Maximized: top->showMaximized(); break;
      case WindowState::Normal:
        if (top->isMinimized() || top->isMaximized()) top->showNormal();
        break;
    }
  }
}

namespace {

// A window inside another control shows as a plain widget.
void CreateForm(Impl&, Node& n, QWidget* parent) { n.widget = new QWidget(parent); }

// The result tells whether the property was dealt with here; font, enabled state, hint and cursor
// are answered with false.
bool ApplyForm(Impl& p, Node& n, Prop what) {
  Win& w = *n.win;
  switch (what) {
    case Prop::Caption: n.widget->setWindowTitle(Q(n.control->Caption())); return true;
    case Prop::Bounds:
      // The window takes its new size first, so that the layout works with the new client area.
      p.ApplyFormGeometry(w);
      p.Layout(n);
      return true;
    case Prop::Color: {
      QPalette pal = n.widget->palette();
      pal.setColor(QPalette::Window, ToQColor(n.control->GetColor()));
      pal.setColor(QPalette::Button, ToQColor(clBtnFace));
      // Disabled captions in the system's grey text, which reads on a button face as the style's
      // pale grey does not.
      for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, r, ToQColor(clGrayText));
      n.widget->setPalette(pal);
      n.widget->setAutoFillBackground(true);
      return true;
    }
    case Prop::Style: p.ApplyFormStyle(w); return true;
    case Prop::Other: p.BuildMenuBar(w); return true;
    case Prop::Font:
    case Prop::Enabled:
    case Prop::Hint:
    case Prop::Cursor: return false;
    default: return true;  // shown and hidden by ShowForm and HideForm
  }
}

}  // namespace

// EnsureWindow makes the FormWindow itself and sets this kind on its node without going through
// create.
const KindOps kFormKind{.create = CreateForm, .apply = ApplyForm};

}  // namespace ui::qt
