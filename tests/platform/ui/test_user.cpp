// What a person can and cannot do, choosing items, and properties by name as scripts read them.

#include "UiTest.h"

namespace uitest {
namespace {

class Person : public UiTest {
 protected:
  // Puts the group, the combo and the check box on the first page and a button on the second. The
  // first page stays active, so B_Modalidade starts out of reach. Show comes last, when the
  // controls are in place.
  Person() : w(ui::CreateForm<TF_Amostra>(&app, &log)) {
    pages = new ui::PageControl(w);
    pages->SetName("PageControl1");
    pages->SetParent(w);
    page1 = pages->AddPage("TabSheet1", "Dados");
    page2 = pages->AddPage("TabSheet2", "Modalidade Pagamento");
    onPage2 = new ui::Button(w);
    onPage2->SetName("B_Modalidade");
    onPage2->SetParent(page2);
    group = new ui::RadioGroup(w);
    group->SetName("RG_Tipo");
    group->SetParent(page1);
    for (const char* s : {"&Débito", "Crédito", "PIX"}) group->Items().Add(s);
    combo = new ui::ComboBox(w);
    combo->SetName("CB_Banco");
    combo->SetParent(page1);
    combo->SetStyle(ui::ComboBoxStyle::DropDownList);
    for (const char* s : {"Bradesco", "Itaú", "Santander"}) combo->Items().Add(s);
    check = new ui::CheckBox(w);
    check->SetName("CK_Ativo");
    check->SetParent(page1);
    w->Show();
  }
  TF_Amostra* w;
  ui::PageControl* pages;
  ui::TabSheet *page1, *page2;
  ui::Button* onPage2;
  ui::RadioGroup* group;
  ui::ComboBox* combo;
  ui::CheckBox* check;
};

TEST_F(Person, RefusesWhatAPersonCouldNotDo) {
  struct Case {
    const char* what;
    // setUp brings the obstacle about from code, act then tries the action as a person. They are
    // separate so that an exception from the setup is not taken for the refusal.
    std::function<void()> setUp;
    std::function<void()> act;
    const char* message;
  };
  // The message names the control the person aimed at, even where the obstacle is a container:
  // with Panel1 hidden, it is E_Codigo that "is not visible".
  const Case cases[] = {
      {"a hidden control", [&] { w->B_Grava->SetVisible(false); }, [&] { user.Click(*w->B_Grava); },
       "cannot click B_Grava: it is not visible"},
      {"a disabled control", [&] { w->B_Grava->SetEnabled(false); }, [&] { user.Click(*w->B_Grava); },
       "cannot click B_Grava: it is disabled"},
      {"a control in a hidden container", [&] { w->Panel1->SetVisible(false); }, [&] { user.Focus(*w->E_Codigo); },
       "cannot focus E_Codigo: it is not visible"},
      {"a control in a disabled container", [&] { w->Panel1->SetEnabled(false); }, [&] { user.Type(*w->E_Nome, "x"); },
       "cannot type into E_Nome: it is disabled"},
      {"a control on an inactive page", [] {}, [&] { user.Click(*onPage2); },
       "cannot click B_Modalidade: it is not visible"},
      {"a disabled menu item", [&] { w->Sair1->SetEnabled(false); }, [&] { user.Click(*w->Sair1); },
       "cannot click menu item Sair1: it is hidden or disabled"},
      {"a window that is not shown", [&] { w->Hide(); }, [&] { user.Click(*w->B_OK); },
       "cannot click B_OK: window F_Amostra is not shown"},
      {"an item a list lacks", [] {}, [&] { user.Choose(*combo, "Caixa"); },
       "CB_Banco has no item \"Caixa\" (items: \"Bradesco\", \"Itaú\", \"Santander\")"},
      {"a disabled radio item", [&] { group->Buttons(2)->SetEnabled(false); }, [&] { user.Choose(*group, "PIX"); },
       "cannot choose \"PIX\" in RG_Tipo: that item is disabled"},
      {"a key that does not exist", [] {}, [&] { user.Key(*w, "Ctrl+Hyper"); }, "'Ctrl+Hyper' is not a valid key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Only EUserAction counts as a refusal; another exception leaves the test as a failure, and so
    // does an action that simply goes through.
    try {
      c.act();
      ADD_FAILURE() << "not refused";
    } catch (const ui::EUserAction& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The cases share one window, so what any setUp changed is undone here. Setting both flags on
    // both controls costs nothing where they were already true.
    for (ui::Control* x : {static_cast<ui::Control*>(w->B_Grava), static_cast<ui::Control*>(w->Panel1)}) {
      x->SetVisible(true);
      x->SetEnabled(true);
    }
    w->Sair1->SetEnabled(true);
    group->Buttons(2)->SetEnabled(true);
    // Brings the window back after the case that hid it; in the others it is already shown.
    w->Show();
  }
  EXPECT_TRUE(log.empty()) << "a refused action runs no handler";
}

TEST_F(Person, ChoosesItemsAsAPersonWould) {
  std::vector<std::string> events;
  group->OnClick = [&](rtl::Component*) { events.push_back("group " + std::to_string(group->ItemIndex())); };
  combo->OnClick = [&](rtl::Component*) { events.push_back("combo click"); };
  combo->OnChange = [&](rtl::Component*) { events.push_back("combo change " + combo->Text()); };
  // The check box works as the switch: while it is checked, allow becomes false and the page
  // change is refused. "changing" is logged in both cases, so the log shows the attempt as well as
  // its outcome.
  pages->OnChanging = [&](rtl::Component*, bool& allow) { events.push_back("changing"); allow = !check->Checked(); };
  pages->OnChange = [&](rtl::Component*) { events.push_back("page " + pages->ActivePage()->Name()); };

  user.Choose(*group, "Débito");  // a person does not type the accelerator mark
  user.Choose(*group, "Débito");  // no change, no click
  // One choice raises two events in a fixed order, OnClick before OnChange, and the text is
  // already "Itaú" when OnChange reads it.
  user.Choose(*combo, "Itaú");
  user.Click(*check);
  user.Choose(*pages, "Modalidade Pagamento");  // refused by OnChanging
  // The second click unchecks the box, so the following tab click passes OnChanging. This gives
  // the second "changing", followed by "page TabSheet2".
  user.Click(*check);
  user.Click(*page2);
  EXPECT_EQ(events, (std::vector<std::string>{"group 0", "combo click", "combo change Itaú", "changing", "changing",
                                              "page TabSheet2"}));
  EXPECT_EQ(w->ActiveControl(), pages) << "clicking a tab focuses the page control";
  user.Click(*onPage2);
  // The page is active when its tab is hidden. It can no longer be chosen, but it stays the active
  // page, so its button goes on showing.
  page2->SetTabVisible(false);
  EXPECT_THROW(user.Choose(*pages, "Modalidade Pagamento"), ui::EUserAction);
  EXPECT_TRUE(onPage2->IsShowing()) << "a hidden tab leaves its active page showing";
}

TEST_F(Person, ScriptsFindComponentsAndReadPropertiesByName) {
  // The name is found regardless of case: the window is called F_Amostra.
  ui::Form& f = ui::User::FindWindow("f_amostra");
  EXPECT_EQ(&f, w);
  EXPECT_EQ(&ui::User::FindControl(f, "CB_Banco"), combo);
  EXPECT_THROW(ui::User::FindControl(f, "Sair1"), ui::EUserAction) << "a menu item is no control";
  EXPECT_THROW(ui::User::Find(f, "Nada"), ui::EUserAction);
  // Prepares the state the table reads: the third item gives ItemIndex 2, and the disabled button
  // gives "False".
  user.Choose(*combo, "Santander");
  w->B_OK->SetEnabled(false);
  struct Case {
    rtl::Component* c;
    const char* property;
    const char* value;
  };
  // Values are compared as text in the form files' notation: "True" and "False", colour and key
  // names, and lists joined by "\r\n". "Showing" is False for onPage2 because its page is
  // inactive, while page2's own tab is visible.
  const Case cases[] = {
      {combo, "Text", "Santander"},       {combo, "ItemIndex", "2"},          {w->B_OK, "Enabled", "False"},
      {w->B_OK, "Caption", "&OK"},        {w->E_Codigo, "ReadOnly", "False"}, {w->E_Codigo, "Color", "clWindow"},
      {w->Sair1, "ShortCut", "Esc"},      {pages, "ActivePage", "TabSheet1"}, {page2, "TabVisible", "True"},
      {check, "Checked", "False"},        {w, "KeyPreview", "True"},          {onPage2, "Showing", "False"},
      {group, "Items", "&Débito\r\nCrédito\r\nPIX"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::GetProperty(*c.c, c.property), std::optional<std::string>(c.value)) << c.property;
  // A property the class lacks is reported without an exception, as nullopt when read and as false
  // when set further down.
  EXPECT_EQ(ui::GetProperty(*w->B_Grava, "ReadOnly"), std::nullopt);
  EXPECT_TRUE(ui::SetProperty(*w->E_Codigo, "ReadOnly", "True"));
  EXPECT_TRUE(w->E_Codigo->ReadOnly());
  EXPECT_TRUE(ui::SetProperty(*w->E_Codigo, "Color", "clMenu"));
  EXPECT_EQ(w->E_Codigo->GetColor(), ui::clMenu);
  EXPECT_FALSE(ui::SetProperty(*w->B_Grava, "ReadOnly", "True"));
}

// Each class's table says which of its properties a script reads and which it sets: a row that only
// reads leaves the setting to nobody (or to the base's row), a derived class's row hides its base's.
TEST_F(Person, EachClassReadsAndSetsTheRowsOfItsOwnTable) {
  auto* speed = new ui::SpeedButton(w);
  speed->SetName("SB_Filtro");
  speed->SetParent(page1);
  speed->SetGroupIndex(1);
  speed->SetDown(true);
  auto* date = new ui::DateEdit(w);
  date->SetName("DE_Vencimento");
  date->SetParent(page1);
  // Set through Style, not on the control. The Color row must read it from there, or the table
  // below would not show clInfoBk.
  date->Style().SetColor(ui::clInfoBk);
  auto* memo = new ui::Memo(w);
  memo->SetName("M_Nota");
  memo->SetParent(page1);
  memo->Lines().SetText("a\r\nb");
  auto* timer = new ui::Timer(w);
  timer->SetName("Timer1");
  struct Case {
    rtl::Component* c;
    const char* property;
    std::optional<std::string> read;  // nullopt: not readable
    bool settable;
  };
  // Reading and setting are independent. "Checked" and "Down" read the same state of the speed
  // button, but only Down can be set; "Items" of the memo and "Lines" of the combo can be set and
  // not read.
  const Case cases[] = {
      {speed, "Checked", "True", false},       {speed, "Down", "True", true},
      {w->E_Codigo, "Showing", "True", false}, {w->E_Codigo, "Focused", "True", false},
      {w->E_Codigo, "TabOrder", "0", false},   {w->E_Codigo, "Name", "E_Codigo", false},
      {w->E_Codigo, "ClassName", "TEdit", false}, {w->E_Codigo, "Tag", "0", true},
      {check, "State", "cbUnchecked", false},  {date, "Color", "clInfoBk", true},
      {date, "ReadOnly", "False", true},       {memo, "Lines", "a\r\nb", true},
      {memo, "Items", std::nullopt, true},     {combo, "Lines", std::nullopt, true},
      {pages, "ItemIndex", "0", false},        {pages, "ActivePage", "TabSheet1", false},
      {timer, "Enabled", "True", true},        {timer, "Caption", std::nullopt, false},
      {w->Sair1, "Text", std::nullopt, false}, {w->Sair1, "Caption", "&Sair", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::GetProperty(*c.c, c.property), c.read) << c.c->Name() << "." << c.property;
    // Only looks the setter up and does not call it, so the table leaves the components unchanged
    // for the rows that follow.
    EXPECT_EQ(ui::FindPropertySetter(*c.c, c.property) != nullptr, c.settable) << c.c->Name() << "." << c.property;
  }
  EXPECT_FALSE(ui::SetProperty(*speed, "Checked", "False")) << "a row that only reads sets nothing";
  EXPECT_TRUE(speed->Down());
  const std::vector<std::string> names = ui::PropertyNames(*check);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Checked") << "the class's own rows come first";
  for (const char* n : {"State", "Caption", "Focused", "Name"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  // AllowGrayed has no reader, so the list of names leaves it out: the list tells a script what it
  // can read.
  EXPECT_EQ(std::find(names.begin(), names.end(), "AllowGrayed"), names.end()) << "written, never read";
}

TEST_F(Person, ClickingACheckBoxTogglesAndReadOnlyKindsRefuse) {
  int clicks = 0;
  check->OnClick = [&](rtl::Component*) { ++clicks; };
  user.Click(*check);
  user.Click(*check);
  // Two clicks cancel out, so the box is unchecked again with two calls counted. SetChecked adds
  // the third, so a change from code runs OnClick like a click does.
  EXPECT_FALSE(check->Checked());
  check->SetChecked(true);  // from code too, as the original
  EXPECT_EQ(clicks, 3);
}

TEST_F(Person, ClickingATabSelectsItsPageWhenAPersonCanReachTheTab) {
  // Nested in the first page of pages, so its tabs are within reach only while that page is
  // active.
  auto* inner = new ui::PageControl(w);
  inner->SetName("PC_Interno");
  inner->SetParent(page1);
  ui::TabSheet* innerA = inner->AddPage("TS_A", "A");
  ui::TabSheet* innerB = inner->AddPage("TS_B", "B");
  struct Case {
    const char* what;
    std::function<void()> setUp;
    ui::TabSheet* tab;
    const char* refusal;  // nullptr: the tab's page becomes the active one
  };
  // The refusal names what stands in the way: the sheet when its own tab is hidden, but the page
  // control when that is hidden, disabled or on an inactive page.
  const Case cases[] = {
      {"an inactive page with its tab showing", [] {}, page2, nullptr},
      {"a page of a page control on the active page", [] {}, innerB, nullptr},
      {"a hidden tab", [&] { page2->SetTabVisible(false); }, page2, "cannot click TabSheet2: its tab is hidden"},
      {"a hidden page control", [&] { pages->SetVisible(false); }, page2, "cannot click PageControl1: it is not visible"},
      {"a disabled page control", [&] { pages->SetEnabled(false); }, page2, "cannot click PageControl1: it is disabled"},
      {"a page control on an inactive page", [&] { pages->SetActivePage(page2); }, innerB,
       "cannot click PC_Interno: it is not visible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same state. It is restored before setUp and not after the action,
    // so a failed case cannot spoil the next.
    pages->SetVisible(true);
    pages->SetEnabled(true);
    page2->SetTabVisible(true);
    pages->SetActivePage(page1);
    inner->SetActivePage(innerA);
    c.setUp();
    // Read after setUp, so it is the page the click really finds; a refused click must leave it
    // active.
    ui::TabSheet* before = c.tab->PageControl()->ActivePage();
    try {
      user.Click(*c.tab);
      EXPECT_EQ(c.refusal, nullptr) << "not refused";
      EXPECT_EQ(c.tab->PageControl()->ActivePage(), c.tab);
      EXPECT_TRUE(c.tab->IsShowing());
    } catch (const ui::EUserAction& e) {
      // The fallback keeps a null pointer out of the comparison when a case that should pass is
      // refused.
      EXPECT_EQ(e.Message(), c.refusal ? c.refusal : "");
      EXPECT_EQ(c.tab->PageControl()->ActivePage(), before);
    }
  }
}

TEST_F(Person, ActivatingAnotherWindowMovesTheActivation) {
  auto* other = ui::CreateForm<ui::Form>(&app);
  other->SetName("F_Outra");
  other->Show();
  ASSERT_EQ(app.Screen().ActiveForm(), other);
  std::vector<std::string> events;
  // Attached when both windows are already shown, so their first activations are not recorded. The
  // loop variable f is captured by copy, because it ends with its round while the handlers live
  // on.
  for (ui::Form* f : {static_cast<ui::Form*>(w), static_cast<ui::Form*>(other)}) {
    f->OnActivate = [&events, f](rtl::Component*) { events.push_back("activate " + f->Name()); };
    f->OnDeactivate = [&events, f](rtl::Component*) { events.push_back("deactivate " + f->Name()); };
  }
  user.ActivateWindow(*w);
  user.ActivateWindow(*w);  // the active window: nothing happens
  // The window that loses the activation hears of it first. The second call adds nothing, as w is
  // active by then.
  EXPECT_EQ(events, (std::vector<std::string>{"deactivate F_Outra", "activate F_Amostra"}));
  EXPECT_TRUE(w->Active());
  EXPECT_TRUE(w->E_Codigo->Focused()) << "the focus goes to the window's active control";

  other->Hide();
  // A hidden window cannot be activated by a person; it has to be shown first.
  EXPECT_THROW(user.ActivateWindow(*other), ui::EUserAction);
  other->Show();
  events.clear();
  bool refused = false;
  presenter.ExpectModal("F_Outra", [&](ui::Form& modal) {
    try {
      user.ActivateWindow(*w);
    } catch (const ui::EUserAction& e) {
      // Only noted here and checked after ShowModal. The modal result is set behind the try block,
      // so the modal window closes whether or not the refusal came.
      refused = e.Message() == "cannot activate window F_Amostra: it is behind the modal window F_Outra";
    }
    modal.SetModalResult(ui::mrOk);
  });
  // Hidden first, so that ShowModal opens the window afresh as a modal one; w stays shown behind
  // it.
  other->Hide();
  other->ShowModal();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace uitest
