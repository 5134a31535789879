#include "platform/data/Pipeline.h"

#include <utility>

#include "platform/data/Database.h"
#include "platform/data/PgDriver.h"
#include "platform/data/Query.h"
#include "platform/data/ServerErrors.h"
#include "platform/rtl/Exceptions.h"

namespace data {

void Pipeline::StartTransaction() {
  if (begin_ || db_.InTransaction()) throw rtl::EDatabaseError("A transaction is already active");
  begin_ = true;
}

void Pipeline::RunEachAlone(size_t from, bool begin, bool told) {
  if (begin) db_.StartTransaction();
  for (size_t i = from; i < items_.size(); ++i) {
    Query& q = *items_[i].query;
    failed_ = &q;
    q.told_ = told;
    struct Untold {  // also when the run fails before it reaches the observer
      Query& q;
      ~Untold() { q.told_ = false; }
    } untold{q};
    if (items_[i].open) {
      q.Close();
      q.Open();
    } else {
      q.ExecSQL();
    }
  }
  failed_ = nullptr;
  if (commit_) db_.Commit();
}

void Pipeline::Run() {
  struct Empties {
    Pipeline& p;
    ~Empties() {
      p.items_.clear();
      p.begin_ = p.commit_ = false;
    }
  } empties{*this};
  failed_ = nullptr;
  PGconn* conn = db_.CheckedConnection();
  if (!begin_ && !InTransaction(conn)) return RunEachAlone(0, false, false);

  std::vector<std::vector<WireValue>> values(items_.size());
  std::vector<PipelineStatement> statements;
  if (begin_) statements.push_back({nullptr, nullptr, "BEGIN"});
  for (size_t i = 0; i < items_.size(); ++i)
    statements.push_back({&items_[i].query->Queue(db_, values[i], i > 0), &values[i], nullptr});
  if (commit_) statements.push_back({nullptr, nullptr, "COMMIT"});

  PipelineOutcome out = ExecutePipeline(conn, statements);
  if (out.unanswered) {
    // Whatever ran stays as the server left it: a transaction still open is the guard's to end.
    if (!InTransaction(conn)) db_.transactionOpen_ = false;
    else if (begin_) db_.Begun();
    throw rtl::EDBEngineError(StatementUnansweredMessage(), "XX000",
                              "libpq gave no answer to a statement of the pipeline");
  }
  if (out.commitUnknown) {
    // Neither saved nor failed as far as anyone here knows: no statement is named as the one that failed.
    db_.transactionOpen_ = false;
    throw rtl::EDBEngineError(ConnectionLostMessage(), kCommitUnknownState,
                              "the connection was lost after the COMMIT was sent, before its answer came");
  }
  const size_t first = begin_ ? 1 : 0;
  const size_t ran = out.failed < 0 ? statements.size() : static_cast<size_t>(out.failed);
  if (begin_ && ran == 0 && out.retryable) return RunEachAlone(0, true, true);
  if (begin_ && ran > 0) db_.Begun();
  for (size_t s = first; s < ran && s - first < items_.size(); ++s) {
    Query& q = *items_[s - first].query;
    q.ran_ = std::make_unique<ExecOutcome>(std::move(out.outcomes[s]));
    if (items_[s - first].open) {
      q.Close();
      try {
        q.Open();
      } catch (...) {
        q.ran_.reset();
        throw;
      }
    } else {
      q.rowsAffected_ = q.ran_->rowsAffected;
      q.ran_.reset();
    }
  }
  if (out.failed < 0) {
    if (commit_) db_.transactionOpen_ = false;
    // Told by the next action, which then makes the connection again; a transaction still open tells it itself.
    if (out.lostAfter && !db_.transactionOpen_) db_.lostUntold_ = true;
    if (commit_) CheckCommitted(out.outcomes.back().result.get());
    return;
  }
  const bool item = ran >= first && ran - first < items_.size();
  // A COMMIT libpq would not send: every statement stands, and the commit runs alone.
  if (!item && out.retryable && commit_ && ran == statements.size() - 1)
    return RunEachAlone(items_.size(), false, true);
  if (!item) {
    // The BEGIN or the COMMIT failed: no transaction is left.
    db_.transactionOpen_ = false;
    RaiseServerError(conn, out.error.get(), {});
  }
  failed_ = items_[ran - first].query;
  if (out.retryable) return RunEachAlone(ran - first, false, true);
  std::vector<std::string> secrets;
  for (const PgStatement& st : statements[ran].translation->statements)
    for (const std::string& s : st.secretValues)
      if (!s.empty()) secrets.push_back(s);
  RaiseServerError(conn, out.error.get(), secrets);
}

}  // namespace data
