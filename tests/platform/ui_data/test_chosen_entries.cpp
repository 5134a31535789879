// A value chosen outside any box (a pick list's row, a scanned code) reaches its field as the box over
// the field would take it: a key a registry keeps blank-padded in a CHAR column is stored without the
// blanks, and a value the column cannot hold is refused with the box's message, the field kept.

#include <optional>
#include <string>
#include <vector>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace {

class ChosenEntries : public uidatatest::UiDataTest {
 protected:
  // The value the registry gives for its key, as a search dialog hands it over.
  rtl::Variant Pick(const std::string& sql) {
    data::Query q;
    q.SetDatabaseName("Data_Base");
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0)->Value();
  }
  // Writes the value; the message that refused it, "" when it was taken.
  std::string Write(const char* field, const rtl::Variant& value) {
    if (form->Q_Dados->State() == data::DataSetState::Browse) form->Q_Dados->Edit();
    try {
      ui::WriteEntry(F(field), value);
      return "";
    } catch (const rtl::EConvertError& e) {
      return e.what();
    }
  }
};

TEST_F(ChosenEntries, AKeyKeptBlankPaddedIsStoredWithoutItsBlanks) {
  testsupport::Exec(conn, "CREATE TEMP TABLE grid_especie (codigo char(8) primary key, nome varchar(30))");
  testsupport::Exec(conn, "INSERT INTO grid_especie VALUES ('NF', 'Nota fiscal'), ('NF E', 'Nota eletrônica')");
  const struct {
    const char* key;
    const char* stored;
  } cases[] = {{"NF", "[NF]"}, {"NF E", "[NF E]"}};  // a blank inside is the key's
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const rtl::Variant chosen = Pick(std::string("select codigo from grid_especie where codigo = '") + c.key + "'");
    ASSERT_EQ(chosen.AsString().size(), 8u) << "the registry hands its key over blank-padded";
    EXPECT_EQ(Write("NOME", chosen), "");
    Save();
    EXPECT_EQ(Db("select '[' || nome || ']' from grid_teste where codigo = 1"), c.stored);
  }
}

TEST_F(ChosenEntries, AValueTheColumnCannotHoldIsRefusedWithTheBoxsMessageAndTheFieldKept) {
  static constexpr data::ColumnKind kKinds[] = {{"GRID_TESTE.VALOR", data::EntryMark::Amount}};
  data::DeclareColumnKinds(kKinds);
  struct Undeclare {
    ~Undeclare() { data::DeclareColumnKinds({}); }
  } undeclare;
  F("VALOR").SetDisplayLabel("Valor");
  const struct {
    rtl::Variant chosen;
    std::string refusal;
  } cases[] = {
      {rtl::Variant::FromDecimal("12.345"),
       "'12,345' não é um valor válido para o campo \"Valor\": ele aceita no máximo 2 casas decimais"},
      {rtl::Variant::FromDecimal("-1"), "'-1' não é um valor válido para o campo \"Valor\": ele não aceita valores negativos"},
      {rtl::Variant::FromDecimal("12345678901"),
       "Valor numérico grande demais para o campo \"Valor\": ele aceita até 10 dígitos antes da vírgula"},
      {rtl::Variant("1a"), "'1a' não é um número válido para o campo \"Valor\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.AsString());
    const std::string said = Write("VALOR", c.chosen);
    EXPECT_EQ(said.substr(0, c.refusal.size()), c.refusal);
    EXPECT_EQ(F("VALOR").AsString(), "1234,5") << "the field keeps what it held";
  }
  EXPECT_EQ(Write("VALOR", rtl::Variant::FromDecimal("12.34")), "");
  Save();
  EXPECT_EQ(Db("select valor from grid_teste where codigo = 1"), "12.34");
}

}  // namespace
