/*
 * Runs several velor-host processes at once and makes them start their contested work together.
 * The driver's connection takes an exclusive advisory lock in the constructor, each script stops
 * at GateStep asking for the same lock in shared mode, and Open releases it. The usual order is
 * Start for each desk, AllAtGate, Open, then Finish. The process ids and exit codes are parallel
 * lists indexed by desk, where code -2 marks a process not yet reaped.
 */
#include "tests/support/Desks.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// The gate's lock kind; its key is the driver's process id, so that drivers never share a gate.
constexpr int kGateKind = 0x6A7E;

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Run(PGconn* conn, const std::string& sql) {
  PGresult* r = PQexec(conn, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  // The message belongs to the result, so it is copied before PQclear frees it.
  const std::string error = PQresultErrorMessage(r);
  PQclear(r);
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) throw std::runtime_error("the desks' gate: " + error);
}

}  // namespace

Desks::Desks(std::string hostExe, std::string module, std::string conninfo)
    : hostExe_(std::move(hostExe)), module_(std::move(module)), conninfo_(std::move(conninfo)) {
  std::string dir = (std::filesystem::temp_directory_path() / "velor-desks.XXXXXX").string();
  // mkdtemp writes the generated name over the X's in place, so the string has to be writable and
  // is stored only afterwards.
  if (!mkdtemp(dir.data())) throw std::runtime_error("the desks' folder cannot be made");
  dir_ = dir;
  gate_ = PQconnectdb(conninfo_.c_str());
  if (PQstatus(gate_) != CONNECTION_OK) throw std::runtime_error(std::string("the desks' gate: ") + PQerrorMessage(gate_));
  gateKey_ = static_cast<int>(getpid());
  // A session lock: it lasts until Open unlocks it or this connection closes, whatever statements
  // run in between.
  Run(gate_, "SELECT pg_advisory_lock(" + std::to_string(kGateKind) + ", " + std::to_string(gateKey_) + ")");
  gateHeld_ = true;
}

Desks::~Desks() {
  for (size_t i = 0; i < pids_.size(); ++i) {
    // A process already reaped is skipped, since the system may have given its id to another one.
    if (codes_[i] != -2) continue;
    kill(pids_[i], SIGKILL);
    waitpid(pids_[i], nullptr, 0);
  }
  // Closing the connection also drops a gate still held. The desks are killed before this, so none
  // of them runs on past it.
  if (gate_) PQfinish(gate_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string Desks::GateStep() const {
  // A lock of the statement's own transaction: taken once the driver lets go, released at once.
  return "sql \"SELECT pg_advisory_xact_lock_shared(" + std::to_string(kGateKind) + ", " + std::to_string(gateKey_) +
         ")\" \"\"\n";
}

std::string Desks::OutputPath(size_t desk) const { return dir_ + "/desk" + std::to_string(desk) + ".out"; }

void Desks::Start(const std::string& script, const std::string& call) {
  const size_t n = pids_.size();
  const std::string scriptPath = dir_ + "/desk" + std::to_string(n) + ".txt";
  std::ofstream(scriptPath) << script;
  const std::string out = OutputPath(n);
  std::vector<std::string> args = {hostExe_, "--db", conninfo_, "--module", module_, "--call", call,
                                   "--modal", "--script", scriptPath};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until posix_spawn has
  // returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Comes after the opening of standard output, so that both streams go to the desk's file.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, hostExe_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // Thrown before the lists grow, so a desk that could not start is not counted or waited for.
  if (err != 0) throw std::runtime_error("velor-host cannot start: " + std::string(strerror(err)));
  pids_.push_back(pid);
  codes_.push_back(-2);  // running
}

bool Desks::AllAtGate(double timeoutSeconds) {
  // PostgreSQL shows a two-part advisory key as classid and objid. Such locks are kept per
  // database, hence the filter on the current one, and NOT granted leaves out the driver's own
  // lock.
  const std::string count =
      "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND classid = " +
      std::to_string(kGateKind) + " AND objid = " + std::to_string(gateKey_) +
      " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())";
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < until) {
    for (size_t i = 0; i < pids_.size(); ++i) {
      int st = 0;
      if (codes_[i] == -2 && waitpid(pids_[i], &st, WNOHANG) == pids_[i]) {
        // An exit with status 3 is stored as 3, and an end by a signal as -1. Storing it also
        // keeps later calls from waiting on the same process again.
        codes_[i] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return false;  // it ended before the gate
      }
    }
    PGresult* r = PQexec(gate_, count.c_str());
    // A failed query counts as -1, which never equals Count(), so the loop tries again until the
    // time runs out.
    const int waiting = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    if (waiting == Count()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void Desks::Open() {
  // Taken before the unlock, so the measured time includes the release itself.
  opened_ = std::chrono::steady_clock::now();
  end_ = opened_;
  if (!gateHeld_) return;
  Run(gate_, "SELECT pg_advisory_unlock(" + std::to_string(kGateKind) + ", " + std::to_string(gateKey_) + ")");
  gateHeld_ = false;
}

bool Desks::Ended(int count, double timeoutSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    int ended = 0;
    for (size_t i = 0; i < pids_.size(); ++i) {
      int st = 0;
      if (codes_[i] == -2 && waitpid(pids_[i], &st, WNOHANG) == pids_[i]) codes_[i] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      if (codes_[i] != -2) ++ended;
    }
    // Checked before the deadline, so even a timeout of zero looks at each desk once.
    if (ended >= count) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<DeskResult> Desks::Finish(double timeoutSeconds) {
  if (gateHeld_) Open();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (bool running = true; running;) {
    running = false;
    for (size_t i = 0; i < pids_.size(); ++i) {
      if (codes_[i] != -2) continue;
      int st = 0;
      // Tried before the deadline is looked at, so a desk that has ended by then keeps its own
      // exit code instead of being recorded as killed.
      if (waitpid(pids_[i], &st, WNOHANG) == pids_[i]) {
        codes_[i] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        end_ = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() >= until) {
        kill(pids_[i], SIGKILL);
        waitpid(pids_[i], nullptr, 0);
        codes_[i] = -1;
      } else {
        running = true;
      }
    }
    if (running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<DeskResult> results;
  // The files are read only after every process has been reaped, so what the desks wrote is all
  // there.
  for (size_t i = 0; i < pids_.size(); ++i) results.push_back({codes_[i], ReadAll(OutputPath(i))});
  return results;
}

std::string UnexpectedMessage(const std::string& output) {
  // The markers are tried in this order, so an earlier marker in the list wins even if a later one
  // stands first in the output.
  for (const char* marker : {"a message came instead: ", "the message was ", "an unexpected message came: "}) {
    const size_t at = output.find(marker);
    if (at == std::string::npos) continue;
    const size_t from = at + std::string(marker).size();
    const size_t to = output.find("\" [", from);
    // The text is cut after the closing quote: from `the message was warning "Full" [OK]` it gives
    // `warning "Full"`. Without that ending the next marker is tried.
    if (to != std::string::npos) return output.substr(from, to + 1 - from);
  }
  return "";
}

}  // namespace testsupport
