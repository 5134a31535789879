/*
 * Gives the speed button, splitter, panel and timer their behaviour. The setters here ignore an
 * unchanged value; otherwise they store it and report it, controls through Changed and the timer
 * through the current presenter, if there is one. A speed button keeps its group exclusive by
 * walking its parent's children.
 */
#include "platform/ui/ExtControls.h"

#include "platform/ui/Application.h"
#include "platform/ui/Presenter.h"

namespace ui {

SpeedButton::SpeedButton(rtl::Component* owner) : GraphicControl(owner) {}

void SpeedButton::SetGlyph(const std::string& g) {
  if (g == glyph_) return;
  glyph_ = g;
  Changed(Prop::Glyph);
}

void SpeedButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  Changed(Prop::Style);
}

void SpeedButton::SetDown(bool v) {
  if (v == down_) return;
  if (groupIndex_ == 0) v = false;  // only a grouped button stays down
  // An ungrouped button asked to go down now has v false, so if it is already up nothing changes
  // and nothing is reported.
  if (v == down_) return;
  down_ = v;
  if (v && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<SpeedButton*>(Parent()->Controls(i));
          other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
        other->down_ = false;
        other->Changed(Prop::Down);
      }
  }
  Changed(Prop::Down);
}

void SpeedButton::Click() {
  if (groupIndex_ != 0) {
    if (!down_) SetDown(true);
    else if (allowAllUp_) {
      down_ = false;
      Changed(Prop::Down);
    }
  }
  GraphicControl::Click();
}

Splitter::Splitter(rtl::Component* owner) : GraphicControl(owner) {
  SetAlign(ui::Align::Left);
  SetCursor(crHSplit);
}

ScrollingWinControl::ScrollingWinControl(rtl::Component* owner) : WinControl(owner) { SetTabStop(false); }

Timer::Timer(rtl::Component* owner) : rtl::Component(owner) {
  if (Presenter* p = CurrentPresenter()) p->TimerChanged(*this);
}

Timer::~Timer() {
  BeginDestroy();
  // Cleared before the notice, so the presenter finds a disabled timer.
  enabled_ = false;
  if (Presenter* p = CurrentPresenter()) p->TimerChanged(*this);
}

void Timer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  if (Presenter* p = CurrentPresenter()) p->TimerChanged(*this);
}

void Timer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (Presenter* p = CurrentPresenter()) p->TimerChanged(*this);
}

void Timer::Tick() {
  if (!enabled_ || interval_ <= 0 || !OnTimer) return;
  ProtectedCall(this, [&] { OnTimer(this); });
}


void CustomPanel::AlignArea(int& left, int& top, int& width, int& height) const {
  // Each bevel present takes one pixel per side: with only the outer one, a 100 x 40 panel leaves
  // 98 x 38 at (1, 1).
  int b = (bevelOuter_ != PanelBevel::None ? 1 : 0) + (bevelInner_ != PanelBevel::None ? 1 : 0);
  left = top = b;
  width = Width() - 2 * b;
  height = Height() - 2 * b;
}

}  // namespace ui
