/*
 * Both functions run the same sequence under a TransactionGuard: change the dataset, apply its
 * cached updates, call the hook, commit. The cache is emptied after the commit, so a rollback
 * still finds the pending changes there to work from.
 */
#include "platform/data/RecordSave.h"

#include "platform/data/DataSet.h"
#include "platform/data/Database.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"

namespace data {

namespace {

Database& DatabaseOf(DataSet& ds) {
  Database* db = ds.UpdateDatabase();
  if (!db) throw rtl::EDatabaseError("The dataset has no database to save to");
  return *db;
}

}  // namespace

void SaveRecord(DataSet& ds, const std::function<void(bool)>& onCommit) {
  TransactionGuard tx(&DatabaseOf(ds));
  try {
    if (ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert) ds.Post();
    if (ds.CachedUpdates()) ds.ApplyUpdates();
    if (onCommit) onCommit(false);
    tx.Commit();
  } catch (...) {
    tx.Rollback();
    // A failure while going back to edit is swallowed here, so that the throw below raises the
    // error that stopped the save.
    try {
      if (ds.Active()) ds.Edit();
    } catch (...) {
    }
    throw;
  }
  if (ds.CachedUpdates()) ds.CommitUpdates();
}

void DeleteRecord(DataSet& ds, const std::function<void(bool)>& onCommit) {
  TransactionGuard tx(&DatabaseOf(ds));
  try {
    ds.Delete();
    if (ds.CachedUpdates()) ds.ApplyUpdates();
    if (onCommit) onCommit(true);
    tx.Commit();
  } catch (...) {
    tx.Rollback();
    try {
      // Cancelling needs the dataset still open.
      if (ds.CachedUpdates() && ds.Active()) ds.CancelUpdates();
    } catch (...) {
    }
    throw;
  }
  if (ds.CachedUpdates()) ds.CommitUpdates();
}

}  // namespace data
