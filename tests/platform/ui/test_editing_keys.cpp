// Keys a person types into edits, memos and combo boxes, and what the key dispatch says became of
// each key (a presenter gives the keys the model left alone back to its widget).

#include "UiTest.h"

namespace uitest {
namespace {

class EditingKeys : public UiTest {
 protected:
  EditingKeys() : w(ui::CreateForm<TF_Amostra>(&app, &log)) {
    combo = new ui::ComboBox(w);
    combo->SetName("CB_Banco");
    combo->SetParent(w);
    for (const char* s : {"Bradesco", "Itaú", "Santander"}) combo->Items().Add(s);
    combo->OnChange = [this](rtl::Component*) { log.push_back("change " + combo->Text()); };
    w->Show();
  }
  // Presses the keys one after the other on the control ("Shift+Left Left End").
  void Keys(ui::Control& c, const std::string& keys) {
    size_t at = 0;
    while (at < keys.size()) {
      size_t space = keys.find(' ', at);
      if (space == std::string::npos) space = keys.size();
      if (space > at) user.Key(c, keys.substr(at, space - at));
      at = space + 1;
    }
  }
  TF_Amostra* w;
  ui::ComboBox* combo;
};

TEST_F(EditingKeys, DispatchTellsWhetherTheKeyWasTakenAndWhatWasTyped) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* key;
    bool consumed;
    ui::Char typed;
    const char* text;  // E_Codigo's text after the key
  };
  auto zeroKey = [](rtl::Component*, ui::Word& k, ui::ShiftState) { k = 0; };
  auto zeroChar = [](rtl::Component*, ui::Char& c) { c = 0; };
  const Case cases[] = {
      {"a letter types itself", [] {}, "A", false, 'a', "a"},
      {"the window's key preview changes the character", [&] {
         w->OnKeyPress = [](rtl::Component*, ui::Char& c) { c = 'X'; };
       }, "A", false, 'X', "X"},
      {"the control's handler refuses the character", [&] { w->E_Codigo->OnKeyPress = zeroChar; }, "A", true, 0, ""},
      {"key preview refuses the character", [&] { w->OnKeyPress = zeroChar; }, "A", true, 0, ""},
      {"key down takes the key, its character still comes", [&] { w->E_Codigo->OnKeyDown = zeroKey; }, "A", true, 'a',
       "a"},
      {"a key that types nothing and nobody takes", [] {}, "F5", false, 0, ""},
      {"a dialog key", [] {}, "Tab", true, 0, ""},
      {"an accelerator", [] {}, "Alt+G", true, 0, ""},
      {"a menu shortcut (the pop-up menu's Esc)", [&] { w->Sair1->OnClick = [](rtl::Component*) {}; }, "Esc", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w->OnKeyPress = nullptr;
    w->E_Codigo->OnKeyPress = nullptr;
    w->E_Codigo->OnKeyDown = nullptr;
    w->E_Codigo->Clear();
    c.setUp();
    ui::KeyResult r = user.Key(*w->E_Codigo, c.key);
    EXPECT_EQ(r.Consumed, c.consumed);
    EXPECT_EQ(r.Typed, c.typed);
    EXPECT_EQ(w->E_Codigo->Text(), c.text);
  }
  // A character without a key of its own.
  w->OnKeyPress = nullptr;
  user.Focus(*w->E_Codigo);
  EXPECT_EQ(w->DispatchChar(U'ç').Typed, U'ç');
  w->E_Codigo->OnKeyPress = zeroChar;
  EXPECT_TRUE(w->DispatchChar(U'ã').Consumed);
  EXPECT_EQ(w->E_Codigo->Text(), "ç");
}

TEST_F(EditingKeys, ShiftKeysSelectFromTheAnchorInAnEdit) {
  struct Case {
    const char* keys;  // from the caret after "abc" in "abcdef"
    int selStart, selLength;
  };
  const Case cases[] = {
      {"Shift+Left Shift+Left", 1, 2},
      {"Shift+Right", 3, 1},
      {"Shift+Home", 0, 3},
      {"Shift+End", 3, 3},
      {"Shift+Left Shift+Left Shift+Right Shift+Right Shift+Right", 3, 1},  // back over the anchor
      {"Shift+Home Shift+End", 3, 3},
      {"Shift+Home Shift+Right", 1, 2},
      {"Shift+Left Left", 1, 0},  // without Shift, from the selection's start
      {"Shift+Right Shift+Right Right", 5, 0},
      {"Shift+Left Shift+Left Home", 0, 0},
      {"Shift+End End Shift+Left", 5, 1},
      {"Shift+Right Shift+Right Shift+Right Shift+Right", 3, 3},  // no further than the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    user.Type(*w->E_Nome, "abcdef");
    w->E_Nome->SetSelStart(3);
    Keys(*w->E_Nome, c.keys);
    EXPECT_EQ(w->E_Nome->SelStart(), c.selStart);
    EXPECT_EQ(w->E_Nome->SelLength(), c.selLength);
  }
  // What is typed replaces the selection.
  w->E_Nome->SetSelStart(3);
  Keys(*w->E_Nome, "Shift+Home");
  user.TypeKeys(*w->E_Nome, "x");
  EXPECT_EQ(w->E_Nome->Text(), "xdef");
}

TEST_F(EditingKeys, WordMovesWordDeletesUndoAndClipboardKeysWorkInEditsAndMemos) {
  struct Case {
    const char* keys;  // from the caret after "Banco do" in "Banco do Brasil SA"
    const char* text;
    int selStart, selLength;
    const char* clipboard = "";
  };
  const Case cases[] = {
      {"Ctrl+Left", "Banco do Brasil SA", 6, 0},
      {"Ctrl+Left Ctrl+Left", "Banco do Brasil SA", 0, 0},
      {"Ctrl+Right", "Banco do Brasil SA", 9, 0},
      {"Ctrl+Right Ctrl+Right Ctrl+Right", "Banco do Brasil SA", 18, 0},
      {"Ctrl+Shift+Left", "Banco do Brasil SA", 6, 2},
      {"Ctrl+Shift+Right Ctrl+Shift+Right", "Banco do Brasil SA", 8, 8},
      {"Ctrl+Backspace", "Banco  Brasil SA", 6, 0},
      {"Ctrl+Delete", "Banco doBrasil SA", 8, 0},
      {"Ctrl+Backspace Ctrl+Z", "Banco do Brasil SA", 8, 0},
      {"Ctrl+Backspace Ctrl+Z Ctrl+Y", "Banco  Brasil SA", 6, 0},
      {"Ctrl+Backspace Ctrl+Z Ctrl+Shift+Z", "Banco  Brasil SA", 6, 0},
      {"Ctrl+Shift+Left Ctrl+Insert End Shift+Insert", "Banco do Brasil SAdo", 20, 0, "do"},
      {"Ctrl+Shift+Left Shift+Delete", "Banco  Brasil SA", 6, 0, "do"},
      {"Ctrl+A Ctrl+C End Ctrl+V", "Banco do Brasil SABanco do Brasil SA", 36, 0, "Banco do Brasil SA"},
      {"Ctrl+Shift+Left Ctrl+X Ctrl+Z", "Banco do Brasil SA", 6, 2, "do"},
      {"Shift+Home Ctrl+Delete", " Brasil SA", 0, 0},
  };
  for (ui::CustomEdit* e : std::vector<ui::CustomEdit*>{w->E_Nome, w->M_Obs}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(e->Name() + ": " + c.keys);
      ui::Clipboard().Clear();
      user.Focus(*e);
      e->SetText("Banco do Brasil SA");
      e->SetSelStart(8);
      Keys(*e, c.keys);
      EXPECT_EQ(e->Text(), c.text);
      EXPECT_EQ(e->SelStart(), c.selStart);
      EXPECT_EQ(e->SelLength(), c.selLength);
      EXPECT_EQ(ui::Clipboard().AsText(), c.clipboard);
    }
  }
  // A run of typed characters is one step to take back; a text set by code starts anew.
  w->E_Nome->SetText("");
  user.TypeKeys(*w->E_Nome, "Itau");
  Keys(*w->E_Nome, "Space");
  user.TypeKeys(*w->E_Nome, "SA");
  Keys(*w->E_Nome, "Ctrl+Z");
  EXPECT_EQ(w->E_Nome->Text(), "Itau ");
  Keys(*w->E_Nome, "Ctrl+Z Ctrl+Z");
  EXPECT_EQ(w->E_Nome->Text(), "");
  w->E_Nome->SetText("codigo");
  EXPECT_FALSE(w->E_Nome->CanUndo());
  Keys(*w->E_Nome, "Ctrl+Z");
  EXPECT_EQ(w->E_Nome->Text(), "codigo");
  // A read-only edit moves its caret by words but loses nothing to a word delete or an undo.
  w->E_Nome->SetReadOnly(true);
  w->E_Nome->SetSelStart(6);
  Keys(*w->E_Nome, "Ctrl+Backspace Ctrl+Left");
  EXPECT_EQ(w->E_Nome->Text(), "codigo");
  EXPECT_EQ(w->E_Nome->SelStart(), 0);
}

TEST_F(EditingKeys, UpAndDownMoveBetweenTheLinesOfAMemo) {
  // "primeira" 0-8, CR LF, "ab" 10-12, CR LF, "terceira" 14-22
  struct Case {
    int caret;
    const char* keys;
    int selStart, selLength;
  };
  const Case cases[] = {
      {5, "Down", 12, 0},         // a short line: its end
      {18, "Up", 12, 0},
      {18, "Up Up", 2, 0},
      {11, "Down", 15, 0},        // the same column
      {11, "Up", 1, 0},
      {3, "Up", 3, 0},            // the first line: it stays
      {20, "Down", 20, 0},        // the last line: it stays
      {11, "Home", 10, 0},        // Home and End keep to the line
      {11, "End", 12, 0},
      {16, "Home", 14, 0},
      {5, "Shift+Down", 5, 7},    // "ira\r\nab"
      {16, "Shift+Up", 12, 4},    // back from the caret
      {16, "Shift+Up Shift+Up", 2, 14},
      {16, "Shift+Home", 14, 2},
      {5, "Shift+End Shift+Down", 5, 7},
  };
  user.Type(*w->M_Obs, "primeira\r\nab\r\nterceira");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.caret) + " " + c.keys);
    w->M_Obs->SetSelStart(c.caret);
    Keys(*w->M_Obs, c.keys);
    EXPECT_EQ(w->M_Obs->SelStart(), c.selStart);
    EXPECT_EQ(w->M_Obs->SelLength(), c.selLength);
  }
  EXPECT_EQ(w->ActiveControl(), w->M_Obs) << "Up and Down are the memo's own";
  w->M_Obs->SetSelStart(5);
  Keys(*w->M_Obs, "Shift+Down");
  user.TypeKeys(*w->M_Obs, "-");
  EXPECT_EQ(w->M_Obs->Text(), "prime-\r\nterceira");
  EXPECT_EQ(w->M_Obs->Lines().Count(), 2);
}

TEST_F(EditingKeys, AnEditableComboBoxTypesAtItsCaret) {
  user.TypeKeys(*combo, "Itau");
  EXPECT_EQ(combo->Text(), "Itau");
  EXPECT_EQ(log, (std::vector<std::string>{"change I", "change It", "change Ita", "change Itau"}));
  EXPECT_EQ(combo->ItemIndex(), -1);
  Keys(*combo, "BkSp");
  user.TypeKeys(*combo, "ú");
  EXPECT_EQ(combo->Text(), "Itaú");
  EXPECT_EQ(combo->ItemIndex(), 1) << "the text of an item selects it";
  Keys(*combo, "Home Right Shift+Right Shift+Right");
  EXPECT_EQ(combo->SelStart(), 1);
  EXPECT_EQ(combo->SelLength(), 2);
  user.TypeKeys(*combo, "X");
  EXPECT_EQ(combo->Text(), "IXú");
  Keys(*combo, "Left Del");
  EXPECT_EQ(combo->Text(), "Iú");
  EXPECT_EQ(combo->ItemIndex(), -1);

  // A key filter of the combo box is honoured: it refuses digits.
  combo->OnKeyPress = [](rtl::Component*, ui::Char& c) {
    if (c >= '0' && c <= '9') c = 0;
  };
  log.clear();
  EXPECT_TRUE(user.Key(*combo, "7").Consumed);
  EXPECT_EQ(combo->Text(), "Iú");
  EXPECT_TRUE(log.empty());

  combo->SetMaxLength(3);
  Keys(*combo, "End");
  user.TypeKeys(*combo, "abc");
  EXPECT_EQ(combo->Text(), "Iúa");
  // Up and Down still choose items.
  Keys(*combo, "Down");
  EXPECT_EQ(combo->Text(), "Bradesco");
}

TEST_F(EditingKeys, AComboBoxThatTakesNoTypingRefusesTheKeys) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"a drop-down list", [&] { combo->SetStyle(ui::ComboBoxStyle::DropDownList); }},
      {"a combo box that refuses choosing", [&] { combo->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combo->SetStyle(ui::ComboBoxStyle::DropDown);
    combo->SetEnabled(true);
    combo->SetItemIndex(0);
    log.clear();
    c.setUp();
    // The control's own handling, as the key dispatch reaches it.
    ui::Char ch = 'x';
    combo->KeyPress(ch);
    ui::Word del = ui::VK_DELETE;
    combo->KeyDown(del, ui::ssNone);
    EXPECT_EQ(combo->Text(), "Bradesco");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THROW(user.TypeKeys(*combo, "x"), ui::EUserAction) << "a person cannot type into a disabled one";
}

}  // namespace
}  // namespace uitest
