#pragma once
// The wire: statements of a translated text sent with libpq, whole results, Oracle's statement-level
// atomicity through savepoints, and server errors turned into EDBEngineError. Used by the layer only.

#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/OracleDialect.h"

namespace data {

struct PgResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// Common type OIDs (pg_type.h is a server header).
namespace oid {
constexpr Oid kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
              kOid = 26, kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042, kVarchar = 1043,
              kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestamptz = 1184, kNumeric = 1700;
}

// One placeholder's value.
struct WireValue {
  std::optional<std::string> text;  // nullopt: NULL
  // Values go untyped (the server converts them as Oracle would); this type is named only when the
  // untyped value does not resolve (numbers: numeric, dates: timestamp, text: text), and from the start for a date
  // and where the placeholder's first use cannot type it (tested for NULL; a number in arithmetic). 0: never.
  Oid fallbackType = 0;
  bool binary = false;  // bytes, sent as bytea
  // A number with a fraction (canonical text): where the server reads the placeholder as text (a
  // text column), it goes in the session's NLS form ("1,5"), as Oracle converts a number to text.
  bool number = false;
};

struct ExecOutcome {
  PgResult result;  // the last statement's
  long rowsAffected = -1;
};

bool InTransaction(PGconn* conn);

// The text inputs of one statement that a number column could read otherwise than Oracle: its quoted literals that are
// neither typed nor plain integers, and, once learnt from the server, which of them and of its placeholders the server
// reads as numbers.
struct NumberInputs {
  explicit NumberInputs(std::string_view sql);
  enum State : int { kUnknown, kLearnt, kUnlearnable };
  std::vector<std::pair<size_t, size_t>> literals;  // position and length in the statement
  std::atomic<int> state{kUnknown};
  std::vector<bool> numericLiteral, numericPlaceholder;  // once learnt
  std::mutex learning;
};

// Gives each statement of a translation its number inputs and its placeholders' first uses, shared by the
// translation's copies.
void AttachNumberInputs(Translation& translation);

// Runs a translated text in order. Inside a transaction it runs under one savepoint, released on
// success and rolled back alone on error, so the transaction goes on as Oracle's would. Several
// statements outside a transaction run inside one of their own. Raises EDBEngineError.
ExecOutcome ExecuteTranslation(PGconn* conn, const Translation& translation, const std::vector<WireValue>& values);

// Runs a translated text once per row of values, pipelined under one savepoint of the caller's
// transaction. True when every row ran and touched exactly one row (a text without a row count
// passes); otherwise nothing of it is left and false comes back (no error raised): the caller runs
// the rows one at a time, which tells which and why.
bool ExecuteRows(PGconn* conn, const Translation& translation, const std::vector<std::vector<WireValue>>& rows);

// One statement of a pipeline: a translated text with its values, or a transaction's BEGIN or COMMIT (control).
struct PipelineStatement {
  const Translation* translation = nullptr;
  const std::vector<WireValue>* values = nullptr;
  const char* control = nullptr;
};

struct PipelineOutcome {
  std::vector<ExecOutcome> outcomes;  // of the statements before the one that failed
  int failed = -1;                    // the one that failed; those after it did not run
  PgResult error;                     // its result (null: the connection failed)
  bool retryable = false;             // nothing of failed on stands: run it and the rest again one at a time
  bool commitUnknown = false;         // the COMMIT was sent and its answer did not come: the work may stand
  bool lostAfter = false;             // every answer came, and then the connection was found lost
  // libpq gave no answer for failed while the connection stayed up: it and what followed it may have run or not.
  bool unanswered = false;
};

// Runs the statements in one round trip, in order, the texts under one savepoint (the transaction is open or begun
// first). When a text fails, or libpq will not send it while the connection stays up, they are all undone and failed
// names the first of them, retryable; a failing BEGIN or COMMIT ends the transaction, and one libpq will not send is
// failed and retryable with what precedes it standing. Nothing is raised: the caller reports the failure.
PipelineOutcome ExecutePipeline(PGconn* conn, const std::vector<PipelineStatement>& statements);

// Back to libpq's ordinary mode, the answers still owed read and dropped. A connection that cannot leave pipeline mode
// is cut, so that it counts as lost (the lost-connection text; the next action makes it again): false then, and when
// the connection was lost already.
bool LeavePipeline(PGconn* conn);

// A connection out of step with its server, or a session that must not be used: closed under libpq, which then finds
// it lost, as it would a server that went away; the next action makes it again.
void Cut(PGconn* conn);

// The session of conn ends (closed or reset): the statements pipelines prepared on it are gone with it.
void ForgetPreparedStatements(PGconn* conn);

// The layer's own statements (transactions, catalogue look-ups); raises EDBEngineError.
PgResult ExecInternal(PGconn* conn, const char* sql);
PgResult ExecInternalParams(PGconn* conn, const char* sql, const std::vector<std::string>& textParams);

// COMMIT; a transaction the server had already aborted answers ROLLBACK, which raises.
void CommitTransaction(PGconn* conn);
// Raises as CommitTransaction does when the answer to a COMMIT sent otherwise is ROLLBACK.
void CheckCommitted(PGresult* commit);

// Every occurrence of each secret (any letter case) masked.
std::string ScrubSecrets(std::string text, const std::vector<std::string>& secrets);

// The server's error of result. With no result, or one of libpq's own, on a live connection: the statement may have run
// (PQexec's null does not tell whether it was sent).
[[noreturn]] void RaiseServerError(PGconn* conn, const PGresult* result, const std::vector<std::string>& secrets);
// A statement libpq would not send on a live connection (a send call refused it): nothing of it ran.
[[noreturn]] void RaiseNotSent(PGconn* conn);

}  // namespace data
