// The host stand-in's database objects, exercised as the host's login user over libpq.

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestDb.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// Checks the database objects directly over libpq, without starting the host. Most tests work on
// the fixture's conn and open a second connection to see what another session can and cannot see;
// an administrator connection looks at the tables behind the session-private views. Exec and
// Scalar serve statements that should succeed, ErrorOf those that should fail. Connections opened
// by the tests are held in Conn, so they close at the end of their scope, and one test relies on
// that to end a session.
struct PgFinish {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, PgFinish>;

// The server's error text of a statement that must fail ("" when it succeeds).
std::string ErrorOf(PGconn* conn, const std::string& sql) {
  // Success has two statuses: COMMAND_OK for statements without a result set and TUPLES_OK for
  // queries. Inside an open transaction a failure leaves it aborted, so the caller has to send
  // ROLLBACK before going on.
  PGresult* r = PQexec(conn, sql.c_str());
  ExecStatusType st = PQresultStatus(r);
  // The text is copied into a std::string here because libpq's message belongs to the result and
  // is gone after PQclear.
  std::string err = (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) ? "" : PQresultErrorMessage(r);
  PQclear(r);
  return err;
}

// Adds further sessions and a reader for the call log to the base fixture, whose conn acts as the
// first session.
class HostSchema : public testsupport::DbTest {
 protected:
  // A separate connection gets its own server process and so its own session key. The caller owns
  // it, and it closes when the returned Conn is destroyed.
  Conn Second() { return Conn(Db().Connect()); }
  // Logs in to the same test database as velor_admin, since the ordinary login is refused on the
  // velor_tmp tables. The check is an EXPECT because gtest's ASSERT macros need a function
  // returning void; after a failed login the connection is still returned, and the statements run
  // on it fail in turn.
  Conn Admin() {
    Conn c(PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=" + Db().Name()).c_str()));
    EXPECT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    return c;
  }
  // Calls of one routine recorded by this connection's session, arguments joined by " | ".
  std::string Calls(PGconn* c, const std::string& rotina) {
    // A call logged without arguments appears as "-", which keeps it apart from no call at all,
    // where the result is empty. Ordering by id puts the calls in the order they were made.
    return Scalar(c, "SELECT string_agg(coalesce(argumentos, '-'), ' | ' ORDER BY id) FROM velor.log_chamada_host"
                     " WHERE rotina = '" + rotina + "' AND sessao = velor.session_key()");
  }
};

// ---------------------------------------------------------------------------------------------
// Session-private scratch tables
// ---------------------------------------------------------------------------------------------

struct ScratchTable {
  // Inserts, counts and deletes all go through this name, so the test uses the same view the
  // application would.
  const char* view;
  // The columns and the values are pasted into the INSERT as they stand, so they must match in
  // number and order, and text values carry their own SQL quotes.
  const char* insert_columns;
  const char* values;
};

// One row for each session-private view; a new view gets the same privacy check by adding a line
// here.
const ScratchTable kScratch[] = {
    {"velor.velor_session", "name, n_value, c_value", "'*BDE*LANGUAGE', 1, '3'"},
    {"velor.clausula_in", "chave, numero", "10, 42"},
    {"velor_fis.inconsistencia_contabilizacao", "codigo_empresa, descricao_erro", "1, 'sem conta'"},
    {"velor_fis.inconsistencia_pendente", "codigo_empresa, descricao_erro", "1, 'sem conta'"},
};

// The same row is inserted twice and must count as 2, so these views accept duplicates. The other
// session then inserts and deletes without a WHERE clause, and this session must still count 2.
TEST_F(HostSchema, ScratchTablesAreCompletelyPrivateToTheirSession) {
  Conn other = Second();
  for (const auto& t : kScratch) {
    SCOPED_TRACE(t.view);
    std::string ins = std::string("INSERT INTO ") + t.view + " (" + t.insert_columns + ") VALUES (" + t.values + ")";
    std::string count = std::string("SELECT count(*) FROM ") + t.view;
    Exec(conn, ins);
    Exec(conn, ins);
    EXPECT_EQ(Scalar(conn, count), "2");
    EXPECT_EQ(Scalar(other.get(), count), "0");

    // The system clears these tables whole; that must leave the other session's rows alone.
    Exec(other.get(), ins);
    Exec(other.get(), std::string("DELETE FROM ") + t.view);
    EXPECT_EQ(Scalar(other.get(), count), "0");
    EXPECT_EQ(Scalar(conn, count), "2");
    // Now the owner clears its own rows, which shows that an unfiltered DELETE does remove
    // everything the session can see.
    Exec(conn, std::string("DELETE FROM ") + t.view);
    EXPECT_EQ(Scalar(conn, count), "0");
  }
}

// Insert, update and delete are all tried through the view, with fractions, a time of day and a
// missing key among the values.
TEST_F(HostSchema, ScratchRowsKeepTheirValuesAndTypes) {
  Exec(conn, "INSERT INTO velor.clausula_in (chave, numero, data, caracter) VALUES (0, 12.5, '2024-03-14 10:20:30', 'abc')");
  Exec(conn, "INSERT INTO velor.clausula_in (numero) VALUES (NULL)");  // the host allows a row without key
  EXPECT_EQ(Scalar(conn, "SELECT numero || ';' || data || ';' || caracter FROM velor.clausula_in WHERE chave = 0"),
            "12.5;2024-03-14 10:20:30;abc");
  Exec(conn, "UPDATE velor.clausula_in SET numero = 13 WHERE chave = 0");
  EXPECT_EQ(Scalar(conn, "SELECT numero FROM velor.clausula_in WHERE chave = 0"), "13");
  // The row inserted without a key has to survive this, since NULL = 0 is not true in SQL; the
  // next check finds it by IS NULL.
  Exec(conn, "DELETE FROM velor.clausula_in WHERE chave = 0");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave IS NULL"), "1");

  // No column list is given, so the values rely on the view's order: name, n_value, c_value. USER
  // NAME is inserted first but has n_value 2, so sorting by n_value puts LANGUAGE ahead of it.
  // OUTRO lacks the *BDE* prefix and must outlive the DELETE; the asterisks are plain characters
  // in LIKE, and % is the wildcard.
  Exec(conn, "INSERT INTO velor.velor_session VALUES ('*BDE*USER NAME', 2, 'ana'), ('*BDE*LANGUAGE', 1, '3'),"
             " ('OUTRO', 0, 'x')");
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(name || '=' || c_value, ',' ORDER BY n_value) FROM velor.velor_session"
                         " WHERE name LIKE '*BDE*%'"),
            "*BDE*LANGUAGE=3,*BDE*USER NAME=ana");
  Exec(conn, "DELETE FROM velor.velor_session WHERE name LIKE '*BDE*%'");
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(name, ',') FROM velor.velor_session"), "OUTRO");
  // The view shows the data columns only: the session key is neither visible nor settable.
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM information_schema.columns WHERE table_schema = 'velor'"
                         " AND table_name = 'velor_session'"),
            "3");
  // The table behind the view must be out of reach for this login, otherwise the rows of other
  // sessions could be read around the view. Any error counts as a refusal here.
  EXPECT_NE(ErrorOf(conn, "SELECT * FROM velor_tmp.velor_session"), "");
}

// The private views depend on this key, so the test looks at how it is made up and at what happens
// when a session is given another one's key.
TEST_F(HostSchema, SessionKeyBelongsToTheBackendAndCannotBeBorrowed) {
  Conn other = Second();
  std::string mine = Scalar(conn, "SELECT velor.session_key()");
  std::string theirs = Scalar(other.get(), "SELECT velor.session_key()");
  EXPECT_NE(mine, theirs);
  // The part before the colon must be the process id of this connection's server process, which
  // ties the key to the session.
  EXPECT_EQ(mine.substr(0, mine.find(':')), Scalar(conn, "SELECT pg_backend_pid()"));

  // Gives the other session a row, so that a borrowed key would have something to show: without
  // it, the count of 0 below would prove nothing.
  Exec(other.get(), "INSERT INTO velor.clausula_in (chave, numero) VALUES (10, 1)");
  // A key copied into this session's setting is another backend's: it is recomputed.
  Exec(conn, "SELECT set_config('velor.sessao', '" + theirs + "', false)");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in"), "0");
  EXPECT_EQ(Scalar(conn, "SELECT velor.session_key()"), mine);
}

// SET ROLE changes the current user but not the session. The row written as velor_user must
// therefore be seen both under that role and after RESET ROLE; ownership by current role would
// give 0 the second time.
TEST_F(HostSchema, ScratchTablesWorkUnderTheHostRole) {
  Exec(conn, "SET ROLE velor_user");
  Exec(conn, "INSERT INTO velor.clausula_in (chave, caracter) VALUES (10, 'x')");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in"), "1");
  Exec(conn, "RESET ROLE");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in"), "1");
}

// Rows of a closed session stay in the backing table until a later session uses the view. The key
// and the process id are read while the session is still open, because nothing can ask for them
// afterwards.
TEST_F(HostSchema, RowsOfEndedSessionsAreClearedByALaterSession) {
  Conn admin = Admin();
  std::string pid, key;
  {
    // The inner block ends this session: leaving it destroys the Conn and closes the connection.
    Conn gone = Second();
    Exec(gone.get(), "INSERT INTO velor.clausula_in (chave, numero) VALUES (10, 1)");
    key = Scalar(gone.get(), "SELECT velor.session_key()");
    pid = Scalar(gone.get(), "SELECT pg_backend_pid()");
  }
  // Closing a connection does not wait for its server process to exit, so the process list is
  // polled, at most 200 times with 10 ms pauses, about 2 seconds. If the process is still listed
  // by then, the test goes on and the counts below decide.
  for (int i = 0; i < 200 && Scalar(admin.get(), "SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid) != "0"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The row must still be here, which shows that the clearing is the later session's work and not
  // an effect of disconnecting.
  EXPECT_EQ(Scalar(admin.get(), "SELECT count(*) FROM velor_tmp.clausula_in WHERE sessao = '" + key + "'"), "1");
  Conn later = Second();
  // This query has to come before the last count, since it is the later session's first use of the
  // view; the administrator then finds the old row gone.
  EXPECT_EQ(Scalar(later.get(), "SELECT count(*) FROM velor.clausula_in"), "0");
  EXPECT_EQ(Scalar(admin.get(), "SELECT count(*) FROM velor_tmp.clausula_in WHERE sessao = '" + key + "'"), "0");
}

// ---------------------------------------------------------------------------------------------
// PKG_VELOR, NLS, DUAL
// ---------------------------------------------------------------------------------------------

TEST_F(HostSchema, CurrentCompanyIsPerSessionAndDefaultsToOne) {
  // Opened before the company is changed, so the later 1 from this session shows that
  // set_empresa(7) did not reach it.
  Conn other = Second();
  EXPECT_EQ(Scalar(conn, "SELECT velor__pkg_velor.get_empresa()"), "1");
  Exec(conn, "CALL velor__pkg_velor.set_empresa(7)");
  EXPECT_EQ(Scalar(conn, "SELECT velor__pkg_velor.get_empresa()"), "7");
  EXPECT_EQ(Scalar(other.get(), "SELECT velor__pkg_velor.get_empresa()"), "1");
  // Bound as a floating-point number, as the data module binds it.
  PGresult* r = PQexecParams(conn, "CALL velor__pkg_velor.set_empresa($1)", 1, nullptr,
                             std::vector<const char*>{"12"}.data(), nullptr, nullptr, 0);
  EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
  PQclear(r);
  EXPECT_EQ(Scalar(conn, "SELECT velor__pkg_velor.get_empresa()"), "12");
  // Both calls are logged in order, the literal 7 and the bound 12 in the same form, and the other
  // session has no entries.
  EXPECT_EQ(Calls(conn, "velor.pkg_velor.set_empresa"), "empresa=7 | empresa=12");
  EXPECT_EQ(Calls(other.get(), "velor.pkg_velor.set_empresa"), "");
}

// Without a row for the user the three functions return NULL, not 0, and the coalesce to 'null'
// makes that visible in the joined text.
TEST_F(HostSchema, RightsComeFromTheUserRowAndAreNullWithout) {
  EXPECT_EQ(Scalar(conn, "SELECT coalesce(velor__pkg_velor.get_no_insert()::text, 'null') || coalesce("
                         "velor__pkg_velor.get_no_update()::text, 'null') || coalesce("
                         "velor__pkg_velor.get_no_delete()::text, 'null')"),
            "nullnullnull");
  // The three values are the insert, update and delete rights, in that order. The last one is NULL
  // and is read through nvl, so the expected text is 1,0,0.
  Exec(conn, "INSERT INTO velor.direito_usuario VALUES ('VELOR_APP', 1, 0, NULL)");
  EXPECT_EQ(Scalar(conn, "SELECT nvl(velor__pkg_velor.get_no_insert(), 0) || ',' || nvl(velor__pkg_velor.get_no_update(), 0)"
                         " || ',' || nvl(velor__pkg_velor.get_no_delete(), 0) FROM dual"),
            "1,0,0");
  // The row belongs to the user and not to the session, so it is taken out again instead of
  // vanishing with the connection.
  Exec(conn, "DELETE FROM velor.direito_usuario");
}

// Runs on a connection of its own because the procedure changes session settings such as
// datestyle, which would otherwise stay on conn. With day first, 03/04/2024 is read as 3 April and
// comes back as 2024-04-03.
TEST_F(HostSchema, NlsProcedureReadsDatesDayFirstAndIsRecorded) {
  Conn fresh = Second();
  Exec(fresh.get(), "CALL velor.set_nls_parameters()");
  EXPECT_EQ(Scalar(fresh.get(), "SHOW datestyle"), "ISO, DMY");
  EXPECT_EQ(Scalar(fresh.get(), "SELECT '03/04/2024 10:11:12'::oracle.date"), "2024-04-03 10:11:12");
  EXPECT_EQ(Scalar(fresh.get(), "SELECT current_setting('velor.nls_numeric_characters')"), ",.");
  EXPECT_EQ(Calls(fresh.get(), "velor.set_nls_parameters"), "-");
}

// The table is read with and without its schema, so the unqualified name has to resolve for this
// login too. In 1X, the 1 is the count and the X the content of dummy.
TEST_F(HostSchema, DualHasOneRow) {
  EXPECT_EQ(Scalar(conn, "SELECT count(*) || dummy FROM velor.dual GROUP BY dummy"), "1X");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM dual"), "1");
}

// Two draws in a row must differ by 1. The starting value is left open, so sequences that have
// already been used pass as well.
TEST_F(HostSchema, ConfigurationHasOneRowAndSequencesDraw) {
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.config_velor"), "1");
  EXPECT_EQ(Scalar(conn, "SELECT moeda_nacional FROM velor.config_velor"), "1");
  for (const char* seq : {"velor_fin.seq_titulo_pagar", "velor_fin.seq_pagamento_titulo", "velor_fin.seq_lote_pagamento"}) {
    SCOPED_TRACE(seq);
    long first = std::stol(Scalar(conn, std::string("SELECT nextval('") + seq + "')"));
    EXPECT_EQ(std::stol(Scalar(conn, std::string("SELECT nextval('") + seq + "')")), first + 1);
  }
  EXPECT_NE(ErrorOf(conn, "SELECT nextval('velor_fin.nao_existe')").find("does not exist"), std::string::npos);
}

TEST_F(HostSchema, HostTablesTakeTheirRows) {
  // The doubled backslash is C++ escaping; PostgreSQL receives \x89504e47, which is 4 bytes. Hence
  // the 4 after the company name in the check, where a logo stored as plain text would give
  // another length.
  Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (1, 'Velor Ltda', '\\x89504e47')");
  EXPECT_EQ(Scalar(conn, "SELECT razao_social || length(logotipo) FROM velor_fis.empresa WHERE codigo_empresa = 1"),
            "Velor Ltda4");
  Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico)"
             " VALUES (237, 'Bradesco', 'CNAB 240', 'S')");
  // Bank code 237 was accepted just above, while 1000 has to be refused by the table itself.
  EXPECT_NE(ErrorOf(conn, "INSERT INTO velor_fin.banco (codigo_banco) VALUES (1000)"), "");
  Exec(conn, "INSERT INTO velor_ven.entidade (id_entidade, ativa) VALUES (5, 0)");
  EXPECT_EQ(Scalar(conn, "SELECT ativa FROM velor_ven.entidade WHERE id_entidade = 5"), "0");
}

// ---------------------------------------------------------------------------------------------
// PKG_ERRO
// ---------------------------------------------------------------------------------------------

TEST_F(HostSchema, ErrorMessageIsTheRawTextWithoutTheServerPrefix) {
  // The severity word and the surrounding blanks or line end go, and the rest stays, including a
  // code such as ORA-00001. An empty text still gives the prefix with its trailing space, not
  // NULL.
  struct Case {
    const char* raw;
    const char* shown;
  } cases[] = {
      {"ERROR:  duplicate key value violates unique constraint \"banco_pkey\"\n",
       "Erro: duplicate key value violates unique constraint \"banco_pkey\""},
      {"FATAL:  terminating connection", "Erro: terminating connection"},
      {"  ORA-00001: unique constraint violated  ", "Erro: ORA-00001: unique constraint violated"},
      {"Tipo de dado inválido!", "Erro: Tipo de dado inválido!"},
      {"", "Erro: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    // The raw text is bound as a parameter, so the quotes inside the messages need no SQL
    // escaping.
    const char* params[] = {c.raw};
    PGresult* r = PQexecParams(conn, "SELECT velor__pkg_erro.mensagem_erro($1) mensagem FROM dual", 1, nullptr,
                               params, nullptr, nullptr, 0);
    // An ASSERT, since the next line reads the first row and a failed query has none.
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), c.shown);
    PQclear(r);
  }
}

// The failure can be switched on in two ways with different reach: the setting affects the session
// that made it, the host_controle row affects other sessions too. Each switch is undone before the
// next check, which would otherwise fail for the wrong reason.
TEST_F(HostSchema, ErrorPackageFailsOnEitherSwitch) {
  Conn other = Second();
  Exec(conn, "SET velor.falha_mensagem_erro = 'on'");
  EXPECT_NE(ErrorOf(conn, "SELECT velor__pkg_erro.mensagem_erro('x')").find("PKG_ERRO"), std::string::npos);
  EXPECT_EQ(Scalar(other.get(), "SELECT velor__pkg_erro.mensagem_erro('x')"), "Erro: x");
  Exec(conn, "RESET velor.falha_mensagem_erro");

  // Set by conn but tested from the other session, which still answered normally while just the
  // setting was on.
  Exec(conn, "INSERT INTO velor.host_controle VALUES ('MENSAGEM_ERRO_FALHA', '1')");
  EXPECT_NE(ErrorOf(other.get(), "SELECT velor__pkg_erro.mensagem_erro('x')"), "");
  Exec(conn, "DELETE FROM velor.host_controle");
  EXPECT_EQ(Scalar(other.get(), "SELECT velor__pkg_erro.mensagem_erro('x')"), "Erro: x");
}

// ---------------------------------------------------------------------------------------------
// PKG_INCONSISTENCIA_CONTABIL
// ---------------------------------------------------------------------------------------------

TEST_F(HostSchema, PendingInconsistenciesSurviveTheRollbackOfTheFailedPosting) {
  // Stays open to the end to show that the recorded inconsistencies remain private to the session
  // that caused them.
  Conn other = Second();
  Exec(conn, "BEGIN");
  // The procedure both raises an error and leaves a pending entry, key 77. The error aborts the
  // transaction, so the ROLLBACK below is needed before the next BEGIN.
  std::string err = ErrorOf(conn, "CALL velor_fis__pkg_inconsistencia_contabil.falha_contabilizacao("
                                  "3, 77, 'NF', '000123', 'Conta contábil não informada')");
  EXPECT_NE(err.find("CTB_ONLINE"), std::string::npos) << err;
  Exec(conn, "ROLLBACK");

  Exec(conn, "BEGIN");
  // This routine records key 78 without raising an error. The caller rolls back all the same, so
  // the entry has to survive a deliberate rollback as well as a forced one.
  Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.registra_inconsistencia("
             "3, '2024-03-14 00:00:00', 78, 'DUP', '000124', 'Centro de custo inválido')");
  Exec(conn, "ROLLBACK");

  // Copies the pending entries into the table that is read below; both 77 and 78 must arrive,
  // although each was recorded in a transaction that was rolled back.
  Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.grava_inconsistencia()");
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(codigo_empresa || '/' || chave || '/' || especie || '/' || documento || '/'"
                         " || substr(descricao_erro, 1, 250), ';' ORDER BY chave)"
                         " FROM velor_fis.inconsistencia_contabilizacao i"),
            "3/77/NF/000123/Conta contábil não informada;3/78/DUP/000124/Centro de custo inválido");
  EXPECT_EQ(Scalar(other.get(), "SELECT count(*) FROM velor_fis.inconsistencia_contabilizacao"), "0");
  EXPECT_EQ(Scalar(other.get(), "SELECT count(*) FROM velor_fis.inconsistencia_pendente"), "0");

  // The error dialog's clean-up block.
  Exec(conn, "DO $$BEGIN CALL velor_fis__pkg_inconsistencia_contabil.zera_inconsistencia();"
             " DELETE FROM velor_fis.inconsistencia_contabilizacao; END$$");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor_fis.inconsistencia_pendente"), "0");
  // Run again after the clean-up, it finds nothing pending and copies nothing, which the log shows
  // as linhas=2 and then linhas=0.
  Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.grava_inconsistencia()");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor_fis.inconsistencia_contabilizacao"), "0");
  EXPECT_EQ(Calls(conn, "velor_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), "linhas=2 | linhas=0");
  EXPECT_EQ(Calls(conn, "velor_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), "-");
}

// Here the pending entry is inserted directly instead of coming from a failed posting, and it must
// be copied as a single row with its date unchanged.
TEST_F(HostSchema, SeededPendingInconsistenciesAreCopiedOnce) {
  Exec(conn, "INSERT INTO velor_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento,"
             " descricao_erro) VALUES (1, '2024-03-14 00:00:00', 5, 'NF', '9', 'x')");
  Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.grava_inconsistencia()");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) || ':' || max(data) FROM velor_fis.inconsistencia_contabilizacao"),
            "1:2024-03-14 00:00:00");
  Exec(conn, "CALL velor_fis__pkg_inconsistencia_contabil.zera_inconsistencia()");
  Exec(conn, "DELETE FROM velor_fis.inconsistencia_contabilizacao");
}

// ---------------------------------------------------------------------------------------------
// PKG_TITULO_PAGAR and the call log
// ---------------------------------------------------------------------------------------------

TEST_F(HostSchema, DueDateReleaseAnswersByItsArgumentsInOrder) {
  // The final 7 is the answer the function should return for this release; the other values are
  // what its arguments are matched against.
  Exec(conn, "INSERT INTO velor_fin.liberacao_vencimento_pagar VALUES (1, 20, 'NF-55', 'ANA', '2024-03-14 00:00:00', 7)");
  // The arguments are passed by position, so company and supplier, or title and user, could be
  // exchanged without any type error. The cases below exchange each pair once and expect 0, which
  // is also the answer when nothing matches.
  const char* sql =
      "SELECT velor_fin__pkg_titulo_pagar.liberacaovencimentopagar($1, $2, $3, $4, $5) liberacao FROM velor.dual";
  struct Case {
    std::vector<const char*> args;
    const char* answer;
  } cases[] = {
      {{"1", "20", "NF-55", "ana", "2024-03-14 15:30:00"}, "7"},  // same day, user in any case
      {{"20", "1", "NF-55", "ana", "2024-03-14 00:00:00"}, "0"},  // company and supplier swapped
      {{"1", "20", "ana", "NF-55", "2024-03-14 00:00:00"}, "0"},  // title and user swapped
      {{"1", "20", "NF-55", "ana", "2024-03-15 00:00:00"}, "0"},
  };
  for (const auto& c : cases) {
    PGresult* r = PQexecParams(conn, sql, 5, nullptr, c.args.data(), nullptr, nullptr, 0);
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), c.answer) << c.args[0] << " " << c.args[1] << " " << c.args[2];
    PQclear(r);
  }
  // The log keeps the arguments as they were passed: ana in lower case and 15:30:00, although the
  // match ignored both the case and the time of day.
  EXPECT_EQ(Scalar(conn, "SELECT argumentos FROM velor.log_chamada_host WHERE rotina ="
                         " 'velor_fin.pkg_titulo_pagar.liberacaovencimentopagar' ORDER BY id LIMIT 1"),
            "codigo_empresa=1, codigo_fornecedor=20, numero_titulo=NF-55, usuario_liberado=ana,"
            " data_vencimento=2024-03-14 15:30:00");
}

TEST_F(HostSchema, CallLogRecordsRoutineArgumentsTimeAndSession) {
  // The queries below read the whole log without a session filter, so earlier entries are removed
  // first.
  Exec(conn, "DELETE FROM velor.log_chamada_host");
  Exec(conn, "CALL velor__pkg_velor.set_empresa(4)");
  Exec(conn, "CALL velor.set_nls_parameters()");
  // The call without arguments has NULL in argumentos; coalesce turns it into empty parentheses,
  // where NULL would have made string_agg skip the entry.
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(rotina || '(' || coalesce(argumentos, '') || ')', ' ' ORDER BY id)"
                         " FROM velor.log_chamada_host"),
            "velor.pkg_velor.set_empresa(empresa=4) velor.set_nls_parameters()");
  // bool_and is true when the condition holds for both entries. The user is compared with
  // session_user, the login, which SET ROLE does not change, and clock_timestamp reads the clock
  // as the query runs, so the times recorded earlier cannot lie after it.
  EXPECT_EQ(Scalar(conn, "SELECT bool_and(sessao = velor.session_key() AND usuario = session_user"
                         " AND momento <= clock_timestamp()) FROM velor.log_chamada_host"),
            "t");
}

}  // namespace
