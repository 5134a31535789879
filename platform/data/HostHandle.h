#pragma once
// The host's database handle: a small struct the host owns and hands to DBSync. A database bound to
// it counts as connected; unbinding never closes the host's connection.

// libpq's connection, declared as libpq-fe.h declares it, so the host's boundary needs no libpq header.
typedef struct pg_conn PGconn;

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
