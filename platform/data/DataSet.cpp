/*
 * Holds a query's records in memory and moves, edits and writes them while telling the attached
 * data sources. Open loads the cursor into store_ and makes a light Row per record; a Row reads
 * its cells from the store through base until a change gives it cells of its own in cur. Edit and
 * Insert work in editBuf_ until Post or Cancel. Post and Delete write at once through ApplyRecord
 * or, with cached updates, mark the Row for ApplyUpdates, whose marks CommitUpdates clears. cur_
 * is an index into rows_, so code that erases rows must place it again.
 */
#include "platform/data/DataSet.h"

#include <algorithm>

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/FieldCaption.h"
#include "platform/data/ServerErrors.h"
#include "platform/data/TransactionGuard.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

const Datum& NullCell() {
  static const Datum cell;
  return cell;
}

bool Editing(DataSetState s) { return s == DataSetState::Edit || s == DataSetState::Insert; }

}  // namespace

// While it lives, CellOf and OldCellOf answer for the given row instead of the current one. The
// destructor puts back the row seen before, so uses can nest and an exception leaves nothing
// behind. The const_cast lets const readers such as ValueAt use it.
class DataSet::ViewRow {
 public:
  ViewRow(const DataSet& ds, const Row* row) : ds_(const_cast<DataSet&>(ds)), saved_(ds.viewRow_) { ds_.viewRow_ = row; }
  ~ViewRow() { ds_.viewRow_ = saved_; }
  ViewRow(const ViewRow&) = delete;
  ViewRow& operator=(const ViewRow&) = delete;

 private:
  DataSet& ds_;
  const Row* saved_;
};

DataSet::DataSet(rtl::Component* owner) : rtl::Component(owner) {}

DataSet::~DataSet() {
  BeginDestroy();
  state_ = DataSetState::Inactive;
  // Walks a copy, because a source that detaches takes itself out of sources_ during the loop.
  for (data::DataSource* s : std::vector<data::DataSource*>(sources_)) s->SetDataSet(nullptr);
}

// Forgets a component that is going away, so that no later event or update reaches a freed object.
void DataSet::Notification(rtl::Component* gone) {
  if (!gone) return;
  if (gone == updateObject_) updateObject_ = nullptr;
  sources_.erase(std::remove(sources_.begin(), sources_.end(), gone), sources_.end());
}

void DataSet::AttachDataSource(data::DataSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void DataSet::DetachDataSource(data::DataSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void DataSet::SendDataEvent(DataEvent event, const void* info) {
  // While controls are disabled the event is lost; the flag alone lets EnableControls announce a
  // change later.
  if (disableCount_ > 0) {
    pendingChange_ = true;
    return;
  }
  // A handler may attach or detach sources. The copy keeps the loop valid, and the search skips a
  // source that left meanwhile.
  std::vector<data::DataSource*> sources = sources_;
  for (data::DataSource* s : sources)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->DataSetEvent(event, info);
}

void DataSet::DisableControls() {
  // Calls nest; the outermost alone records the state that EnableControls compares with.
  if (disableCount_++ == 0) {
    stateWhenDisabled_ = state_;
    pendingChange_ = false;
  }
}

// The last matching call sums up what was missed. Open before and closed now sends ActiveChange;
// Browse before and Edit now sends UpdateState and DataSetChange; the same state with lost events
// sends DataSetChange. An unmatched call does nothing.
void DataSet::EnableControls() {
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  bool wasActive = stateWhenDisabled_ != DataSetState::Inactive;
  if (wasActive != Active()) {
    SendDataEvent(DataEvent::ActiveChange);
  } else if (stateWhenDisabled_ != state_) {
    SendDataEvent(DataEvent::UpdateState);
    SendDataEvent(DataEvent::DataSetChange);
  } else if (pendingChange_) {
    SendDataEvent(DataEvent::DataSetChange);
  }
  pendingChange_ = false;
}

void DataSet::SetState(DataSetState state) {
  if (state == state_) return;
  state_ = state;
  // A new state starts without changes, so code that sets modified_ must do so after the switch.
  modified_ = false;
  SendDataEvent(DataEvent::UpdateState);
}

void DataSet::CheckActive() const {
  if (!Active()) throw rtl::EDatabaseError(Name().empty() ? "Cannot perform this operation on a closed dataset"
                                                          : Name() + ": Cannot perform this operation on a closed dataset");
}

void DataSet::CheckEditing() const {
  if (!Editing(state_)) throw rtl::EDatabaseError("Dataset not in edit or insert mode");
}

bool DataSet::CanModify() const {
  // A change needs somewhere to go: the cache, an update object, the event, or a class that writes
  // its own records.
  return !readOnly_ &&
         (cachedUpdates_ || updateObject_ != nullptr || static_cast<bool>(OnUpdateRecord) || WritesOwnRecords());
}

void DataSet::CheckCanModify() const {
  if (!CanModify()) throw rtl::EDatabaseError("Cannot modify a read-only dataset");
}

// ---- life cycle ----

void DataSet::Open() {
  if (Active()) return;
  Fire(BeforeOpen);
  // Filled as locals, so the members stay untouched until both the cursor and the fields have
  // succeeded; if BuildFields fails, the cursor is closed before the error goes on.
  std::vector<FieldDef> defs;
  ColumnStore store;
  OpenCursor(defs, store);
  try {
    BuildFields(defs, store);
  } catch (...) {
    CloseCursor();
    throw;
  }
  fieldDefs_ = std::move(defs);
  store_ = std::move(store);
  // One slot per field, into which RowCell decodes a stored cell to return it by reference.
  scratch_.assign(fields_.size(), Datum());
  oldScratch_.assign(fields_.size(), Datum());
  rows_.clear();
  rows_.resize(store_.RowCount());
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].base = i;
    // Ids start above 0, which means no bookmark, and Close does not restart the counter, so a
    // bookmark from an earlier opening does not match a new record.
    rows_[i].id = ++nextId_;
  }
  RowsChanged();
  cur_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  modified_ = false;
  // Assigned directly: sources get one ActiveChange, sent once rows and position are ready,
  // instead of an UpdateState.
  state_ = DataSetState::Browse;
  SendDataEvent(DataEvent::ActiveChange);
  Fire(AfterOpen);
  if (!IsEmpty()) Fire(AfterScroll);
}

void DataSet::BuildFields(std::vector<FieldDef>& defs, ColumnStore& rows) {
  if (!persistentFields_) {
    fields_.clear();
    // Oracle gives distinct names; a repeated column becomes NAME_1, NAME_2.
    for (size_t i = 0; i < defs.size(); ++i) {
      std::string name = defs[i].name;
      for (int n = 1; FindField(name); ++n) name = defs[i].name + "_" + std::to_string(n);
      auto f = std::make_unique<Field>(this, name, defs[i].dataType, defs[i].size);
      f->index_ = static_cast<int>(i);
      f->precision_ = defs[i].precision;
      f->scale_ = defs[i].scale;
      fields_.push_back(std::move(f));
    }
    return;
  }
  // Declared fields: each takes its column by name; other columns are not reachable.
  std::vector<int> column(fields_.size(), -1);
  for (size_t f = 0; f < fields_.size(); ++f) {
    for (size_t c = 0; c < defs.size(); ++c)
      if (rtl::SameText(defs[c].name, fields_[f]->FieldName())) {
        column[f] = static_cast<int>(c);
        break;
      }
    // Raised before any column is taken, so a missing one stops the opening as a whole.
    if (column[f] < 0) throw rtl::EDatabaseError("Field '" + fields_[f]->FieldName() + "' not found");
  }
  // The columns in the order of the fields; the declared type governs, so a column of another
  // type is converted value by value.
  ColumnStore mapped;
  mapped.Reset({});
  // AddColumn compares each column with this count, so it has to be set first.
  mapped.SetRowCount(rows.RowCount());
  for (size_t f = 0; f < fields_.size(); ++f) {
    const int col = column[f];
    const FieldType type = fields_[f]->DataType();
    if (type == rows.ColumnType(col)) {
      // Moved, not copied. AddField refuses duplicate names, so two fields do not claim the same
      // column.
      mapped.AddColumn(rows.TakeColumn(col));
      continue;
    }
    FieldDef def;
    def.dataType = type;
    ColumnStore converted;
    converted.Reset({def}, rows.RowCount());
    for (size_t r = 0; r < rows.RowCount(); ++r) {
      converted.AddRow();
      // Nulls are passed over because AddRow has already made the cell null.
      if (!rows.IsNull(col, r)) converted.Set(0, r, fields_[f]->Convert(rows.Get(col, r).value));
    }
    mapped.AddColumn(converted.TakeColumn(0));
  }
  rows = std::move(mapped);
}

void DataSet::Close() {
  if (!Active()) return;
  // A dataset being freed closes without events: their handlers may belong to what is going too.
  const bool events = !Destroying();
  if (events) Fire(BeforeClose);
  // Inactive before the event, so a source that reads a field during it gets the null cell. The
  // rows go after the event, and the fields last, because a source may still refer to them.
  state_ = DataSetState::Inactive;
  editBuf_.clear();
  blobModified_.clear();
  modified_ = false;
  CloseCursor();
  SendDataEvent(DataEvent::ActiveChange);
  rows_.clear();
  store_.Reset({});
  RowsChanged();
  cur_ = -1;
  bof_ = eof_ = true;
  FreeDynamicFields();
  if (events) Fire(AfterClose);
}

void DataSet::FreeDynamicFields() {
  // Declared fields outlive the closing, so references from AddField stay good.
  if (!persistentFields_) {
    fields_.clear();
    fieldDefs_.clear();
  }
}

Field& DataSet::AddField(std::string name, FieldType type, int size) {
  if (Active()) throw rtl::EDatabaseError("Cannot add a field to an open dataset");
  // The first declaration throws away fields left from a result; from then on the declared list
  // rules, and each field's index is its place in it.
  if (!persistentFields_) fields_.clear();
  persistentFields_ = true;
  if (FindField(name)) throw rtl::EDatabaseError("Duplicate field name '" + name + "'");
  auto f = std::make_unique<Field>(this, std::move(name), type, size);
  f->index_ = static_cast<int>(fields_.size());
  fields_.push_back(std::move(f));
  return *fields_.back();
}

// ---- fields ----

Field* DataSet::FindField(std::string_view name) const {
  for (const auto& f : fields_)
    if (rtl::SameText(f->FieldName(), name)) return f.get();
  return nullptr;
}

Field& DataSet::FieldByName(std::string_view name) const {
  if (Field* f = FindField(name)) return *f;
  throw rtl::EDatabaseError((Name().empty() ? "" : Name() + ": ") + "Field '" + std::string(name) + "' not found");
}

// Returns the row's own cell or decodes the stored one into scratch. The reference to a decoded
// cell lasts until the next read of that field through the same scratch, so copy what must be
// kept.
const Datum& DataSet::RowCell(const Row& row, size_t index, std::vector<Datum>& scratch) const {
  if (!row.cur.empty() || row.base == kNoBase) return row.cur[index];
  store_.Read(static_cast<int>(index), row.base, scratch[index]);
  return scratch[index];
}

// Gives a full copy of the row's cells, needed before a change because an untouched row has an
// empty cur.
std::vector<Datum> DataSet::Cells(const Row& row) const {
  if (!row.cur.empty() || row.base == kNoBase) return row.cur;
  std::vector<Datum> cells(fields_.size());
  for (size_t i = 0; i < cells.size(); ++i) store_.Read(static_cast<int>(i), row.base, cells[i]);
  return cells;
}

// The order decides: first a row put in view, then the edit buffer, then the current record, and
// the shared empty cell when there is none. A row in view must win, or updates would read the
// buffer instead of the record being written.
const Datum& DataSet::CellOf(const Field& field) const {
  const size_t i = static_cast<size_t>(field.index_);
  if (viewRow_) return RowCell(*viewRow_, i, scratch_);
  if (Editing(state_)) return editBuf_[i];
  if (cur_ >= 0 && state_ != DataSetState::Inactive) return RowCell(rows_[static_cast<size_t>(cur_)], i, scratch_);
  return NullCell();
}

// Finds the value before the change. During an edit that is the stored record, or old if an
// earlier cached change already kept it. It decodes into oldScratch_, so a field's old and new
// cells can be held side by side.
const Datum* DataSet::OldCellOf(const Field& field) const {
  const size_t i = static_cast<size_t>(field.index_);
  const Row* row = viewRow_;
  if (!row && state_ != DataSetState::Insert && state_ != DataSetState::Inactive && cur_ >= 0)
    row = &rows_[static_cast<size_t>(cur_)];
  if (!row || row->status == data::UpdateStatus::Inserted) return nullptr;  // a new record has no original
  return row->old.empty() ? &RowCell(*row, i, oldScratch_) : &row->old[i];
}

Datum& DataSet::EditCell(const Field& field) {
  // With another row in view the buffer belongs to a different record, so writing is refused.
  if (viewRow_) throw rtl::EDatabaseError("Dataset not in edit or insert mode");
  CheckEditing();
  return editBuf_[static_cast<size_t>(field.index_)];
}

bool DataSet::BlobModified(const Field& field) const {
  if (!Editing(state_) || viewRow_) return false;
  size_t i = static_cast<size_t>(field.index_);
  return i < blobModified_.size() && blobModified_[i] != 0;
}

void DataSet::SetBlobModified(const Field& field, bool on) {
  if (!Editing(state_) || viewRow_) return;
  size_t i = static_cast<size_t>(field.index_);
  if (i < blobModified_.size()) blobModified_[i] = on ? 1 : 0;
}

void DataSet::FieldChanged(Field& field) {
  // Set before the handler runs; CheckBrowseMode later uses it to choose between Post and Cancel.
  modified_ = true;
  if (field.OnChange) field.OnChange(field);
  SendDataEvent(DataEvent::FieldChange, &field);
}

// Reads any record without moving to it; recNo counts from 1 among the visible ones. The record
// under edit shows its buffer. During an insert cur_ still points to the record that was current
// before, which is therefore read as stored.
rtl::Variant DataSet::ValueAt(int recNo, int fieldIndex) const {
  const auto& vis = Visible();
  if (recNo < 1 || recNo > static_cast<int>(vis.size())) throw rtl::EDatabaseError("Record number out of range");
  const Field& f = *Fields(fieldIndex);
  int row = vis[static_cast<size_t>(recNo - 1)];
  if (row == cur_ && Editing(state_) && state_ != DataSetState::Insert) return f.Value();
  ViewRow view(*this, &rows_[static_cast<size_t>(row)]);
  return f.Value();
}

std::string DataSet::DisplayTextAt(int recNo, int fieldIndex) const {
  const auto& vis = Visible();
  if (recNo < 1 || recNo > static_cast<int>(vis.size())) throw rtl::EDatabaseError("Record number out of range");
  const Field& f = *Fields(fieldIndex);
  int row = vis[static_cast<size_t>(recNo - 1)];
  if (row == cur_ && Editing(state_) && state_ != DataSetState::Insert) return f.DisplayText();
  ViewRow view(*this, &rows_[static_cast<size_t>(row)]);
  return f.DisplayText();
}

// ---- navigation ----

const std::vector<int>& DataSet::Visible() const {
  // Rebuilt when marked dirty, in rising order, which the binary searches in CurrentVisiblePos and
  // PlaceAfterRemoval need. Of five rows with 1 and 3 deleted it holds 0, 2, 4.
  if (visibleDirty_) {
    visible_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
      if (!rows_[i].deleted) visible_.push_back(static_cast<int>(i));
    visibleDirty_ = false;
  }
  return visible_;
}

int DataSet::CurrentVisiblePos() const {
  if (cur_ < 0) return -1;
  const auto& vis = Visible();
  auto it = std::lower_bound(vis.begin(), vis.end(), cur_);
  return it != vis.end() && *it == cur_ ? static_cast<int>(it - vis.begin()) : -1;
}

// A record being inserted is not in rows_ yet but counts as content.
bool DataSet::IsEmpty() const { return Visible().empty() && state_ != DataSetState::Insert; }

int DataSet::RecordCount() const {
  CheckActive();
  return static_cast<int>(Visible().size());
}

int DataSet::RecNo() const {
  if (!Active() || state_ == DataSetState::Insert) return -1;
  int pos = CurrentVisiblePos();
  return pos < 0 ? -1 : pos + 1;
}

void DataSet::SetRecNo(int recNo) {
  CheckActive();
  int current = RecNo();
  // Without a record number, as during an insert, First settles the edit and gives record 1 to
  // count from. From record 3, asking for 7 moves by 4; MoveBy stops at the ends, so a number too
  // high lands on the last.
  if (current < 0) {
    First();
    current = 1;
  }
  if (recNo != current) MoveBy(recNo - current);
}

void DataSet::First() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  // Read after the edit is settled and BeforeScroll has run, since both can change the rows.
  const auto& vis = Visible();
  cur_ = vis.empty() ? -1 : vis.front();
  bof_ = true;
  eof_ = vis.empty();
  SendDataEvent(DataEvent::DataSetScroll);
  Fire(AfterScroll);
}

void DataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  const auto& vis = Visible();
  cur_ = vis.empty() ? -1 : vis.back();
  eof_ = true;
  bof_ = vis.empty();
  SendDataEvent(DataEvent::DataSetScroll);
  Fire(AfterScroll);
}

// Moves among visible records and returns how far it got. With 5 records, standing on the fourth
// and moving by 4, the target 7 is cut to 4, eof_ is set and the result is 1. A call that starts
// at the end it heads for returns 0 and fires nothing.
int DataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  Fire(BeforeScroll);
  const auto& vis = Visible();
  int pos = CurrentVisiblePos();
  int moved = 0;
  if (pos < 0) {
    eof_ = bof_ = true;
  } else {
    bof_ = eof_ = false;
    int target = pos + distance;
    if (target >= static_cast<int>(vis.size())) {
      target = static_cast<int>(vis.size()) - 1;
      eof_ = true;
    } else if (target < 0) {
      target = 0;
      bof_ = true;
    }
    moved = target - pos;
    cur_ = vis[static_cast<size_t>(target)];
  }
  // The distance travels inside the pointer argument; it is a number and must not be dereferenced.
  SendDataEvent(DataEvent::DataSetScroll, reinterpret_cast<const void*>(static_cast<intptr_t>(moved)));
  Fire(AfterScroll);
  return moved;
}

Bookmark DataSet::GetBookmark() const {
  // A record being inserted gets its id at Post, so it has no bookmark before that.
  if (!Active() || cur_ < 0 || state_ == DataSetState::Insert) return 0;
  return rows_[static_cast<size_t>(cur_)].id;
}

int DataSet::RowIndexOf(Bookmark id) const {
  // Searches by id because indexes shift when rows are inserted or erased; a record marked deleted
  // counts as not found.
  if (id == 0) return -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return rows_[i].deleted ? -1 : static_cast<int>(i);
  return -1;
}

bool DataSet::BookmarkValid(Bookmark bookmark) const { return Active() && RowIndexOf(bookmark) >= 0; }

// Orders by place in rows_. A bookmark that is not found counts as -1, so it sorts before the
// valid ones and equals another missing one.
int DataSet::CompareBookmarks(Bookmark a, Bookmark b) const {
  int ia = RowIndexOf(a), ib = RowIndexOf(b);
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

void DataSet::GotoBookmark(Bookmark bookmark) {
  CheckActive();
  CheckBrowseMode();
  int index = RowIndexOf(bookmark);
  if (index < 0) throw rtl::EDatabaseError("Record not found");
  Fire(BeforeScroll);
  cur_ = index;
  bof_ = eof_ = false;
  SendDataEvent(DataEvent::DataSetScroll);
  Fire(AfterScroll);
}

// Scans the visible records from the first, wherever the current one is, and moves to the first
// match. Without a match it returns false and the position stays, though CheckBrowseMode has
// already posted or cancelled an open edit. Several fields are separated by semicolons and need an
// array with one value each.
bool DataSet::Locate(std::string_view fieldNames, const rtl::Variant& values, LocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  std::vector<Field*> fields;
  for (const std::string& n : rtl::Split(fieldNames, ';')) {
    std::string name = rtl::Trim(n);
    if (!name.empty()) fields.push_back(&FieldByName(name));
  }
  if (fields.empty()) return false;
  std::vector<rtl::Variant> wanted;
  if (values.Type() == rtl::VarType::Array) wanted = values.AsArray();
  else wanted.push_back(values);
  if (wanted.size() != fields.size()) throw rtl::EDatabaseError("Locate needs one value per field");

  const bool ci = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  // The wanted values as the fields hold them; one that cannot be converted matches nothing.
  struct Key {
    bool text = false, null = false, impossible = false;
    std::string s;
    Datum cell;
  };
  std::vector<Key> keys(fields.size());
  for (size_t k = 0; k < fields.size(); ++k) {
    Key& key = keys[k];
    const rtl::Variant& v = wanted[k];
    FieldType t = fields[k]->DataType();
    key.text = t == FieldType::String || t == FieldType::Memo;
    // An empty string looks for null, except with loPartialKey, where on a text field it is a
    // prefix that fits every text that is not null.
    if (v.IsNullOrEmpty() || (v.IsStringKind() && v.RawString().empty() && !partial)) {
      key.null = true;
    } else if (key.text) {
      key.s = v.AsString();
      if (ci) key.s = rtl::AnsiUpperCase(key.s);
    } else {
      try {
        key.cell = fields[k]->Convert(v);
      } catch (const rtl::Exception&) {
        // A value the field cannot hold, such as letters for a number, makes the search find
        // nothing instead of raising.
        key.impossible = true;
      }
    }
  }
  auto matches = [&](const Row& row) {
    for (size_t k = 0; k < fields.size(); ++k) {
      const Key& key = keys[k];
      const Datum& c = RowCell(row, static_cast<size_t>(fields[k]->index_), scratch_);
      if (key.impossible) return false;
      if (key.null) {
        if (!c.value.IsNull()) return false;
        continue;
      }
      if (c.value.IsNull()) return false;
      if (key.text) {
        std::string s = c.value.RawString();
        if (ci) s = rtl::AnsiUpperCase(s);
        // compare looks at no more of the cell than the key's length: "ABCDE" fits the key "ABC",
        // while "AB" is too short and fails.
        if (partial ? s.compare(0, key.s.size(), key.s) != 0 : s != key.s) return false;
      } else if (!(c.value == key.cell.value)) {
        return false;
      }
    }
    return true;
  };
  for (int index : Visible()) {
    if (!matches(rows_[static_cast<size_t>(index)])) continue;
    Fire(BeforeScroll);
    cur_ = index;
    bof_ = eof_ = false;
    SendDataEvent(DataEvent::DataSetScroll);
    Fire(AfterScroll);
    return true;
  }
  return false;
}

// ---- editing ----

void DataSet::UpdateRecord() {
  CheckEditing();
  SendDataEvent(DataEvent::UpdateRecord);
}

// Settles an open edit before the dataset moves or does other work. UpdateRecord comes first, so
// that values the sources still hold count; then a changed record is posted and an untouched one
// is cancelled. An error from Post stops the caller's action.
void DataSet::CheckBrowseMode() {
  CheckActive();
  SendDataEvent(DataEvent::CheckBrowseMode);
  if (!Editing(state_)) return;
  UpdateRecord();
  if (modified_) Post();
  else Cancel();
}

void DataSet::Insert() { BeginInsert(false); }
void DataSet::Append() { BeginInsert(true); }

void DataSet::BeginInsert(bool append) {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeInsert);
  Fire(BeforeScroll);
  // Remembers where Post will put the record: before the current one for Insert, at the end for
  // Append or when there is none. cur_ is left alone, so Cancel falls back to the record that was
  // current.
  insertPos_ = append || cur_ < 0 ? rows_.size() : static_cast<size_t>(cur_);
  editBuf_.assign(fields_.size(), Datum());
  blobModified_.assign(fields_.size(), 0);
  SetState(DataSetState::Insert);
  try {
    Fire(OnNewRecord);
  } catch (...) {
    // A failing OnNewRecord must not leave a half-begun insert behind.
    editBuf_.clear();
    SetState(DataSetState::Browse);
    SendDataEvent(DataEvent::DataSetChange);
    throw;
  }
  // Defaults given by OnNewRecord do not count as a change, so CheckBrowseMode drops a new record
  // nobody touched.
  modified_ = false;
  SendDataEvent(DataEvent::DataSetChange);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void DataSet::Edit() {
  if (Editing(state_)) return;
  CheckActive();
  if (Visible().empty()) {
    Insert();
    return;
  }
  CheckCanModify();
  Fire(BeforeEdit);
  // Works on a copy; the row keeps its values until Post, which is what lets Cancel just drop the
  // buffer.
  editBuf_ = Cells(rows_[static_cast<size_t>(cur_)]);
  blobModified_.assign(fields_.size(), 0);
  SetState(DataSetState::Edit);
  SendDataEvent(DataEvent::RecordChange);
  Fire(AfterEdit);
}

void DataSet::Post() {
  CheckActive();
  UpdateRecord();  // raises outside edit and insert
  SendDataEvent(DataEvent::CheckBrowseMode);
  Fire(BeforePost);
  // Checked after BeforePost, which may still fill a required field. Raising here leaves the state
  // and the buffer as they are, so the edit can go on.
  for (const auto& f : fields_)
    if (f->Required() && editBuf_[static_cast<size_t>(f->index_)].value.IsNull())
      throw rtl::EDatabaseError(RequiredFieldMessage(CaptionOf(*f)));
  if (state_ == DataSetState::Edit) {
    Row& row = rows_[static_cast<size_t>(cur_)];
    if (cachedUpdates_) {
      // The original cells and the place in the write order are taken at the first change alone. A
      // value edited from 1 to 2 and then to 3 keeps 1 as its old value.
      if (row.status == data::UpdateStatus::Unmodified) {
        row.old = Cells(row);
        row.status = data::UpdateStatus::Modified;
        row.changeSeq = ++nextChange_;
      }
      row.cur = editBuf_;
      // Forgets an earlier write in this transaction, so the new values are written too.
      row.appliedIn = 0;
    } else {
      // Written from a separate Row first; if that raises, the record and the open edit are still
      // as they were.
      Row pending;
      pending.cur = editBuf_;
      pending.old = Cells(row);
      ApplyRecord(pending, UpdateKind::Modify);
      row.cur = std::move(pending.cur);
    }
  } else {
    Row row;
    row.cur = editBuf_;
    row.id = ++nextId_;
    row.status = data::UpdateStatus::Inserted;
    if (cachedUpdates_) {
      row.changeSeq = ++nextChange_;
    } else {
      // Written before it joins rows_, so a refused record never appears in the list. Its Inserted
      // status during the write makes OldCellOf report no original.
      ApplyRecord(row, UpdateKind::Insert);
      row.status = data::UpdateStatus::Unmodified;
    }
    // Rows may have gone since the insert began, so the remembered place is kept within the list.
    if (insertPos_ > rows_.size()) insertPos_ = rows_.size();
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertPos_), std::move(row));
    cur_ = static_cast<int>(insertPos_);
    RowsChanged();
  }
  editBuf_.clear();
  blobModified_.clear();
  bof_ = eof_ = false;
  SetState(DataSetState::Browse);
  SendDataEvent(DataEvent::DataSetChange);
  Fire(AfterPost);
}

void DataSet::Cancel() {
  if (!Editing(state_)) return;
  SendDataEvent(DataEvent::CheckBrowseMode);
  Fire(BeforeCancel);
  editBuf_.clear();
  blobModified_.clear();
  SetState(DataSetState::Browse);
  // After an insert into an empty dataset is dropped there is no record again, so both end flags
  // return.
  if (Visible().empty()) bof_ = eof_ = true;
  SendDataEvent(DataEvent::DataSetChange);
  Fire(AfterCancel);
}

// Picks the visible record at or after the removed index, else the last one with eof_ set, else
// none. When row 2 of four is erased, the old row 3 slides to 2 and becomes current; when row 3
// goes, row 2 does. It works for a row that is just hidden as well, since the search passes over
// it.
void DataSet::PlaceAfterRemoval(size_t index) {
  RowsChanged();
  const auto& vis = Visible();
  auto it = std::lower_bound(vis.begin(), vis.end(), static_cast<int>(index));
  if (it != vis.end()) {
    cur_ = *it;
    bof_ = eof_ = false;
  } else if (!vis.empty()) {
    cur_ = vis.back();
    bof_ = false;
    eof_ = true;
  } else {
    cur_ = -1;
    bof_ = eof_ = true;
  }
}

void DataSet::Delete() {
  CheckActive();
  // The new record is not stored yet, so deleting it is the same as cancelling it.
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (Visible().empty()) throw rtl::EDatabaseError("Cannot perform this operation on an empty dataset");
  CheckCanModify();
  SendDataEvent(DataEvent::CheckBrowseMode);
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  const size_t index = static_cast<size_t>(cur_);
  Row& row = rows_[index];
  if (cachedUpdates_) {
    // A row still marked Inserted leaves the list at once; another stays hidden, because
    // ApplyUpdates needs its values.
    if (row.status == data::UpdateStatus::Inserted) {
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      // Lets RevertDelete tell a record edited before its deletion from an untouched one.
      row.statusBeforeDelete = row.status;
      if (row.status == data::UpdateStatus::Unmodified) {
        row.old = Cells(row);
        row.changeSeq = ++nextChange_;
      }
      row.status = data::UpdateStatus::Deleted;
      row.deleted = true;
      row.appliedIn = 0;
    }
  } else {
    // Erased after the write has succeeded. With old left empty, OldCellOf falls back to these
    // same cells for the key values.
    Row pending;
    pending.cur = Cells(row);
    ApplyRecord(pending, UpdateKind::Delete);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  editBuf_.clear();
  blobModified_.clear();
  // Assigned without SetState, whose event would reach the sources before cur_ points to a valid
  // record; the event follows the placing.
  state_ = DataSetState::Browse;
  modified_ = false;
  PlaceAfterRemoval(index);
  SendDataEvent(DataEvent::UpdateState);
  SendDataEvent(DataEvent::DataSetChange);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

// ---- cached updates ----

void DataSet::SetCachedUpdates(bool on) {
  if (on == cachedUpdates_) return;
  // Without the cache the rows' marks would have no way to be written, so they must be settled
  // first.
  if (!on && Active() && UpdatesPending())
    throw rtl::EDatabaseError("Cached updates are pending: apply or cancel them first");
  cachedUpdates_ = on;
}

void DataSet::SetUpdateObject(data::UpdateSQL* updateObject) {
  if (updateObject == updateObject_) return;
  // Keeps the link the same at both ends: the old object lets go of this dataset before the new
  // one takes it.
  if (updateObject_ && updateObject_->DataSet() == this) updateObject_->SetDataSet(nullptr);
  updateObject_ = updateObject;
  if (updateObject_) {
    // Asks to be told when the object is freed; Notification then clears the pointer.
    FreeNotification(updateObject_);
    updateObject_->SetDataSet(this);
  }
}

namespace {
// Covers hidden deleted rows too, so the pending count can be above zero in a dataset that looks
// empty.
constexpr auto kPending = [](const auto& row) { return row.status != data::UpdateStatus::Unmodified; };
}  // namespace

bool DataSet::UpdatesPending() const { return std::any_of(rows_.begin(), rows_.end(), kPending); }

int DataSet::PendingCount() const { return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), kPending)); }

data::UpdateStatus DataSet::UpdateStatus() const {
  if (state_ == DataSetState::Insert) return data::UpdateStatus::Inserted;
  if (!Active() || cur_ < 0) return data::UpdateStatus::Unmodified;
  return rows_[static_cast<size_t>(cur_)].status;
}

void DataSet::ApplyRecord(Row& row, UpdateKind kind) {
  // Puts the row in view, so the handler or the update object reads its values through the
  // ordinary fields.
  ViewRow view(*this, &row);
  if (OnUpdateRecord) {
    for (;;) {
      // Starts as Fail in each round, so a handler that sets nothing raises. Retry calls it again
      // without limit; an action other than Retry, Fail or Abort ends the record here, and the
      // update object is not used.
      UpdateAction action = UpdateAction::Fail;
      OnUpdateRecord(*this, kind, action);
      if (action == UpdateAction::Retry) continue;
      if (action == UpdateAction::Fail) throw rtl::EDatabaseError("Update failed");
      if (action == UpdateAction::Abort) rtl::Abort();
      return;
    }
  }
  if (!updateObject_) {
    if (WritesOwnRecords()) return;
    throw rtl::EDatabaseError("Cannot apply the updates: the dataset has no update object");
  }
  updateObject_->Apply(kind);
}

// Writes the pending rows in one transaction without clearing their marks; CommitUpdates does that
// once the work is to stand. Until then the rows still count as pending, so a failed attempt can
// be repeated.
void DataSet::ApplyUpdates() {
  CheckActive();
  if (!cachedUpdates_) throw rtl::EDatabaseError("Cached updates are not enabled");
  CheckBrowseMode();
  // Holds pointers into rows_, so nothing may insert or erase rows until the loop below is done.
  std::vector<Row*> pending;
  for (Row& r : rows_)
    if (r.status != data::UpdateStatus::Unmodified) pending.push_back(&r);
  if (pending.empty()) return;
  // By first change, so a record another one depends on is written before it when it was entered
  // first.
  std::sort(pending.begin(), pending.end(), [](const Row* a, const Row* b) { return a->changeSeq < b->changeSeq; });
  data::Database* db = UpdateDatabase();
  TransactionGuard tx(db && db->Connected() ? db : nullptr);
  // Read after the guard is built, so a transaction the guard opens is counted. 0 stands for none,
  // and then no row is skipped.
  const uint64_t serie = db && db->Connected() && db->InTransaction() ? db->TransactionSerial() : 0;
  // A row already applied in this same transaction is not written twice.
  if (serie != 0)
    pending.erase(std::remove_if(pending.begin(), pending.end(), [serie](const Row* r) { return r->appliedIn == serie; }),
                  pending.end());
  auto kindOf = [](const Row* r) {
    return r->status == data::UpdateStatus::Inserted  ? UpdateKind::Insert
           : r->status == data::UpdateStatus::Deleted ? UpdateKind::Delete
                                                      : UpdateKind::Modify;
  };
  // Cuts the ordered list into runs of neighbours of one kind: insert, insert, modify, insert
  // gives three runs. Grouping all inserts together would break the order of the changes.
  for (size_t i = 0; i < pending.size();) {
    const UpdateKind kind = kindOf(pending[i]);
    size_t end = i + 1;
    while (end < pending.size() && kindOf(pending[end]) == kind) ++end;
    if (ApplyRun(pending.data() + i, end - i, kind)) {
      for (size_t k = i; k < end; ++k) pending[k]->appliedIn = serie;
    } else {
      for (size_t k = i; k < end; ++k) {
        // Taken when ApplyRun declines the run. The serial is noted after the write, so a row that
        // raises is not counted as applied.
        ApplyRecord(*pending[k], kind);
        pending[k]->appliedIn = serie;
      }
    }
    i = end;
  }
  tx.Commit();
}

bool DataSet::ApplyRun(Row* const* rows, size_t count, UpdateKind kind) {
  // Many changes of one kind go to the server together; a few, or those an event writes, one by one.
  constexpr size_t kTogether = 16;
  // A run of 15 goes row by row, one of 16 may go together. The event always needs its own call
  // per record.
  if (count < kTogether || OnUpdateRecord || !updateObject_) return false;
  ViewRow view(*this, viewRow_);  // gives the record seen back on the way out
  // The callback puts row i in view, so the update object reads each record through the same
  // fields.
  return updateObject_->ApplyRows(kind, count, [&](size_t i) { viewRow_ = rows[i]; });
}

// Makes the present values the new starting point: deleted rows leave for good, originals and
// marks are dropped. It writes nothing to the server, so it belongs after ApplyUpdates has
// succeeded.
void DataSet::CommitUpdates() {
  CheckActive();
  Bookmark current = GetBookmark();
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.deleted; }), rows_.end());
  for (Row& r : rows_) {
    r.status = data::UpdateStatus::Unmodified;
    r.old.clear();
    r.changeSeq = 0;
    r.appliedIn = 0;
  }
  RowsChanged();
  // Erasing hidden rows shifts the indexes, so the current record is found again by its id.
  if (int i = RowIndexOf(current); i >= 0) cur_ = i;
}

void DataSet::CancelUpdates() {
  CheckActive();
  Cancel();
  Bookmark current = GetBookmark();
  // Rows before the first removed one keep their index, so it is a sound place to stand if the
  // current record goes.
  size_t firstRemoved = rows_.size();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].status == data::UpdateStatus::Inserted && i < firstRemoved) firstRemoved = i;
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                             [](const Row& r) { return r.status == data::UpdateStatus::Inserted; }),
              rows_.end());
  for (Row& r : rows_) {
    // Edited and deleted rows alike take their original cells back; a row without old has nothing
    // to undo and keeps its cells.
    if (!r.old.empty()) r.cur = std::move(r.old);
    r.old.clear();
    r.deleted = false;
    r.status = data::UpdateStatus::Unmodified;
    r.changeSeq = 0;
    r.appliedIn = 0;
  }
  RowsChanged();
  if (int i = RowIndexOf(current); i >= 0) {
    cur_ = i;
    bof_ = eof_ = false;
  } else {
    PlaceAfterRemoval(firstRemoved);
  }
  SendDataEvent(DataEvent::DataSetChange);
}

// Undoes the cached change of the current record alone, after dropping an open edit. An inserted
// row disappears and a neighbour becomes current; an unmodified row keeps its values.
void DataSet::RevertRecord() {
  CheckActive();
  Cancel();
  if (cur_ < 0) return;
  const size_t index = static_cast<size_t>(cur_);
  Row& row = rows_[index];
  if (row.status == data::UpdateStatus::Inserted) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    PlaceAfterRemoval(index);
  } else if (row.status == data::UpdateStatus::Modified) {
    row.cur = std::move(row.old);
    row.old.clear();
    row.status = data::UpdateStatus::Unmodified;
    row.changeSeq = 0;
  }
  SendDataEvent(DataEvent::DataSetChange);
}

bool DataSet::RevertDelete(Bookmark bookmark) {
  CheckActive();
  Cancel();
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.id == bookmark && r.deleted; });
  if (bookmark == 0 || it == rows_.end()) return false;
  Row& row = *it;
  row.deleted = false;
  // A record edited before its deletion becomes Modified again, with its original and its place in
  // the order, and stays pending; an untouched one drops both.
  row.status = row.statusBeforeDelete;
  if (row.status == data::UpdateStatus::Unmodified) {
    row.old.clear();
    row.changeSeq = 0;
  }
  RowsChanged();
  cur_ = static_cast<int>(it - rows_.begin());
  bof_ = eof_ = false;
  SendDataEvent(DataEvent::DataSetChange);
  return true;
}

// Copies the source's current record over this one, field by field in position, without marking a
// change, so nothing is written later. Refused during an edit or with a pending change, whose
// values it would overwrite.
void DataSet::RefreshRecord(const DataSet& source) {
  CheckActive();
  if (Editing(state_)) throw rtl::EDatabaseError("The record is being edited: post or cancel it first");
  if (cur_ < 0 || Visible().empty()) throw rtl::EDatabaseError("Cannot perform this operation on an empty dataset");
  source.CheckActive();
  if (source.cur_ < 0 || source.Visible().empty()) throw rtl::EDatabaseError("The source has no current record");
  Row& row = rows_[static_cast<size_t>(cur_)];
  if (row.status != data::UpdateStatus::Unmodified)
    throw rtl::EDatabaseError("The record holds a pending change: apply or cancel it first");
  std::vector<Datum> cells = Cells(row);
  // Fields beyond the shorter of the two lists keep their present values.
  const int n = std::min(FieldCount(), source.FieldCount());
  for (int i = 0; i < n; ++i) {
    const Field& to = *fields_[static_cast<size_t>(i)];
    const Field& from = *source.fields_[static_cast<size_t>(i)];
    const Datum& cell = source.CellOf(from);
    // Same kind: the cell as read (an amount keeps its exact text); otherwise converted.
    cells[static_cast<size_t>(to.index_)] = to.DataType() == from.DataType() ? cell : to.Convert(cell.value);
  }
  // Assigned once all cells are ready, so a failed conversion leaves the record whole.
  row.cur = std::move(cells);
  SendDataEvent(DataEvent::RecordChange);
}

// Works as RefreshRecord but pairs fields by name, for a source with other columns or another
// order.
void DataSet::RefreshRecordByName(const DataSet& source) {
  CheckActive();
  if (Editing(state_)) throw rtl::EDatabaseError("The record is being edited: post or cancel it first");
  if (cur_ < 0 || Visible().empty()) throw rtl::EDatabaseError("Cannot perform this operation on an empty dataset");
  source.CheckActive();
  if (source.cur_ < 0 || source.Visible().empty()) throw rtl::EDatabaseError("The source has no current record");
  Row& row = rows_[static_cast<size_t>(cur_)];
  if (row.status != data::UpdateStatus::Unmodified)
    throw rtl::EDatabaseError("The record holds a pending change: apply or cancel it first");
  std::vector<Datum> cells = Cells(row);  // a fetched record holds no cells of its own yet
  for (const auto& from : source.fields_) {
    const Field* to = FindField(from->FieldName());
    // A source field unknown here is passed over, and a field the source lacks keeps its value.
    if (!to) continue;
    const Datum& cell = source.CellOf(*from);
    cells[static_cast<size_t>(to->index_)] = to->DataType() == from->DataType() ? cell : to->Convert(cell.value);
  }
  row.cur = std::move(cells);
  SendDataEvent(DataEvent::RecordChange);
}

}  // namespace data
