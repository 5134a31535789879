#pragma once
// Saving and deleting a record of a dataset with cached updates, as record windows do: inside a
// transaction (started when none is active), the hook runs after the updates are applied and before
// the commit; on any failure the transaction is rolled back and the error raised again.

#include <functional>

namespace data {

class DataSet;

// Posts the record being edited, applies the cached updates, runs onCommit(false) and commits; the
// cache is emptied after the commit. On failure the record is back in edit with the user's values.
void SaveRecord(DataSet& dataSet, const std::function<void(bool deleting)>& onCommit = {});

// Deletes the current record, applies, runs onCommit(true) and commits. On failure every cached
// change is discarded (the deleted record is back).
void DeleteRecord(DataSet& dataSet, const std::function<void(bool deleting)>& onCommit = {});

}  // namespace data
