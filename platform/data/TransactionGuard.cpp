#include "platform/data/TransactionGuard.h"

#include "platform/data/Database.h"
#include "platform/data/Pipeline.h"

namespace data {

TransactionGuard::TransactionGuard(Database* db) : db_(db) {
  if (db_ && !db_->InTransaction()) {
    db_->StartTransaction();
    owns_ = true;
  }
}

TransactionGuard::TransactionGuard(Database* db, Adopt) : TransactionGuard(db) {
  owns_ = db_ && db_->InTransaction();
}

TransactionGuard::TransactionGuard(Database* db, Pipeline& first) : db_(db) {
  if (db_ && !db_->InTransaction()) {
    first.StartTransaction();
    owns_ = true;
  }
}

TransactionGuard::~TransactionGuard() {
  if (!done_) Rollback();
}

void TransactionGuard::Commit() {
  done_ = true;
  // Not "if (InTransaction())": a lost connection has no transaction, and its work is not saved.
  if (owns_) db_->Commit();
}

void TransactionGuard::CommitWith(Pipeline& last) {
  if (owns_) last.Commit();
  last.Run();
  done_ = true;
}

void TransactionGuard::Rollback() noexcept {
  done_ = true;
  if (!owns_ || !db_->InTransaction()) return;
  try {
    db_->Rollback();
  } catch (...) {
    // The work's error is the one to report.
  }
}

}  // namespace data
