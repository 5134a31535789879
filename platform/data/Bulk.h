#pragma once
// Bulk work that Oracle text cannot carry well: many rows into one table by COPY, and set-based
// PostgreSQL statements whose parameters are whole columns (arrays). Both run on the database's
// connection, inside the caller's transaction under a savepoint of their own (a failure is undone
// alone, as any statement's), and fail with the layer's EDBEngineError. The statements are
// PostgreSQL's own, not the system's Oracle text: they never pass the dialect adapter.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class Database;

// The cells of COPY rows, one after another in the statement's column order. Rows go to the
// server in blocks while the caller is still producing the next ones.
class CopyWriter {
 public:
  virtual ~CopyWriter() = default;
  void Null();
  void Text(std::string_view value);
  void Text(const std::optional<std::string>& value) { value ? Text(std::string_view(*value)) : Null(); }
  void Integer(int64_t value);
  // Cells already in COPY's text form (escaped, "\N" for null, tab-separated when several): a
  // caller that keeps rows pre-encoded hands them over without a second pass.
  void Encoded(std::string_view cells);
  void EndRow();

 protected:
  virtual void Flush(std::string_view block) = 0;
  void Finish();

 private:
  void Separator();
  std::string block_;
  bool rowStarted_ = false;
};

// COPY table (columns) FROM STDIN with the rows fill writes. Returns the rows stored.
long CopyRows(Database& db, std::string_view table, const std::vector<std::string>& columns,
              const std::function<void(CopyWriter&)>& fill);

// One parameter of a set-based statement: a whole column (sent as a PostgreSQL array; cast it in
// the text: "$1::numeric[]"), or a single value.
class SetParam {
 public:
  static SetParam Value(std::optional<std::string> text);
  // A large value sent from the caller's memory as it is (it must outlive the call).
  static SetParam View(std::string_view text);
  // The same of a whole string without a NUL: sent as text, which the server takes with one copy
  // fewer than the bytes of a view.
  static SetParam ViewOf(const std::string& text);
  static SetParam Column(const std::vector<std::optional<std::string>>& values);
  static SetParam Column(const std::vector<int64_t>& values);

  std::optional<std::string> owned;
  std::string_view view;
  bool isView = false;
  bool terminated = false;  // view ends where its string does
};

// A result's rows as the server's text.
class SetRows {
 public:
  SetRows();
  ~SetRows();
  SetRows(SetRows&&) noexcept;
  SetRows& operator=(SetRows&&) noexcept;
  int Count() const;
  bool IsNull(int row, int column) const;
  std::string_view Text(int row, int column) const;
  int64_t Integer(int row, int column) const;
  long Affected() const { return affected_; }

 private:
  friend SetRows ExecSet(Database&, std::string_view, const std::vector<SetParam>&);
  struct Result;
  std::unique_ptr<Result> result_;
  long affected_ = 0;
};

// Runs one PostgreSQL statement with $1..$n bound to params.
SetRows ExecSet(Database& db, std::string_view sql, const std::vector<SetParam>& params = {});

// The first column of the first row as the server writes it ("" when there is none), of a
// PostgreSQL statement run as it is: what a test script compares.
std::string ServerScalar(Database& db, std::string_view sql);

}  // namespace data
