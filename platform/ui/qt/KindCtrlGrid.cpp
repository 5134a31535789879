// The control grid: a column of panels, one record a panel, with a scroll bar when there are more
// lines than panels. The grid's own controls are real widgets on the current record's panel (the
// client area moves there); every other panel is drawn from the texts the model gives for its
// record, and a click on one moves to its record.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/ui/StdControls.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

class CtrlGridWidget : public QWidget {
 public:
  CtrlGridWidget(QWidget* parent, Impl& p, Control& grid)
      : QWidget(parent), p_(p), grid_(&grid), bar_(new QScrollBar(Qt::Vertical, this)) {
    bar_->setFocusPolicy(Qt::NoFocus);  // the focus stays on the panel's edit
    bar_->hide();
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int top) {
      if (p_.syncing) return;  // the model's own top line shown
      p_.FromPerson(grid_, [top](Control& c) { static_cast<DBCtrlGrid&>(c).ScrollTo(top); });
      p_.Finish();
    });
  }
  // The panels' width: what the scroll bar leaves.
  int PanelWidth() const { return width() - (bar_->isHidden() ? 0 : bar_->width()); }

  // The scroll bar as the model has it: shown while there are more lines than panels, at the top line.
  void Sync() {
    auto& g = static_cast<DBCtrlGrid&>(*grid_);
    Impl::Syncing s(p_);
    const int last = std::max(1, g.LineCount() - g.RowCount() + 1);
    bar_->setRange(1, last);
    bar_->setPageStep(g.RowCount());
    bar_->setValue(g.TopLine());
    bar_->setVisible(g.LineCount() > g.RowCount());
    const int w = bar_->sizeHint().width();
    bar_->setGeometry(width() - w, 0, w, height());
    bar_->raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!grid_) return;
    auto& g = static_cast<DBCtrlGrid&>(*grid_);
    QPainter painter(this);
    const int height = g.PanelHeight(), width = PanelWidth();
    painter.setClipRect(0, 0, width, this->height());
    for (int panel = 0; panel < g.RowCount(); ++panel) {
      const int top = panel * height;
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawLine(0, top + height - 1, width - 1, top + height - 1);
      if (panel != g.ActivePanel() && g.RecordOfPanel(panel) != 0) DrawPanel(painter, g, panel, top);
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, width - 1, height * g.RowCount() - 1);
  }

  void wheelEvent(QWheelEvent* e) override {
    if (bar_->isVisible()) QApplication::sendEvent(bar_, e);
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (!grid_) return;
    auto& g = static_cast<DBCtrlGrid&>(*grid_);
    const int panel = static_cast<int>(e->position().y()) / g.PanelHeight();
    if (panel == g.ActivePanel()) return;
    p_.FromPerson(grid_, [panel](Control& c) { static_cast<DBCtrlGrid&>(c).ClickPanel(panel); });
    p_.Finish();
  }

 private:
  // What the grid's controls show for the panel's record, where they stand on the current panel.
  void DrawPanel(QPainter& painter, DBCtrlGrid& g, int panel, int top) {
    for (int i = 0; i < g.ControlCount(); ++i) {
      const Control& c = *g.Controls(i);
      if (!c.Visible()) continue;
      QRect r(c.Left(), top + c.Top(), c.Width(), c.Height());
      const QString text = Q(g.PanelText(panel, c));
      const bool edit = dynamic_cast<const CustomEdit*>(&c) != nullptr;
      painter.setFont(ToQFont(c.GetFont()));
      if (edit) {
        painter.fillRect(r, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(3, 0, -3, 0);
      }
      painter.setPen(c.IsEffectivelyEnabled() ? ToQColor(c.GetFont().FontColor)
                                              : palette().color(QPalette::Disabled, QPalette::Text));
      painter.drawText(r, static_cast<int>(Qt::AlignLeft | (edit ? Qt::AlignVCenter : Qt::AlignTop)) | Qt::TextSingleLine,
                       text);
    }
  }

  Impl& p_;
  rtl::Guarded<Control> grid_;
  QScrollBar* bar_;
};

// The real controls sit on the current record's panel (the first one while there is none).
void PlaceClient(Node& n) {
  auto& g = static_cast<DBCtrlGrid&>(*n.control);
  auto* w = static_cast<CtrlGridWidget*>(n.widget.data());
  w->Sync();
  const int height = g.PanelHeight();
  n.client->setGeometry(0, std::max(0, g.ActivePanel()) * height, w->PanelWidth(), height);
}

void CreateCtrlGrid(Impl& p, Node& n, QWidget* parent) {
  n.widget = new CtrlGridWidget(parent, p, *n.control);
  n.client = new QWidget(n.widget);
}

bool ApplyCtrlGrid(Impl&, Node& n, Prop what) {
  if (what != Prop::Items) return false;
  PlaceClient(n);
  n.widget->update();
  return true;
}

}  // namespace

const KindOps kCtrlGridKind{.create = CreateCtrlGrid,
                            .apply = ApplyCtrlGrid,
                            .arrange = [](Impl&, Node& n, bool) { PlaceClient(n); }};

}  // namespace ui::qt
