#pragma once
// The Qt presenter's inside, shared by its units: the node kept per shown control, the window and
// menu entries, the presenter's state with its guards, and the per-kind table of operations.
//
// Every control kind is one KindOps entry (in the Kind*.cpp unit of its widget family) and one row
// of the classification table in Kinds.cpp; the presenter's own units (building, layout, focus
// and keys, menus, windows) ask the kind and never switch on it.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/User.h"
#include "platform/ui/data/GridUser.h"
#include "platform/ui/qt/Fonts.h"
#include "platform/ui/qt/Keys.h"
#include "platform/ui/qt/QtPresenter.h"
#include "platform/ui/qt/Widgets.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QTimer;

namespace ui::qt {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
QColor ToQColor(Color c);
Qt::CursorShape ShapeOf(Cursor c);
Qt::Alignment AlignmentOf(Alignment a);

struct Node;
struct Win;
using Impl = QtPresenter::Impl;

// What the presenter does with one kind of control. Only create is required; a kind leaves out
// what it does as every control does.
struct KindOps {
  // Builds the control's widget under the parent's client area and sets the node's widget, and its
  // client area (where the children's widgets go) and focus widget when it has them.
  void (*create)(Impl& p, Node& n, QWidget* parent) = nullptr;
  // Mirrors one property of the model onto the widgets; false leaves it to what every control does
  // (visible, enabled, bounds, hint, cursor, colour, font).
  bool (*apply)(Impl& p, Node& n, Prop what) = nullptr;
  // The widget that takes the keyboard focus now (default: the focus widget, else the widget).
  QWidget* (*focus)(Impl& p, Node& n) = nullptr;
  // After the children's widgets are built (and again when a child joins later).
  void (*childrenBuilt)(Impl& p, Node& n) = nullptr;
  // The parts of its area the kind places itself, after the children sit where the model put them.
  void (*arrange)(Impl& p, Node& n, bool deep) = nullptr;
  // A key the model had and did not take that the widget handles too.
  bool (*passesNatively)(const Node& n, const KeyStroke& ks) = nullptr;
  // A key press the widget takes before the model's dispatch (true: taken).
  bool (*keyPress)(Impl& p, Node& n, QKeyEvent* e) = nullptr;
  bool clicksBySignal = false;  // its click arrives as a widget signal, not as a mouse release
  bool placedByParent = false;  // the parent's arrange step places it, not the model's bounds
};

// The kind of a control, from the classification table.
const KindOps& KindOf(Control& c);

// The kinds, each defined in its family's unit.
extern const KindOps kFormKind;                                                // Window.cpp
extern const KindOps kLabelKind, kEditKind, kMemoKind;                         // KindText.cpp
extern const KindOps kComboKind, kListBoxKind;                                 // KindLists.cpp
extern const KindOps kButtonKind, kCheckBoxKind, kRadioKind, kGroupButtonKind,  // KindButtons.cpp
    kSpeedButtonKind, kToolButtonKind, kToolSeparatorKind;
extern const KindOps kContainerKind, kPlainKind, kToolBarKind, kGroupBoxKind,   // KindContainers.cpp
    kRadioGroupKind, kPanelKind, kStatusBarKind, kPageControlKind, kTabSheetKind;
extern const KindOps kBevelKind, kImageKind, kSplitterKind;                    // KindDecor.cpp
extern const KindOps kEditorKind;                                              // KindEditors.cpp
extern const KindOps kGridKind, kLookupKind, kEditorCheckKind, kEditorRadioKind;  // KindData.cpp
extern const KindOps kCtrlGridKind;                                            // KindCtrlGrid.cpp

struct Node {
  Control* control = nullptr;
  Win* win = nullptr;
  const KindOps* kind = nullptr;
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
  bool passive = false;  // only draws the model (a snapshot's presenter): nothing goes back to it
  struct {
    bool armed = false;       // the next window or dialog is saved
    bool unattended = false;  // nobody answers: windows are closed, dialogs answered as Esc
    std::string path;
    std::function<void(bool, const std::string&)> done;
  } shot;
  bool openLarge = false;  // OpenFirstShownLarge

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
    if (passive) return;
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
  void Own(QWidget* w, Node& n);
  void Disown(QWidget* w);
  void DisownNode(Node& n);  // drops the entries of a node's widgets (the widgets themselves stay)
  void DisposeWidget(QWidget* w);

  // ---- building (QtPresenter.cpp)
  Win* EnsureWindow(Form& form);
  void Build(Control& c, Node& parent);
  void BuildChildren(WinControl& c, Node& n);
  void CreateWidget(Node& n, QWidget* parent);
  void ApplyAll(Node& n);
  void Apply(Node& n, Prop p);  // the kind's mirroring, else what every control does
  void RemoveSubtree(Control& c);
  void DestroyWindow(Win* w);
  void Resync(Control* c);
  // What every control does with its colour and font.
  void ApplyFont(Node& n);
  void PaintBackground(Node& n, bool paint, bool buttonFace);
  void PaintBase(Node& n, QWidget* w);  // an input's field colour

  // ---- windows (Window.cpp)
  void ApplyFormGeometry(Win& w);
  void ApplyFormStyle(Win& w);
  // The size Qt gave the window (a person's resize, a maximised show) becomes the model's, then the
  // aligned controls follow.
  void TakeClientSize(Form& form);

  // ---- layout (QtPresenter.cpp)
  void Layout(Node& n, bool deep = false);
  void PlaceSelf(Node& n);
  void Place(Node& child, const QRect& g, bool deep);
  void LayoutParent(Control& c);

  // ---- menus (Menus.cpp)
  void BuildMenuBar(Win& w);
  void FillMenu(QWidget* menu, MenuItem* parent, Win* w, bool track);
  QAction* MakeAction(QWidget* menu, MenuItem* item, Win* w, bool track);
  void ApplyAction(QAction* a, MenuItem& item);
  void ForgetMenus(Win* w);
  void ShowPopup(PopupMenu& pm, const QPoint& at, Form& form);

  // ---- focus and input (Input.cpp)
  QWidget* FocusTarget(Node& n);
  void SyncFocus(Form& f);
  void PersonFocus(Control& c);
  bool HandleKey(Control& c, QObject* o, QKeyEvent* e);
  bool PassesNatively(const Node& n, const KeyStroke& ks) const;
  bool MenuTakesAlt(Control& c, QKeyEvent* e) const;
  bool eventFilter(QObject* o, QEvent* e) override;

  // ---- shared by the text and list kinds (KindText.cpp)
  void ConnectLineEdit(QLineEdit* le, Control& c);  // typing and selection back to the model
  void SelectionFromWidget(Control* c);
  void ChooseOnActivated(QComboBox* w, Control& c);

  // ---- modal loops and screenshots (QtPresenter.cpp)
  void CheckModal(Form& f);
  void TakeScreenshot(Form& f);
  void CloseUnattended(Form& f);
  QWidget* ActiveTop();  // the active form's shown top-level widget
  // A dialog that comes while nobody is there: saved when it is the first thing shown, reported.
  template <class Request>
  void Unanswered(const Request& r, const std::string& what);
};

}  // namespace ui::qt
