// Push buttons, check boxes, radio buttons, speed buttons and tool buttons: a person's click goes
// to the model, and the check mark or pressed state shown is always the model's.

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

// Qt emits clicked for a click but not for setChecked, so showing the model's state never comes
// back as a click. The control is held by a guard because it may be gone when the signal arrives,
// and the connection ends with the widget. A kind that uses this sets clicksBySignal, or the event
// filter would send the same click again on mouse release.
void ConnectClick(Impl& p, Node& n, QAbstractButton* w) {
  QObject::connect(w, &QAbstractButton::clicked, w,
                   [&p, g = rtl::Guarded<Control>(n.control)] { p.FromPerson(g, [&](Control& c) { p.user.Click(c); }); });
}

// Serves push buttons and tool buttons alike through their common base, QAbstractButton.
void ShowGlyph(Node& n, const std::string& glyph) {
  if (glyph.empty()) return;
  QString path = Q(glyph);
  if (!QFile::exists(path)) return;  // a resource of the original's executable: none here
  static_cast<QAbstractButton*>(n.widget.data())->setIcon(QIcon(path));
}

void ShowCheckState(QCheckBox* cb, CheckBoxState state, bool tristate) {
  cb->setTristate(tristate);
  cb->setCheckState(state == CheckBoxState::Checked   ? Qt::Checked
                    : state == CheckBoxState::Grayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
}

// Buttons paint their face in the control's colour too.
void PaintButton(Impl& p, Node& n) {
  Control& c = *n.control;
  // The button's own colour is painted only where it differs from the colour beneath it; a control
  // without a parent is compared with clBtnFace.
  Color below = c.Parent() ? c.Parent()->GetColor() : clBtnFace;
  p.PaintBackground(n, c.GetColor() != below, true);
}

// ---- push button

void CreateButton(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QPushButton(parent);
  w->setFocusPolicy(Qt::TabFocus);  // the model moves the focus when it takes the click
  // In a dialog Qt would otherwise make a focused button the default by itself; here the default
  // follows Prop::Default.
  w->setAutoDefault(false);
  n.widget = n.focus = w;
  ConnectClick(p, n, w);
}

bool ApplyButton(Impl& p, Node& n, Prop what) {
  auto* w = static_cast<QPushButton*>(n.widget.data());
  switch (what) {
    case Prop::Caption: w->setText(Q(n.control->Caption())); return true;
    case Prop::Glyph:
      // Only a BitBtn has a glyph to show; for another button the property still counts as
      // handled.
      if (auto* bb = dynamic_cast<BitBtn*>(n.control)) ShowGlyph(n, bb->Glyph());
      return true;
    case Prop::Default: w->setDefault(static_cast<Button*>(n.control)->Default()); return true;
    case Prop::Color: PaintButton(p, n); return true;
    default: return false;
  }
}

// ---- check box

void CreateCheckBox(Impl& p, Node& n, QWidget* parent) {
  auto* w = new CheckBoxWidget(parent);
  w->setFocusPolicy(Qt::TabFocus);
  n.widget = n.focus = w;
  ConnectClick(p, n, w);
}

bool ApplyCheckBox(Impl& p, Node& n, Prop what) {
  auto* w = static_cast<QCheckBox*>(n.widget.data());
  switch (what) {
    case Prop::Caption: w->setText(Q(n.control->Caption())); return true;
    case Prop::Checked:
    case Prop::Down: {
      Impl::Syncing s(p);
      auto* m = static_cast<CustomCheckBox*>(n.control);
      // A model state of Grayed is shown even when AllowGrayed is false, so the widget is made
      // tristate for it as well.
      ShowCheckState(w, m->State(), m->AllowGrayed() || m->State() == CheckBoxState::Grayed);
      return true;
    }
    default: return false;
  }
}

// ---- radio buttons (a radio group's own buttons are placed by the group)

void CreateRadio(Impl& p, Node& n, QWidget* parent, bool inGroup) {
  auto* w = new RadioButtonWidget(parent);
  w->setAutoExclusive(false);  // the model unchecks the others
  // In a radio group the group box takes the focus, and PersonFocus likewise turns a group button
  // into its parent.
  w->setFocusPolicy(inGroup ? Qt::NoFocus : Qt::TabFocus);
  n.widget = n.focus = w;
  ConnectClick(p, n, w);
}

bool ApplyRadio(Impl& p, Node& n, Prop what) {
  auto* w = static_cast<QRadioButton*>(n.widget.data());
  switch (what) {
    case Prop::Caption: w->setText(Q(n.control->Caption())); return true;
    case Prop::Checked:
    case Prop::Down: {
      Impl::Syncing s(p);
      // Unchecking works here only because auto-exclusion is off: Qt ignores setChecked(false) on
      // the checked button of an exclusive group.
      w->setChecked(static_cast<RadioButton*>(n.control)->Checked());
      return true;
    }
    default: return false;
  }
}

// ---- speed and tool buttons

void CreateToolButton(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QToolButton(parent);
  w->setFocusPolicy(Qt::NoFocus);  // the focused control keeps the focus
  w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The focus widget stays unset, as the button is not meant to take the focus.
  n.widget = w;
  ConnectClick(p, n, w);
}

// Qt ignores setChecked(true) on a button that is not checkable, so checkable is set first and
// also whenever down is true. A speed button with GroupIndex 0 and Down true therefore becomes
// checkable until it is up again.
void ShowDown(Impl& p, Node& n, bool checkable, bool down) {
  Impl::Syncing s(p);
  auto* tb = static_cast<QToolButton*>(n.widget.data());
  tb->setCheckable(checkable || down);
  tb->setChecked(down);
}

bool ApplySpeedButton(Impl& p, Node& n, Prop what) {
  auto& sb = static_cast<SpeedButton&>(*n.control);
  auto* w = static_cast<QToolButton*>(n.widget.data());
  switch (what) {
    case Prop::Caption: w->setText(Q(sb.Caption())); return true;
    case Prop::Checked:
    case Prop::Down: ShowDown(p, n, sb.GroupIndex() != 0, sb.Down()); return true;
    case Prop::Style: w->setAutoRaise(sb.Flat()); return true;
    case Prop::Glyph: ShowGlyph(n, sb.Glyph()); return true;
    case Prop::Color: PaintButton(p, n); return true;
    default: return false;
  }
}

// A tool button that became a separator or back is built again as its new kind.
bool RebuiltAsOtherKind(Impl& p, Node& n) {
  // KindOf gives the kind the control's present style calls for, while n.kind is the one its
  // widget was built with. When they differ, as when a Check button becomes a Divider, the old
  // subtree is removed and a new one built under the same parent. After a true result the caller
  // must not touch n or its widget again.
  Control& c = *n.control;
  if (&KindOf(c) == n.kind) return false;
  // Found before the removal, since the rebuild needs it; when the parent has no node, nothing is
  // built in its place.
  Node* parent = p.Find(c.Parent());
  p.RemoveSubtree(c);
  if (parent) {
    p.Build(c, *parent);
    p.Layout(*parent);
  }
  return true;
}

bool ApplyToolButton(Impl& p, Node& n, Prop what) {
  auto& tb = static_cast<ToolButton&>(*n.control);
  auto* w = static_cast<QToolButton*>(n.widget.data());
  switch (what) {
    case Prop::Caption: w->setText(Q(tb.Caption())); return true;
    case Prop::Checked:
    case Prop::Down: ShowDown(p, n, tb.Style() == ToolButtonStyle::Check, tb.Down()); return true;
    case Prop::Style: {
      // Must come before any use of w, which belongs to the old widget once the button is rebuilt.
      if (RebuiltAsOtherKind(p, n)) return true;
      ShowDown(p, n, tb.Style() == ToolButtonStyle::Check, tb.Down());
      auto* bar = dynamic_cast<ToolBar*>(tb.Parent());
      // Outside a tool bar the button is drawn flat; inside one it follows the bar.
      w->setAutoRaise(!bar || bar->Flat());
      return true;
    }
    case Prop::Color: PaintButton(p, n); return true;
    default: return false;
  }
}

// A separator connects no click signal and sets no focus widget.
void CreateToolSeparator(Impl&, Node& n, QWidget* parent) { n.widget = new QFrame(parent); }

bool ApplyToolSeparator(Impl& p, Node& n, Prop what) {
  if (what != Prop::Style) return false;
  if (RebuiltAsOtherKind(p, n)) return true;
  // A Divider shows a sunken vertical line; the other style of this kind is just an empty gap.
  bool divider = static_cast<ToolButton&>(*n.control).Style() == ToolButtonStyle::Divider;
  static_cast<QFrame*>(n.widget.data())->setFrameStyle(divider ? (QFrame::VLine | QFrame::Sunken) : QFrame::NoFrame);
  return true;
}

}  // namespace

const KindOps kButtonKind{.create = CreateButton, .apply = ApplyButton, .clicksBySignal = true};
const KindOps kCheckBoxKind{.create = CreateCheckBox, .apply = ApplyCheckBox, .clicksBySignal = true};
const KindOps kRadioKind{.create = [](Impl& p, Node& n, QWidget* parent) { CreateRadio(p, n, parent, false); },
                         .apply = ApplyRadio,
                         .clicksBySignal = true};
// placedByParent goes with LayoutRadioButtons, which computes these buttons' rectangles from the
// group's size.
const KindOps kGroupButtonKind{.create = [](Impl& p, Node& n, QWidget* parent) { CreateRadio(p, n, parent, true); },
                               .apply = ApplyRadio,
                               .clicksBySignal = true,
                               .placedByParent = true};
const KindOps kSpeedButtonKind{.create = CreateToolButton, .apply = ApplySpeedButton, .clicksBySignal = true};
const KindOps kToolButtonKind{.create = CreateToolButton, .apply = ApplyToolButton, .clicksBySignal = true};
// Without clicksBySignal, a click on a separator reaches the model through the event filter's
// mouse release.
const KindOps kToolSeparatorKind{.create = CreateToolSeparator, .apply = ApplyToolSeparator};

}  // namespace ui::qt
