#pragma once
// The one transaction frame of every save and delete: joins the caller's transaction or owns one,
// commits only what it owns, and rolls its own back quietly when the work fails (the work's error
// is the one to report). Cached changes stay pending until the caller commits them to the cache
// after Commit, so a rollback leaves the user's edits waiting to be saved again.

namespace data {

class Database;

class Pipeline;

class TransactionGuard {
 public:
  // db may be null or unconnected: then the guard owns nothing and does nothing.
  explicit TransactionGuard(Database* db);
  // Takes over the caller's active transaction (or opens one) to end it: a window whose save
  // commits the work its caller started (the host's record windows).
  enum Adopt { kAdopt };
  TransactionGuard(Database* db, Adopt);
  // Opens its transaction (when none is active) as the first statement of first, which then has to run, rather than in
  // a round trip of its own.
  TransactionGuard(Database* db, Pipeline& first);
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // Commits an owned transaction; raises when it cannot (the connection was lost, the server had
  // rolled it back). A joined transaction is the caller's to commit.
  void Commit();
  // Runs last with an owned transaction's COMMIT as its last statement. A statement of last that fails leaves the
  // transaction for the guard to roll back.
  void CommitWith(Pipeline& last);
  // Rolls an owned transaction back now, quietly.
  void Rollback() noexcept;
  bool Owns() const { return owns_; }

 private:
  Database* db_;
  bool owns_ = false;
  bool done_ = false;
};

}  // namespace data
