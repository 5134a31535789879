#pragma once
// Data sources and the observer interface of data-aware controls and detail queries.
//
// A control (or a detail query) holds a DataLink subclass, points it at a DataSource, and overrides
// the notifications it needs. The dataset tells its sources, which tell their links:
//   ActiveChanged     the dataset opened or closed, the source's dataset changed or went away
//   DataSetChanged    the rows changed (open, post, cancel, delete, cancel updates)
//   DataSetScrolled   the current record moved
//   RecordChanged     a field (or, with nullptr, the whole current record) changed
//   EditingChanged    the dataset entered or left edit/insert
//   UpdateData        before a post: write the text being typed into the field
//   CheckBrowseMode   a post or cancel is coming
// A control that starts editing calls Edit() first (AutoEdit puts the dataset into edit).

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DataTypes.h"
#include "platform/rtl/Component.h"

namespace data {

class DataSet;
class DataLink;
class Field;

class DataSource : public rtl::Component {
 public:
  explicit DataSource(rtl::Component* owner = nullptr);
  ~DataSource() override;
  std::string ClassName() const override { return "TDataSource"; }

  data::DataSet* DataSet() const { return dataSet_; }
  void SetDataSet(data::DataSet* dataSet);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool on) { autoEdit_ = on; }
  // The dataset's state; Inactive without a dataset or while disabled.
  DataSetState State() const;
  // With AutoEdit, a dataset in browse state goes into edit.
  void Edit();

  std::function<void(DataSource&, Field*)> OnDataChange;
  std::function<void(DataSource&)> OnStateChange;
  std::function<void(DataSource&)> OnUpdateData;

  // ---- for the layer ----
  void DataSetEvent(DataEvent event, const void* info);
  int LinkCount() const { return static_cast<int>(links_.size()); }

 protected:
  void Notification(rtl::Component* gone) override;

 private:
  friend class DataLink;
  void AddLink(DataLink* link);
  void RemoveLink(DataLink* link);
  void NotifyLinks(DataEvent event, const void* info);

  data::DataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  bool autoEdit_ = true;
  DataSetState lastState_ = DataSetState::Inactive;
  std::vector<DataLink*> links_;
  unsigned removals_ = 0;  // links removed so far, so a notification knows when to check its copy
};

class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  data::DataSource* DataSource() const { return source_; }
  void SetDataSource(data::DataSource* source);
  data::DataSet* DataSet() const;
  bool Active() const;   // the source is enabled and its dataset open
  bool Editing() const;  // the dataset is in edit or insert state
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  // Asks to edit: with the source's AutoEdit the dataset goes into edit; true when it is editing.
  bool Edit();
  // Runs this link's UpdateData (a control writing its text before leaving).
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int distance) { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(Field* field) {}
  virtual void EditingChanged() {}
  virtual void UpdateData() {}
  virtual void CheckBrowseMode() {}

 private:
  friend class data::DataSource;
  void Dispatch(DataEvent event, const void* info);
  void Refresh(bool notify);  // recomputes active_ and editing_

  data::DataSource* source_ = nullptr;
  bool active_ = false;
  bool editing_ = false;
  bool readOnly_ = false;
  bool updating_ = false;
};

}  // namespace data
