#pragma once
// The presenter for people: real Qt widgets for the model's windows. A window's widgets are built
// when it is first shown and kept until the window goes; every property change the model reports
// is mirrored, and everything a person does goes back to the model through ui::User or
// Application::Protect, so the model stays the single source of truth (a widget never keeps a
// state the model refused: a refused focus move puts the focus back, a refused click puts the
// check mark back, typing goes through the model's key dispatch and the text comes back from it).
//
// Use: create the QApplication, then the ui::Application, then the presenter, and set it on the
// application before the first window or timer is created:
//   QApplication qapp(argc, argv);
//   ui::Application app;
//   ui::qt::QtPresenter presenter;
//   app.SetPresenter(&presenter);
// The presenter must outlive the application object (which frees the windows).
//
// The data-aware kinds show as their plain counterparts (a data edit as a line edit, ...); grids
// show as a table (QtGrid.h) whose FocusWidgetOf is the table, lookup combos as a list-only combo
// box, the editor pack's check box and radio groups as a check box and a group of radio buttons.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Presenter.h"
#include "platform/ui/data/Grid.h"

class QWidget;
class QAction;
class QMenuBar;
class QTimer;
class QObject;

namespace ui {
class Control;
class Form;
class MenuItem;
class Timer;
}  // namespace ui

namespace ui::qt {

class QtPresenter : public ui::Presenter, public ui::GridPresenter {
 public:
  QtPresenter();  // a QApplication must exist
  ~QtPresenter() override;
  QtPresenter(const QtPresenter&) = delete;
  QtPresenter& operator=(const QtPresenter&) = delete;

  // ---- ui::Presenter
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void RunModal(Form& form) override;
  void ModalStateChanged(Form& form) override;
  ModalResult MessageDialog(const MessageRequest& request) override;
  FileDialogResult FileDialog(const FileDialogRequest& request) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void Changed(Control& control, Prop what) override;
  void ControlDestroying(Control& control) override;
  void MenuChanged(MenuItem& item) override;
  void FocusChanged(Form& form) override;
  void TimerChanged(Timer& timer) override;
  void SetScreenCursor(Cursor cursor) override;
  void Beep() override;
  bool TextSize(const Control& control, const std::string& text, int& width, int& height) override;
  void ProcessEvents() override;

  // ---- ui::GridPresenter: the grid's table follows its rows, focus, sorting, editor and footer
  void GridChanged(Control& grid, cxCustomGridView* view, GridChange what) override;
  void GridRowsChanged(Control& grid, cxCustomGridView* view, int first, int last,
                       const std::vector<int>& columns) override;

  // ---- what shows the model (nullptr when not built): for tests and the host's tools
  QWidget* WindowOf(const Form& form) const;   // the window's top-level widget
  QWidget* WidgetOf(const Control& c) const;   // the control's own widget
  QWidget* FocusWidgetOf(const Control& c) const;  // the widget that takes its keyboard focus
  QAction* ActionOf(const MenuItem& item) const;   // the item's action in a main menu
  QMenuBar* MenuBarOf(const Form& form) const;
  QTimer* TimerOf(const Timer& timer) const;
  Control* ControlOf(const QObject* widget) const;

  // ---- screenshots
  // Grabs a shown window's top-level widget into a PNG file; false when it is not shown or the
  // file could not be written.
  bool SaveScreenshot(const Form& form, const std::string& path);
  // The host's --screenshot, where nobody is there to answer: the first window or dialog shown
  // from now on is saved (a dialog over the window it belongs to) once painted; a window is then
  // closed as its close box would, a dialog answered as Esc would. Every later window and dialog
  // is dealt with so too, unseen. 'done' hears of each (failure: not as a person would have it).
  void ScreenshotFirstShown(std::string path, std::function<void(bool failure, const std::string& text)> done);
  bool ScreenshotPending() const;  // armed and nothing shown yet
  // What a person would see now, for the host's script, whose windows this presenter does not
  // show: the form drawn by a presenter of its own that never acts on the model and goes after
  // the picture, with the dialog over it when one is given. False when nothing could be drawn or
  // the file written. A QApplication must exist.
  static bool Snapshot(Form* form, const std::string& path);
  static bool Snapshot(Form* form, const MessageRequest& dialog, const std::string& path);
  static bool Snapshot(Form* form, const FileDialogRequest& dialog, const std::string& path);

  // ---- the host's window
  // The first window shown from now on opens as a desk's main window does: maximised on a screen;
  // offscreen, which has no screen worth the name, at 1600x900.
  void OpenFirstShownLarge();

  struct Impl;

 private:
  static bool SnapshotWith(Form* form, const std::function<std::unique_ptr<QWidget>(QWidget*)>& dialog,
                           const std::string& path);
  std::unique_ptr<Impl> d_;
};

// Grabs a widget into a PNG file.
bool SaveWidgetPng(QWidget* widget, const std::string& path);

}  // namespace ui::qt
