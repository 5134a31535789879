#pragma once
// Statements of the system that do not wait on each other's answers, sent to the server together: one round trip for
// all of them instead of one each. A transaction's BEGIN may go first and its COMMIT last. Each statement keeps what it
// has when run alone: its parameters bound when queued, the observer told of it once, and its error: when one fails,
// all of them are undone and run again one at a time, each under its own savepoint.

#include <cstddef>
#include <vector>

namespace data {

class Database;
class Query;

class Pipeline {
 public:
  explicit Pipeline(Database& db) : db_(db) {}
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // BEGIN before the statements; raises when a transaction is active.
  void StartTransaction();
  // q is opened on its result when Run returns.
  void Open(Query& q) { items_.push_back({&q, true}); }
  void ExecSQL(Query& q) { items_.push_back({&q, false}); }
  // COMMIT after the statements, when every one of them passed.
  void Commit() { commit_ = true; }

  // Sends what was queued and reads every answer. The first statement that fails raises its error as it would alone:
  // what precedes it stands and what follows it never ran (a COMMIT among them). Outside a transaction each statement
  // runs alone. The queue is empty again afterwards.
  void Run();
  // The statement whose failure the last Run raised; null when none failed.
  const Query* Failed() const { return failed_; }

 private:
  struct Item {
    Query* query;
    bool open;
  };
  // told: the observer heard of the statements when they were queued.
  void RunEachAlone(std::size_t from, bool begin, bool told);

  Database& db_;
  std::vector<Item> items_;
  bool begin_ = false;
  bool commit_ = false;
  const Query* failed_ = nullptr;
};

}  // namespace data
