/*
 * Reads the errors the test server logged for one database since the object was made. The
 * constructor finds the log through the host in the connection string, checks that its lines name
 * databases, and notes the file's size. Errors reopens the file on each call and reads from that
 * position, so repeated calls give the earlier lines again.
 */
#include "tests/support/ServerLog.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/TestDb.h"

namespace testsupport {

namespace {

std::string SocketFolder() {
  std::string host;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(ServerConninfo().c_str(), &error);
  if (!options) {
    const std::string why = error ? error : "";
    PQfreemem(error);
    throw std::runtime_error("VELOR_TEST_PG is not a connection string: " + why);
  }
  // The parser lists every keyword it knows, and one that is not set has a null value.
  for (PQconninfoOption* o = options; o->keyword; ++o)
    if (std::string(o->keyword) == "host" && o->val) host = o->val;
  PQconninfoFree(options);
  return host;
}

}  // namespace

ServerLog::ServerLog() : path_(SocketFolder() + "/server.log") {
  PGconn* c = PQconnectdb((ServerConninfo() + " user=velor_admin dbname=postgres").c_str());
  const std::string prefix = Scalar(c, "SHOW log_line_prefix");
  PQfinish(c);
  if (prefix.find("%d") == std::string::npos)
    throw std::runtime_error("the test server's log does not name databases (log_line_prefix '" + prefix +
                             "'): start it again with scripts/db");
  std::error_code ec;
  from_ = std::filesystem::file_size(path_, ec);
  if (ec || !std::ifstream(path_)) throw std::runtime_error("the test server's log cannot be read: " + path_);
}

std::vector<std::string> ServerLog::Errors(const std::string& database) const {
  std::ifstream in(path_);
  in.seekg(static_cast<std::streamoff>(from_));
  // The bracket and the spaces hold the name on both sides, so a search for t_1 does not pick up
  // lines of t_12. What follows the mark is returned.
  const std::string mark = "] " + database + " ERROR:  ";
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (const size_t at = line.find(mark); at != std::string::npos) out.push_back(line.substr(at + mark.size()));
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace testsupport
