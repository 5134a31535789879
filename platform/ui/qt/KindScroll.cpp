// Scroll bars: range, page, steps and position come from the model; a person's drag, arrow or track
// click is a scroll of the model's bar to the new position, which the model may keep or change.

#include <QScrollBar>

#include <algorithm>

#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

Qt::Orientation OrientationOf(const ScrollBar& bar) {
  return bar.Kind() == ScrollBarKind::Vertical ? Qt::Vertical : Qt::Horizontal;
}

void CreateScrollBar(Impl& p, Node& n, QWidget* parent) {
  auto& bar = static_cast<ScrollBar&>(*n.control);
  auto* w = new QScrollBar(OrientationOf(bar), parent);
  // The keys stay with the control the bar scrolls.
  w->setFocusPolicy(Qt::NoFocus);
  n.widget = w;
  QObject::connect(w, &QScrollBar::valueChanged, w, [&p, g = rtl::Guarded<Control>(n.control)](int value) {
    p.FromPerson(g, [&](Control& c) { p.user.Scroll(static_cast<ScrollBar&>(c), value); });
  });
}

bool ApplyScrollBar(Impl& p, Node& n, Prop what) {
  auto& bar = static_cast<ScrollBar&>(*n.control);
  auto* w = static_cast<QScrollBar*>(n.widget.data());
  switch (what) {
    case Prop::Style: w->setOrientation(OrientationOf(bar)); return true;
    case Prop::Position: {
      Impl::Syncing s(p);
      w->setRange(bar.Min(), bar.Max());
      w->setPageStep(std::max(bar.LargeChange(), bar.PageSize()));
      w->setSingleStep(bar.SmallChange());
      w->setValue(bar.Position());
      return true;
    }
    default: return false;
  }
}

}  // namespace

extern const KindOps kScrollBarKind;
const KindOps kScrollBarKind{.create = CreateScrollBar, .apply = ApplyScrollBar};

}  // namespace ui::qt
