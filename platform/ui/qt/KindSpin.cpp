// Spin edits: the edit's line with an up and a down button at its right. A click on a button is
// the Up or Down key on the model's box, as a person's; the rest is the line edit's kind.

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/data/DBSpinEdit.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

constexpr int kSpinButtonWidth = 16;

QToolButton* SpinButton(QWidget* box, Qt::ArrowType arrow) {
  auto* b = new QToolButton(box);
  b->setArrowType(arrow);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRepeat(true);
  return b;
}

void CreateSpin(Impl& p, Node& n, QWidget* parent) {
  kEditKind.create(p, n, parent);
  auto* line = static_cast<QLineEdit*>(n.widget.data());
  line->setTextMargins(0, 0, kSpinButtonWidth, 0);
  // The buttons sit at the line's right edge whatever its size: a layout of the line keeps them there.
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 1, 1, 1);
  row->setSpacing(0);
  row->addStretch();
  auto* box = new QWidget(line);
  box->setFixedWidth(kSpinButtonWidth);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  row->addWidget(box);
  n.extra = box;
  for (bool up : {true, false}) {
    QToolButton* b = SpinButton(box, up ? Qt::UpArrow : Qt::DownArrow);
    b->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setFixedWidth(kSpinButtonWidth);
    column->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, b, [&p, up, g = rtl::Guarded<Control>(n.control)] {
      if (!g) return;
      Control* c = g.get();
      p.Person([&] { p.user.Key(*c, up ? "Up" : "Down"); });
      p.Resync(c);
    });
  }
}

bool ApplySpin(Impl& p, Node& n, Prop what) {
  const bool done = kEditKind.apply(p, n, what);
  if (what == Prop::ReadOnly && n.extra) n.extra->setEnabled(!static_cast<DBSpinEdit*>(n.control)->ReadOnly());
  return done;
}

}  // namespace

extern const KindOps kSpinEditKind;
const KindOps kSpinEditKind{.create = CreateSpin, .apply = ApplySpin};

}  // namespace ui::qt
