// Owner and parent, names, the class tree and the effective state of controls.

#include "UiTest.h"

#include "platform/rtl/Exceptions.h"

namespace uitest {
namespace {

using ui::Control;

TEST(Components, OwnerFreesWhatItOwnsWhileParentOnlyContains) {
  // Guarded pointers read as false once their component is freed, so the checks after the block
  // can ask about the panel and the edits without touching dead objects, as raw pointers would.
  rtl::Guarded<ui::Panel> panel;
  rtl::Guarded<ui::Edit> onPanel, ownedElsewhere;
  auto* owner = new rtl::Component(nullptr);
  auto* other = new rtl::Component(nullptr);
  {
    ui::Form window(nullptr);
    panel = new ui::Panel(owner);
    panel->SetParent(&window);
    onPanel = new ui::Edit(owner);
    onPanel->SetParent(panel.get());
    ownedElsewhere = new ui::Edit(other);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(window.ComponentCount(), 0);  // containment gives no ownership
  }
  // The window held the panel, and a container frees what it contains, whoever owns it.
  EXPECT_FALSE(panel);
  EXPECT_FALSE(onPanel);
  // Freed components also leave their owner's list. If they stayed there, deleting the owner below
  // would free them a second time.
  EXPECT_EQ(owner->ComponentCount(), 0);
  // This control never had a parent, so the call goes from null to null. It has to come before the
  // owner is deleted, since that frees the control.
  ownedElsewhere->SetParent(nullptr);
  delete other;
  EXPECT_FALSE(ownedElsewhere);
  delete owner;
}

TEST(Components, FreeingAControlTakesItOutOfItsParentAndItsOwner) {
  ui::Form window(nullptr);
  auto* a = new ui::Label(&window);
  auto* b = new ui::Label(&window);
  a->SetParent(&window);
  b->SetParent(&window);
  delete a;
  ASSERT_EQ(window.ControlCount(), 1);
  EXPECT_EQ(window.Controls(0), b);
  // The deleted label left the list of owned components too, so the window will not free it again
  // when it goes out of scope.
  EXPECT_EQ(window.ComponentCount(), 1);
}

TEST(Components, NamesAreUniqueInTheOwnerWithoutRegardToCase) {
  ui::Form window(nullptr);
  auto* edit = new ui::Edit(&window);
  edit->SetName("E_Codigo");
  auto* other = new ui::Edit(&window);
  EXPECT_THROW(other->SetName("e_codigo"), rtl::EComponentError);
  EXPECT_EQ(window.FindComponent("E_CODIGO"), edit);
  // Another owner has its own name scope.
  ui::Form second(nullptr);
  auto* same = new ui::Edit(&second);
  EXPECT_NO_THROW(same->SetName("E_Codigo"));
}

TEST(Components, ChildrenStayInInsertionOrderAndTabOrderCanMove) {
  ui::Form window(nullptr);
  std::vector<ui::WinControl*> edits;
  for (int i = 0; i < 3; ++i) {
    auto* e = new ui::Edit(&window);
    e->SetParent(&window);
    edits.push_back(e);
  }
  auto* label = new ui::Label(&window);
  label->SetParent(&window);
  // Moving the last edit from place 2 to 0 pushes the others down by one: the tab list goes from
  // 0, 1, 2 to 2, 0, 1, and the first edit's tab order from 0 to 1.
  edits[2]->SetTabOrder(0);
  EXPECT_EQ(window.Controls(0), edits[0]);  // tab order does not reorder the children
  EXPECT_EQ(window.Controls(3), label);
  EXPECT_EQ(window.TabList(), (std::vector<ui::WinControl*>{edits[2], edits[0], edits[1]}));
  EXPECT_EQ(edits[0]->TabOrder(), 1);
}

TEST(Components, AControlCannotContainItself) {
  ui::Form window(nullptr);
  auto* outer = new ui::Panel(&window);
  auto* inner = new ui::Panel(&window);
  inner->SetParent(outer);
  // The outer panel already contains the inner one, so this would close a ring and a walk up the
  // parents would not end. The next line tries the shortest ring, a single panel.
  EXPECT_THROW(outer->SetParent(inner), ui::EInvalidOperation);
  EXPECT_THROW(outer->SetParent(outer), ui::EInvalidOperation);
}

// The questions the system asks of a control: "is it a ..." and "exactly which class".
TEST(Components, ClassTreeAnswersIsAndExactly) {
  ui::Form w(nullptr);
  // The flags stand in the order of the casts in the loop below, and the rows fill them by
  // position, so a new flag needs a value at the same place in every row.
  struct Case {
    Control* control;
    const char* exactly;
    bool customEdit, edit, memo, checkBox, radioGroup, groupBox, button, windowed;
  };
  // Made ahead of the table because two rows need it: the compound editor itself is no CustomEdit,
  // but the edit inside it is.
  auto* date = new ui::DateEdit(&w);
  const Case cases[] = {
      {new ui::Edit(&w), "TEdit", true, true, false, false, false, false, false, true},
      {new ui::MaskEdit(&w), "TMaskEdit", true, false, false, false, false, false, false, true},
      {new ui::Memo(&w), "TMemo", true, false, true, false, false, false, false, true},
      {new ui::CheckBox(&w), "TCheckBox", false, false, false, true, false, false, false, true},
      {new ui::RadioGroup(&w), "TRadioGroup", false, false, false, false, true, true, false, true},
      {new ui::GroupBox(&w), "TGroupBox", false, false, false, false, false, true, false, true},
      {new ui::Button(&w), "TButton", false, false, false, false, false, false, true, true},
      {new ui::BitBtn(&w), "TBitBtn", false, false, false, false, false, false, true, true},
      {new ui::SpeedButton(&w), "TSpeedButton", false, false, false, false, false, false, false, false},
      {new ui::ComboBox(&w), "TComboBox", false, false, false, false, false, false, false, true},
      {new ui::Panel(&w), "TPanel", false, false, false, false, false, false, false, true},
      {date, "TcxDateEdit", false, false, false, false, false, false, false, true},
      {date->InnerEdit(), "TcxCustomInnerTextEdit", true, false, false, false, false, false, false, true},
      {new ui::CalcEdit(&w), "TcxCalcEdit", false, false, false, false, false, false, false, true},
      {new ui::Label(&w), "TLabel", false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exactly);
    EXPECT_EQ(c.control->ClassName(), c.exactly);
    // A cast also accepts descendants, so one control can answer yes more than once: TMemo is a
    // CustomEdit and a CustomMemo but no Edit, and TBitBtn counts as a Button under its own class
    // name.
    EXPECT_EQ(dynamic_cast<ui::CustomEdit*>(c.control) != nullptr, c.customEdit);
    EXPECT_EQ(dynamic_cast<ui::Edit*>(c.control) != nullptr, c.edit);
    EXPECT_EQ(dynamic_cast<ui::CustomMemo*>(c.control) != nullptr, c.memo);
    EXPECT_EQ(dynamic_cast<ui::CheckBox*>(c.control) != nullptr, c.checkBox);
    EXPECT_EQ(dynamic_cast<ui::CustomRadioGroup*>(c.control) != nullptr, c.radioGroup);
    EXPECT_EQ(dynamic_cast<ui::CustomGroupBox*>(c.control) != nullptr, c.groupBox);
    EXPECT_EQ(dynamic_cast<ui::Button*>(c.control) != nullptr, c.button);
    EXPECT_EQ(c.control->IsWindowed(), c.windowed);
  }
}

// A container walk sees what the original shows: one inner edit in a compound editor, one button
// per item in a radio group.
TEST(Components, CompoundControlsHoldTheirChildControls) {
  ui::Form w(nullptr);
  auto* calc = new ui::CalcEdit(&w);
  // The inner edit is there right after construction, before the editor itself has a parent. The
  // assertion guards the indexing that follows.
  ASSERT_EQ(calc->ControlCount(), 1);
  EXPECT_EQ(calc->Controls(0), calc->InnerEdit());
  auto* group = new ui::RadioGroup(&w);
  // The buttons follow the item list at once, without the group being shown: two items give two
  // child controls, the second captioned with the second text.
  group->Items().Add("Sim");
  group->Items().Add("Não");
  ASSERT_EQ(group->ControlCount(), 2);
  EXPECT_EQ(group->Controls(1)->ClassName(), "TGroupButton");
  EXPECT_NE(dynamic_cast<ui::RadioButton*>(group->Controls(1)), nullptr);
  EXPECT_EQ(group->Controls(1)->Caption(), "Não");
}

TEST_F(UiTest, ShowingAndEffectiveEnablingFollowTheContainers) {
  ui::Form w(nullptr);
  auto* pc = new ui::PageControl(&w);
  pc->SetParent(&w);
  auto* page1 = pc->AddPage("Page1", "Um");
  auto* page2 = pc->AddPage("Page2", "Dois");
  auto* panel = new ui::Panel(&w);
  panel->SetParent(page1);
  auto* edit = new ui::Edit(&w);
  edit->SetParent(panel);
  auto* onPage2 = new ui::Edit(&w);
  onPage2->SetParent(page2);

  EXPECT_FALSE(edit->IsShowing()) << "the window is not shown";
  w.Show();
  EXPECT_TRUE(edit->IsShowing());
  EXPECT_FALSE(onPage2->IsShowing()) << "only the active page shows";
  EXPECT_TRUE(onPage2->Visible()) << "its own flag is untouched";

  panel->SetVisible(false);
  EXPECT_FALSE(edit->IsShowing());
  EXPECT_TRUE(edit->Visible());
  panel->SetVisible(true);

  // Effective enabling looks up the whole chain, here two levels from the edit over the panel to
  // the page. Code that asks Enabled alone gets true for a control that is in effect disabled.
  page1->SetEnabled(false);
  EXPECT_TRUE(edit->Enabled());
  EXPECT_FALSE(edit->IsEffectivelyEnabled());
  page1->SetEnabled(true);

  // A hidden tab does not hide its page: the page can stay the active one.
  page1->SetTabVisible(false);
  EXPECT_EQ(pc->ActivePage(), page1);
  EXPECT_TRUE(edit->IsShowing());
  // The second page gets tab index 0, since a page whose tab is hidden takes no place in the
  // count.
  EXPECT_EQ(page2->TabIndex(), 0);
  // Changing the page writes the old page's own Visible flag, whereas hiding a container leaves
  // the flags of the controls inside it alone.
  pc->SetActivePage(page2);
  EXPECT_TRUE(onPage2->IsShowing());
  EXPECT_FALSE(page1->Visible()) << "the inactive page is hidden, as the original does";
  w.Hide();
}

TEST(Components, ShortcutTextsParseAndPrint) {
  struct Case {
    const char* text;
    ui::Word key;
    ui::ShiftState shift;
    const char* canonical;
  };
  // Several spellings may parse to one shortcut, but it prints one way: "Insert" becomes "Ins" and
  // "ctrl+s" becomes "Ctrl+S". "Num +" matters because a plus also separates the parts, so the
  // parser cannot simply split at every plus.
  const Case cases[] = {
      {"Esc", ui::VK_ESCAPE, ui::ssNone, "Esc"},
      {"Enter", ui::VK_RETURN, ui::ssNone, "Enter"},
      {"F3", ui::VK_F3, ui::ssNone, "F3"},
      {"Ctrl+S", 'S', ui::ssCtrl, "Ctrl+S"},
      {"ctrl+s", 'S', ui::ssCtrl, "Ctrl+S"},
      {"Alt+Enter", ui::VK_RETURN, ui::ssAlt, "Alt+Enter"},
      {"Ctrl+Del", ui::VK_DELETE, ui::ssCtrl, "Ctrl+Del"},
      {"Ins", ui::VK_INSERT, ui::ssNone, "Ins"},
      {"Insert", ui::VK_INSERT, ui::ssNone, "Ins"},
      {"Alt+F4", ui::VK_F4, ui::ssAlt, "Alt+F4"},
      {"Shift+Ctrl+F12", ui::VK_F12, ui::ssShift | ui::ssCtrl, "Shift+Ctrl+F12"},
      {"Ctrl+,", ui::VK_OEM_COMMA, ui::ssCtrl, "Ctrl+,"},
      {"Alt+-", ui::VK_OEM_MINUS, ui::ssAlt, "Alt+-"},
      {"Num +", ui::VK_ADD, ui::ssNone, "Num +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui::ShortCut sc = ui::TextToShortCut(c.text);
    EXPECT_EQ(sc, ui::MakeShortCut(c.key, c.shift));
    EXPECT_EQ(ui::ShortCutToText(sc), c.canonical);
  }
  EXPECT_EQ(ui::TextToShortCut(""), ui::scNone);
  // In turn: a modifier without a key, a function key beyond F12, an unknown modifier, and a key
  // name with a letter too many, which shows that a matching beginning is not enough.
  for (const char* bad : {"Ctrl+", "F13", "Hyper+X", "Escc"}) EXPECT_THROW(ui::TextToShortCut(bad), rtl::EConvertError) << bad;
}

TEST(Components, CaptionAcceleratorsAndColours) {
  EXPECT_EQ(ui::AcceleratorOf("&Sair"), U'S');
  EXPECT_EQ(ui::AcceleratorOf("G&erar Parcelas"), U'E');
  EXPECT_EQ(ui::AcceleratorOf("A && B"), 0u);
  EXPECT_EQ(ui::AcceleratorOf("Op&\xC3\xA7\xC3\xA3o"), U'\u00E7') << "a UTF-8 letter is not upper-cased";
  EXPECT_EQ(ui::AcceleratorOf("Op&\xE7"), U'\u00E7') << "a stray byte is taken as Latin-1";
  // One string mixes both encodings: C3 A7 is a valid two-byte sequence and the lone E7 is not,
  // yet both become U+00E7. Writing back gives the two-byte form, so a stray byte does not survive
  // a round trip unchanged.
  EXPECT_EQ(ui::Utf8ToU32("a\xC3\xA7\xE7"), U"a\u00E7\u00E7");
  EXPECT_EQ(ui::U32ToUtf8(U"a\u00E7"), "a\xC3\xA7");
  EXPECT_EQ(ui::StripHotkey("E&xit && go"), "Exit & go");
  EXPECT_EQ(ui::StringToColor(ui::ColorToString(ui::clMenu)), ui::clMenu);
  EXPECT_EQ(ui::StringToColor("clWhite"), ui::clWhite);
  EXPECT_EQ(ui::StringToColor(ui::ColorToString(ui::RGB(10, 36, 106))), ui::RGB(10, 36, 106));
  EXPECT_NE(ui::ColorToRGB(ui::clMenu), ui::ColorToRGB(ui::clWindow));
}

TEST(Components, ComboKeepsItsSelectedItemWhenOthersGo) {
  ui::Form w(nullptr);
  auto* combo = new ui::ComboBox(&w);
  combo->SetStyle(ui::ComboBoxStyle::DropDownList);
  for (const char* s : {"ROWID", "CODIGO", "NOME"}) combo->Items().Add(s);
  combo->SetItemIndex(2);
  // Removing item 0 shifts the selected "NOME" from index 2 to 1. The index has to follow the
  // item, because 2 would now lie past the end of the list.
  combo->Items().Delete(0);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "NOME");
  // Index 1 is now the selected item itself, so the selection is dropped rather than passed to a
  // neighbour.
  combo->Items().Delete(1);
  EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST(Components, MemoLinesAndTextAreOneValue) {
  ui::Form w(nullptr);
  auto* memo = new ui::Memo(&w);
  int changes = 0;
  memo->OnChange = [&](rtl::Component*) { ++changes; };
  memo->Lines().Add("um");
  memo->Lines().Add("dois");
  // Lines are joined by CR LF, with none after the last. Setting the text accepts a bare LF as a
  // line end too: "a\nb\nc" gives three lines.
  EXPECT_EQ(memo->Text(), "um\r\ndois");
  memo->SetText("a\nb\nc");
  EXPECT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines()[2], "c");
  // One notice for each Add and a single one for SetText, although it replaces all the lines.
  EXPECT_EQ(changes, 3);
}

}  // namespace
// A presenter that hears every change notice.
struct NoticeRecorder : ui::HeadlessPresenter {
  void Changed(ui::Control& c, ui::Prop p) override { seen.emplace_back(&c, p); }
  std::vector<std::pair<ui::Control*, ui::Prop>> seen;
};

TEST_F(UiTest, SettersReportTheirChangesToThePresenter) {
  auto* f = ui::CreateForm<TF_Amostra>(&app);
  auto* label = new ui::Label(f);
  label->SetParent(f);
  auto* combo = new ui::ComboBox(f);
  combo->SetParent(f);
  // Installed after the label and the combo box are set up, so that work leaves no notices here.
  // It is a local, hence the fixture's presenter is put back at the end, before this one dies.
  NoticeRecorder recorder;
  app.SetPresenter(&recorder);
  struct Case {
    const char* what;
    std::function<void()> set;
    ui::Control* control;
    ui::Prop prop;
  };
  // Each row must set a value the property does not have yet; with the current value the first
  // call would report nothing and the row would fail.
  const Case cases[] = {
      {"ShowHint", [&] { f->E_Codigo->SetShowHint(true); }, f->E_Codigo, ui::Prop::ShowHint},
      {"FocusControl", [&] { label->SetFocusControl(f->E_Nome); }, label, ui::Prop::FocusControl},
      {"Default", [&] { f->B_OK->SetDefault(true); }, f->B_OK, ui::Prop::Default},
      {"Cancel", [&] { f->B_OK->SetCancel(true); }, f->B_OK, ui::Prop::Cancel},
      {"an edit's MaxLength", [&] { f->E_Nome->SetMaxLength(40); }, f->E_Nome, ui::Prop::MaxLength},
      {"a combo box's MaxLength", [&] { combo->SetMaxLength(2); }, combo, ui::Prop::MaxLength},
      {"Position", [&] { f->SetPosition(ui::FormPosition::ScreenCenter); }, f, ui::Prop::Position},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.seen.clear();
    c.set();
    // Comparing the whole list, not searching it, makes a second or unrelated notice fail as well.
    EXPECT_EQ(recorder.seen, (std::vector<std::pair<ui::Control*, ui::Prop>>{{c.control, c.prop}}));
    recorder.seen.clear();
    c.set();
    EXPECT_TRUE(recorder.seen.empty()) << "setting the same value again reports nothing";
  }
  app.SetPresenter(&presenter);
}

}  // namespace uitest
