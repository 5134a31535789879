// The editor pack's text editors: a framed box around the inner edit that takes the focus, and a
// date edit's drop button opening a calendar.

#include <QCalendarWidget>
#include <QLocale>
#include <QDate>
#include <QFrame>
#include <QToolButton>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Editors.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

// Gives null both for a control that is no text editor and for an inner edit that has no node yet,
// so callers have to test the result.
Node* InnerOf(Impl& p, Node& n) {
  auto* te = dynamic_cast<CustomTextEditor*>(n.control);
  return te ? p.Find(te->InnerEdit()) : nullptr;
}

void OpenCalendar(Impl& p, Node& n) {
  auto* editor = dynamic_cast<CustomDateEdit*>(n.control);
  if (!editor || !n.widget) return;
  // The calendar stays open after this function returns, and the editor may be destroyed
  // meanwhile.
  rtl::Guarded<Control> g(editor);
  auto* cal = new QCalendarWidget(n.widget.data());
  cal->setLocale(QLocale());  // the session's, which the window may have been made before
  // As a popup the calendar becomes a window of its own that closes on a click outside it, and the
  // next attribute then frees it.
  cal->setWindowFlags(Qt::Popup);
  cal->setAttribute(Qt::WA_DeleteOnClose);
  // An editor without a date, or one whose text cannot be read as a date, leaves the calendar on
  // its default, today.
  try {
    if (auto d = editor->Date()) {
      int y, m, day;
      rtl::DecodeDate(*d, y, m, day);
      cal->setSelectedDate(QDate(y, m, day));
    }
  } catch (...) {
  }
  QObject::connect(cal, &QCalendarWidget::clicked, cal, [&p, g, cal](QDate date) {
    // With WA_DeleteOnClose, close() only schedules the deletion, so the captured values stay
    // valid until the handler ends.
    cal->close();
    if (!g) return;
    Control* target = g.get();
    // The picked date is handed over as text, the way a person would type it, so it takes the
    // editor's usual path for input.
    p.Person([&] { p.user.Type(*target, rtl::DateToStr(rtl::EncodeDate(date.year(), date.month(), date.day()))); });
    p.Resync(g.get());
  });
  // A popup is placed in screen coordinates: for an editor 21 pixels high, its point (0, 21) is
  // mapped, just under the left corner.
  cal->move(n.widget->mapToGlobal(QPoint(0, n.widget->height())));
  cal->show();
}

void CreateEditor(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QFrame(parent);
  w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  w->setFocusPolicy(Qt::StrongFocus);
  // One frame serves as widget, client and focus for now; EditorChildrenBuilt moves the focus to
  // the inner edit once that exists.
  n.widget = n.client = n.focus = w;
  if (dynamic_cast<CustomDateEdit*>(n.control)) {
    auto* b = new QToolButton(w);
    b->setFocusPolicy(Qt::NoFocus);
    b->setArrowType(Qt::DownArrow);
    n.extra = b;
    QObject::connect(b, &QToolButton::clicked, b, [&p, g = rtl::Guarded<Control>(n.control)] {
      if (Node* en = g ? p.Find(g.get()) : nullptr) OpenCalendar(p, *en);
    });
  }
}

bool ApplyEditor(Impl& p, Node& n, Prop what) {
  switch (what) {
    case Prop::ReadOnly:
      if (Node* inner = InnerOf(p, n)) p.Apply(*inner, Prop::ReadOnly);
      if (n.extra) n.extra->setEnabled(!static_cast<CustomEditor*>(n.control)->Properties().ReadOnly());
      return true;
    case Prop::Color:
      p.PaintBase(n, n.widget);
      // The inner edit is painted from the outer node n, so both parts show the editor's colour
      // and not the inner control's own.
      if (Node* inner = InnerOf(p, n)) p.PaintBase(n, inner->widget);
      return true;
    default: return false;
  }
}

// The inner edit takes the keyboard focus of the whole editor.
void EditorChildrenBuilt(Impl& p, Node& n) {
  if (Node* inner = InnerOf(p, n); inner && inner->widget) {
    n.focus = inner->widget;
    // The proxy covers focus that Qt gives to the frame directly, while n.focus covers the
    // presenter's own use.
    n.widget->setFocusProxy(inner->widget);
  }
}

void ArrangeEditor(Impl&, Node& n, bool) {
  if (!n.extra) return;
  int f = CustomEditor::kFrame, bw = CustomDateEdit::kDropButtonWidth;
  // The button sits inside the frame at the right edge. With a frame of 2 and a button width of
  // 17, an editor of 100 by 21 puts it at x 81, y 2, 17 high. The limits at 0 keep a very small
  // editor from giving negative values.
  n.extra->setGeometry(std::max(0, n.widget->width() - f - bw), f, bw, std::max(0, n.widget->height() - 2 * f));
}

}  // namespace

const KindOps kEditorKind{
    .create = CreateEditor, .apply = ApplyEditor, .childrenBuilt = EditorChildrenBuilt, .arrange = ArrangeEditor};

}  // namespace ui::qt
