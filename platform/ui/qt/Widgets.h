#pragma once
// The presenter's own widget kinds: the window frame (menu bar over the client area, the close box
// and resizing reported to the presenter), panels and bevels painted as the model describes them,
// and a page control's tab bar over its pages.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>
#include <functional>

#include "platform/ui/ExtControls.h"

class QMenuBar;

namespace ui::qt {

class FormWindow : public QWidget {
 public:
  FormWindow();
  QWidget* Client() const { return client_; }
  QMenuBar* Bar() const { return bar_; }
  void SetBar(QMenuBar* bar);  // takes it (nullptr: none)
  int BarHeight() const;
  void Arrange();  // the bar on top, the client area below it

  std::function<void()> OnCloseBox;
  std::function<void(bool spontaneous)> OnResized;
  std::function<void()> OnActivated;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QWidget* client_;
  QMenuBar* bar_ = nullptr;
};

// A check box or radio button takes a click anywhere in its box, as the original's did, not only on its
// mark and caption (a caption in a narrow face leaves much of the box bare).
template <class Button>
class WholeBox : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
using CheckBoxWidget = WholeBox<QCheckBox>;
using RadioButtonWidget = WholeBox<QRadioButton>;

// A group box drawn as the original's: an etched frame whose top line runs through the middle of the
// caption, so the first row of the controls the form places under the caption stays clear of it.
class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  int FrameTop() const { return fontMetrics().height() / 2; }  // the frame's top line

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(QWidget* parent);
  void SetCaption(const QString& caption, Qt::Alignment alignment);
  void SetBevels(PanelBevel outer, PanelBevel inner);
  int BevelWidth() const { return bevel_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  int bevel_ = 0;
};

class BevelWidget : public QWidget {
 public:
  explicit BevelWidget(QWidget* parent) : QWidget(parent) {}
  void SetLook(BevelShape shape, BevelKind kind);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelKind kind_ = BevelKind::Lowered;
};

// A page control: a tab bar (tabs only for the pages whose tab is visible) over the page area,
// where the presenter places the pages itself, so the active page may be one without a tab.
class PagesWidget : public QWidget {
 public:
  explicit PagesWidget(QWidget* parent);
  QTabBar* Bar() const { return bar_; }
  void ArrangeBar(int height);  // as high as the model's tabs

 private:
  QTabBar* bar_;
};

}  // namespace ui::qt
