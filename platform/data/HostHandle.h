#pragma once
// The host's database handle: a small struct the host owns and hands to DBSync. A database bound to
// it counts as connected; unbinding never closes the host's connection.

#include <libpq-fe.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VelorHostDb {
  const char* session_name;  // the engine session the handle belongs to ("Default")
  PGconn* conn;              // open connection, owned by the host
};

#ifdef __cplusplus
}
#endif
