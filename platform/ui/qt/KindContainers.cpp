// The containers: group boxes and radio groups, panels, tool bars, status bars, page controls and
// their pages, and the plain containers; their children's widgets sit in their client area.

#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>

#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

// Widget and client are the same, so children sit directly in the container's own widget.
void CreateContainer(Impl&, Node& n, QWidget* parent) { n.widget = n.client = new QWidget(parent); }

// ---- group box and radio group

void CreateGroupBox(Impl&, Node& n, QWidget* parent) { n.widget = n.client = new GroupBoxWidget(parent); }

bool ApplyGroupBox(Impl&, Node& n, Prop what) {
  if (what != Prop::Caption) return false;
  static_cast<QGroupBox*>(n.widget.data())->setTitle(Q(n.control->Caption()));
  return true;
}

void CreateRadioGroup(Impl&, Node& n, QWidget* parent) {
  auto* w = new GroupBoxWidget(parent);
  w->setFocusPolicy(Qt::TabFocus);
  // The group box is the focus widget for the whole group, as its buttons are created with no
  // focus of their own.
  n.widget = n.client = n.focus = w;
}

// As the original arranges a radio group: columns of equal width, rows of equal height under the caption.
void LayoutRadioButtons(Impl& p, Node& n, bool deep) {
  // Fills the columns top to bottom. Five buttons in two columns give three per column; in a box
  // 210 by 107 with a font height of 16, each is 100 wide and 28 high, and button 4 (second
  // column, second row) lands at 108, 46. Half of the pixels left over by the row division go
  // above the first row.
  auto* g = static_cast<CustomRadioGroup*>(n.control);
  int count = g->ButtonCount();
  // An empty group must leave here: perColumn would be 0 and the divisions below would fail.
  if (count == 0 || !n.widget) return;
  int columns = std::max(1, g->Columns());
  int perColumn = (count + columns - 1) / columns;
  int width = (n.widget->width() - 10) / columns;
  int fontHeight = n.widget->fontMetrics().height();
  int room = n.widget->height() - fontHeight - 5;
  int height = std::max(1, room / perColumn);
  int topMargin = fontHeight + 1 + (room % perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    Node* bn = p.Find(g->Buttons(i));
    // A button without a node is skipped but keeps its slot, so the others do not shift.
    if (!bn) continue;
    p.Place(*bn, QRect((i / perColumn) * width + 8, (i % perColumn) * height + topMargin, std::max(0, width), height),
            deep);
  }
}

bool ApplyRadioGroup(Impl& p, Node& n, Prop what) {
  switch (what) {
    case Prop::Caption: return ApplyGroupBox(p, n, what);
    case Prop::Style:
    case Prop::Items: LayoutRadioButtons(p, n, false); return true;
    default: return false;
  }
}

// ---- panel

void CreatePanel(Impl&, Node& n, QWidget* parent) { n.widget = n.client = new PanelWidget(parent); }

bool ApplyPanel(Impl&, Node& n, Prop what) {
  auto& panel = static_cast<CustomPanel&>(*n.control);
  auto* w = static_cast<PanelWidget*>(n.widget.data());
  switch (what) {
    // The fall-through sets the caption again with its alignment, so a style change refreshes
    // both.
    case Prop::Style: w->SetBevels(panel.BevelOuter(), panel.BevelInner()); [[fallthrough]];
    case Prop::Caption: w->SetCaption(Q(panel.Caption()), AlignmentOf(panel.GetAlignment())); return true;
    default: return false;
  }
}

// ---- status bar

void CreateStatusBar(Impl&, Node& n, QWidget* parent) {
  auto* w = new QStatusBar(parent);
  w->setSizeGripEnabled(false);
  n.widget = n.client = w;
}

bool ApplyStatusBar(Impl&, Node& n, Prop what) {
  if (what != Prop::Panels) return false;
  auto& sb = static_cast<StatusBar&>(*n.control);
  auto* bar = static_cast<QStatusBar*>(n.widget.data());
  const QList<QLabel*> old = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // The panels are rebuilt from nothing each time. The property marks the labels made here, so
  // another label in the bar is left alone; removeWidget only takes a label out of the bar, hence
  // the delete.
  for (QLabel* l : old)
    if (l->property("velorPanel").toBool()) {
      bar->removeWidget(l);
      delete l;
    }
  if (sb.SimplePanel()) {
    bar->showMessage(Q(sb.SimpleText()));
    return true;
  }
  // A message left from simple mode would keep covering the panels.
  bar->clearMessage();
  for (int i = 0; i < sb.PanelCount(); ++i) {
    const StatusPanel& panel = sb.Panels(i);
    auto* l = new QLabel(Q(panel.Text), bar);
    l->setProperty("velorPanel", true);
    // Otherwise QLabel could read a text with tags as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(AlignmentOf(panel.Align) | Qt::AlignVCenter);
    l->setFixedWidth(std::max(0, panel.Width));
    bar->addWidget(l, i + 1 == sb.PanelCount() ? 1 : 0);
  }
  return true;
}

// ---- page control and its pages

void SyncTabs(Impl& p, Node& n) {
  // Tab positions and page indexes differ once a page is hidden, so each tab carries its page's
  // index as data. With pages 0, 1 and 2 and page 1 hidden, the tabs hold 0 and 2, and active page
  // 2 is current tab 1.
  auto* pc = static_cast<PageControl*>(n.control);
  auto* pw = static_cast<PagesWidget*>(n.widget.data());
  QTabBar* bar = pw->Bar();
  // Adding, removing or selecting tabs makes the bar emit currentChanged; the handler ignores it
  // while syncing is set.
  Impl::Syncing s(p);
  // A hidden tab leaves its page showing; the bar then marks no page of its own.
  std::vector<std::pair<QString, int>> want;
  int current = -1;
  for (int i = 0; i < pc->PageCount(); ++i) {
    TabSheet* page = pc->Pages(i);
    if (!page->TabVisible()) continue;
    if (page == pc->ActivePage()) current = static_cast<int>(want.size());
    want.emplace_back(Q(page->Caption()), i);
  }
  // The tabs are rebuilt only when a text or page index differs, so a change of page alone leaves
  // them in place.
  bool same = bar->count() == static_cast<int>(want.size());
  for (int t = 0; same && t < bar->count(); ++t)
    same = bar->tabText(t) == want[static_cast<size_t>(t)].first &&
           bar->tabData(t).toInt() == want[static_cast<size_t>(t)].second;
  if (!same) {
    while (bar->count() > 0) bar->removeTab(bar->count() - 1);
    for (auto& [text, index] : want) bar->setTabData(bar->addTab(text), index);
  }
  for (int t = 0; t < bar->count(); ++t) bar->setTabEnabled(t, pc->Pages(bar->tabData(t).toInt())->Enabled());
  // Comes last because Qt may move the current tab itself when tabs are added, removed or
  // disabled. When the active page's tab is hidden, current is -1 and the bar is left as it is.
  if (current >= 0) bar->setCurrentIndex(current);
  pw->ArrangeBar(pc->TabHeight());
  p.Layout(n);
}

void CreatePageControl(Impl& p, Node& n, QWidget* parent) {
  auto* w = new PagesWidget(parent);
  w->setFocusPolicy(Qt::TabFocus);
  n.widget = n.client = n.focus = w;
  rtl::Guarded<Control> g(n.control);
  QObject::connect(w->Bar(), &QTabBar::currentChanged, w, [&p, g, w](int tab) {
    // Qt reports tab -1 when the bar has lost its last tab.
    if (p.syncing || !g || tab < 0) return;
    auto* pc = static_cast<PageControl*>(g.get());
    int index = w->Bar()->tabData(tab).toInt();
    if (index >= 0 && index < pc->PageCount()) {
      TabSheet* page = pc->Pages(index);
      // Choosing a tab goes to the model as a click on the page, not on the page control.
      p.Person([&] { p.user.Click(*page); });
    }
    // A handler may have destroyed the control, so the guard and the node are looked up again. The
    // sync then puts the bar back on the model's active page if the model did not follow the
    // click.
    if (Node* pn = g ? p.Find(g.get()) : nullptr) SyncTabs(p, *pn);
    p.Finish();
  });
}

bool ApplyPageControl(Impl& p, Node& n, Prop what) {
  switch (what) {
    case Prop::Items:
    case Prop::ActivePage:
    case Prop::TabVisible: SyncTabs(p, n); return true;
    default: return false;
  }
}

void ArrangePageControl(Impl&, Node& n, bool) {
  // A new size changes only where the bar sits, so the tabs themselves are not compared again.
  static_cast<PagesWidget*>(n.widget.data())->ArrangeBar(static_cast<PageControl*>(n.control)->TabHeight());
}

bool ApplyTabSheet(Impl& p, Node& n, Prop what) {
  auto& sheet = static_cast<TabSheet&>(*n.control);
  switch (what) {
    // The page's widget is set here; SyncTabs below gives its tab the same enabled state.
    case Prop::Enabled: n.widget->setEnabled(sheet.Enabled()); break;
    case Prop::Caption:
    case Prop::ActivePage:
    case Prop::TabVisible: break;
    default: return false;
  }
  // The page's tab is the page control's.
  if (Node* pn = p.Find(sheet.PageControl())) SyncTabs(p, *pn);
  return true;
}

}  // namespace

const KindOps kContainerKind{.create = CreateContainer};
// Unlike kContainerKind, this sets no client.
const KindOps kPlainKind{.create = [](Impl&, Node& n, QWidget* parent) { n.widget = new QWidget(parent); }};
const KindOps kToolBarKind{.create = CreateContainer};
const KindOps kGroupBoxKind{.create = CreateGroupBox, .apply = ApplyGroupBox};
const KindOps kRadioGroupKind{.create = CreateRadioGroup, .apply = ApplyRadioGroup, .arrange = LayoutRadioButtons};
const KindOps kPanelKind{.create = CreatePanel, .apply = ApplyPanel};
const KindOps kStatusBarKind{.create = CreateStatusBar, .apply = ApplyStatusBar};
// The tabs are first filled in childrenBuilt, once the pages' own widgets exist. clicksBySignal
// keeps a mouse release from adding a click to the one currentChanged sends.
const KindOps kPageControlKind{.create = CreatePageControl,
                               .apply = ApplyPageControl,
                               .childrenBuilt = [](Impl& p, Node& n) { SyncTabs(p, n); },
                               .arrange = ArrangePageControl,
                               .clicksBySignal = true};
const KindOps kTabSheetKind{.create = CreateContainer, .apply = ApplyTabSheet, .clicksBySignal = true};

}  // namespace ui::qt
