// ui::User reaches the grids and the data-aware lists as a person would: focus and clicks land on
// the grid itself (not on a child, as for plain containers), and choices in lookup combos and the
// editor pack's radio groups write their fields.

#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtControls.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using uidatatest::UiDataTest;

// Adds four controls to the base fixture's form: a radio group bound to TIPO, one bound to
// nothing, a lookup combo on UF and an empty panel. The base SetUp has to run first, because the
// form and its data sources are used here.
class UserReach : public UiDataTest {
 protected:
  void SetUp() override {
    UiDataTest::SetUp();
    X_Tipo = new ui::cxDBRadioGroup(form);
    X_Tipo->SetName("X_Tipo");
    // Items and Values pair up line by line: "Urgente" is the second item, so choosing it stores
    // the second value, "U". The & belongs to the caption only; a person reads and chooses
    // "Normal".
    X_Tipo->Items().SetText("&Normal\nUrgente");
    X_Tipo->Values().SetText("N\nU");
    X_Tipo->SetParent(form);
    X_Tipo->SetDataSource(form->DS_Dados);
    X_Tipo->SetDataField("TIPO");
    R_Plain = new ui::cxRadioGroup(form);
    R_Plain->SetName("R_Plain");
    R_Plain->Items().SetText("Um\nDois");
    R_Plain->SetParent(form);
    X_UF = new ui::cxDBLookupComboBox(form);
    X_UF->SetName("X_UF");
    X_UF->SetParent(form);
    X_UF->SetDataSource(form->DS_Dados);
    X_UF->SetDataField("UF");
    X_UF->SetListSource(form->DS_UF);
    // The key field is what goes into UF and the list field is what a person picks: choosing
    // "Minas Gerais" stores "MG".
    X_UF->SetKeyFieldNames("SIGLA");
    X_UF->SetListFieldNames("NOME_UF");
    P_Vazio = new ui::Panel(form);
    P_Vazio->SetName("P_Vazio");
    P_Vazio->SetParent(form);
  }
  ui::cxDBRadioGroup* X_Tipo = nullptr;
  ui::cxRadioGroup* R_Plain = nullptr;
  ui::cxDBLookupComboBox* X_UF = nullptr;
  ui::Panel* P_Vazio = nullptr;
};

TEST_F(UserReach, FocusAndClickLandOnGridsAndLookupCombos) {
  struct Case {
    const char* name;
    ui::WinControl* control;
  };
  const Case cases[] = {{"cxGrid1", form->cxGrid1}, {"DBGrid1", form->DBGrid1}, {"LC_UF", form->LC_UF}, {"X_UF", X_UF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Focus is parked on the button before each attempt, so a check cannot pass on focus left over
    // from the step before.
    user.Focus(*form->B_OK);
    user.Focus(*c.control);
    EXPECT_EQ(form->FocusedControl(), c.control);
    user.Focus(*form->B_OK);
    int clicks = 0;
    c.control->OnClick = [&](rtl::Component*) { ++clicks; };
    user.Click(*c.control);
    EXPECT_EQ(form->FocusedControl(), c.control) << "a click focuses the control itself";
    EXPECT_EQ(clicks, 1);
  }
  // A plain container still hands the focus on: it takes none itself.
  EXPECT_THROW(user.Focus(*P_Vazio), ui::EUserAction);
  form->cxGrid1->SetEnabled(false);
  EXPECT_THROW(user.Focus(*form->cxGrid1), ui::EUserAction);
  EXPECT_THROW(user.Click(*form->cxGrid1), ui::EUserAction);
}

TEST_F(UserReach, FocusingTheGridLetsKeysMoveItsRows) {
  // From record 1 two Downs lead to the third record. CODIGO reads 3 there, while the view counts
  // its rows from 0 and gives 2.
  form->Q_Dados->SetRecNo(1);
  user.Focus(*form->cxGrid1);
  user.Key(*form->cxGrid1, "Down");
  user.Key(*form->cxGrid1, "Down");
  EXPECT_EQ(F("CODIGO").AsInteger(), 3);
  EXPECT_EQ(form->View->FocusedRowIndex(), 2);
}

TEST_F(UserReach, ChooseWritesTheFieldsOfLookupCombosAndRadioGroups) {
  struct Case {
    const char* name;
    ui::Control* control;
    const char* item;
    const char* field;
    const char* stored;
  };
  // The cases run in order on one record and overwrite each other: UF becomes RJ and then MG, TIPO
  // becomes U and then N. That is why the saved row reads "MGN" at the end.
  const Case cases[] = {
      {"LC_UF", form->LC_UF, "Rio de Janeiro", "UF", "RJ"},
      {"X_UF", X_UF, "Minas Gerais", "UF", "MG"},
      {"X_Tipo", X_Tipo, "Urgente", "TIPO", "U"},
      {"X_Tipo by the text a person reads", X_Tipo, "Normal", "TIPO", "N"},
  };
  form->Q_Dados->SetRecNo(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user.Choose(*c.control, c.item);
    EXPECT_EQ(F(c.field).AsString(), c.stored);
    EXPECT_EQ(form->FocusedControl(), c.control) << "a choice focuses the control as a click would";
  }
  // The last choice made in LC_UF itself was "Rio de Janeiro"; the new text can only have come
  // through the field that X_UF wrote.
  EXPECT_EQ(form->LC_UF->Text(), "Minas Gerais") << "both lookups show the same field";
  user.Choose(*R_Plain, "Dois");
  EXPECT_EQ(R_Plain->ItemIndex(), 1);
  Save();
  EXPECT_EQ(Db("select uf || tipo from grid_teste where codigo = 1"), "MGN");
}

TEST_F(UserReach, RefusedChoicesChangeNothing) {
  // Record 2 holds RJ and U. The checks at the end compare against these values, so a refused
  // choice that still wrote something would show.
  form->Q_Dados->SetRecNo(2);
  struct Case {
    const char* name;
    ui::Control* control;
    const char* item;
  };
  const Case absent[] = {{"LC_UF", form->LC_UF, "Bahia"}, {"X_UF", X_UF, "BA"}, {"X_Tipo", X_Tipo, "Outro"}};
  for (const Case& c : absent) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(user.Choose(*c.control, c.item), ui::EUserAction);
  }
  // Read-only is set only after the absent items were tried, so the refusals above cannot be due
  // to it.
  form->LC_UF->SetReadOnly(true);
  EXPECT_THROW(user.Choose(*form->LC_UF, "São Paulo"), ui::EUserAction);
  X_Tipo->Properties().SetReadOnly(true);
  EXPECT_THROW(user.Choose(*X_Tipo, "Normal"), ui::EUserAction);
  EXPECT_EQ(F("UF").AsString(), "RJ");
  EXPECT_EQ(F("TIPO").AsString(), "U");
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Browse) << "nothing went into edit";
  EXPECT_THROW(user.Choose(*P_Vazio, "x"), ui::EUserAction) << "a plain container has no items";
}

}  // namespace
