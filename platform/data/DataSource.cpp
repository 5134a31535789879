/*
 * Passes a dataset's events on to the links of its controls and turns each event into a call of an
 * overridable hook. An event enters at DataSetEvent, which drops it while the source is disabled,
 * and goes through NotifyLinks to each link's Dispatch. The source remembers the last state and
 * each link its active and editing flags, so state handlers and hooks run on a change, not on
 * every event.
 */
#include "platform/data/DataSource.h"

#include <algorithm>

#include "platform/data/DataSet.h"

namespace data {

DataSource::DataSource(rtl::Component* owner) : rtl::Component(owner) {}

DataSource::~DataSource() {
  BeginDestroy();
  if (dataSet_) dataSet_->DetachDataSource(this);
  dataSet_ = nullptr;
  // Each SetDataSource(nullptr) erases from links_ through RemoveLink, so the loop needs its own
  // copy.
  std::vector<DataLink*> links = links_;
  for (DataLink* l : links) l->SetDataSource(nullptr);
}

void DataSource::SetDataSet(data::DataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->DetachDataSource(this);
  dataSet_ = dataSet;
  if (dataSet_) {
    FreeNotification(dataSet_);
    dataSet_->AttachDataSource(this);
  }
  lastState_ = State();
  NotifyLinks(DataEvent::ActiveChange, nullptr);
  if (OnStateChange) OnStateChange(*this);
}

void DataSource::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Told directly, since DataSetEvent ignores everything once enabled_ is false.
  lastState_ = State();
  NotifyLinks(DataEvent::ActiveChange, nullptr);
}

DataSetState DataSource::State() const {
  return enabled_ && dataSet_ ? dataSet_->State() : DataSetState::Inactive;
}

void DataSource::Edit() {
  // State() gives Browse only with a dataset present, so the pointer needs no check of its own.
  if (autoEdit_ && State() == DataSetState::Browse) dataSet_->Edit();
}

void DataSource::Notification(rtl::Component* gone) {
  if (gone && gone == dataSet_) {
    dataSet_ = nullptr;
    lastState_ = DataSetState::Inactive;
    NotifyLinks(DataEvent::ActiveChange, nullptr);
    if (OnStateChange) OnStateChange(*this);
  }
}

void DataSource::DataSetEvent(DataEvent event, const void* info) {
  if (!enabled_) return;
  switch (event) {
    case DataEvent::UpdateState:
    case DataEvent::ActiveChange:
      // Going from Browse to Edit tells the links and OnStateChange; a repeated Edit still reaches
      // the links below, but no handler.
      if (State() != lastState_) {
        lastState_ = State();
        NotifyLinks(event, info);
        if (OnStateChange) OnStateChange(*this);
        if (event == DataEvent::ActiveChange && OnDataChange) OnDataChange(*this, nullptr);
        return;
      }
      break;
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
      NotifyLinks(event, info);
      if (OnDataChange) OnDataChange(*this, static_cast<Field*>(const_cast<void*>(info)));
      return;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::LayoutChange:
      NotifyLinks(event, info);
      if (OnDataChange) OnDataChange(*this, nullptr);
      return;
    case DataEvent::UpdateRecord:
      if (OnUpdateData) OnUpdateData(*this);
      break;
    case DataEvent::CheckBrowseMode:
      break;
  }
  NotifyLinks(event, info);
}

void DataSource::AddLink(DataLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void DataSource::RemoveLink(DataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  // A counter rather than the list's size, which one removal and one addition would leave equal.
  ++removals_;
}

void DataSource::NotifyLinks(DataEvent event, const void* info) {
  // A link may detach itself (or others) while being told; only then is the copy checked.
  std::vector<DataLink*> links = links_;
  const unsigned removals = removals_;
  // With links A, B and C, if A removes B, the counter differs: B is no longer found and is
  // skipped, C is still told. A link added meanwhile waits for the next event.
  for (DataLink* l : links)
    if (removals_ == removals || std::find(links_.begin(), links_.end(), l) != links_.end()) l->Dispatch(event, info);
}

// ---- DataLink ----

DataLink::~DataLink() {
  // Skips SetDataSource, whose Refresh could call hooks when the derived part is already gone.
  if (source_) source_->RemoveLink(this);
}

void DataLink::SetDataSource(data::DataSource* source) {
  if (source == source_) return;
  if (source_) source_->RemoveLink(this);
  source_ = source;
  if (source_) source_->AddLink(this);
  Refresh(true);
}

data::DataSet* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const {
  return source_ && source_->Enabled() && source_->DataSet() && source_->DataSet()->Active();
}

bool DataLink::Editing() const {
  if (!Active()) return false;
  DataSetState s = source_->DataSet()->State();
  return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool DataLink::Edit() {
  // Read-only stops only the request: the result is still true if the dataset is already editing.
  if (!readOnly_ && source_ && !Editing()) source_->Edit();
  return Editing();
}

void DataLink::UpdateRecord() {
  // While set, Dispatch ignores field and record changes, so the link's own write does not come
  // back to it. It must be cleared on a throw too.
  updating_ = true;
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

void DataLink::Refresh(bool notify) {
  bool active = Active();
  bool editing = Editing();
  bool activeChanged = active != active_;
  bool editingChanged = editing != editing_;
  // Stored before the hooks run, so a nested Refresh does not report the same change again.
  active_ = active;
  editing_ = editing;
  if (!notify) return;
  if (activeChanged) ActiveChanged();
  if (editingChanged) EditingChanged();
}

void DataLink::Dispatch(DataEvent event, const void* info) {
  switch (event) {
    case DataEvent::ActiveChange:
    case DataEvent::UpdateState:
      Refresh(true);
      break;
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
      if (!updating_) RecordChanged(static_cast<Field*>(const_cast<void*>(info)));
      break;
    case DataEvent::DataSetChange:
      DataSetChanged();
      break;
    case DataEvent::DataSetScroll:
      // The distance is carried in the pointer value itself; info must not be dereferenced here.
      DataSetScrolled(static_cast<int>(reinterpret_cast<intptr_t>(info)));
      break;
    case DataEvent::LayoutChange:
      LayoutChanged();
      break;
    case DataEvent::UpdateRecord:
      UpdateRecord();
      break;
    case DataEvent::CheckBrowseMode:
      CheckBrowseMode();
      break;
  }
}

}  // namespace data
