#pragma once
// Data-aware controls: each holds a FieldDataLink to a data source and a field name, shows the
// field's text of the current record and follows scrolls and changes. Typing first asks the link
// (read-only link, read-only field, a dataset that cannot edit or a source without AutoEdit outside
// edit state refuse it), then puts the dataset into edit and marks the control modified; leaving
// the control writes the field, and a refusal (a conversion error, the field's validation) raises
// out of DoExit, which keeps the focus and lets the application's handler show the error.
//
// The class tree is the original's: DBEdit, DBMemo and DBDateEdit are custom edits; the editor
// pack's cx kinds are compound editors (not custom edits; their inner edit is one) whose read-only
// state is Properties().ReadOnly.

#include <functional>
#include <string>

#include "platform/data/DataSource.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Editors.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/GridUser.h"

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace ui {

// The link of a control that shows one field.
class FieldDataLink : public data::DataLink {
 public:
  FieldDataLink() = default;
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  // The bound field while the link is active (nullptr otherwise or when the dataset has none).
  data::Field* Field() const { return field_; }
  // Whether the field may change now without side effects: active, link and field not read-only,
  // the dataset modifiable and either editing or its source with AutoEdit.
  bool CanModify() const;
  // Puts the dataset into edit (AutoEdit) for a change that is coming; true when it is editing.
  bool BeginChange();
  // The control's text changed by typing; the next UpdateData writes it.
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  void Reset() { modified_ = false; }

  std::function<void()> OnDataChange;     // show the field's value again
  std::function<void()> OnEditingChange;  // the dataset entered or left edit
  std::function<void()> OnUpdateData;     // write the pending text into the field
  std::function<void()> OnActiveChange;

 protected:
  void ActiveChanged() override;
  void RecordChanged(data::Field* field) override;
  void EditingChanged() override;
  void UpdateData() override;
  void LayoutChanged() override;

 private:
  void Bind();
  std::string fieldName_;
  data::Field* field_ = nullptr;
  bool modified_ = false;
  bool suppress_ = false;
};

// The data properties every data-aware control shares (DataSource, DataField, Field, ReadOnly of the
// link). A mix-in: the control owns the link.
class DataBound {
 public:
  data::DataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(data::DataSource* s) { link_.SetDataSource(s); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  data::Field* Field() const { return link_.Field(); }
  FieldDataLink& DataLink() { return link_; }
  const FieldDataLink& DataLink() const { return link_; }
  // How a text box reads what reached it when it is left (data::ReadEntry): the kind declared for its
  // column (data::DeclareColumnKinds), or one of its own (ui::MarkEntries).
  void SetEntryMark(data::EntryMark mark, int maxDigits) {
    entryMark_ = mark;
    entryDigits_ = maxDigits;
    marked_ = true;
  }
  data::EntryMark EntryMark() const;
  int EntryDigits() const;

 protected:
  DataBound() = default;
  ~DataBound() = default;
  FieldDataLink link_;

 private:
  data::EntryMark entryMark_ = data::EntryMark::Text;
  int entryDigits_ = 0;
  bool marked_ = false;
};

// ---------------------------------------------------------------- text controls

// What every data-aware text control does over its base class (a custom edit or one of the pack's
// text editors): show the field, edit on typing, write on leaving and when the dataset posts.
template <class Base>
class DataText : public Base, public DataBound {
 public:
  explicit DataText(rtl::Component* owner);
  bool DoExit() override;

 protected:
  bool EditCanModify() override { return link_.CanModify(); }
  void Change() override;
  // The text shown for the field (the edit text while focused, the display text otherwise).
  virtual std::string FieldText(bool focused) const;
  // A memo shows and writes the whole value, untrimmed.
  virtual bool IsMemo() const { return false; }
  void ShowField(bool focused);
  void WriteField();

 private:
  bool showing_ = false;
};

class DBEdit : public DataText<CustomEdit> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TDBEdit"; }
  // ReadOnly is the link's (and the edit's own, which the control-state routines set).
  void SetReadOnly(bool v) override;
  void KeyDown(Word& key, ShiftState shift) override;  // Esc undoes the typing of the record
};

class DBMemo : public DataText<CustomMemo> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TDBMemo"; }
  void SetReadOnly(bool v) override;

 protected:
  bool IsMemo() const override { return true; }
};

// The data-aware date edit of the older library: a masked custom edit holding a date.
class DBDateEdit : public DataText<CustomMaskEdit> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TDBDateEdit"; }
  void SetReadOnly(bool v) override;
};

// A label showing the field's display text.
class DBText : public CustomLabel, public DataBound {
 public:
  explicit DBText(rtl::Component* owner);
  std::string ClassName() const override { return "TDBText"; }
};

// ---------------------------------------------------------------- check boxes, radio groups, combos

// Checked when the field's text equals ValueChecked (several values separated by ';'), unchecked for
// ValueUnchecked, grayed otherwise. A click writes ValueChecked or ValueUnchecked at once.
class DBCheckBox : public CustomCheckBox, public DataBound {
 public:
  explicit DBCheckBox(rtl::Component* owner);
  std::string ClassName() const override { return "TDBCheckBox"; }
  const std::string& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const std::string& v);
  const std::string& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const std::string& v);
  bool ReadOnly() const { return link_.ReadOnly(); }
  void SetReadOnly(bool v) { link_.SetReadOnly(v); Changed(Prop::ReadOnly); }
  bool CanToggle() const override;
  void Toggle() override;

 private:
  void ShowField();
  std::string valueChecked_ = "True", valueUnchecked_ = "False";
  bool showing_ = false;
};

// Items are the texts shown; Values (when given) what the field stores for each item.
class DBRadioGroup : public CustomRadioGroup, public DataBound {
 public:
  explicit DBRadioGroup(rtl::Component* owner);
  std::string ClassName() const override { return "TDBRadioGroup"; }
  rtl::StringList& Values() { return values_; }
  const rtl::StringList& Values() const { return values_; }
  bool ReadOnly() const { return link_.ReadOnly(); }
  void SetReadOnly(bool v) { link_.SetReadOnly(v); Changed(Prop::ReadOnly); }
  bool CanChoose() const override;
  void SetItemIndex(int index) override;  // a person's choice writes the field
  std::string Value() const;              // the field's value for the selected item
  // The selected item changed, by a person's choice, from code or by the field's value.
  NotifyEvent OnChange;

 private:
  void ShowField();
  void NotifyChange(int before);
  rtl::StringList values_;
  bool showing_ = false;
};

class DBComboBox : public CustomComboBox, public DataBound {
 public:
  explicit DBComboBox(rtl::Component* owner);
  std::string ClassName() const override { return "TDBComboBox"; }
  bool ReadOnly() const { return link_.ReadOnly(); }
  void SetReadOnly(bool v) { link_.SetReadOnly(v); Changed(Prop::ReadOnly); }
  bool CanChoose() const override;
  void Select(int index) override;
  void TypeText(const std::string& s) override;
  bool DoExit() override;

 private:
  void ShowField();
  bool showing_ = false;
};

// Shows, for the field's value, the ListField of the ListSource row whose KeyField matches; a choice
// writes that row's key into the field.
class DBLookupComboBox : public CustomControl, public DataBound {
 public:
  explicit DBLookupComboBox(rtl::Component* owner);
  std::string ClassName() const override { return "TDBLookupComboBox"; }
  bool FocusedAsWhole() const override { return true; }
  bool ChooseItem(const std::string& item) override { GridUser().Choose(*this, item); return true; }
  data::DataSource* ListSource() const { return listLink_.DataSource(); }
  void SetListSource(data::DataSource* s) { listLink_.SetDataSource(s); }
  const std::string& KeyField() const { return keyField_; }
  void SetKeyField(const std::string& f) { keyField_ = f; ShowField(); }
  const std::string& ListField() const { return listField_; }
  void SetListField(const std::string& f) { listField_ = f; ShowField(); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  // How many list rows the dropped-down list shows before it scrolls.
  int DropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(int v) { dropDownRows_ = v; }
  rtl::Variant KeyValue() const { return keyValue_; }
  void SetKeyValue(const rtl::Variant& v);  // from code: shows the row of that key, no write
  std::string Text() const override;        // the list text shown
  // The ListField texts of the list rows, in the list's order.
  std::vector<std::string> ListItems() const;
  bool CanChoose() const;
  // A person chose the list row with this text: the key goes into the field. Raises when absent.
  void Choose(const std::string& text);
  NotifyEvent OnCloseUp;

 private:
  class ListLink : public data::DataLink {
   public:
    explicit ListLink(DBLookupComboBox& box) : box_(box) {}
   protected:
    void ActiveChanged() override { box_.ShowField(); }
    void DataSetChanged() override { box_.ShowField(); }
   private:
    DBLookupComboBox& box_;
  };
  void ShowField();
  ListLink listLink_{*this};
  std::string keyField_, listField_;
  rtl::Variant keyValue_ = rtl::Variant::Null();
  bool readOnly_ = false;
  int dropDownRows_ = 7;
};

// ---------------------------------------------------------------- the editor pack's data editors

class cxDBTextEdit : public DataText<CustomTextEditor> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TcxDBTextEdit"; }
};

class cxDBMemo : public DataText<CustomTextEditor> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TcxDBMemo"; }
  bool WantsKey(Word key, ShiftState shift) const override;

 protected:
  bool IsMemo() const override { return true; }
};

class cxDBDateEdit : public DataText<CustomDateEdit> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TcxDBDateEdit"; }

 protected:
  std::string FieldText(bool focused) const override;  // the date alone
  // What is typed is the field's reader's to judge when the box is left, naming the box.
  std::string Validate(const std::string& s) override { return s; }
};

class cxDBCalcEdit : public DataText<CustomCalcEdit> {
 public:
  using DataText::DataText;
  std::string ClassName() const override { return "TcxDBCalcEdit"; }

 protected:
  // What is typed is the field's reader's to judge when the box is left, naming the box.
  std::string Validate(const std::string& s) override { return s; }
  // The number as typed, or, unfocused, in the edit's own display format when it has one (the
  // field's display format is not the edit's).
  std::string FieldText(bool focused) const override;
};

// The pack's check box: a compound editor (not a button control). Properties().ReadOnly refuses
// clicks; a click writes ValueChecked or ValueUnchecked.
class cxDBCheckBox : public CustomEditor, public DataBound {
 public:
  explicit cxDBCheckBox(rtl::Component* owner);
  std::string ClassName() const override { return "TcxDBCheckBox"; }
  const std::string& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const std::string& v) { valueChecked_ = v; ShowField(); }
  const std::string& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const std::string& v) { valueUnchecked_ = v; ShowField(); }
  CheckBoxState State() const { return state_; }
  bool Checked() const { return state_ == CheckBoxState::Checked; }
  bool CanToggle() const;
  // A person's click (ui::User::Click reaches it through Click).
  void Toggle();
  void Click() override;

 private:
  void ShowField();
  std::string valueChecked_ = "True", valueUnchecked_ = "False";
  CheckBoxState state_ = CheckBoxState::Unchecked;
};

// The pack's radio groups: compound editors with Items and, for the data-aware kind, Values.
class cxCustomRadioGroup : public CustomEditor {
 public:
  explicit cxCustomRadioGroup(rtl::Component* owner);
  std::string ClassName() const override { return "TcxCustomRadioGroup"; }
  bool ChooseItem(const std::string& item) override { GridUser().Choose(*this, item); return true; }
  rtl::StringList& Items() { return items_; }
  const rtl::StringList& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  virtual void SetItemIndex(int index);  // runs OnChange when it changes
  virtual bool CanChoose() const;
  // A person chose the item of that text (raises EInvalidOperation when refused or absent).
  void Choose(const std::string& text);

 protected:
  void SetIndexRaw(int index);

 private:
  rtl::StringList items_;
  int itemIndex_ = -1;
};

class cxRadioGroup : public cxCustomRadioGroup {
 public:
  using cxCustomRadioGroup::cxCustomRadioGroup;
  std::string ClassName() const override { return "TcxRadioGroup"; }
};

class cxDBRadioGroup : public cxCustomRadioGroup, public DataBound {
 public:
  explicit cxDBRadioGroup(rtl::Component* owner);
  std::string ClassName() const override { return "TcxDBRadioGroup"; }
  rtl::StringList& Values() { return values_; }
  const rtl::StringList& Values() const { return values_; }
  void SetItemIndex(int index) override;  // writes the field
  bool CanChoose() const override;

 private:
  void ShowField();
  rtl::StringList values_;
  bool showing_ = false;
};

// The pack's lookup combo: a text editor showing ListFieldNames of the ListSource row whose
// KeyFieldNames matches the field.
class cxDBLookupComboBox : public CustomTextEditor, public DataBound {
 public:
  explicit cxDBLookupComboBox(rtl::Component* owner);
  std::string ClassName() const override { return "TcxDBLookupComboBox"; }
  bool ChooseItem(const std::string& item) override { GridUser().Choose(*this, item); return true; }
  data::DataSource* ListSource() const { return listLink_.DataSource(); }
  void SetListSource(data::DataSource* s) { listLink_.SetDataSource(s); }
  const std::string& KeyFieldNames() const { return keyField_; }
  void SetKeyFieldNames(const std::string& f) { keyField_ = f; ShowField(); }
  const std::string& ListFieldNames() const { return listField_; }
  void SetListFieldNames(const std::string& f) { listField_ = f; ShowField(); }
  std::vector<std::string> ListItems() const;
  bool CanChoose() const;
  void Choose(const std::string& text);
  bool CanType() const override { return false; }  // chosen from the list only

 private:
  class ListLink : public data::DataLink {
   public:
    explicit ListLink(cxDBLookupComboBox& box) : box_(box) {}
   protected:
    void ActiveChanged() override { box_.ShowField(); }
    void DataSetChanged() override { box_.ShowField(); }
   private:
    cxDBLookupComboBox& box_;
  };
  void ShowField();
  ListLink listLink_{*this};
  std::string keyField_, listField_;
};

}  // namespace ui
