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

namespace {

// The kinds against their column's type: an amount or percentage keeps no more places than the column
// (the title's rates keep the places typed), a percentage stays within 100, a check digit is one
// character, a whole number too long for any column is too large, and one line holds no tab.
TEST_F(FieldEntries, AKindTakesWhatItsColumnKeepsAndNothingElse) {
  auto places = [](const std::string& v, const char* n) {
    return "! '" + v + "' não é um valor válido para o campo \"Agência\": ele aceita no máximo " + n + " casas decimais";
  };
  auto above100 = [](const std::string& v) {
    return "! '" + v + "' não é um valor válido para o campo \"Agência\": ele aceita só percentuais de 0 a 100";
  };
  auto negative = [](const std::string& v) {
    return "! '" + v + "' não é um valor válido para o campo \"Agência\": ele não aceita valores negativos";
  };
  auto oneDigit = [](const std::string& v) {
    return "! '" + v + "' não é um dígito válido para o campo \"Agência\": ele aceita um só algarismo ou letra";
  };
  const auto tooLarge = [](const char* n) {
    return std::string("! Valor numérico grande demais para o campo \"Agência\": ele aceita até ") + n +
           " dígitos antes da vírgula.";
  };
  const struct {
    const char* field;
    EntryMark mark;
    const char* text;
    std::string out;
    int digits = 0;  // the column line's
  } cases[] = {
      {"VALOR", EntryMark::Amount, "12,345", places("12,345", "2")},
      {"VALOR", EntryMark::Amount, "520,004", places("520,004", "2")},
      {"VALOR", EntryMark::Amount, "10,005", places("10,005", "2")},
      {"VALOR", EntryMark::Amount, "12,340", "12,340"},
      // A sum keeps the column's places and leaves its sign to its window's own words.
      {"VALOR", EntryMark::Sum, "12,345", places("12,345", "2")},
      {"VALOR", EntryMark::Sum, "0,001", places("0,001", "2")},
      {"VALOR", EntryMark::Sum, "-100,00", "-100,00"},
      {"VALOR", EntryMark::Sum, " 1.234,56 ", "1.234,56"},
      {"VALOR", EntryMark::Sum, "1.000", "1.000"},
      {"VALOR", EntryMark::Amount, " 1.234,56 ", "1.234,56"},
      {"MARGEM", EntryMark::Amount, "12,345", places("12,345", "2")},
      {"TAXA", EntryMark::Amount, "1,2345678", places("1,2345678", "6")},
      {"VALOR", EntryMark::Percent, "100", "100"},
      {"VALOR", EntryMark::Percent, "100,01", above100("100,01")},
      {"VALOR", EntryMark::Percent, "1.000", above100("1.000")},
      {"VALOR", EntryMark::Percent, "9999999999999,99", above100("9999999999999,99")},
      {"VALOR", EntryMark::Percent, "2,555", places("2,555", "2")},
      {"VALOR", EntryMark::Percent, "-2", negative("-2")},
      {"VALOR", EntryMark::Rate, "0,033", "0,033"},
      {"VALOR", EntryMark::Rate, "1.000", above100("1.000")},
      {"VALOR", EntryMark::Rate, "-2", negative("-2")},
      {"DIGITO", EntryMark::Digit, "10", oneDigit("10")},
      {"DIGITO", EntryMark::Digit, "px", oneDigit("px")},
      {"DIGITO", EntryMark::Digit, "\t7 ", "7"},
      {"CODIGO", EntryMark::Code, "12345678901234567890", tooLarge("18")},
      {"CODIGO", EntryMark::Code, "1000000000000000000", tooLarge("18")},
      {"CODIGO", EntryMark::Count, "999.999.999.999.999.999", "999.999.999.999.999.999"},
      {"BANCO", EntryMark::Code, "12345678901234567890", tooLarge("3")},
      {"TEXTO", EntryMark::Code, "123456789012", tooLarge("11")},
      {"TEXTO", EntryMark::Text, "NF\t7T81\r\n", "NF 7T81"},
      {"TEXTO", EntryMark::Code, "1\t2", "! '1 2' não é um número inteiro válido: o campo \"Agência\" aceita só números inteiros"},
      // A number's precision bounds it whatever its line says; the line bounds a number of none, and a
      // code kept in text (a payment row's agency and account copies) by the line's digits when it gives them.
      {"BANCO", EntryMark::Code, "1234", tooLarge("3"), 5},
      {"AGENCIA", EntryMark::Code, "123456", tooLarge("5"), 15},
      {"AGENCIA", EntryMark::Code, "99.999", "99.999", 3},
      {"CODIGO", EntryMark::Code, "1234", tooLarge("3"), 3},
      {"CODIGO", EntryMark::Code, "123", "123", 3},
      {"TEXTO", EntryMark::Code, "123456", tooLarge("5"), 5},
      {"TEXTO", EntryMark::Code, "12345", "12345", 5},
      {"TEXTO", EntryMark::Code, "123.456.789.012", "123456789012", 15},
      {"TEXTO", EntryMark::Code, "1234567890123456", tooLarge("15"), 15},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.field, c.mark, c.text, c.digits), c.out) << c.field << " " << c.text;

  // A box no field backs reads as the column it stands for, and its text is no number when it has a
  // decimal part or misplaced separators.
  for (const char* text : {"211,6", "2.12", "21.2", "2.1.2", "33,4"}) {
    try {
      data::ReadEntry(data::EntryShape{}, text, EntryMark::Code, "Banco Destino");
      ADD_FAILURE() << text << " was taken";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text +
                                           "' não é um número inteiro válido: o campo \"Banco Destino\" aceita só números inteiros")
          << text;
    }
  }
  EXPECT_EQ(data::ReadEntry(data::EntryShape{}, " 1.000 ", EntryMark::Code, "Parcelas"), "1000");
}

}  // namespace
