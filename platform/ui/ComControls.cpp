/*
 * Keeps tab sheets in step with their page control, lays out tool bar buttons and stores status
 * bar panels. A sheet and its control point at each other: SetPageControl is the way in, and
 * InsertPage and RemovePage update the page list, the back pointer and the active page together.
 * Page changes from code go to SetActivePage, while a person's choice goes through SelectPage,
 * which asks first and then calls it. The tool bar recomputes every Left from the current order
 * whenever a control is added or its visibility changes.
 */
#include "platform/ui/ComControls.h"

#include <algorithm>

#include "platform/ui/Presenter.h"

namespace ui {

// ---------------------------------------------------------------- TabSheet

TabSheet::TabSheet(rtl::Component* owner) : WinControl(owner) {
  SetTabStop(false);
  SetAlign(ui::Align::Client);
}

TabSheet::~TabSheet() {
  BeginDestroy();
  // Takes the page out of the list while it is still a whole TabSheet, so the control keeps no
  // pointer to a freed page.
  if (pageControl_) pageControl_->RemovePage(this);
}

void TabSheet::SetPageControl(ui::PageControl* pc) {
  if (pc == pageControl_) return;
  if (pageControl_) pageControl_->RemovePage(this);
  // The qualified call skips TabSheet::SetParent, which would come back here and recurse. The
  // parent is set before InsertPage, which may show the page and realign.
  WinControl::SetParent(pc);
  if (pc) pc->InsertPage(this);
}

void TabSheet::SetParent(WinControl* parent) {
  auto* pc = dynamic_cast<ui::PageControl*>(parent);
  if (parent && !pc) throw EInvalidOperation("A tab sheet sits on a page control");
  SetPageControl(pc);
}

int TabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& p = pageControl_->pages_;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TabSheet::SetPageIndex(int index) {
  if (!pageControl_) return;
  auto& p = pageControl_->pages_;
  p.erase(std::find(p.begin(), p.end(), this));
  // The index counts positions after the page has been taken out. With A, B, C, moving A to 5
  // leaves two pages, clamps to 2 and gives B, C, A. The active page is held by pointer, so it
  // does not change.
  index = std::clamp(index, 0, static_cast<int>(p.size()));
  p.insert(p.begin() + index, this);
  pageControl_->Changed(Prop::Items);
}

void TabSheet::SetTabVisible(bool v) {
  if (v == tabVisible_) return;
  tabVisible_ = v;
  Changed(Prop::TabVisible);
  // Hiding the last visible tab, or showing the first, changes TabHeight and so the area the pages
  // fill.
  if (pageControl_) pageControl_->Realign();
}

// Counts only visible tabs before this one: with A, a hidden B and C, C is at 1 although its
// PageIndex is 2.
int TabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int n = 0;
  for (TabSheet* p : pageControl_->pages_) {
    if (p == this) return n;
    if (p->tabVisible_) ++n;
  }
  return -1;
}

bool TabSheet::IsShowing() const {
  return pageControl_ && pageControl_->ActivePage() == this && WinControl::IsShowing();
}

// ---------------------------------------------------------------- PageControl

PageControl::PageControl(rtl::Component* owner) : WinControl(owner) {}

PageControl::~PageControl() {
  BeginDestroy();
  // Pages that outlive the control must not call RemovePage on it from their own destructors.
  for (TabSheet* p : pages_) p->pageControl_ = nullptr;
}

void PageControl::InsertPage(TabSheet* page) {
  pages_.push_back(page);
  // Must be set before SetActivePage, which ignores a page that belongs to another control.
  page->pageControl_ = this;
  // Only the active page is visible; the first page put on becomes the active one.
  if (!active_) SetActivePage(page);
  else page->SetVisible(false);
  Changed(Prop::Items);
  Realign();  // the first tab makes room for the tab row
}

void PageControl::RemovePage(TabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  bool wasActive = page == active_;
  pages_.erase(it);
  page->pageControl_ = nullptr;
  if (wasActive) {
    // Cleared first so that SetActivePage sees no old page: the removed one is not hidden and gets
    // no OnHide.
    active_ = nullptr;
    if (!Destroying() && !(Owner() && Owner()->Destroying())) {
      // Searching from null starts at the front, so the first page with a visible tab takes over,
      // not the neighbour. With none, no page is active.
      TabSheet* next = FindNextPage(nullptr, true, true);
      if (next) SetActivePage(next);
    }
  }
  if (!Destroying()) Changed(Prop::Items);
}

// The events come last, once active_ and both Visible flags are settled, so a handler sees the
// finished switch. OnHide of the old page runs before OnShow of the new one. Null leaves no page
// active.
void PageControl::SetActivePage(TabSheet* page) {
  if (page && page->pageControl_ != this) return;
  if (page == active_) return;
  TabSheet* old = active_;
  active_ = page;
  if (page) page->SetVisible(true);
  if (old) old->SetVisible(false);
  Changed(Prop::ActivePage);
  if (old && old->OnHide) old->OnHide(old);
  if (page && page->OnShow) page->OnShow(page);
}

int PageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void PageControl::SetActivePageIndex(int index) {
  // An index out of range clears the active page instead of reaching Pages, which would throw.
  SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

// Choosing the active page, or null, counts as success and raises no events. Otherwise OnChanging
// may clear 'allow' before anything has moved; OnChange runs after the pages' own OnHide and
// OnShow.
bool PageControl::SelectPage(TabSheet* page) {
  if (!page || page == active_) return true;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePage(page);
  if (OnChange) OnChange(this);
  return true;
}

TabSheet* PageControl::FindNextPage(TabSheet* current, bool forward, bool checkTabVisible) const {
  int n = PageCount();
  if (n == 0) return nullptr;
  // Without a current page the start is one step before the end searched first: with three pages,
  // forward starts at 2 and tries 0, backward starts at 0 and tries 2. The n steps come back round
  // to 'current', which is skipped, so a lone page finds nothing.
  int start = current ? current->PageIndex() : (forward ? n - 1 : 0);
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    TabSheet* p = Pages(i);
    if (p != current && (!checkTabVisible || p->TabVisible())) return p;
  }
  return nullptr;
}

void PageControl::SelectNextPage(bool forward) {
  if (TabSheet* p = FindNextPage(active_, forward, true)) SelectPage(p);
}

TabSheet* PageControl::AddPage(const std::string& name, const std::string& caption) {
  auto* page = new TabSheet(Owner());
  if (!name.empty()) page->SetName(name);
  page->SetCaption(caption);
  page->SetPageControl(this);
  return page;
}

// ---------------------------------------------------------------- ToolBar

ToolButton::ToolButton(rtl::Component* owner) : GraphicControl(owner) {}

ToolBar::ToolBar(rtl::Component* owner) : WinControl(owner) {
  SetTabStop(false);
  SetAlign(ui::Align::Top);
}

std::vector<Control*> ToolBar::ControlsByPosition() const {
  std::vector<Control*> list;
  for (int i = 0; i < ControlCount(); ++i) list.push_back(Controls(i));
  // The sort must be stable, since a hidden control and the one after it can share the same Left.
  std::stable_sort(list.begin(), list.end(), [](Control* a, Control* b) { return a->Left() < b->Left(); });
  return list;
}

// A bar that shows captions widens a button to its caption, with the margins a tool button keeps.
int ToolBar::CaptionRoom(const Control& c) const {
  constexpr int kMargins = 2 * 7;
  Presenter* p = CurrentPresenter();
  int w = 0, h = 0;
  // Returns 0 when captions are off or the text cannot be measured, which leaves Append with
  // buttonWidth_. A caption 40 wide gives 54.
  if (!showCaptions_ || c.Caption().empty() || !p || !p->TextSize(c, StripHotkey(c.Caption()), w, h)) return 0;
  return w + kMargins;
}

void ToolBar::Append(Control* c) {
  int x = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i) != c) x = std::max(x, Controls(i)->Left() + Controls(i)->Width());
  c->SetParent(this);
  int w = c->Width() > 0 ? c->Width() : std::max(buttonWidth_, CaptionRoom(*c));
  int h = c->Height() > 0 ? c->Height() : buttonHeight_;
  c->SetBounds(x, 0, w, h);
  ChildVisibilityChanged(*c);  // one hidden from the start takes no room either
}

// Repacks the whole bar from 0, whichever control changed. Three buttons 23 wide with the middle
// one hidden stand at 0, 23 and 23; showing it again moves the last to 46.
void ToolBar::ChildVisibilityChanged(Control&) {
  int x = 0;
  for (Control* c : ControlsByPosition()) {
    // A hidden one stays where it would stand, so it comes back in its place.
    if (c->Left() != x) c->SetBounds(x, c->Top(), c->Width(), c->Height());
    if (c->Visible()) x += c->Width();
  }
}

// ---------------------------------------------------------------- StatusBar

StatusBar::StatusBar(rtl::Component* owner) : WinControl(owner) {
  SetTabStop(false);
  SetAlign(ui::Align::Bottom);
}

void StatusBar::AddPanel(StatusPanel p) {
  panels_.push_back(std::move(p));
  Changed(Prop::Panels);
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  // A bad index throws from at() before any change is announced.
  panels_.at(static_cast<size_t>(index)).Text = text;
  Changed(Prop::Panels);
}


// Measured text 13 high gives 21; without a presenter or a measurement the height is 22.
int PageControl::TabHeight() const {
  bool tabs = std::any_of(pages_.begin(), pages_.end(), [](TabSheet* p) { return p->TabVisible(); });
  if (!tabs) return 0;
  int w = 0, h = 0;
  Presenter* p = CurrentPresenter();
  if (p && p->TextSize(*this, "Ag", w, h)) return h + 8;
  return 22;
}

// Leaves 2 units free on each side below the tabs: a 200 by 100 control with tabs 22 high gives
// left 2, top 24, width 196, height 74.
void PageControl::AlignArea(int& left, int& top, int& width, int& height) const {
  int h = TabHeight();
  left = 2;
  top = h + 2;
  width = Width() - 4;
  height = Height() - h - 4;
}

bool PageControl::FillsAlignArea(const Control& child) const { return dynamic_cast<const TabSheet*>(&child) != nullptr; }

}  // namespace ui
