#pragma once
// The dataset: a whole result held in memory (no server cursor outlives a call), navigation,
// bookmarks, states and their events, editing, and cached updates written by an update object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ColumnStore.h"
#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Component.h"

namespace data {

class Database;
class DataSource;
class UpdateSQL;

// Identifies a record for GotoBookmark; 0 is no record.
using Bookmark = int64_t;

class DataSet : public rtl::Component {
 public:
  explicit DataSet(rtl::Component* owner = nullptr);
  ~DataSet() override;
  std::string ClassName() const override { return "TDataSet"; }

  // ---- life cycle ----
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool on) { on ? Open() : Close(); }
  DataSetState State() const { return state_; }

  // ---- navigation ----
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);  // the distance moved
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const;
  int RecNo() const;  // from 1; -1 in insert state or without a record
  void SetRecNo(int recNo);
  int RecordCount() const;  // exact
  Bookmark GetBookmark() const;
  void GotoBookmark(Bookmark bookmark);  // raises when the record is gone
  bool BookmarkValid(Bookmark bookmark) const;
  int CompareBookmarks(Bookmark a, Bookmark b) const;  // <0, 0, >0 by position
  // Fields "A;B", values a single value or an array; moves to the first match.
  bool Locate(std::string_view fieldNames, const rtl::Variant& values, LocateOptions options = loNone);
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // ---- fields ----
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field* Fields(int index) const { return fields_.at(static_cast<size_t>(index)).get(); }
  Field* FindField(std::string_view name) const;  // without regard to case; nullptr when absent
  Field& FieldByName(std::string_view name) const;  // raises when absent
  const std::vector<FieldDef>& FieldDefs() const { return fieldDefs_; }
  // A field declared before opening (a persistent field): it keeps its settings across opens, and
  // once any is declared, only declared fields exist. Raises while active.
  Field& AddField(std::string name, FieldType type, int size = 0);
  // The value or display text of another record, without moving (grids); recNo from 1.
  rtl::Variant ValueAt(int recNo, int fieldIndex) const;
  std::string DisplayTextAt(int recNo, int fieldIndex) const;

  // ---- editing ----
  void Insert();
  void Append();
  void Edit();  // on an empty dataset: Insert
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();  // posts a modified record being edited, cancels an unmodified one
  void UpdateRecord();     // controls write their pending text into the fields
  bool Modified() const { return modified_; }
  bool CanModify() const;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }

  // ---- cached updates ----
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool on);  // raises when turning off with updates pending
  data::UpdateSQL* UpdateObject() const { return updateObject_; }
  void SetUpdateObject(data::UpdateSQL* updateObject);
  // Writes every pending record (in the order of the changes) through OnUpdateRecord or the update
  // object; raises on the first failure leaving the cache intact. Without an active transaction it
  // runs inside one of its own, so a failure writes nothing.
  void ApplyUpdates();
  void CommitUpdates();  // the applied changes become the records' original values
  void CancelUpdates();  // every pending change undone, the record being edited included
  void RevertRecord();   // the current record's pending change undone
  // Takes back the pending delete of the record with that bookmark, which becomes the current one
  // again with the change it held before the delete; every other pending change stays. False when
  // that record holds no pending delete.
  bool RevertDelete(Bookmark bookmark);
  // The current record takes the values of source's current record, field by position, and counts
  // as unmodified: the record as the database holds it now; nothing is written or applied. Raises in
  // edit or insert state and while the record holds a pending change.
  void RefreshRecord(const DataSet& source);
  // As RefreshRecord, field by name: the fields source has take its values, the others keep theirs.
  void RefreshRecordByName(const DataSet& source);
  bool UpdatesPending() const;
  int PendingCount() const;                 // the records that hold a pending change
  data::UpdateStatus UpdateStatus() const;  // of the current record

  // ---- events ----
  using Event = std::function<void(DataSet&)>;
  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit,
      BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll,
      OnNewRecord;
  std::function<void(DataSet&, UpdateKind, UpdateAction&)> OnUpdateRecord;

  // ---- for the layer ----
  int DataSourceCount() const { return static_cast<int>(sources_.size()); }
  void AttachDataSource(data::DataSource* source);
  void DetachDataSource(data::DataSource* source);
  // The database that cached updates are written to (and whose transaction they may open).
  virtual data::Database* UpdateDatabase() { return nullptr; }

 protected:
  // Runs the statement (or reads the source): the columns, and the records into rows, one typed
  // column per description.
  virtual void OpenCursor(std::vector<FieldDef>& defs, ColumnStore& rows) = 0;
  virtual void CloseCursor() {}
  // A dataset whose records are its own (no database behind it): a post without cached updates
  // needs no update object or handler, and the record as posted is what it holds.
  virtual bool WritesOwnRecords() const { return false; }
  void Notification(rtl::Component* gone) override;
  void SendDataEvent(DataEvent event, const void* info = nullptr);

 private:
  friend class Field;
  static constexpr size_t kNoBase = static_cast<size_t>(-1);
  struct Row {
    // The record's cells once it has been written (edited, inserted); until then it reads record
    // `base` of the store.
    std::vector<Datum> cur;
    std::vector<Datum> old;  // the original values while a change is pending (empty otherwise)
    data::UpdateStatus status = data::UpdateStatus::Unmodified;
    bool deleted = false;  // a cached delete: kept for the apply, hidden from navigation
    data::UpdateStatus statusBeforeDelete = data::UpdateStatus::Unmodified;
    size_t base = kNoBase;
    Bookmark id = 0;
    uint64_t changeSeq = 0;
    // The transaction that applied the pending change; a later apply in it writes nothing twice,
    // and once that transaction has ended (a rollback) the change is written again.
    uint64_t appliedIn = 0;
  };
  // Makes fields read this row (applying updates, drawing another record); restores on scope exit.
  class ViewRow;

  void CheckActive() const;
  void CheckEditing() const;
  void CheckCanModify() const;
  void SetState(DataSetState state);
  void Fire(const Event& event) { if (event) event(*this); }
  void BeginInsert(bool append);
  void ApplyRecord(Row& row, UpdateKind kind);
  bool ApplyRun(Row* const* rows, size_t count, UpdateKind kind);
  void FieldChanged(Field& field);
  const Datum& CellOf(const Field& field) const;
  // A cell of a record: its own, or read from the store into scratch (valid until the next read of
  // that field into the same scratch).
  const Datum& RowCell(const Row& row, size_t index, std::vector<Datum>& scratch) const;
  std::vector<Datum> Cells(const Row& row) const;
  const Datum* OldCellOf(const Field& field) const;
  Datum& EditCell(const Field& field);
  bool BlobModified(const Field& field) const;
  void SetBlobModified(const Field& field, bool on);
  const std::vector<int>& Visible() const;
  void RowsChanged() { visibleDirty_ = true; }
  int CurrentVisiblePos() const;  // index in Visible() of cur_, -1
  void PlaceAfterRemoval(size_t index);
  int RowIndexOf(Bookmark id) const;
  void BuildFields(std::vector<FieldDef>& defs, ColumnStore& rows);
  void FreeDynamicFields();

  DataSetState state_ = DataSetState::Inactive;
  std::vector<std::unique_ptr<Field>> fields_;
  bool persistentFields_ = false;
  std::vector<FieldDef> fieldDefs_;
  std::vector<Row> rows_;
  ColumnStore store_;
  mutable std::vector<Datum> scratch_, oldScratch_;
  mutable std::vector<int> visible_;
  mutable bool visibleDirty_ = true;
  int cur_ = -1;  // index in rows_
  bool bof_ = true, eof_ = true;
  std::vector<Datum> editBuf_;
  std::vector<char> blobModified_;
  size_t insertPos_ = 0;
  bool modified_ = false;
  const Row* viewRow_ = nullptr;
  Bookmark nextId_ = 0;
  uint64_t nextChange_ = 0;
  bool cachedUpdates_ = false;
  bool readOnly_ = false;
  data::UpdateSQL* updateObject_ = nullptr;
  std::vector<data::DataSource*> sources_;
  int disableCount_ = 0;
  bool pendingChange_ = false;
  DataSetState stateWhenDisabled_ = DataSetState::Inactive;
};

}  // namespace data
