// A statement the server cannot describe is told by what stops it, on the session a test makes and on the one the host
// opens alike: a column, a function, a type or a syntax the server lacks in the server's own words, whatever number
// texts the statement holds; the layer's refusal of a number text only where that text's type is what the server
// cannot learn. A number text that meets a number column and a text column in one statement is read as each column
// reads it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "host/HostSession.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class StatementCauses : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A table both sessions see.
    PGconn* owner = PQconnectdb((Db().Conninfo() + " user=velor_admin").c_str());
    ASSERT_EQ(PQstatus(owner), CONNECTION_OK) << PQerrorMessage(owner);
    testsupport::Exec(owner,
                      "CREATE TABLE IF NOT EXISTS public.w (id numeric(10), nome varchar(20), valor numeric(12,2));"
                      "GRANT SELECT ON public.w TO PUBLIC; DELETE FROM public.w;"
                      "INSERT INTO public.w VALUES (1, '1,5', 1.5), (2, 'dois', 2.25), (3, NULL, 10.5),"
                      " (4, '2.3.1', 0.5)");
    PQfinish(owner);
  }
  // Runs each on the test's own session (given the host's national-language settings by the layer) and then on the
  // session velor-host opens, bound as the host binds it.
  void OnEachSession(const std::function<void()>& each) {
    {
      SCOPED_TRACE("the test's session");
      NewQuery("BEGIN VELOR.SET_NLS_PARAMETERS; END;")->ExecSQL();
      each();
    }
    SCOPED_TRACE("the session velor-host opens");
    host::HostConnection host(Db().Conninfo());
    db->SetHandle(host.Handle());
    each();
    db->SetHandle(nullptr);
  }
};

constexpr const char* kUndescribed = "O comando não foi executado: o banco de dados não pôde dizer se lê o texto";

TEST_F(StatementCauses, AStatementIsRefusedForWhatStopsItsDescription) {
  const struct {
    const char* oracle;  // what Oracle answers under ',.'
    const char* sql;
    std::optional<rtl::Variant> p;
    const char* state;
    const char* message;  // the whole message raised
  } cases[] = {
      {"ORA-00904: \"NOMEX\": invalid identifier", "SELECT NOMEX FROM W WHERE VALOR = '1,5'", std::nullopt, "42703",
       "column \"nomex\" does not exist"},
      {"ORA-00904: \"NOMEX\": invalid identifier", "SELECT NOMEX FROM W WHERE VALOR = :P", rtl::Variant("1,5"), "42703",
       "column \"nomex\" does not exist"},
      {"ORA-00904: \"NO_SUCH_FN\": invalid identifier",
       "SELECT COUNT(*) FROM W WHERE NOME = '2.3.1' AND NO_SUCH_FN(ID) = 1", std::nullopt, "42883",
       "function no_such_fn(numeric) does not exist"},
      {"1500,25: Oracle's TO_NUMBER takes the NLS settings, the server's does not",
       "SELECT TO_NUMBER('1.500,25', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''') FROM DUAL", std::nullopt, "42883",
       "function to_number(unknown, unknown, unknown) does not exist"},
      {"ORA-01722: invalid number", "SELECT CAST('10.50' AS NUMBER) FROM DUAL", std::nullopt, "42704",
       "type \"number\" does not exist"},
      {"ORA-00936: missing expression", "SELECT VALOR FROM W WHERE VALOR = '1,5' AND", std::nullopt, "42601",
       "syntax error at end of input"},
      // The number's type is what the server cannot learn: the text is used as a number and as a text at once.
      {"2,25", "SELECT NVL(NOME, '2.25') FROM W WHERE VALOR <> '2.25' GROUP BY NVL(NOME, '2.25')", std::nullopt,
       "22018", "O comando não foi executado: o banco de dados não pôde dizer se lê o texto \"2.25\" como número, e o "
                "leria com ponto como separador decimal."},
  };
  OnEachSession([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.sql) + (c.p ? " / " + c.p->AsString() : "") + " (Oracle: " + c.oracle + ")");
      auto q = NewQuery(c.sql);
      if (c.p) q->ParamByName("P").SetValue(*c.p);
      try {
        q->Open();
        ADD_FAILURE() << "ran";
      } catch (const rtl::EDBEngineError& e) {
        EXPECT_EQ(e.SqlState(), c.state) << e.Message();
        EXPECT_EQ(e.Message(), c.message) << e.Details();
        if (std::string(c.state) != "22018") {
          EXPECT_EQ(e.Message().find(kUndescribed), std::string::npos);
        }
      }
    }
  });
}

// Each statement gives what the same statement gives with its number written as a number where it meets a number.
TEST_F(StatementCauses, ANumberTextMeetingANumberAndATextColumnIsReadAsEachReadsIt) {
  const struct {
    const char* sql;
    std::optional<rtl::Variant> p;
    const char* written;  // the same with the number native
  } cases[] = {
      {"SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM W WHERE VALOR > '1,5' AND NOME <> '1,5' "
       "GROUP BY NVL(NOME, 'x')) S",
       std::nullopt,
       "SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM W WHERE VALOR > 1.5 AND NOME <> '1,5' "
       "GROUP BY NVL(NOME, 'x')) S"},
      {"SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM W WHERE VALOR > :P AND NOME <> '1,5' "
       "GROUP BY NVL(NOME, 'x')) S",
       rtl::Variant("1,5"),
       "SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM W WHERE VALOR > 1.5 AND NOME <> '1,5' "
       "GROUP BY NVL(NOME, 'x')) S"},
      {"SELECT SUM(VALOR) FROM W WHERE VALOR < '2,5' OR NOME = '2.3.1' OR NVL(NOME, '2,5') = '2,5'", std::nullopt,
       "SELECT SUM(VALOR) FROM W WHERE VALOR < 2.5 OR NOME = '2.3.1' OR NVL(NOME, '2,5') = '2,5'"},
  };
  OnEachSession([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.sql);
      auto written = NewQuery(c.written);
      written->Open();
      const std::string expected = written->Fields(0)->AsString();
      auto q = NewQuery(c.sql);
      if (c.p) q->ParamByName("P").SetValue(*c.p);
      try {
        q->Open();
        EXPECT_EQ(q->Fields(0)->AsString(), expected);
      } catch (const rtl::EDBEngineError& e) {
        ADD_FAILURE() << e.Message() << " " << e.Details();
      }
    }
  });
}

}  // namespace
