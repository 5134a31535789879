#pragma once
// A fresh copy of the template database (built from host/schema by scripts/db) for each test suite.
// The server comes from VELOR_TEST_PG ("host=... port=..."), which scripts/test exports.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

namespace testsupport {

// "host=... port=..." of the test server; fails the test when the variable is missing.
std::string ServerConninfo();

// One database copied from velor_template, dropped when the object goes.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& Name() const { return name_; }
  // Connection string of the host's login user (velor_app) to this database.
  std::string Conninfo() const;
  // A new connection as velor_app; the caller finishes it. Fails the test on error.
  PGconn* Connect() const;

 private:
  std::string name_;
};

// Runs one statement on a connection and returns the first column of the first row as text
// ("" for none or null); fails the test on a server error.
std::string Scalar(PGconn* conn, const std::string& sql);
void Exec(PGconn* conn, const std::string& sql);

// Runs one .sql file on the connection.
void ExecFile(PGconn* conn, const std::string& path);
// Runs every .sql file of the folder on the connection, in the order of their names (the demo's data
// of host/demo, for the tests that check the demo against the windows).
void ExecFolder(PGconn* conn, const std::string& folder);
// The demo's data of SOURCE/host/demo loaded into the test's database, as scripts/db loads it: a plain
// session, not the module's, whose operators are Oracle's.
void LoadDemo(const TestDatabase& db, const std::string& source);
// The demo's companies, suppliers and titles of SOURCE/host/demo on the connection: what a title
// window's end-to-end script starts from.
void LoadDemoTitles(PGconn* conn, const std::string& source);

// One shell word holding the text as it is.
std::string Quote(const std::string& s);

// Runs a shell command line with its standard error joined to its output: the exit code (-1 when it
// could not run or did not exit) and all it printed.
struct CommandRun {
  int code = -1;
  std::string output;
};
CommandRun RunCommand(const std::string& commandLine);

// The host program `host` on the test's database: the module's window or entry `call`, modal, acting
// as the script file says; `env` (NAME=VALUE words, already quoted) goes before the command.
CommandRun RunHostScript(const std::string& host, const std::string& module, const TestDatabase& db,
                         const std::string& call, const std::string& script, const std::string& env = "");
// The same with the script's text, written to a file of its own in the test's folder.
CommandRun RunHostScriptText(const std::string& host, const std::string& module, const TestDatabase& db,
                             const std::string& call, const std::string& text, const std::string& env = "");

// A PDF in the test's own folder, what VELOR_PRINTER_PDF names for a host script;
// removed with the test unless VELOR_KEEP_TEST_FILES is set.
class TempPdf {
 public:
  explicit TempPdf(const std::string& stem);
  ~TempPdf();
  TempPdf(const TempPdf&) = delete;
  TempPdf& operator=(const TempPdf&) = delete;
  const std::string& Path() const { return path_; }
  std::string PrinterEnv() const { return "VELOR_PRINTER_PDF=" + Quote(path_); }

 private:
  std::string path_;
};

// A fixture whose suite shares one fresh database; each test gets its own connection `conn`.
class DbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static TestDatabase& Db();
  // One value as another session sees it: what this test's connection has committed.
  static std::string OtherSessionScalar(const std::string& sql);

  PGconn* conn = nullptr;
};

}  // namespace testsupport
