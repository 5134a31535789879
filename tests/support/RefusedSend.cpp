#include "tests/support/RefusedSend.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <atomic>

namespace testsupport {

namespace {

std::atomic<int> pending{0};
std::atomic<int> refused{0};

// A send to refuse: libpq is given a parameter count it never takes, so that it refuses the call as it would any
// other, its reason in the connection's error message.
bool Refuse() {
  for (int n = pending.load(); n > 0;)
    if (pending.compare_exchange_weak(n, n - 1)) {
      ++refused;
      return true;
    }
  return false;
}

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void RefuseNextSends(int n) { pending = n; }
int RefusedSends() { return refused; }

}  // namespace testsupport

// The program's own definitions stand before libpq's for every call the program's code makes.
extern "C" int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                                 const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                                 int resultFormat) {
  static const auto real = testsupport::Real<decltype(&PQsendQueryParams)>("PQsendQueryParams");
  return real(conn, command, testsupport::Refuse() ? -1 : nParams, paramTypes, paramValues, paramLengths,
              paramFormats, resultFormat);
}

extern "C" int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                                   const int* paramLengths, const int* paramFormats, int resultFormat) {
  static const auto real = testsupport::Real<decltype(&PQsendQueryPrepared)>("PQsendQueryPrepared");
  return real(conn, stmtName, testsupport::Refuse() ? -1 : nParams, paramValues, paramLengths, paramFormats,
              resultFormat);
}

// The one without parameters: given no text, which libpq refuses.
extern "C" int PQsendQuery(PGconn* conn, const char* query) {
  static const auto real = testsupport::Real<decltype(&PQsendQuery)>("PQsendQuery");
  return real(conn, testsupport::Refuse() ? nullptr : query);
}
