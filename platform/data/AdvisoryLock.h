#pragma once
// A server lock that names no row, only a natural key (a return file's identity, a title's number):
// the sessions that work on the same key take turns, the others never wait. The object's lock is held
// by the session from construction until the object goes, so it outlives the commit of the work it
// guards; a lost connection has released it already. ForTransaction's ends with the transaction.

#include <memory>
#include <string>

namespace data {

class Database;

class AdvisoryLock {
 public:
  // Waits while another session holds the lock of this kind and key. Raises EDBEngineError.
  AdvisoryLock(Database& db, int kind, const std::string& key);
  ~AdvisoryLock() { Release(); }
  AdvisoryLock(const AdvisoryLock&) = delete;
  AdvisoryLock& operator=(const AdvisoryLock&) = delete;

  // The lock when it is free now; null while another session holds it. Raises EDBEngineError.
  static std::unique_ptr<AdvisoryLock> Try(Database& db, int kind, const std::string& key);

  // Lets the next session in, before the object goes (a message that waits for the person).
  void Release() noexcept;

  // The lock of this kind and key for the session's transaction: held until it commits or rolls back,
  // so that a save holds it from its check to its last write and no longer. Waits while another
  // session holds it. Outside a transaction it would end with its own statement, so the caller has one.
  // Raises EDBEngineError.
  static void ForTransaction(Database& db, int kind, const std::string& key);

 private:
  struct Taken {};
  AdvisoryLock(Database& db, int kind, const std::string& key, Taken);

  Database& db_;
  std::string kind_;
  std::string key_;
  bool held_ = false;
};

}  // namespace data
