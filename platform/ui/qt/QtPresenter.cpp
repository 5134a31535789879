#include "platform/ui/qt/QtPresenter.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/GridUser.h"
#include "platform/ui/qt/QtGrid.h"
#include "platform/ui/qt/Keys.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/Widgets.h"

namespace ui::qt {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

QColor ToQColor(Color c) {
  Color rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const ui::Font& f) {
  QFont font(Q(f.Name));
  font.setPointSize(std::max(1, f.Size));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.StrikeOut);
  return font;
}

Qt::CursorShape ShapeOf(Cursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

Qt::Alignment AlignmentOf(Alignment a) {
  switch (a) {
    case Alignment::RightJustify: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// A memo's text keeps CR LF line breaks; Qt's editor has one character per break.
QString ToQtLines(const std::string& text) {
  QString t = Q(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

bool IsCrLf(const std::u32string& t, size_t i) { return t[i] == U'\r' && i + 1 < t.size() && t[i + 1] == U'\n'; }

int QtPosition(const std::u32string& model, int pos) {
  int q = 0;
  for (size_t i = 0; i < model.size() && static_cast<int>(i) < pos; ++i)
    if (!IsCrLf(model, i)) ++q;
  return q;
}

int ModelPosition(const std::u32string& model, int q) {
  size_t i = 0;
  for (int n = 0; i < model.size() && n < q; ++n) i += IsCrLf(model, i) ? 2 : 1;
  return static_cast<int>(i);
}

// The blanks a masked edit shows where nothing was typed yet ("99/99/9999;1;_" shows "__/__/____").
QString MaskPlaceholder(const std::string& mask) {
  std::string m = mask;
  char blank = '_';
  if (auto semi = m.find(';'); semi != std::string::npos) {
    auto second = m.find(';', semi + 1);
    if (second != std::string::npos && second + 1 < m.size()) blank = m[second + 1];
    m.resize(semi);
  }
  std::string out;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (c == '\\' && i + 1 < m.size()) out += m[++i];
    else if (c == '!' || c == '>' || c == '<') continue;
    else if (std::string("09#LlAaCc").find(c) != std::string::npos) out += blank;
    else out += c;
  }
  return Q(out);
}

enum class Kind {
  Form, Label, Edit, Memo, Button, CheckBox, Radio, GroupButton, GroupBox, RadioGroup, Combo, ListBox, Panel,
  Bevel, Image, SpeedButton, ToolButton, ToolSeparator, ToolBar, PageControl, TabSheet, StatusBar, Editor,
  Splitter, Container, Plain,
  Grid, Lookup, EditorCheck, EditorRadio
};

Kind KindOf(Control& c) {
  if (dynamic_cast<Form*>(&c)) return Kind::Form;
  if (dynamic_cast<TabSheet*>(&c)) return Kind::TabSheet;
  if (dynamic_cast<PageControl*>(&c)) return Kind::PageControl;
  if (dynamic_cast<StatusBar*>(&c)) return Kind::StatusBar;
  if (dynamic_cast<ToolBar*>(&c)) return Kind::ToolBar;
  if (auto* tb = dynamic_cast<ToolButton*>(&c))
    return tb->Style() == ToolButtonStyle::Separator || tb->Style() == ToolButtonStyle::Divider ? Kind::ToolSeparator
                                                                                                 : Kind::ToolButton;
  if (dynamic_cast<SpeedButton*>(&c)) return Kind::SpeedButton;
  if (dynamic_cast<Bevel*>(&c)) return Kind::Bevel;
  if (dynamic_cast<Image*>(&c)) return Kind::Image;
  if (dynamic_cast<Splitter*>(&c)) return Kind::Splitter;
  if (dynamic_cast<DBGrid*>(&c) || dynamic_cast<cxGrid*>(&c)) return Kind::Grid;
  if (dynamic_cast<DBLookupComboBox*>(&c) || dynamic_cast<cxDBLookupComboBox*>(&c)) return Kind::Lookup;
  if (dynamic_cast<cxDBCheckBox*>(&c)) return Kind::EditorCheck;
  if (dynamic_cast<cxCustomRadioGroup*>(&c)) return Kind::EditorRadio;
  if (dynamic_cast<CustomLabel*>(&c)) return Kind::Label;
  if (dynamic_cast<CustomMemo*>(&c)) return Kind::Memo;
  if (dynamic_cast<CustomEdit*>(&c)) return Kind::Edit;
  if (dynamic_cast<CustomEditor*>(&c)) return Kind::Editor;
  if (dynamic_cast<Button*>(&c)) return Kind::Button;
  if (dynamic_cast<CustomCheckBox*>(&c)) return Kind::CheckBox;
  if (dynamic_cast<GroupButton*>(&c)) return Kind::GroupButton;
  if (dynamic_cast<RadioButton*>(&c)) return Kind::Radio;
  if (dynamic_cast<CustomRadioGroup*>(&c)) return Kind::RadioGroup;
  if (dynamic_cast<CustomGroupBox*>(&c)) return Kind::GroupBox;
  if (dynamic_cast<CustomComboBox*>(&c)) return Kind::Combo;
  if (dynamic_cast<CustomListBox*>(&c)) return Kind::ListBox;
  if (dynamic_cast<CustomPanel*>(&c)) return Kind::Panel;
  if (dynamic_cast<WinControl*>(&c)) return Kind::Container;
  return Kind::Plain;
}

// Kinds whose click arrives as the widget's clicked signal (others hear the mouse release).
bool ClicksBySignal(Kind k) {
  switch (k) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::GroupButton:
    case Kind::SpeedButton:
    case Kind::ToolButton:
    case Kind::Combo:
    case Kind::ListBox:
    case Kind::Grid:
    case Kind::Lookup:
    case Kind::EditorCheck:
    case Kind::EditorRadio:
    case Kind::PageControl:
    case Kind::TabSheet: return true;
    default: return false;
  }
}


}  // namespace

struct Win;

struct Node {
  Control* control = nullptr;
  Win* win = nullptr;
  Kind kind = Kind::Plain;
  QPointer<QWidget> widget;  // the control's own widget
  QPointer<QWidget> client;  // where its child controls' widgets go
  QPointer<QWidget> focus;   // what takes the keyboard focus
  QPointer<QWidget> extra;   // a date edit's drop button
};

struct Win {
  Form* form = nullptr;
  QPointer<FormWindow> top;
  int nodes = 0;
  QEventLoop* loop = nullptr;  // the modal loop running for the window
};

struct MenuEntry {
  Win* win = nullptr;
  QPointer<QAction> action;
  QPointer<QMenu> menu;           // the sub-menu of an item with items
  std::vector<MenuItem*> built;   // the sub-items the widgets show, in order
};

struct QtPresenter::Impl : QObject {
  explicit Impl(QtPresenter& p) : self(p) {}
  ~Impl() override;

  QtPresenter& self;
  User user;
  GridUser gridUser;
  std::unordered_map<const Control*, Node> nodes;
  struct Owner {
    Control* control;
    Win* win;
  };
  std::unordered_map<const QObject*, Owner> owners;
  std::unordered_map<const MenuItem*, MenuEntry> menus;
  std::unordered_map<const Timer*, QTimer*> timers;
  std::vector<std::unique_ptr<Win>> wins;
  int syncing = 0;    // mirroring the model: widget signals are not a person's doing
  int focusSync = 0;  // moving the Qt focus to where the model has it
  int depth = 0;      // inside one of our Qt event handlers (widgets there are deleted later)
  const Control* echo = nullptr;  // the control whose selection the widget just reported
  const QEvent* passedKey = nullptr;  // a key handed on to a widget after the model had it
  ulong passedStamp = 0;
  struct {
    bool armed = false;
    std::string path;
    std::function<void(bool)> done;
  } shot;

  // ---- guards
  struct Depth {
    explicit Depth(Impl& i) : impl(i) { ++impl.depth; }
    ~Depth() { --impl.depth; }
    Impl& impl;
  };
  struct Syncing {
    explicit Syncing(Impl& i) : impl(i) { ++impl.syncing; }
    ~Syncing() { --impl.syncing; }
    Impl& impl;
  };
  // Runs a person's action: what the model refuses (EUserAction) changes nothing; anything else
  // that escapes goes to the application, never into Qt.
  template <class F>
  void Person(F&& f) noexcept {
    Depth d(*this);
    try {
      f();
    } catch (const EUserAction&) {
    } catch (...) {
      if (Application* app = Application::Current()) app->HandleException(nullptr, std::current_exception());
      else ReportUnhandled(std::current_exception());
    }
  }
  // A widget's signal that may be a person's action on a control: never while the presenter mirrors
  // the model, nor for a control that is gone; the action runs guarded, and the widget shows the
  // model's state again afterwards (whatever the model refused).
  template <class F>
  void FromPerson(const rtl::Guarded<Control>& g, F&& act) noexcept {
    if (syncing || !g) return;
    Control* target = g.get();
    Person([&] { act(*target); });
    Resync(g.get());
  }
  void Finish() noexcept {
    Person([] {
      if (Application* app = Application::Current()) app->ProcessMessages();
    });
  }

  // ---- lookups
  Node* Find(const Control* c) {
    auto it = nodes.find(c);
    return it == nodes.end() ? nullptr : &it->second;
  }
  Win* WinOf(const Form& f) {
    Node* n = Find(&f);
    return n ? n->win : nullptr;
  }
  void Own(QWidget* w, Node& n) {
    if (!w) return;
    owners[w] = Owner{n.control, n.win};
    w->installEventFilter(this);
  }
  void Disown(QWidget* w) {
    if (!w) return;
    owners.erase(w);
    w->removeEventFilter(this);
  }
  // Drops the entries of a node's widgets (the widgets themselves stay).
  void DisownNode(Node& n) {
    Disown(n.widget);
    Disown(n.focus);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(n.widget)) Disown(area->viewport());
    if (auto* combo = qobject_cast<QComboBox*>(n.widget); combo && combo->lineEdit()) Disown(combo->lineEdit());
  }
  void DisposeWidget(QWidget* w) {
    if (!w) return;
    w->hide();
    if (depth > 0) w->deleteLater();  // we may be inside one of its own signals
    else delete w;
  }

  // ---- building
  Win* EnsureWindow(Form& form);
  void Build(Control& c, Node& parent);
  void BuildChildren(WinControl& c, Node& n);
  void CreateWidget(Node& n, QWidget* parent);
  void ApplyAll(Node& n);
  void Apply(Node& n, Prop p);
  void RemoveSubtree(Control& c);
  void DestroyWindow(Win* w);

  // ---- mirroring
  void ApplyText(Node& n);
  void ApplySelection(Node& n);
  void ApplyReadOnly(Node& n);
  void ApplyChecked(Node& n);
  void ApplyItems(Node& n);
  void ApplyItemIndex(Node& n);
  void ApplyStyle(Node& n);
  void ApplyColor(Node& n);
  void ApplyFont(Node& n);
  void ApplyPicture(Node& n);
  void ApplyPanels(Node& n);
  void ApplyGlyph(Node& n);
  void SyncTabs(Node& n);
  void ApplyFormGeometry(Win& w);
  void ApplyFormStyle(Win& w);
  void Resync(Control* c);

  // ---- grids and the data-aware lists (below)
  void CreateDataWidget(Node& n, QWidget* parent);
  void ApplyGrid(Node& n);
  void ApplyLookup(Node& n);
  void ApplyEditorRadio(Node& n, bool rebuild);
  void GridAction(Control* grid, const std::function<void(Control&)>& action);

  // ---- layout
  void Layout(Node& n, bool deep = false);
  void PlaceSelf(Node& n);
  void LayoutRadioButtons(Node& n, bool deep);
  void Place(Node& child, const QRect& g, bool deep);
  void LayoutParent(Control& c);

  // ---- menus
  void BuildMenuBar(Win& w);
  void FillMenu(QWidget* menu, MenuItem* parent, Win* w, bool track);
  QAction* MakeAction(QWidget* menu, MenuItem* item, Win* w, bool track);
  void ApplyAction(QAction* a, MenuItem& item);
  void ForgetMenus(Win* w);
  void ShowPopup(PopupMenu& pm, const QPoint& at, Form& form);

  // ---- focus and input
  void SyncFocus(Form& f);
  void PersonFocus(Control& c);
  bool HandleKey(Control& c, QObject* o, QKeyEvent* e);
  bool PassesNatively(Node& n, const KeyStroke& ks) const;
  bool MenuTakesAlt(Control& c, QKeyEvent* e) const;
  void SelectionFromWidget(Control* c);
  void OpenCalendar(Node& n);
  void ChooseOnActivated(QComboBox* w, Control& c);
  bool eventFilter(QObject* o, QEvent* e) override;

  // ---- modal loops
  void CheckModal(Form& f);
  void TakeScreenshot(Form& f);
};

QtPresenter::Impl::~Impl() {
  for (auto& [t, q] : timers) delete q;
  timers.clear();
  std::vector<Win*> all;
  for (auto& w : wins) all.push_back(w.get());
  depth = 0;
  for (Win* w : all) DestroyWindow(w);
}

// ---------------------------------------------------------------- building

Win* QtPresenter::Impl::EnsureWindow(Form& form) {
  if (Win* w = WinOf(form)) return w;
  auto owned = std::make_unique<Win>();
  Win* w = owned.get();
  wins.push_back(std::move(owned));
  w->form = &form;
  auto* top = new FormWindow();
  w->top = top;
  Node& n = nodes[&form];
  n.control = &form;
  n.win = w;
  n.kind = Kind::Form;
  n.widget = top;
  n.client = top->Client();
  n.focus = top;
  ++w->nodes;
  Own(top, n);
  Own(top->Client(), n);
  {
    Syncing s(*this);
    ApplyFormStyle(*w);
    ApplyColor(n);
    ApplyFont(n);
    ApplyText(n);
    if (form.Menu()) BuildMenuBar(*w);
    BuildChildren(form, n);
    ApplyFormGeometry(*w);
  }
  Layout(n, true);
  rtl::Guarded<Form> g(&form);
  top->OnCloseBox = [this, g] {
    if (!g) return;
    Person([&] { user.CloseWindow(*g); });
  };
  top->OnResized = [this, g, w](bool spontaneous) {
    if (!g || !w->top) return;
    Node* fn = Find(g.get());
    if (!fn) return;
    QSize client = w->top->Client()->size();
    // A person resized the window: the model takes the new size, then the aligned controls follow.
    if (spontaneous && syncing == 0 && (client.width() != g->Width() || client.height() != g->Height()))
      Person([&] {
        App().Protect(g.get(), [&] { g->SetBounds(g->Left(), g->Top(), client.width(), client.height()); });
      });
    if (g && (fn = Find(g.get()))) Layout(*fn);
  };
  top->OnActivated = [this, g] {
    if (!g || syncing) return;
    Person([&] { user.ActivateWindow(*g); });
    if (g) SyncFocus(*g);
  };
  return w;
}

void QtPresenter::Impl::BuildChildren(WinControl& c, Node& n) {
  for (int i = 0; i < c.ControlCount(); ++i) Build(*c.Controls(i), n);
  if (n.kind == Kind::Editor) {
    if (auto* te = dynamic_cast<CustomTextEditor*>(&c))
      if (Node* inner = Find(te->InnerEdit()); inner && inner->widget) {
        n.focus = inner->widget;
        n.widget->setFocusProxy(inner->widget);
      }
  }
  if (n.kind == Kind::PageControl) SyncTabs(n);
}

void QtPresenter::Impl::Build(Control& c, Node& parent) {
  if (Find(&c) || !parent.client) return;
  Node& n = nodes[&c];
  n.control = &c;
  n.win = parent.win;
  n.kind = KindOf(c);
  ++n.win->nodes;
  CreateWidget(n, parent.client);
  ApplyAll(n);
  if (auto* wc = dynamic_cast<WinControl*>(&c)) BuildChildren(*wc, n);
}

void QtPresenter::Impl::CreateWidget(Node& n, QWidget* parent) {
  Control& c = *n.control;
  rtl::Guarded<Control> g(&c);
  auto clicked = [this, g] { FromPerson(g, [&](Control& c) { user.Click(c); }); };
  switch (n.kind) {
    case Kind::Label: {
      auto* w = new QLabel(parent);
      w->setTextFormat(Qt::PlainText);
      n.widget = w;
      break;
    }
    case Kind::Edit: {
      auto* w = new QLineEdit(parent);
      n.widget = n.focus = w;
      // Keys reach the model; what else edits the widget (a paste from its own menu, a drop)
      // goes to the model as typed text.
      QObject::connect(w, &QLineEdit::textEdited, w,
                       [this, g](const QString& t) { FromPerson(g, [&](Control& c) { user.Type(c, S(t)); }); });
      QObject::connect(w, &QLineEdit::selectionChanged, w, [this, g] { SelectionFromWidget(g.get()); });
      QObject::connect(w, &QLineEdit::cursorPositionChanged, w, [this, g] { SelectionFromWidget(g.get()); });
      break;
    }
    case Kind::Memo: {
      auto* w = new QPlainTextEdit(parent);
      n.widget = n.focus = w;
      Own(w->viewport(), n);
      QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, g, w] {
        if (syncing) return;
        std::string crlf;
        for (char ch : S(w->toPlainText())) {
          if (ch == '\n') crlf += '\r';
          crlf += ch;
        }
        FromPerson(g, [&](Control& c) { user.Type(c, crlf); });
      });
      QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, w, [this, g] { SelectionFromWidget(g.get()); });
      break;
    }
    case Kind::Button: {
      auto* w = new QPushButton(parent);
      w->setFocusPolicy(Qt::TabFocus);  // the model moves the focus when it takes the click
      w->setAutoDefault(false);
      n.widget = n.focus = w;
      QObject::connect(w, &QPushButton::clicked, w, clicked);
      break;
    }
    case Kind::CheckBox: {
      auto* w = new QCheckBox(parent);
      w->setFocusPolicy(Qt::TabFocus);
      n.widget = n.focus = w;
      QObject::connect(w, &QCheckBox::clicked, w, clicked);
      break;
    }
    case Kind::Radio:
    case Kind::GroupButton: {
      auto* w = new QRadioButton(parent);
      w->setAutoExclusive(false);  // the model unchecks the others
      w->setFocusPolicy(n.kind == Kind::GroupButton ? Qt::NoFocus : Qt::TabFocus);
      n.widget = n.focus = w;
      QObject::connect(w, &QRadioButton::clicked, w, clicked);
      break;
    }
    case Kind::GroupBox:
    case Kind::RadioGroup: {
      auto* w = new QGroupBox(parent);
      if (n.kind == Kind::RadioGroup) w->setFocusPolicy(Qt::TabFocus);
      n.widget = n.client = w;
      if (n.kind == Kind::RadioGroup) n.focus = w;
      break;
    }
    case Kind::Combo: {
      auto* w = new QComboBox(parent);
      w->setInsertPolicy(QComboBox::NoInsert);
      n.widget = n.focus = w;
      ChooseOnActivated(w, c);
      break;
    }
    case Kind::ListBox: {
      auto* w = new QListWidget(parent);
      n.widget = n.focus = w;
      Own(w->viewport(), n);
      QObject::connect(w, &QListWidget::itemClicked, w, [this, g](QListWidgetItem* item) {
        if (!item) return;
        QString text = item->text();
        FromPerson(g, [&](Control& c) { user.Choose(c, S(text)); });
      });
      break;
    }
    case Kind::Panel: {
      auto* w = new PanelWidget(parent);
      n.widget = n.client = w;
      break;
    }
    case Kind::Bevel: n.widget = new BevelWidget(parent); break;
    case Kind::Image: {
      auto* w = new QLabel(parent);
      n.widget = w;
      break;
    }
    case Kind::SpeedButton:
    case Kind::ToolButton: {
      auto* w = new QToolButton(parent);
      w->setFocusPolicy(Qt::NoFocus);  // the focused control keeps the focus
      w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      n.widget = w;
      QObject::connect(w, &QToolButton::clicked, w, clicked);
      break;
    }
    case Kind::ToolSeparator: {
      auto* w = new QFrame(parent);
      n.widget = w;
      break;
    }
    case Kind::ToolBar: {
      auto* w = new QWidget(parent);
      n.widget = n.client = w;
      break;
    }
    case Kind::PageControl: {
      auto* w = new PagesWidget(parent);
      w->setFocusPolicy(Qt::TabFocus);
      n.widget = n.client = n.focus = w;
      QObject::connect(w->Bar(), &QTabBar::currentChanged, w, [this, g, w](int tab) {
        if (syncing || !g || tab < 0) return;
        auto* pc = static_cast<PageControl*>(g.get());
        int index = w->Bar()->tabData(tab).toInt();
        if (index >= 0 && index < pc->PageCount()) {
          TabSheet* page = pc->Pages(index);
          Person([&] { user.Click(*page); });
        }
        if (Node* pn = g ? Find(g.get()) : nullptr) SyncTabs(*pn);
        Finish();
      });
      break;
    }
    case Kind::TabSheet:
    case Kind::Container: {
      auto* w = new QWidget(parent);
      n.widget = n.client = w;
      break;
    }
    case Kind::StatusBar: {
      auto* w = new QStatusBar(parent);
      w->setSizeGripEnabled(false);
      n.widget = n.client = w;
      break;
    }
    case Kind::Editor: {
      auto* w = new QFrame(parent);
      w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      w->setFocusPolicy(Qt::StrongFocus);
      n.widget = n.client = n.focus = w;
      if (dynamic_cast<CustomDateEdit*>(&c)) {
        auto* b = new QToolButton(w);
        b->setFocusPolicy(Qt::NoFocus);
        b->setArrowType(Qt::DownArrow);
        n.extra = b;
        QObject::connect(b, &QToolButton::clicked, b, [this, g] {
          if (Node* en = g ? Find(g.get()) : nullptr) OpenCalendar(*en);
        });
      }
      break;
    }
    case Kind::Splitter: {
      auto* w = new QFrame(parent);
      n.widget = w;
      break;
    }
    case Kind::Form:
    case Kind::Plain: {
      n.widget = new QWidget(parent);
      break;
    }
    case Kind::Grid:
    case Kind::Lookup:
    case Kind::EditorCheck:
    case Kind::EditorRadio: CreateDataWidget(n, parent); break;
  }
  Own(n.widget, n);
  if (n.focus && n.focus != n.widget) Own(n.focus, n);
  if (!c.Visible()) n.widget->hide();
  else if (parent->isVisible()) n.widget->show();
}

void QtPresenter::Impl::ApplyAll(Node& n) {
  Syncing s(*this);
  ApplyStyle(n);
  ApplyText(n);
  ApplyItems(n);
  ApplyChecked(n);
  ApplyReadOnly(n);
  ApplyGlyph(n);
  ApplyPicture(n);
  ApplyPanels(n);
  ApplyColor(n);
  ApplyFont(n);
  Control& c = *n.control;
  if (!c.Enabled()) n.widget->setEnabled(false);
  if (!c.Hint().empty()) n.widget->setToolTip(Q(c.Hint()));
  if (c.GetCursor() != crDefault) n.widget->setCursor(ShapeOf(c.GetCursor()));
}

void QtPresenter::Impl::RemoveSubtree(Control& c) {
  Node* n = Find(&c);
  if (!n) return;
  if (auto* wc = dynamic_cast<WinControl*>(&c))
    for (int i = 0; i < wc->ControlCount(); ++i) RemoveSubtree(*wc->Controls(i));
  QPointer<QWidget> widget = n->widget;
  DisownNode(*n);
  --n->win->nodes;
  nodes.erase(&c);
  DisposeWidget(widget);
}

void QtPresenter::Impl::DestroyWindow(Win* w) {
  if (w->loop) w->loop->quit();
  ForgetMenus(w);
  for (auto it = nodes.begin(); it != nodes.end() && w->nodes > 0;) {
    if (it->second.win == w) {
      --w->nodes;
      it = nodes.erase(it);
    } else {
      ++it;
    }
  }
  // The window's widgets go with the top-level widget; only their entries remain to drop.
  for (auto it = owners.begin(); it != owners.end();) {
    if (it->second.win == w) it = owners.erase(it);
    else ++it;
  }
  if (w->top) {
    w->top->removeEventFilter(this);
    w->top->OnCloseBox = nullptr;
    w->top->OnResized = nullptr;
    w->top->OnActivated = nullptr;
    DisposeWidget(w->top);
  }
  wins.erase(std::remove_if(wins.begin(), wins.end(), [w](const auto& p) { return p.get() == w; }), wins.end());
}

// ---------------------------------------------------------------- mirroring

void QtPresenter::Impl::Resync(Control* c) {
  if (!c) return;
  Node* n = Find(c);
  if (!n || !n->widget) return;
  Syncing s(*this);
  ApplyChecked(*n);
  ApplyItemIndex(*n);
  ApplyText(*n);
}

void QtPresenter::Impl::ApplyText(Node& n) {
  Control& c = *n.control;
  QWidget* w = n.widget;
  if (!w) return;
  switch (n.kind) {
    case Kind::Form: w->setWindowTitle(Q(c.Caption())); break;
    case Kind::Label: static_cast<QLabel*>(w)->setText(Q(StripHotkey(c.Caption()))); break;
    case Kind::Edit: {
      auto* le = static_cast<QLineEdit*>(w);
      QString t = Q(c.DisplayText());
      if (le->text() != t) le->setText(t);
      ApplySelection(n);
      break;
    }
    case Kind::Memo: {
      auto* pe = static_cast<QPlainTextEdit*>(w);
      QString t = ToQtLines(c.Text());
      if (pe->toPlainText() != t) pe->setPlainText(t);
      ApplySelection(n);
      break;
    }
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::GroupButton: static_cast<QAbstractButton*>(w)->setText(Q(c.Caption())); break;
    case Kind::SpeedButton:
    case Kind::ToolButton: static_cast<QToolButton*>(w)->setText(Q(c.Caption())); break;
    case Kind::GroupBox:
    case Kind::RadioGroup: static_cast<QGroupBox*>(w)->setTitle(Q(c.Caption())); break;
    case Kind::Panel:
      static_cast<PanelWidget*>(w)->SetCaption(Q(c.Caption()),
                                               AlignmentOf(static_cast<CustomPanel&>(c).GetAlignment()));
      break;
    case Kind::Combo: {
      auto* cb = static_cast<QComboBox*>(w);
      if (cb->isEditable() && cb->currentText() != Q(c.Text())) {
        cb->setEditText(Q(c.Text()));
        ApplySelection(n);
      }
      break;
    }
    case Kind::TabSheet: {
      auto* sheet = static_cast<TabSheet*>(&c);
      if (Node* pn = Find(sheet->PageControl())) SyncTabs(*pn);
      break;
    }
    case Kind::Lookup: ApplyLookup(n); break;
    case Kind::EditorCheck: static_cast<QCheckBox*>(w)->setText(Q(c.Caption())); break;
    case Kind::EditorRadio: static_cast<QGroupBox*>(w)->setTitle(Q(c.Caption())); break;
    default: break;
  }
}

void QtPresenter::Impl::ApplySelection(Node& n) {
  if (n.control == echo) return;
  if (n.kind == Kind::Combo) {
    auto* m = static_cast<CustomComboBox*>(n.control);
    QLineEdit* le = static_cast<QComboBox*>(n.widget.data())->lineEdit();
    if (!le) return;
    Syncing s(*this);
    if (m->SelLength() > 0) le->setSelection(m->SelStart(), m->SelLength());
    else le->setCursorPosition(m->SelStart());
    return;
  }
  auto* e = dynamic_cast<CustomEdit*>(n.control);
  if (!e) return;
  Syncing s(*this);
  if (n.kind == Kind::Edit) {
    auto* le = static_cast<QLineEdit*>(n.widget.data());
    if (e->SelLength() > 0) le->setSelection(e->SelStart(), e->SelLength());
    else le->setCursorPosition(e->SelStart());
  } else if (n.kind == Kind::Memo) {
    auto* pe = static_cast<QPlainTextEdit*>(n.widget.data());
    std::u32string t = Utf8ToU32(e->Text());
    QTextCursor cursor(pe->document());
    int end = pe->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(QtPosition(t, e->SelStart()), 0, end));
    cursor.setPosition(std::clamp(QtPosition(t, e->SelStart() + e->SelLength()), 0, end), QTextCursor::KeepAnchor);
    pe->setTextCursor(cursor);
  }
}

void QtPresenter::Impl::SelectionFromWidget(Control* c) {
  if (syncing || !c) return;
  Node* n = Find(c);
  if (!n || !n->widget) return;
  // The model takes the selection a person made; it is not echoed back to the widget.
  auto toModel = [&](auto* m, int start, int length) {
    if (start == m->SelStart() && length == m->SelLength()) return;
    echo = c;
    Person([&] {
      App().Protect(m, [&] {
        m->SetSelStart(start);
        m->SetSelLength(length);
      });
    });
    echo = nullptr;
  };
  auto fromLine = [&](auto* m, QLineEdit* le) {
    if (le->hasSelectedText()) toModel(m, le->selectionStart(), le->selectionLength());
    else toModel(m, le->cursorPosition(), 0);
  };
  if (n->kind == Kind::Combo) {  // a click in the edit part moves the model's caret
    QLineEdit* le = static_cast<QComboBox*>(n->widget.data())->lineEdit();
    if (le && le->hasFocus()) fromLine(static_cast<CustomComboBox*>(c), le);
    return;
  }
  auto* e = dynamic_cast<CustomEdit*>(c);
  if (!e || !n->widget->hasFocus()) return;
  if (n->kind == Kind::Edit) {
    fromLine(e, static_cast<QLineEdit*>(n->widget.data()));
    return;
  }
  QTextCursor cursor = static_cast<QPlainTextEdit*>(n->widget.data())->textCursor();
  std::u32string t = Utf8ToU32(e->Text());
  int start = ModelPosition(t, cursor.selectionStart());
  toModel(e, start, ModelPosition(t, cursor.selectionEnd()) - start);
}

void QtPresenter::Impl::ApplyReadOnly(Node& n) {
  if (n.kind == Kind::Edit) {
    auto* e = static_cast<CustomEdit*>(n.control);
    bool ro = e->ReadOnly();
    if (auto* inner = dynamic_cast<InnerEdit*>(e)) ro = ro || inner->Editor()->Properties().ReadOnly();
    static_cast<QLineEdit*>(n.widget.data())->setReadOnly(ro);
  } else if (n.kind == Kind::Memo) {
    static_cast<QPlainTextEdit*>(n.widget.data())->setReadOnly(static_cast<CustomEdit*>(n.control)->ReadOnly());
  } else if (n.kind == Kind::Editor) {
    if (auto* te = dynamic_cast<CustomTextEditor*>(n.control))
      if (Node* inner = Find(te->InnerEdit())) ApplyReadOnly(*inner);
    if (n.extra) n.extra->setEnabled(!static_cast<CustomEditor*>(n.control)->Properties().ReadOnly());
  } else if (n.kind == Kind::Lookup) {
    ApplyLookup(n);
  } else if (n.kind == Kind::Grid) {
    ApplyGrid(n);
  }
}

void QtPresenter::Impl::ApplyChecked(Node& n) {
  Syncing s(*this);
  switch (n.kind) {
    case Kind::CheckBox: {
      auto* cb = static_cast<QCheckBox*>(n.widget.data());
      auto* m = static_cast<CustomCheckBox*>(n.control);
      cb->setTristate(m->AllowGrayed() || m->State() == CheckBoxState::Grayed);
      cb->setCheckState(m->State() == CheckBoxState::Checked   ? Qt::Checked
                        : m->State() == CheckBoxState::Grayed ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
      break;
    }
    case Kind::Radio:
    case Kind::GroupButton:
      static_cast<QRadioButton*>(n.widget.data())->setChecked(static_cast<RadioButton*>(n.control)->Checked());
      break;
    case Kind::SpeedButton: {
      auto* sb = static_cast<SpeedButton*>(n.control);
      auto* tb = static_cast<QToolButton*>(n.widget.data());
      tb->setCheckable(sb->GroupIndex() != 0 || sb->Down());
      tb->setChecked(sb->Down());
      break;
    }
    case Kind::ToolButton: {
      auto* m = static_cast<ToolButton*>(n.control);
      auto* tb = static_cast<QToolButton*>(n.widget.data());
      tb->setCheckable(m->Style() == ToolButtonStyle::Check || m->Down());
      tb->setChecked(m->Down());
      break;
    }
    case Kind::EditorCheck: {
      auto* m = static_cast<cxDBCheckBox*>(n.control);
      auto* cb = static_cast<QCheckBox*>(n.widget.data());
      cb->setTristate(m->State() == CheckBoxState::Grayed);
      cb->setCheckState(m->State() == CheckBoxState::Checked   ? Qt::Checked
                        : m->State() == CheckBoxState::Grayed ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
      break;
    }
    default: break;
  }
}

void QtPresenter::Impl::ApplyItems(Node& n) {
  Syncing s(*this);
  auto toList = [](const rtl::StringList& items) {
    QStringList list;
    list.reserve(items.Count());
    for (const auto& l : items.Lines()) list << Q(l);
    return list;
  };
  switch (n.kind) {
    case Kind::Combo: {
      auto* cb = static_cast<QComboBox*>(n.widget.data());
      QStringList list = toList(static_cast<CustomComboBox*>(n.control)->Items());
      QStringList shown;
      for (int i = 0; i < cb->count(); ++i) shown << cb->itemText(i);
      if (shown != list) {
        cb->clear();
        cb->addItems(list);
      }
      ApplyItemIndex(n);
      break;
    }
    case Kind::ListBox: {
      auto* lw = static_cast<QListWidget*>(n.widget.data());
      lw->clear();
      lw->addItems(toList(static_cast<CustomListBox*>(n.control)->Items()));
      ApplyItemIndex(n);
      break;
    }
    case Kind::RadioGroup: LayoutRadioButtons(n, false); break;
    case Kind::PageControl: SyncTabs(n); break;
    case Kind::EditorRadio: ApplyEditorRadio(n, true); break;
    case Kind::Lookup: ApplyLookup(n); break;
    // A grid's rows and columns are shown again by the GridChanged that follows every such change.
    default: break;
  }
}

void QtPresenter::Impl::ApplyItemIndex(Node& n) {
  Syncing s(*this);
  if (n.kind == Kind::Combo) {
    auto* m = static_cast<CustomComboBox*>(n.control);
    auto* cb = static_cast<QComboBox*>(n.widget.data());
    if (cb->currentIndex() != m->ItemIndex()) cb->setCurrentIndex(m->ItemIndex());
    if (cb->isEditable() && cb->currentText() != Q(m->Text())) cb->setEditText(Q(m->Text()));
  } else if (n.kind == Kind::ListBox) {
    auto* lw = static_cast<QListWidget*>(n.widget.data());
    int index = static_cast<CustomListBox*>(n.control)->ItemIndex();
    if (lw->currentRow() != index) lw->setCurrentRow(index);
  } else if (n.kind == Kind::EditorRadio) {
    ApplyEditorRadio(n, false);
  } else if (n.kind == Kind::Lookup) {
    ApplyLookup(n);
  }
}

void QtPresenter::Impl::ApplyStyle(Node& n) {
  Control& c = *n.control;
  QWidget* w = n.widget;
  switch (n.kind) {
    case Kind::Label: {
      auto& l = static_cast<CustomLabel&>(c);
      auto* ql = static_cast<QLabel*>(w);
      ql->setAlignment(AlignmentOf(l.GetAlignment()) | (l.WordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
      ql->setWordWrap(l.WordWrap());
      break;
    }
    case Kind::Edit: {
      auto& e = static_cast<CustomEdit&>(c);
      auto* le = static_cast<QLineEdit*>(w);
      le->setEchoMode(e.PasswordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
      le->setFrame(e.GetBorderStyle() != BorderStyle::None);
      if (auto* mask = dynamic_cast<CustomMaskEdit*>(&e)) le->setPlaceholderText(MaskPlaceholder(mask->EditMask()));
      if (auto* num = dynamic_cast<NumEdit*>(&e)) le->setAlignment(AlignmentOf(num->GetAlignment()) | Qt::AlignVCenter);
      break;
    }
    case Kind::Memo: {
      auto& m = static_cast<CustomMemo&>(c);
      auto* pe = static_cast<QPlainTextEdit*>(w);
      pe->setLineWrapMode(m.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      bool h = m.ScrollBars() == ScrollStyle::Horizontal || m.ScrollBars() == ScrollStyle::Both;
      bool v = m.ScrollBars() == ScrollStyle::Vertical || m.ScrollBars() == ScrollStyle::Both;
      pe->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      pe->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      break;
    }
    case Kind::Combo: {
      auto& m = static_cast<CustomComboBox&>(c);
      auto* cb = static_cast<QComboBox*>(w);
      bool editable = m.Style() != ComboBoxStyle::DropDownList;
      if (cb->isEditable() != editable) {
        if (cb->lineEdit()) Disown(cb->lineEdit());
        cb->setEditable(editable);
        if (QLineEdit* le = cb->lineEdit()) {
          Own(le, n);
          rtl::Guarded<Control> g(&c);
          QObject::connect(le, &QLineEdit::textEdited, le,
                           [this, g](const QString& t) { FromPerson(g, [&](Control& c) { user.Type(c, S(t)); }); });
          QObject::connect(le, &QLineEdit::selectionChanged, le, [this, g] { SelectionFromWidget(g.get()); });
          QObject::connect(le, &QLineEdit::cursorPositionChanged, le, [this, g] { SelectionFromWidget(g.get()); });
        }
        ApplyItemIndex(n);
      }
      cb->setMaxVisibleItems(std::max(1, m.DropDownCount()));
      break;
    }
    case Kind::Panel: {
      auto& p = static_cast<CustomPanel&>(c);
      auto* pw = static_cast<PanelWidget*>(w);
      pw->SetBevels(p.BevelOuter(), p.BevelInner());
      pw->SetCaption(Q(p.Caption()), AlignmentOf(p.GetAlignment()));
      break;
    }
    case Kind::Bevel: {
      auto& b = static_cast<Bevel&>(c);
      static_cast<BevelWidget*>(w)->SetLook(b.Shape(), b.Style());
      break;
    }
    case Kind::SpeedButton: static_cast<QToolButton*>(w)->setAutoRaise(static_cast<SpeedButton&>(c).Flat()); break;
    case Kind::ToolButton: {
      auto* bar = dynamic_cast<ToolBar*>(c.Parent());
      static_cast<QToolButton*>(w)->setAutoRaise(!bar || bar->Flat());
      break;
    }
    case Kind::ToolSeparator: {
      auto* f = static_cast<QFrame*>(w);
      bool divider = static_cast<ToolButton&>(c).Style() == ToolButtonStyle::Divider;
      f->setFrameStyle(divider ? (QFrame::VLine | QFrame::Sunken) : QFrame::NoFrame);
      break;
    }
    case Kind::Splitter: {
      Align a = c.GetAlign();
      w->setCursor(a == Align::Top || a == Align::Bottom ? Qt::SplitVCursor : Qt::SplitHCursor);
      break;
    }
    case Kind::RadioGroup: LayoutRadioButtons(n, false); break;
    case Kind::Form:
      if (n.win) ApplyFormStyle(*n.win);
      break;
    default: break;
  }
}

void QtPresenter::Impl::ApplyColor(Node& n) {
  Control& c = *n.control;
  QWidget* w = n.widget;
  Color color = c.GetColor();
  switch (n.kind) {
    case Kind::Edit:
    case Kind::Memo:
    case Kind::Combo:
    case Kind::ListBox:
    case Kind::Editor: {
      if (color == clWindow && !w->testAttribute(Qt::WA_SetPalette)) return;
      QPalette pal = w->palette();
      pal.setColor(QPalette::Base, ToQColor(color));
      w->setPalette(pal);
      if (n.kind == Kind::Editor)
        if (auto* te = dynamic_cast<CustomTextEditor*>(&c))
          if (Node* inner = Find(te->InnerEdit()); inner && inner->widget) {
            QPalette ip = inner->widget->palette();
            ip.setColor(QPalette::Base, ToQColor(color));
            inner->widget->setPalette(ip);
          }
      return;
    }
    case Kind::Form: {
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, ToQColor(color));
      pal.setColor(QPalette::Button, ToQColor(clBtnFace));
      w->setPalette(pal);
      w->setAutoFillBackground(true);
      return;
    }
    default: {
      // Containers paint their colour when it differs from what they sit on; labels unless transparent.
      Color below = c.Parent() ? c.Parent()->GetColor() : clBtnFace;
      bool paint = color != below;
      if (n.kind == Kind::Label) paint = color != clBtnFace && color != below && !static_cast<CustomLabel&>(c).Transparent();
      if (!paint && !w->autoFillBackground()) return;
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, ToQColor(color));
      if (n.kind == Kind::Button || n.kind == Kind::SpeedButton || n.kind == Kind::ToolButton)
        pal.setColor(QPalette::Button, ToQColor(color));
      w->setPalette(pal);
      w->setAutoFillBackground(paint);
      return;
    }
  }
}

void QtPresenter::Impl::ApplyFont(Node& n) {
  Control& c = *n.control;
  const ui::Font& f = c.GetFont();
  if (n.kind != Kind::Form && c.Parent() && c.Parent()->GetFont() == f && !n.widget->testAttribute(Qt::WA_SetFont))
    return;  // inherited from the container, as Qt passes fonts down
  n.widget->setFont(ToQFont(f));
  QPalette pal = n.widget->palette();
  QColor text = ToQColor(f.FontColor);
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::ButtonText, text);
  n.widget->setPalette(pal);
}

void QtPresenter::Impl::ApplyGlyph(Node& n) {
  std::string glyph;
  if (n.kind == Kind::SpeedButton) glyph = static_cast<SpeedButton*>(n.control)->Glyph();
  else if (n.kind == Kind::Button)
    if (auto* bb = dynamic_cast<BitBtn*>(n.control)) glyph = bb->Glyph();
  if (glyph.empty()) return;
  QString path = Q(glyph);
  if (!QFile::exists(path)) return;  // a resource of the original's executable: none here
  if (auto* b = qobject_cast<QAbstractButton*>(n.widget)) b->setIcon(QIcon(path));
}

void QtPresenter::Impl::ApplyPicture(Node& n) {
  if (n.kind != Kind::Image) return;
  auto& img = static_cast<Image&>(*n.control);
  auto* l = static_cast<QLabel*>(n.widget.data());
  QPixmap pm;
  if (!img.PictureData().empty())
    pm.loadFromData(reinterpret_cast<const uchar*>(img.PictureData().data()), static_cast<uint>(img.PictureData().size()));
  else if (!img.Picture().empty() && QFile::exists(Q(img.Picture())))
    pm.load(Q(img.Picture()));
  l->setScaledContents(img.Stretch());
  l->setAlignment(img.Center() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
  if (pm.isNull()) l->clear();
  else l->setPixmap(pm);
}

void QtPresenter::Impl::ApplyPanels(Node& n) {
  if (n.kind != Kind::StatusBar) return;
  auto& sb = static_cast<StatusBar&>(*n.control);
  auto* bar = static_cast<QStatusBar*>(n.widget.data());
  const QList<QLabel*> old = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  for (QLabel* l : old)
    if (l->property("velorPanel").toBool()) {
      bar->removeWidget(l);
      delete l;
    }
  if (sb.SimplePanel()) {
    bar->showMessage(Q(sb.SimpleText()));
    return;
  }
  bar->clearMessage();
  for (int i = 0; i < sb.PanelCount(); ++i) {
    const StatusPanel& p = sb.Panels(i);
    auto* l = new QLabel(Q(p.Text), bar);
    l->setProperty("velorPanel", true);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(AlignmentOf(p.Align) | Qt::AlignVCenter);
    l->setFixedWidth(std::max(0, p.Width));
    bar->addWidget(l, i + 1 == sb.PanelCount() ? 1 : 0);
  }
}

void QtPresenter::Impl::SyncTabs(Node& n) {
  if (n.kind != Kind::PageControl) return;
  auto* pc = static_cast<PageControl*>(n.control);
  auto* pw = static_cast<PagesWidget*>(n.widget.data());
  QTabBar* bar = pw->Bar();
  Syncing s(*this);
  // A hidden tab leaves its page showing; the bar then marks no page of its own.
  std::vector<std::pair<QString, int>> want;
  int current = -1;
  for (int i = 0; i < pc->PageCount(); ++i) {
    TabSheet* p = pc->Pages(i);
    if (!p->TabVisible()) continue;
    if (p == pc->ActivePage()) current = static_cast<int>(want.size());
    want.emplace_back(Q(p->Caption()), i);
  }
  bool same = bar->count() == static_cast<int>(want.size());
  for (int t = 0; same && t < bar->count(); ++t)
    same = bar->tabText(t) == want[static_cast<size_t>(t)].first && bar->tabData(t).toInt() == want[static_cast<size_t>(t)].second;
  if (!same) {
    while (bar->count() > 0) bar->removeTab(bar->count() - 1);
    for (auto& [text, index] : want) bar->setTabData(bar->addTab(text), index);
  }
  for (int t = 0; t < bar->count(); ++t) bar->setTabEnabled(t, pc->Pages(bar->tabData(t).toInt())->Enabled());
  if (current >= 0) bar->setCurrentIndex(current);
  pw->ArrangeBar(pc->TabHeight());
  Layout(n);
}

void QtPresenter::Impl::ApplyFormGeometry(Win& w) {
  Form& f = *w.form;
  FormWindow* top = w.top;
  if (!top) return;
  Syncing s(*this);
  QSize size(f.Width(), f.Height() + top->BarHeight());
  bool fixed = f.GetBorderStyle() != BorderStyle::Sizeable && f.GetBorderStyle() != BorderStyle::SizeToolWin;
  if (fixed) top->setFixedSize(size);
  else {
    top->setMinimumSize(0, 0);
    top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    top->resize(size);
  }
  top->Arrange();  // a hidden window hears of its size only when shown
  QPoint at(f.Left(), f.Top());
  QRect area;
  if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  switch (f.Position()) {
    case FormPosition::ScreenCenter:
    case FormPosition::DesktopCenter:
      if (area.isValid()) at = area.center() - QPoint(size.width() / 2, size.height() / 2);
      break;
    case FormPosition::MainFormCenter:
    case FormPosition::OwnerFormCenter: {
      QWidget* over = QApplication::activeWindow();
      QRect r = over && over != top ? over->geometry() : area;
      if (r.isValid()) at = r.center() - QPoint(size.width() / 2, size.height() / 2);
      break;
    }
    default: break;
  }
  if (f.Position() != FormPosition::Default && f.Position() != FormPosition::DefaultPosOnly) top->move(at);
}

void QtPresenter::Impl::ApplyFormStyle(Win& w) {
  Form& f = *w.form;
  FormWindow* top = w.top;
  Qt::WindowFlags flags = Qt::Window;
  switch (f.GetBorderStyle()) {
    case BorderStyle::None: flags |= Qt::FramelessWindowHint; break;
    case BorderStyle::ToolWindow:
    case BorderStyle::SizeToolWin: flags = Qt::Tool; break;
    case BorderStyle::Dialog: flags = Qt::Dialog; break;
    default: break;
  }
  if (f.GetBorderStyle() != BorderStyle::None) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    BorderIcons icons = f.GetBorderIcons();
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((icons & biMinimize) && f.GetBorderStyle() != BorderStyle::Dialog) flags |= Qt::WindowMinimizeButtonHint;
    if ((icons & biMaximize) && f.GetBorderStyle() == BorderStyle::Sizeable) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (f.GetFormStyle() == FormStyle::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (top->windowFlags() != flags) {
    bool shown = top->isVisible();
    top->setWindowFlags(flags);
    if (shown) top->show();
  }
  if (top->isVisible()) {
    switch (f.GetWindowState()) {
      case WindowState::Minimized: top->showMinimized(); break;
      case WindowState::Maximized: top->showMaximized(); break;
      case WindowState::Normal:
        if (top->isMinimized() || top->isMaximized()) top->showNormal();
        break;
    }
  }
}

void QtPresenter::Impl::Apply(Node& n, Prop p) {
  Control& c = *n.control;
  if (!n.widget) return;
  if (n.kind == Kind::Form) {
    Win& w = *n.win;
    switch (p) {
      case Prop::Caption: ApplyText(n); break;
      case Prop::Bounds:
        ApplyFormGeometry(w);
        Layout(n);
        break;
      case Prop::Color: ApplyColor(n); break;
      case Prop::Font: ApplyFont(n); break;
      case Prop::Style: ApplyFormStyle(w); break;
      case Prop::Other: BuildMenuBar(w); break;
      case Prop::Enabled: n.widget->setEnabled(c.Enabled()); break;
      case Prop::Hint: n.widget->setToolTip(Q(c.Hint())); break;
      case Prop::Cursor: n.widget->setCursor(ShapeOf(c.GetCursor())); break;
      default: break;
    }
    return;
  }
  switch (p) {
    case Prop::Caption: ApplyText(n); break;
    case Prop::Visible: n.widget->setVisible(c.Visible()); break;
    case Prop::Enabled:
      n.widget->setEnabled(c.Enabled());
      if (n.kind == Kind::TabSheet)
        if (Node* pn = Find(static_cast<TabSheet&>(c).PageControl())) SyncTabs(*pn);
      break;
    case Prop::ReadOnly: ApplyReadOnly(n); break;
    case Prop::Color: ApplyColor(n); break;
    case Prop::Font: ApplyFont(n); break;
    case Prop::Bounds: PlaceSelf(n); break;
    case Prop::Hint: n.widget->setToolTip(Q(c.Hint())); break;
    case Prop::Cursor: n.widget->setCursor(ShapeOf(c.GetCursor())); break;
    case Prop::Checked:
    case Prop::Down: ApplyChecked(n); break;
    case Prop::Items: ApplyItems(n); break;
    case Prop::ItemIndex: ApplyItemIndex(n); break;
    case Prop::Selection: ApplySelection(n); break;
    case Prop::ActivePage:
    case Prop::TabVisible:
      if (n.kind == Kind::PageControl) SyncTabs(n);
      else if (n.kind == Kind::TabSheet)
        if (Node* pn = Find(static_cast<TabSheet&>(c).PageControl())) SyncTabs(*pn);
      break;
    case Prop::Glyph: ApplyGlyph(n); break;
    case Prop::Default:
      if (n.kind == Kind::Button) static_cast<QPushButton*>(n.widget.data())->setDefault(static_cast<Button&>(c).Default());
      break;
    case Prop::Picture: ApplyPicture(n); break;
    case Prop::Panels: ApplyPanels(n); break;
    case Prop::Style:
      if (n.kind == Kind::ToolButton || n.kind == Kind::ToolSeparator) {
        if (KindOf(c) != n.kind) {  // a tool button became a separator or back
          Node* parent = Find(c.Parent());
          RemoveSubtree(c);
          if (parent) {
            Build(c, *parent);
            Layout(*parent);
          }
          return;
        }
        ApplyChecked(n);
      }
      ApplyStyle(n);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- layout

void QtPresenter::Impl::Place(Node& child, const QRect& g, bool deep) {
  QWidget* w = child.widget;
  if (!w) return;
  QSize old = w->size();
  if (w->geometry() != g) w->setGeometry(g);
  if (deep || old != g.size()) Layout(child, deep);
}

// Every control sits where the model's align step put it; only the radio group's own buttons and a
// date edit's drop button are the presenter's.
void QtPresenter::Impl::Layout(Node& n, bool deep) {
  auto* wc = dynamic_cast<WinControl*>(n.control);
  if (!wc || !n.client) return;
  if (n.kind == Kind::PageControl) static_cast<PagesWidget*>(n.widget.data())->ArrangeBar(static_cast<PageControl*>(wc)->TabHeight());
  if (n.kind == Kind::Editor && n.extra) {
    int f = CustomEditor::kFrame, bw = CustomDateEdit::kDropButtonWidth;
    n.extra->setGeometry(std::max(0, n.widget->width() - f - bw), f, bw, std::max(0, n.widget->height() - 2 * f));
  }
  for (int i = 0; i < wc->ControlCount(); ++i) {
    Control* ch = wc->Controls(i);
    Node* cn = Find(ch);
    if (!cn || !cn->widget || cn->kind == Kind::GroupButton) continue;
    Place(*cn, QRect(ch->Left(), ch->Top(), std::max(0, ch->Width()), std::max(0, ch->Height())), deep);
  }
  if (n.kind == Kind::RadioGroup) LayoutRadioButtons(n, deep);
}

void QtPresenter::Impl::LayoutRadioButtons(Node& n, bool deep) {
  // As the original arranges a radio group: columns of equal width, rows of equal height under the caption.
  auto* g = static_cast<CustomRadioGroup*>(n.control);
  int count = g->ButtonCount();
  if (count == 0 || !n.widget) return;
  int columns = std::max(1, g->Columns());
  int perColumn = (count + columns - 1) / columns;
  int width = (n.widget->width() - 10) / columns;
  int fontHeight = n.widget->fontMetrics().height();
  int room = n.widget->height() - fontHeight - 5;
  int height = std::max(1, room / perColumn);
  int topMargin = fontHeight + 1 + (room % perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    Node* bn = Find(g->Buttons(i));
    if (!bn) continue;
    Place(*bn, QRect((i / perColumn) * width + 8, (i % perColumn) * height + topMargin, std::max(0, width), height), deep);
  }
}

void QtPresenter::Impl::PlaceSelf(Node& n) {
  Control& c = *n.control;
  WinControl* p = c.Parent();
  if (!p || p->Destroying() || !Find(p) || n.kind == Kind::GroupButton) {
    if (n.kind == Kind::GroupButton) LayoutParent(c);
    return;
  }
  Place(n, QRect(c.Left(), c.Top(), std::max(0, c.Width()), std::max(0, c.Height())), false);
}

void QtPresenter::Impl::LayoutParent(Control& c) {
  WinControl* p = c.Parent();
  if (!p || p->Destroying()) return;
  if (Node* pn = Find(p)) Layout(*pn);
}

// ---------------------------------------------------------------- menus

void QtPresenter::Impl::ApplyAction(QAction* a, MenuItem& item) {
  QString text = Q(item.Caption());
  // The shortcut is shown in the menu's shortcut column only: the model's key dispatch runs it.
  if (item.ShortCut() != scNone) text += QLatin1Char('\t') + Q(ShortCutToText(item.ShortCut()));
  a->setText(text);
  a->setVisible(item.Visible());
  a->setEnabled(item.Enabled());
  a->setCheckable(item.Checked() || item.AutoCheck() || item.RadioItem());
  a->setChecked(item.Checked());
  a->setStatusTip(Q(item.Hint()));
}

QAction* QtPresenter::Impl::MakeAction(QWidget* menu, MenuItem* item, Win* w, bool track) {
  QAction* a = nullptr;
  QMenu* sub = nullptr;
  if (item->IsLine()) {
    a = new QAction(menu);
    a->setSeparator(true);
    a->setVisible(item->Visible());
    menu->addAction(a);
  } else if (item->Count() > 0) {
    sub = new QMenu(menu);
    a = sub->menuAction();
    ApplyAction(a, *item);
    menu->addAction(a);
    FillMenu(sub, item, w, track);
  } else {
    a = new QAction(menu);
    ApplyAction(a, *item);
    menu->addAction(a);
    rtl::Guarded<MenuItem> g(item);
    bool popup = !track;
    QObject::connect(a, &QAction::triggered, a, [this, g, popup] {
      if (syncing || !g) return;
      MenuItem* target = g.get();
      Person([&] {
        if (popup) {
          // OnPopup already ran when the menu opened.
          if (target->IsReachable()) App().Protect(target, [&] { target->Click(); });
        } else {
          user.Click(*target);
        }
      });
      if (g) {
        auto it = menus.find(g.get());
        if (it != menus.end() && it->second.action) ApplyAction(it->second.action, *g);
      }
      Finish();
    });
  }
  if (track) {
    MenuEntry& e = menus[item];
    e.win = w;
    e.action = a;
    e.menu = sub;
  }
  return a;
}

void QtPresenter::Impl::FillMenu(QWidget* menu, MenuItem* parent, Win* w, bool track) {
  std::vector<MenuItem*> built;
  for (int i = 0; i < parent->Count(); ++i) {
    MenuItem* item = parent->Items(i);
    MakeAction(menu, item, w, track);
    built.push_back(item);
  }
  if (track) {
    MenuEntry& e = menus[parent];
    e.win = w;
    e.built = std::move(built);
    if (auto* m = qobject_cast<QMenu*>(menu)) e.menu = m;
  }
}

void QtPresenter::Impl::ForgetMenus(Win* w) {
  for (auto it = menus.begin(); it != menus.end();) {
    if (it->second.win == w) it = menus.erase(it);
    else ++it;
  }
}

void QtPresenter::Impl::BuildMenuBar(Win& w) {
  if (!w.top) return;
  Syncing s(*this);
  ForgetMenus(&w);
  MainMenu* mm = w.form->Menu();
  if (!mm) {
    w.top->SetBar(nullptr);
  } else {
    auto* bar = new QMenuBar();
    bar->setNativeMenuBar(false);
    w.top->SetBar(bar);
    FillMenu(bar, mm->Items(), &w, true);
  }
  ApplyFormGeometry(w);
}

void QtPresenter::Impl::ShowPopup(PopupMenu& pm, const QPoint& at, Form& form) {
  rtl::Guarded<PopupMenu> g(&pm);
  Person([&] {
    if (!App().Screen().IsReachable(&form)) throw EUserAction("not reachable");
    App().Protect(&pm, [&] { pm.Popup(); });
  });
  if (!g) return;
  Win* w = WinOf(form);
  // Without a parent: a handler of the chosen item may free the window while the menu runs.
  QPointer<QMenu> menu = new QMenu();
  {
    Syncing s(*this);
    FillMenu(menu, g->Items(), w, false);
  }
  if (!menu->isEmpty()) menu->exec(at);
  if (menu) menu->deleteLater();
}

// ---------------------------------------------------------------- focus and input

void QtPresenter::Impl::SyncFocus(Form& f) {
  Win* w = WinOf(f);
  if (!w || !w->top || !w->top->isVisible()) return;
  QWidget* target = nullptr;
  if (WinControl* fc = f.FocusedControl())
    if (Node* n = Find(fc)) {
      target = n->focus ? n->focus : n->widget;
      if (n->kind == Kind::Grid) target = static_cast<GridWidget*>(n->widget.data())->FocusWidget();
    }
  if (!target) target = w->top;
  QWidget* current = w->top->focusWidget();
  if (current == target && (QApplication::focusWidget() == target || !w->top->isActiveWindow())) return;
  ++focusSync;
  target->setFocus(Qt::OtherFocusReason);
  --focusSync;
}

void QtPresenter::Impl::PersonFocus(Control& c) {
  Form* f = c.GetParentForm();
  auto* wc = dynamic_cast<WinControl*>(&c);
  if (!f || !wc) return;
  if (wc == f) {  // the window itself: the focus belongs where the model has it
    SyncFocus(*f);
    return;
  }
  WinControl* target = wc;
  if (auto* inner = dynamic_cast<InnerEdit*>(wc)) target = inner->Editor();
  else if (auto* gb = dynamic_cast<GroupButton*>(wc)) target = gb->Parent();
  rtl::Guarded<Form> g(f);
  if (!(f->Active() && f->FocusedControl() == target) && target->CanFocus()) {
    Person([&] { user.Focus(*target); });
    Finish();
  }
  // The model may have refused (an exit step that aborts): the widget focus goes back.
  if (g) SyncFocus(*g);
}

bool QtPresenter::Impl::PassesNatively(Node& n, const KeyStroke& ks) const {
  switch (n.kind) {
    case Kind::Memo:
      // Scrolling by pages is the widget's (the model does not know how many lines show).
      return ks.Key == VK_PRIOR || ks.Key == VK_NEXT;
    case Kind::Combo: {
      auto* m = static_cast<CustomComboBox*>(n.control);
      if ((ks.Key == VK_DOWN && (ks.Shift & ssAlt)) || ks.Key == VK_F4) return true;  // opens the list
      if (m->Style() == ComboBoxStyle::DropDownList) return false;
      // The model types into the text; the clipboard keys of the edit part are the widget's, and
      // what they change comes back to the model as typed text.
      switch (ks.Key) {
        case 'A':
        case 'C':
        case 'V':
        case 'X':
        case 'Z': return (ks.Shift & ssCtrl) && !(ks.Shift & ssAlt);
        default: return false;
      }
    }
    default: return false;
  }
}

bool QtPresenter::Impl::MenuTakesAlt(Control& c, QKeyEvent* e) const {
  // Alt with the accelerator of a main menu entry opens that menu, when no control claims it.
  if (!(e->modifiers() & Qt::AltModifier) || (e->modifiers() & Qt::ControlModifier)) return false;
  Word vk = VirtualKeyOf(e->key(), false);
  if (vk < 'A' || vk > 'Z') return false;
  Form* f = c.GetParentForm();
  if (!f || !f->Menu()) return false;
  MenuItem* root = f->Menu()->Items();
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Visible() && AcceleratorOf(root->Items(i)->Caption()) == static_cast<Char>(vk)) return true;
  return false;
}

bool QtPresenter::Impl::HandleKey(Control& c, QObject* o, QKeyEvent* e) {
  if (e == passedKey && e->timestamp() == passedStamp) return false;  // on its way up to the parents
  KeyStroke ks = TranslateKey(e->key(), e->modifiers(), e->text());
  if (ks.Empty()) return false;
  Form* f = c.GetParentForm();
  Node* n = Find(&c);
  if (!f || !n) return false;
  bool native = PassesNatively(*n, ks);
  rtl::Guarded<Control> g(&c);
  rtl::Guarded<Form> gf(f);
  QPointer<QObject> alive(o);
  KeyResult result{true, 0};  // refused or raising: the widget does not get the key either
  if (ks.Key != 0) {
    Person([&] { result = user.Key(c, ks.Key, ks.Shift); });
  } else {
    Person([&] {
      if (!f->Visible() || !App().Screen().IsReachable(f)) return;
      App().Protect(f, [&] {
        App().Screen().SetActiveForm(f);
        result = f->DispatchChar(ks.Ch);
      });
    });
    Finish();
  }
  if (gf) SyncFocus(*gf);
  // A key the model's handlers took stays taken.
  if (native && !result.Consumed && g && alive) {
    // Only while the control still has the model's focus: a handler may have moved it on.
    WinControl* focused = gf ? gf->FocusedControl() : nullptr;
    if (focused && (focused == g.get() || focused->ContainsControl(g.get()))) {
      passedKey = e;
      passedStamp = e->timestamp();
      return false;
    }
  }
  return true;
}

// A person's pick in a combo's list is a choice by the item's text.
void QtPresenter::Impl::ChooseOnActivated(QComboBox* w, Control& c) {
  QObject::connect(w, &QComboBox::activated, w, [this, g = rtl::Guarded<Control>(&c), w](int index) {
    QString item = w->itemText(index);
    FromPerson(g, [&](Control& target) { user.Choose(target, S(item)); });
  });
}

void QtPresenter::Impl::OpenCalendar(Node& n) {
  auto* editor = dynamic_cast<CustomDateEdit*>(n.control);
  if (!editor || !n.widget) return;
  rtl::Guarded<Control> g(editor);
  auto* cal = new QCalendarWidget(n.widget.data());
  cal->setWindowFlags(Qt::Popup);
  cal->setAttribute(Qt::WA_DeleteOnClose);
  try {
    if (auto d = editor->Date()) {
      int y, m, day;
      rtl::DecodeDate(*d, y, m, day);
      cal->setSelectedDate(QDate(y, m, day));
    }
  } catch (...) {
  }
  QObject::connect(cal, &QCalendarWidget::clicked, cal, [this, g, cal](QDate date) {
    cal->close();
    if (!g) return;
    Control* target = g.get();
    Person([&] { user.Type(*target, rtl::DateToStr(rtl::EncodeDate(date.year(), date.month(), date.day()))); });
    Resync(g.get());
  });
  cal->move(n.widget->mapToGlobal(QPoint(0, n.widget->height())));
  cal->show();
}

bool QtPresenter::Impl::eventFilter(QObject* o, QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: break;
    default: return false;
  }
  auto it = owners.find(o);
  if (it == owners.end()) return false;
  Control* c = it->second.control;
  Node* n = Find(c);
  if (!n) return false;
  Depth d(*this);
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      // Every key goes to the model's dispatch first (its menus, its accelerators), so Qt's own
      // shortcuts stand back; only a main menu's Alt accelerator is left to the menu bar.
      auto* ke = static_cast<QKeyEvent*>(e);
      if (MenuTakesAlt(*c, ke)) return false;
      e->accept();
      return true;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (n->kind == Kind::Grid && !ke->text().isEmpty() && ke->text().at(0).isPrint() &&
          !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
          static_cast<GridWidget*>(n->widget.data())->StartTyping(ke->text()))
        return true;
      return HandleKey(*c, o, ke);
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      return !(ke == passedKey || PassesNatively(*n, TranslateKey(ke->key(), ke->modifiers(), ke->text())));
    }
    case QEvent::FocusIn: {
      if (focusSync) return false;
      auto reason = static_cast<QFocusEvent*>(e)->reason();
      rtl::Guarded<Control> g(c);
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (Form* f = c->GetParentForm()) QTimer::singleShot(0, this, [this, gf = rtl::Guarded<Form>(f)] {
            if (gf) SyncFocus(*gf);
          });
        return false;
      }
      PersonFocus(*c);
      return false;
    }
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      for (Control* x = c; x; x = x->Parent())
        if (PopupMenu* pm = x->GetPopupMenu()) {
          if (Form* f = c->GetParentForm()) ShowPopup(*pm, ce->globalPos(), *f);
          return true;
        }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton || ClicksBySignal(n->kind) || !c->OnClick) return false;
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->rect().contains(me->position().toPoint())) return false;
      if (n->kind == Kind::Form && o != n->client) return false;
      Person([&] { user.Click(*c); });
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      if (!c->OnDblClick) return false;
      if (n->kind == Kind::Form && o != n->client) return false;
      Form* f = c->GetParentForm();
      if (!f || !App().Screen().IsReachable(f) || !c->IsShowing() || !c->IsEffectivelyEnabled()) return false;
      rtl::Guarded<Control> g(c);
      Person([&] { App().Protect(c, [&] { c->OnDblClick(c); }); });
      Finish();
      return !g;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------- grids and the data-aware lists

namespace {

// The model's own step for a grid's cell editor (Enter, Esc, typing on in the open editor).
void OnCellEditor(Control& grid, bool post) {
  App().Protect(&grid, [&] {
    if (auto* g = dynamic_cast<DBGrid*>(&grid)) post ? g->PostEditor() : g->CancelEditor();
    else if (auto* cx = dynamic_cast<cxGrid*>(&grid); cx && cx->TableView())
      post ? cx->TableView()->PostEditor() : cx->TableView()->CancelEditor();
  });
}

// A click focuses the cell's column too (the row went through ui::GridUser).
void FocusColumn(Control& grid, int shown) {
  App().Protect(&grid, [&] {
    if (auto* cx = dynamic_cast<cxGrid*>(&grid)) {
      cxGridDBTableView* v = cx->TableView();
      if (v && shown < v->VisibleColumnCount()) v->SetFocusedColumn(v->VisibleColumns(shown));
    } else if (auto* g = dynamic_cast<DBGrid*>(&grid)) {
      for (int i = 0, seen = 0; i < g->ColumnCount(); ++i)
        if (g->Columns(i).Visible() && seen++ == shown) {
          g->SetSelectedIndex(i);
          break;
        }
    }
  });
}

}  // namespace

void QtPresenter::Impl::CreateDataWidget(Node& n, QWidget* parent) {
  rtl::Guarded<Control> g(n.control);
  switch (n.kind) {
    case Kind::Grid: {
      auto* w = new GridWidget(parent, *n.control);
      n.widget = w;
      n.focus = w->Table();
      Own(w->Table()->viewport(), n);
      Control* grid = n.control;
      auto key = [w](int column) { return w->Shown().columns.at(static_cast<size_t>(column)).key; };
      w->OnCellClicked = [this, grid](int row, int column) {
        GridAction(grid, [&](Control& c) {
          gridUser.SelectRow(c, row + 1);
          FocusColumn(c, column);
        });
      };
      w->OnHeaderClicked = [this, grid, key](int column) {
        GridAction(grid, [&](Control& c) { gridUser.ClickHeader(c, key(column)); });
      };
      w->OnCheckClicked = [this, grid, key](int row, int column) {
        GridAction(grid, [&](Control& c) { gridUser.ToggleCell(c, row + 1, key(column)); });
      };
      w->OnButtonClicked = [this, grid, key](int row, int column) {
        GridAction(grid, [&](Control& c) { gridUser.ClickCellButton(c, row + 1, key(column)); });
      };
      w->OnTyped = [this, grid, key](int row, int column, const std::string& text) {
        GridAction(grid, [&](Control& c) {
          // Typing on in the open editor is the editor's; the first character is a person's step.
          auto* cx = dynamic_cast<cxGrid*>(&c);
          cxGridDBTableView* v = cx ? cx->TableView() : nullptr;
          if (v && v->Editing() && v->FocusedRowIndex() == row && v->EditingColumn() == v->VisibleColumns(column)) {
            App().Protect(&c, [&] { v->TypeCell(*v->EditingColumn(), text); });
            return;
          }
          gridUser.TypeCell(c, row + 1, key(column), text);
        });
      };
      w->OnPost = [this, grid] { GridAction(grid, [](Control& c) { OnCellEditor(c, true); }); };
      w->OnCancel = [this, grid] { GridAction(grid, [](Control& c) { OnCellEditor(c, false); }); };
      break;
    }
    case Kind::Lookup: {
      auto* w = new LookupCombo(parent);
      n.widget = n.focus = w;
      ChooseOnActivated(w, *n.control);
      break;
    }
    case Kind::EditorCheck: {
      auto* w = new QCheckBox(parent);
      w->setFocusPolicy(Qt::TabFocus);
      n.widget = n.focus = w;
      QObject::connect(w, &QCheckBox::clicked, w, [this, g] { FromPerson(g, [&](Control& c) { user.Click(c); }); });
      break;
    }
    case Kind::EditorRadio: {
      auto* w = new QGroupBox(parent);
      w->setFocusPolicy(Qt::TabFocus);
      new QVBoxLayout(w);
      n.widget = n.focus = w;
      break;
    }
    default: break;
  }
}

void QtPresenter::Impl::GridAction(Control* grid, const std::function<void(Control&)>& action) {
  rtl::Guarded<Control> g(grid);
  if (!g || syncing) return;
  Person([&] { action(*g); });
  Finish();
  if (!g) return;
  if (Node* n = Find(g.get())) ApplyGrid(*n);  // a refusal shows the model's state again
  if (Form* f = g->GetParentForm()) SyncFocus(*f);
}

void QtPresenter::Impl::ApplyGrid(Node& n) {
  if (n.kind != Kind::Grid || !n.widget) return;
  Syncing s(*this);
  static_cast<GridWidget*>(n.widget.data())->Sync();
}

void QtPresenter::Impl::ApplyLookup(Node& n) {
  if (n.kind != Kind::Lookup || !n.widget) return;
  Syncing s(*this);
  auto* w = static_cast<LookupCombo*>(n.widget.data());
  std::vector<std::string> items;
  bool readOnly = false;
  if (auto* l = dynamic_cast<DBLookupComboBox*>(n.control)) {
    items = l->ListItems();
    readOnly = !l->CanChoose();
  } else if (auto* cl = dynamic_cast<cxDBLookupComboBox*>(n.control)) {
    items = cl->ListItems();
    readOnly = !cl->CanChoose();
  }
  QStringList list, shown;
  for (const auto& i : items) list << Q(i);
  for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
  if (list != shown) {
    w->clear();
    w->addItems(list);
  }
  w->setCurrentIndex(static_cast<int>(list.indexOf(Q(n.control->Text()))));
  w->SetReadOnly(readOnly);
}

void QtPresenter::Impl::ApplyEditorRadio(Node& n, bool rebuild) {
  if (n.kind != Kind::EditorRadio || !n.widget) return;
  Syncing s(*this);
  auto* box = static_cast<QGroupBox*>(n.widget.data());
  auto& m = *static_cast<cxCustomRadioGroup*>(n.control);
  QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  if (rebuild || buttons.size() != m.Items().Count()) {
    for (QRadioButton* b : buttons) DisposeWidget(b);
    buttons.clear();
    rtl::Guarded<Control> g(n.control);
    for (int i = 0; i < m.Items().Count(); ++i) {
      auto* b = new QRadioButton(Q(m.Items()[i]), box);
      b->setAutoExclusive(false);  // the model unchecks the others
      b->setFocusPolicy(Qt::NoFocus);
      box->layout()->addWidget(b);
      b->show();
      std::string item = StripHotkey(m.Items()[i]);
      QObject::connect(b, &QRadioButton::clicked, b, [this, g, item] {
        if (syncing || !g) return;
        Control* target = g.get();
        Person([&] { user.Choose(*target, item); });
        if (Node* rn = g ? Find(g.get()) : nullptr) ApplyEditorRadio(*rn, false);
      });
      buttons.push_back(b);
    }
  }
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) buttons[i]->setChecked(i == m.ItemIndex());
}

void QtPresenter::GridChanged(Control& grid, cxCustomGridView*, GridChange what) {
  if (grid.Destroying()) return;
  Node* n = d_->Find(&grid);
  if (!n || n->kind != Kind::Grid || !n->widget) return;
  Impl::Syncing s(*d_);
  auto* w = static_cast<GridWidget*>(n->widget.data());
  switch (what) {
    case GridChange::Layout:
    case GridChange::Rows:
    case GridChange::Sort: w->Reload(); break;
    case GridChange::Editing: {
      int row = w->Shown().focusedRow;  // the cell under the editor shows the field again
      if (row >= 0) w->RowsChanged(row, row);
      else w->Sync();
      break;
    }
    case GridChange::Focus:
    case GridChange::Footer: w->Sync(); break;
  }
}

void QtPresenter::GridRowsChanged(Control& grid, cxCustomGridView*, int first, int last) {
  if (grid.Destroying()) return;
  Node* n = d_->Find(&grid);
  if (!n || n->kind != Kind::Grid || !n->widget) return;
  Impl::Syncing s(*d_);
  static_cast<GridWidget*>(n->widget.data())->RowsChanged(first, last);
}

// ---------------------------------------------------------------- modal loops and screenshots

void QtPresenter::Impl::CheckModal(Form& f) {
  Win* w = WinOf(f);
  if (!w || !w->loop) return;
  if (f.ModalEnded() || !f.Visible()) {
    w->loop->quit();
    return;
  }
  if (f.ModalResult() == mrNone) return;
  // A result set by a person's action is closed by that action's own message processing (whose
  // closing may still be refused); one set from anywhere else is closed here, once nothing runs.
  QTimer::singleShot(0, this, [this, g = rtl::Guarded<Form>(&f)] {
    Application* app = Application::Current();
    if (!g || !app || depth > 0 || app->DispatchDepth() > 0) return;
    Win* w = WinOf(*g);
    if (!w || !w->loop || g->ModalResult() == mrNone || g->ModalEnded()) return;
    Finish();
    if (!g) return;
    w = WinOf(*g);
    if (w && w->loop && (g->ModalEnded() || !g->Visible() || g->ModalResult() != mrNone)) w->loop->quit();
  });
}

void QtPresenter::Impl::TakeScreenshot(Form& f) {
  if (!shot.armed) return;
  shot.armed = false;
  std::string path = std::move(shot.path);
  auto done = std::move(shot.done);
  QTimer::singleShot(0, this, [this, g = rtl::Guarded<Form>(&f), path, done] {
    bool saved = g && self.SaveScreenshot(*g, path);
    if (g) {
      Form* target = g.get();
      Person([&] { user.CloseWindow(*target); });
      Finish();
    }
    if (done) done(saved);
  });
}

// ================================================================ QtPresenter

QtPresenter::QtPresenter() : d_(std::make_unique<Impl>(*this)) {}

QtPresenter::~QtPresenter() = default;

void QtPresenter::ShowForm(Form& form) {
  Win* w = d_->EnsureWindow(form);
  FormWindow* top = w->top;
  if (!top) return;
  {
    Impl::Syncing s(*d_);
    Qt::WindowModality modality = form.Modal() ? Qt::ApplicationModal : Qt::NonModal;
    if (top->windowModality() != modality && !top->isVisible()) top->setWindowModality(modality);
    d_->ApplyFormGeometry(*w);
    switch (form.GetWindowState()) {
      case WindowState::Minimized: top->showMinimized(); break;
      case WindowState::Maximized: top->showMaximized(); break;
      default: top->show(); break;
    }
    top->raise();
    top->activateWindow();
  }
  d_->SyncFocus(form);
  d_->TakeScreenshot(form);
}

void QtPresenter::HideForm(Form& form) {
  Win* w = d_->WinOf(form);
  if (!w || !w->top) return;
  w->top->hide();
  if (w->loop) d_->CheckModal(form);
}

void QtPresenter::RunModal(Form& form) {
  Win* w = d_->WinOf(form);
  if (!w || form.ModalResult() != mrNone || form.ModalEnded() || !form.Visible()) return;
  QEventLoop loop;
  QEventLoop* outer = w->loop;
  w->loop = &loop;
  rtl::Guarded<Form> g(&form);
  loop.exec(QEventLoop::DialogExec);
  if (g)
    if (Win* again = d_->WinOf(*g)) again->loop = outer;
}

void QtPresenter::ModalStateChanged(Form& form) { d_->CheckModal(form); }

ModalResult QtPresenter::MessageDialog(const MessageRequest& request) {
  QWidget* parent = nullptr;
  if (Application* app = Application::Current())
    if (Form* f = app->Screen().ActiveForm())
      if (Win* w = d_->WinOf(*f); w && w->top && w->top->isVisible()) parent = w->top;
  Impl::Depth depth(*d_);
  return RunMessageBox(request, parent);
}

FileDialogResult QtPresenter::FileDialog(const FileDialogRequest& request) {
  QWidget* parent = nullptr;
  if (Application* app = Application::Current())
    if (Form* f = app->Screen().ActiveForm())
      if (Win* w = d_->WinOf(*f); w && w->top && w->top->isVisible()) parent = w->top;
  Impl::Depth depth(*d_);
  return RunFileDialog(request, parent);
}

void QtPresenter::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }

std::string QtPresenter::ClipboardText() { return S(QGuiApplication::clipboard()->text()); }

void QtPresenter::Changed(Control& control, Prop what) {
  if (control.Destroying()) return;
  if (what == Prop::Parent) {
    // Moved to another container (or put on one after the window was built): its widgets are
    // built again under the new container.
    Node* old = d_->Find(&control);
    if (old) d_->RemoveSubtree(control);
    WinControl* p = control.Parent();
    if (Node* pn = p ? d_->Find(p) : nullptr; pn && pn->client) {
      d_->Build(control, *pn);
      d_->Layout(*pn);
      if (Node* n = d_->Find(&control)) d_->Layout(*n, true);
      if (pn->kind == Kind::Editor || pn->kind == Kind::PageControl) {
        auto* wc = static_cast<WinControl*>(pn->control);
        d_->BuildChildren(*wc, *pn);
      }
    }
    return;
  }
  Node* n = d_->Find(&control);
  if (!n) return;
  Impl::Syncing s(*d_);
  d_->Apply(*n, what);
}

void QtPresenter::ControlDestroying(Control& control) {
  auto it = d_->nodes.find(&control);
  if (it == d_->nodes.end()) return;
  Node& n = it->second;
  Win* w = n.win;
  if (n.kind == Kind::Form) {
    d_->DestroyWindow(w);
    return;
  }
  if (w->form->Destroying()) {
    // The whole window goes: its widgets go with the top-level widget.
    --w->nodes;
    d_->nodes.erase(it);
    return;
  }
  QPointer<QWidget> widget = n.widget;
  d_->DisownNode(n);
  bool aligned = control.GetAlign() != Align::None;
  --w->nodes;
  d_->nodes.erase(it);
  d_->DisposeWidget(widget);
  if (aligned) d_->LayoutParent(control);
}

void QtPresenter::MenuChanged(MenuItem& item) {
  auto it = d_->menus.find(&item);
  if (it == d_->menus.end()) return;
  MenuEntry& e = it->second;
  if (e.win && e.win->form->Destroying()) return;
  if (e.action && !item.Destroying()) {
    Impl::Syncing s(*d_);
    if (item.IsLine()) e.action->setVisible(item.Visible());
    else d_->ApplyAction(e.action, item);
  }
  // Items added, removed or moved: that menu is built again.
  std::vector<MenuItem*> now;
  for (int i = 0; i < item.Count(); ++i) now.push_back(item.Items(i));
  bool hasItems = !now.empty();
  if (now == e.built) return;
  Win* w = e.win;
  if (!w) return;
  if (item.Parent() == nullptr || !e.menu || !hasItems || e.built.empty()) {
    d_->BuildMenuBar(*w);  // the bar itself, or an item that gains or loses its sub-menu
    return;
  }
  QPointer<QMenu> menu = e.menu;
  Impl::Syncing s(*d_);
  for (MenuItem* old : e.built) d_->menus.erase(old);
  menu->clear();
  d_->FillMenu(menu, &item, w, true);
}

void QtPresenter::FocusChanged(Form& form) { d_->SyncFocus(form); }

void QtPresenter::TimerChanged(Timer& timer) {
  auto it = d_->timers.find(&timer);
  if (timer.Destroying()) {
    if (it != d_->timers.end()) {
      it->second->stop();
      it->second->deleteLater();
      d_->timers.erase(it);
    }
    return;
  }
  QTimer* q = it == d_->timers.end() ? nullptr : it->second;
  if (!q) {
    q = new QTimer(d_.get());
    d_->timers[&timer] = q;
    rtl::Guarded<Timer> g(&timer);
    QObject::connect(q, &QTimer::timeout, d_.get(), [this, g] {
      if (!g) return;
      Impl::Depth depth(*d_);
      g->Tick();  // protected by the model
      d_->Finish();
    });
  }
  if (q->interval() != timer.Interval()) q->setInterval(std::max(0, timer.Interval()));
  bool run = timer.Enabled() && timer.Interval() > 0;
  if (run && !q->isActive()) q->start();
  if (!run && q->isActive()) q->stop();
}

void QtPresenter::SetScreenCursor(Cursor cursor) {
  if (cursor == crDefault) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  QCursor shape(ShapeOf(cursor));
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(shape);
  else QGuiApplication::setOverrideCursor(shape);
}

void QtPresenter::Beep() { QApplication::beep(); }

bool QtPresenter::TextSize(const Control& control, const std::string& text, int& width, int& height) {
  QFontMetrics fm(ToQFont(control.GetFont()));
  width = fm.horizontalAdvance(Q(text));
  height = fm.height();
  return true;
}

void QtPresenter::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

QWidget* QtPresenter::WindowOf(const Form& form) const {
  Win* w = d_->WinOf(form);
  return w ? w->top.data() : nullptr;
}

QWidget* QtPresenter::WidgetOf(const Control& c) const {
  Node* n = d_->Find(&c);
  return n ? n->widget.data() : nullptr;
}

QWidget* QtPresenter::FocusWidgetOf(const Control& c) const {
  Node* n = d_->Find(&c);
  return n ? (n->focus ? n->focus.data() : n->widget.data()) : nullptr;
}

QAction* QtPresenter::ActionOf(const MenuItem& item) const {
  auto it = d_->menus.find(&item);
  return it == d_->menus.end() ? nullptr : it->second.action.data();
}

QMenuBar* QtPresenter::MenuBarOf(const Form& form) const {
  Win* w = d_->WinOf(form);
  return w && w->top ? w->top->Bar() : nullptr;
}

QTimer* QtPresenter::TimerOf(const Timer& timer) const {
  auto it = d_->timers.find(&timer);
  return it == d_->timers.end() ? nullptr : it->second;
}

Control* QtPresenter::ControlOf(const QObject* widget) const {
  auto it = d_->owners.find(widget);
  return it == d_->owners.end() ? nullptr : it->second.control;
}

bool QtPresenter::SaveScreenshot(const Form& form, const std::string& path) {
  QWidget* top = WindowOf(form);
  if (!top || !top->isVisible()) return false;
  return SaveWidgetPng(top, path);
}

void QtPresenter::ScreenshotFirstShown(std::string path, std::function<void(bool)> done) {
  d_->shot.armed = true;
  d_->shot.path = std::move(path);
  d_->shot.done = std::move(done);
}

bool SaveWidgetPng(QWidget* widget, const std::string& path) {
  if (!widget) return false;
  QPixmap pm = widget->grab();
  if (pm.isNull()) return false;
  return pm.save(Q(path), "PNG");
}

}  // namespace ui::qt
