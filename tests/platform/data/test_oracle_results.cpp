// What Oracle gives where PostgreSQL alone would differ, through the layer against the server: each
// row a statement, its parameter and what the first column shows (or the error it must raise).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class OracleResults : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec(
        "CREATE TEMP TABLE filtro_opcional (id numeric(10), nome varchar(20));"
        "INSERT INTO filtro_opcional VALUES (1, 'um'), (2, 'dois'), (3, 'tres');"
        "CREATE TEMP TABLE valores (id numeric(10), valor numeric(12,2), nome varchar(20), inteiro integer);"
        "INSERT INTO valores VALUES (1, 1.5, '1.500', 2), (2, 1500, 'mil e quinhentos', 1500), (3, 2.25, '2,25', 3)");
    NewQuery("BEGIN VELOR.SET_NLS_PARAMETERS; END;")->ExecSQL();
  }
};

// A number's text as the session writes it, as text cast to a number must be.
std::string ComVirgula(std::string n) {
  for (char& c : n)
    if (c == '.') c = ',';
  return n;
}

struct Case {
  const char* sql;
  std::optional<rtl::Variant> p;  // the value of :P (Null when set so), none when the text has no :P
  const char* shown;              // the first column's DisplayText; nullptr: the open must raise
  const char* format = "";        // the column's display format
  const char* error = "";         // part of the message it raises
  std::optional<rtl::Variant> n = std::nullopt;  // the value of :N, a text compared with a text column
};

TEST_F(OracleResults, StatementsGiveOracleResults) {
  const Case cases[] = {
      // A Null parameter has no type: Oracle fits it anywhere.
      {"SELECT NVL(:P, 0) + 1 X FROM DUAL", rtl::Variant::Null(), "1"},
      {"SELECT NVL(:P, 0) X FROM DUAL", rtl::Variant::Null(), "0"},
      {"SELECT NVL(:P, 'nada') X FROM DUAL", rtl::Variant::Null(), "nada"},
      {"SELECT COUNT(*) X FROM FILTRO_OPCIONAL WHERE (:P IS NULL OR ID = :P)", rtl::Variant::Null(), "3"},
      {"SELECT COUNT(*) X FROM FILTRO_OPCIONAL WHERE (:P IS NULL OR ID = :P)", rtl::Variant(2), "1"},
      // Numbers past a double's digits, read and shown exactly.
      {"SELECT CAST(12345678901234567890 AS NUMERIC(38,0)) X FROM DUAL", std::nullopt, "12345678901234567890"},
      {"SELECT CAST(123456789012345678901234567890 AS NUMERIC(38,0)) X FROM DUAL", std::nullopt,
       "123.456.789.012.345.678.901.234.567.890", "#,##0"},
      {"SELECT CAST(-1234567890123456789.125 AS NUMERIC(38,3)) X FROM DUAL", std::nullopt,
       "-1.234.567.890.123.456.789,13", "#,##0.00"},
      // A substring past the end is Null.
      {"SELECT NVL(SUBSTR('abc', 5), 'nada') X FROM DUAL", std::nullopt, "nada"},
      {"SELECT NVL(SUBSTR('abc', 2, 5), 'nada') X FROM DUAL", std::nullopt, "bc"},
      // Text in arithmetic is a number in the session's NLS form.
      {"SELECT '1,5' + 1 X FROM DUAL", std::nullopt, "2,5"},
      {"SELECT 10 - '2,5' * 2 X FROM DUAL", std::nullopt, "5"},
      {"SELECT :P + 1 X FROM DUAL", rtl::Variant("1,5"), "2,5"},
      // ... read as Oracle reads it under ',' and '.': one decimal comma, a sign, an exponent, blanks
      // around; the group separator or anything else is an invalid number, never another number.
      {"SELECT TO_NUMBER('1,5') X FROM DUAL", std::nullopt, "1,5"},
      {"SELECT TO_NUMBER(' -1,5E2 ') X FROM DUAL", std::nullopt, "-150"},
      {"SELECT TO_NUMBER(',5') + '5,' X FROM DUAL", std::nullopt, "5,5"},
      {"SELECT TO_NUMBER('1500') X FROM DUAL", std::nullopt, "1500"},
      {"SELECT NVL(TO_NUMBER(:P), 7) X FROM DUAL", rtl::Variant::Null(), "7"},
      {"SELECT '1.500' + 1 X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722: número inválido"},
      {"SELECT TO_NUMBER('1.500') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722: número inválido"},
      {"SELECT TO_NUMBER('1.5') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT :P + 1 X FROM DUAL", rtl::Variant("1.500"), nullptr, "", "ORA-01722"},
      {"SELECT :P * 2 X FROM DUAL", rtl::Variant("1.234,5"), nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER('1,2,3') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER(' ') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT MAX(NOME) * 1 X FROM FILTRO_OPCIONAL", std::nullopt, nullptr, "", "ORA-01722"},
      // Text compared with a number column is read as TO_NUMBER reads it, a literal or a bound string alike; a
      // number column never reads the group separator or the other decimal character as its own.
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1,5'", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = ' 1,50 '", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1500'", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1.500'", std::nullopt, nullptr, "", "ORA-01722: número inválido"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1.500,00'", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = 'dez'", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE '2,25' = VALOR", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR > '1,5' AND INTEIRO < '2,5E3'", std::nullopt, "2"},
      {"SELECT COUNT(*) X FROM VALORES WHERE INTEIRO = '2,0'", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE INTEIRO = '2,5'", std::nullopt, "0"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR IN ('1,5', '2,25', '7')", std::nullopt, "2"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR IN ('1,5', '1.500')", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR BETWEEN '1,4' AND '2,3'", std::nullopt, "2"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR BETWEEN '1.4' AND 2", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P", rtl::Variant("1,5"), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P", rtl::Variant("1.500"), nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P", rtl::Variant("dez"), nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR IN (:P, 1500)", rtl::Variant("2,25"), "2"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR BETWEEN :P AND 2", rtl::Variant("1.4"), nullptr, "", "ORA-01722"},
      // ... text compared with text stays text; numbers the layer binds are canonical and stay numbers.
      {"SELECT COUNT(*) X FROM VALORES WHERE NOME = '1.500'", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE NOME = :P", rtl::Variant("2,25"), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE NOME LIKE '1.5%' AND TO_CHAR(VALOR, 'FM0D00') = '1,50'", std::nullopt,
       "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P", rtl::Variant(1.5), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P", rtl::Variant("1500"), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = NVL(:P, 2.25)", rtl::Variant::Null(), "1"},
      {"SELECT TO_CHAR(TO_DATE('01.02.2026', 'DD.MM.YYYY'), 'DD/MM/YYYY') X FROM DUAL", std::nullopt, "01/02/2026"},
      {"SELECT TO_CHAR(TO_DATE('02/01/0001', 'DD/MM/YYYY') - 1, 'DD/MM/YYYY') X FROM DUAL", std::nullopt, "01/01/0001"},
      // ... in a statement the server cannot describe as written (a text or a parameter under IS [NOT] NULL has no type
      // there), with a typed literal beside it, and with a literal written against a key word.
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND 'a' IS NOT NULL", rtl::Variant("1,5"), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND 'a' IS NOT NULL", rtl::Variant("1.500"), nullptr, "",
       "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE (:P IS NULL OR ID = 1) AND VALOR = '1.5'", rtl::Variant::Null(), nullptr,
       "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE (:P IS NULL OR ID = 1) AND VALOR = '1,5'", rtl::Variant::Null(), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND DATE '2026-01-01' < SYSDATE", rtl::Variant("2,25"), "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND DATE '2026-01-01' < SYSDATE", rtl::Variant("2.25"), nullptr,
       "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '2.25' AND DATE '2026-01-01' < SYSDATE", std::nullopt, nullptr, "",
       "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = 10 OR'1,50'= VALOR", std::nullopt, "1"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = 10 OR'1.50'= VALOR", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = 10 OR(VALOR ='2.25')", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE NOME = E'1.500' OR NOME = '2,25'", std::nullopt, "2"},
      // ... whichever other placeholders the statement holds and however they are used.
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1.500' AND (:N IS NULL OR NOME = :N)", std::nullopt, nullptr, "",
       "ORA-01722", rtl::Variant::Null()},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1.500' AND (:N IS NULL OR NOME = :N)", std::nullopt, nullptr, "",
       "ORA-01722", rtl::Variant("1.500")},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = '1,5' AND (:N IS NULL OR NOME = :N)", std::nullopt, "1", "", "",
       rtl::Variant("1.500")},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND (:N IS NULL OR NOME = :N)", rtl::Variant("1.500"), nullptr,
       "", "ORA-01722", rtl::Variant::Null()},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR = :P AND (:N IS NULL OR NOME = :N)", rtl::Variant("1,5"), "1", "", "",
       rtl::Variant::Null()},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR > '1.500' AND (:N IS NULL OR NOME = :N)", std::nullopt, nullptr, "",
       "ORA-01722", rtl::Variant("Ana")},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR > '1,5' AND (:N IS NULL OR NOME <> :N)", std::nullopt, "2", "", "",
       rtl::Variant("Ana")},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR ='1.5'AND NOME IS NOT NULL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT COUNT(*) X FROM VALORES WHERE VALOR ='1,5'AND NOME IS NOT NULL", std::nullopt, "1"},
      // TO_NUMBER with a number model: G and D are the session's group and decimal characters, ',' and '.' are
      // themselves; leading digits and decimals may be left out, never more of either than the model has.
      {"SELECT TO_NUMBER('1.500', '9G999') X FROM DUAL", std::nullopt, "1500"},
      {"SELECT TO_NUMBER('1.500,25', '9G999D99') X FROM DUAL", std::nullopt, "1500,25"},
      {"SELECT TO_NUMBER('10,50', '99D99') X FROM DUAL", std::nullopt, "10,5"},
      {"SELECT TO_NUMBER('-1.234,5', '9G999D99') X FROM DUAL", std::nullopt, "-1234,5"},
      {"SELECT TO_NUMBER('0,00', '9D99') X FROM DUAL", std::nullopt, "0"},
      {"SELECT TO_NUMBER('5', '9G999D99') X FROM DUAL", std::nullopt, "5"},
      {"SELECT TO_NUMBER(' 1.500', 'FM9G999') X FROM DUAL", std::nullopt, "1500"},
      {"SELECT TO_NUMBER('1,500.25', '9,999.99') X FROM DUAL", std::nullopt, "1500,25"},
      {"SELECT NVL(TO_NUMBER(:P, '9G999'), 7) X FROM DUAL", rtl::Variant::Null(), "7"},
      {"SELECT TO_NUMBER('10.50', '99D99') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER('1,505', '9D99') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER('12.345', '9G999') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER('15.00', '9G999') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01722"},
      {"SELECT TO_NUMBER('1.500,25', '9G999.99') X FROM DUAL", std::nullopt, nullptr, "", "ORA-01481"},
      // What the layer cannot hold or the server cannot run is refused by name.
      {"SELECT TO_DATE('01/01/0001', 'DD/MM/YYYY') - 1 X FROM DUAL", std::nullopt, nullptr, "", "before 01/01/0001"},
      {"SELECT ID X FROM FILTRO_OPCIONAL START WITH ID = 1 CONNECT BY PRIOR ID = ID - 1", std::nullopt, nullptr, "",
       "CONNECT BY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    auto q = NewQuery(c.sql);
    if (c.p) q->ParamByName("P").SetValue(*c.p);
    if (c.n) q->ParamByName("N").SetValue(*c.n);
    if (!c.shown) {
      try {
        q->Open();
        ADD_FAILURE() << "opened";
      } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
      }
      continue;
    }
    q->Open();
    data::Field& f = *q->Fields(0);
    f.SetDisplayFormat(c.format);
    EXPECT_EQ(f.DisplayText(), c.shown);
  }
}

// Text written into a number column is read as TO_NUMBER reads it, in a statement of its own and inside the caller's
// transaction: stored as that number, or refused with nothing stored and the transaction going on.
TEST_F(OracleResults, TextWrittenIntoANumberColumnIsReadWithTheSessionsSeparators) {
  const struct {
    const char* sql;
    std::optional<rtl::Variant> p;
    const char* stored;  // valores' (valor, nome, inteiro) of row 9 afterwards; nullptr: refused with ORA-01722
    std::optional<rtl::Variant> n = std::nullopt;  // the value of :N, a text written or compared as text
  } cases[] = {
      {"INSERT INTO VALORES (ID, VALOR, NOME, INTEIRO) VALUES (9, '1,5', '1.500', '2,0')", std::nullopt,
       "1.50|1.500|2"},
      {"INSERT INTO VALORES (ID, VALOR) VALUES (9, '1.500')", std::nullopt, nullptr},
      {"INSERT INTO VALORES (ID, VALOR) VALUES (9, '1.500,00')", std::nullopt, nullptr},
      {"INSERT INTO VALORES (ID, VALOR, NOME) VALUES (9, :P, '2,25')", rtl::Variant("2,25"), "2.25|2,25|-"},
      {"INSERT INTO VALORES (ID, VALOR) VALUES (9, :P)", rtl::Variant("1.500"), nullptr},
      {"INSERT INTO VALORES (ID, VALOR) SELECT 9, :P FROM DUAL", rtl::Variant("7,5"), "7.50|-|-"},
      {"INSERT INTO VALORES (ID, VALOR) VALUES (9, :P)", rtl::Variant(1500.25), "1500.25|-|-"},
      {"UPDATE VALORES SET VALOR = '3,5', NOME = '3.5' WHERE ID = 9", std::nullopt, "3.50|3.5|-"},
      {"UPDATE VALORES SET VALOR = '3.5' WHERE ID = 9", std::nullopt, nullptr},
      {"UPDATE VALORES SET VALOR = :P WHERE ID = 9", rtl::Variant("4,75"), "4.75|-|-"},
      {"UPDATE VALORES SET INTEIRO = :P WHERE ID = 9", rtl::Variant("1.500"), nullptr},
      // ... where the server cannot describe the statement as written, or a typed literal stands beside the text.
      {"UPDATE VALORES SET VALOR = :P WHERE ID = 9 AND 'a' IS NOT NULL", rtl::Variant("1.500"), nullptr},
      {"UPDATE VALORES SET VALOR = :P WHERE ID = 9 AND 'a' IS NOT NULL", rtl::Variant("1,5"), "1.50|-|-"},
      {"UPDATE VALORES SET VALOR = '10.50' WHERE (:P IS NULL OR ID = 9)", rtl::Variant::Null(), nullptr},
      {"UPDATE VALORES SET VALOR = '10,5' WHERE (:P IS NULL OR ID = 9)", rtl::Variant::Null(), "10.50|-|-"},
      {"UPDATE VALORES SET VALOR = :P, NOME = 'b' WHERE ID = 9 AND DATE '2026-01-01' < SYSDATE", rtl::Variant("2.500"),
       nullptr},
      {"UPDATE VALORES SET VALOR = :P, NOME = 'b' WHERE ID = 9 AND DATE '2026-01-01' < SYSDATE", rtl::Variant("2,5"),
       "2.50|b|-"},
      {"UPDATE VALORES SET VALOR = 1 WHERE ID = 9 AND(VALOR ='0.00')", std::nullopt, nullptr},
      // ... whichever other placeholders the statement holds and however they are used, and with a key word written
      // against the literal's end.
      {"UPDATE VALORES SET VALOR = '1.500' WHERE ID = 9 AND (:N IS NULL OR NOME IS NULL OR NOME = :N)", std::nullopt,
       nullptr, rtl::Variant("Ana")},
      {"UPDATE VALORES SET VALOR = '1.500' WHERE ID = 9 AND (:N IS NULL OR NOME = :N)", std::nullopt, nullptr,
       rtl::Variant::Null()},
      {"UPDATE VALORES SET VALOR = '1,5' WHERE ID = 9 AND (:N IS NULL OR NOME = :N)", std::nullopt, "1.50|-|-",
       rtl::Variant::Null()},
      {"UPDATE VALORES SET VALOR = '1.500', NOME = :N WHERE ID = 9 AND :N IS NOT NULL", std::nullopt, nullptr,
       rtl::Variant("Ana")},
      {"UPDATE VALORES SET VALOR = '1,5', NOME = :N WHERE ID = 9 AND :N IS NOT NULL", std::nullopt, "1.50|Ana|-",
       rtl::Variant("Ana")},
      {"UPDATE VALORES SET VALOR = :P, NOME = :N WHERE ID = 9 AND :N IS NOT NULL", rtl::Variant("1.500"), nullptr,
       rtl::Variant("Ana")},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, :N, '1.500' FROM DUAL WHERE :N IS NOT NULL", std::nullopt,
       nullptr, rtl::Variant("Ana")},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, :N, '10.50' FROM DUAL WHERE :N IS NOT NULL", std::nullopt,
       nullptr, rtl::Variant("Ana")},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, :N, '10,5' FROM DUAL WHERE :N IS NOT NULL", std::nullopt,
       "10.50|Ana|-", rtl::Variant("Ana")},
      {"UPDATE VALORES SET VALOR ='1.500'WHERE ID = 9", std::nullopt, nullptr},
      {"UPDATE VALORES SET VALOR ='1,5'WHERE ID = 9", std::nullopt, "1.50|-|-"},
  };
  for (bool inTransaction : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(inTransaction ? "in a transaction: " : "") + c.sql);
      Exec("DELETE FROM valores WHERE id = 9");
      if (std::string(c.sql).rfind("UPDATE", 0) == 0) Exec("INSERT INTO valores (id, valor) VALUES (9, 0)");
      const std::string before = Scalar("SELECT count(*) || '|' || sum(valor) FROM valores");
      if (inTransaction) db->StartTransaction();
      auto q = NewQuery(c.sql);
      if (c.p) q->ParamByName("P").SetValue(*c.p);
      if (c.n) q->ParamByName("N").SetValue(*c.n);
      if (c.stored) {
        EXPECT_NO_THROW(q->ExecSQL());
      } else {
        try {
          q->ExecSQL();
          ADD_FAILURE() << "stored";
        } catch (const rtl::EDBEngineError& e) {
          EXPECT_EQ(e.Message(), "ORA-01722: número inválido");
        }
      }
      if (inTransaction) db->Commit();
      if (c.stored) {
        EXPECT_EQ(Scalar("SELECT coalesce(valor::text, '-') || '|' || coalesce(nome, '-') || '|' || "
                         "coalesce(inteiro::text, '-') FROM valores WHERE id = 9"),
                  c.stored);
      } else {
        EXPECT_EQ(Scalar("SELECT count(*) || '|' || sum(valor) FROM valores"), before) << "nothing stored";
      }
    }
  }
}

// An expression written twice with a literal in it (GROUP BY, HAVING, DISTINCT ... ORDER BY, in a subquery) reads the
// text meeting a number column as Oracle does, written or bound: under ',.' the '.' forms raise ORA-01722 and the ','
// forms are read. A statement whose texts the server still cannot place is refused with the layer's own words when a
// number text in it could be read with '.', and nothing of it runs.
TEST_F(OracleResults, TextBesideARepeatedLiteralIsReadWithTheSessionsSeparators) {
  const char* kPonto = "ORA-01722: número inválido";
  const struct {
    const char* sql;
    std::optional<rtl::Variant> p;
    const char* result;  // a write: valores' (valor, nome, inteiro) of row 9; a read: its first row's first column
    const char* error = nullptr;  // what it raises instead
  } cases[] = {
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, NVL(NOME, 'x'), :P FROM VALORES WHERE ID = 1 "
       "GROUP BY NVL(NOME, 'x')", rtl::Variant("1.500"), nullptr, kPonto},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, NVL(NOME, 'x'), :P FROM VALORES WHERE ID = 1 "
       "GROUP BY NVL(NOME, 'x')", rtl::Variant("1,5"), "1.50|1.500|-"},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, NVL(NOME, 'x'), '1.500' FROM VALORES WHERE ID = 1 "
       "GROUP BY NVL(NOME, 'x')", std::nullopt, nullptr, kPonto},
      {"INSERT INTO VALORES (ID, NOME, VALOR) SELECT 9, NVL(NOME, 'x'), '1,5' FROM VALORES WHERE ID = 1 "
       "GROUP BY NVL(NOME, 'x')", std::nullopt, "1.50|1.500|-"},
      {"UPDATE VALORES SET VALOR = '1.500' WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING NVL(NOME, 'x') = 'x')", std::nullopt, nullptr, kPonto},
      {"UPDATE VALORES SET VALOR = '1,5' WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING NVL(NOME, 'x') = 'x')", std::nullopt, "1.50|-|-"},
      {"UPDATE VALORES SET VALOR = :P WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING NVL(NOME, 'x') = 'x')", rtl::Variant("1.500"), nullptr, kPonto},
      {"UPDATE VALORES SET VALOR = :P WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING NVL(NOME, 'x') = 'x')", rtl::Variant("1,5"), "1.50|-|-"},
      // ... a number text in HAVING, and the expression written twice in a subquery.
      {"UPDATE VALORES SET VALOR = 3 WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING SUM(VALOR) < '0.5')", std::nullopt, nullptr, kPonto},
      {"UPDATE VALORES SET VALOR = 3 WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING SUM(VALOR) < '0,5')", std::nullopt, "3.00|-|-"},
      {"UPDATE VALORES SET VALOR = 3 WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING SUM(VALOR) < :P)", rtl::Variant("0,5"), "3.00|-|-"},
      {"UPDATE VALORES SET VALOR = 3 WHERE ID IN (SELECT MAX(ID) FROM VALORES GROUP BY NVL(NOME, 'x') "
       "HAVING SUM(VALOR) < :P)", rtl::Variant("0.5"), nullptr, kPonto},
      // Reads.
      {"SELECT COUNT(*) N, NVL(NOME, 'x') FROM VALORES WHERE VALOR = '1.50' GROUP BY NVL(NOME, 'x')", std::nullopt,
       nullptr, kPonto},
      {"SELECT COUNT(*) N, NVL(NOME, 'x') FROM VALORES WHERE VALOR = '1,5' GROUP BY NVL(NOME, 'x')", std::nullopt, "1"},
      {"SELECT COUNT(*) N, NVL(NOME, 'x') FROM VALORES WHERE VALOR = :P GROUP BY NVL(NOME, 'x')", rtl::Variant("1.50"),
       nullptr, kPonto},
      {"SELECT COUNT(*) N, NVL(NOME, 'x') FROM VALORES WHERE VALOR = :P GROUP BY NVL(NOME, 'x')", rtl::Variant("1,5"),
       "1"},
      {"SELECT DISTINCT NVL(NOME, 'x') FROM VALORES WHERE VALOR = '1.500' ORDER BY NVL(NOME, 'x')", std::nullopt,
       nullptr, kPonto},
      {"SELECT DISTINCT NVL(NOME, 'x') FROM VALORES WHERE VALOR = '1,5' ORDER BY NVL(NOME, 'x')", std::nullopt,
       "1.500"},
      {"SELECT DISTINCT NVL(NOME, 'x') FROM VALORES WHERE VALOR = :P ORDER BY NVL(NOME, 'x')", rtl::Variant("1.500"),
       nullptr, kPonto},
      {"SELECT DISTINCT NVL(NOME, 'x') FROM VALORES WHERE VALOR = :P ORDER BY NVL(NOME, 'x')", rtl::Variant("1,5"),
       "1.500"},
      {"SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM VALORES WHERE VALOR > '1.5' GROUP BY NVL(NOME, 'x')) S",
       std::nullopt, nullptr, kPonto},
      {"SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM VALORES WHERE VALOR > '1,5' GROUP BY NVL(NOME, 'x')) S",
       std::nullopt, "2"},
      {"SELECT COUNT(*) FROM (SELECT NVL(NOME, 'x') G FROM VALORES WHERE VALOR > :P GROUP BY NVL(NOME, 'x')) S",
       rtl::Variant("1,5"), "2"},
      // A number text written twice, once where it is text and once where it is a number: the server cannot place it.
      {"SELECT NVL(NOME, '2,25') FROM VALORES WHERE VALOR = '2,25' GROUP BY NVL(NOME, '2,25')", std::nullopt, nullptr,
       "O comando não foi executado: o banco de dados não pôde dizer se lê o texto \"2,25\" como número, e o leria com "
       "ponto como separador decimal."},
      {"SELECT NVL(NOME, '2.25') FROM VALORES WHERE VALOR <> '2.25' GROUP BY NVL(NOME, '2.25')", std::nullopt, nullptr,
       "O comando não foi executado: o banco de dados não pôde dizer se lê o texto \"2.25\" como número, e o leria com "
       "ponto como separador decimal."},
  };
  for (bool inTransaction : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(inTransaction ? "in a transaction: " : "") + c.sql + (c.p ? " / " + c.p->AsString() : ""));
      Exec("DELETE FROM valores WHERE id = 9");
      const bool write = std::string(c.sql).rfind("SELECT", 0) != 0;
      if (write && std::string(c.sql).rfind("UPDATE", 0) == 0) Exec("INSERT INTO valores (id, valor) VALUES (9, 0)");
      const std::string before = Scalar("SELECT count(*) || '|' || sum(valor) FROM valores");
      if (inTransaction) db->StartTransaction();
      auto q = NewQuery(c.sql);
      if (c.p) q->ParamByName("P").SetValue(*c.p);
      std::string shown;
      try {
        if (write) q->ExecSQL();
        else q->Open();
        if (!write) shown = q->Fields(0)->DisplayText();
        EXPECT_EQ(c.error, nullptr) << "ran";
      } catch (const rtl::EDBEngineError& e) {
        ASSERT_NE(c.error, nullptr) << e.Message() << " " << e.Details();
        EXPECT_EQ(e.Message(), c.error) << e.Details();
      }
      if (inTransaction) db->Commit();
      if (c.error) {
        EXPECT_EQ(Scalar("SELECT count(*) || '|' || sum(valor) FROM valores"), before) << "nothing stored";
      } else if (write) {
        EXPECT_EQ(Scalar("SELECT coalesce(valor::text, '-') || '|' || coalesce(nome, '-') || '|' || "
                         "coalesce(inteiro::text, '-') FROM valores WHERE id = 9"),
                  c.result);
      } else {
        EXPECT_EQ(shown, c.result);
      }
    }
  }
}

// Text from a record written into a number column by an update object is read as a statement of its own reads it, one
// record applied or many (sent together as one batch): stored as the number, or refused with nothing stored and the
// cache kept.
TEST_F(OracleResults, AnUpdateObjectReadsTextIntoANumberColumnWithTheSessionsSeparators) {
  Exec("CREATE TEMP TABLE nomes_valor (id int primary key, nome varchar(20), valor numeric(12,2));"
       "INSERT INTO nomes_valor SELECT g, 'n', 0 FROM generate_series(1, 20) g");
  const char* kPlain = "UPDATE NOMES_VALOR SET VALOR = :NOME WHERE ID = :OLD_ID";
  const char* kIsNotNull = "UPDATE NOMES_VALOR SET VALOR = :NOME WHERE ID = :OLD_ID AND 'a' IS NOT NULL";
  const char* kDate = "UPDATE NOMES_VALOR SET VALOR = :NOME WHERE ID = :OLD_ID AND DATE '2026-01-01' < SYSDATE";
  const struct {
    const char* modify;
    int records;       // the first records changed: enough of them go to the server together
    const char* name;  // written to each of them and from there into VALOR
    const char* last;  // the last one's, when it differs
    const char* sum;   // of VALOR afterwards; nullptr: refused with ORA-01722
  } cases[] = {
      {kPlain, 1, "2,5", nullptr, "2.50"},
      {kPlain, 1, "2.500", nullptr, nullptr},
      {kIsNotNull, 1, "2,5", nullptr, "2.50"},
      {kIsNotNull, 1, "2.500", nullptr, nullptr},
      {kDate, 1, "2.500", nullptr, nullptr},
      {kPlain, 20, "2,5", nullptr, "50.00"},
      {kPlain, 20, "2,5", "-0,25", "47.25"},
      {kPlain, 20, "2.500", nullptr, nullptr},
      {kPlain, 20, "2,5", "1.500", nullptr},
      {kIsNotNull, 20, "2,5", nullptr, "50.00"},
      {kIsNotNull, 20, "2.500", nullptr, nullptr},
      {kDate, 20, "2,5", nullptr, "50.00"},
      {kDate, 20, "2.500", nullptr, nullptr},
  };
  const char* kSum = "SELECT sum(valor) FROM nomes_valor";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.modify) + ", " + std::to_string(c.records) + " x " + c.name + " " +
                 (c.last ? c.last : ""));
    Exec("UPDATE nomes_valor SET nome = 'n', valor = 0");
    data::UpdateSQL upd(nullptr);
    upd.ModifySQL().SetText(c.modify);
    auto q = NewQuery("SELECT ID, NOME, VALOR FROM NOMES_VALOR ORDER BY ID");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(&upd);
    q->Open();
    for (int i = 1; i <= c.records; ++i) {
      q->Edit();
      q->FieldByName("NOME").SetAsString(i == c.records && c.last ? c.last : c.name);
      q->Post();
      q->Next();
    }
    if (c.sum) {
      EXPECT_NO_THROW(q->ApplyUpdates());
      EXPECT_EQ(Scalar(kSum), c.sum);
      continue;
    }
    try {
      q->ApplyUpdates();
      ADD_FAILURE() << "applied";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.Message(), "ORA-01722: número inválido");
    }
    EXPECT_EQ(Scalar(kSum), "0.00") << "nothing stored";
    EXPECT_TRUE(q->UpdatesPending()) << "the cache kept for another try";
  }
}

// A number read and passed on through Value() reaches the server with every digit, both ways.
TEST_F(OracleResults, LongNumbersPassOnThroughValueExactly) {
  const struct {
    const char* n;
    const char* type;
  } numbers[] = {
      {"12345678901234567890", "NUMERIC"},
      {"-98765432109876543210987654321", "NUMERIC"},
      {"123456789012345678901.25", "NUMERIC"},
      // Fractions with more digits than a double keeps, from an expression and from a column of
      // declared scale (whose digits are stored ones, not a division's tail).
      {"1234567890.123456789", "NUMERIC"},
      {"-0.12345678901234567", "NUMERIC(20,17)"},
      {"98765432.1234567891", "NUMERIC(38,10)"},
  };
  for (const auto& [n, type] : numbers) {
    SCOPED_TRACE(n);
    auto read = NewQuery(std::string("SELECT CAST(") + n + " AS " + type + ") N FROM DUAL");
    read->Open();
    auto back = NewQuery("SELECT CASE WHEN :N = CAST(:T AS NUMERIC) THEN 'igual' ELSE 'outro' END X FROM DUAL");
    back->ParamByName("N").SetValue(read->FieldByName("N").Value());
    back->ParamByName("T").SetAsString(ComVirgula(n));
    back->Open();
    EXPECT_EQ(back->FieldByName("X").AsString(), "igual");
    EXPECT_EQ(*read->FieldByName("N").Value().ToWireText(), n);
  }
  // A number a double holds stays one (the kind the code dispatches on).
  auto plain = NewQuery("SELECT CAST(1234.5 AS NUMERIC(20,6)) A, CAST(0.1 AS NUMERIC) B, 1/3 C FROM DUAL");
  plain->Open();
  for (const char* name : {"A", "B", "C"}) EXPECT_EQ(plain->FieldByName(name).Value().Type(), rtl::VarType::Double) << name;
  // Asked for a kind that cannot hold it, the number raises instead of becoming another.
  auto q = NewQuery("SELECT CAST(123456789012345678901234567890 AS NUMERIC(38,0)) N FROM DUAL");
  q->Open();
  EXPECT_THROW(q->FieldByName("N").Value().AsInt64(), rtl::EVariantError);
  EXPECT_THROW(q->FieldByName("N").Value().AsCurrency(), rtl::EVariantError);
}

// Typed into a number field, the digits a double cannot carry reach Value() and the server whole.
TEST_F(OracleResults, ANumberTypedWithManyDigitsKeepsThemInValue) {
  Exec("CREATE TEMP TABLE valor_longo (id numeric(10), valor numeric(38,10));"
       "INSERT INTO valor_longo VALUES (1, 0)");
  const struct {
    const char* typed;
    const char* wire;
  } cases[] = {
      {"1234567890,123456789", "1234567890.123456789"},
      {"123456789012345678901234", "123456789012345678901234"},
      {"1.234.567.890.123,4567", "1234567890123.4567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto q = NewQuery("SELECT ID, VALOR FROM VALOR_LONGO WHERE ID = 1");
    q->SetCachedUpdates(true);
    q->Open();
    q->Edit();
    q->FieldByName("VALOR").SetAsString(c.typed);
    EXPECT_EQ(*q->FieldByName("VALOR").Value().ToWireText(), c.wire);
    auto upd = NewQuery("UPDATE VALOR_LONGO SET VALOR = :V WHERE ID = 1");
    upd->ParamByName("V").SetValue(q->FieldByName("VALOR").Value());
    upd->ExecSQL();
    q->Cancel();
    auto back = NewQuery("SELECT CASE WHEN VALOR = CAST(:T AS NUMERIC) THEN 'igual' ELSE 'outro' END X FROM VALOR_LONGO");
    back->ParamByName("T").SetAsString(ComVirgula(c.wire));
    back->Open();
    EXPECT_EQ(back->FieldByName("X").AsString(), "igual");
  }
}

}  // namespace
