#include "tests/support/RefusedSend.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <atomic>

namespace testsupport {

namespace {

std::atomic<int> pending{0};
std::atomic<int> refused{0};
std::atomic<int> syncsToRefuse{0};
// 1: armed for the next send; 2: that send went, its first read finds nothing.
std::atomic<int> unanswered{0};

bool Take(std::atomic<int>& count) {
  for (int n = count.load(); n > 0;)
    if (count.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

// A send went: the answer armed for it does not come.
void Sent() {
  int armed = 1;
  unanswered.compare_exchange_strong(armed, 2);
}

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
void RefuseNextSyncs(int n) { syncsToRefuse = n; }
void AnswerNotComingForNextSend() { unanswered = 1; }

}  // namespace testsupport

// The program's own definitions stand before libpq's for every call the program's code makes.
extern "C" int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                                 const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                                 int resultFormat) {
  static const auto real = testsupport::Real<decltype(&PQsendQueryParams)>("PQsendQueryParams");
  const int sent = real(conn, command, testsupport::Refuse() ? -1 : nParams, paramTypes, paramValues, paramLengths,
                        paramFormats, resultFormat);
  if (sent == 1) testsupport::Sent();
  return sent;
}

extern "C" int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                                   const int* paramLengths, const int* paramFormats, int resultFormat) {
  static const auto real = testsupport::Real<decltype(&PQsendQueryPrepared)>("PQsendQueryPrepared");
  const int sent = real(conn, stmtName, testsupport::Refuse() ? -1 : nParams, paramValues, paramLengths, paramFormats,
                        resultFormat);
  if (sent == 1) testsupport::Sent();
  return sent;
}

// The one without parameters: given no text, which libpq refuses.
extern "C" int PQsendQuery(PGconn* conn, const char* query) {
  static const auto real = testsupport::Real<decltype(&PQsendQuery)>("PQsendQuery");
  const int sent = real(conn, testsupport::Refuse() ? nullptr : query);
  if (sent == 1) testsupport::Sent();
  return sent;
}

// Refused as libpq refuses a sync it cannot queue: nothing of it goes, the connection stays up.
extern "C" int PQpipelineSync(PGconn* conn) {
  static const auto real = testsupport::Real<decltype(&PQpipelineSync)>("PQpipelineSync");
  return testsupport::Take(testsupport::syncsToRefuse) ? 0 : real(conn);
}

extern "C" PGresult* PQgetResult(PGconn* conn) {
  static const auto real = testsupport::Real<decltype(&PQgetResult)>("PQgetResult");
  int sent = 2;
  if (testsupport::unanswered.compare_exchange_strong(sent, 0)) return nullptr;
  return real(conn);
}
