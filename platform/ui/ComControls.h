#pragma once
// Page controls with their tab sheets, tool bars and status bars.

#include <string>
#include <vector>

#include "platform/ui/ExtControls.h"

namespace ui {

class PageControl;

// A page of a page control. Only the active page shows. TabVisible hides the tab only: a page whose
// tab is hidden can still be (or become) the active page. A disabled page disables what it holds.
class TabSheet : public WinControl {
 public:
  explicit TabSheet(rtl::Component* owner);
  ~TabSheet() override;
  std::string ClassName() const override { return "TTabSheet"; }
  ui::PageControl* PageControl() const { return pageControl_; }
  // Puts the page on a page control (its parent too); nullptr takes it off.
  void SetPageControl(ui::PageControl* pc);
  void SetParent(WinControl* parent) override;
  int PageIndex() const;
  void SetPageIndex(int index);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int TabIndex() const;  // among the visible tabs, -1 when its tab is hidden
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i) { imageIndex_ = i; Changed(Prop::Style); }
  bool IsShowing() const override;
  bool AcceptsFocus() const override { return false; }

  NotifyEvent OnShow;
  NotifyEvent OnHide;

 private:
  friend class PageControl;
  ui::PageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

class PageControl : public WinControl {
 public:
  explicit PageControl(rtl::Component* owner);
  ~PageControl() override;
  std::string ClassName() const override { return "TPageControl"; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TabSheet* ActivePage() const { return active_; }
  // From code: no OnChanging/OnChange, as the original; the page's own Visible follows.
  void SetActivePage(TabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // A person chose a tab: OnChanging (which may refuse), the switch, OnChange. False when refused.
  bool SelectPage(TabSheet* page);
  // The next page with a visible tab after (or before) 'current', wrapping.
  TabSheet* FindNextPage(TabSheet* current, bool forward, bool checkTabVisible) const;
  void SelectNextPage(bool forward);
  TabSheet* AddPage(const std::string& name, const std::string& caption);  // owned like the control

  CanChangeEvent OnChanging;
  NotifyEvent OnChange;

  // The pages fill the area under the tabs (the tabs as high as the presenter measures a caption).
  void AlignArea(int& left, int& top, int& width, int& height) const override;
  bool FillsAlignArea(const Control& child) const override;
  int TabHeight() const;  // 0 without a visible tab

 private:
  friend class TabSheet;
  void InsertPage(TabSheet* page);
  void RemovePage(TabSheet* page);
  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
};

enum class ToolButtonStyle { Button, Check, DropDown, Separator, Divider };

class ToolButton : public GraphicControl {
 public:
  explicit ToolButton(rtl::Component* owner);
  std::string ClassName() const override { return "TToolButton"; }
  ToolButtonStyle Style() const { return style_; }
  void SetStyle(ToolButtonStyle s) { style_ = s; Changed(Prop::Style); }
  bool Down() const { return down_; }
  void SetDown(bool v) { down_ = v; Changed(Prop::Down); }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i) { imageIndex_ = i; Changed(Prop::Glyph); }

 private:
  ToolButtonStyle style_ = ToolButtonStyle::Button;
  bool down_ = false;
  int imageIndex_ = -1;
};

// A tool bar holds its controls in the order of their Left edge (OrganizaToolBar-style layouts
// move them by Left); ButtonWidth/ButtonHeight are the size its buttons take.
class ToolBar : public WinControl {
 public:
  explicit ToolBar(rtl::Component* owner);
  std::string ClassName() const override { return "TToolBar"; }
  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonWidth(int v) { buttonWidth_ = v; Changed(Prop::Style); }
  void SetButtonHeight(int v) { buttonHeight_ = v; Changed(Prop::Style); }
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; Changed(Prop::Style); }
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v) { showCaptions_ = v; Changed(Prop::Style); }
  // The controls, left to right (by Left, then by insertion order).
  std::vector<Control*> ControlsByPosition() const;
  // Builder help: puts 'c' on the bar after the last control, sized as a button unless it has a size.
  void Append(Control* c);
  bool AcceptsFocus() const override { return false; }
  // Its buttons stand side by side in their order: a hidden one takes no room.
  void ChildVisibilityChanged(Control& child) override;

 private:
  int CaptionRoom(const Control& c) const;

  int buttonWidth_ = 23, buttonHeight_ = 22;
  bool flat_ = false, showCaptions_ = false;
};

struct StatusPanel {
  std::string Text;
  int Width = 50;
  ui::Alignment Align = ui::Alignment::LeftJustify;
};

class StatusBar : public WinControl {
 public:
  explicit StatusBar(rtl::Component* owner);
  std::string ClassName() const override { return "TStatusBar"; }
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  const StatusPanel& Panels(int index) const { return panels_.at(static_cast<size_t>(index)); }
  void AddPanel(StatusPanel p);
  void SetPanelText(int index, const std::string& text);
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v) { simplePanel_ = v; Changed(Prop::Panels); }
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& s) { simpleText_ = s; Changed(Prop::Panels); }
  bool AcceptsFocus() const override { return false; }

 private:
  std::vector<StatusPanel> panels_;
  bool simplePanel_ = false;
  std::string simpleText_;
};

}  // namespace ui
