/*
 * Gives the presenter its window frame, panels, group boxes, bevels and page tabs, as widgets that
 * know nothing of the model. Setters keep the look and the paint handlers draw from it, while the
 * window's close, resize and activation events leave through optional callbacks. The window and
 * the page control place their children by hand instead of through a Qt layout, so the positions
 * hold only if the arranging calls are repeated whenever a size or the bar's content changes.
 */
#include "platform/ui/qt/Widgets.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

namespace ui::qt {

// ---------------------------------------------------------------- FormWindow

FormWindow::FormWindow() : QWidget(nullptr, Qt::Window), client_(new QWidget(this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Owns the bar and frees the old one at once, so the same-bar test matters: without it the bar
// would be deleted and then used.
void FormWindow::SetBar(QMenuBar* bar) {
  if (bar == bar_) return;
  delete bar_;
  bar_ = bar;
  if (bar_) {
    bar_->setParent(this);
    // Changing a widget's parent hides it, hence the explicit show.
    bar_->show();
  }
  Arrange();
}

int FormWindow::BarHeight() const { return bar_ ? bar_->sizeHint().height() : 0; }

void FormWindow::Arrange() {
  int h = BarHeight();
  if (bar_) bar_->setGeometry(0, 0, width(), h);
  // With a 22 pixel bar in a 300 pixel window the client gets 278; a window lower than its bar
  // gives 0, not a negative height.
  client_->setGeometry(0, h, width(), std::max(0, height() - h));
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // The model decides whether the window closes; it hides the widget itself when it does.
  e->ignore();
  if (OnCloseBox) OnCloseBox();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  Arrange();
  // Spontaneous means the window system resized it, not a call from the program. The client
  // already has its new size when the callback runs.
  if (OnResized) OnResized(e->spontaneous());
}

void FormWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Qt sends this event on losing activation too; only gaining it is reported.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && OnActivated) OnActivated();
}

// ---------------------------------------------------------------- PanelWidget

PanelWidget::PanelWidget(QWidget* parent) : QFrame(parent) {}

void PanelWidget::SetCaption(const QString& caption, Qt::Alignment alignment) {
  if (caption == caption_ && alignment == alignment_) return;
  caption_ = caption;
  alignment_ = alignment;
  update();
}

// Each bevel other than None adds one pixel, Space included. Raised outside with Lowered inside
// gives one raised frame 2 wide; Space outside hides the frame, yet its width still counts.
void PanelWidget::SetBevels(PanelBevel outer, PanelBevel inner) {
  auto width = [](PanelBevel b) { return b == PanelBevel::None ? 0 : 1; };
  bevel_ = width(outer) + width(inner);
  PanelBevel look = outer != PanelBevel::None ? outer : inner;
  if (bevel_ == 0 || look == PanelBevel::Space) {
    setFrameStyle(QFrame::NoFrame);
  } else {
    setFrameStyle(QFrame::Panel | (look == PanelBevel::Lowered ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(bevel_);
  }
}

void PanelWidget::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  if (caption_.isEmpty()) return;
  QPainter p(this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(contentsRect().adjusted(2, 0, -2, 0), static_cast<int>(alignment_ | Qt::AlignVCenter | Qt::TextShowMnemonic),
             caption_);
}

// ---------------------------------------------------------------- GroupBoxWidget

void GroupBoxWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  const QRect frame = rect().adjusted(0, FrameTop(), 0, 0);
  // Two rectangles of opposite shade, one pixel apart, make the etched groove.
  qDrawShadeRect(&p, frame.adjusted(0, 0, -1, -1), palette(), true, 1);
  qDrawShadeRect(&p, frame.adjusted(1, 1, 0, 0), palette(), false, 1);
  if (title().isEmpty()) return;
  // Width 200 leaves the caption at most 184; the fill then wipes the frame line behind it.
  const QRect caption(8, 0, std::min(fm.horizontalAdvance(title()) + 4, std::max(0, width() - 16)), fm.height());
  p.fillRect(caption, palette().color(backgroundRole()));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(caption, static_cast<int>(Qt::AlignCenter | Qt::TextShowMnemonic), title());
}

// ---------------------------------------------------------------- BevelWidget

void BevelWidget::SetLook(BevelShape shape, BevelKind kind) {
  shape_ = shape;
  kind_ = kind;
  update();
}

void BevelWidget::paintEvent(QPaintEvent*) {
  if (kind_ == BevelKind::Space || kind_ == BevelKind::None || shape_ == BevelShape::Spacer) return;
  QPainter p(this);
  bool sunken = kind_ == BevelKind::Lowered;
  const QPalette& pal = palette();
  int w = width(), h = height();
  switch (shape_) {
    case BevelShape::Box: qDrawShadeRect(&p, rect(), pal, sunken, 1); break;
    case BevelShape::Frame:
      qDrawShadeRect(&p, rect(), pal, sunken, 1);
      qDrawShadeRect(&p, rect().adjusted(1, 1, -1, -1), pal, !sunken, 1);
      break;
    case BevelShape::TopLine: qDrawShadeLine(&p, 0, 0, w, 0, pal, sunken, 1); break;
    case BevelShape::BottomLine: qDrawShadeLine(&p, 0, h - 2, w, h - 2, pal, sunken, 1); break;
    case BevelShape::LeftLine: qDrawShadeLine(&p, 0, 0, 0, h, pal, sunken, 1); break;
    case BevelShape::RightLine: qDrawShadeLine(&p, w - 2, 0, w - 2, h, pal, sunken, 1); break;
    case BevelShape::Spacer: break;
  }
}

// ---------------------------------------------------------------- PagesWidget

PagesWidget::PagesWidget(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setDrawBase(true);
  bar_->setExpanding(false);
}

// Without tabs the bar is hidden. At width 300 a bar wanting 350 gets 296.
void PagesWidget::ArrangeBar(int height) {
  int h = bar_->count() > 0 ? height : 0;
  bar_->setVisible(h > 0);
  bar_->setGeometry(2, 0, std::max(0, std::min(width() - 4, bar_->sizeHint().width())), h);
}

}  // namespace ui::qt
