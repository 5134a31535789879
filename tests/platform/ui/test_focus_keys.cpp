// Focus moves with their enter and exit steps, and the key dispatch in the order windows rely on.

#include "UiTest.h"

#include "platform/rtl/Exceptions.h"

namespace uitest {
namespace {

class FocusKeys : public UiTest {
 protected:
  // The constructor creates the window but leaves Show to the tests, so that one can attach
  // handlers first and decide whether the steps of the first focus land in log or are cleared
  // away.
  FocusKeys() : w(ui::CreateForm<TF_Amostra>(&app, &log)) {}
  TF_Amostra* w;
};

TEST_F(FocusKeys, ShowingFocusesTheFirstControlAndEntersItsContainers) {
  // Tracing has to be attached before Show, since Show itself gives the first control the focus.
  // The container is entered before the control inside it, which is why Panel1 stands first in the
  // expected log.
  TraceFocus(w->Panel1, log);
  TraceFocus(w->E_Codigo, log);
  w->Show();
  EXPECT_EQ(log, (std::vector<std::string>{"enter Panel1", "enter E_Codigo"}));
  EXPECT_TRUE(w->E_Codigo->Focused());
}

TEST_F(FocusKeys, FocusMovesExitTheOldThenEnterTheNewUpToTheCommonContainer) {
  // The casts give the braced list a single element type; the panel, the edits and the memo are of
  // different classes and the loop could not deduce one from them.
  for (ui::WinControl* c : {static_cast<ui::WinControl*>(w->Panel1), static_cast<ui::WinControl*>(w->E_Codigo),
                            static_cast<ui::WinControl*>(w->E_Nome), static_cast<ui::WinControl*>(w->M_Obs)})
    TraceFocus(c, log);
  w->Show();
  // Show has already logged the entry of Panel1 and E_Codigo; from here the log holds the three
  // moves alone.
  log.clear();
  user.Focus(*w->E_Nome);  // within the panel: the panel is neither left nor entered
  user.Focus(*w->M_Obs);   // out of the panel
  user.Focus(*w->E_Codigo);
  // Leaving runs from the inside out and entering from the outside in. E_Nome to M_Obs gives "exit
  // E_Nome", "exit Panel1", "enter M_Obs", because M_Obs is outside the panel; the way back gives
  // "exit M_Obs", "enter Panel1", "enter E_Codigo".
  EXPECT_EQ(log, (std::vector<std::string>{"exit E_Codigo", "enter E_Nome", "exit E_Nome", "exit Panel1",
                                           "enter M_Obs", "exit M_Obs", "enter Panel1", "enter E_Codigo"}));
}

TEST_F(FocusKeys, AnAbortingExitKeepsTheFocusAndStopsTheActionThatMovedIt) {
  w->Show();
  int clicks = 0;
  // Takes the button's modal result out of play, so that the click handler's count is the one
  // effect the test looks at.
  w->B_OK->SetModalResult(ui::mrNone);
  w->B_OK->OnClick = [&](rtl::Component*) { ++clicks; };
  // The exit is refused only while the edit is empty. That keeps the focus through the whole
  // table, and the "1" typed after the loop is what lets it go.
  w->E_Codigo->OnExit = [&](rtl::Component*) {
    if (w->E_Codigo->Text().empty()) rtl::Abort();
  };
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Four rows act through user, the last calls the window directly inside app.Protect. The loop
  // has no try block, so the abort must end within act in either form; if it came out, the test
  // body would stop there.
  const Case cases[] = {
      {"Tab", [&] { user.Key(*w, "Tab"); }},
      {"focus", [&] { user.Focus(*w->M_Obs); }},
      {"click on a button", [&] { user.Click(*w->B_OK); }},
      {"typing elsewhere", [&] { user.Type(*w->E_Nome, "x"); }},
      {"focus off every control", [&] { app.Protect(w, [&] { w->SetActiveControl(nullptr); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(w->ActiveControl(), w->E_Codigo);
    EXPECT_TRUE(w->E_Codigo->Focused());
  }
  // The focus move comes before the action that needs it, so the abort also cancels the rest: the
  // button's handler never ran and no "x" reached E_Nome.
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(w->E_Nome->Text(), "");
  EXPECT_TRUE(presenter.Messages().empty()) << "the silent abort shows nothing";

  user.Type(*w->E_Codigo, "1");
  user.Click(*w->B_OK);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w->ActiveControl(), w->B_OK);
}

TEST_F(FocusKeys, ASpeedButtonLeavesTheFocusWhereItIs) {
  TraceFocus(w->E_Codigo, log);
  w->Show();
  log.clear();
  // The window's own handler writes "B_Grava.Click". An "exit E_Codigo" beside it would mean that
  // the speed button had taken the focus.
  user.Click(*w->B_Grava);
  EXPECT_EQ(log, (std::vector<std::string>{"B_Grava.Click"}));
  EXPECT_TRUE(w->E_Codigo->Focused());
}

TEST_F(FocusKeys, TabFollowsTabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
  w->Show();
  // With E_Nome disabled and M_Obs out of the tab order, E_Codigo and B_OK remain. From E_Codigo
  // three Tabs visit B_OK, E_Codigo by wrapping round, then B_OK; Shift+Tab goes back to E_Codigo.
  w->E_Nome->SetEnabled(false);
  w->M_Obs->SetTabStop(false);
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    user.Key(*w, "Tab");
    visited.push_back(w->ActiveControl()->Name());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"B_OK", "E_Codigo", "B_OK"}));
  user.Key(*w, "Shift+Tab");
  EXPECT_EQ(w->ActiveControl(), w->E_Codigo);
}

// The order the system relies on: menu shortcuts first (and a shortcut ends the key), then key down
// (window first with key preview, then the control), then the typed character the same way.
TEST_F(FocusKeys, KeyDispatchOrderAndSwallowing) {
  // F3 and Ins are each given to two items in different menus, so the log shows which menu is
  // asked first; Ctrl+S has one item and shows that a shortcut keeps the key from the key
  // handlers.
  auto* menu = new ui::MainMenu(w);
  ui::NewItem(w, menu->Items(), "Gravar1", "&Gravar", "Ctrl+S", [&](rtl::Component*) { log.push_back("main Ctrl+S"); });
  ui::NewItem(w, menu->Items(), "F3main", "Busca", "F3", [&](rtl::Component*) { log.push_back("main F3"); });
  w->SetMenu(menu);
  ui::NewItem(w, w->PopupMenu1->Items(), "F3popup", "Busca", "F3", [&](rtl::Component*) { log.push_back("popup F3"); });
  auto* editMenu = new ui::PopupMenu(w);
  ui::NewItem(w, editMenu->Items(), "InsEdit", "Adiciona", "Ins", [&](rtl::Component*) { log.push_back("edit Ins"); });
  ui::NewItem(w, w->PopupMenu1->Items(), "InsForm", "Novo", "Ins", [&](rtl::Component*) { log.push_back("form Ins"); });
  // The edit now has its own pop-up menu beside the window's PopupMenu1, and both hold an Ins
  // item.
  w->E_Codigo->SetPopupMenu(editMenu);

  ui::Word swallowDown = 0;
  ui::Char swallowPress = 0;
  // The key arrives by reference, and setting it to 0 ends it: the edit's OnKeyDown is not called.
  // swallowDown is captured by reference, so the loop below changes it per case without attaching
  // the handler again.
  w->OnKeyDown = [&](rtl::Component* s, ui::Word& k, ui::ShiftState) {
    log.push_back("form down " + std::to_string(k));
    if (k == swallowDown) k = 0;
  };
  // Works like the key-down handler but on the typed character; zeroing it here keeps it from the
  // edit's handler and from its text.
  w->OnKeyPress = [&](rtl::Component* s, ui::Char& c) {
    log.push_back("form press " + std::to_string(c));
    if (c == swallowPress) c = 0;
  };
  w->E_Codigo->OnKeyDown = [&](rtl::Component*, ui::Word& k, ui::ShiftState) { log.push_back("edit down " + std::to_string(k)); };
  w->E_Codigo->OnKeyPress = [&](rtl::Component*, ui::Char& c) { log.push_back("edit press " + std::to_string(c)); };
  w->Show();

  struct Case {
    const char* key;
    ui::Word swallowDown;
    ui::Char swallowPress;
    std::vector<std::string> expected;
    const char* text;  // the edit's text afterwards
  };
  // The rows depend on their order, as the edit keeps its text between them: "A" leaves "a", "B"
  // makes it "ab", and the swallowed "c" of the last row leaves "ab". Key down carries the key's
  // code (65 for A), key press the character (97 for a).
  const Case cases[] = {
      {"Ctrl+S", 0, 0, {"main Ctrl+S"}, ""},
      {"F3", 0, 0, {"main F3"}, ""},  // the main menu before the window's pop-up menu
      {"Ins", 0, 0, {"edit Ins"}, ""},  // the focused control's pop-up menu before the window's
      {"A", 0, 0, {"form down 65", "edit down 65", "form press 97", "edit press 97"}, "a"},
      {"B", 'B', 0, {"form down 66", "form press 98", "edit press 98"}, "ab"},  // key down swallowed only
      {"C", 0, U'c', {"form down 67", "edit down 67", "form press 99"}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log.clear();
    swallowDown = c.swallowDown;
    swallowPress = c.swallowPress;
    user.Key(*w->E_Codigo, c.key);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(w->E_Codigo->Text(), c.text);
  }

  // Without key preview the window hears nothing of keys typed into its controls.
  w->SetKeyPreview(false);
  log.clear();
  user.Key(*w->E_Codigo, "D");
  // The codes are 68 for the D key and 100 for the character d; neither form handler adds a line,
  // though both are still attached.
  EXPECT_EQ(log, (std::vector<std::string>{"edit down 68", "edit press 100"}));
}

TEST_F(FocusKeys, ADisabledMenuItemNeitherActsNorTakesTheKey) {
  // Sair1 carries the Esc shortcut. Disabled, it must let the key pass on, so that Esc arrives at
  // OnKeyPress as character 27 and the window stays open.
  w->Sair1->SetEnabled(false);
  std::vector<ui::Char> pressed;
  w->OnKeyPress = [&](rtl::Component*, ui::Char& c) { pressed.push_back(c); };
  w->Show();
  user.Key(*w, "Esc");
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(pressed, std::vector<ui::Char>{27});
  w->Sair1->SetEnabled(true);
  user.Key(*w, "Esc");  // the stored Esc item closes the window
  EXPECT_FALSE(w->Visible());
}

// Enter moving to the next control, as the base windows do it from key preview.
TEST_F(FocusKeys, EnterAsTabFromKeyPreviewLeavesMemosAlone) {
  w->OnKeyPress = [&](rtl::Component*, ui::Char& key) {
    // In a memo Enter has to stay a line break, so the key is left as it is. Elsewhere it is set
    // to 0 before the move, which ends it as a character.
    if (key != 13 || dynamic_cast<ui::CustomMemo*>(w->ActiveControl())) return;
    key = 0;
    w->SelectNext(w->ActiveControl(), true, true);
  };
  w->Show();
  user.Key(*w, "Enter");
  EXPECT_EQ(w->ActiveControl(), w->E_Nome);
  user.Focus(*w->M_Obs);
  user.TypeKeys(*w->M_Obs, "um");
  // This Enter goes to the focused memo and breaks the line, so "um" and "dois" end up as two
  // lines joined by "\r\n".
  user.Key(*w, "Enter");
  user.TypeKeys(*w->M_Obs, "dois");
  EXPECT_EQ(w->M_Obs->Lines().Count(), 2);
  EXPECT_EQ(w->M_Obs->Text(), "um\r\ndois");
  EXPECT_EQ(w->ActiveControl(), w->M_Obs);
}

TEST_F(FocusKeys, EnterAndEscClickTheDefaultAndCancelButtons) {
  auto* cancel = new ui::Button(w);
  cancel->SetParent(w);
  cancel->SetCancel(true);
  cancel->SetModalResult(ui::mrCancel);
  w->B_OK->SetDefault(true);
  // Menu shortcuts come before the buttons' keys; with its Esc shortcut in place, Sair1 would take
  // the key and the cancel button would never be tried.
  w->Sair1->SetShortCut(ui::scNone);
  for (auto [key, result] : {std::pair{"Enter", ui::mrOk}, std::pair{"Esc", ui::mrCancel}}) {
    SCOPED_TRACE(key);
    // The script is registered before ShowModal, which runs it while the window is open. The init
    // capture copies key, since lambdas cannot capture a structured binding directly before C++20.
    presenter.ExpectModal("F_Amostra", [&, key = key](ui::Form&) { user.Key(*w->E_Codigo, key); });
    EXPECT_EQ(w->ShowModal(), result);
  }
}

TEST_F(FocusKeys, AltAndTheAcceleratorClicksTheButton) {
  int clicks = 0;
  w->B_Grava->OnClick = [&](rtl::Component*) { ++clicks; };
  w->Show();
  user.Key(*w, "Alt+G");
  EXPECT_EQ(clicks, 1);
  // The accelerator respects the enabled state: the second Alt+G leaves the count at 1.
  w->B_Grava->SetEnabled(false);
  user.Key(*w, "Alt+G");
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusKeys, TypingKeyByKeyEditsAtTheCaretAndRespectsReadOnly) {
  w->Show();
  // The caret stands behind the 4. Left puts it between 3 and 4, Backspace removes the 3 ("124"),
  // Home and Del remove the 1 ("24").
  user.TypeKeys(*w->E_Codigo, "1234");
  user.Key(*w, "Left");
  user.Key(*w, "BkSp");
  EXPECT_EQ(w->E_Codigo->Text(), "124");
  user.Key(*w, "Home");
  user.Key(*w, "Del");
  EXPECT_EQ(w->E_Codigo->Text(), "24");
  w->E_Codigo->SetReadOnly(true);
  // A read-only edit takes single keys without a change or an error, whereas user.Type refuses the
  // whole action with EUserAction.
  user.TypeKeys(*w->E_Codigo, "9");
  EXPECT_EQ(w->E_Codigo->Text(), "24");
  EXPECT_THROW(user.Type(*w->E_Codigo, "9"), ui::EUserAction);
}

TEST_F(FocusKeys, ClipboardKeysCopyAndPaste) {
  w->Show();
  user.Type(*w->E_Codigo, "texto");
  // Copying takes the selection, so the text is selected first. The keys go to the window, which
  // hands them to whichever control has the focus; that is why the focus moves to E_Nome before
  // Ctrl+V.
  w->E_Codigo->SelectAll();
  user.Key(*w, "Ctrl+C");
  EXPECT_EQ(presenter.ClipboardText(), "texto");
  user.Focus(*w->E_Nome);
  user.Key(*w, "Ctrl+V");
  EXPECT_EQ(w->E_Nome->Text(), "texto");
}

}  // namespace
}  // namespace uitest
