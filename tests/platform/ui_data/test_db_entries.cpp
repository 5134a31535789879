// What a data-aware box stores of what a person types: blanks around dropped before the field's
// length cuts anything, a text of blanks only is empty, a memo keeps its text, an amount is held as
// its column keeps it, and a box marked as a code, count, check digit or amount refuses what no
// reader of the row could use, naming the box by its label, with the focus kept there.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

using data::EntryMark;

class DataEntries : public uidatatest::UiDataTest {
 protected:
  void SetUp() override {
    UiDataTest::SetUp();
    auto* label = new ui::Label(form);
    label->SetParent(form);
    label->SetCaption("Agência:");
    label->SetBounds(10, 100, 60, 13);
    E_Codigo = new ui::DBEdit(form);
    E_Codigo->SetName("E_Codigo");
    E_Codigo->SetParent(form);
    E_Codigo->SetBounds(10, 116, 60, 21);
    E_Codigo->SetDataSource(form->DS_Dados);
    E_Codigo->SetDataField("UF");
    presenter.OnMessage = [this](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
      messages.push_back(r.Text);
      return ui::mrOk;
    };
  }
  // Types the text, leaves the box and tells what was refused ("" when nothing was).
  std::string Enter(ui::CustomEdit& box, const std::string& text) {
    messages.clear();
    user.Type(box, text);
    user.Focus(*form->M_Obs);
    if (messages.empty()) return "";
    EXPECT_TRUE(box.Focused()) << "a refusal keeps the focus in the box";
    form->Q_Dados->Cancel();
    return messages.front();
  }

  ui::DBEdit* E_Codigo = nullptr;
  std::vector<std::string> messages;
};

TEST_F(DataEntries, BlanksAroundAreDroppedBeforeTheLengthCutsAndBlanksOnlyAreEmpty) {
  const std::string thirty = "Distribuidora Nacional de Acos";
  ASSERT_EQ(thirty.size(), 30u) << "the column's whole length";
  EXPECT_EQ(Enter(*form->E_Nome, "  " + thirty + "  "), "");
  EXPECT_EQ(F("NOME").AsString(), thirty) << "no character lost to the blanks";
  EXPECT_EQ(Enter(*form->E_Nome, "   "), "");
  EXPECT_TRUE(F("NOME").IsNull()) << "blanks only are an empty box";
  user.Type(*form->M_Obs, "  recuado\r\n");
  user.Focus(*form->E_Nome);
  EXPECT_EQ(F("OBS").AsString(), "  recuado\r\n") << "a memo keeps its text";
  Save();
  EXPECT_EQ(Db("select coalesce(nome, '<null>') || '|' || obs from grid_teste where codigo = 1"),
            "<null>|  recuado\r\n");
}

// A mark no one sees takes no room in a box bounded by its column's length, and a blank or letter of
// another width is the plain one, whichever way the text comes in: a name of the whole length keeps
// its last character, as the row stored says.
TEST_F(DataEntries, AnInvisibleMarkTakesNoRoomTypedKeyedOrPasted) {
  const std::string thirty = "Distribuidora Nacional de Acos";
  const char* marcados[] = {"Distribuidora\u200B Nacional de Acos", "Distribuidora Nacional\u00AD de Acos",
                            "\u200FDistribuidora Nacional de Acos\uFEFF", "Distribuidora\u00A0Nacional de Acos",
                            "\uFF24istribuidora Nacional de Acos"};
  const std::pair<const char*, std::function<void(const std::string&)>> vias[] = {
      {"typed", [&](const std::string& t) { user.Type(*form->E_Nome, t); }},
      {"keyed", [&](const std::string& t) {
         user.Type(*form->E_Nome, "");
         user.TypeKeys(*form->E_Nome, t);
       }},
      {"pasted", [&](const std::string& t) {
         user.Type(*form->E_Nome, "");
         ui::Clipboard().SetAsText(t);
         form->E_Nome->PasteFromClipboard();
       }},
  };
  for (const char* marcado : marcados) {
    for (const auto& [via, entra] : vias) {
      SCOPED_TRACE(std::string(via) + " " + marcado);
      messages.clear();
      entra(marcado);
      EXPECT_EQ(form->E_Nome->Text(), thirty);
      user.Focus(*form->M_Obs);
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(F("NOME").AsString(), thirty);
    }
  }
  Save();
  EXPECT_EQ(Db("select nome from grid_teste where codigo = 1"), thirty);
}

TEST_F(DataEntries, AnAmountUnderACentIsHeldAsTheZeroTheColumnWouldStore) {
  const struct {
    const char* typed;
    const char* held;
  } cases[] = {{"0,001", "0"}, {"0,005", "0,01"}, {" 1.234,565 ", "1234,57"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Enter(*form->E_Valor, c.typed), "") << c.typed;
    EXPECT_EQ(F("VALOR").AsString(), c.held) << c.typed;
  }
  EXPECT_EQ(Enter(*form->E_Valor, "0,001"), "");
  Save();
  EXPECT_EQ(Db("select valor from grid_teste where codigo = 1"), "0.00");
}

// One table of the marks through a box, each refusal naming the box by its label (the application's
// error dialog ends a message with a period).
TEST_F(DataEntries, AMarkedBoxRefusesWhatNoReaderOfTheRowCanUse) {
  const struct {
    EntryMark mark;
    int digits;
    const char* typed;
    const char* held;     // what the field holds when taken
    const char* refused;  // the message, when refused
  } cases[] = {
      {EntryMark::Code, 2, " 12 ", "12", ""},
      {EntryMark::Code, 2, "0", "", "'0' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1."},
      {EntryMark::Code, 2, "-1", "", "'-1' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1."},
      {EntryMark::Code, 1, "12", "",
       "Valor numérico grande demais para o campo \"Agência\": ele aceita até 1 dígitos antes da vírgula."},
      {EntryMark::Count, 0, "0", "0", ""},
      {EntryMark::Count, 0, "-2", "", "'-2' não é um valor válido para o campo \"Agência\": ele não aceita valores negativos."},
      {EntryMark::Digit, 0, " x ", "X", ""},
      {EntryMark::Digit, 0, "-4", "", "'-4' não é um dígito válido para o campo \"Agência\": ele aceita só algarismos e letras."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::MarkEntries(*form, {{"UF", c.mark, c.digits}});
    EXPECT_EQ(ui::EntryMarkOf(*E_Codigo), c.mark);
    EXPECT_EQ(Enter(*E_Codigo, c.typed), c.refused);
    const std::string esperado = *c.refused ? "SP" : c.held;  // a refused text leaves the field as it was
    EXPECT_EQ(F("UF").AsString(), esperado);
  }
  ui::MarkEntries(*form, {{"VALOR", EntryMark::Amount}});
  EXPECT_EQ(Enter(*form->E_Valor, "-5,00"),
            "'-5,00' não é um valor válido para o campo \"Valor\": ele não aceita valores negativos.");
}

}  // namespace
