#include "platform/data/PgDriver.h"

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/data/ServerErrors.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

constexpr const char* kMask = "********";

bool Succeeded(const PGresult* r) {
  if (!r) return false;
  switch (PQresultStatus(r)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
      return true;
    default:
      return false;
  }
}

std::string SqlState(const PGresult* r) {
  const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return s ? s : "";
}

constexpr std::string_view kSqlStateNoSuchStatement = "26000";

// A test's hook may end the server just before a statement of a pipeline is queued: what was queued before it is sent.
void BeforeQueuing(PGconn* conn, std::string_view statement) {
  if (!HasPipelineHook()) return;
  PQflush(conn);
  NotifyPipeline(PipelinePoint::Queuing, std::string(statement));
}

// A result the server gave for the statement, not libpq's word that the connection failed nor the server's that it
// ends the session.
bool ServerAnswer(const PGresult* r) {
  const std::string state = SqlState(r);
  return r && !state.empty() && !ConnectionLostState(state);
}

// Errors an untyped value can cause that a typed one would not: the server could not choose a type,
// a function or operator, or read the value as the type it chose.
bool Retryable(const PGresult* r) {
  static constexpr std::array<const char*, 6> kStates = {"42P18", "42P08", "42725", "42883", "22P02", "42804"};
  std::string state = SqlState(r);
  return std::any_of(kStates.begin(), kStates.end(), [&](const char* s) { return state == s; });
}

// The rows a text touched: a block's statements add up, so that an update object written as a block
// is judged by all it did, not by its last statement.
void Count(ExecOutcome& out, const PGresult* r) {
  const char* tuples = PQcmdTuples(const_cast<PGresult*>(r));
  if (!tuples || !*tuples) return;
  const long n = std::strtol(tuples, nullptr, 10);
  out.rowsAffected = out.rowsAffected < 0 ? n : out.rowsAffected + n;
}

struct Attempt {
  ExecOutcome outcome;
  PgResult error;  // the failing statement's result (null result: connection failure) when failed
  bool failed = false;
  bool framed = true;    // the statement's savepoint went to the server: rolling back to it undoes the try
  std::string refused;  // libpq would not send a statement on a live connection: its reason
};

// What libpq said when it would not send a statement, before the next call clears it.
std::string LibpqReason(PGconn* conn) {
  std::string reason = PQerrorMessage(conn);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

// A statement sent as PQexec and its kin send it and its answers read as they read them, but telling what they do not:
// null only when libpq sent nothing (its reason in PQerrorMessage). Answers an earlier statement left unread are
// dropped first, as PQexec drops them; one sent whose answer never came is a result of libpq's with no SQLSTATE.
template <class Send>
PgResult Exchanged(PGconn* conn, Send send) {
  auto copying = [](const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COPY_IN || s == PGRES_COPY_OUT || s == PGRES_COPY_BOTH;
  };
  if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF) return nullptr;
  while (PGresult* r = PQgetResult(conn)) {
    const bool copy = copying(r);
    PQclear(r);
    if (copy) return nullptr;
  }
  if (send() != 1) return nullptr;
  PgResult last;
  while (PGresult* r = PQgetResult(conn)) {
    last.reset(r);
    if (copying(r) || PQstatus(conn) == CONNECTION_BAD) break;
  }
  if (!last) last.reset(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
  return last;
}

// The most parameters the protocol carries for one statement.
constexpr size_t kMaxParameters = 65535;

// A statement of the text that libpq would not send: nothing of it ran, and the caller is told why in its language.
[[noreturn]] void RaiseNotSent(const Translation& tr, const std::string& reason) {
  size_t tooMany = 0;
  for (const PgStatement& st : tr.statements)
    if (const size_t n = st.params.size() + st.secretValues.size(); n > kMaxParameters) tooMany = std::max(tooMany, n);
  throw rtl::EDBEngineError(StatementNotSentMessage(tooMany), tooMany ? "54023" : "53200",
                            "libpq did not send the statement: " + reason);
}

// How a try binds its values: as they are (untyped text), with their fallback types, or with each
// NULL written into the text as a NULL of no type (Oracle's NULL fits anywhere: ":ID IS NULL OR
// ID = :ID", where the server cannot give one placeholder two uses).
enum class Binding : uint8_t { Untyped, Typed, NullsInline };

Attempt RunAll(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, Binding binding, char decimal);
std::vector<Oid> UntypedTypes(const PgStatement& st, const std::vector<WireValue>& values);

bool IsNullValue(const WireValue& v) { return !v.text && !v.binary; }

// The statement with its quoted parts (literals, quoted names) and its placeholders ("$n") each written as the callers
// say (the text as it stands, the placeholder's number from 1 and its text); the rest is copied as it is.
template <class Quoted, class Placeholder>
std::string Rewritten(const std::string& in, Quoted quoted, Placeholder placeholder) {
  std::string out;
  out.reserve(in.size() + 16);
  for (size_t i = 0; i < in.size();) {
    const char c = in[i];
    if (c == '\'' || c == '"') {
      size_t e = i + 1;
      while (e < in.size() && !(in[e] == c && (e + 1 >= in.size() || in[e + 1] != c))) e += in[e] == c ? 2 : 1;
      quoted(out, i, std::string_view(in).substr(i, e + 1 - i));
      i = e + 1;
      continue;
    }
    const bool wordBefore =
        i > 0 && (std::isalnum(static_cast<unsigned char>(in[i - 1])) || in[i - 1] == '_' || in[i - 1] == '$');
    if (c == '$' && !wordBefore && i + 1 < in.size() && std::isdigit(static_cast<unsigned char>(in[i + 1]))) {
      size_t e = i + 1;
      size_t n = 0;
      while (e < in.size() && std::isdigit(static_cast<unsigned char>(in[e])))
        n = n * 10 + static_cast<size_t>(in[e++] - '0');
      placeholder(out, n, std::string_view(in).substr(i, e - i));
      i = e;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// The statement with "$<j+1>" replaced by NULL wherever values[params[j]] is NULL; quoted text is left alone.
std::string InlineNulls(const PgStatement& st, const std::vector<WireValue>& values) {
  return Rewritten(
      st.sql, [](std::string& out, size_t, std::string_view text) { out += text; },
      [&](std::string& out, size_t n, std::string_view text) {
        const bool null =
            n >= 1 && n <= st.params.size() && IsNullValue(values.at(static_cast<size_t>(st.params[n - 1])));
        out += null ? std::string_view("NULL") : text;
      });
}

// Where each placeholder ("$n" from 1, at n - 1) is first used in the statement, where its use cannot type it: tested
// for NULL ("$1 IS NULL", "$1 IS NOT NULL"), or an operand of arithmetic ("$1 - ($1 * $2)"), which the session's
// operators take as text too. The server types a placeholder at its first use: one compared with a column first has
// the column's type.
std::vector<FirstUse> FirstUsesIn(const PgStatement& st) {
  std::vector<FirstUse> uses(st.params.size(), FirstUse::kTyping);
  std::vector<bool> used(st.params.size(), false);
  const std::string& sql = st.sql;
  auto word = [&](size_t& at, std::string_view w) {
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    if (sql.size() - at < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(sql[at + k])) != w[k]) return false;
    const size_t end = at + w.size();
    if (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) return false;
    at = end;
    return true;
  };
  auto arithmetic = [](char c) { return c == '+' || c == '-' || c == '*' || c == '/'; };
  // Copied as it stands, the text before a placeholder is as long as the statement's up to it.
  Rewritten(
      sql, [](std::string& out, size_t, std::string_view text) { out += text; },
      [&](std::string& out, size_t n, std::string_view text) {
        const size_t from = out.size();
        out += text;
        if (n < 1 || n > uses.size() || used[n - 1]) return;
        used[n - 1] = true;
        size_t at = from + text.size();
        bool isNull = word(at, "IS");
        if (isNull) {
          word(at, "NOT");
          isNull = word(at, "NULL");
        }
        size_t before = from, after = from + text.size();
        while (before > 0 && (std::isspace(static_cast<unsigned char>(sql[before - 1])) || sql[before - 1] == '('))
          --before;
        while (after < sql.size() && std::isspace(static_cast<unsigned char>(sql[after]))) ++after;
        const bool operand =
            (before > 0 && arithmetic(sql[before - 1])) || (after < sql.size() && arithmetic(sql[after]));
        uses[n - 1] = isNull ? FirstUse::kNullTest : operand ? FirstUse::kArithmetic : FirstUse::kTyping;
      });
  return uses;
}

// A placeholder whose first use cannot type it goes with its value's own type: tested for NULL, whatever the value; in
// arithmetic, a number. Untyped there, the server cannot type it, or types it as text, and every try would fail.
FirstUse FirstUseOf(const PgStatement& st, size_t j) {
  return st.firstUses && j < st.firstUses->size() ? (*st.firstUses)[j] : FirstUse::kTyping;
}

// The type a value goes with unless the try binds every value typed: a date is a date, and a value whose first use
// cannot type it has its value's type; 0 leaves the server to choose.
Oid OwnType(const PgStatement& st, size_t j, const WireValue& v) {
  if (v.binary) return oid::kBytea;
  if (v.fallbackType == oid::kTimestamp) return v.fallbackType;
  switch (FirstUseOf(st, j)) {
    case FirstUse::kNullTest:
      return v.fallbackType;
    case FirstUse::kArithmetic:
      return v.fallbackType == oid::kNumeric ? v.fallbackType : 0;
    default:
      return 0;
  }
}

// The statements a session holds prepared, by text and parameter types: one list per session (a handle closed,
// reset or behind another backend starts a new one). Names are never reused, and are numbered from the clock, so
// that two copies of this layer sharing a host's connection (each module carries one) never meet.
class SessionStatements {
 public:
  struct Entry {
    std::string name;
    bool onSession = false;  // prepared, and not known to have failed
    bool seen = false;       // run once already (a read is kept from its second run on)
  };
  // A text and its parameters' types as looked up: run after run, nothing is copied until the text is new.
  struct Text {
    std::string_view sql, types;
  };
  static Text TextOf(std::string_view sql, size_t n, const Oid* types) {
    return {sql, std::string_view(reinterpret_cast<const char*>(types), n * sizeof(Oid))};
  }
  // The text's entry on this session, made when it has none; nullptr when the session holds as many as it keeps.
  Entry* Of(PGconn* conn, const Text& text) {
    if (sessions_.size() >= kMaxSessions && !sessions_.count(conn)) sessions_.clear();
    Session& s = sessions_[conn];
    if (const int pid = PQbackendPID(conn); pid != s.pid) s = Session{pid, {}};
    auto it = s.entries.find(text);
    if (it != s.entries.end()) return &it->second;
    if (s.entries.size() >= kMaxKept) return nullptr;
    return &s.entries
                .emplace(Stored{std::string(text.sql), std::string(text.types)},
                         Entry{"velor_p" + std::to_string(++made_)})
                .first->second;
  }
  // A prepare that did not run or failed, or a statement the session lost: the name is not on the session. By value:
  // the caller may pass the name of the entry this erases.
  void Forget(PGconn* conn, std::string name) {
    auto s = sessions_.find(conn);
    if (s == sessions_.end()) return;
    auto& entries = s->second.entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->second.name == name) {
        entries.erase(it);
        return;
      }
  }
  void Drop(PGconn* conn) { sessions_.erase(conn); }

 private:
  static constexpr size_t kMaxKept = 400;
  static constexpr size_t kMaxSessions = 32;
  struct Stored {
    std::string sql, types;
    operator Text() const { return {sql, types}; }
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(const Text& t) const {
      const std::hash<std::string_view> h;
      return h(t.sql) * 31 ^ h(t.types);
    }
  };
  struct TextEqual {
    using is_transparent = void;
    bool operator()(const Text& a, const Text& b) const { return a.sql == b.sql && a.types == b.types; }
  };
  struct Session {
    int pid = 0;
    std::unordered_map<Stored, Entry, TextHash, TextEqual> entries;
  };
  std::unordered_map<const PGconn*, Session> sessions_;
  static inline std::atomic<long long> made_{std::chrono::steady_clock::now().time_since_epoch().count()};
};

// One list a thread: a session used from two threads is known to each as a list of its own.
SessionStatements& Statements() {
  thread_local SessionStatements statements;
  return statements;
}

PgResult Unprepared(PGconn* conn, const char* sql, int n, const Oid* types, const char* const* vals, const int* lengths,
                    const int* formats) {
  return Exchanged(
      conn, [&] {
        return PQsendQueryParams(conn, sql, n, n ? types : nullptr, n ? vals : nullptr, lengths, formats, 0);
      });
}

// Plain reads outside a transaction, kept on the session from a text's second run on. A window runs the same few
// texts each time it opens: the server neither parses them again nor, once it settles on a generic plan, plans them
// again, and planning is most of what a wide select costs. Outside a transaction a read the session lost (DISCARD,
// DEALLOCATE) or whose "*" a changed table no longer fits is simply run again unprepared.
bool Kept(PGconn* conn, const char* sql) {
  if (PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  size_t i = 0;
  while (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '(') ++i;
  auto starts = [&](std::string_view word) {
    for (size_t k = 0; k < word.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
    return true;
  };
  return starts("SELECT") || starts("WITH");
}

// The session no longer has the statement, or the statement no longer fits its tables (the server's check of a kept
// plan, told by where it stopped, whatever language its messages are in).
bool Lost(const PGresult* r) {
  const std::string state = SqlState(r);
  const char* where = PQresultErrorField(r, PG_DIAG_SOURCE_FUNCTION);
  return state == kSqlStateNoSuchStatement ||
         (state == "0A000" && where && std::strcmp(where, "RevalidateCachedQuery") == 0);
}

PgResult RunKept(PGconn* conn, const char* sql, int n, const Oid* types, const char* const* vals, const int* lengths,
                 const int* formats) {
  SessionStatements::Entry* e =
      Kept(conn, sql) ? Statements().Of(conn, SessionStatements::TextOf(sql, static_cast<size_t>(n), types)) : nullptr;
  if (!e || !std::exchange(e->seen, true)) return Unprepared(conn, sql, n, types, vals, lengths, formats);
  const std::string& name = e->name;  // gone with the entry when forgotten
  if (!e->onSession) {
    PgResult prepared = Exchanged(conn, [&] { return PQsendPrepare(conn, name.c_str(), sql, n, types); });
    if (!Succeeded(prepared.get())) {
      Statements().Forget(conn, name);
      // A name taken on the session by a copy of the layer that does not number from the same clock.
      if (SqlState(prepared.get()) == "42P05") return Unprepared(conn, sql, n, types, vals, lengths, formats);
      return prepared;
    }
    e->onSession = true;
  }
  PgResult r = Exchanged(conn, [&] { return PQsendQueryPrepared(conn, name.c_str(), n, vals, lengths, formats, 0); });
  if (Succeeded(r.get()) || !Lost(r.get())) return r;
  Statements().Forget(conn, name);
  return Unprepared(conn, sql, n, types, vals, lengths, formats);
}

// Runs one statement; with send, queues it in the connection's pipeline instead (the result is
// null then, and false if it could not be queued comes back as a null result too).
// decimal: the session's NLS decimal character for numbers read as text (0: the canonical '.').
PgResult RunOne(PGconn* conn, const PgStatement& st, const std::vector<WireValue>& values, Binding binding,
                bool send = false, bool* sent = nullptr, char decimal = 0, const char* prepared = nullptr) {
  const bool typed = binding == Binding::Typed;
  const bool inlined = binding == Binding::NullsInline;
  if (send) BeforeQueuing(conn, st.sql);
  const size_t n = st.params.size() + st.secretValues.size();
  // Small statements bind from the stack; a long list of parameters from the heap.
  constexpr size_t kInline = 16;
  std::array<Oid, kInline> typesA{};
  std::array<const char*, kInline> valuesA{};
  std::array<int, kInline> lengthsA{};
  std::array<int, kInline> formatsA{};
  std::vector<Oid> typesV;
  std::vector<const char*> valuesV;
  std::vector<int> lengthsV, formatsV;
  Oid* types = typesA.data();
  const char** vals = valuesA.data();
  int* lengths = lengthsA.data();
  int* formats = formatsA.data();
  if (n > kInline) {
    typesV.assign(n, 0);
    valuesV.assign(n, nullptr);
    lengthsV.assign(n, 0);
    formatsV.assign(n, 0);
    types = typesV.data();
    vals = valuesV.data();
    lengths = lengthsV.data();
    formats = formatsV.data();
  }
  bool anyBinary = false;
  std::vector<std::string> localized;  // NLS forms, alive until the statement is sent
  localized.reserve(st.params.size());
  for (size_t j = 0; j < st.params.size(); ++j) {
    const WireValue& v = values.at(static_cast<size_t>(st.params[j]));
    vals[j] = v.text ? v.text->c_str() : nullptr;
    if (decimal && decimal != '.' && v.number && v.text && st.textPlaceholders && j < st.textPlaceholders->size() &&
        (*st.textPlaceholders)[j]) {
      localized.push_back(*v.text);
      for (char& ch : localized.back())
        if (ch == '.') ch = decimal;
      vals[j] = localized.back().c_str();
    }
    if (v.binary) {
      types[j] = oid::kBytea;
      formats[j] = 1;
      lengths[j] = v.text ? static_cast<int>(v.text->size()) : 0;
      anyBinary = true;
    } else {
      // Dates go typed from the start, a NULL one too: a date selected back (":D X") is a date, "||"
      // writes it in its NLS form, and TRUNC(:D) finds its function. A NULL written into the text
      // leaves its placeholder unused: typed, so the server need not guess.
      types[j] = inlined && IsNullValue(v) ? oid::kText : typed ? v.fallbackType : OwnType(st, j, v);
      formats[j] = 0;
      lengths[j] = 0;
    }
  }
  for (size_t i = 0; i < st.secretValues.size(); ++i) {
    size_t j = st.params.size() + i;
    vals[j] = st.secretValues[i].c_str();
    types[j] = 0;
    formats[j] = 0;
    lengths[j] = 0;
  }
  const std::string inlinedSql = inlined ? InlineNulls(st, values) : std::string();
  const char* sql = inlined ? inlinedSql.c_str() : st.sql.c_str();
  if (send && prepared) {
    // The statement the caller prepared under that name with these values' types.
    *sent = PQsendQueryPrepared(conn, prepared, static_cast<int>(n), n ? vals : nullptr, anyBinary ? lengths : nullptr,
                                anyBinary ? formats : nullptr, 0) == 1;
    return nullptr;
  }
  if (send) {
    *sent = PQsendQueryParams(conn, sql, static_cast<int>(n), n ? types : nullptr, n ? vals : nullptr,
                              anyBinary ? lengths : nullptr, anyBinary ? formats : nullptr, 0) == 1;
    return nullptr;
  }
  const auto run = st.secretValues.empty() ? RunKept : Unprepared;
  return run(conn, sql, static_cast<int>(n), types, vals, anyBinary ? lengths : nullptr, anyBinary ? formats : nullptr);
}

// The sync that asks the server for a pipeline's answers; a test may end the server just before it. One libpq refuses
// while the connection stays up (memory) is asked for once more: the statements it follows are all queued.
int Sync(PGconn* conn) {
  BeforeQueuing(conn, "SYNC");
  if (PQpipelineSync(conn) == 1) return 1;
  return PQstatus(conn) == CONNECTION_OK ? PQpipelineSync(conn) : 0;
}

const PgStatement kSavepoint{"SAVEPOINT velor_statement", {}, {}, {}, {}, {}};
const PgStatement kRelease{"RELEASE SAVEPOINT velor_statement", {}, {}, {}, {}, {}};

// Inside a transaction: the savepoint, the statements and the release go in one round trip (libpq's
// pipeline). On the first failure the server skips the rest; the transaction is then in error, for
// the caller to roll back to the savepoint. Falls back to one statement at a time where the
// pipeline cannot be used.
Attempt RunPipelined(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, bool& released,
                     char decimal) {
  Attempt a;
  released = false;
  if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF || PQenterPipelineMode(conn) != 1) {
    PgResult sp = RunOne(conn, kSavepoint, values, Binding::Untyped);
    if (!Succeeded(sp.get())) {
      a.failed = true;
      a.error = std::move(sp);
      return a;
    }
    a = RunAll(conn, tr, values, Binding::Untyped, decimal);
    return a;
  }
  bool ok = true;
  RunOne(conn, kSavepoint, values, Binding::Untyped, true, &ok);
  a.framed = ok;
  for (const PgStatement& st : tr.statements)
    if (ok) RunOne(conn, st, values, Binding::Untyped, true, &ok, decimal);
  if (ok) RunOne(conn, kRelease, values, Binding::Untyped, true, &ok);
  if (!ok || Sync(conn) != 1) {
    // The connection is gone, or libpq would not send a statement: what went before it runs as the pipeline is left,
    // for the caller to undo.
    if (PQstatus(conn) == CONNECTION_OK) a.refused = LibpqReason(conn);
    LeavePipeline(conn);
    a.failed = true;
    return a;
  }
  const size_t queued = tr.statements.size() + 2;
  for (size_t k = 0; k < queued; ++k) {
    PgResult last;
    while (PGresult* r = PQgetResult(conn)) last.reset(r);
    if (a.failed) continue;
    if (!last || (PQresultStatus(last.get()) != PGRES_COMMAND_OK && PQresultStatus(last.get()) != PGRES_TUPLES_OK &&
                  PQresultStatus(last.get()) != PGRES_EMPTY_QUERY)) {
      a.failed = true;
      // One sent whose answer never came on a live connection is told as Exchanged tells it.
      if (!last && PQstatus(conn) == CONNECTION_OK) last.reset(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
      a.error = std::move(last);
      continue;
    }
    if (k == 0) continue;
    if (k == queued - 1) {
      released = true;
      continue;
    }
    Count(a.outcome, last.get());
    a.outcome.result = std::move(last);
  }
  // The sync's own result, then back to ordinary mode.
  while (PGresult* r = PQgetResult(conn)) {
    bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
    if (sync) break;
  }
  if (!LeavePipeline(conn)) {
    a.failed = true;
    a.error.reset();
  }
  return a;
}

// SAVEPOINT, ROLLBACK [TO], RELEASE and COMMIT written by the system run as they are: under a
// statement savepoint they would be released with it, or commit and then fail the release.
bool TransactionControl(const Translation& tr) {
  if (tr.statements.size() != 1) return false;
  std::string_view sql = tr.statements[0].sql;
  size_t e = 0;
  while (e < sql.size() && std::isalpha(static_cast<unsigned char>(sql[e]))) ++e;
  std::string word(sql.substr(0, e));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "SAVEPOINT" || word == "ROLLBACK" || word == "RELEASE" || word == "COMMIT";
}

Attempt RunAll(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, Binding binding, char decimal) {
  Attempt a;
  for (const PgStatement& st : tr.statements) {
    PgResult r = RunOne(conn, st, values, binding, false, nullptr, decimal);
    if (!Succeeded(r.get())) {
      a.failed = true;
      if (!r && PQstatus(conn) == CONNECTION_OK) a.refused = LibpqReason(conn);
      a.error = std::move(r);
      return a;
    }
    Count(a.outcome, r.get());
    a.outcome.result = std::move(r);
  }
  return a;
}

std::vector<std::string> Secrets(const Translation& tr) {
  std::vector<std::string> out;
  for (const PgStatement& st : tr.statements)
    for (const std::string& s : st.secretValues)
      if (!s.empty()) out.push_back(s);
  return out;
}

bool IsTextType(Oid type) { return type == oid::kText || type == oid::kVarchar || type == oid::kBpchar; }

// The placeholder ("$n", from 1) that the server could not type where it stands, or typed two ways (":N IS NULL OR
// NOME = :N": untyped in the first use, text in the second); 0 for any other refusal.
size_t UntypedPlaceholder(const PGresult* r) {
  if (SqlState(r) != "42P18" && SqlState(r) != "42P08") return 0;
  const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  const char* dollar = message ? std::strchr(message, '$') : nullptr;
  return dollar ? static_cast<size_t>(std::strtoul(dollar + 1, nullptr, 10)) : 0;
}

// The types the placeholders' values fall back to, by placeholder (0: none).
std::vector<Oid> FallbackTypes(const PgStatement& st, const std::vector<WireValue>& values) {
  std::vector<Oid> types(st.params.size(), 0);
  for (size_t j = 0; j < st.params.size(); ++j) types[j] = values.at(static_cast<size_t>(st.params[j])).fallbackType;
  return types;
}

// The statement described unnamed with the given types. A placeholder the server cannot type where it stands (":P IS
// NULL", "'a' IS NOT NULL" with the literal as a placeholder) has no number or text meaning: it is given the type its
// value falls back to (fallbacks, by placeholder: a NULL number is one, "CASE WHEN :P IS NULL THEN 0 ELSE :P END"), or
// text, and the describe tried again, so that the others are learnt all the same. Inside a transaction it runs under a
// savepoint of its own, so that a refusal does not abort the caller's work. Null when the server refuses the statement;
// refusal then holds the SQLSTATE of its last refusal.
PgResult Described(PGconn* conn, const std::string& sql, std::vector<Oid>& types, bool active,
                   const std::vector<Oid>& fallbacks, std::string* refusal = nullptr) {
  if (active) PgResult sp(PQexec(conn, "SAVEPOINT velor_describe"));
  PgResult described;
  for (size_t tries = 0; tries <= types.size() && PQstatus(conn) == CONNECTION_OK; ++tries) {
    PgResult prepared(
        PQprepare(conn, "", sql.c_str(), static_cast<int>(types.size()), types.empty() ? nullptr : types.data()));
    if (prepared && PQresultStatus(prepared.get()) == PGRES_COMMAND_OK) {
      described.reset(PQdescribePrepared(conn, ""));
      if (described && PQresultStatus(described.get()) != PGRES_COMMAND_OK) {
        if (refusal) *refusal = SqlState(described.get());
        described.reset();
      }
      break;
    }
    if (refusal) *refusal = SqlState(prepared.get());
    const size_t n = UntypedPlaceholder(prepared.get());
    if (n == 0 || n > types.size() || types[n - 1] != 0) break;
    types[n - 1] = n <= fallbacks.size() && fallbacks[n - 1] ? fallbacks[n - 1] : oid::kText;
    if (active) PgResult back(PQexec(conn, "ROLLBACK TO SAVEPOINT velor_describe"));
  }
  if (active)
    PgResult done(PQexec(conn, described ? "RELEASE SAVEPOINT velor_describe"
                                         : "ROLLBACK TO SAVEPOINT velor_describe; RELEASE SAVEPOINT velor_describe"));
  return described;
}

// Learns which placeholders of the statement the server reads as text, by describing it once (with the types the
// values go with). A statement the server refuses here is left unknown: running it reports its error.
void LearnTextPlaceholders(PGconn* conn, const PgStatement& st, const std::vector<WireValue>& values, bool active) {
  auto learnt = std::make_shared<std::vector<bool>>(st.params.size() + st.secretValues.size(), false);
  std::vector<Oid> types = UntypedTypes(st, values);
  if (PgResult described = Described(conn, st.sql, types, active, FallbackTypes(st, values)))
    for (int j = 0, n = std::min(PQnparams(described.get()), static_cast<int>(learnt->size())); j < n; ++j)
      // Text the describe chose itself: still untyped, neither typed by its value nor given a type because the server
      // could not type it.
      (*learnt)[static_cast<size_t>(j)] =
          types[static_cast<size_t>(j)] == 0 && IsTextType(PQparamtype(described.get(), j));
  st.textPlaceholders = std::move(learnt);
}

bool IsNumberType(Oid type) {
  return type == oid::kNumeric || type == oid::kInt4 || type == oid::kInt8 || type == oid::kInt2 ||
         type == oid::kFloat8 || type == oid::kFloat4;
}

// Digits with an optional sign and blanks around: every reader takes them for the same number.
bool PlainInteger(std::string_view s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  if (b == std::string_view::npos) return false;
  if (s[b] == '+' || s[b] == '-') ++b;
  if (b > e) return false;
  for (size_t i = b; i <= e; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A string bound as text whose number, if a number column reads it, depends on the reader's decimal character.
bool LooseText(const WireValue& v) {
  return v.text && !v.binary && v.fallbackType == oid::kText && !PlainInteger(*v.text);
}

// The statement with the chosen literals (by position) and placeholders (by number, from 1) read by the session's
// separators, as the adapter writes text in arithmetic.
std::string ReadAsNumbers(const std::string& in, const std::vector<size_t>& literals, const std::vector<bool>& params) {
  auto wrapped = [](std::string& out, bool wrap, std::string_view text) {
    // Written against a key word ("OR'1,5'"), the call must not join it.
    if (wrap && !out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_')) out += ' ';
    if (wrap) out += "compat_oracle.text_number(";
    out += text;
    if (wrap) out += ')';
  };
  return Rewritten(
      in,
      [&](std::string& out, size_t at, std::string_view text) {
        wrapped(out, text[0] == '\'' && std::find(literals.begin(), literals.end(), at) != literals.end(), text);
      },
      [&](std::string& out, size_t n, std::string_view text) {
        wrapped(out, n >= 1 && n <= params.size() && params[n - 1], text);
      });
}

// A text the server reads as a number by its own rule where the session would read it otherwise or not at all: a sign
// and digits with '.' or ',' among them (blanks around), or one of the server's words for a number Oracle has not.
bool SeparatorNumber(std::string_view s) {
  const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  if (b == std::string_view::npos) return false;
  s = s.substr(b, e + 1 - b);
  if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
  std::string word(s);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "nan" || word == "infinity" || word == "inf") return true;
  bool digit = false, separator = false;
  for (const char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (c == '.' || c == ',') separator = true;
    else return false;
  }
  return digit && separator;
}

// The literal's text, its quotes off and doubled ones single.
std::string LiteralText(std::string_view quoted) {
  std::string out;
  for (size_t k = 1; k + 1 < quoted.size(); ++k) {
    out += quoted[k];
    if (quoted[k] == '\'') ++k;
  }
  return out;
}

// The statement with its loose literals as placeholders of no type after the base ones: literal k becomes placeholder
// base + slots[k] + 1.
std::string NumberProbe(const PgStatement& st, const NumberInputs& in, size_t base, const std::vector<size_t>& slots) {
  std::string probe;
  size_t copied = 0;
  for (size_t k = 0; k < in.literals.size(); ++k) {
    probe.append(st.sql, copied, in.literals[k].first - copied);
    // Against a key word ("OR'1,5'") a placeholder would join it as one name.
    if (!probe.empty() && (std::isalnum(static_cast<unsigned char>(probe.back())) || probe.back() == '_')) probe += ' ';
    probe += "$" + std::to_string(base + slots[k] + 1);
    copied = in.literals[k].first + in.literals[k].second;
    // ... and a key word against its end ("'1,5'WHERE") would join the placeholder's number.
    if (copied < st.sql.size() && (std::isalnum(static_cast<unsigned char>(st.sql[copied])) || st.sql[copied] == '_'))
      probe += ' ';
  }
  probe.append(st.sql, copied, std::string::npos);
  return probe;
}

// How a trial description places the literals: each a placeholder of its own, so that each use is typed where it
// stands; or equal ones one placeholder, so that an expression written twice ("GROUP BY NVL(NOME, 'x')" under "SELECT
// NVL(NOME, 'x')") is one to the server: first those that no number column could read, then all.
enum class Sharing : uint8_t { Apart, Words, All };

std::vector<size_t> LiteralSlots(const PgStatement& st, const NumberInputs& in, Sharing sharing) {
  auto text = [&](size_t k) { return std::string_view(st.sql).substr(in.literals[k].first, in.literals[k].second); };
  std::vector<size_t> slots(in.literals.size());
  size_t next = 0;
  for (size_t k = 0; k < in.literals.size(); ++k) {
    slots[k] = next;
    const bool shares =
        sharing == Sharing::All || (sharing == Sharing::Words && !SeparatorNumber(LiteralText(text(k))));
    for (size_t e = 0; shares && e < k; ++e)
      if (text(e) == text(k)) {
        slots[k] = slots[e];
        break;
      }
    if (slots[k] == next) ++next;
  }
  return slots;
}

// Refusals of a description that say the server could not type an input where it stands (or read one as the type it
// chose), not that the statement names what the server lacks or is written wrong.
bool TypingRefusal(const std::string& state) {
  static constexpr std::array<const char*, 5> kStates = {"42P18", "42P08", "42725", "42804", "22P02"};
  return state.empty() || std::any_of(kStates.begin(), kStates.end(), [&](const char* s) { return state == s; });
}

// Asks the server once which text inputs of the statement it reads as numbers: the statement described with its loose
// literals as placeholders of no type (equal ones shared when apart they do not describe). One it cannot describe so
// is left unlearnable: WithNumbersRead refuses it if a number text in it could be read otherwise than the session does.
// A statement that fails its description for another reason (a column, a function, a type the server lacks) is left
// unknown: run, it fails with the server's own cause, and it is learnt again when it next runs.
void LearnNumberInputs(PGconn* conn, const PgStatement& st, const std::vector<WireValue>& values, bool active) {
  NumberInputs& in = *st.numberInputs;
  std::lock_guard<std::mutex> lock(in.learning);
  if (in.state.load(std::memory_order_relaxed) != NumberInputs::kUnknown) return;
  if (!st.secretValues.empty()) {
    in.state.store(NumberInputs::kUnlearnable, std::memory_order_release);
    return;
  }
  const std::vector<Oid> given = UntypedTypes(st, values);
  const size_t base = given.size();
  PgResult described;
  std::vector<size_t> slots;
  std::vector<Oid> types;
  std::string refusal;
  for (const Sharing sharing : {Sharing::Apart, Sharing::Words, Sharing::All}) {
    std::vector<size_t> placed = LiteralSlots(st, in, sharing);
    if (sharing != Sharing::Apart && placed == slots) continue;  // the same trial as the last
    slots = std::move(placed);
    const size_t count = in.literals.empty() ? 0 : *std::max_element(slots.begin(), slots.end()) + 1;
    types = given;
    types.resize(base + count, 0);
    described = Described(conn, NumberProbe(st, in, base, slots), types, active, FallbackTypes(st, values), &refusal);
    if (PQstatus(conn) != CONNECTION_OK) return;  // learnt when it runs again
    if (described && PQnparams(described.get()) == static_cast<int>(types.size())) break;
    described.reset();
  }
  if (!described) {
    // The number's type stops the description only where the statement as written describes, or fails on a type.
    types = given;
    const bool describes = Described(conn, st.sql, types, active, FallbackTypes(st, values), &refusal) != nullptr;
    if (PQstatus(conn) != CONNECTION_OK) return;  // learnt when it runs again
    if (!describes && !TypingRefusal(refusal)) return;
  }
  if (described) {
    auto number = [&](size_t j) { return IsNumberType(PQparamtype(described.get(), static_cast<int>(j))); };
    for (size_t j = 0; j < base; ++j) in.numericPlaceholder.push_back(number(j));
    for (size_t k = 0; k < in.literals.size(); ++k) in.numericLiteral.push_back(number(base + slots[k]));
  }
  in.state.store(described ? NumberInputs::kLearnt : NumberInputs::kUnlearnable, std::memory_order_release);
}

char SessionDecimal(PGconn* conn);

// A statement the server could not describe holds no text it could read as a number otherwise than the session: the
// first such text when it does (its literals and its bound texts), and only where the session's decimal is not '.'.
std::optional<std::string> UndescribedNumberText(PGconn* conn, const PgStatement& st, const NumberInputs& in,
                                                 const std::vector<WireValue>& values) {
  std::optional<std::string> found;
  for (const auto& [at, length] : in.literals)
    if (std::string text = LiteralText(std::string_view(st.sql).substr(at, length)); !found && SeparatorNumber(text))
      found = text;
  for (size_t j = 0; !found && j < st.params.size(); ++j) {
    const WireValue& v = values.at(static_cast<size_t>(st.params[j]));
    if (LooseText(v) && SeparatorNumber(*v.text)) found = *v.text;
  }
  if (!found) return found;
  const char decimal = SessionDecimal(conn);
  return decimal && decimal != '.' ? found : std::nullopt;
}

// The translation as it must run so that text meeting a number is read as Oracle reads it, with the session's
// separators, or refused with ORA-01722: tr itself when nothing of it does, else storage holding the rewritten copy.
// A statement the server cannot describe that holds a text it could read otherwise is not run: refused names it.
const Translation& WithNumbersRead(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values,
                                   bool active, Translation& storage, std::optional<std::string>& refused) {
  bool rewritten = false;
  for (size_t s = 0; s < tr.statements.size(); ++s) {
    const PgStatement& st = tr.statements[s];
    if (!st.numberInputs) st.numberInputs = std::make_shared<NumberInputs>(st.sql);
    NumberInputs& in = *st.numberInputs;
    bool loose = !in.literals.empty();
    for (size_t j = 0; !loose && j < st.params.size(); ++j)
      loose = LooseText(values.at(static_cast<size_t>(st.params[j])));
    if (!loose) continue;
    if (in.state.load(std::memory_order_acquire) == NumberInputs::kUnknown &&
        PQtransactionStatus(conn) != PQTRANS_INERROR)
      LearnNumberInputs(conn, st, values, active);
    if (in.state.load(std::memory_order_acquire) == NumberInputs::kUnlearnable &&
        (refused = UndescribedNumberText(conn, st, in, values)))
      return tr;
    if (in.state.load(std::memory_order_acquire) != NumberInputs::kLearnt) continue;
    std::vector<size_t> literals;
    for (size_t k = 0; k < in.literals.size(); ++k)
      if (in.numericLiteral[k]) literals.push_back(in.literals[k].first);
    std::vector<bool> params(st.params.size(), false);
    bool any = !literals.empty();
    for (size_t j = 0; j < st.params.size(); ++j)
      any |= params[j] = in.numericPlaceholder[j] && LooseText(values.at(static_cast<size_t>(st.params[j])));
    if (!any) continue;
    if (!rewritten) storage = tr;
    rewritten = true;
    PgStatement& copy = storage.statements[s];
    copy.sql = ReadAsNumbers(st.sql, literals, params);
    copy.textPlaceholders.reset();
    copy.numberInputs.reset();
  }
  return rewritten ? storage : tr;
}

// The session's NLS decimal character when a number with a fraction goes to a placeholder read as
// text (0 otherwise, and before the session has its NLS settings: then numbers keep '.').
bool NeedsNlsDecimal(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, bool active) {
  // An aborted transaction answers nothing but its rollback: what it would learn is not kept.
  if (PQtransactionStatus(conn) == PQTRANS_INERROR) return false;
  bool needed = false;
  for (const PgStatement& st : tr.statements)
    for (size_t j = 0; j < st.params.size(); ++j) {
      const WireValue& v = values.at(static_cast<size_t>(st.params[j]));
      if (!v.number || !v.text) continue;
      if (!st.textPlaceholders) LearnTextPlaceholders(conn, st, values, active);
      if (j < st.textPlaceholders->size() && (*st.textPlaceholders)[j]) needed = true;
    }
  return needed;
}

char SessionDecimal(PGconn* conn) {
  PgResult r(PQexec(conn, "SELECT pg_catalog.current_setting('velor.nls_numeric_characters', true)"));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))
    return 0;
  const char* chars = PQgetvalue(r.get(), 0, 0);
  return chars[0] ? chars[0] : 0;
}

char NlsDecimalFor(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, bool active) {
  return NeedsNlsDecimal(conn, tr, values, active) ? SessionDecimal(conn) : 0;
}

// The results of one pipeline segment: each queued statement's, then the sync. False at the first
// statement that failed or, with the row's statements added up, did not touch exactly one row.
bool ReadSegment(PGconn* conn, size_t preparations, size_t rows, size_t statementsPerRow) {
  bool ok = true;
  for (size_t k = 0; k < preparations; ++k) {
    PgResult last;
    while (PGresult* r = PQgetResult(conn)) last.reset(r);
    if (!Succeeded(last.get())) ok = false;
  }
  for (size_t i = 0; i < rows; ++i) {
    ExecOutcome row;
    for (size_t k = 0; k < statementsPerRow; ++k) {
      PgResult last;
      while (PGresult* r = PQgetResult(conn)) last.reset(r);
      if (!ok) continue;
      if (!Succeeded(last.get())) ok = false;
      else Count(row, last.get());
    }
    if (ok && row.rowsAffected >= 0 && row.rowsAffected != 1) ok = false;
  }
  while (PGresult* r = PQgetResult(conn)) {
    const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
    if (sync) break;
  }
  return ok;
}

// The typed retry's outcome stands unless it failed for the same kind of reason as the untyped try:
// a duplicate key found once the types are known is the real cause, not "could not determine data type".
bool TypedTells(const Attempt& typed) { return !typed.failed || !Retryable(typed.error.get()); }

bool AnyFallback(const std::vector<WireValue>& values) {
  return std::any_of(values.begin(), values.end(), [](const WireValue& v) { return v.fallbackType != 0; });
}

// After an untyped try the server could not type: again with the fallback types, then with the
// NULLs written into the text; the first try that tells stands. reset readies the connection for
// a new try.
void Retry(PGconn* conn, const Translation& tr, const std::vector<WireValue>& values, char decimal, Attempt& a,
           const std::function<void()>& reset) {
  if (!a.failed || !Retryable(a.error.get())) return;
  const bool anyNull = std::any_of(values.begin(), values.end(), IsNullValue);
  for (Binding b : {Binding::Typed, Binding::NullsInline}) {
    if (b == Binding::Typed ? !AnyFallback(values) : !anyNull) continue;
    reset();
    Attempt next = RunAll(conn, tr, values, b, decimal);
    if (TypedTells(next)) {
      a = std::move(next);
      return;
    }
  }
}

// The types a row's values go with, untyped (as RunOne binds them).
std::vector<Oid> UntypedTypes(const PgStatement& st, const std::vector<WireValue>& values) {
  std::vector<Oid> types(st.params.size() + st.secretValues.size(), 0);
  for (size_t j = 0; j < st.params.size(); ++j) types[j] = OwnType(st, j, values.at(static_cast<size_t>(st.params[j])));
  return types;
}

// A one-statement text whose rows all bind with the same types is parsed once for all of them.
bool PrepareOnce(PGconn* conn, const Translation& tr, const std::vector<std::vector<WireValue>>& rows, bool& ok) {
  if (tr.statements.size() != 1) return false;
  const PgStatement& st = tr.statements[0];
  const std::vector<Oid> types = UntypedTypes(st, rows.front());
  for (const std::vector<WireValue>& values : rows)
    if (UntypedTypes(st, values) != types) return false;
  ok = PQsendPrepare(conn, "", st.sql.c_str(), static_cast<int>(types.size()), types.empty() ? nullptr : types.data()) == 1;
  return true;
}


}  // namespace

// Quoted literals outside comments and quoted names; none when the text holds a dollar quote, which this scan does
// not follow. Typed ("DATE '...'") and prefixed (E'...') literals are the server's own.
NumberInputs::NumberInputs(std::string_view sql) {
  auto typedBefore = [&](size_t i) {
    auto wordChar = [&](size_t k) { return std::isalnum(static_cast<unsigned char>(sql[k])) || sql[k] == '_'; };
    auto wordBefore = [&](size_t e) {
      size_t b = e;
      while (b > 0 && wordChar(b - 1)) --b;
      std::string word(sql.substr(b, e - b));
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return word;
    };
    // A prefix is one letter written against the quote (E'', X'', U&''); any other word there is a key word
    // ("OR'1,5'").
    if (i > 1 && sql[i - 1] == '&' && wordBefore(i - 1) == "U") return true;
    const std::string prefix = wordBefore(i);
    if (prefix == "E" || prefix == "N" || prefix == "X" || prefix == "B" || prefix == "Q") return true;
    size_t e = i;
    while (e > 0 && std::isspace(static_cast<unsigned char>(sql[e - 1]))) --e;
    const std::string word = wordBefore(e);
    return word == "DATE" || word == "TIME" || word == "TIMESTAMP" || word == "INTERVAL";
  };
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      i = std::min(sql.size(), sql.find('\n', i));
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t e = sql.find("*/", i + 2);
      i = e == std::string_view::npos ? sql.size() : e + 2;
    } else if (c == '$' && i + 1 < sql.size() && !std::isdigit(static_cast<unsigned char>(sql[i + 1])) &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_'))) {
      literals.clear();
      return;
    } else if (c == '\'' || c == '"') {
      size_t e = i + 1;
      while (e < sql.size() && !(sql[e] == c && (e + 1 >= sql.size() || sql[e + 1] != c))) e += sql[e] == c ? 2 : 1;
      std::string body;
      for (size_t k = i + 1; k < e; ++k) {
        body += sql[k];
        if (sql[k] == c) ++k;  // doubled
      }
      if (c == '\'' && e < sql.size() && !body.empty() && !PlainInteger(body) && !typedBefore(i))
        literals.emplace_back(i, e + 1 - i);
      i = e + 1;
    } else {
      ++i;
    }
  }
}

void AttachNumberInputs(Translation& translation) {
  for (PgStatement& st : translation.statements) {
    st.numberInputs = std::make_shared<NumberInputs>(st.sql);
    st.firstUses = std::make_shared<const std::vector<FirstUse>>(FirstUsesIn(st));
  }
}

void ForgetPreparedStatements(PGconn* conn) { Statements().Drop(conn); }

void Cut(PGconn* conn) {
  shutdown(PQsocket(conn), SHUT_RDWR);
  PQconsumeInput(conn);
}

bool LeavePipeline(PGconn* conn) {
  if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF || PQexitPipelineMode(conn) == 1)
    return PQstatus(conn) == CONNECTION_OK;
  // Answers still owed: a sync makes the server send all of them, and they are read and dropped.
  if (PQstatus(conn) == CONNECTION_OK && PQpipelineSync(conn) != 1) Cut(conn);
  for (int nothing = 0; PQexitPipelineMode(conn) != 1;) {
    if (PQstatus(conn) != CONNECTION_OK) return false;
    if (nothing == 2) {
      Cut(conn);
      return false;
    }
    PGresult* r = PQgetResult(conn);
    nothing = r ? 0 : nothing + 1;
    PQclear(r);
  }
  return PQstatus(conn) == CONNECTION_OK;
}

bool ExecuteRows(PGconn* conn, const Translation& tr, const std::vector<std::vector<WireValue>>& rows) {
  if (!tr.unsupported.empty() || tr.statements.empty() || TransactionControl(tr) || rows.empty()) return false;
  if (!InTransaction(conn) || PQtransactionStatus(conn) == PQTRANS_INERROR) return false;
  if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF) return false;
  // A row whose text meets a number runs with its own statement: one at a time then.
  for (const std::vector<WireValue>& values : rows) {
    Translation storage;
    std::optional<std::string> refused;
    if (&WithNumbersRead(conn, tr, values, true, storage, refused) != &tr || refused) return false;
  }
  char decimal = 0;
  bool decimalKnown = false;
  for (const std::vector<WireValue>& values : rows)
    if (!decimalKnown && NeedsNlsDecimal(conn, tr, values, true)) {
      decimal = SessionDecimal(conn);
      decimalKnown = true;
    }
  if (!Succeeded(PgResult(PQexec(conn, "SAVEPOINT velor_rows")).get())) return false;
  // Segments small enough that neither side's socket buffer fills while the other is not reading.
  constexpr size_t kSegment = 256;
  bool ok = PQenterPipelineMode(conn) == 1;
  // A number localised for a text placeholder changes the text sent, not the statement.
  const bool prepared = ok && PrepareOnce(conn, tr, rows, ok);
  for (size_t from = 0; ok && from < rows.size(); from += kSegment) {
    const size_t to = std::min(rows.size(), from + kSegment);
    size_t queued = 0;
    for (size_t i = from; ok && i < to; ++i, ++queued)
      for (const PgStatement& st : tr.statements)
        if (ok) RunOne(conn, st, rows[i], Binding::Untyped, true, &ok, decimal, prepared ? "" : nullptr);
    if (!ok || Sync(conn) != 1) {
      ok = false;
      break;
    }
    ok = ReadSegment(conn, (from == 0 && prepared ? 1 : 0), queued, tr.statements.size());
  }
  if (!LeavePipeline(conn)) return false;
  if (!ok) {
    PgResult undo(PQexec(conn, "ROLLBACK TO SAVEPOINT velor_rows; RELEASE SAVEPOINT velor_rows"));
    return false;
  }
  return Succeeded(PgResult(PQexec(conn, "RELEASE SAVEPOINT velor_rows")).get());
}

namespace {

// One pipeline as it goes: what was handed to libpq and what the server owes for it, for the answers to be read and
// what ran to be undone.
struct PipelineRun {
  PGconn* conn;
  const std::vector<PipelineStatement>& statements;
  std::vector<char> decimals;
  size_t first, last = 0;  // the texts' span, under one savepoint
  bool ok = true;          // every statement handed to libpq
  std::vector<size_t> queued;  // per statement handed over: the answers the server owes for it, in order
  // The pipeline's own BEGIN, the texts' savepoint and its release: handed to libpq.
  bool begunHere = false, framed = false, released = false;
  bool commitSent = false;
  size_t commitAt;
  // The names this pipeline prepares, by the result that answers each, until it passes: one whose prepare failed or
  // never ran is not on the session.
  std::vector<std::pair<std::pair<size_t, size_t>, std::string>> prepares;  // (statement, result), name
  bool answered = true;  // the first failure is the server's answer, not the connection's loss
  // The server said it ends the session in place of an answer: the statements after that one never ran (what it ran
  // before it ended it answers first).
  bool endedBefore = false;

  PipelineRun(PGconn* c, const std::vector<PipelineStatement>& s)
      : conn(c), statements(s), decimals(s.size(), 0), first(s.size()), commitAt(s.size()) {}

  void ForgetFailedPrepares() {
    for (const auto& [at, name] : prepares) Statements().Forget(conn, name);
  }
  bool Carried(bool active);
  void Send();
  void SendControl(const char* control, size_t i);
  size_t SendTexts(size_t i);
  PipelineOutcome Abandon();
  void ReadAnswers(PipelineOutcome& out);
  PipelineOutcome Conclude(PipelineOutcome out, bool refused);
  PipelineOutcome UndoTexts(PipelineOutcome out, bool refusedHere);
};

// Whether every text can go in one round trip (what a pipeline cannot carry runs one statement at a time, as ever),
// with the decimal character each goes with and the span of the texts.
bool PipelineRun::Carried(bool active) {
  for (size_t i = 0; i < statements.size(); ++i) {
    const PipelineStatement& ps = statements[i];
    if (!ps.translation) continue;
    Translation storage;
    std::optional<std::string> refused;
    if (!ps.translation->unsupported.empty() || TransactionControl(*ps.translation) ||
        &WithNumbersRead(conn, *ps.translation, *ps.values, active, storage, refused) != ps.translation || refused)
      return false;
    decimals[i] = NlsDecimalFor(conn, *ps.translation, *ps.values, active);
    first = std::min(first, i);
    last = i;
  }
  return true;
}

// Hands the statements to libpq in order, until it takes one no more.
void PipelineRun::Send() {
  for (size_t i = 0; ok && i < statements.size(); ++i) {
    if (const char* control = statements[i].control) SendControl(control, i);
    else queued.push_back(SendTexts(i));
  }
}

void PipelineRun::SendControl(const char* control, size_t i) {
  static const std::vector<WireValue> kNone;
  RunOne(conn, PgStatement{control, {}, {}, {}, {}, {}}, kNone, Binding::Untyped, true, &ok);
  begunHere |= ok && std::strcmp(control, "BEGIN") == 0;
  if (ok && std::strcmp(control, "COMMIT") == 0) {
    commitSent = true;
    commitAt = i;
  }
  queued.push_back(ok ? 1 : 0);
}

// The answers the server owes for the text (the savepoint before the first, the release after the last).
size_t PipelineRun::SendTexts(size_t i) {
  static const std::vector<WireValue> kNone;
  const PipelineStatement& ps = statements[i];
  size_t results = 0;
  if (i == first) {
    RunOne(conn, kSavepoint, kNone, Binding::Untyped, true, &ok);
    framed = ok;
    results += ok;
  }
  for (const PgStatement& st : ps.translation->statements) {
    if (!ok) break;
    const std::vector<Oid> types = UntypedTypes(st, *ps.values);
    // A save sends the same statements row after row: each is parsed once, and planned from a cached plan once the
    // server finds that as good.
    SessionStatements::Entry* e = Statements().Of(conn, SessionStatements::TextOf(st.sql, types.size(), types.data()));
    const char* name = e ? e->name.c_str() : nullptr;
    if (e && !e->onSession) {
      ok = PQsendPrepare(conn, name, st.sql.c_str(), static_cast<int>(types.size()),
                         types.empty() ? nullptr : types.data()) == 1;
      e->onSession = e->seen = true;
      prepares.push_back({{i, results}, name});
      results += ok;
    }
    if (ok) RunOne(conn, st, *ps.values, Binding::Untyped, true, &ok, decimals[i], name);
    results += ok;
  }
  if (ok && i == last) {
    RunOne(conn, kRelease, kNone, Binding::Untyped, true, &ok);
    released = ok;
    results += ok;
  }
  return results;
}

// The connection failed as the statements went, or libpq would not send the sync. The sync that leaves the pipeline
// runs what was queued, its answers dropped: what ran is undone before anything runs again.
PipelineOutcome PipelineRun::Abandon() {
  PipelineOutcome out;
  out.failed = 0;
  const bool left = LeavePipeline(conn);
  ForgetFailedPrepares();
  if (!left) {
    // Bytes handed to a connection that then failed may have reached the server.
    out.commitUnknown = commitSent;
    return out;
  }
  if (commitSent && !InTransaction(conn)) {
    // The COMMIT went with the sync and its answer was dropped: whether it saved is not known here.
    out.commitUnknown = true;
    return out;
  }
  const char* undo = begunHere                ? "ROLLBACK"
                     : framed && !released ? "ROLLBACK TO SAVEPOINT velor_statement; RELEASE SAVEPOINT velor_statement"
                                           : nullptr;
  PgResult undone(undo && InTransaction(conn) ? PQexec(conn, undo) : nullptr);
  // Released already, the texts stand in the caller's transaction: not run again, the failure is the caller's.
  out.retryable = undone ? Succeeded(undone.get()) : !framed;
  if (!out.retryable && PQstatus(conn) == CONNECTION_OK) out.error = std::move(undone);
  return out;
}

// Each statement's answers in order, up to the sync's: the outcomes of those before the first that failed, and its
// error.
void PipelineRun::ReadAnswers(PipelineOutcome& out) {
  for (size_t i = 0; i < queued.size(); ++i) {
    ExecOutcome one;
    for (size_t k = 0; k < queued[i]; ++k) {
      PgResult r;
      while (PGresult* next = PQgetResult(conn)) r.reset(next);
      if (Succeeded(r.get())) {
        auto passed = std::find_if(prepares.begin(), prepares.end(),
                                   [&](const auto& p) { return p.first == std::make_pair(i, k); });
        if (passed != prepares.end()) prepares.erase(passed);
      }
      if (out.failed >= 0) continue;
      if (!Succeeded(r.get())) {
        out.failed = static_cast<int>(i);
        out.unanswered = !r && PQstatus(conn) == CONNECTION_OK;
        answered = ServerAnswer(r.get());
        endedBefore = r && !SqlState(r.get()).empty() && !answered && i < commitAt;
        // A prepared statement the session no longer holds (dropped by the host's own statements): the list is stale.
        if (r && SqlState(r.get()) == kSqlStateNoSuchStatement) Statements().Drop(conn);
        out.error = std::move(r);
        continue;
      }
      const bool frame = (i == first && k == 0) || (i == last && k == queued[i] - 1);
      if (frame) continue;
      Count(one, r.get());
      one.result = std::move(r);
    }
    if (out.failed < 0) out.outcomes.push_back(std::move(one));
    if (HasPipelineHook()) {
      const PipelineStatement& ps = statements[i];
      std::string text = ps.control ? ps.control : "";
      if (ps.translation && !ps.translation->statements.empty()) text = ps.translation->statements.front().sql;
      NotifyPipeline(PipelinePoint::Answered, text);
    }
  }
  while (PGresult* r = PQgetResult(conn)) {
    const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
    if (sync) break;
  }
}

// Back to ordinary mode once every answer is in: what the caller is told, and what of the texts is undone. refused:
// libpq would not send the last statement handed to it, while the connection stayed up.
PipelineOutcome PipelineRun::Conclude(PipelineOutcome out, bool refused) {
  const size_t refusedAt = queued.size() - 1;
  if (refused && out.failed < 0) out.failed = static_cast<int>(refusedAt);
  const bool left = LeavePipeline(conn);
  ForgetFailedPrepares();
  // Every answer came, the COMMIT's too: the work stands, and the next action finds the connection lost.
  if (out.failed < 0) {
    out.lostAfter = !left;
    return out;
  }
  // The answers after the missing one are not known to be theirs: nothing is undone nor run again.
  if (out.unanswered && left) return out;
  out.unanswered = false;
  // A COMMIT among what the server had not answered when the connection went: it may have run.
  out.commitUnknown = commitSent && !answered && !endedBefore;
  if (!left) {
    // The loss is what the caller is told, not what the server answered before it.
    out.error.reset();
    return out;
  }
  const bool refusedHere = refused && !out.error && static_cast<size_t>(out.failed) == refusedAt;
  if (refusedHere && !statements[refusedAt].translation) {
    // A BEGIN or COMMIT not sent: what precedes it stands, and it runs again alone.
    out.retryable = PQstatus(conn) == CONNECTION_OK;
    return out;
  }
  if (!statements[static_cast<size_t>(out.failed)].translation || PQstatus(conn) != CONNECTION_OK ||
      !InTransaction(conn))
    return out;
  return UndoTexts(std::move(out), refusedHere);
}

// A text failed, or libpq would not send one: all the texts are undone, for the caller to run them again one at a
// time, which gives each statement its own savepoint, its typed retry and its own error.
PipelineOutcome PipelineRun::UndoTexts(PipelineOutcome out, bool refusedHere) {
  // Not even the texts' savepoint went: none of them ran, and there is none to roll back to.
  const bool ranNone = refusedHere && !framed;
  if (!ranNone &&
      !Succeeded(
          PgResult(PQexec(conn, "ROLLBACK TO SAVEPOINT velor_statement; RELEASE SAVEPOINT velor_statement")).get()))
    return out;
  out.failed = static_cast<int>(first);
  out.outcomes.resize(first);
  out.retryable = true;
  return out;
}

}  // namespace

PipelineOutcome ExecutePipeline(PGconn* conn, const std::vector<PipelineStatement>& statements) {
  PipelineOutcome out;
  PipelineRun run(conn, statements);
  if (!run.Carried(InTransaction(conn))) {
    out.failed = 0;
    out.retryable = true;
    return out;
  }
  // The look-ups above may have found the connection lost.
  if (PQstatus(conn) != CONNECTION_OK || PQpipelineStatus(conn) != PQ_PIPELINE_OFF || PQenterPipelineMode(conn) != 1) {
    out.failed = 0;
    out.retryable = PQstatus(conn) == CONNECTION_OK;  // a connection found lost is told so, not made again
    return out;
  }
  run.Send();
  // libpq would not send a statement while the connection stays up (too many parameters, memory): what went before it
  // is sent and answered as ever, and the statement counts as one that failed with nothing of it run.
  const bool refused = !run.ok && PQstatus(conn) == CONNECTION_OK;
  if ((!run.ok && !refused) || Sync(conn) != 1) return run.Abandon();
  run.ReadAnswers(out);
  return run.Conclude(std::move(out), refused);
}

bool InTransaction(PGconn* conn) {
  switch (PQtransactionStatus(conn)) {
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
    case PQTRANS_ACTIVE:
      return true;
    default:
      return false;
  }
}

std::string ScrubSecrets(std::string text, const std::vector<std::string>& secrets) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    std::string key = lower(secret);
    std::string low = lower(text);
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = low.find(key, pos)) != std::string::npos; pos = hit + key.size()) {
      out.append(text, pos, hit - pos);
      out += kMask;
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
  }
  return text;
}

void RaiseServerError(PGconn* conn, const PGresult* result, const std::vector<std::string>& secrets) {
  auto field = [&](int code) -> std::string {
    const char* v = result ? PQresultErrorField(result, code) : nullptr;
    return v ? ScrubSecrets(v, secrets) : "";
  };
  ServerError e{SqlState(result), field(PG_DIAG_MESSAGE_PRIMARY), field(PG_DIAG_MESSAGE_DETAIL),
                field(PG_DIAG_SCHEMA_NAME), field(PG_DIAG_TABLE_NAME), field(PG_DIAG_COLUMN_NAME),
                field(PG_DIAG_CONSTRAINT_NAME)};
  if (e.primary.empty()) {
    e.primary = ScrubSecrets(conn ? PQerrorMessage(conn) : "", secrets);
    while (!e.primary.empty() && (e.primary.back() == '\n' || e.primary.back() == ' ')) e.primary.pop_back();
    if (e.primary.empty()) e.primary = "The database server did not answer";
  }
  if (e.state.empty() && conn && PQstatus(conn) == CONNECTION_OK)
    throw rtl::EDBEngineError(StatementUnansweredMessage(), "XX000",
                              "libpq gave no answer to the statement: " + e.primary);
  if (e.state.empty()) e.state = "08006";
  std::string message = ServerErrorMessage(e);
  if (message.empty()) message = e.primary;
  throw rtl::EDBEngineError(std::move(message), e.state, TechnicalText(e));
}

void RaiseNotSent(PGconn* conn) {
  if (PQstatus(conn) != CONNECTION_OK) RaiseServerError(conn, nullptr, {});
  throw rtl::EDBEngineError(StatementNotSentMessage(), "53200",
                            "libpq did not send the statement: " + LibpqReason(conn));
}

PgResult ExecInternal(PGconn* conn, const char* sql) {
  PgResult r = Exchanged(conn, [&] { return PQsendQuery(conn, sql); });
  if (!r) RaiseNotSent(conn);
  if (!Succeeded(r.get())) RaiseServerError(conn, r.get(), {});
  return r;
}

PgResult ExecInternalParams(PGconn* conn, const char* sql, const std::vector<std::string>& textParams) {
  std::vector<const char*> vals;
  for (const std::string& s : textParams) vals.push_back(s.c_str());
  PgResult r = Exchanged(conn, [&] {
    return PQsendQueryParams(conn, sql, static_cast<int>(vals.size()), nullptr, vals.data(), nullptr, nullptr, 0);
  });
  if (!r) RaiseNotSent(conn);
  if (!Succeeded(r.get())) RaiseServerError(conn, r.get(), {});
  return r;
}

void CheckCommitted(PGresult* commit) {
  if (std::strcmp(PQcmdStatus(commit), "COMMIT") != 0)
    throw rtl::EDBEngineError(TransactionRolledBackMessage(), "40000", "COMMIT answered ROLLBACK");
}

void CommitTransaction(PGconn* conn) {
  if (PQsendQuery(conn, "COMMIT") != 1) RaiseNotSent(conn);
  if (HasPipelineHook()) {
    PQflush(conn);
    NotifyPipeline(PipelinePoint::Sent, "COMMIT");
  }
  PgResult r;
  while (PGresult* next = PQgetResult(conn)) r.reset(next);
  if (!Succeeded(r.get())) {
    if (ServerAnswer(r.get())) RaiseServerError(conn, r.get(), {});
    std::string reason = PQerrorMessage(conn);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw rtl::EDBEngineError(ConnectionLostMessage(), kCommitUnknownState,
                              "the connection was lost after the COMMIT was sent, before its answer came: " + reason);
  }
  CheckCommitted(r.get());
}

ExecOutcome ExecuteTranslation(PGconn* conn, const Translation& given, const std::vector<WireValue>& values) {
  if (!given.unsupported.empty()) throw rtl::EDatabaseError(given.unsupported);
  if (given.statements.empty()) return {};
  const bool active = InTransaction(conn);
  Translation storage;
  std::optional<std::string> refused;
  const Translation& tr = WithNumbersRead(conn, given, values, active, storage, refused);
  if (refused)
    throw rtl::EDBEngineError(UndescribedNumberMessage(*refused), "22018",
                              "the server could not describe the statement, and it holds a text it may read as a "
                              "number with '.' as the decimal separator");
  const bool own = !active && tr.statements.size() > 1;
  const char decimal = NlsDecimalFor(conn, tr, values, active);
  auto fail = [&](Attempt& a) {
    if (!a.error && PQstatus(conn) == CONNECTION_OK) RaiseNotSent(tr, a.refused);
    RaiseServerError(conn, a.error.get(), Secrets(tr));
  };

  if (active && TransactionControl(tr)) {
    Attempt a = RunAll(conn, tr, values, Binding::Untyped, decimal);
    if (a.failed) fail(a);
    return std::move(a.outcome);
  }
  if (active) {
    bool released = false;
    Attempt a = RunPipelined(conn, tr, values, released, decimal);
    if (a.failed && !a.error && PQstatus(conn) != CONNECTION_OK) fail(a);
    Retry(conn, tr, values, decimal, a, [&] {
      ExecInternal(conn, "ROLLBACK TO SAVEPOINT velor_statement");
      released = false;
    });
    if (a.failed) {
      // Undo this statement only; the caller's transaction goes on.
      if (a.framed)
        PgResult undo(PQexec(conn, "ROLLBACK TO SAVEPOINT velor_statement; RELEASE SAVEPOINT velor_statement"));
      fail(a);
    }
    if (!released) ExecInternal(conn, "RELEASE SAVEPOINT velor_statement");
    return std::move(a.outcome);
  }
  if (own) {
    ExecInternal(conn, "BEGIN");
    Attempt a = RunAll(conn, tr, values, Binding::Untyped, decimal);
    Retry(conn, tr, values, decimal, a, [&] {
      PgResult undo(PQexec(conn, "ROLLBACK"));
      ExecInternal(conn, "BEGIN");
    });
    if (a.failed) {
      PgResult undo(PQexec(conn, "ROLLBACK"));
      fail(a);
    }
    // A block that ends with its own COMMIT has committed already.
    if (InTransaction(conn)) CommitTransaction(conn);
    return std::move(a.outcome);
  }
  Attempt a = RunAll(conn, tr, values, Binding::Untyped, decimal);
  Retry(conn, tr, values, decimal, a, [] {});
  if (a.failed) fail(a);
  return std::move(a.outcome);
}

}  // namespace data
