// Compound editors and edits refuse typing in every read-only or disabled state a container-wide
// enabling routine can leave them in.

#include "UiTest.h"

#include "platform/rtl/Exceptions.h"

namespace uitest {
namespace {

class Editors : public UiTest {
 protected:
  // Both editors are owned by the form but contained in the panel, so disabling the panel reaches
  // them through containment.
  Editors() : w(ui::CreateForm<TF_Amostra>(&app)) {
    panel = new ui::Panel(w);
    panel->SetParent(w);
    date = new ui::DateEdit(w);
    date->SetName("DateEdit1");
    date->SetParent(panel);
    calc = new ui::CalcEdit(w);
    calc->SetName("CalcEdit1");
    calc->SetParent(panel);
    w->Show();
  }
  TF_Amostra* w;
  ui::Panel* panel;
  ui::DateEdit* date;
  ui::CalcEdit* calc;
};

// Each state as the original's routines set it: "enabled := False" on the editor or on a
// container, "enabled := False" on the inner edit (a routine that walks into the editor), or the
// editor's own Properties.ReadOnly.
TEST_F(Editors, EveryReadOnlyOrDisabledStateRefusesTyping) {
  // The reset must undo what the set did: the states are tried one after the other on the same
  // editor, and the typing after the inner loop succeeds only with all of them taken back.
  struct Case {
    const char* state;
    std::function<void(ui::CustomTextEditor*)> set;
    std::function<void(ui::CustomTextEditor*)> reset;
  };
  const Case cases[] = {
      {"properties read-only", [](auto* e) { e->Properties().SetReadOnly(true); },
       [](auto* e) { e->Properties().SetReadOnly(false); }},
      {"editor disabled", [](auto* e) { e->SetEnabled(false); }, [](auto* e) { e->SetEnabled(true); }},
      {"inner edit disabled", [](auto* e) { e->InnerEdit()->SetEnabled(false); },
       [](auto* e) { e->InnerEdit()->SetEnabled(true); }},
      {"inner edit read-only", [](auto* e) { e->InnerEdit()->SetReadOnly(true); },
       [](auto* e) { e->InnerEdit()->SetReadOnly(false); }},
      {"container disabled", [&](auto*) { panel->SetEnabled(false); }, [&](auto*) { panel->SetEnabled(true); }},
  };
  for (ui::CustomTextEditor* e : {static_cast<ui::CustomTextEditor*>(date), static_cast<ui::CustomTextEditor*>(calc)}) {
    // A text valid for the editor's kind, so that a refusal below comes from the state and not
    // from conversion.
    std::string value = e == date ? "14/03/2024" : "12,5";
    for (const Case& c : cases) {
      SCOPED_TRACE(e->Name() + ", " + c.state);
      c.set(e);
      EXPECT_FALSE(e->CanType());
      EXPECT_THROW(user.Type(*e, value), ui::EUserAction);
      // A disabled state can bar the focus, and then there is nowhere to send keys; hence the
      // check first.
      if (e->CanFocus()) user.TypeKeys(*e, "1");  // key by key reaches it, and nothing is typed
      EXPECT_EQ(e->Text(), "");
      EXPECT_THROW(e->TypeText(value), ui::EInvalidOperation);
      c.reset(e);
    }
    user.Type(*e, value);
    EXPECT_EQ(e->Text(), value);
  }
}

TEST_F(Editors, AnEditorTakesTheFocusForItsInnerEdit) {
  // The text is typed at the inner edit, but the form records the outer editor as active. Code
  // that compares ActiveControl with the inner edit would miss it.
  user.Type(*date->InnerEdit(), "01/02/2024");
  EXPECT_EQ(w->ActiveControl(), date);
  EXPECT_EQ(date->Text(), "01/02/2024");
  ASSERT_TRUE(date->Date().has_value());
  std::vector<ui::WinControl*> order = w->TabOrderList();
  // The two walks differ: the tab order list includes the inner edit, while stepping to the next
  // control goes from the date editor straight to the other editor.
  EXPECT_EQ(std::find(order.begin(), order.end(), date->InnerEdit()) != order.end(), true);
  EXPECT_EQ(w->FindNextControl(date, true, true), calc) << "the inner edit is never a tab stop";
}

TEST_F(Editors, TypedTextMustBeOfTheEditorsKind) {
  user.Type(*date, "31/12/2024");
  bool conversionError = false;
  // The conversion error does not leave the typing call. It arrives at the application's handler,
  // so the test records it there instead of expecting a throw.
  app.OnException = [&](rtl::Component*, const rtl::Exception& e) {
    conversionError = dynamic_cast<const rtl::EConvertError*>(&e) != nullptr;
  };
  // Well formed as a date, but February has no 31st.
  user.Type(*date, "31/02/2024");
  EXPECT_TRUE(conversionError);
  EXPECT_EQ(date->Text(), "31/12/2024") << "a refused text leaves the old one";
  user.Type(*calc, "1234,5");
  EXPECT_DOUBLE_EQ(calc->Value(), 1234.5);
}

TEST_F(Editors, ChangesReachTheEditorsOnChangeOnce) {
  int changes = 0;
  calc->OnChange = [&](rtl::Component* s) {
    EXPECT_EQ(s, calc);
    ++changes;
  };
  user.Type(*calc, "7");
  calc->SetValue(8);
  user.TypeKeys(*calc, "9");
  // One each for the typed text, the value set by code and the single key. The sender is the
  // editor, not its inner edit.
  EXPECT_EQ(changes, 3);
}

TEST_F(Editors, PlainEditsMemosAndCombosRefuseInTheirOwnWays) {
  auto* combo = new ui::ComboBox(w);
  combo->SetName("Combo");
  combo->SetParent(w);
  combo->Items().Add("Um");
  combo->SetStyle(ui::ComboBoxStyle::DropDownList);
  w->M_Obs->SetReadOnly(true);
  w->E_Nome->SetEnabled(false);
  struct Case {
    ui::Control* control;
    const char* message;
  };
  const Case cases[] = {
      {w->M_Obs, "cannot type into M_Obs: it is read-only"},
      {w->E_Nome, "cannot type into E_Nome: it is disabled"},
      {combo, "cannot type into Combo: it is a drop-down list (choose an item)"},
      {w->B_OK, "cannot type into B_OK: it takes no text"},
  };
  for (const Case& c : cases) {
    // EXPECT_THROW would check the type alone. The catch lets the message be compared, and the
    // failure line is reached only when the typing was accepted.
    try {
      user.Type(*c.control, "x");
      ADD_FAILURE() << c.message;
    } catch (const ui::EUserAction& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace uitest
