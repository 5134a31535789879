/*
 * Copies rows into a table through COPY and runs statements that take whole columns as parameters,
 * straight on the database's libpq connection. CopyRows opens the COPY, hands fill a ConnWriter
 * that gathers cells into blocks and sends them, then ends the stream and reads the server's
 * verdict. ExecSet turns its SetParams into libpq's parallel arrays and wraps the answer in
 * SetRows. Both set a BulkSavepoint before their statement and release it on success, so an
 * exception in between undoes that work alone; ServerScalar runs without one.
 */
#include "platform/data/Bulk.h"

#include <cstdlib>
#include <cstring>

#include "platform/data/Database.h"
#include "platform/data/PgDriver.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

// The size that triggers a send, 1048576 bytes. EndRow tests it after a whole row, so a block can
// exceed it by part of its last row.
constexpr size_t kBlock = 1 << 20;

// The savepoint a bulk call runs under inside a transaction, so that its failure leaves the
// caller's earlier work standing, as a failing statement does.
class BulkSavepoint {
 public:
  // SAVEPOINT is an error outside a transaction block, so there the object stays inactive and the
  // statement stands on its own.
  explicit BulkSavepoint(PGconn* conn) : conn_(conn), active_(InTransaction(conn)) {
    if (active_) ExecInternal(conn_, "SAVEPOINT velor_bulk");
  }
  // On the way out of an exception, ROLLBACK TO makes a failed transaction usable again but keeps
  // the savepoint, hence the RELEASE after it. The result is dropped because a destructor must not
  // throw.
  ~BulkSavepoint() {
    if (active_ && !released_) PgResult undo(PQexec(conn_, "ROLLBACK TO SAVEPOINT velor_bulk; RELEASE SAVEPOINT velor_bulk"));
  }
  void Release() {
    if (active_) ExecInternal(conn_, "RELEASE SAVEPOINT velor_bulk");
    // Set after the RELEASE has succeeded: if that raises, the destructor still rolls back.
    released_ = true;
  }

 private:
  PGconn* conn_;
  bool active_;
  bool released_ = false;
};

// Copies the stretches between special characters whole. For a, tab, b it appends "a", then
// backslash and t, moves from to 2, and the last append adds "b". Doubling the backslash also
// keeps a text that reads \N from being taken as null.
void AppendEscaped(std::string& out, std::string_view v) {
  size_t from = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const char* esc = nullptr;
    switch (v[i]) {
      case '\\': esc = "\\\\"; break;
      case '\t': esc = "\\t"; break;
      case '\n': esc = "\\n"; break;
      case '\r': esc = "\\r"; break;
      default: continue;
    }
    out.append(v, from, i - from);
    out += esc;
    from = i + 1;
  }
  out.append(v, from, std::string_view::npos);
}

// Quotes each value so that an empty string, a comma or the word NULL stays text; a real null goes
// unquoted. The values a"b, null and "" give {"a\"b",NULL,""}. The reserved size leaves out most
// escapes, so the string may still grow.
std::string ArrayLiteral(const std::vector<std::optional<std::string>>& values) {
  size_t n = 2;
  for (const auto& v : values) n += (v ? v->size() + 3 : 4) + 1;
  std::string s;
  s.reserve(n);
  s += '{';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    if (!values[i]) {
      s += "NULL";
      continue;
    }
    s += '"';
    for (char c : *values[i]) {
      if (c == '"' || c == '\\') s += '\\';
      s += c;
    }
    s += '"';
  }
  return s + '}';
}

class ConnWriter : public CopyWriter {
 public:
  explicit ConnWriter(PGconn* conn) : conn_(conn) {}
  void End() { Finish(); }

 protected:
  void Flush(std::string_view block) override {
    // Finish flushes even when nothing is left, so an empty block is skipped. PQputCopyData
    // returns 1 once it has taken the data.
    if (!block.empty() && PQputCopyData(conn_, block.data(), static_cast<int>(block.size())) != 1) RaiseNotSent(conn_);
  }

 private:
  PGconn* conn_;
};

// Ends a COPY the caller's rows could not finish, and leaves the connection ready for the rollback.
void AbortCopy(PGconn* conn) noexcept {
  // A non-null message makes the server fail the COPY. The results must then be read up to the
  // null one, or the connection would refuse the savepoint's rollback.
  PQputCopyEnd(conn, "the rows could not be produced");
  while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

}  // namespace

// ------------------------------------------------------------------------------- CopyWriter

void CopyWriter::Separator() {
  if (rowStarted_) block_ += '\t';
  rowStarted_ = true;
}

void CopyWriter::Null() {
  Separator();
  block_ += "\\N";
}

void CopyWriter::Text(std::string_view value) {
  Separator();
  AppendEscaped(block_, value);
}

void CopyWriter::Integer(int64_t value) {
  Separator();
  block_ += std::to_string(value);
}

// Several cells may come in one call with their tabs inside; one Separator before the first is
// enough.
void CopyWriter::Encoded(std::string_view cells) {
  Separator();
  block_ += cells;
}

void CopyWriter::EndRow() {
  block_ += '\n';
  rowStarted_ = false;
  if (block_.size() >= kBlock) {
    Flush(block_);
    block_.clear();
  }
}

void CopyWriter::Finish() {
  Flush(block_);
  block_.clear();
}

long CopyRows(Database& db, std::string_view table, const std::vector<std::string>& columns,
              const std::function<void(CopyWriter&)>& fill) {
  PGconn* conn = db.CheckedConnection();
  // Built before the COPY starts, so on an exception AbortCopy has ended the stream by the time
  // the destructor sends its rollback.
  BulkSavepoint sp(conn);
  std::string sql = "COPY ";
  sql += table;
  sql += " (";
  // Names go into the statement as they stand; one that needs quoting must arrive quoted.
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += columns[i];
  }
  sql += ") FROM STDIN";
  PgResult start(PQexec(conn, sql.c_str()));
  if (!start || PQresultStatus(start.get()) != PGRES_COPY_IN) RaiseServerError(conn, start.get(), {});
  ConnWriter writer(conn);
  try {
    fill(writer);
    writer.End();
  } catch (...) {
    AbortCopy(conn);
    throw;
  }
  // A null message ends the stream normally. Bad values and broken constraints may show up no
  // earlier than in the result read next.
  if (PQputCopyEnd(conn, nullptr) != 1) RaiseNotSent(conn);
  PgResult done(PQgetResult(conn));
  const bool ok = done && PQresultStatus(done.get()) == PGRES_COMMAND_OK;
  // Reads up to the null result, so the connection takes commands again, while done keeps the
  // first result for the error below.
  while (PgResult rest{PQgetResult(conn)}) {
  }
  if (!ok) RaiseServerError(conn, done.get(), {});
  const long rows = std::strtol(PQcmdTuples(done.get()), nullptr, 10);
  sp.Release();
  return rows;
}

// ------------------------------------------------------------------------------- set-based

SetParam SetParam::Value(std::optional<std::string> text) {
  SetParam p;
  p.owned = std::move(text);
  return p;
}

SetParam SetParam::View(std::string_view text) {
  SetParam p;
  p.view = text;
  p.isView = true;
  return p;
}

SetParam SetParam::ViewOf(const std::string& text) {
  SetParam p = View(text);
  p.terminated = true;
  return p;
}

// Without values the literal is {}, an empty array and not a null.
SetParam SetParam::Column(const std::vector<std::optional<std::string>>& values) {
  return Value(std::optional<std::string>(ArrayLiteral(values)));
}

SetParam SetParam::Column(const std::vector<int64_t>& values) {
  std::string s = "{";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(values[i]);
  }
  return Value(std::optional<std::string>(s + '}'));
}

struct SetRows::Result {
  PgResult r;
};

// Defaulted here because the unique_ptr needs the complete Result, which the header just declares.
SetRows::SetRows() = default;
SetRows::~SetRows() = default;
SetRows::SetRows(SetRows&&) noexcept = default;
SetRows& SetRows::operator=(SetRows&&) noexcept = default;

// An object without a result counts 0 rows; the cell readers below expect one, and indexes inside
// it.
int SetRows::Count() const { return result_ && result_->r ? PQntuples(result_->r.get()) : 0; }

bool SetRows::IsNull(int row, int column) const { return PQgetisnull(result_->r.get(), row, column) != 0; }

// The view points into the result, so it must not outlive the rows it came from.
std::string_view SetRows::Text(int row, int column) const {
  const PGresult* r = result_->r.get();
  return {PQgetvalue(r, row, column), static_cast<size_t>(PQgetlength(r, row, column))};
}

int64_t SetRows::Integer(int row, int column) const {
  return std::strtoll(PQgetvalue(result_->r.get(), row, column), nullptr, 10);
}

SetRows ExecSet(Database& db, std::string_view sql, const std::vector<SetParam>& params) {
  PGconn* conn = db.CheckedConnection();
  std::vector<const char*> values;
  std::vector<int> lengths;
  bool anyView = false;
  for (const SetParam& p : params) anyView |= p.isView;
  values.reserve(params.size());
  for (const SetParam& p : params) {
    if (p.isView) {
      // A view goes as bytes of a given length (binary format, read by the server as text).
      values.push_back(p.view.data());
      lengths.push_back(static_cast<int>(p.view.size()));
    } else {
      // In text format libpq reads up to the NUL and ignores the length; a null pointer sends SQL
      // NULL.
      values.push_back(p.owned ? p.owned->c_str() : nullptr);
      lengths.push_back(p.owned ? static_cast<int>(p.owned->size()) : 0);
    }
  }
  std::vector<int> formats(params.size(), 0);
  std::vector<Oid> types(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].isView) {
      // A terminated view can travel as text (0); another has no NUL to stop at and goes as binary
      // (1) with its length.
      formats[i] = params[i].terminated ? 0 : 1;
      types[i] = oid::kText;  // text's binary form is its bytes
    }
  // Comes before the SET below, so that a rollback to the savepoint also restores plan_cache_mode.
  BulkSavepoint sp(conn);
  // Planned for its values, a statement gets a constant copy of each, copied again with the plan:
  // a generic plan reads a large value where it arrived.
  if (anyView) ExecInternal(conn, "SET plan_cache_mode = force_generic_plan");
  const std::string text(sql);
  // Type 0 lets the server infer the parameter's type, and the final 0 asks for results as text,
  // which SetRows reads.
  PgResult r(PQexecParams(conn, text.c_str(), static_cast<int>(params.size()), params.empty() ? nullptr : types.data(),
                          params.empty() ? nullptr : values.data(), anyView ? lengths.data() : nullptr,
                          anyView ? formats.data() : nullptr, 0));
  const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    // Undone with the savepoint inside a transaction; outside one it is reset here.
    if (anyView && !InTransaction(conn)) PgResult reset(PQexec(conn, "RESET plan_cache_mode"));
    RaiseServerError(conn, r.get(), {});
  }
  if (anyView) ExecInternal(conn, "RESET plan_cache_mode");
  sp.Release();
  SetRows out;
  const char* tuples = PQcmdTuples(r.get());
  // PQcmdTuples gives an empty string for a command without a row count, which becomes 0.
  out.affected_ = tuples && *tuples ? std::strtol(tuples, nullptr, 10) : 0;
  out.result_ = std::make_unique<SetRows::Result>();
  out.result_->r = std::move(r);
  return out;
}

std::string ServerScalar(Database& db, std::string_view sql) {
  PGconn* conn = db.CheckedConnection();
  const std::string text(sql);
  PgResult r(PQexec(conn, text.c_str()));
  const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) RaiseServerError(conn, r.get(), {});
  // A command without rows, an empty result and a null cell all come back as "".
  if (st != PGRES_TUPLES_OK || PQntuples(r.get()) == 0 || PQnfields(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
    return "";
  return PQgetvalue(r.get(), 0, 0);
}

}  // namespace data
