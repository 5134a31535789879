/*
 * Turns a script into checked steps and plays them on the program's windows as a person would.
 * ParseScript rejects a bad line before anything runs. ScriptRunner then hooks the headless
 * presenter's callbacks, and these share one position in the step list with the main loop. A click
 * may therefore open a modal window whose callback plays the following steps before the click
 * returns, and a dialog takes its own step from the same list. Once Failed is true no further step
 * is started, and open dialogs and modal windows are ended so that the program can return. Finish
 * plays what is left and gives the verdict.
 */
#include "platform/ui/script/Script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/data/Bulk.h"
#include "platform/data/DataSet.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Properties.h"
#include "platform/ui/User.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtPresenter.h"
#ifdef VELOR_SCRIPT_GRID
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridPicks.h"
#include "platform/ui/data/GridUser.h"
#endif

namespace uiscript {

namespace {

struct Token {
  std::string text;
  // Kept because quoting changes the meaning: a quoted cancel after file is a path, the bare word
  // cancels the dialog.
  bool quoted = false;
};

// Splits a line into bare words and quoted strings. A # starts a comment only where a token could
// begin, so a#b is one word while in a #b the rest is dropped. Inside quotes # is plain text.
std::vector<Token> Tokenize(std::string_view line, const std::string& where) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so files with Windows line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash at the end of the line leaves closed false and is reported below as an
          // unclosed string.
          if (i >= line.size()) break;
          char e = line[i++];
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 'r': t.text += '\r'; break;
            case 't': t.text += '\t'; break;
            case '"': t.text += '"'; break;
            case '\\': t.text += '\\'; break;
            default: throw EScriptSyntax(where + "unknown escape \\" + std::string(1, e));
          }
          continue;
        }
        t.text += d;
      }
      if (!closed) throw EScriptSyntax(where + "a string is not closed");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') t.text += line[i++];
    }
    // An empty quoted string is a token too, so it can serve as an argument. A quote also ends a
    // bare word: ab"cd" gives two tokens.
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace

// Throws at the first bad line, so a list that is returned has passed every check here and the
// runner relies on them. Blank and comment lines give no step but are counted, which keeps the
// numbers equal to those of the file.
std::vector<Step> ParseScript(std::string_view text, const std::string& name) {
  std::vector<Step> steps;
  int lineNo = 0;
  for (const std::string& raw : rtl::Split(text, '\n')) {
    ++lineNo;
    // A syntax error names the line as written, as a mismatch does.
    const std::string where = name + ":" + std::to_string(lineNo) + ": " + rtl::Trim(raw) + ": ";
    std::vector<Token> toks = Tokenize(raw, where);
    if (toks.empty()) continue;
    if (toks[0].quoted) throw EScriptSyntax(where + "a step begins with its verb");
    Step s;
    s.line = lineNo;
    // Lowered once here, so that the verb can be compared plainly from now on; the arguments keep
    // their case.
    s.verb = rtl::LowerCase(toks[0].text);
    s.source = rtl::Trim(raw);
    const StepSyntax* shape = nullptr;
    for (const StepSyntax& sh : kSteps)
      if (s.verb == sh.verb) shape = &sh;
    if (!shape) throw EScriptSyntax(where + "unknown step \"" + toks[0].text + "\" (velor-host --help lists the steps)");
    // One letter stands for each argument: s must be quoted, w must be bare, and any other letter
    // takes both. With "ws" a line needs its verb, a bare word and a quoted string.
    const std::string_view want = shape->args;
    // The empty line was skipped above, so the subtraction cannot wrap below zero.
    if (toks.size() - 1 != want.size())
      throw EScriptSyntax(where + s.verb + " takes " + std::to_string(want.size()) + " argument(s): " + shape->usage);
    for (size_t k = 0; k < want.size(); ++k) {
      const Token& t = toks[k + 1];
      if (want[k] == 's' && !t.quoted)
        throw EScriptSyntax(where + "argument " + std::to_string(k + 1) + " must be a quoted string: " + shape->usage);
      if (want[k] == 'w' && t.quoted)
        throw EScriptSyntax(where + "argument " + std::to_string(k + 1) + " must not be quoted: " + shape->usage);
      s.args.push_back(t.text);
    }
    if (s.verb == "file" && !toks[1].quoted && !rtl::SameText(toks[1].text, "cancel"))
      throw EScriptSyntax(where + "file takes a quoted path or the word cancel");
    if (s.verb == "file") s.cancel = !toks[1].quoted;
    // The digit and length tests come before stoi, so it cannot overflow: 1 to 9999 pass, 0 and
    // 10000 do not. OnPrint converts the same text again and relies on this.
    if (s.verb == "print" && !rtl::SameText(s.args[0], "cancel") && (!rtl::IsDigits(s.args[0]) || s.args[0].size() > 4 || std::stoi(s.args[0]) < 1))
      throw EScriptSyntax(where + "print takes a number of copies from 1 or the word cancel");
    if (s.verb == "print") s.cancel = rtl::SameText(s.args[0], "cancel");
    if (s.verb == "message" && !ui::MsgDlgTypeFromName(rtl::LowerCase(s.args[0])))
      throw EScriptSyntax(where + "unknown message kind \"" + s.args[0] + "\"");
    if (s.verb == "answer" && ui::ModalResultFromName(s.args[0]) == ui::mrNone)
      throw EScriptSyntax(where + "unknown button \"" + s.args[0] + "\"");
    if (s.verb == "pick" && !rtl::SameText(s.args[2], "Ctrl") && !rtl::SameText(s.args[2], "Shift"))
      throw EScriptSyntax(where + "pick holds Ctrl or Shift: " + shape->usage);
    // Only the digits are checked here. A number too large for an int gets through and is reported
    // by RowOf when the step runs.
    if ((s.verb == "cell" || s.verb == "typecell" || s.verb == "select" || s.verb == "toggle" || s.verb == "button" ||
         s.verb == "pick") &&
        !rtl::IsDigits(s.args[1]))
      throw EScriptSyntax(where + "the row is a number from 1: " + shape->usage);
    // Run splits the name at its last dot without looking whether there is one, so the dot must be
    // assured here.
    if (s.verb == "expect" && s.args[0].find('.') == std::string::npos)
      throw EScriptSyntax(where + "expect names WINDOW.PROPERTY or WINDOW.COMPONENT.PROPERTY");
    if (s.verb == "answer") {
      // sql steps between a message and its answer run while the message is up.
      auto last = std::find_if(steps.rbegin(), steps.rend(), [](const Step& t) { return t.verb != "sql"; });
      // last is the nearest earlier step that is not sql. Thus message, sql, answer passes, while
      // message, click, answer fails, as does an answer with nothing before it.
      if (last == steps.rend() || last->verb != "message") throw EScriptSyntax(where + "answer follows a message step");
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

// ---------------------------------------------------------------------------------------------

struct ScriptRunner::Impl {
  ScriptRunner& self;
  std::vector<Step> steps;
  std::string name;
  ui::HeadlessPresenter& presenter;
  // The next step to take, shared by the main loop, nested modal windows and the dialog handlers.
  size_t pos = 0;
  ui::User user;

  Impl(ScriptRunner& s, std::vector<Step> st, std::string n, ui::HeadlessPresenter& p)
      : self(s), steps(std::move(st)), name(std::move(n)), presenter(p) {}

  bool Failed() const { return self.Failed(); }

  // Without a step the text says "after the last step", which is for things that happen when the
  // script has run out or that belong to no single step.
  void Mismatch(const Step* step, const std::string& what) {
    std::string m = step ? name + ":" + std::to_string(step->line) + ": " + step->source + ": " + what
                         : name + ": after the last step: " + what;
    self.mismatches_.push_back(m);
    if (self.OnMismatch) self.OnMismatch(m);
  }

  static std::string ShownNames() {
    std::string s;
    for (ui::Form* f : ui::Screen().ShownForms()) s += (s.empty() ? "" : ", ") + f->Name();
    return s.empty() ? "none" : s;
  }

  // The window a person looks at: the active one, else the last shown.
  static ui::Form* ActiveWindow() {
    ui::Form* active = ui::Screen().ActiveForm();
    if (active && active->IsShowing()) return active;
    const auto& shown = ui::Screen().ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
      if ((*it)->IsShowing()) return *it;
    return nullptr;
  }

  // A screenshot step; with a dialog, the dialog over the window it belongs to.
  template <class... Dialog>
  void Screenshot(const Step& s, const Dialog&... dialog) {
    ui::Form* form = ActiveWindow();
    // With a dialog to draw, a missing window is no mismatch, since a message can come before any
    // window is shown.
    if (!form && sizeof...(dialog) == 0) {
      Mismatch(&s, "no window is shown");
      return;
    }
    if (!ui::qt::QtPresenter::Snapshot(form, dialog..., s.args[0]))
      Mismatch(&s, "the screenshot could not be drawn or written");
  }

  // The screenshot steps right before a dialog's own step take the dialog's picture.
  template <class Request>
  void ScreenshotsOf(const Request& r) {
    while (!Failed() && pos < steps.size() && steps[pos].verb == "screenshot") Screenshot(steps[pos++], r);
  }

  static ui::Form* ShownWindow(const std::string& name) {
    for (ui::Form* f : ui::Screen().ShownForms())
      if (rtl::SameText(f->Name(), name) && f->IsShowing()) return f;
    return nullptr;
  }

  // "WIN.A.B" -> the window and the component path "A.B" ("" for the window itself).
  static rtl::Component& Target(const std::string& path, ui::Form*& form) {
    // Main.Panel.OK gives the window Main and the path Panel.OK. Without a dot the whole text is
    // the window's name and the window itself is returned. A window that is not shown throws,
    // which Run records against the step.
    const size_t dot = path.find('.');
    const std::string win = path.substr(0, dot);
    form = ShownWindow(win);
    if (!form) throw ui::EUserAction("the window " + win + " is not shown (shown: " + ShownNames() + ")");
    if (dot == std::string::npos) return *form;
    return ui::User::Find(*form, path.substr(dot + 1));
  }

  // Casts or throws; what finishes the sentence in the error, as in "is not a control".
  template <class T>
  static T& As(rtl::Component& c, const char* what) {
    if (auto* t = dynamic_cast<T*>(&c)) return *t;
    throw ui::EUserAction(c.Name() + " (" + c.ClassName() + ") is not " + what);
  }

  // Properties of the grid layer that the window layer's property table does not know.
  static std::optional<std::string> Property(const rtl::Component& c, const std::string& prop) {
    // The window layer's table is asked first, so a field or column with the same name as one of
    // its properties is hidden by it.
    if (std::optional<std::string> v = ui::GetProperty(c, prop)) return v;
    // A dataset's field, by its name: the current record's value as text.
    if (auto* d = dynamic_cast<const data::DataSet*>(&c); d && d->Active())
      if (const data::Field* f = d->FindField(prop)) return f->AsString();
#ifdef VELOR_SCRIPT_GRID
    if (auto* g = const_cast<ui::GridControl*>(dynamic_cast<const ui::GridControl*>(&c)); g && g->HasTable()) {
      // Tested before the columns, so a column of this name cannot be read. A column needs a
      // focused row; without one the property counts as missing.
      if (rtl::SameText(prop, "RowCount")) return std::to_string(g->RowCount());
      // A column, by its field name: the focused row's cell as shown.
      if (const int column = g->ColumnNamed(prop); column >= 0 && g->FocusedRow() >= 0)
        return g->CellText(g->FocusedRow(), column);
    }
#endif
    // No value is different from an empty one: expect reports the property as missing instead of
    // comparing it.
    return std::nullopt;
  }

#ifdef VELOR_SCRIPT_GRID
  // A row as the script wrote it (digits, checked by the parser). One too large for any grid is
  // reported by that number, as the grid reports a row it does not show.
  static int RowOf(ui::Control& g, const std::string& written) {
    int row = 0;
    const char* end = written.data() + written.size();
    // from_chars reports a number beyond the int range instead of wrapping. "12" gives 12, while
    // "99999999999" falls through to the error below.
    if (const auto [p, ec] = std::from_chars(written.data(), end, row); ec == std::errc() && p == end) return row;
    const auto* grid = dynamic_cast<const ui::GridControl*>(&g);
    throw ui::EUserAction((g.Name().empty() ? g.ClassName() : g.Name()) + " has no row " + written +
                          (grid && grid->HasTable() ? " (it shows " + std::to_string(grid->RowCount()) + ")" : ""));
  }
#endif

  std::string SqlScalar(const std::string& sql) {
    data::Database* db = data::FindDatabase("Data_Base");
    if (!db || !db->Connected()) throw ui::EUserAction("the module has no database connection");
    try {
      return data::ServerScalar(*db, sql);
    } catch (const rtl::EDBEngineError& e) {
      // Rethrown as a user action error, so a failed statement reads as a mismatch of its step
      // with the database's own message, trimmed.
      throw ui::EUserAction("the statement failed: " + rtl::Trim(e.Message()));
    }
  }

  // The window's timers tick, as the time passes, until it closes (or its modal result is set).
  void Wait(const Step& s) {
    // A timer may close and free the window while this loop runs, so it is held through a guard.
    rtl::Guarded<ui::Form> f(ShownWindow(s.args[0]));
    if (!f) {
      Mismatch(&s, "not shown (shown: " + ShownNames() + ")");
      return;
    }
    auto up = [&] { return f && f->IsShowing() && f->ModalResult() == ui::mrNone; };
    // The steady clock keeps the limit at 60 seconds even if the system time is changed meanwhile.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (up()) {
      if (std::chrono::steady_clock::now() > fim) {
        Mismatch(&s, "still shown after 60 s");
        return;
      }
      presenter.FireTimers();
      // The timers may just have closed the window, so it is asked again to spare a last pause.
      if (up()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // One step that is not a dialog's answer; a mismatch is recorded here.
  void Run(const Step& s) {
    // The helpers throw rather than report, and the handler at the end turns their text into this
    // step's mismatch. That also keeps such an error from passing through the presenter when Run
    // is called from one of its callbacks.
    try {
      ui::Form* form = nullptr;
      const auto& a = s.args;
      if (s.verb == "window") {
        if (!ShownWindow(a[0])) Mismatch(&s, "not shown (shown: " + ShownNames() + ")");
      } else if (s.verb == "closed") {
        if (ShownWindow(a[0])) Mismatch(&s, "still shown");
      } else if (s.verb == "wait") {
        Wait(s);
      } else if (s.verb == "click") {
        rtl::Component& c = Target(a[0], form);
        // A menu item is tried before the cast to Control, which would refuse it.
        if (auto* item = dynamic_cast<ui::MenuItem*>(&c)) user.Click(*item);
        else user.Click(As<ui::Control>(c, "a control or menu item"));
      } else if (s.verb == "dblclick") {
        user.DoubleClick(As<ui::Control>(Target(a[0], form), "a control"));
      } else if (s.verb == "run") {
        auto& c = As<ui::Control>(Target(a[0], form), "a control");
        // Calls the control's Click directly instead of going through the user object, with
        // Protect around it as for other program code. The messages are then processed before the
        // next step looks at the result.
        ui::App().Protect(&c, [&] { c.Click(); });
        ui::App().ProcessMessages();
      } else if (s.verb == "type") {
        user.Type(As<ui::Control>(Target(a[0], form), "a control"), a[1]);
      } else if (s.verb == "keys") {
        user.TypeKeys(As<ui::Control>(Target(a[0], form), "a control"), a[1]);
      } else if (s.verb == "key") {
        user.Key(As<ui::Control>(Target(a[0], form), "a control"), a[1]);
      } else if (s.verb == "focus") {
        user.Focus(As<ui::WinControl>(Target(a[0], form), "a control that takes the focus"));
      } else if (s.verb == "choose") {
        user.Choose(As<ui::Control>(Target(a[0], form), "a control"), a[1]);
      } else if (s.verb == "cell" || s.verb == "typecell" || s.verb == "select" || s.verb == "header" ||
                 s.verb == "toggle" || s.verb == "button" || s.verb == "pick") {
#ifdef VELOR_SCRIPT_GRID
        ui::GridUser grid;
        ui::Control& g = As<ui::Control>(Target(a[0], form), "a grid");
        if (s.verb == "cell") grid.Cell(g, RowOf(g, a[1]), a[2], a[3]);
        else if (s.verb == "typecell") grid.TypeCell(g, RowOf(g, a[1]), a[2], a[3]);
        else if (s.verb == "toggle") grid.ToggleCell(g, RowOf(g, a[1]), a[2]);
        else if (s.verb == "button") grid.ClickCellButton(g, RowOf(g, a[1]), a[2]);
        else if (s.verb == "header") grid.ClickHeader(g, a[1]);
        else if (s.verb == "pick") ui::PickRow(g, RowOf(g, a[1]), rtl::SameText(a[2], "Shift"));
        else grid.SelectRow(g, RowOf(g, a[1]));
#else
        Mismatch(&s, "not supported yet: this build has no grid layer");
#endif
      } else if (s.verb == "expect") {
        // The property follows the last dot: Main.Grid.RowCount asks for RowCount of Main.Grid,
        // and Main.Caption asks the window itself.
        const size_t dot = a[0].rfind('.');
        rtl::Component& c = Target(a[0].substr(0, dot), form);
        const std::string prop = a[0].substr(dot + 1);
        std::optional<std::string> v = Property(c, prop);
        if (!v) Mismatch(&s, c.Name() + " (" + c.ClassName() + ") has no property " + prop);
        else if (*v != a[1]) Mismatch(&s, "was \"" + *v + "\"");
      } else if (s.verb == "screenshot") {
        Screenshot(s);
      } else if (s.verb == "sql") {
        const std::string v = SqlScalar(a[0]);
        if (v != a[1]) Mismatch(&s, "was \"" + v + "\"");
      }
    } catch (const std::exception& e) {
      Mismatch(&s, e.what());
    }
  }

  // These steps are taken by OnMessage, OnFile and OnPrint. If RunSteps meets one, the dialog it
  // was written for did not come.
  static bool IsDialogStep(const Step& s) {
    return s.verb == "message" || s.verb == "answer" || s.verb == "file" || s.verb == "print";
  }

  // A modal window counts as up until it is freed, hidden, ended or given a result.
  static bool ModalUp(const rtl::Guarded<ui::Form>& f) {
    return f && !f->ModalEnded() && f->ModalResult() == ui::mrNone && f->IsShowing();
  }

  // Runs steps while the modal window (none: until the end) is up.
  void RunSteps(ui::Form* modal) {
    // A step may free the window, so its state is read through m. The plain pointer only tells a
    // modal run from the final one.
    rtl::Guarded<ui::Form> m(modal);
    while (pos < steps.size() && !Failed() && (!modal || ModalUp(m))) {
      const Step& s = steps[pos];
      if (IsDialogStep(s)) {
        Mismatch(&s, std::string(s.verb == "file"    ? "no file dialog came"
                                 : s.verb == "print" ? "no print dialog came"
                                                     : "no message dialog came") +
                         (modal && m ? " (the window " + m->Name() + " is up)" : ""));
        return;
      }
      // Moved on before Run, because the step may come back here through OnModal. If step 3 opens
      // a window and steps 4 to 6 are played in it, the outer loop goes on with step 7 once step 3
      // returns.
      ++pos;
      Run(s);
    }
    // The steps ran out while the program still waits in this window, so the script forgot to
    // close it.
    if (modal && ModalUp(m) && !Failed())
      Mismatch(nullptr, "the modal window " + m->Name() + " is still open");
  }

  std::optional<ui::ModalResult> OnMessage(const ui::MessageRequest& r) {
    // The answer for every failure below, so that the program gets a result and does not stay in
    // the dialog.
    const ui::ModalResult escape = ui::EscapeResult(r.Buttons);
    ScreenshotsOf(r);
    if (Failed()) return escape;
    if (pos >= steps.size()) {
      Mismatch(nullptr, "an unexpected message came: " + ui::Describe(r));
      return escape;
    }
    const Step& s = steps[pos];
    if (s.verb != "message") {
      Mismatch(&s, "a message came instead: " + ui::Describe(r));
      return escape;
    }
    ++pos;
    const auto kind = ui::MsgDlgTypeFromName(rtl::LowerCase(s.args[0]));
    // Both kind and text must match exactly. The step is already used up, so the mismatch is
    // recorded against it.
    if (kind != r.Type || s.args[1] != r.Text) {
      Mismatch(&s, "the message was " + ui::Describe(r));
      return escape;
    }
    // Looks past the sql steps without taking them. In message, sql, answer the sql runs while the
    // message is up; in message, sql, click it is left for RunSteps, after the message has been
    // answered.
    size_t answered = pos;
    while (answered < steps.size() && steps[answered].verb == "sql") ++answered;
    if (answered < steps.size() && steps[answered].verb == "answer") {
      // What the database holds while the person reads the message.
      while (pos < answered && !Failed()) Run(steps[pos++]);
      if (Failed()) return escape;
    }
    ui::ModalResult answer = ui::mrNone;
    if (pos < steps.size() && steps[pos].verb == "answer") {
      const Step& an = steps[pos++];
      answer = ui::ModalResultFromName(an.args[0]);
      // The named button must be one the dialog offers: answering Yes to a message that has only
      // OK is a mismatch.
      bool offered = false;
      for (ui::MsgDlgButtons b : ui::ButtonsInOrder(r.Buttons))
        if (ui::ButtonResult(b) == answer) offered = true;
      if (!offered) {
        Mismatch(&an, "the dialog has no such button: " + ui::Describe(r));
        return escape;
      }
      return answer;
    }
    // Without an answer step OK is pressed if there is one; otherwise the message is left by its
    // escape result.
    return (r.Buttons & ui::mbOK) ? ui::mrOk : escape;
  }

  std::optional<ui::FileDialogResult> OnFile(const ui::FileDialogRequest& r) {
    // Returned without being accepted on a cancel step and on every failure, so the program sees a
    // dialog that was given up.
    ui::FileDialogResult res;
    res.FilterIndex = r.FilterIndex;
    ScreenshotsOf(r);
    if (Failed()) return res;
    const std::string what = std::string(r.Kind == ui::FileDialogKind::Save ? "a save" : "an open") +
                             " dialog \"" + r.Title + "\" came";
    if (pos >= steps.size()) {
      Mismatch(nullptr, "unexpectedly " + what);
      return res;
    }
    const Step& s = steps[pos];
    if (s.verb != "file") {
      Mismatch(&s, what + " instead");
      return res;
    }
    ++pos;
    if (!s.cancel) {
      res.Accepted = true;
      res.FileName = s.args[0];
    }
    return res;
  }

  std::optional<ui::PrintDialogResult> OnPrint(const ui::PrintDialogRequest& r) {
    ui::PrintDialogResult res;
    // The printer stays the one the program proposed; a script can change only the number of
    // copies.
    res.Printer = r.Printer;
    res.Copies = r.Copies;
    // The screenshot steps right before the print step take the dialog's picture.
    while (!Failed() && pos < steps.size() && steps[pos].verb == "screenshot") {
      const Step& shot = steps[pos++];
      // Has its own loop because the print dialog is drawn by another function than the one
      // ScreenshotsOf reaches.
      if (!ui::qt::SnapshotPrintDialog(ActiveWindow(), r, shot.args[0]))
        Mismatch(&shot, "the screenshot could not be drawn or written");
    }
    if (Failed()) return res;
    if (pos >= steps.size()) {
      Mismatch(nullptr, "unexpectedly the print dialog came");
      return res;
    }
    const Step& s = steps[pos];
    if (s.verb != "print") {
      Mismatch(&s, "the print dialog came instead");
      return res;
    }
    ++pos;
    if (!s.cancel) {
      res.Accepted = true;
      // Cannot fail or overflow, as the parser let through only one to four digits here.
      res.Copies = std::stoi(s.args[0]);
    }
    return res;
  }

  bool OnModal(ui::Form& form) {
    rtl::Guarded<ui::Form> f(&form);
    if (!Failed()) RunSteps(&form);
    // After a failure no step is left to close the window, so it is ended with a cancel result and
    // the program's modal call can return. A window already freed, ended or given a result is left
    // alone.
    if (f && Failed() && !f->ModalEnded() && f->ModalResult() == ui::mrNone) f->EndModalForced(ui::mrCancel);
    return true;
  }
};

ScriptRunner::ScriptRunner(std::vector<Step> steps, std::string name, ui::HeadlessPresenter& presenter)
    : d_(std::make_unique<Impl>(*this, std::move(steps), std::move(name), presenter)) {
  // The handlers hold this runner's address, so they must be gone before it is; the destructor
  // clears them.
  presenter.OnMessage = [this](const ui::MessageRequest& r) { return d_->OnMessage(r); };
  presenter.OnFileDialog = [this](const ui::FileDialogRequest& r) { return d_->OnFile(r); };
  ui::PrintDialogsOf(presenter).OnPrintDialog = [this](const ui::PrintDialogRequest& r) { return d_->OnPrint(r); };
  presenter.OnModal = [this](ui::Form& f) { return d_->OnModal(f); };
  // What the presenter itself finds wrong (a window its script left open...) is a mismatch too,
  // unless it only follows one already reported.
  presenter.OnFailure = [this](const std::string& m) {
    if (!Failed()) d_->Mismatch(nullptr, m);
  };
}

ScriptRunner::~ScriptRunner() {
  // The presenter is used here, so it has to outlive the runner.
  d_->presenter.OnMessage = nullptr;
  d_->presenter.OnFileDialog = nullptr;
  ui::PrintDialogsOf(d_->presenter).OnPrintDialog = nullptr;
  d_->presenter.OnModal = nullptr;
  d_->presenter.OnFailure = nullptr;
}

// Plays the remaining steps with no modal window to watch. A dialog step still left over is a
// mismatch, because nothing came to take it. After a failure nothing more runs and the result is
// false.
bool ScriptRunner::Finish() {
  if (!Failed()) d_->RunSteps(nullptr);
  return !Failed();
}

}  // namespace uiscript
