/*
 * Ties edits, check boxes, radio groups and lookup boxes to dataset fields. Each control's link
 * calls OnDataChange to refill the control from its field; a person's change first brings the
 * dataset into edit through BeginChange. Typed text stays pending until the control is left or the
 * link's UpdateData asks for it, while clicks and choices are written at once. Flags such as
 * showing_ and suppress_ keep a control from reacting to its own change. Text boxes are read
 * according to the entry kind marked or declared for them, and lookup boxes search a second
 * dataset for the key or the text.
 */
#include "platform/ui/data/DBControls.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/FieldCaption.h"
#include "platform/data/FieldEntry.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/data/FieldCaptions.h"

namespace ui {

// ---------------------------------------------------------------- FieldDataLink

void FieldDataLink::SetFieldName(const std::string& name) {
  InstallFieldCaptions();  // messages about this field can name it as the window shows it
  if (name == fieldName_) return;
  fieldName_ = name;
  Bind();
  if (OnDataChange) OnDataChange();
}

// Pending changes are dropped along with the old field. field_ stays null while the dataset is
// closed or has no field of that name, and the controls then show an empty value.
void FieldDataLink::Bind() {
  field_ = nullptr;
  modified_ = false;
  if (Active() && !fieldName_.empty()) field_ = DataSet()->FindField(fieldName_);
}

bool FieldDataLink::CanModify() const {
  if (!Active() || !field_ || ReadOnly() || field_->ReadOnly()) return false;
  if (!DataSet()->CanModify()) return false;
  // A dataset that is not editing yet still counts as changeable if its source starts editing by
  // itself.
  return Editing() || DataSource()->AutoEdit();
}

// Returns whether the dataset is in edit afterwards; false means that Edit did not bring it there,
// and the check, item and lookup writers turn that into an exception.
bool FieldDataLink::BeginChange() {
  if (Editing()) return true;
  // The dataset entering edit tells every link the record changed; this control's own text is the
  // change that is coming, so it must not be overwritten by the field's old value.
  suppress_ = true;
  try {
    Edit();
  } catch (...) {
    // Without this, a failed Edit would leave the link ignoring record changes from then on.
    suppress_ = false;
    throw;
  }
  suppress_ = false;
  return Editing();
}

void FieldDataLink::ActiveChanged() {
  // The field is looked up again before the callbacks run, because they read it.
  Bind();
  if (OnActiveChange) OnActiveChange();
  if (OnDataChange) OnDataChange();
}

void FieldDataLink::LayoutChanged() {
  Bind();
  if (OnDataChange) OnDataChange();
}

void FieldDataLink::RecordChanged(data::Field* field) {
  if (suppress_) return;
  // A null field stands for the whole record. News about another field is ignored, so pending text
  // survives it; news about this one discards the pending mark and refills the control.
  if (field && field != field_) return;
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

void FieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange();
}

void FieldDataLink::UpdateData() {
  if (modified_ && OnUpdateData) OnUpdateData();
}

namespace {

// The text an edit shows: the edit text while focused, the display text otherwise; memos the
// whole value.
std::string FieldText(const data::Field* f, bool focused, bool memo) {
  if (!f) return "";
  if (memo) return f->AsString();
  return focused ? f->Text() : f->DisplayText();
}

// Writes a control's pending text; conversion and validation errors pass to the caller.
void WriteText(FieldDataLink& link, const std::string& text, bool memo) {
  data::Field* f = link.Field();
  // Text nobody changed is not written, so merely leaving a control does not bring the dataset
  // into edit.
  if (!f || !link.IsModified()) return;
  link.BeginChange();
  if (memo) f->SetAsString(text);
  else f->SetText(text);
  // Reached only when the field accepted the text; if it throws, the change is still pending.
  link.Reset();
}

// Looks for the text among values separated by semicolons, trimming each and ignoring case: "Y;
// Yes" matches "yes" at its second part. An empty list counts as one empty value, so it matches
// empty text.
bool MatchesValue(const std::string& list, const std::string& text) {
  size_t start = 0;
  while (true) {
    size_t semi = list.find(';', start);
    std::string part = list.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (rtl::AnsiSameText(rtl::Trim(part), text)) return true;
    if (semi == std::string::npos) return false;
    start = semi + 1;
  }
}

// Without a semicolon, find gives npos and the whole list is taken. "Y;Yes" gives "Y", the form
// that is written back.
std::string FirstValue(const std::string& list) { return rtl::Trim(list.substr(0, list.find(';'))); }

// Null, or a text in neither list, shows as grayed. The checked values are tried first, so a value
// in both lists counts as checked.
CheckBoxState FieldCheckState(const data::Field* f, const std::string& checked, const std::string& unchecked) {
  if (!f || f->IsNull()) return CheckBoxState::Grayed;
  if (f->DataType() == data::FieldType::Boolean)
    return f->AsBoolean() ? CheckBoxState::Checked : CheckBoxState::Unchecked;
  std::string t = f->Text();
  if (MatchesValue(checked, t)) return CheckBoxState::Checked;
  if (MatchesValue(unchecked, t)) return CheckBoxState::Unchecked;
  return CheckBoxState::Grayed;
}

void WriteCheck(FieldDataLink& link, bool checked, const std::string& vChecked, const std::string& vUnchecked) {
  data::Field* f = link.Field();
  if (!f) return;
  if (!link.BeginChange()) throw EInvalidOperation("Cannot modify a read-only field");
  // Boolean fields bypass the value lists; other types get the first value of the matching list as
  // text.
  if (f->DataType() == data::FieldType::Boolean) f->SetAsBoolean(checked);
  else f->SetText(FirstValue(checked ? vChecked : vUnchecked));
}

// The list dataset's row (from 1) whose key field holds key, 0 when none.
struct ListLookup {
  const data::DataSet* ds = nullptr;
  int keyIndex = -1, listIndex = -1;

  ListLookup(const data::DataLink& link, const std::string& keyField, const std::string& listField) {
    if (!link.Active()) return;
    ds = link.DataSet();
    data::Field* k = ds->FindField(FirstValue(keyField));
    data::Field* l = ds->FindField(FirstValue(listField));
    // Both fields are needed; with one missing, ds goes back to null, and each search then answers
    // 0 or empty.
    if (!k || !l) { ds = nullptr; return; }
    keyIndex = k->Index();
    listIndex = l->Index();
  }
  bool Valid() const { return ds != nullptr; }
  int RowOfKey(const rtl::Variant& key) const {
    // An empty key matches no row, even if the list has a row with an empty key.
    if (!ds || key.IsNullOrEmpty()) return 0;
    for (int r = 1, n = ds->RecordCount(); r <= n; ++r)
      if (ds->ValueAt(r, keyIndex) == key) return r;
    return 0;
  }
  // The comparison is exact, and among rows with the same text the first one supplies the key.
  int RowOfText(const std::string& text) const {
    if (!ds) return 0;
    for (int r = 1, n = ds->RecordCount(); r <= n; ++r)
      if (ds->DisplayTextAt(r, listIndex) == text) return r;
    return 0;
  }
  std::string TextOf(const rtl::Variant& key) const {
    int r = RowOfKey(key);
    return r ? ds->DisplayTextAt(r, listIndex) : "";
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    if (!ds) return out;
    for (int r = 1, n = ds->RecordCount(); r <= n; ++r) out.push_back(ds->DisplayTextAt(r, listIndex));
    return out;
  }
};

// Sets a flag for a scope (a control busy writing or showing ignores the echo of its own change).
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  // Sets false rather than the earlier value, so the same flag must not be guarded twice at once:
  // the inner scope would end the outer one.
  ~Busy() { flag_ = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
};

// The item of a radio group that shows the field's value (Values when given, else the items).
int ItemOfField(const data::Field* f, const rtl::StringList& values, const rtl::StringList& items) {
  if (!f || f->IsNull()) return -1;
  std::string t = f->Text();
  const rtl::StringList& list = values.Count() > 0 ? values : items;
  // Bounded by both lists, as Values may be longer or shorter than the items. With values "1", "2"
  // and items "Yes", "No", a field text of "2" gives item 1.
  for (int i = 0; i < list.Count() && i < items.Count(); ++i)
    if (list[i] == t) return i;
  return -1;
}

// A person chose the item: its value goes into the field.
void WriteItem(FieldDataLink& link, bool& busy, const rtl::StringList& values, const rtl::StringList& items, int index) {
  data::Field* f = link.Field();
  if (!f) return;
  if (!link.BeginChange()) throw EInvalidOperation("Cannot modify a read-only field");
  // Writing the field makes the link report a change; the flag lets the control's ShowField skip
  // that echo.
  Busy guard(busy);
  // An item beyond the end of Values is written as its own text.
  f->SetText(index < values.Count() ? values[index] : items[index]);
}

// Runs f with a control's OnClick parked, so showing a record is no click.
template <class C, class F>
void WithoutClick(C& c, F&& f) {
  NotifyEvent keep = std::move(c.OnClick);
  c.OnClick = nullptr;
  try {
    f();
  } catch (...) {
    // The handler is put back on this path too, or an exception would leave the control without
    // its OnClick.
    c.OnClick = std::move(keep);
    throw;
  }
  c.OnClick = std::move(keep);
}

}  // namespace

// ---------------------------------------------------------------- entry marks

void MarkEntries(rtl::Component& owner, std::initializer_list<EntryOf> table) {
  // Walks ownership, not parentage, and goes down into each component, bound or not. There is no
  // break in the table loop, so the last entry for a field wins; field names are compared without
  // regard to case.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    rtl::Component* c = owner.Components(i);
    auto* bound = dynamic_cast<DataBound*>(c);
    const bool text = dynamic_cast<CustomEdit*>(c) || dynamic_cast<CustomTextEditor*>(c);
    if (bound && text)
      for (const EntryOf& e : table)
        if (rtl::SameText(bound->DataField(), e.field)) bound->SetEntryMark(e.mark, e.maxDigits);
    MarkEntries(*c, table);
  }
}

void MarkLookUp(rtl::Component& box) {
  if (auto* bound = dynamic_cast<DataBound*>(&box))
    return bound->SetEntryMark(data::EntryMark::Whole, bound->EntryDigits());
  auto* edit = dynamic_cast<CustomEdit*>(&box);
  if (!edit) return;
  // The column it stands for still bounds its digits and names what it keys.
  CustomEdit::EntryName e = edit->Entry();
  // Digits given to the box itself win; the column's limit fills in only where there are none.
  if (e.digits == 0 && !e.column.empty()) e.digits = data::DeclaredDigits(e.column);
  e.kind = static_cast<int>(data::EntryMark::Whole);
  edit->SetEntry(std::move(e));
}

int DataBound::EntryDigits() const {
  // A mark replaces the column's declaration entirely: marked with 0 digits, the box does not fall
  // back on the declared number.
  if (marked_) return entryDigits_;
  return data::DeclaredDigits(DataField(), data::TableOf(link_.DataSet()));
}

data::EntryMark DataBound::EntryMark() const {
  if (marked_) return entryMark_;
  return data::DeclaredKind(DataField(), data::TableOf(link_.DataSet()));
}

namespace {

// The kind a box no field backs names, and whether it names one.
bool NamedKind(const CustomEdit& box, data::EntryMark& kind, int& digits) {
  const CustomEdit::EntryName& e = box.Entry();
  digits = e.digits;
  if (e.kind >= 0) {
    kind = static_cast<data::EntryMark>(e.kind);
    return true;
  }
  if (e.column.empty()) return false;
  // A misnamed column is a programming error, not wrong input, hence a logic_error that names the
  // box and the column.
  if (!data::IsDeclared(e.column))
    throw std::logic_error(box.Name() + " stands for " + e.column + ", a column of no declared kind");
  kind = data::DeclaredKind(e.column);
  // The column's digits bound the box as they bound the field.
  if (digits == 0) digits = data::DeclaredDigits(e.column);
  return true;
}

}  // namespace

data::EntryMark EntryMarkOf(const rtl::Component& box, int* maxDigits) {
  const auto* bound = dynamic_cast<const DataBound*>(&box);
  if (maxDigits) *maxDigits = bound ? bound->EntryDigits() : 0;
  if (bound) return bound->EntryMark();
  data::EntryMark kind = data::EntryMark::Text;
  int digits = 0;
  // NamedKind has to come before the maxDigits test: it also fills in kind, which is needed when
  // the caller passes no pointer.
  if (const auto* edit = dynamic_cast<const CustomEdit*>(&box); edit && NamedKind(*edit, kind, digits) && maxDigits)
    *maxDigits = digits;
  return kind;
}

// The -1 leaves the kind unset so that the column decides. The caption is carried over, so NameBox
// may be called before or after.
void NameEntry(CustomEdit& box, std::string column) { box.SetEntry({std::move(column), -1, 0, box.Entry().caption}); }

void NameEntry(CustomEdit& box, data::EntryMark kind, int digits) {
  box.SetEntry({{}, static_cast<int>(kind), digits, box.Entry().caption});
}

void NameBox(CustomEdit& box, std::string caption) {
  CustomEdit::EntryName e = box.Entry();
  e.caption = std::move(caption);
  box.SetEntry(std::move(e));
}

bool HasEntryKind(const CustomEdit& box) {
  // A bound box of kind Text counts only if its column is declared, which tells a declared text
  // from the default.
  if (const auto* bound = dynamic_cast<const DataBound*>(&box))
    return bound->EntryMark() != data::EntryMark::Text || data::IsDeclared(bound->DataField(), data::TableOf(bound->DataLink().DataSet()));
  data::EntryMark kind;
  int digits = 0;
  return NamedKind(box, kind, digits);
}

namespace {

// What a person calls the box: an editor's inner edit by its editor, whose label stands beside it.
std::string CaptionOfBox(const CustomEdit& box) {
  // A caption set on the box wins, then the one found for the control on the window, then the
  // component's name.
  if (!box.Entry().caption.empty()) return box.Entry().caption;
  const auto* inner = dynamic_cast<const InnerEdit*>(&box);
  const Control& named = inner && inner->Editor() ? *inner->Editor() : static_cast<const Control&>(box);
  std::string caption = NameOfControl(named);
  return caption.empty() ? named.Name() : caption;  // a window with no words at all
}

std::string ReadUnder(const CustomEdit& box, std::string_view text, data::EntryMark kind, int digits) {
  const std::string caption = CaptionOfBox(box);
  data::EntryShape shape;
  shape.digits = digits;
  return data::ReadEntry(shape, text, kind, caption);
}

}  // namespace

std::string ReadBox(const CustomEdit& box) { return ReadBox(box, box.Text()); }

std::string ReadBox(const CustomEdit& box, std::string_view text) {
  int digits = 0;
  const data::EntryMark kind = EntryMarkOf(box, &digits);
  return ReadUnder(box, text, kind, digits);
}

std::string ReadBox(const CustomEdit& box, std::string_view text, data::EntryMark kind) {
  int digits = 0;
  // Called for the digits alone; the caller's kind replaces the box's own.
  EntryMarkOf(box, &digits);
  return ReadUnder(box, text, kind, digits);
}

std::string ReadForField(const data::Field& field, std::string_view text) {
  return ReadForField(field, text, data::CaptionOf(field));
}

std::string ReadForField(const data::Field& field, std::string_view text, std::string_view caption) {
  const std::string table = data::TableOf(field.DataSet());
  return data::ReadEntry(field, text, data::DeclaredKind(field.FieldName(), table), caption,
                         data::DeclaredDigits(field.FieldName(), table));
}

void WriteEntry(data::Field& field, const rtl::Variant& value) { WriteEntry(field, value, data::CaptionOf(field)); }

void WriteEntry(data::Field& field, const rtl::Variant& value, std::string_view caption) {
  // Sends a value set by code through the same reader as typed text. Null and empty become an
  // empty text without asking the variant for a string.
  field.SetText(ReadForField(field, value.IsNullOrEmpty() ? std::string() : value.AsString(), caption));
}

// A blank box and a text that is no whole number both give 0, so a caller who must tell blank from
// zero needs ReadBox.
int64_t ReadWholeBox(const CustomEdit& box) {
  const std::string digits = ReadBox(box);
  int64_t v = 0;
  return digits.empty() || !rtl::TryStrToInt(digits, v) ? 0 : v;
}

std::optional<rtl::TDateTime> ReadDateBox(const CustomDateEdit& box) {
  const std::string text = ReadBox(*box.InnerEdit());
  if (text.empty()) return std::nullopt;
  rtl::TDateTime d = 0;
  // Only a blank box gives nullopt; a text that is no date raises an error that names the box.
  if (!rtl::TryStrToDate(text, d)) rtl::RaiseConversion(rtl::Conversion::Date, text, CaptionOfBox(*box.InnerEdit()));
  return d;
}

// ---------------------------------------------------------------- text controls

template <class Base>
DataText<Base>::DataText(rtl::Component* owner) : Base(owner) {
  if constexpr (std::is_base_of_v<CustomEdit, Base>) this->SetColor(clWindow);
  // Focus is asked at the moment of the change, so the text is in edit form while a person is in
  // the control and in display form otherwise.
  link_.OnDataChange = [this] { ShowField(this->Focused()); };
  link_.OnUpdateData = [this] { WriteField(); };
}

template <class Base>
std::string DataText<Base>::FieldText(bool focused) const {
  return ui::FieldText(link_.Field(), focused, IsMemo());
}

template <class Base>
void DataText<Base>::ShowField(bool focused) {
  // SetText below can lead to Change, which would take the shown value for typing; the flag
  // prevents that.
  Busy guard(showing_);
  data::Field* f = link_.Field();
  // A text column's length cuts what a text box takes; a box of another kind reads the whole text, so
  // that a number, a digit or a code too long is refused by its reader rather than cut into another one.
  if constexpr (std::is_base_of_v<CustomEdit, Base>) {
    if (f && f->DataType() == data::FieldType::String && f->Size() > 0) {
      const data::EntryMark mark = EntryMark();
      // A String field of size 30 gives a maximum length of 30 and a code length of 0 for kind
      // Text, and the reverse for TextCode; other kinds set both to 0.
      this->SetMaxLength(mark == data::EntryMark::Text ? f->Size() : 0);
      this->SetCodeLength(mark == data::EntryMark::TextCode ? f->Size() : 0);
    }
  }
  this->SetText(FieldText(focused));
}

// Memos keep their line breaks and go straight to the field. Other text is first read by its entry
// kind, and only then is the dataset brought into edit, so a text that the reader refuses leaves
// the record untouched.
template <class Base>
void DataText<Base>::WriteField() {
  data::Field* f = link_.Field();
  if (IsMemo() || !f) return WriteText(link_, IsMemo() ? this->Text() : data::OneLine(this->Text()), IsMemo());
  if (!link_.IsModified()) return;
  std::string caption = CaptionOfControl(*this);
  // The words on the window come first; the field's own caption stands in when there are none.
  if (caption.empty()) caption = data::CaptionOf(*f);
  const data::EntryMark mark = EntryMark();
  const std::string text = data::ReadEntry(*f, this->Text(), mark, caption, EntryDigits());
  rtl::Currency rate;
  // A rate is stored as a Currency value rather than as text. An empty one falls through to
  // WriteText.
  if (mark == data::EntryMark::Rate && !text.empty() && rtl::TryStrToCurr(text, rate)) {
    link_.BeginChange();
    f->SetValue(rtl::Variant(rate));
    link_.Reset();
    return;
  }
  WriteText(link_, text, false);
}

template <class Base>
void DataText<Base>::Change() {
  if (!showing_) {
    // The dataset enters edit at the first change. If that throws, the link is not marked as
    // modified.
    link_.BeginChange();
    link_.Modified();
  }
  Base::Change();
}

template <class Base>
bool DataText<Base>::DoExit() {
  if (link_.IsModified()) {
    // An exception from here passes out before Base::DoExit runs, so the exit is not completed
    // with bad text. After a good write, the display form replaces the edit form.
    WriteField();
    ShowField(false);
  }
  return Base::DoExit();
}

// The member bodies live in this source file, so each base class in use needs its line here, or
// its users will not link.
template class DataText<CustomEdit>;
template class DataText<CustomMemo>;
template class DataText<CustomMaskEdit>;
template class DataText<CustomTextEditor>;
template class DataText<CustomDateEdit>;
template class DataText<CustomCalcEdit>;

void DBEdit::SetReadOnly(bool v) {
  // Both sides are told: the link for CanModify and the edit for its own typing.
  link_.SetReadOnly(v);
  CustomEdit::SetReadOnly(v);
}

void DBEdit::KeyDown(Word& key, ShiftState shift) {
  // The first Escape takes back pending typing and is consumed by setting key to 0. With nothing
  // pending, the key goes on to the base class.
  if (key == VK_ESCAPE && link_.IsModified()) {
    ShowField(true);
    link_.Reset();
    key = 0;
    return;
  }
  CustomEdit::KeyDown(key, shift);
}

void DBMemo::SetReadOnly(bool v) {
  link_.SetReadOnly(v);
  CustomMemo::SetReadOnly(v);
}

void DBDateEdit::SetReadOnly(bool v) {
  link_.SetReadOnly(v);
  CustomMaskEdit::SetReadOnly(v);
}

DBText::DBText(rtl::Component* owner) : CustomLabel(owner) {
  SetAutoSize(false);
  // Only the showing direction is connected, so this label does not write to the field.
  link_.OnDataChange = [this] { SetText(link_.Field() ? link_.Field()->DisplayText() : ""); };
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(rtl::Component* owner) : CustomCheckBox(owner) {
  SetColor(clBtnFace);
  link_.OnDataChange = [this] { ShowField(); };
}

void DBCheckBox::SetValueChecked(const std::string& v) {
  valueChecked_ = v;
  ShowField();
}

void DBCheckBox::SetValueUnchecked(const std::string& v) {
  valueUnchecked_ = v;
  ShowField();
}

bool DBCheckBox::CanToggle() const { return CustomCheckBox::CanToggle() && link_.CanModify(); }

void DBCheckBox::ShowField() {
  // Set while Toggle writes the field; Toggle then sets the state itself.
  if (showing_) return;
  CheckBoxState s = FieldCheckState(link_.Field(), valueChecked_, valueUnchecked_);
  WithoutClick(*this, [&] { CustomCheckBox::SetState(s); });
}

void DBCheckBox::Toggle() {
  if (!CanToggle()) return;
  // A grayed box becomes checked, not unchecked.
  bool checked = State() != CheckBoxState::Checked;
  {
    // The field is written first and the state set after the scope ends, so a refused write leaves
    // the box as it was. The state is set without parking OnClick, since this is a person's click.
    Busy guard(showing_);
    WriteCheck(link_, checked, valueChecked_, valueUnchecked_);
  }
  CustomCheckBox::SetState(checked ? CheckBoxState::Checked : CheckBoxState::Unchecked);
}

// ---------------------------------------------------------------- DBRadioGroup

DBRadioGroup::DBRadioGroup(rtl::Component* owner) : CustomRadioGroup(owner) {
  link_.OnDataChange = [this] { ShowField(); };
}

bool DBRadioGroup::CanChoose() const { return CustomRadioGroup::CanChoose() && link_.CanModify(); }

std::string DBRadioGroup::Value() const {
  int i = ItemIndex();
  if (i < 0) return "";
  if (i < values_.Count()) return values_[i];
  return Items()[i];
}

void DBRadioGroup::ShowField() {
  if (showing_) return;
  int index = ItemOfField(link_.Field(), values_, Items());
  const int before = ItemIndex();
  {
    Busy guard(showing_);
    WithoutClick(*this, [&] { CustomRadioGroup::SetItemIndex(index); });
  }
  // Showing another record parks OnClick but still reports OnChange when the chosen item differs.
  NotifyChange(before);
}

void DBRadioGroup::SetItemIndex(int index) {
  const int before = ItemIndex();
  // Writes before the button moves, so an exception keeps the old choice. Choosing the current
  // item again, or an index out of range, writes nothing.
  if (!showing_ && index >= 0 && index < Items().Count() && index != ItemIndex())
    WriteItem(link_, showing_, values_, Items(), index);
  CustomRadioGroup::SetItemIndex(index);
  if (!showing_) NotifyChange(before);
}

void DBRadioGroup::NotifyChange(int before) {
  if (ItemIndex() != before && OnChange) OnChange(this);
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(rtl::Component* owner) : CustomComboBox(owner) {
  SetColor(clWindow);
  link_.OnDataChange = [this] { ShowField(); };
  link_.OnUpdateData = [this] { WriteText(link_, Text(), false); };
}

bool DBComboBox::CanChoose() const { return CustomComboBox::CanChoose() && link_.CanModify(); }

void DBComboBox::ShowField() {
  if (showing_) return;
  Busy guard(showing_);
  // Passes true for focused, so the combo shows the edit form of the text whether or not it has
  // the focus.
  CustomComboBox::SetText(FieldText(link_.Field(), true, false));
}

void DBComboBox::Select(int index) {
  if (!CanChoose()) throw EInvalidOperation(Name() + " is read-only");
  link_.BeginChange();
  CustomComboBox::Select(index);
  // WriteText skips an unmodified link, so the mark has to come before it. The busy flag then
  // keeps the echo from refilling the combo.
  link_.Modified();
  Busy guard(showing_);
  WriteText(link_, Text(), false);
}

// Typing only marks the change; the text reaches the field in DoExit or through OnUpdateData,
// unlike Select, which writes at once.
void DBComboBox::TypeText(const std::string& s) {
  if (!CanChoose()) throw EInvalidOperation(Name() + " does not accept typing");
  link_.BeginChange();
  CustomComboBox::TypeText(s);
  link_.Modified();
}

bool DBComboBox::DoExit() {
  WriteText(link_, Text(), false);
  return CustomComboBox::DoExit();
}

// ---------------------------------------------------------------- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(rtl::Component* owner) : CustomControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  link_.OnDataChange = [this] { ShowField(); };
}

void DBLookupComboBox::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  link_.SetReadOnly(v);
  Changed(Prop::ReadOnly);
}

void DBLookupComboBox::ShowField() {
  if (data::Field* f = link_.Field()) keyValue_ = f->Value();
  else if (link_.DataSource()) keyValue_ = rtl::Variant::Null();
  Changed(Prop::Caption);
}

void DBLookupComboBox::SetKeyValue(const rtl::Variant& v) {
  keyValue_ = v;
  Changed(Prop::Caption);
}

std::string DBLookupComboBox::Text() const { return ListLookup(listLink_, keyField_, listField_).TextOf(keyValue_); }

std::vector<std::string> DBLookupComboBox::ListItems() const { return ListLookup(listLink_, keyField_, listField_).Texts(); }

bool DBLookupComboBox::CanChoose() const {
  // An unbound box may be used freely; a bound one needs a field that can be changed.
  return IsEffectivelyEnabled() && !readOnly_ && (link_.DataSource() == nullptr || link_.CanModify());
}

void DBLookupComboBox::Choose(const std::string& text) {
  if (!CanChoose()) throw EInvalidOperation(Name() + " is read-only");
  ListLookup list(listLink_, keyField_, listField_);
  int r = list.RowOfText(text);
  if (r == 0) throw EInvalidOperation(Name() + " has no item \"" + text + "\"");
  rtl::Variant key = list.ds->ValueAt(r, list.keyIndex);
  // The field, if there is one, is written before the box's own key, so a refused write changes
  // neither the key nor calls OnCloseUp.
  if (data::Field* f = link_.Field()) {
    if (!link_.BeginChange()) throw EInvalidOperation("Cannot modify a read-only field");
    f->SetValue(key);
  }
  keyValue_ = key;
  Changed(Prop::Caption);
  if (OnCloseUp) OnCloseUp(this);
}

// ---------------------------------------------------------------- the editor pack's data editors

bool cxDBMemo::WantsKey(Word key, ShiftState shift) const {
  // Shift+Enter is kept as well; with Ctrl or Alt, Enter is not claimed.
  if (key == VK_RETURN && !(shift & (ssCtrl | ssAlt))) return true;
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

std::string cxDBDateEdit::FieldText(bool) const {
  data::Field* f = link_.Field();
  // Focus makes no difference here: the date reads the same in both states, and null is empty.
  return !f || f->IsNull() ? "" : rtl::DateToStr(f->AsDateTime());
}

std::string cxDBCalcEdit::FieldText(bool focused) const {
  data::Field* f = link_.Field();
  // The format applies only to an unfocused box that has a value. In the other cases, the edit
  // form is shown, even without the focus.
  if (focused || DisplayFormat().empty() || !f || f->IsNull()) return DataText::FieldText(true);
  return rtl::FormatFloat(DisplayFormat(), f->AsFloat());
}

// ---------------------------------------------------------------- cxDBCheckBox

cxDBCheckBox::cxDBCheckBox(rtl::Component* owner) : CustomEditor(owner) {
  link_.OnDataChange = [this] { ShowField(); };
}

bool cxDBCheckBox::CanToggle() const {
  return IsEffectivelyEnabled() && !Properties().ReadOnly() && link_.CanModify();
}

void cxDBCheckBox::ShowField() {
  CheckBoxState s = FieldCheckState(link_.Field(), valueChecked_, valueUnchecked_);
  if (s == state_) return;
  state_ = s;
  Changed(Prop::Checked);
}

void cxDBCheckBox::Toggle() {
  if (!CanToggle()) return;
  bool checked = state_ != CheckBoxState::Checked;
  WriteCheck(link_, checked, valueChecked_, valueUnchecked_);
  // The state is read back from the field instead of being set from checked, so the box shows what
  // the field actually holds.
  ShowField();
  if (OnChange) OnChange(this);
}

void cxDBCheckBox::Click() {
  // Toggles first, so a click handler run by the base sees the new state.
  Toggle();
  CustomEditor::Click();
}

// ---------------------------------------------------------------- the pack's radio groups

cxCustomRadioGroup::cxCustomRadioGroup(rtl::Component* owner) : CustomEditor(owner) {
  SetColor(clBtnFace);
  items_.OnChange = [this] {
    // A choice beyond the shortened list is dropped through SetIndexRaw, so OnChange is not
    // called.
    if (itemIndex_ >= items_.Count()) SetIndexRaw(-1);
    Changed(Prop::Items);
  };
}

void cxCustomRadioGroup::SetIndexRaw(int index) {
  // With 3 items, 7 becomes 2 and -5 becomes -1; an empty list leaves -1 as the sole result.
  index = std::clamp(index, -1, items_.Count() - 1);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(Prop::ItemIndex);
}

void cxCustomRadioGroup::SetItemIndex(int index) {
  int before = itemIndex_;
  SetIndexRaw(index);
  if (itemIndex_ != before && OnChange) OnChange(this);
}

bool cxCustomRadioGroup::CanChoose() const { return IsEffectivelyEnabled() && !Properties().ReadOnly(); }

void cxCustomRadioGroup::Choose(const std::string& text) {
  if (!CanChoose()) throw EInvalidOperation(Name() + " is read-only");
  // A single pass accepts either form of the text, so the first item that matches in either way
  // wins. SetItemIndex is virtual, so a data-bound group also writes its field here.
  for (int i = 0; i < items_.Count(); ++i)
    if (items_[i] == text || StripHotkey(items_[i]) == text) {
      SetItemIndex(i);
      return;
    }
  throw EInvalidOperation(Name() + " has no item \"" + text + "\"");
}

cxDBRadioGroup::cxDBRadioGroup(rtl::Component* owner) : cxCustomRadioGroup(owner) {
  link_.OnDataChange = [this] { ShowField(); };
}

bool cxDBRadioGroup::CanChoose() const { return cxCustomRadioGroup::CanChoose() && link_.CanModify(); }

void cxDBRadioGroup::ShowField() {
  // Uses SetIndexRaw, so moving to another record is not reported through OnChange.
  if (!showing_) SetIndexRaw(ItemOfField(link_.Field(), values_, Items()));
}

void cxDBRadioGroup::SetItemIndex(int index) {
  // The field is written before the index moves, so an exception keeps the old choice and OnChange
  // is not called.
  if (index >= 0 && index < Items().Count() && index != ItemIndex()) WriteItem(link_, showing_, values_, Items(), index);
  cxCustomRadioGroup::SetItemIndex(index);
}

// ---------------------------------------------------------------- cxDBLookupComboBox

cxDBLookupComboBox::cxDBLookupComboBox(rtl::Component* owner) : CustomTextEditor(owner) {
  link_.OnDataChange = [this] { ShowField(); };
}

void cxDBLookupComboBox::ShowField() {
  data::Field* f = link_.Field();
  // The box shows the list's text for the field's key; a key with no row in the list shows as
  // empty.
  SetText(f ? ListLookup(listLink_, keyField_, listField_).TextOf(f->Value()) : "");
}

std::vector<std::string> cxDBLookupComboBox::ListItems() const {
  return ListLookup(listLink_, keyField_, listField_).Texts();
}

bool cxDBLookupComboBox::CanChoose() const {
  // Unlike DBLookupComboBox, an unbound box refuses the choice. CanModify requires a field, which
  // is why Choose can use Field() without a null test.
  return IsEffectivelyEnabled() && !Properties().ReadOnly() && link_.CanModify();
}

void cxDBLookupComboBox::Choose(const std::string& text) {
  if (!CanChoose()) throw EInvalidOperation(Name() + " is read-only");
  ListLookup list(listLink_, keyField_, listField_);
  int r = list.RowOfText(text);
  if (r == 0) throw EInvalidOperation(Name() + " has no item \"" + text + "\"");
  if (!link_.BeginChange()) throw EInvalidOperation("Cannot modify a read-only field");
  // Stores the key of the chosen row, not its text. The box's own text is left to ShowField, which
  // runs when the link reports the change.
  link_.Field()->SetValue(list.ds->ValueAt(r, list.keyIndex));
  if (OnChange) OnChange(this);
}

}  // namespace ui
