// The platform's own messages as a person reads them: a conversion that fails names the value (and the
// field, where there is one) and a file that cannot be used names the file and the system's reason,
// in the session's language.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TextFile.h"

namespace {

using namespace rtl;

// Runs the call and gives back the message it raised. If nothing is raised, the returned marker
// matches no expected message, so the comparison fails visibly. Exceptions outside rtl's family
// pass through and fail the test.
std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// The language belongs to the whole process, so it goes back to 1, Portuguese, after each test,
// even one that stopped at a failed assertion. Tests here that set no language rely on that.
class Messages : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageLanguage(1); }
};

TEST_F(Messages, AFailedConversionNamesTheValueInTheSessionsLanguage) {
  const struct Case {
    const char* what;
    std::function<void()> convert;
    const char* pt;
    const char* es;
    const char* en;
  } cases[] = {
      {"date", [] { StrToDate("31/02/2026"); }, "'31/02/2026' não é uma data válida", "'31/02/2026' no es una fecha válida",
       "'31/02/2026' is not a valid date"},
      {"date and time", [] { StrToDateTime("31/02/2027 10:00"); }, "'31/02/2027 10:00' não é uma data e hora válida",
       "'31/02/2027 10:00' no es una fecha y hora válida", "'31/02/2027 10:00' is not a valid date and time"},
      {"time", [] { StrToTime("25:61"); }, "'25:61' não é uma hora válida", "'25:61' no es una hora válida",
       "'25:61' is not a valid time"},
      {"number", [] { StrToFloat("abc"); }, "'abc' não é um número válido", "'abc' no es un número válido",
       "'abc' is not a valid number"},
      {"amount", [] { StrToCurr("1.23,4"); }, "'1.23,4' não é um número válido", "'1.23,4' no es un número válido",
       "'1.23,4' is not a valid number"},
      {"integer", [] { StrToInt("1,5"); }, "'1,5' não é um número inteiro válido", "'1,5' no es un número entero válido",
       "'1,5' is not a valid integer"},
      {"file", [] { ReadAnsiFile("/nao/existe.txt"); },
       "Não foi possível abrir o arquivo \"/nao/existe.txt\": o arquivo ou a pasta não existe.",
       "No se pudo abrir el archivo \"/nao/existe.txt\": el archivo o la carpeta no existe.",
       "The file \"/nao/existe.txt\" could not be opened: no such file or folder."},
      {"folder", [] { WriteAnsiLines("/nao/existe/retorno.txt", {"x"}); },
       "Não foi possível criar o arquivo \"/nao/existe/retorno.txt\": o arquivo ou a pasta não existe.",
       "No se pudo crear el archivo \"/nao/existe/retorno.txt\": el archivo o la carpeta no existe.",
       "The file \"/nao/existe/retorno.txt\" could not be created: no such file or folder."},
  };
  // The same call is repeated under each language, 1 for Portuguese, 2 for Spanish and 3 for
  // English. This shows that the text is chosen when the error is raised and not once at start-up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetMessageLanguage(1);
    EXPECT_EQ(Raised(c.convert), c.pt);
    SetMessageLanguage(2);
    EXPECT_EQ(Raised(c.convert), c.es);
    SetMessageLanguage(3);
    EXPECT_EQ(Raised(c.convert), c.en);
  }
}

TEST_F(Messages, AFieldIsNamedAndAnIntegerFieldSaysItWantsAnInteger) {
  // Calls the message builder directly, without a conversion. A field name changes the sentence by
  // kind: an integer gets a second clause saying what the field accepts, while a date just gets
  // "para o campo" and the name.
  EXPECT_EQ(ConversionMessage(Conversion::Integer, "1,5", "Código"),
            "'1,5' não é um número inteiro válido: o campo \"Código\" aceita só números inteiros");
  EXPECT_EQ(ConversionMessage(Conversion::Date, "31/02/2027", "Vencimento"),
            "'31/02/2027' não é uma data válida para o campo \"Vencimento\"");
  SetMessageLanguage(3);
  EXPECT_EQ(ConversionMessage(Conversion::Integer, "abc", "Code"),
            "'abc' is not a valid integer: the field \"Code\" takes whole numbers only");
}

TEST_F(Messages, SystemReasonsOutsideTheTableStillSayWhich) {
  EXPECT_EQ(SystemErrorText(EACCES), "sem permissão de acesso");
  EXPECT_EQ(SystemErrorText(ENOSPC), "não há espaço livre no disco");
  // An error code without a text of its own falls back to its number followed by the system's
  // description. That description depends on the platform, so only the start is compared; rfind
  // with position 0 can match only at the beginning.
  EXPECT_EQ(SystemErrorText(EXDEV).rfind("erro " + std::to_string(EXDEV) + " do sistema (", 0), 0u);
}

TEST_F(Messages, ALanguageOutsideTheThreeIsPortuguese) {
  SetMessageLanguage(4);
  // The stored value itself is corrected to 1, so code that reads the language back never sees the
  // 4.
  EXPECT_EQ(MessageLanguage(), 1);
  EXPECT_EQ(Raised([] { StrToDate("x"); }), "'x' não é uma data válida");
}

TEST(EntryToInt, TakesTheThousandsSeparatorsItIsShownWith) {
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {{"1.234", true, 1234}, {"-12.345.678", true, -12345678}, {"42", true, 42}, {"1.23", false, 0},
               {"1,5", false, 0},     {"1.234,0", false, 0},            {"abc", false, 0}};
  // StrToInt refuses "1.000", but entry text may carry separators, provided they mark whole groups
  // of three: "1.234" is 1234 and "1.23" is refused. A decimal part is refused even when it is
  // zero, as in "1.234,0".
  for (const auto& c : cases) {
    int64_t v = 0;
    EXPECT_EQ(TryEntryToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
