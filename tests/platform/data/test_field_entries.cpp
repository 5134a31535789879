// What a typed text becomes in a field, and what a box's mark lets through: a whole-number column
// reads the session's separators and refuses a decimal part, an amount is held as its column keeps
// it, and the marks of codes, counts, check digits and amounts refuse what the column would take
// but no later reader could use. Each refusal names the box and shows the text as typed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using data::EntryMark;

class FieldEntries : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE f_entries (agencia numeric(5), banco numeric(3), valor numeric(15,2), "
         "margem numeric(7,2), taxa numeric(9,6), codigo numeric, texto varchar(11), digito varchar(2))");
    Exec("INSERT INTO f_entries VALUES (1, 1, 1, 1, 1, 1, 'x', '0')");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("/* kept in memory */");
    q = NewQuery("select agencia, banco, valor, margem, taxa, codigo, texto, digito from f_entries");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
    q->Edit();
  }
  void TearDown() override {
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }

  // What the field holds after the text, or the message that refused it.
  std::string Typed(const char* field, const char* text) {
    data::Field& f = q->FieldByName(field);
    f.SetDisplayLabel("Caixa");
    try {
      f.SetAsString(text);
      return f.AsString();
    } catch (const rtl::EConvertError& e) {
      return std::string("! ") + e.what();
    }
  }
  std::string Read(const char* field, EntryMark mark, const char* text, int digits = 0) {
    try {
      return data::ReadEntry(q->FieldByName(field), text, mark, "Agência", digits);
    } catch (const rtl::EConvertError& e) {
      return std::string("! ") + e.what();
    }
  }

  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

// A whole-number column: thousands separators only where a number is shown with them, no decimal
// part (never rounded), no more digits than the column keeps.
TEST_F(FieldEntries, AWholeNumberColumnReadsTheSeparatorsAndRefusesADecimalPart) {
  const struct {
    const char* field;
    const char* text;
    const char* held;
  } cases[] = {
      {"AGENCIA", "1.234", "1234"},
      {"AGENCIA", " 1.234 ", "1234"},
      {"AGENCIA", "+7", "7"},
      {"AGENCIA", "-12", "-12"},
      {"AGENCIA", "0339", "339"},
      {"AGENCIA", "12.34", "! '12.34' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "1.2.3", "! '1.2.3' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "12,5", "! '12,5' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "12,0", "! '12,0' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "$FF", "! '$FF' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "1e3", "! '1e3' não é um número inteiro válido: o campo \"Caixa\" aceita só números inteiros"},
      {"AGENCIA", "99.999", "99999"},
      {"AGENCIA", "123.456",
       "! Valor numérico grande demais para o campo \"Caixa\": ele aceita até 5 dígitos antes da vírgula."},
      {"BANCO", "1000",
       "! Valor numérico grande demais para o campo \"Caixa\": ele aceita até 3 dígitos antes da vírgula."},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(c.field, c.text), c.held) << c.field << " " << c.text;
}

// An amount is held rounded to the places its column keeps, half away from zero as the server
// rounds, so a check for more than zero sees what will be stored.
TEST_F(FieldEntries, AnAmountIsHeldAsItsColumnWillStoreIt) {
  const struct {
    const char* field;
    const char* text;
    const char* held;
  } cases[] = {
      {"VALOR", "0,001", "0"},
      {"VALOR", "0,004", "0"},
      {"VALOR", "0,005", "0,01"},
      {"VALOR", "-0,005", "-0,01"},
      {"VALOR", "-0,004", "0"},
      {"VALOR", "1.234,567", "1234,57"},
      {"VALOR", "9,999", "10"},
      {"VALOR", "1,5", "1,5"},
      {"VALOR", "9.999.999.999.999,99", "9999999999999,99"},
      {"VALOR", "10.000.000.000.000",
       "! Valor numérico grande demais para o campo \"Caixa\": ele aceita até 13 dígitos antes da vírgula."},
      {"MARGEM", "0,009", "0,01"},
      {"MARGEM", "100000", "! Valor numérico grande demais para o campo \"Caixa\": ele aceita até 5 dígitos antes da vírgula."},
      {"TAXA", "0,0000004", "0"},
      {"TAXA", "1,2345675", "1,234568"},
      {"CODIGO", "1,5", "1,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(c.field, c.text), c.held) << c.field << " " << c.text;
  EXPECT_EQ(q->FieldByName("VALOR").AsString(), "9999999999999,99") << "a refused value leaves the last one held";
}

// The marks: codes from 1, counts from 0, whole numbers kept in a text column as their digits,
// check digits of digits and letters, amounts never negative; blanks around always dropped.
TEST_F(FieldEntries, AMarkRefusesWhatNoReaderOfTheRowCanUse) {
  const char* const kNotWhole = "! '%' não é um número inteiro válido: o campo \"Agência\" aceita só números inteiros";
  auto notWhole = [&](const std::string& v) {
    std::string m = kNotWhole;
    return m.replace(m.find('%'), 1, v);
  };
  const struct {
    const char* field;
    EntryMark mark;
    const char* text;
    std::string out;
    int digits = 0;
  } cases[] = {
      {"TEXTO", EntryMark::Text, " 12345678901 ", "12345678901"},
      {"TEXTO", EntryMark::Text, "   ", ""},
      {"TEXTO", EntryMark::Code, " 1.234 ", "1234"},
      {"TEXTO", EntryMark::Code, "0339", "0339"},
      {"TEXTO", EntryMark::Code, "12.34", notWhole("12.34")},
      {"TEXTO", EntryMark::Code, "12,5", notWhole("12,5")},
      {"TEXTO", EntryMark::Code, "0", "! '0' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1"},
      {"TEXTO", EntryMark::Code, "-1.234",
       "! '-1.234' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1"},
      {"TEXTO", EntryMark::Code, "123456", "! Valor numérico grande demais para o campo \"Agência\": ele aceita até 5 dígitos antes da vírgula.", 5},
      {"TEXTO", EntryMark::Code, "12345", "12345", 5},
      {"TEXTO", EntryMark::Whole, "-12", "-12"},
      {"AGENCIA", EntryMark::Code, "1.234", "1.234"},
      {"AGENCIA", EntryMark::Code, "-1", "! '-1' não é um valor válido para o campo \"Agência\": ele aceita só números a partir de 1"},
      {"CODIGO", EntryMark::Code, "1,5", notWhole("1,5")},
      {"CODIGO", EntryMark::Count, "0", "0"},
      {"CODIGO", EntryMark::Count, "-24", "! '-24' não é um valor válido para o campo \"Agência\": ele não aceita valores negativos"},
      {"DIGITO", EntryMark::Digit, " 4 ", "4"},
      {"DIGITO", EntryMark::Digit, "x", "X"},
      {"DIGITO", EntryMark::Digit, "-1",
       "! '-1' não é um dígito válido para o campo \"Agência\": ele aceita só algarismos e letras"},
      {"DIGITO", EntryMark::Digit, "4.", "! '4.' não é um dígito válido para o campo \"Agência\": ele aceita só algarismos e letras"},
      {"VALOR", EntryMark::Amount, "-100,00",
       "! '-100,00' não é um valor válido para o campo \"Agência\": ele não aceita valores negativos"},
      {"VALOR", EntryMark::Amount, " 100,00 ", "100,00"},
      {"VALOR", EntryMark::Amount, "0", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.field, c.mark, c.text, c.digits), c.out) << c.field << " " << c.text;
}

}  // namespace
