#pragma once
// Clerks at desks of their own: velor-host processes against one server, each playing a script on
// a window (the DDA window unless told), held at a gate (an advisory lock that the driver holds)
// until every one of them is ready, then let go together. The tests check what the desks met and
// what the database holds afterwards; the desks benchmark times them. Free of GoogleTest, so that
// bench/ builds it too.

#include <libpq-fe.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct DeskResult {
  int code = -1;       // velor-host's exit code; -1 when it did not exit by itself
  std::string output;  // what it printed, standard error included
};

class Desks {
 public:
  // velor-host and the module it loads; every desk connects with conninfo.
  Desks(std::string hostExe, std::string module, std::string conninfo);
  ~Desks();  // desks still running are killed
  Desks(const Desks&) = delete;
  Desks& operator=(const Desks&) = delete;

  // The script line at which a desk waits for the others.
  std::string GateStep() const;
  // Starts one desk on `call` (an entry or window:NAME) with the script, which holds GateStep()
  // somewhere.
  void Start(const std::string& script, const std::string& call = "Ex_F_IntegracaoDDA");
  int Count() const { return static_cast<int>(pids_.size()); }
  // True once every desk started waits at the gate; false when one ended before it or the time ran
  // out (Finish then tells what they printed).
  bool AllAtGate(double timeoutSeconds);
  // Lets them go, all at once.
  void Open();
  // True once at least `count` desks have ended by themselves (the others keep running).
  bool Ended(int count, double timeoutSeconds);
  // Waits for every desk (those still running after the time are killed) and gives their results
  // in the order they were started.
  std::vector<DeskResult> Finish(double timeoutSeconds);
  // From Open to the end of the last desk.
  double Seconds() const { return std::chrono::duration<double>(end_ - opened_).count(); }

 private:
  std::string OutputPath(size_t desk) const;

  std::string hostExe_, module_, conninfo_, dir_;
  PGconn* gate_ = nullptr;
  int gateKey_ = 0;
  bool gateHeld_ = false;
  std::vector<pid_t> pids_;
  std::vector<int> codes_;
  std::chrono::steady_clock::time_point opened_, end_;
};

// The message dialog that a desk met where its script expected none or another one, as
// KIND "TEXT" (the script runner's own wording); "" when it met none.
std::string UnexpectedMessage(const std::string& output);

}  // namespace testsupport
