#pragma once
// Speed buttons, panels, bevels, images, splitters, scroll boxes and timers.

#include <string>

#include "platform/ui/StdControls.h"

namespace ui {

enum class ButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// A button that never takes the focus: clicking it leaves the focused control where it is (its exit
// step does not run).
class SpeedButton : public GraphicControl {
 public:
  explicit SpeedButton(rtl::Component* owner);
  std::string ClassName() const override { return "TSpeedButton"; }
  const std::string& Glyph() const { return glyph_; }  // the picture's resource or file name
  void SetGlyph(const std::string& g);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // A button of a group (GroupIndex > 0) stays down until another of the group goes down.
  bool Down() const { return down_; }
  void SetDown(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v) { allowAllUp_ = v; }
  ButtonLayout Layout() const { return layout_; }
  void SetLayout(ButtonLayout l) { layout_ = l; Changed(Prop::Glyph); }
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int n) { numGlyphs_ = n; }
  // A person's click: the group button goes down (or up when all may be up), then OnClick.
  void Click() override;

 private:
  std::string glyph_;
  bool flat_ = false, down_ = false, allowAllUp_ = false;
  int groupIndex_ = 0;
  ButtonLayout layout_ = ButtonLayout::GlyphLeft;
  int numGlyphs_ = 1;
};

enum class BevelKind { None, Lowered, Raised, Space };
enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };

class Bevel : public GraphicControl {
 public:
  using GraphicControl::GraphicControl;
  std::string ClassName() const override { return "TBevel"; }
  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape s) { shape_ = s; Changed(Prop::Style); }
  BevelKind Style() const { return style_; }
  void SetStyle(BevelKind s) { style_ = s; Changed(Prop::Style); }

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelKind style_ = BevelKind::Lowered;
};

class Image : public GraphicControl {
 public:
  using GraphicControl::GraphicControl;
  std::string ClassName() const override { return "TImage"; }
  const std::string& Picture() const { return picture_; }  // a file or resource name; "" for none
  void SetPicture(const std::string& p) { picture_ = p; Changed(Prop::Picture); }
  const std::string& PictureData() const { return data_; }  // bytes of a picture loaded at run time
  void SetPictureData(std::string bytes) { data_ = std::move(bytes); Changed(Prop::Picture); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; Changed(Prop::Picture); }
  bool Center() const { return center_; }
  void SetCenter(bool v) { center_ = v; Changed(Prop::Picture); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Changed(Prop::Picture); }

 private:
  std::string picture_, data_;
  bool stretch_ = false, center_ = false, transparent_ = false;
};

class Splitter : public GraphicControl {
 public:
  explicit Splitter(rtl::Component* owner);
  std::string ClassName() const override { return "TSplitter"; }
  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v; }

 private:
  int minSize_ = 30;
};

enum class PanelBevel { None, Lowered, Raised, Space };

class CustomPanel : public CustomControl {
 public:
  using CustomControl::CustomControl;
  std::string ClassName() const override { return "TCustomPanel"; }
  PanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(PanelBevel b) { bevelOuter_ = b; Changed(Prop::Style); Realign(); }
  PanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(PanelBevel b) { bevelInner_ = b; Changed(Prop::Style); Realign(); }
  ui::Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(ui::Alignment a) { alignment_ = a; Changed(Prop::Style); }
  void AlignArea(int& left, int& top, int& width, int& height) const override;  // inside the bevels

 private:
  PanelBevel bevelOuter_ = PanelBevel::Raised, bevelInner_ = PanelBevel::None;
  ui::Alignment alignment_ = ui::Alignment::Center;
};

class Panel : public CustomPanel {
 public:
  using CustomPanel::CustomPanel;
  std::string ClassName() const override { return "TPanel"; }
};

class ScrollingWinControl : public WinControl {
 public:
  explicit ScrollingWinControl(rtl::Component* owner);
  std::string ClassName() const override { return "TScrollingWinControl"; }
};

class ScrollBox : public ScrollingWinControl {
 public:
  using ScrollingWinControl::ScrollingWinControl;
  std::string ClassName() const override { return "TScrollBox"; }
};

// A timer: the presenter runs it (TimerChanged); tests fire it through the headless presenter.
class Timer : public rtl::Component {
 public:
  explicit Timer(rtl::Component* owner);
  ~Timer() override;
  std::string ClassName() const override { return "TTimer"; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }  // milliseconds
  void SetInterval(int ms);
  NotifyEvent OnTimer;
  // One tick, as the presenter delivers it: runs OnTimer under the application's protection.
  void Tick();

 private:
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace ui
