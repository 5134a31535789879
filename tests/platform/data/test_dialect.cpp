// The Oracle dialect adapter: what ScanParams and Translate make of the system's texts, and that
// the result runs on the server with the values bound as untyped text.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data/OracleDialect.h"
#include "tests/support/TestDb.h"

namespace {

using data::PackageRegistry;
using data::ParamScan;
using data::PgStatement;
using data::Translation;

// Stands for a database NULL in the text results, since libpq gives an empty string for NULL as
// well as for empty text.
constexpr const char* kNull = "<null>";

// One expected statement, reduced to its text and parameter order so that a failed comparison
// stays readable. Secret values are left out; the tests for SET ROLE check them directly.
struct Stmt {
  std::string sql;
  // The entry at position 0 belongs to $1, and its value is an index into the scanned names. {1,
  // 0} sends the second name as $1 and the first as $2.
  std::vector<int> params = {};
  bool operator==(const Stmt&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it to print a Stmt in a
// failed comparison, instead of its raw bytes.
void PrintTo(const Stmt& s, std::ostream* os) {
  *os << '"' << s.sql << "\" params {";
  for (int p : s.params) *os << ' ' << p;
  *os << " }";
}

// One text with what is expected of it at three stages: the scan, the translation and, with a
// server, the result. The later fields have defaults, so a case that needs no server can stop
// after pg.
struct Case {
  std::string oracle;
  std::vector<std::string> names;  // ScanParams
  std::vector<Stmt> pg;            // Translate
  // On the server (cases run in order on one connection): the values by parameter name index,
  // and the first row of the last statement's result ("<null>" for NULL); empty: not checked.
  std::vector<std::string> values = {};
  std::vector<std::string> row = {};
};

std::vector<Stmt> Statements(const Translation& t) {
  std::vector<Stmt> out;
  for (const PgStatement& s : t.statements) out.push_back({s.sql, s.params});
  return out;
}

PackageRegistry PackagesOf(PGconn* conn) {
  PackageRegistry reg;
  PGresult* r = PQexec(conn, std::string(PackageRegistry::LoadQuery()).c_str());
  EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  // The two columns are schema and package name. After a failed query PQntuples is 0, so the
  // registry comes back empty and the expectation above reports why.
  for (int i = 0; i < PQntuples(r); ++i) reg.Add(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
  PQclear(r);
  return reg;
}

// Packages as the fixture server has them, for the cases that need no server.
PackageRegistry FixturePackages() {
  // Names go in here in either letter case; the lookups ignore case, so velor and VELOR are the
  // same schema.
  PackageRegistry reg;
  reg.Add("velor", "pkg_velor");
  reg.Add("VELOR", "PKG_ERRO");
  reg.Add("velor_fin", "pkg_titulo_pagar");
  return reg;
}

// The result of running a whole translation. When ok is false, error holds either the translator's
// refusal, with an empty sqlstate, or the report from libpq.
struct Outcome {
  bool ok = true;
  std::string error;                   // the whole error report of a failed statement
  std::string sqlstate;
  std::vector<std::string> row;        // first row of the last statement
  std::vector<std::string> columns;    // its column names
};

// Runs a translation as the database layer does: statement by statement, parameters and carried
// values bound as untyped text.
Outcome RunTranslation(PGconn* conn, const Translation& t, const std::vector<std::string>& values) {
  Outcome out;
  if (!t.unsupported.empty()) {
    out.ok = false;
    out.error = t.unsupported;
    return out;
  }
  for (const PgStatement& s : t.statements) {
    // The pointers refer to the caller's values and the statement's own secrets, so both have to
    // stay alive until PQexecParams returns.
    std::vector<const char*> bound;
    // A parameter without a supplied value is sent as NULL. With params {0, 2} and four values, $1
    // gets the first value and $2 the third.
    for (int p : s.params) bound.push_back(static_cast<size_t>(p) < values.size() ? values[p].c_str() : nullptr);
    // Secrets are bound after the parameters, so the translator has to number their placeholders
    // the same way: in a statement without parameters the password is $1.
    for (const std::string& v : s.secretValues) bound.push_back(v.c_str());
    // No type list is passed, so the server infers the types from the context, and the final 0
    // asks for results as text.
    PGresult* r = PQexecParams(conn, s.sql.c_str(), static_cast<int>(bound.size()), nullptr, bound.data(),
                               nullptr, nullptr, 0);
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      out.ok = false;
      out.error = PQresultErrorMessage(r);
      // The field is null when the error did not come from the server, for example after a lost
      // connection.
      const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      out.sqlstate = state ? state : "";
      PQclear(r);
      return out;
    }
    // Emptied for every statement, so what remains at the end belongs to the last one. A DELETE at
    // the end has no columns and leaves both lists empty.
    out.row.clear();
    out.columns.clear();
    for (int c = 0; c < PQnfields(r); ++c) {
      out.columns.push_back(PQfname(r, c));
      // Column names are kept even when there is no row. PQgetvalue gives an empty string for
      // NULL, so PQgetisnull has to be asked first.
      if (PQntuples(r) > 0) out.row.push_back(PQgetisnull(r, 0, c) ? kNull : PQgetvalue(r, 0, c));
    }
    PQclear(r);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// The system's texts, translated and run

const std::vector<Case>& ServerCases() {
  // The order matters, since later cases read what earlier ones left on the connection.
  // SET_EMPRESA is called with 7 and Get_Empresa then returns 7; setval stores 41, so NEXTVAL
  // gives 42 and CurrVal repeats 42; the BANCO row inserted once serves the SELECTs that follow.
  // The scratch table is emptied by the DELETE for CHAVE 10 before count(*) expects 0. Moving or
  // removing one of these can break cases further down.
  static const std::vector<Case> cases = {
      // Rights query: parameterless package functions inside NVL, DUAL from orafce.
      {"SELECT NVL(velor.pkg_velor.get_NO_INSERT,0) NO_INSERT, NVL(velor.pkg_velor.get_NO_UPDATE,0) NO_UPDATE, "
       "NVL(velor.pkg_velor.get_NO_DELETE,0) NO_DELETE from DUAL",
       {},
       {{"SELECT NVL(velor__pkg_velor.get_no_insert(),0) NO_INSERT, NVL(velor__pkg_velor.get_no_update(),0) "
         "NO_UPDATE, NVL(velor__pkg_velor.get_no_delete(),0) NO_DELETE from DUAL"}},
       {},
       {"0", "0", "0"}},
      // Blocks of the connection's start.
      {"BEGIN VELOR.SET_NLS_PARAMETERS; END;", {}, {{"CALL VELOR.SET_NLS_PARAMETERS()"}}},
      {"BEGIN VELOR.PKG_VELOR.SET_EMPRESA(:empresa); END;",
       {"empresa"},
       {{"CALL velor__pkg_velor.set_empresa($1)", {0}}},
       {"7"}},
      {"select VELOR.PKG_VELOR.Get_Empresa EMPRESA from dual",
       {},
       {{"select velor__pkg_velor.get_empresa() EMPRESA from dual"}},
       {},
       {"7"}},
      {"select velor.pkg_erro.mensagem_erro(:1) mensagem from dual",
       {"1"},
       {{"select velor__pkg_erro.mensagem_erro($1) mensagem from dual", {0}}},
       {"falhou"},
       {"Erro: falhou"}},
      // Session scratch table: insert, DELETE without FROM, the same name in another case.
      {"INSERT INTO VELOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (:CHAVE, :DADOS, 'a:b')",
       {"CHAVE", "DADOS"},
       {{"INSERT INTO VELOR.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES ($1, $2, 'a:b')", {0, 1}}},
       {"10", "1.5"}},
      {"SELECT NUMERO, CARACTER FROM VELOR.CLAUSULA_IN WHERE CHAVE = :chave AND CHAVE = :CHAVE",
       {"chave"},
       {{"SELECT NUMERO, CARACTER FROM VELOR.CLAUSULA_IN WHERE CHAVE = $1 AND CHAVE = $1", {0}}},
       {"10"},
       {"1.5", "a:b"}},
      {"DELETE VELOR.CLAUSULA_IN WHERE CHAVE = :Chave",
       {"Chave"},
       {{"DELETE FROM VELOR.CLAUSULA_IN WHERE CHAVE = $1", {0}}},
       {"10"}},
      {"select count(*) from velor.clausula_in", {}, {{"select count(*) from velor.clausula_in"}}, {}, {"0"}},
      // A block of several statements: each numbers its own parameters.
      {"BEGIN  VELOR.PKG_VELOR.SET_EMPRESA(:E);  DELETE VELOR.CLAUSULA_IN WHERE CHAVE = :K AND NUMERO = :E;END;",
       {"E", "K"},
       {{"CALL velor__pkg_velor.set_empresa($1)", {0}},
        {"DELETE FROM VELOR.CLAUSULA_IN WHERE CHAVE = $1 AND NUMERO = $2", {1, 0}}},
       {"3", "0"}},
      {"BEGIN NULL; END;", {}, {}},
      // Sequences, qualified as the system writes them.
      {"SELECT setval('velor_fin.seq_titulo_pagar', 41) FROM DUAL",
       {},
       {{"SELECT setval('velor_fin.seq_titulo_pagar', 41) FROM DUAL"}}},
      {"SELECT VELOR_FIN.SEQ_TITULO_PAGAR.NEXTVAL SEQUENCIAL FROM DUAL",
       {},
       {{"SELECT nextval('velor_fin.seq_titulo_pagar') SEQUENCIAL FROM DUAL"}},
       {},
       {"42"}},
      {"SELECT velor_fin.\"SEQ_TITULO_PAGAR\".CurrVal FROM DUAL",
       {},
       {{"SELECT currval('velor_fin.seq_titulo_pagar') FROM DUAL"}},
       {},
       {"42"}},
      // Subqueries in FROM: PostgreSQL 15 wants an alias.
      {"INSERT INTO VELOR_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:1, :2)",
       {"1", "2"},
       {{"INSERT INTO VELOR_FIN.BANCO (CODIGO_BANCO, NOME) VALUES ($1, $2)", {0, 1}}},
       {"341", "ITAU"}},
      {"SELECT * FROM (SELECT CODIGO_BANCO, NOME FROM VELOR_FIN.BANCO)",
       {},
       {{"SELECT * FROM (SELECT CODIGO_BANCO, NOME FROM VELOR_FIN.BANCO) sq1"}},
       {},
       {"341", "ITAU"}},
      {"select /*PRG #4043*/ * from( select NOME from VELOR_FIN.BANCO ) WHERE NOME LIKE 'IT%' ORDER BY 1",
       {},
       {{"select * from( select NOME from VELOR_FIN.BANCO ) sq1 WHERE NOME LIKE 'IT%' ORDER BY 1"}},
       {},
       {"ITAU"}},
      {"SELECT B.NOME, X.N FROM VELOR_FIN.BANCO B, (SELECT COUNT(*) N FROM DUAL), (SELECT 2 M FROM DUAL) X2 "
       "CROSS JOIN (SELECT 1 N FROM DUAL) X",
       {},
       {{"SELECT B.NOME, X.N FROM VELOR_FIN.BANCO B, (SELECT COUNT(*) N FROM DUAL) sq1, (SELECT 2 M FROM DUAL) X2 "
         "CROSS JOIN (SELECT 1 N FROM DUAL) X"}},
       {},
       {"ITAU", "1"}},
      // Parentheses that are not a table reference get no alias.
      {"SELECT EXTRACT(YEAR FROM (SELECT SYSDATE FROM DUAL)) - EXTRACT(YEAR FROM SYSDATE) FROM DUAL "
       "WHERE 1 IN (SELECT 1 FROM DUAL)",
       {},
       {{"SELECT EXTRACT(YEAR FROM (SELECT compat.sysdate() FROM DUAL)) - EXTRACT(YEAR FROM compat.sysdate()) "
         "FROM DUAL WHERE 1 IN (SELECT 1 FROM DUAL)"}},
       {},
       {"0"}},
      // Quoted upper-case names are Oracle's folded names.
      {"SELECT CODIGO_BANCO \"CODIGO\", NOME \"Nome do Banco\" FROM VELOR_FIN.BANCO ORDER BY \"CODIGO_BANCO\"",
       {},
       {{"SELECT CODIGO_BANCO codigo, NOME \"Nome do Banco\" FROM VELOR_FIN.BANCO ORDER BY codigo_banco"}},
       {},
       {"341", "ITAU"}},
      {"SELECT \"VELOR_FIN\".\"BANCO\".\"NOME\" \"ORDER\" FROM \"VELOR_FIN\".\"BANCO\"",
       {},
       {{"SELECT velor_fin.banco.nome \"order\" FROM velor_fin.banco"}},
       {},
       {"ITAU"}},
      // Switched-off and switched-on criteria fragments.
      {"SELECT 1 FROM DUAL WHERE 1=1 /*CRITERIO-00(R) AND X = ::X CRITERIO-00(R)*/",
       {},
       {{"SELECT 1 FROM DUAL WHERE 1=1"}},
       {},
       {"1"}},
      {"SELECT 1 FROM DUAL WHERE 1=1 /*CRITERIO-00(I)*/ AND 1 = :X /*CRITERIO-00(F)*/",
       {"X"},
       {{"SELECT 1 FROM DUAL WHERE 1=1 AND 1 = $1", {0}}},
       {"1"},
       {"1"}},
      // A parameter the engine finds in a comment is a parameter of the query, but not sent.
      {"SELECT :A FROM DUAL /* :B */ WHERE 2 = :C -- :D\n",
       {"A", "B", "C", "D"},
       {{"SELECT $1 FROM DUAL WHERE 2 = $2", {0, 2}}},
       {"a", "b", "2", "d"},
       {"a"}},
      // Literals and quoted names hide colons, comment marks and quotes.
      {"SELECT ':x', '--', '/*', 'it''s', 'a::b', \"Data:Hora\".X FROM (SELECT 1 X FROM DUAL) \"Data:Hora\"",
       {},
       {{"SELECT ':x', '--', '/*', 'it''s', 'a::b', \"Data:Hora\".X FROM (SELECT 1 X FROM DUAL) \"Data:Hora\""}},
       {},
       {":x", "--", "/*", "it's", "a::b", "1"}},
      // Oracle's comments do not nest: the first "*/" ends one.
      {"SELECT 3 /* /* nested? */ + 1 /* */ FROM DUAL", {}, {{"SELECT 3 + 1 FROM DUAL"}}, {}, {"4"}},
      {"SELECT 5/*a*/-/*b*/2 FROM DUAL", {}, {{"SELECT 5 - 2 FROM DUAL"}}, {}, {"3"}},
      {"SELECT /* it's */ :P FROM DUAL", {"P"}, {{"SELECT $1 FROM DUAL", {0}}}, {"p"}, {"p"}},
      // An escaped colon reaches the server as one colon.
      {"SELECT '5'::::integer + 1, TO_CHAR(TO_DATE('2024-12-15 10:30', 'YYYY-MM-DD HH24:MI'), 'HH24:MI') FROM DUAL",
       {},
       {{"SELECT '5'::integer + 1, TO_CHAR(TO_DATE('2024-12-15 10:30', 'YYYY-MM-DD HH24:MI'), 'HH24:MI') FROM DUAL"}},
       {},
       {"6", "10:30"}},
      // Oracle operators.
      {"SELECT 1 FROM DUAL WHERE 1 ^= 2 MINUS SELECT 2 FROM DUAL",
       {},
       {{"SELECT 1 FROM DUAL WHERE 1 <> 2 EXCEPT SELECT 2 FROM DUAL"}},
       {},
       {"1"}},
      // Oracle's functions come from orafce through the search path.
      // (DECODE and NVL over an untyped NULL or parameter are ambiguous for orafce: such texts cast.)
      {"SELECT DECODE(DUMMY, 'X', 'Aprovado', 'N', 'Pendente', '?'), SUBSTR(:V, 2, 3), NVL(CAST(NULL AS VARCHAR(9)), 'x') FROM DUAL",
       {"V"},
       {{"SELECT DECODE(DUMMY, 'X', 'Aprovado', 'N', 'Pendente', '?'), SUBSTR($1, 2, 3), NVL(CAST(NULL AS VARCHAR(9)), 'x') FROM DUAL",
         {0}}},
       {"abcdef"},
       {"Aprovado", "bcd", "x"}},
      {"select 'X' dummy from velor.dual", {}, {{"select 'X' dummy from velor.dual"}}, {}, {"X"}},
      // Pseudo-columns.
      {"SELECT USER \"USER\", UID CODIGO_USER FROM DUAL",
       {},
       {{"SELECT compat.login_user() \"user\", compat.login_uid() CODIGO_USER FROM DUAL"}},
       {},
       {"VELOR_APP", "*"}},
      {"SELECT NVL(UID, 0) - UID FROM DUAL", {}, {{"SELECT NVL(compat.login_uid(), 0) - compat.login_uid() FROM DUAL"}},
       {}, {"0"}},
      {"SELECT TRUNC(SYSDATE) - TRUNC(SYSDATE - 1) FROM DUAL",
       {},
       {{"SELECT TRUNC(compat.sysdate()) - TRUNC(compat.sysdate() - 1) FROM DUAL"}}},
  };
  return cases;
}

class DialectServer : public testsupport::DbTest {
 protected:
  // Takes a text through the full path: scan, translate with the server's packages, then execute.
  // Parameters beyond the given values are sent as NULL, unlike in the table-driven tests, which
  // fill them with empty text.
  Outcome RunOracle(const std::string& oracle, const std::vector<std::string>& values = {}) {
    return RunTranslation(conn, data::Translate(data::ScanParams(oracle), packages_), values);
  }
  void SetUp() override {
    DbTest::SetUp();
    packages_ = PackagesOf(conn);
  }
  PackageRegistry packages_;
};

TEST_F(DialectServer, SystemTextsTranslateAndRun) {
  for (const Case& c : ServerCases()) {
    SCOPED_TRACE(c.oracle);
    ParamScan scan = data::ScanParams(c.oracle);
    // The names are checked first, as the parameter indexes in the expected statements refer to
    // this list. A parameter in a comment counts here: the text with :A, :B, :C and :D gives four
    // names, yet its statement binds just the indexes 0 and 2.
    EXPECT_EQ(scan.names, c.names);
    Translation t = data::Translate(scan, packages_);
    EXPECT_EQ(Statements(t), c.pg);
    std::vector<std::string> values = c.values;
    // Gives each name a value, with empty text where the case lists none; without it
    // RunTranslation would bind NULL.
    values.resize(scan.names.size(), "");
    Outcome o = RunTranslation(conn, t, values);
    // Stops at the first failing case, since the cases after it may depend on what it should have
    // left behind.
    ASSERT_TRUE(o.ok) << o.error;
    if (c.row.empty()) continue;
    ASSERT_EQ(o.row.size(), c.row.size());
    for (size_t i = 0; i < c.row.size(); ++i) {
      // An asterisk accepts any value but NULL and empty text, for a result that the test can't
      // know beforehand, such as UID.
      if (c.row[i] == "*")
        EXPECT_FALSE(o.row[i].empty() || o.row[i] == kNull) << "column " << i;
      else
        EXPECT_EQ(o.row[i], c.row[i]) << "column " << i;
    }
  }
}

// What Oracle gives under the module's settings, for the forms the title and DDA queries use and an
// Oracle developer writes. Run in order on one connection, on the tables made here.
TEST_F(DialectServer, OracleFormsGiveOraclesResults) {
  // The results below depend on the session settings made here, for example 1.234,50 with a point
  // for thousands and a comma for decimals.
  testsupport::Exec(conn, std::string(data::SessionSetup()));
  testsupport::Exec(conn, "CALL velor.set_nls_parameters()");
  // In tb, ID 1 has both types, ID 2 has only B and ID 3 has no row, which gives the outer joins a
  // full match, a partial match and none. OBS is NOT NULL, so that storing '' as NULL can be seen
  // to fail.
  testsupport::Exec(conn,
                    "CREATE TEMP TABLE tt (id integer, nome varchar(20), data timestamp(0), valor numeric(12,2));"
                    "CREATE TEMP TABLE tb (id integer, tipo varchar(1), obs varchar(20) NOT NULL);"
                    "INSERT INTO tt VALUES (1, 'João', '2024-06-10', 10), (2, 'MARIA', '2024-06-20', 20),"
                    " (3, 'ação', '2024-06-30', 30);"
                    "INSERT INTO tb VALUES (1, 'A', 'um'), (1, 'B', 'dois'), (2, 'B', 'tres')");
  // Unlike Case it holds no translated text, so the translator is free to rewrite these forms in
  // another way as long as the result on the server stays the same.
  struct Form {
    std::string oracle;
    std::vector<std::string> row;  // first row; for a failure: a part of the message
    std::vector<std::string> values = {};
    bool fails = false;
  };
  // Worked results: the first join counts 3, since ID 1 meets its A row while 2 and 3 get an empty
  // one; as a plain WHERE condition, TIPO = 'A' would leave 1. ROWNUM < :N with 3 keeps 2 rows.
  // From 15/06 to 20/06 18:00 is 5 days and 18/24, so 5.75. The dates in tt lie 21, 11 and 1 days
  // before 01/07, so one is more than 15 days away. RR reads year 23 as 2023 and 73 as 1973.
  const Form forms[] = {
      // Outer joins marked (+): a condition on the outer table's constant, chains, inline views.
      {"SELECT COUNT(*) FROM tt A, tb B WHERE A.ID = B.ID(+) AND B.TIPO(+) = 'A'", {"3"}},
      {"SELECT A.ID, NVL(B.OBS, '-') FROM tt A, tb B WHERE B.ID (+) = A.ID AND B.TIPO (+) = 'B' AND A.ID = 3",
       {"3", "-"}},
      {"SELECT A.ID, NVL(C.NOME, 'nenhum') FROM tt C, tb B, tt A WHERE A.ID = B.ID(+) AND C.ID(+) = B.ID "
       "AND A.ID = 3",
       {"3", "nenhum"}},
      {"SELECT A.ID, V.N FROM tt A, (SELECT ID, COUNT(*) N FROM tb GROUP BY ID) V "
       "WHERE A.ID = V.ID(+) AND A.ID BETWEEN 2 AND 3 AND V.N IS NULL",
       {"3", kNull}},
      {"SELECT COUNT(*) FROM tt A, tb B WHERE A.ID = B.ID(+) AND B.ID IS NULL", {"1"}},
      // The shape of the title list: a grouped UNION ALL view, joins on joined tables, DECODE of four
      // pairs, parameters in the conditions, criteria fragments.
      {"SELECT T.ID, DECODE(NVL(B.TIPO, 'N'), 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') "
       "SITUACAO, OV.N, NVL(X.OBS, '?') FROM tt T, tb B, tb X, "
       "(SELECT ID, COUNT(*) N FROM (SELECT ID FROM tb WHERE TIPO = 'A' UNION ALL SELECT ID FROM tb WHERE TIPO = 'B') "
       "GROUP BY ID) OV WHERE T.ID = OV.ID(+) AND B.ID(+) = T.ID AND B.TIPO(+) = 'A' AND X.ID(+) = B.ID "
       "AND X.TIPO(+) = :TIPO /*CRITERIO-01(I)*/ AND T.ID = :CHAVE /*CRITERIO-01(F)*/",
       {"2", "Pendente", "1", "?"},
       {"B", "2"}},
      // ROWNUM.
      {"SELECT COUNT(*) FROM (SELECT ID FROM tt WHERE ROWNUM <= 2)", {"2"}},
      {"SELECT COUNT(*) FROM (SELECT ID FROM tt WHERE ID > 0 AND ROWNUM < :N)", {"2"}, {"3"}},
      {"SELECT ROWNUM, ID FROM (SELECT ID FROM tt ORDER BY ID DESC) WHERE ROWNUM = 1", {"1", "3"}},
      {"SELECT ID FROM tt WHERE ROWNUM <= 2 ORDER BY ID", {"ROWNUM in a query with ORDER BY"}, {}, true},
      {"SELECT ID FROM tt WHERE ROWNUM > 2", {"ROWNUM is carried only as"}, {}, true},
      {"SELECT COUNT(ROWID) FROM tt", {"3"}},
      // DECODE of any arity; NULL matches NULL.
      {"SELECT DECODE(3, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 'z'), DECODE(9, 1, 'a', 2, 'b', 3, 'c', 4, 'd') "
       "FROM DUAL",
       {"c", kNull}},
      {"SELECT DECODE(NULL, NULL, 'a', 'b'), DECODE(2.5, NULL, 0, 2.5) FROM DUAL", {"a", "2.5"}},
      // A Null value, of a column or a parameter, matches NULL and '' alike (Oracle's '' is NULL).
      {"SELECT DECODE(B.TIPO, NULL, 'nulo', 'outro'), DECODE(B.TIPO, '', 'nulo', 'outro'), DECODE(A.NOME, '', 'nulo', A.NOME), "
       "DECODE(B.OBS, 'x', 1, '', 2, 3) FROM tt A LEFT JOIN tb B ON B.ID = A.ID WHERE A.ID = 3",
       {"nulo", "nulo", "ação", "2"}},
      // MINUS.
      {"SELECT COUNT(*) FROM (SELECT ID FROM tt MINUS SELECT ID FROM tb)", {"1"}},
      // Numbers divide as Oracle's.
      {"SELECT 7/2, COUNT(*)/2, :P/2, 1/4 FROM tt", {"3.5", "1.5", "3.5", "0.25"}, {"7"}},
      // Dates: DATE - DATE in days, DATE +/- a fraction of a day, RR years.
      {"SELECT CASE WHEN SYSDATE - (SYSDATE - 1/24) = 1/24 THEN 'ok' END, TO_CHAR(TRUNC(SYSDATE) + 1/2, 'HH24:MI'), "
       "TO_DATE('20/06/2024 18:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('15/06/2024', 'DD/MM/YYYY') FROM DUAL",
       {"ok", "12:00", "5.75"}},
      {"SELECT COUNT(*) FROM tt WHERE TO_DATE('01/07/2024', 'DD/MM/YYYY') - DATA > 15", {"1"}},
      {"SELECT TRUNC(DATA) - TRUNC(DATA - 3), TO_CHAR(TO_DATE('15/06/23', 'DD/MM/RR'), 'DD/MM/YYYY'), "
       "TO_CHAR(TO_DATE('15/06/73', 'DD/MM/RR'), 'YYYY') FROM tt WHERE ID = 1",
       {"3", "15/06/2023", "1973"}},
      // '' is NULL.
      {"SELECT NVL2(CASE WHEN '' IS NULL THEN 1 END, 'null', 'text'), NVL(TRIM('  '), 'x'), NVL('', 'x'), "
       "NVL(NULL, NULL), REPLACE('a-b-c', '-') FROM DUAL",
       {"null", "x", "x", kNull, "abc"}},
      {"INSERT INTO tb (ID, TIPO, OBS) VALUES (9, '', 'nove')", {}},
      {"SELECT COUNT(*) FROM tb WHERE TIPO IS NULL", {"1"}},
      {"UPDATE tb SET OBS = '' WHERE ID = 9", {"null value in column \"obs\""}, {}, true},
      // Letter case folds accents.
      {"SELECT UPPER('ação'), LOWER('JOÃO'), COUNT(*) FROM tt WHERE UPPER(NOME) LIKE UPPER('%joão%')",
       {"AÇÃO", "joão", "1"}},
      // NLS text forms.
      {"SELECT TO_CHAR(1234.5, 'FM999G990D00'), TO_CHAR(0.5), 'Total: ' || 1.5, TO_NUMBER('12,5'), "
       "TO_CHAR(1234.5, 'FM9,990.00') FROM DUAL",
       {"1.234,50", ",5", "Total: 1,5", "12.5", "1,234.50"}},
      // GREATEST and LEAST over NULL.
      {"SELECT NVL(GREATEST(1, NULL), -1), NVL(LEAST(5, NULL), -1), GREATEST(1, 3, 2), LEAST('b', 'a') FROM DUAL",
       {"-1", "-1", "3", "a"}},
      // q-literals, a parenthesized set in FROM, aliases that are PostgreSQL key words.
      {"SELECT q'[it's :X]', Q'{a}b}' FROM DUAL", {"it's :X", "a}b"}},
      {"SELECT COUNT(*) FROM ((SELECT 1 X FROM DUAL) UNION (SELECT 2 X FROM DUAL))", {"2"}},
      {"SELECT 1 VALUE, 2 YEAR, 3 DAY, SYSDATE MONTH FROM DUAL", {"1", "2", "3", "*"}},
      // Not carried: named, never a server syntax error.
      {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", {"PL/SQL block with IF"}, {}, true},
      {"DECLARE X NUMBER; BEGIN NULL; END;", {"PL/SQL block with DECLARE"}, {}, true},
      {"SELECT COUNT(*) FROM tt A JOIN tb B ON A.ID = B.ID, tb C WHERE C.ID(+) = A.ID", {"outer join (+)"}, {}, true},
      {"SELECT COUNT(*) FROM tt A, tb B WHERE A.ID = ID(+)", {"ALIAS.COLUMN(+)"}, {}, true},
  };
  // The forms share one connection and its tables: the INSERT of ID 9 with '' must run before the
  // count of Null types, and before the UPDATE that fails on the same row. A failing statement
  // doesn't block the next one, because no transaction block is open around them.
  for (const Form& f : forms) {
    SCOPED_TRACE(f.oracle);
    ParamScan scan = data::ScanParams(f.oracle);
    std::vector<std::string> values = f.values;
    values.resize(scan.names.size(), "");
    Outcome o = RunTranslation(conn, data::Translate(scan, packages_), values);
    if (f.fails) {
      ASSERT_FALSE(o.ok);
      EXPECT_NE(o.error.find(f.row.at(0)), std::string::npos) << o.error;
      continue;
    }
    ASSERT_TRUE(o.ok) << o.error;
    if (f.row.empty()) continue;
    ASSERT_EQ(o.row.size(), f.row.size());
    // Here an asterisk skips the column without looking at it, as for SYSDATE, whose value changes
    // from run to run.
    for (size_t i = 0; i < f.row.size(); ++i)
      if (f.row[i] != "*") {
        EXPECT_EQ(o.row[i], f.row[i]) << "column " << i;
      }
  }
}

TEST_F(DialectServer, ColumnLabelsReadAsOracleGivesThem) {
  // The layer upper-cases folded labels; mixed-case aliases keep their case.
  Outcome o = RunOracle("SELECT SYSDATE \"Data\", SYSDATE, USER, UID, 1 \"Valor Aberto\" FROM DUAL");
  ASSERT_TRUE(o.ok) << o.error;
  // Without an alias USER becomes a function call, which PostgreSQL would label login_user, so the
  // translation adds the alias "user", and likewise "uid" for UID. Quoted aliases with lower-case
  // letters arrive as written.
  EXPECT_EQ(o.columns, (std::vector<std::string>{"Data", "sysdate", "user", "uid", "Valor Aberto"}));
}

TEST_F(DialectServer, SysdateIsTheServerClockMovedByTheTestOffset) {
  // The time is passed back as text and compared with localtimestamp(0), the clock in whole
  // seconds; the difference comes back as an integer number of seconds.
  const char* diff = "SELECT EXTRACT(EPOCH FROM $1::timestamp - localtimestamp(0))::integer";
  // Reads SYSDATE and the clock in two separate statements, so a second may pass between them.
  // That is why the checks below allow a difference of 2.
  auto offsetSeconds = [&]() {
    Outcome o = RunOracle("SELECT SYSDATE \"Data\" FROM DUAL");
    EXPECT_TRUE(o.ok) << o.error;
    if (o.row.empty()) return -1;
    const char* v = o.row[0].c_str();
    PGresult* r = PQexecParams(conn, diff, 1, nullptr, &v, nullptr, nullptr, 0);
    int s = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    PQclear(r);
    return s;
  };
  EXPECT_LE(std::abs(offsetSeconds()), 2);
  // 86400 seconds are one day. Subtracting the offset again must bring the difference back to
  // about 0, as adding 90 does for the negative one.
  testsupport::Exec(conn, "SET compat.clock_offset = '86400'");
  EXPECT_LE(std::abs(offsetSeconds() - 86400), 2);
  testsupport::Exec(conn, "SET compat.clock_offset = '-90'");
  EXPECT_LE(std::abs(offsetSeconds() + 90), 2);
  testsupport::Exec(conn, "RESET compat.clock_offset");
  EXPECT_LE(std::abs(offsetSeconds()), 2);
  // Whole seconds, as an Oracle DATE.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT compat.sysdate() = date_trunc('second', compat.sysdate())"), "t");
}

// The environment variable has to hold the password that the test server's role was given; when it
// is unset or empty, the built-in default is used.
std::string RolePassword() {
  const char* v = std::getenv("VELOR_ROLE_PASSWORD");
  return v && *v ? v : "VELORTESTROLEPASSWORD12345678";
}

TEST_F(DialectServer, SetRoleChecksThePasswordAndKeepsTheLoginUser) {
  const std::string password = RolePassword();
  Translation t = data::Translate(data::ScanParams("SET ROLE VELOR_USER IDENTIFIED BY " + password), packages_);
  ASSERT_EQ(t.statements.size(), 1u);
  // The password travels as a bound value, so it must not appear in the statement text, which an
  // error report could repeat.
  EXPECT_EQ(t.statements[0].sql.find(password), std::string::npos);
  Outcome o = RunTranslation(conn, t, {});
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT current_user"), "velor_user");
  // SET ROLE changes PostgreSQL's current_user, while Oracle's USER remains the login name. This
  // is why USER is translated to a function instead of being passed on.
  Outcome user = RunOracle("SELECT USER FROM DUAL");
  ASSERT_TRUE(user.ok) << user.error;
  EXPECT_EQ(user.row, std::vector<std::string>{"VELOR_APP"});
  // As velor_user the host's objects stay in reach.
  EXPECT_TRUE(RunOracle("SELECT VELOR.PKG_VELOR.GET_EMPRESA FROM DUAL").ok);
}

TEST_F(DialectServer, WrongRolePasswordFailsWithoutEchoingIt) {
  const std::string right = RolePassword();
  // The list holds a different password, the right one without its last character, the right one
  // with a further word, a quoted one with an extra letter, and none at all. If the translator
  // took just the first word, the third would be accepted.
  const std::vector<std::string> wrong = {"WRONGPASSWORD9876543210ABCDEF", right.substr(0, right.size() - 1),
                                          right + " EXTRA", "\"" + right + "x\"", ""};
  for (const std::string& pw : wrong) {
    // Shows the length instead of the password, since the trace text is printed when a check
    // fails.
    SCOPED_TRACE(pw.size());
    Translation t = data::Translate(data::ScanParams("SET ROLE VELOR_USER IDENTIFIED BY " + pw + ";"), packages_);
    Outcome o = RunTranslation(conn, t, {});
    ASSERT_FALSE(o.ok);
    EXPECT_NE(o.error.find("ORA-01979: senha ausente ou inválida para a função 'VELOR_USER'"), std::string::npos)
        << o.error;
    EXPECT_EQ(o.sqlstate, "28P01");
    // A search for an empty text succeeds at position 0, so this check would fail for the empty
    // password.
    if (!pw.empty()) {
      EXPECT_EQ(o.error.find(pw), std::string::npos);
    }
    EXPECT_EQ(o.error.find(right), std::string::npos);
    EXPECT_EQ(testsupport::Scalar(conn, "SELECT current_user"), "velor_app");
  }
}

TEST_F(DialectServer, RoleSecretsAreOutOfTheLoginUsersReach) {
  PGresult* r = PQexec(conn, "SELECT * FROM compat.role_secret");
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
  PQclear(r);
  // Asking for an unknown role gives the same answer as a wrong password.
  Outcome o = RunOracle("SET ROLE VELOR_ADMIN IDENTIFIED BY " + RolePassword());
  ASSERT_FALSE(o.ok);
  EXPECT_NE(o.error.find("ORA-01979: senha ausente ou inválida para a função 'VELOR_ADMIN'"), std::string::npos);
}

// Oracle's || treats NULL as an empty string; PostgreSQL's other || operators keep their meaning.
TEST_F(DialectServer, NullSafeConcatenationLeavesOtherConcatenationsAlone) {
  struct Concat {
    const char* sql;
    const char* result;
  };
  // Concatenation with NULL keeps the other side, and NULL || NULL stays NULL, which NVL makes
  // visible as the word null. The array operators must not be caught by this: ARRAY['a'] || NULL
  // appends a NULL element and gives {a,NULL}, and jsonb || NULL still gives NULL. Results of
  // these other types are cast to text so that they can be compared as strings.
  const Concat cases[] = {
      {"SELECT 'a' || NULL FROM DUAL", "a"},
      {"SELECT NULL || 'b' FROM DUAL", "b"},
      {"SELECT NVL(NULL || NULL, 'null') FROM DUAL", "null"},
      {"SELECT '(' || CAST(NULL AS VARCHAR(10)) || ') ' || 'NOME' FROM DUAL", "() NOME"},
      {"SELECT 'Titulo ' || CAST(NULL AS INTEGER) || ':' FROM DUAL", "Titulo :"},
      {"SELECT CAST(NULL AS NUMERIC) || ' dias' FROM DUAL", " dias"},
      {"SELECT 12 || '-' || 3 FROM DUAL", "12-3"},
      {"SELECT CAST(ARRAY[1, 2] || 3 AS text) FROM DUAL", "{1,2,3}"},
      {"SELECT CAST(ARRAY[1] || ARRAY[2, 3] AS text) FROM DUAL", "{1,2,3}"},
      {"SELECT CAST(ARRAY['a'] || CAST(NULL AS text) AS text) FROM DUAL", "{a,NULL}"},
      {"SELECT CAST(CAST('{\"a\": 1}' AS jsonb) || '{\"b\": 2}' AS text) FROM DUAL", "{\"a\": 1, \"b\": 2}"},
      {"SELECT NVL(CAST(CAST('{\"a\": 1}' AS jsonb) || NULL AS text), 'null') FROM DUAL", "null"},
      {"SELECT CAST(CAST('\\x01' AS bytea) || CAST('\\x02' AS bytea) AS text) FROM DUAL", "\\x0102"},
  };
  for (const Concat& c : cases) {
    SCOPED_TRACE(c.sql);
    Outcome o = RunOracle(c.sql);
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(o.row.size(), 1u);
    EXPECT_EQ(o.row[0], c.result);
  }
}

TEST_F(DialectServer, RegistryComesFromThePackageSchemas) {
  // Lookups ignore letter case in both schema and package name. A table such as CLAUSULA_IN isn't
  // a package, so a column reference through it must not be turned into a function call.
  EXPECT_TRUE(packages_.Contains("VELOR", "PKG_VELOR"));
  EXPECT_TRUE(packages_.Contains("velor_fin", "Pkg_Titulo_Pagar"));
  EXPECT_FALSE(packages_.Contains("VELOR", "CLAUSULA_IN"));
  EXPECT_FALSE(packages_.Contains("VELOR", ""));
}

// ---------------------------------------------------------------------------------------------
// Parser edge cases (no server)

TEST(DialectScan, ParametersAsTheEngineParsesThem) {
  // The expected text has its parameters numbered and its escaped colons reduced; comments are
  // still in it, because Translate is the step that removes them.
  struct Scan {
    std::string oracle;
    std::string text;
    std::vector<std::string> names;
  };
  // Colons are read from left to right in pairs: in a:::b the first two become one colon and the
  // third starts :b, giving a:$1. A name that repeats in another letter case gets the same number
  // and keeps its first spelling, so :Nome and :NOME are both $1. Quotes hide a parameter but
  // comments don't, and a quote inside a comment opens no literal. A colon with no name after it
  // is left as it is.
  const Scan cases[] = {
      {"WHERE A = :Nome AND B = :NOME AND C = :nome2", "WHERE A = $1 AND B = $1 AND C = $2", {"Nome", "nome2"}},
      {"VALUES (:1, :2, :1)", "VALUES ($1, $2, $1)", {"1", "2"}},
      {"X := :A; Y ::= 1", "X := $1; Y := 1", {"A"}},
      {"a::b", "a:b", {}},
      {"a:::b", "a:$1", {"b"}},
      {"a::::b", "a::b", {}},
      {"':A' \":B\" :C", "':A' \":B\" $1", {"C"}},
      {"'it''s :A' :B", "'it''s :A' $1", {"B"}},
      {"/* :A ::B */ -- :C\n:D", "/* $1 :B */ -- $2\n$3", {"A", "C", "D"}},
      {"/* it's */ :A /* \" */ :B", "/* it's */ $1 /* \" */ $2", {"A", "B"}},
      {"p$x = :p$dias#1", "p$x = $1", {"p$dias#1"}},
      {":DESCRIÇÃO", "$1", {"DESCRIÇÃO"}},
      {"a : b, c:", "a : b, c:", {}},
      {"'unterminated :A", "'unterminated :A", {}},
      {"/* unterminated :A", "/* unterminated $1", {"A"}},
  };
  for (const Scan& c : cases) {
    SCOPED_TRACE(c.oracle);
    ParamScan s = data::ScanParams(c.oracle);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.names, c.names);
  }
}

TEST(DialectTranslate, RewritesTable) {
  // PKG_INCONSISTENCIA_CONTABIL isn't registered here, so its call keeps the dotted name, while
  // the VELOR.PKG_VELOR calls turn into velor__pkg_velor.
  const PackageRegistry packages = FixturePackages();
  // A bare package function gets empty parentheses, since PostgreSQL would otherwise take it for a
  // column. Subqueries in FROM without an alias are numbered through the whole statement, so the
  // two halves of a UNION get sq1 and sq2. USER or UID alone in a select list gets its name as
  // alias, but not inside an expression or a VALUES list, where an alias would be an error. A
  // block of simple statements is split up, with parameters numbered per statement; with an
  // assignment, IF or EXCEPTION it stays whole.
  const Case cases[] = {
      // Package names: only registered packages, "()" when bare.
      {"SELECT VELOR.PKG_VELOR.GET_EMPRESA, velor.pkg_velor.GET_EMPRESA() FROM DUAL",
       {},
       {{"SELECT velor__pkg_velor.get_empresa(), velor__pkg_velor.get_empresa() FROM DUAL"}}},
      {"WHERE CODIGO_EMPRESA = VELOR.PKG_VELOR.GET_EMPRESA ORDER BY 1",
       {},
       {{"WHERE CODIGO_EMPRESA = velor__pkg_velor.get_empresa() ORDER BY 1"}}},
      {"SELECT VELOR_FIS.EMPRESA.RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA",
       {},
       {{"SELECT VELOR_FIS.EMPRESA.RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA"}}},
      {"SELECT velor_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:a, :b) liberacao from velor.dual",
       {"a", "b"},
       {{"SELECT velor_fin__pkg_titulo_pagar.liberacaovencimentopagar($1, $2) liberacao from velor.dual", {0, 1}}}},
      // Sequences.
      {"SELECT SEQ_X.NEXTVAL, S.\"Seq Y\".nextval FROM DUAL",
       {},
       {{"SELECT nextval('seq_x'), nextval('s.\"Seq Y\"') FROM DUAL"}}},
      // Pseudo-columns only where they stand alone.
      {"SELECT T.USER, USER_ID, SYSDATE_X, \"SYSDATE\" FROM T",
       {},
       {{"SELECT T.USER, USER_ID, SYSDATE_X, sysdate FROM T"}}},
      {"SELECT USER FROM DUAL", {}, {{"SELECT compat.login_user() AS \"user\" FROM DUAL"}}},
      {"SELECT DISTINCT UID, USER || 'x', USER FROM DUAL",
       {},
       {{"SELECT DISTINCT compat.login_uid() AS uid, compat.login_user() || 'x', compat.login_user() AS \"user\" "
         "FROM DUAL"}}},
      {"INSERT INTO T (U, D) VALUES (USER, SYSDATE)",
       {},
       {{"INSERT INTO T (U, D) VALUES (compat.login_user(), compat.sysdate())"}}},
      // DELETE.
      {"delete velor.velor_session where name like '*BDE*%'",
       {},
       {{"delete FROM velor.velor_session where name like '*BDE*%'"}}},
      {"DELETE FROM T WHERE A = 1", {}, {{"DELETE FROM T WHERE A = 1"}}},
      {"DELETE /*+ hint */ T", {}, {{"DELETE FROM T"}}},
      // Names PostgreSQL would read otherwise.
      {"SELECT \"A#B\", A#B, \"1X\", \"VALUE\", \"USER\", \"Valor Aberto\", \"DESCRIÇÃO\" FROM T",
       {},
       {{"SELECT \"a#b\", \"a#b\", \"1x\", value, \"user\", \"Valor Aberto\", \"DESCRIÇÃO\" FROM T"}}},
      // Subqueries with an alias keep it.
      {"SELECT * FROM (SELECT 1 FROM DUAL) T, (SELECT 2 FROM DUAL) AS U, (SELECT 3 FROM DUAL) \"V\"",
       {},
       {{"SELECT * FROM (SELECT 1 FROM DUAL) T, (SELECT 2 FROM DUAL) AS U, (SELECT 3 FROM DUAL) v"}}},
      {"SELECT * FROM (SELECT 1 FROM DUAL) UNION ALL SELECT * FROM (SELECT 2 FROM DUAL)",
       {},
       {{"SELECT * FROM (SELECT 1 FROM DUAL) sq1 UNION ALL SELECT * FROM (SELECT 2 FROM DUAL) sq2"}}},
      {"SELECT * FROM T JOIN (SELECT 1 K FROM DUAL) ON T.K = 1",
       {},
       {{"SELECT * FROM T JOIN (SELECT 1 K FROM DUAL) sq1 ON T.K = 1"}}},
      {"SELECT * FROM (A JOIN B ON A.X = B.X)", {}, {{"SELECT * FROM (A JOIN B ON A.X = B.X)"}}},
      {"SELECT F(A, (SELECT 1 FROM DUAL)) FROM T WHERE X IN (SELECT Y FROM U)",
       {},
       {{"SELECT F(A, (SELECT 1 FROM DUAL)) FROM T WHERE X IN (SELECT Y FROM U)"}}},
      // Blocks.
      {"BEGIN  VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
       {},
       {{"CALL VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia()"}}},
      {"BEGIN\n  VELOR.PKG_VELOR.SET_EMPRESA(:E);\n  DELETE VELOR_FIS.X;\n  COMMIT;\nEND ANONIMO;",
       {"E"},
       {{"CALL velor__pkg_velor.set_empresa($1)", {0}}, {"DELETE FROM VELOR_FIS.X"}, {"COMMIT"}}},
      {"begin p(1, f(2)); end", {}, {{"CALL p(1, f(2))"}}},
      // PL/SQL that is more than calls and statements goes as written.
      {"BEGIN X := :A; END;", {"A"}, {{"BEGIN X := $1; END;", {0}}}},
      {"BEGIN IF 1 = 1 THEN P; END IF; END;", {}, {{"BEGIN IF 1 = 1 THEN P; END IF; END;"}}},
      {"BEGIN P; EXCEPTION WHEN OTHERS THEN NULL; END;", {}, {{"BEGIN P; EXCEPTION WHEN OTHERS THEN NULL; END;"}}},
      // Text that only looks like a placeholder.
      {"SELECT '$1', P$1 FROM T WHERE A = :A", {"A"}, {{"SELECT '$1', P$1 FROM T WHERE A = $1", {0}}}},
      // Comments and blanks.
      {"  -- head\nSELECT 1 -- tail :X\n  FROM DUAL  ", {"X"}, {{"SELECT 1 FROM DUAL"}}},
      {"SELECT 1\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nFROM DUAL", {}, {{"SELECT 1\nFROM DUAL"}}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oracle);
    ParamScan scan = data::ScanParams(c.oracle);
    // Names come from the scan, before comments are dropped: -- tail :X still yields X, although
    // the translated statement has no parameter.
    EXPECT_EQ(scan.names, c.names);
    // This compares text and parameters, not whether the translator refused: the IF block is
    // listed here as written, while running it ends in a refusal that names the IF.
    EXPECT_EQ(Statements(data::Translate(scan, packages)), c.pg);
  }
}

TEST(DialectTranslate, SetRoleBindsThePassword) {
  struct Role {
    std::string oracle;
    std::string sql;
    std::vector<std::string> secret;
  };
  // BY may be left out, so PW alone counts as the password; a missing password is sent as empty
  // text, which the server then refuses. An unquoted password keeps its letter case and isn't
  // split at the minus in 9AB-CD. The role name is folded to upper case.
  const Role cases[] = {
      {"SET ROLE VELOR_USER IDENTIFIED BY ABC123XYZ", "CALL compat.set_role('VELOR_USER', $1)", {"ABC123XYZ"}},
      {"set role velor_user identified by abc;\n", "CALL compat.set_role('VELOR_USER', $1)", {"abc"}},
      {"SET ROLE \"VELOR_USER\" IDENTIFIED BY \"a b\"", "CALL compat.set_role('VELOR_USER', $1)", {"a b"}},
      {"SET ROLE VELOR_USER IDENTIFIED BY 9AB-CD", "CALL compat.set_role('VELOR_USER', $1)", {"9AB-CD"}},
      {"SET ROLE VELOR_USER IDENTIFIED BY", "CALL compat.set_role('VELOR_USER', $1)", {""}},
      {"SET ROLE VELOR_USER IDENTIFIED PW", "CALL compat.set_role('VELOR_USER', $1)", {"PW"}},
  };
  for (const Role& c : cases) {
    SCOPED_TRACE(c.oracle);
    Translation t = data::Translate(data::ScanParams(c.oracle), PackageRegistry());
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(t.statements[0].sql, c.sql);
    // The list stays empty because a literal password has no name in the query; it is carried in
    // secretValues and still takes $1.
    EXPECT_TRUE(t.statements[0].params.empty());
    EXPECT_EQ(t.statements[0].secretValues, c.secret);
  }
  // Inside a block, too.
  Translation block =
      data::Translate(data::ScanParams("BEGIN SET ROLE VELOR_USER IDENTIFIED BY PW1; P; END;"), PackageRegistry());
  // The block is split, and the password belongs to the first statement alone; P, called without
  // arguments, gets its parentheses.
  ASSERT_EQ(block.statements.size(), 2u);
  EXPECT_EQ(block.statements[0].sql, "CALL compat.set_role('VELOR_USER', $1)");
  EXPECT_EQ(block.statements[0].secretValues, std::vector<std::string>{"PW1"});
  EXPECT_EQ(block.statements[1].sql, "CALL P()");
  // A bound password is a parameter like any other.
  Translation bound = data::Translate(data::ScanParams("SET ROLE VELOR_USER IDENTIFIED BY :SENHA"), PackageRegistry());
  ASSERT_EQ(bound.statements.size(), 1u);
  EXPECT_EQ(bound.statements[0].sql, "CALL compat.set_role('VELOR_USER', $1)");
  // The value comes from the caller through :SENHA, so it takes the ordinary parameter path and
  // nothing is left for secretValues.
  EXPECT_EQ(bound.statements[0].params, std::vector<int>{0});
  EXPECT_TRUE(bound.statements[0].secretValues.empty());
  // Without a password it is PostgreSQL's own SET ROLE.
  Translation plain = data::Translate(data::ScanParams("SET ROLE VELOR_USER"), PackageRegistry());
  EXPECT_EQ(Statements(plain), std::vector<Stmt>{{"SET ROLE VELOR_USER"}});
}

TEST(DialectRedact, PasswordsNeverShow) {
  struct Redact {
    std::string text;
    std::string shown;
  };
  // The mask has eight asterisks whatever the password's length, so it gives no hint of it. It
  // covers everything up to the closing semicolon, so EXTRA disappears as well; in quotes a
  // semicolon belongs to the password. The semicolon and the blanks around it are kept. A literal
  // that merely contains the words is left alone, and with nothing after BY there is nothing to
  // mask.
  const Redact cases[] = {
      {"SET ROLE VELOR_USER IDENTIFIED BY ABC123XYZ", "SET ROLE VELOR_USER IDENTIFIED BY ********"},
      {"set role velor_user identified by abc;\n", "set role velor_user identified by ********;\n"},
      {"SET ROLE VELOR_USER IDENTIFIED BY \"a;b c\" ;", "SET ROLE VELOR_USER IDENTIFIED BY ******** ;"},
      {"SET ROLE VELOR_USER IDENTIFIED BY 9AB-CD EXTRA", "SET ROLE VELOR_USER IDENTIFIED BY ********"},
      {"SET ROLE VELOR_USER IDENTIFIED PW", "SET ROLE VELOR_USER IDENTIFIED ********"},
      {"SET ROLE VELOR_USER IDENTIFIED BY", "SET ROLE VELOR_USER IDENTIFIED BY"},
      {"SELECT 'IDENTIFIED BY X' FROM DUAL", "SELECT 'IDENTIFIED BY X' FROM DUAL"},
      {"SELECT 1 FROM DUAL", "SELECT 1 FROM DUAL"},
  };
  for (const Redact& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(data::RedactSecrets(c.text), c.shown);
  }
}

}  // namespace
