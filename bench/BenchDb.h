#pragma once
// What the server-backed benchmarks share: one statement run on a connection of its own.

#include <libpq-fe.h>

#include <cstdio>
#include <string>

namespace bench {

// Runs the text on a new connection; false, with the server's message on stderr, when it fails.
inline bool RunSql(const std::string& conninfo, const std::string& sql) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "%s", PQresultErrorMessage(r));
    PQclear(r);
  } else {
    std::fprintf(stderr, "test server: %s", PQerrorMessage(c));
  }
  PQfinish(c);
  return ok;
}

}  // namespace bench
