// Data-aware controls on a window over a real table (or its records in memory): they follow the
// dataset, typing edits, leaving writes, refusals keep the focus, read-only states refuse typing.

#include "platform/rtl/Exceptions.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using uidatatest::UiDataTest;
using uidatatest::UiMemoryTest;

// These tests can save and read the row back from the server. Each starts on the first record,
// Banco Alfa, unless it moves with SetRecNo.
class DataControls : public UiDataTest {};
// What the controls show does not depend on where the records came from.
class DataControlsInMemory : public UiMemoryTest {};

// Moves over records with different gaps: the second has no note, and the fourth has no amount,
// note or state. An empty text there proves that nothing of the previous record stayed behind in
// the control.
TEST_F(DataControlsInMemory, FollowTheCurrentRecordAsItMoves) {
  auto* f = form;
  struct Step {
    int recNo;
    std::string nome, valor, obs, ativoState, tipo, uf, data, calc;
  };
  const Step steps[] = {
      {1, "Banco Alfa", "1234,5", "primeira", "checked", "Normal", "São Paulo", "01/03/2024", "1234,5"},
      {2, "Casa Beta", "10", "", "unchecked", "Urgente", "Rio de Janeiro", "15/01/2024", "10"},
      {4, "Depósito Gama", "", "", "unchecked", "Normal", "", "31/12/2023", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.recNo);
    f->Q_Dados->SetRecNo(s.recNo);
    EXPECT_EQ(f->E_Nome->Text(), s.nome);
    EXPECT_EQ(f->T_Nome->Caption(), s.nome);
    EXPECT_EQ(f->E_Valor->Text(), F("VALOR").DisplayText());
    EXPECT_EQ(f->M_Obs->Text(), s.obs);
    EXPECT_EQ(f->CB_Ativo->Checked() ? "checked" : "unchecked", s.ativoState);
    EXPECT_EQ(f->X_Ativo->Checked() ? "checked" : "unchecked", s.ativoState);
    // Stops the test when no radio item matches the field, since the next line would otherwise
    // index the list with -1.
    ASSERT_GE(f->RG_Tipo->ItemIndex(), 0);
    EXPECT_EQ(f->RG_Tipo->Items()[f->RG_Tipo->ItemIndex()], s.tipo);
    // The field holds only the code, so RJ must have gone through the lookup list to read Rio de
    // Janeiro.
    EXPECT_EQ(f->LC_UF->Text(), s.uf);
    EXPECT_EQ(f->D_Data->Text(), s.data);
    // Text the dataset puts into a control must not count as typing, or leaving the control would
    // write it back.
    EXPECT_FALSE(f->E_Nome->Modified());
  }
  // Filling the controls on each move must not have started an edit.
  EXPECT_EQ(f->Q_Dados->State(), data::DataSetState::Browse);
}

// A display format set once the dataset is open (as an after-open step sets it) shows at once.
TEST_F(DataControlsInMemory, AFormatSetOnAnOpenDatasetShowsInItsControls) {
  auto* f = form;
  f->Q_Dados->SetRecNo(1);
  // The comma in the format asks for thousands grouping and 0.00 for two fixed decimals, so 1234,5
  // becomes 1.234,50. The marks themselves come from the format settings, not from the format
  // string.
  F("VALOR").SetDisplayFormat(",0.00");
  EXPECT_EQ(f->E_Valor->Text(), "1.234,50");
  EXPECT_EQ(f->DBGrid1->CellText(0, f->DBGrid1->ColumnNamed("VALOR")), "1.234,50");
}

// Each Type moves the focus to its control first, so typing in one field is also what writes the
// field before it.
TEST_F(DataControls, TypingEditsTheDatasetAndLeavingWritesTheField) {
  user.Type(*form->E_Nome, "Banco Ômega");
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Edit);
  EXPECT_TRUE(form->E_Nome->Modified());
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa") << "written only when the control is left";
  EXPECT_EQ(form->T_Nome->Caption(), "Banco Alfa");

  user.Type(*form->E_Valor, "77,25");  // leaving E_Nome writes NOME
  EXPECT_EQ(F("NOME").AsString(), "Banco Ômega");
  EXPECT_EQ(form->T_Nome->Caption(), "Banco Ômega");
  user.Type(*form->D_Data, "02/04/2024");
  EXPECT_EQ(F("VALOR").AsString(), "77,25");
  user.Type(*form->M_Obs, "linha um\r\nlinha dois");
  // The memo is the last control typed in, so the focus has to move once more for OBS to be
  // written.
  user.Focus(*form->E_Nome);
  EXPECT_EQ(F("OBS").AsString(), "linha um\r\nlinha dois");
  EXPECT_EQ(rtl::DateToStr(F("DATA").AsDateTime()), "02/04/2024");

  Save();
  // In SQL, joining with a null gives null, so a single value lost on the way would spoil the
  // whole string. to_char fixes the date's form regardless of the server's date style.
  EXPECT_EQ(Db("select nome || '|' || valor || '|' || to_char(data, 'YYYY-MM-DD') || '|' || obs from grid_teste where codigo = 1"),
            "Banco Ômega|77.25|2024-04-02|linha um\r\nlinha dois");
}

TEST_F(DataControls, APostWritesTheTextBeingTypedWithoutLeaving) {
  user.Type(*form->C_Valor, "5,5");
  EXPECT_TRUE(form->C_Valor->Focused());
  Save();  // the dataset asks its controls for their pending text before posting
  // The column is numeric(12,2), so the typed 5,5 comes back with two decimals.
  EXPECT_EQ(Db("select valor from grid_teste where codigo = 1"), "5.50");
}

TEST_F(DataControls, ARefusedValueKeepsTheFocusAndShowsTheError) {
  // During validation the field already reads as the new text, which is how the handler sees it
  // empty. Once the handler throws, the field reads Banco Alfa again.
  F("NOME").OnValidate = [](data::Field& f) {
    if (f.AsString().empty()) throw rtl::Exception("Informe o nome!");
  };
  user.Type(*form->E_Nome, "");
  presenter.ExpectMessage(ui::MsgDlgType::Error, "Informe o nome!");
  user.Focus(*form->E_Valor);
  EXPECT_TRUE(form->E_Nome->Focused());
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa");

  // A text the field cannot convert is refused the same way.
  user.Type(*form->E_Nome, "Outro");
  // The handler accepts "Outro", so this time the focus moves. Without it the refused empty text
  // would still hold the focus in E_Nome.
  user.Focus(*form->E_Valor);
  EXPECT_TRUE(form->E_Valor->Focused());
  user.Type(*form->E_Valor, "abc");
  std::vector<std::string> errors;
  // Collects whatever message appears instead of expecting a fixed wording, and answers it with
  // OK. The count below then shows that one refusal gives exactly one message.
  presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
    errors.push_back(r.Text);
    return ui::mrOk;
  };
  user.Focus(*form->E_Nome);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(form->E_Valor->Focused());
  EXPECT_EQ(F("VALOR").AsString(), "1234,5");
}

TEST_F(DataControls, ReadOnlyStatesRefuseTyping) {
  struct Case {
    const char* what;
    std::function<void(uidatatest::TF_Grade&)> setUp;
  };
  const Case cases[] = {
      {"the control's ReadOnly", [](auto& f) { f.E_Nome->SetReadOnly(true); }},
      {"a read-only field", [](auto& f) { f.Q_Dados->FieldByName("NOME").SetReadOnly(true); }},
      {"a read-only dataset", [](auto& f) { f.Q_Dados->SetReadOnly(true); }},
      {"a source without AutoEdit", [](auto& f) { f.DS_Dados->SetAutoEdit(false); }},
      {"a closed dataset", [](auto& f) { f.Q_Dados->Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new window, so a read-only state set by one case cannot be the reason the
    // next one refuses. Release only marks the form for destruction; ProcessMessages carries it
    // out before the replacement is created.
    form->Release();
    app->ProcessMessages();
    form = new uidatatest::TF_Grade(app.get());
    form->Q_UF->Open();
    form->Q_Dados->Open();
    form->Show();
    c.setUp(*form);
    EXPECT_THROW(user.Type(*form->E_Nome, "X"), ui::EUserAction);
    EXPECT_FALSE(form->E_Nome->CanType());
    // Compared with Edit rather than Browse, because in the last case the dataset is closed.
    EXPECT_NE(form->Q_Dados->State(), data::DataSetState::Edit);
  }
  // The editor pack's read-only state lives in Properties.
  form->Q_Dados->Open();
  // The window is still the one from the closed-dataset case, which is why the dataset was opened
  // again just above.
  form->D_Data->Properties().SetReadOnly(true);
  EXPECT_THROW(user.Type(*form->D_Data, "01/01/2024"), ui::EUserAction);
  form->X_Ativo->Properties().SetReadOnly(true);
  // Unlike typing, a click on a read-only check box does not throw; it simply leaves the field and
  // the dataset's state as they were.
  user.Click(*form->X_Ativo);
  EXPECT_EQ(form->Q_Dados->State(), data::DataSetState::Browse);
  EXPECT_EQ(F("ATIVO").AsString(), "S");
}

// Record 2 starts as N, U and RJ. ATIVO goes to S and back to N through the two check boxes, TIPO
// becomes N and UF becomes MG, which gives the saved "NNMG".
TEST_F(DataControls, ChoicesWriteTheirFieldAtOnce) {
  form->Q_Dados->SetRecNo(2);
  user.Click(*form->CB_Ativo);
  EXPECT_EQ(F("ATIVO").AsString(), "S");
  EXPECT_TRUE(form->X_Ativo->Checked()) << "the other check box follows";
  user.Click(*form->X_Ativo);
  EXPECT_EQ(F("ATIVO").AsString(), "N");
  EXPECT_FALSE(form->CB_Ativo->Checked());
  user.Choose(*form->RG_Tipo, "Normal");
  EXPECT_EQ(F("TIPO").AsString(), "N");
  gridUser.Choose(*form->LC_UF, "Minas Gerais");
  EXPECT_EQ(F("UF").AsString(), "MG");
  EXPECT_EQ(form->LC_UF->Text(), "Minas Gerais");
  // Bahia is not in grid_uf, so it cannot be chosen, and the MG picked before stays in the field.
  EXPECT_THROW(gridUser.Choose(*form->LC_UF, "Bahia"), ui::EUserAction);
  Save();
  EXPECT_EQ(Db("select ativo || tipo || uf from grid_teste where codigo = 2"), "NNMG");
}

TEST_F(DataControls, EscUndoesTheTypingOfTheRecord) {
  user.Type(*form->E_Nome, "Engano");
  user.Key(*form->E_Nome, "Esc");
  EXPECT_EQ(form->E_Nome->Text(), "Banco Alfa");
  // Leaving the control would write any text still pending, so this shows that Esc discarded it
  // and did not just repaint the old name.
  user.Focus(*form->E_Valor);
  EXPECT_EQ(F("NOME").AsString(), "Banco Alfa");
}

// Checks the reported class name and the C++ base classes together, since code may tell controls
// apart by either one.
TEST_F(DataControls, KeepTheOriginalClassTree) {
  auto* f = form;
  struct Case {
    ui::Control* c;
    const char* className;
    bool customEdit, memo, customCheckBox, customRadioGroup, customEditor;
  };
  // A memo is also a custom edit, so M_Obs has both flags set. The cx editors share only
  // CustomEditor: X_Ativo is not a CustomCheckBox, although it behaves like one.
  const Case cases[] = {
      {f->E_Nome, "TDBEdit", true, false, false, false, false},
      {f->M_Obs, "TDBMemo", true, true, false, false, false},
      {f->CB_Ativo, "TDBCheckBox", false, false, true, false, false},
      {f->RG_Tipo, "TDBRadioGroup", false, false, false, true, false},
      {f->LC_UF, "TDBLookupComboBox", false, false, false, false, false},
      {f->D_Data, "TcxDBDateEdit", false, false, false, false, true},
      {f->C_Valor, "TcxDBCalcEdit", false, false, false, false, true},
      {f->X_Ativo, "TcxDBCheckBox", false, false, false, false, true},
      {f->cxGrid1, "TcxGrid", false, false, false, false, false},
      {f->DBGrid1, "TDBGrid", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(c.c->ClassName(), c.className);
    EXPECT_EQ(dynamic_cast<ui::CustomEdit*>(c.c) != nullptr, c.customEdit);
    EXPECT_EQ(dynamic_cast<ui::CustomMemo*>(c.c) != nullptr, c.memo);
    EXPECT_EQ(dynamic_cast<ui::CustomCheckBox*>(c.c) != nullptr, c.customCheckBox);
    EXPECT_EQ(dynamic_cast<ui::CustomRadioGroup*>(c.c) != nullptr, c.customRadioGroup);
    EXPECT_EQ(dynamic_cast<ui::CustomEditor*>(c.c) != nullptr, c.customEditor);
  }
  EXPECT_NE(dynamic_cast<ui::CustomEdit*>(f->D_Data->InnerEdit()), nullptr) << "the inner edit is a custom edit";
  EXPECT_NE(dynamic_cast<ui::CustomDateEdit*>(f->D_Data), nullptr);
  // Controls created without an owner belong to the test, so they are temporaries or held by
  // unique_ptr.
  EXPECT_EQ(ui::DBDateEdit(nullptr).ClassName(), "TDBDateEdit");
  // DBDateEdit is itself a custom edit, whereas D_Data only contains one.
  EXPECT_NE(dynamic_cast<ui::CustomEdit*>(std::make_unique<ui::DBDateEdit>(nullptr).get()), nullptr);
  EXPECT_EQ(ui::cxDBMemo(nullptr).ClassName(), "TcxDBMemo");
  EXPECT_EQ(ui::cxDBRadioGroup(nullptr).ClassName(), "TcxDBRadioGroup");
  EXPECT_EQ(ui::DBComboBox(nullptr).ClassName(), "TDBComboBox");
  EXPECT_NE(dynamic_cast<ui::CustomComboBox*>(std::make_unique<ui::DBComboBox>(nullptr).get()), nullptr);
}

}  // namespace
