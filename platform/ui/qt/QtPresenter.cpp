/*
 * Shows the model's forms and controls as Qt widgets and runs their modal loops and dialogs. A
 * node ties a control to its widget, a Win record ties a form to its top-level window, and owners
 * leads from a widget back to its control. After ShowForm, Changed applies one property at a time
 * under a Syncing guard, while a new parent means rebuilding the control's subtree. Depth is
 * raised while a dialog or timer tick runs, so widgets dropped meanwhile outlive the calls on the
 * stack. In unattended mode dialogs are answered as Esc would and shown windows are closed again.
 */
#include "platform/ui/qt/QtPresenter.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/rtl/Messages.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/ToolkitLanguage.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtLanguage.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

// Red sits in the lowest byte of the resolved colour and blue in the third, so the bytes are taken
// out one by one: 0xFF8000 becomes red 0, green 128, blue 255.
QColor ToQColor(Color c) {
  Color rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Cursors with no Qt shape of their own share the nearest one, and whatever is not listed,
// crDefault included, becomes the arrow.
Qt::CursorShape ShapeOf(Cursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Gives the horizontal flag alone; a caller that needs a vertical position has to add it.
Qt::Alignment AlignmentOf(Alignment a) {
  switch (a) {
    case Alignment::RightJustify: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

QtPresenter::Impl::~Impl() {
  for (auto& [t, q] : timers) delete q;
  timers.clear();
  // DestroyWindow erases from wins, so the loop walks a copy of the pointers instead of the
  // container itself.
  std::vector<Win*> all;
  for (auto& w : wins) all.push_back(w.get());
  // With depth at 0 DisposeWidget deletes at once. A deferred delete would need an event loop,
  // which may no longer run at this point.
  depth = 0;
  for (Win* w : all) DestroyWindow(w);
}

// Registers the widget under its control and window, and routes its events through this object's
// eventFilter. The window is kept too, so that DestroyWindow can drop the entries without visiting
// the nodes.
void QtPresenter::Impl::Own(QWidget* w, Node& n) {
  if (!w) return;
  owners[w] = Owner{n.control, n.win};
  w->installEventFilter(this);
}

// Has to run before the widget is deleted: owners is keyed by address, and a stale entry could
// later match a new widget that got the same address.
void QtPresenter::Impl::Disown(QWidget* w) {
  if (!w) return;
  owners.erase(w);
  w->removeEventFilter(this);
}

// A scroll area's viewport and a combo's line edit are widgets apart from the node's own, so they
// are dropped by name here. Dropping one that was never registered does no harm.
void QtPresenter::Impl::DisownNode(Node& n) {
  Disown(n.widget);
  Disown(n.focus);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(n.widget)) Disown(area->viewport());
  if (auto* combo = qobject_cast<QComboBox*>(n.widget); combo && combo->lineEdit()) Disown(combo->lineEdit());
}

// Hides first, because the deletion may wait for the event loop and the widget should leave the
// screen now.
void QtPresenter::Impl::DisposeWidget(QWidget* w) {
  if (!w) return;
  w->hide();
  if (depth > 0) w->deleteLater();  // we may be inside one of its own signals
  else delete w;
}

// ---------------------------------------------------------------- building

void QtPresenter::Impl::BuildChildren(WinControl& c, Node& n) {
  for (int i = 0; i < c.ControlCount(); ++i) Build(*c.Controls(i), n);
  // Runs after the loop over the children, so that the kind can work on them as a set. Changed
  // comes through here again when a control moves in, so the hook must bear being called more than
  // once.
  if (n.kind->childrenBuilt) n.kind->childrenBuilt(*this, n);
}

// Does nothing for a control that already has a node, which lets BuildChildren run again over a
// container and add just what is missing. A parent without a client widget has nowhere to put
// children, so the subtree is left out.
void QtPresenter::Impl::Build(Control& c, Node& parent) {
  if (Find(&c) || !parent.client) return;
  // The reference is still used while the children add their own nodes, so nodes must be a
  // container that does not move its elements on insertion.
  Node& n = nodes[&c];
  n.control = &c;
  n.win = parent.win;
  n.kind = &KindOf(c);
  // DestroyWindow stops its search when this count reaches 0, so each place that erases a node
  // must also take one off.
  ++n.win->nodes;
  CreateWidget(n, parent.client);
  ApplyAll(n);
  if (auto* wc = KindCast<WinControl*>(&c)) BuildChildren(*wc, n);
}

void QtPresenter::Impl::CreateWidget(Node& n, QWidget* parent) {
  n.kind->create(*this, n, parent);
  Own(n.widget, n);
  if (n.focus && n.focus != n.widget) Own(n.focus, n);
  // Qt shows children along with their parent unless they were hidden explicitly, hence the hide.
  // Conversely, a child added to a parent already on screen stays hidden until show is called on
  // it.
  if (!n.control->Visible()) n.widget->hide();
  else if (parent->isVisible()) n.widget->show();
}

// Brings a new widget to the control's state. Visibility was settled by CreateWidget and the
// bounds follow from Layout, so neither is in the list.
void QtPresenter::Impl::ApplyAll(Node& n) {
  Syncing s(*this);
  for (Prop p : {Prop::Style, Prop::Caption, Prop::Items, Prop::Checked, Prop::ReadOnly, Prop::Glyph, Prop::Picture,
                 Prop::Panels, Prop::Color, Prop::Font})
    Apply(n, p);
  Control& c = *n.control;
  // From here on just the departures from a fresh widget's defaults are written. A default cursor
  // is left unset because a Qt widget without a cursor of its own shows its parent's.
  if (!c.Enabled()) n.widget->setEnabled(false);
  if (!c.Hint().empty()) n.widget->setToolTip(Q(c.Hint()));
  if (c.GetCursor() != crDefault) n.widget->setCursor(ShapeOf(c.GetCursor()));
}

// The kind has the first word: when its apply returns true the property is done, otherwise the
// common handling below follows. Properties known to neither are ignored.
void QtPresenter::Impl::Apply(Node& n, Prop p) {
  if (!n.widget) return;
  if (n.kind->apply && n.kind->apply(*this, n, p)) return;
  Control& c = *n.control;
  switch (p) {
    case Prop::Visible: n.widget->setVisible(c.Visible()); break;
    case Prop::Enabled: n.widget->setEnabled(c.Enabled()); break;
    case Prop::Bounds: PlaceSelf(n); break;
    case Prop::Hint: n.widget->setToolTip(Q(c.Hint())); break;
    case Prop::Cursor: n.widget->setCursor(ShapeOf(c.GetCursor())); break;
    case Prop::Color: {
      // Containers paint their colour when it differs from what they sit on.
      Color below = c.Parent() ? c.Parent()->GetColor() : clBtnFace;
      PaintBackground(n, c.GetColor() != below, false);
      break;
    }
    case Prop::Font: ApplyFont(n); break;
    default: break;
  }
}

// With paint false a widget that never filled its background is left untouched, so it goes on
// inheriting its palette. One that did fill it gets the new colour in its palette and stops
// filling.
void QtPresenter::Impl::PaintBackground(Node& n, bool paint, bool buttonFace) {
  QWidget* w = n.widget;
  if (!paint && !w->autoFillBackground()) return;
  QPalette pal = w->palette();
  QColor color = ToQColor(n.control->GetColor());
  pal.setColor(QPalette::Window, color);
  if (buttonFace) pal.setColor(QPalette::Button, color);
  w->setPalette(pal);
  w->setAutoFillBackground(paint);
}

// Base is the palette role behind text fields and lists. The standard clWindow is skipped while
// the node's widget has no palette of its own; once it has one, clWindow is written as well, so
// that it replaces a colour set earlier.
void QtPresenter::Impl::PaintBase(Node& n, QWidget* w) {
  Color color = n.control->GetColor();
  if (!w || (color == clWindow && !n.widget->testAttribute(Qt::WA_SetPalette))) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  w->setPalette(pal);
}

void QtPresenter::Impl::ApplyFont(Node& n) {
  Control& c = *n.control;
  const ui::Font& f = c.GetFont();
  // WA_SetFont tells that the widget was given a font before. Such a widget no longer simply
  // follows its container, so its font is set again even when it has become equal to the parent's.
  // A form always sets its own.
  if (n.kind != &kFormKind && c.Parent() && c.Parent()->GetFont() == f && !n.widget->testAttribute(Qt::WA_SetFont))
    return;  // inherited from the container, as Qt passes fonts down
  n.widget->setFont(ToQFont(f));
  // The font's colour is an enabled control's: a disabled one keeps the window's grey text, which
  // the children inherit with the rest of the palette.
  QPalette pal = n.widget->palette();
  QColor text = ToQColor(f.FontColor);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(g, r, text);
  n.widget->setPalette(pal);
}

// Goes depth first, so the children's entries and widgets are gone before the container's widget,
// which would take its Qt children with it.
void QtPresenter::Impl::RemoveSubtree(Control& c) {
  Node* n = Find(&c);
  if (!n) return;
  if (auto* wc = KindCast<WinControl*>(&c))
    for (int i = 0; i < wc->ControlCount(); ++i) RemoveSubtree(*wc->Controls(i));
  // Erasing the node ends the life of n, so the pointer is copied out first. Being a QPointer, it
  // turns null if the widget is deleted in between.
  QPointer<QWidget> widget = n->widget;
  DisownNode(*n);
  --n->win->nodes;
  nodes.erase(&c);
  DisposeWidget(widget);
}

// Quits a running modal loop first, so that RunModal can return; it looks the window up again and
// finds none. The node search ends as soon as the window's count reaches 0.
void QtPresenter::Impl::DestroyWindow(Win* w) {
  if (w->loop) w->loop->quit();
  ForgetMenus(w);
  for (auto it = nodes.begin(); it != nodes.end() && w->nodes > 0;) {
    if (it->second.win == w) {
      --w->nodes;
      it = nodes.erase(it);
    } else {
      ++it;
    }
  }
  // The window's widgets go with the top-level widget; only their entries remain to drop.
  for (auto it = owners.begin(); it != owners.end();) {
    if (it->second.win == w) it = owners.erase(it);
    else ++it;
  }
  if (w->top) {
    w->top->removeEventFilter(this);
    // The top-level widget may live on until the event loop deletes it, so its callbacks are cut
    // before it is hidden and the Win record goes.
    w->top->OnCloseBox = nullptr;
    w->top->OnResized = nullptr;
    w->top->OnActivated = nullptr;
    DisposeWidget(w->top);
  }
  // The record leaves the list here; w must not be used after this.
  wins.erase(std::remove_if(wins.begin(), wins.end(), [w](const auto& p) { return p.get() == w; }), wins.end());
}

// Writes the checked state, item and caption of the model over what the widget shows. It calls
// Apply directly, so the two agree again even if the model announced no change.
void QtPresenter::Impl::Resync(Control* c) {
  if (!c) return;
  Node* n = Find(c);
  if (!n || !n->widget) return;
  Syncing s(*this);
  Apply(*n, Prop::Checked);
  Apply(*n, Prop::ItemIndex);
  Apply(*n, Prop::Caption);
}

// ---------------------------------------------------------------- layout

void QtPresenter::Impl::Place(Node& child, const QRect& g, bool deep) {
  QWidget* w = child.widget;
  if (!w) return;
  QSize old = w->size();
  if (w->geometry() != g) w->setGeometry(g);
  // Children are placed relative to their container, so a mere move needs no layout: going from
  // (0,0) to (10,0) at 100 by 50 stops here. deep forces the pass down the tree, as after a
  // rebuild, when equal sizes prove nothing about the children.
  if (deep || old != g.size()) Layout(child, deep);
}

// Every control sits where the model's align step put it; only what a kind arranges itself (a
// radio group's own buttons, a date edit's drop button, a page control's tab bar) is the presenter's.
void QtPresenter::Impl::Layout(Node& n, bool deep) {
  auto* wc = KindCast<WinControl*>(n.control);
  if (!wc || !n.client) return;
  for (int i = 0; i < wc->ControlCount(); ++i) {
    Control* ch = wc->Controls(i);
    Node* cn = Find(ch);
    if (!cn || !cn->widget || cn->kind->placedByParent) continue;
    // The model may hold a negative size, for instance a width of -3, which Qt is given as 0.
    Place(*cn, QRect(ch->Left(), ch->Top(), std::max(0, ch->Width()), std::max(0, ch->Height())), deep);
  }
  // Comes after the children have their model positions, so what the kind arranges has the last
  // word.
  if (n.kind->arrange) n.kind->arrange(*this, n, deep);
}

// A control whose kind is placed by its parent cannot be moved alone, so the parent is laid out
// instead. Without a parent that has a node there is nothing to place within yet.
void QtPresenter::Impl::PlaceSelf(Node& n) {
  Control& c = *n.control;
  if (n.kind->placedByParent) {
    LayoutParent(c);
    return;
  }
  WinControl* p = c.Parent();
  if (!p || p->Destroying() || !Find(p)) return;
  Place(n, QRect(c.Left(), c.Top(), std::max(0, c.Width()), std::max(0, c.Height())), false);
}

void QtPresenter::Impl::LayoutParent(Control& c) {
  WinControl* p = c.Parent();
  if (!p || p->Destroying()) return;
  if (Node* pn = Find(p)) Layout(*pn);
}

// ---------------------------------------------------------------- modal loops and screenshots

void QtPresenter::Impl::CheckModal(Form& f) {
  Win* w = WinOf(f);
  if (!w || !w->loop) return;
  // An ended or hidden form has nothing left to decide, so its loop is told to quit at once; a
  // mere ModalResult is dealt with later, below.
  if (f.ModalEnded() || !f.Visible()) {
    w->loop->quit();
    return;
  }
  if (f.ModalResult() == mrNone) return;
  // A result set by a person's action is closed by that action's own message processing (whose
  // closing may still be refused); one set from anywhere else is closed here, once nothing runs.
  QTimer::singleShot(0, this, [this, g = rtl::Guarded<Form>(&f)] {
    Application* app = Application::Current();
    // Time has passed since the timer was set: the form may be gone, another action may be
    // running, or the result may have been reset to mrNone. Each condition is therefore tested
    // afresh.
    if (!g || !app || depth > 0 || app->DispatchDepth() > 0) return;
    Win* w = WinOf(*g);
    if (!w || !w->loop || g->ModalResult() == mrNone || g->ModalEnded()) return;
    Finish();
    if (!g) return;
    // Finish may have led to the form or its window being destroyed, so the window is looked up
    // again instead of reusing the earlier pointer.
    w = WinOf(*g);
    if (w && w->loop && (g->ModalEnded() || !g->Visible() || g->ModalResult() != mrNone)) w->loop->quit();
  });
}

// In unattended mode each form shown is closed again, but the picture is taken of the first alone.
// The flag is copied and cleared before the timer fires, so a second form shown meanwhile does not
// save over it.
void QtPresenter::Impl::TakeScreenshot(Form& f) {
  if (!shot.unattended) return;
  const bool save = shot.armed;
  shot.armed = false;
  QTimer::singleShot(0, this, [this, g = rtl::Guarded<Form>(&f), save] {
    bool saved = save && g && self.SaveScreenshot(*g, shot.path);
    if (g) CloseUnattended(*g);
    // The first argument of done means failure, so a saved picture reports false.
    if (save && shot.done)
      shot.done(!saved, saved ? "screenshot saved to " + shot.path : "the screenshot " + shot.path + " could not be written");
  });
}

// As its close box would; a window that refuses (its question answered as Esc) is ended anyway,
// since nobody could ever close it.
void QtPresenter::Impl::CloseUnattended(Form& f) {
  rtl::Guarded<Form> g(&f);
  Person([&] { user.CloseWindow(f); });
  Finish();
  // A form that already has a modal result counts as closing and is left to CheckModal. What
  // remains is a form still visible with no result, which is forced below.
  if (!g || !g->Visible() || g->ModalEnded() || g->ModalResult() != mrNone) return;
  if (shot.done) shot.done(true, "the window " + g->Name() + " refused to close and was ended");
  Form* target = g.get();
  Person([&] {
    if (target->Modal()) target->EndModalForced(mrCancel);
    else target->Hide();
  });
  Finish();
}

// Gives dialogs their parent. With no application, no active form or no visible window the result
// is null and the dialog stands alone.
QWidget* QtPresenter::Impl::ActiveTop() {
  if (Application* app = Application::Current())
    if (Form* f = app->Screen().ActiveForm())
      if (Win* w = WinOf(*f); w && w->top && w->top->isVisible()) return w->top;
  return nullptr;
}

namespace {

std::string DialogText(const MessageRequest& r) { return "the message dialog " + Describe(r); }
std::string DialogText(const PrintDialogRequest&) { return "the print dialog"; }
std::string DialogText(const FileDialogRequest& r) {
  return std::string(r.Kind == FileDialogKind::Save ? "the save dialog \"" : "the open dialog \"") + r.Title + "\"";
}

// The dialog drawn over the window it belongs to, centred as Qt places it.
QPixmap DialogOver(QWidget* window, QWidget* dialog) {
  // The dialog is shown and pending events are handled before the grab, so that it has its final
  // size and layout.
  dialog->show();
  QCoreApplication::processEvents();
  QPixmap over = dialog->grab();
  dialog->hide();
  if (!window) return over;
  QPixmap all = window->grab();
  QPainter painter(&all);
  // An 800 pixel wide window picture and a 300 pixel dialog give x = 250. A dialog larger than the
  // window gets a negative offset and is cut evenly on both sides.
  painter.drawPixmap((all.width() - over.width()) / 2, (all.height() - over.height()) / 2, over);
  return all;
}

// The shared name lets the Unanswered template and the Snapshot overloads build a dialog for any
// of the three requests without running it.
std::unique_ptr<QWidget> DialogFor(const MessageRequest& r, QWidget* parent) { return BuildMessageBox(r, parent); }
std::unique_ptr<QWidget> DialogFor(const FileDialogRequest& r, QWidget* parent) { return BuildFileDialog(r, parent); }
std::unique_ptr<QWidget> DialogFor(const PrintDialogRequest& r, QWidget* parent) { return BuildPrintDialog(r, parent); }

}  // namespace

// Reports a dialog nobody can answer; the caller supplies the cancelled result itself. An armed
// screenshot is spent on the dialog, so no later window is saved. For a path a.png the text reads:
// nobody is there to answer the print dialog: saved to a.png, answered as Esc would.
template <class Request>
void QtPresenter::Impl::Unanswered(const Request& r, const std::string& what) {
  std::string text = "nobody is there to answer " + what;
  if (shot.armed) {
    shot.armed = false;
    std::unique_ptr<QWidget> dialog = DialogFor(r, ActiveTop());
    const bool saved = DialogOver(ActiveTop(), dialog.get()).save(Q(shot.path), "PNG");
    text += saved ? ": saved to " + shot.path + "," : " (the screenshot " + shot.path + " could not be written),";
  }
  if (shot.done) shot.done(true, text + " answered as Esc would");
}

// ================================================================ QtPresenter// ================================================================ QtPresenter

QtPresenter::QtPresenter() : d_(std::make_unique<Impl>(*this)) {
  // Qt's own dialogs and buttons speak the module's language, now and after each switch.
  FollowLanguage(rtl::MessageLanguage());
  // Both hooks are registered under this presenter's address, which the destructor uses to
  // withdraw them.
  SetLanguageFollower(this, [](int language) { FollowLanguage(language); });
  SetPrintDialogShower(this, [this](const PrintDialogRequest& request) {
    if (d_->shot.unattended) {
      d_->Unanswered(request, DialogText(request));
      return PrintDialogResult{false, request.Printer, request.Copies, ""};
    }
    // The dialog runs its own event loop, in which the model may drop widgets that callers further
    // up still use. The raised depth turns their deletion into a deferred one.
    Impl::Depth depth(*d_);
    return RunPrintDialog(request, d_->ActiveTop());
  });
}

// The print hook reaches d_ through this, so the hooks are withdrawn while d_ still exists.
QtPresenter::~QtPresenter() {
  SetPrintDialogShower(this, nullptr);
  SetLanguageFollower(this, nullptr);
}

void QtPresenter::ShowForm(Form& form) {
  // The exchange clears the flag as it reads it, so the wish for a large window holds for one
  // form. It is applied to the model before the window is made ready and shown.
  if (std::exchange(d_->openLarge, false)) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      form.SetBounds(form.Left(), form.Top(), 1600, 900);
    else
      form.SetWindowState(WindowState::Maximized);
  }
  Win* w = d_->EnsureWindow(form);
  FormWindow* top = w->top;
  if (!top) return;
  {
    Impl::Syncing s(*d_);
    Qt::WindowModality modality = form.Modal() ? Qt::ApplicationModal : Qt::NonModal;
    // Qt does not apply a change of modality to a window that is already visible, so it is set
    // before the show.
    if (top->windowModality() != modality && !top->isVisible()) top->setWindowModality(modality);
    d_->ApplyFormGeometry(*w);
    switch (form.GetWindowState()) {
      case WindowState::Minimized: top->showMinimized(); break;
      case WindowState::Maximized: top->showMaximized(); break;
      default: top->show(); break;
    }
    // The platforms without a window stack say so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
    top->activateWindow();
  }
  // Some platforms maximise at once, while the presenter mirrors the model; others later, through
  // the window manager's resize.
  rtl::Guarded<Form> g(&form);
  if (top->isMaximized()) d_->TakeClientSize(form);
  // Taking the client size passes control to the model, so the form is tested before it is used
  // again.
  if (!g) return;
  d_->SyncFocus(form);
  d_->TakeScreenshot(form);
}

void QtPresenter::HideForm(Form& form) {
  Win* w = d_->WinOf(form);
  if (!w || !w->top) return;
  w->top->hide();
  // The model must already count the form as not visible: CheckModal relies on that to quit the
  // loop.
  if (w->loop) d_->CheckModal(form);
}

// Blocks in a nested loop until CheckModal or DestroyWindow quits it. A form that already has a
// result, was ended or is hidden returns at once, since the event that would quit the loop may
// have passed before it began.
void QtPresenter::RunModal(Form& form) {
  Win* w = d_->WinOf(form);
  if (!w || form.ModalResult() != mrNone || form.ModalEnded() || !form.Visible()) return;
  QEventLoop loop;
  // The previous loop pointer is kept and put back afterwards, so a nested run on the same form
  // leaves the outer one reachable. The window is looked up again for that, as it may have gone
  // while the loop ran.
  QEventLoop* outer = w->loop;
  w->loop = &loop;
  rtl::Guarded<Form> g(&form);
  loop.exec(QEventLoop::DialogExec);
  if (g)
    if (Win* again = d_->WinOf(*g)) again->loop = outer;
}

void QtPresenter::ModalStateChanged(Form& form) { d_->CheckModal(form); }

ModalResult QtPresenter::MessageDialog(const MessageRequest& request) {
  if (d_->shot.unattended) {
    d_->Unanswered(request, DialogText(request));
    return EscapeResult(request.Buttons);
  }
  Impl::Depth depth(*d_);
  return RunMessageBox(request, d_->ActiveTop());
}

FileDialogResult QtPresenter::FileDialog(const FileDialogRequest& request) {
  if (d_->shot.unattended) {
    d_->Unanswered(request, DialogText(request));
    FileDialogResult cancelled;
    // The filter asked for is handed back, so a cancelled dialog does not change the caller's
    // choice.
    cancelled.FilterIndex = request.FilterIndex;
    return cancelled;
  }
  Impl::Depth depth(*d_);
  return RunFileDialog(request, d_->ActiveTop());
}

void QtPresenter::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

std::string QtPresenter::ClipboardText() { return S(QGuiApplication::clipboard()->text()); }

void QtPresenter::Changed(Control& control, Prop what) {
  // A control on its way out is cleaned up by ControlDestroying; applying properties to it would
  // be wasted.
  if (control.Destroying()) return;
  if (what == Prop::Parent) {
    // Moved to another container (or put on one after the window was built): its widgets are
    // built again under the new container.
    Node* old = d_->Find(&control);
    // The old subtree has to go first, since Build skips a control that still has a node. If the
    // new parent has no node or client widget, the control is left without widgets until a later
    // build reaches it.
    if (old) d_->RemoveSubtree(control);
    WinControl* p = control.Parent();
    if (Node* pn = p ? d_->Find(p) : nullptr; pn && pn->client) {
      d_->Build(control, *pn);
      d_->Layout(*pn);
      if (Node* n = d_->Find(&control)) d_->Layout(*n, true);
      // Children with nodes are passed over by Build, so this chiefly runs the kind's
      // childrenBuilt hook again with the newcomer among them.
      if (pn->kind->childrenBuilt) d_->BuildChildren(*static_cast<WinControl*>(pn->control), *pn);
    }
    return;
  }
  Node* n = d_->Find(&control);
  if (!n) return;
  Impl::Syncing s(*d_);
  d_->Apply(*n, what);
}

// Three cases: a form takes its whole window down; a control of a dying form gives up just its
// node, as DestroyWindow clears the owners; any other control loses its entries and widget now.
void QtPresenter::ControlDestroying(Control& control) {
  auto it = d_->nodes.find(&control);
  if (it == d_->nodes.end()) return;
  Node& n = it->second;
  Win* w = n.win;
  if (n.kind == &kFormKind) {
    d_->DestroyWindow(w);
    return;
  }
  if (w->form->Destroying()) {
    // The whole window goes: its widgets go with the top-level widget.
    --w->nodes;
    d_->nodes.erase(it);
    return;
  }
  QPointer<QWidget> widget = n.widget;
  d_->DisownNode(n);
  // A vanished aligned control frees room its neighbours may take, so the container is laid out
  // once the node is gone. An unaligned one leaves the others where they are.
  bool aligned = control.GetAlign() != Align::None;
  --w->nodes;
  d_->nodes.erase(it);
  d_->DisposeWidget(widget);
  if (aligned) d_->LayoutParent(control);
}

void QtPresenter::FocusChanged(Form& form) { d_->SyncFocus(form); }

void QtPresenter::TimerChanged(Timer& timer) {
  auto it = d_->timers.find(&timer);
  if (timer.Destroying()) {
    if (it != d_->timers.end()) {
      it->second->stop();
      // The deletion is deferred because the model's timer may be destroyed from within this very
      // timer's timeout.
      it->second->deleteLater();
      d_->timers.erase(it);
    }
    return;
  }
  QTimer* q = it == d_->timers.end() ? nullptr : it->second;
  if (!q) {
    q = new QTimer(d_.get());
    d_->timers[&timer] = q;
    rtl::Guarded<Timer> g(&timer);
    QObject::connect(q, &QTimer::timeout, d_.get(), [this, g] {
      // The Qt timer can fire after the model's timer has gone, which the guard catches.
      if (!g) return;
      Impl::Depth depth(*d_);
      g->Tick();  // protected by the model
      d_->Finish();
    });
  }
  // Setting the interval restarts a running QTimer, so it is written just when it differs; a
  // negative one becomes 0.
  if (q->interval() != timer.Interval()) q->setInterval(std::max(0, timer.Interval()));
  // An interval of 0 means stopped here, whereas a QTimer with 0 would fire on each pass of the
  // event loop. A timer already running is not started again, which would reset its wait.
  bool run = timer.Enabled() && timer.Interval() > 0;
  if (run && !q->isActive()) q->start();
  if (!run && q->isActive()) q->stop();
}

// Qt keeps override cursors on a stack. Replacing the top one instead of pushing keeps repeated
// calls from piling up, and crDefault empties the stack entirely.
void QtPresenter::SetScreenCursor(Cursor cursor) {
  if (cursor == crDefault) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  QCursor shape(ShapeOf(cursor));
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(shape);
  else QGuiApplication::setOverrideCursor(shape);
}

void QtPresenter::Beep() { QApplication::beep(); }

// Labels ask for their caption's size at every change while a window is built, and the same
// captions come back each time the window is made again; shaping the text is the dear part.
bool QtPresenter::TextSize(const Control& control, const std::string& text, int& width, int& height) {
  static std::unordered_map<std::string, std::pair<int, int>> measured;
  const ui::Font& f = control.GetFont();
  std::string key = f.Name;
  key += '\0';
  key += std::to_string(f.Size);
  key += static_cast<char>('0' + (f.Bold ? 1 : 0) + (f.Italic ? 2 : 0) + (f.Underline ? 4 : 0) + (f.StrikeOut ? 8 : 0));
  key += text;
  if (auto it = measured.find(key); it != measured.end()) {
    std::tie(width, height) = it->second;
    return true;
  }
  QFontMetrics fm(ToQFont(f));
  // The height is that of one line in this font, whatever the text, so an empty caption measures 0
  // wide but a full line high.
  width = fm.horizontalAdvance(Q(text));
  height = fm.height();
  // The table is emptied as a whole once it holds more than 50000 entries, which bounds its
  // memory; later captions are simply measured again.
  if (measured.size() > 50000) measured.clear();
  measured.emplace(std::move(key), std::make_pair(width, height));
  return true;
}

void QtPresenter::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

QWidget* QtPresenter::WindowOf(const Form& form) const {
  Win* w = d_->WinOf(form);
  return w ? w->top.data() : nullptr;
}

QWidget* QtPresenter::WidgetOf(const Control& c) const {
  Node* n = d_->Find(&c);
  return n ? n->widget.data() : nullptr;
}

// Falls back to the control's main widget when the kind named no separate one for the focus.
QWidget* QtPresenter::FocusWidgetOf(const Control& c) const {
  Node* n = d_->Find(&c);
  return n ? (n->focus ? n->focus.data() : n->widget.data()) : nullptr;
}

QAction* QtPresenter::ActionOf(const MenuItem& item) const {
  auto it = d_->menus.find(&item);
  return it == d_->menus.end() ? nullptr : it->second.action.data();
}

QMenuBar* QtPresenter::MenuBarOf(const Form& form) const {
  Win* w = d_->WinOf(form);
  return w && w->top ? w->top->Bar() : nullptr;
}

QTimer* QtPresenter::TimerOf(const Timer& timer) const {
  auto it = d_->timers.find(&timer);
  return it == d_->timers.end() ? nullptr : it->second;
}

// Knows just the widgets registered through Own; for another, such as an unregistered inner part,
// the answer is null.
Control* QtPresenter::ControlOf(const QObject* widget) const {
  auto it = d_->owners.find(widget);
  return it == d_->owners.end() ? nullptr : it->second.control;
}

bool QtPresenter::SaveScreenshot(const Form& form, const std::string& path) {
  QWidget* top = WindowOf(form);
  // A grab would draw a hidden window too, so visibility is tested here.
  if (!top || !top->isVisible()) return false;
  return SaveWidgetPng(top, path);
}

// The first window or dialog uses up armed, while unattended stays set: later windows are still
// closed and later dialogs still answered as Esc would.
void QtPresenter::ScreenshotFirstShown(std::string path, std::function<void(bool, const std::string&)> done) {
  d_->shot.armed = true;
  d_->shot.unattended = true;
  d_->shot.path = std::move(path);
  d_->shot.done = std::move(done);
}

void QtPresenter::OpenFirstShownLarge() { d_->openLarge = true; }

// Turns false as soon as a window or dialog has claimed the picture, which can be shortly before
// the file is written.
bool QtPresenter::ScreenshotPending() const { return d_->shot.armed; }

bool QtPresenter::Snapshot(Form* form, const std::string& path) { return SnapshotWith(form, nullptr, path); }
bool QtPresenter::Snapshot(Form* form, const MessageRequest& dialog, const std::string& path) {
  return SnapshotWith(form, [&](QWidget* parent) { return DialogFor(dialog, parent); }, path);
}
bool QtPresenter::Snapshot(Form* form, const FileDialogRequest& dialog, const std::string& path) {
  return SnapshotWith(form, [&](QWidget* parent) { return DialogFor(dialog, parent); }, path);
}

// Builds a second set of widgets for the form in a temporary presenter and pictures those, leaving
// the ones on screen alone. A form not showing is left out, so the dialog is pictured by itself;
// with neither the result is false.
bool QtPresenter::SnapshotWith(Form* form, const std::function<std::unique_ptr<QWidget>(QWidget*)>& dialog,
                               const std::string& path) {
  // Widgets need a QApplication, not merely a QCoreApplication, so a program without one gets
  // false instead of a picture.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QtPresenter shower;
  shower.d_->passive = true;  // before it builds anything: its widgets' events never reach the model
  QWidget* top = nullptr;
  if (form && form->IsShowing()) {
    shower.ShowForm(*form);
    top = shower.WindowOf(*form);
    QCoreApplication::processEvents();
  }
  QPixmap picture;
  if (dialog) {
    // The dialog's life ends with this block, before the temporary presenter deletes the window
    // that is its parent; the other order would delete it twice.
    std::unique_ptr<QWidget> box = dialog(top);
    picture = DialogOver(top, box.get());
  }
  if (picture.isNull() && top) picture = top->grab();
  return !picture.isNull() && picture.save(Q(path), "PNG");
}

bool SaveWidgetPng(QWidget* widget, const std::string& path) {
  if (!widget) return false;
  QPixmap pm = widget->grab();
  if (pm.isNull()) return false;
  return pm.save(Q(path), "PNG");
}

}  // namespace ui::qt
