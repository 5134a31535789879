/*
 * Gives tests databases of their own and the helpers to fill, query and run programs against them.
 * A TestDatabase is created from velor_template over an administrator's connection, used through
 * velor_app connections, and dropped when the object goes. DbTest shares one such database across
 * a suite but opens a connection for each test. The host runners write a script to a file if
 * needed, quote the command line for the shell and collect its exit code and output.
 */
#include "tests/support/TestDb.h"

#include "tests/support/TestFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace testsupport {

namespace {

std::string AdminConninfo() { return ServerConninfo() + " user=velor_admin dbname=postgres"; }

void RunAdmin(const std::string& sql) {
  PGconn* c = PQconnectdb(AdminConninfo().c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // Copied first, because the message is part of the connection that PQfinish frees.
    std::string err = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("test server: " + err);
  }
  PGresult* r = PQexec(c, sql.c_str());
  // Only a command without rows counts as success, so a SELECT sent through here would throw.
  std::string err = PQresultStatus(r) == PGRES_COMMAND_OK ? "" : PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  if (!err.empty()) throw std::runtime_error(sql + ": " + err);
}

// One holder for the whole program, refilled by each suite that derives from DbTest and empty
// between them.
std::unique_ptr<TestDatabase>& SuiteDb() {
  static std::unique_ptr<TestDatabase> db;
  return db;
}

}  // namespace

std::string ServerConninfo() {
  const char* v = std::getenv("VELOR_TEST_PG");
  if (!v || !*v) throw std::runtime_error("VELOR_TEST_PG is not set: run the tests through scripts/test");
  return v;
}

TestDatabase::TestDatabase() {
  // A process that ends on purpose (a death test's child) leaves its database behind: the random part keeps a
  // later process that gets the same pid from meeting it.
  static const std::string process = [] {
    char token[17];
    // Two 32-bit draws make one 64-bit number, printed as 16 hexadecimal digits; the 17th byte of
    // token is for the terminator.
    std::snprintf(token, sizeof token, "%016llx",
                  static_cast<unsigned long long>(std::random_device()()) << 32 | std::random_device()());
    return std::to_string(getpid()) + "_" + token;
  }();
  static std::atomic<int> counter{0};
  // Process 4242 gets names such as t_4242_, the 16 digits, then _0, _1 and so on. The digits and
  // lower-case letters need no quoting in SQL.
  name_ = "t_" + process + "_" + std::to_string(counter++);
  // PostgreSQL refuses to copy a template while another session is connected to it, so nothing may
  // stay connected to velor_template.
  RunAdmin("CREATE DATABASE " + name_ + " TEMPLATE velor_template");
}

TestDatabase::~TestDatabase() {
  try {
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    // Errors are swallowed because an exception leaving a destructor would end the program.
    RunAdmin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
  }
}

std::string TestDatabase::Conninfo() const {
  return ServerConninfo() + " user=velor_app dbname=" + name_;
}

PGconn* TestDatabase::Connect() const {
  PGconn* c = PQconnectdb(Conninfo().c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // Records the failure without stopping the test; the connection is still returned, and the
    // caller closes it with PQfinish in either case.
    ADD_FAILURE() << "cannot connect: " << PQerrorMessage(c);
  }
  return c;
}

std::string Scalar(PGconn* conn, const std::string& sql) {
  PGresult* r = PQexec(conn, sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
    ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
  } else if (PQntuples(r) > 0 && PQnfields(r) > 0 && !PQgetisnull(r, 0, 0)) {
    out = PQgetvalue(r, 0, 0);
  }
  PQclear(r);
  return out;
}

void Exec(PGconn* conn, const std::string& sql) { Scalar(conn, sql); }

void ExecFolder(PGconn* conn, const std::string& folder) {
  std::vector<std::filesystem::path> arquivos;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".sql") arquivos.push_back(e.path());
  // The directory gives its entries in no set order. The sort is by text, so 100_demo.sql runs
  // before 140_demo_titulos.sql, but a name starting with 1000 would also come before 140.
  std::sort(arquivos.begin(), arquivos.end());
  for (const auto& f : arquivos) ExecFile(conn, f.string());
}

void ExecFile(PGconn* conn, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file goes in one PQexec, so its statements form a single transaction unless the file
  // controls transactions itself. A missing file is sent as an empty query, which Scalar reports
  // as a failure.
  Exec(conn, std::string(std::istreambuf_iterator<char>(in), {}));
}

void LoadDemo(const TestDatabase& db, const std::string& source) {
  PGconn* c = db.Connect();
  ExecFolder(c, source + "/host/demo");
  PQfinish(c);
}

void LoadDemoTitles(PGconn* conn, const std::string& source) {
  for (const char* f : {"/host/demo/100_demo.sql", "/host/demo/140_demo_titulos.sql"}) ExecFile(conn, source + f);
}

TempPdf::TempPdf(const std::string& stem) : path_(TestFile(stem + ".pdf")) {}

TempPdf::~TempPdf() {
  if (!getenv("VELOR_KEEP_TEST_FILES")) std::filesystem::remove(path_);
}

void DbTest::SetUpTestSuite() { SuiteDb() = std::make_unique<TestDatabase>(); }
void DbTest::TearDownTestSuite() { SuiteDb().reset(); }
TestDatabase& DbTest::Db() { return *SuiteDb(); }

std::string DbTest::OtherSessionScalar(const std::string& sql) {
  // A separate session sees only what the test's own connection has committed.
  PGconn* other = Db().Connect();
  std::string r = Scalar(other, sql);
  PQfinish(other);
  return r;
}
void DbTest::SetUp() { conn = Db().Connect(); }
void DbTest::TearDown() {
  if (conn) PQfinish(conn);
  conn = nullptr;
}

CommandRun RunHostScript(const std::string& host, const std::string& module, const TestDatabase& db,
                         const std::string& call, const std::string& script, const std::string& env) {
  // The env words go in front unquoted, so that the shell takes them as assignments; the caller
  // must have quoted their values.
  std::string cmd = env.empty() ? Quote(host) : env + " " + Quote(host);
  for (const std::string& a : {std::string("--db"), db.Conninfo(), std::string("--module"), module,
                               std::string("--call"), call, std::string("--modal"), std::string("--script"), script})
    cmd += " " + Quote(a);
  return RunCommand(cmd);
}

CommandRun RunHostScriptText(const std::string& host, const std::string& module, const TestDatabase& db,
                             const std::string& call, const std::string& text, const std::string& env) {
  static int seq = 0;
  const std::string script = TestFile("script-" + std::to_string(++seq) + ".txt");
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the host reads it.
  std::ofstream(script) << text;
  return RunHostScript(host, module, db, call, script, env);
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote closes the string, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CommandRun RunCommand(const std::string& commandLine) {
  CommandRun run;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
  const int st = pclose(p);
  run.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

}  // namespace testsupport
