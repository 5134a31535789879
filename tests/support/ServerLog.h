#pragma once
// What the test server wrote into its log for one database from a point on: the statements it refused a session of
// that database, whether the session's caller saw the refusal or retried it unseen. The server names each session's
// database on its lines (scripts/db sets it so); its log lies beside its socket.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class ServerLog {
 public:
  // From now on. Fails the test when the log cannot be read or does not name databases.
  ServerLog();
  // The log's ERROR lines of sessions of the database since then, each as the server wrote it after its prefix.
  std::vector<std::string> Errors(const std::string& database) const;

 private:
  std::string path_;
  std::uintmax_t from_ = 0;
};

// The lines, one a line, for a failure's message.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace testsupport
