#pragma once
// Fields of a dataset: typed per result column, named as Oracle names them, with the conversions,
// display settings and events that data-aware controls and the system's code use.

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/data/DataTypes.h"
#include "platform/rtl/Variant.h"

namespace data {

class DataSet;

// Where a write to a field was made: the guard of the tests names it (FieldEntry.h, CopyEntry).
using WriteSite = std::source_location;

// One value of a record. An amount read from a numeric column keeps the server's exact text, so
// AsCurrency and AsString never go through binary floating point.
struct Datum {
  rtl::Variant value = rtl::Variant::Null();
  std::string exact;  // canonical decimal text, "" when none
};

// A column's description, as the result gives it.
struct FieldDef {
  std::string name;
  FieldType dataType = FieldType::Unknown;
  int size = 0;
  int precision = 0;
  int scale = 0;
  bool required = false;
};

class Field {
 public:
  Field(data::DataSet* dataSet, std::string name, FieldType type, int size = 0);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  // "TStringField", "TIntegerField", "TFloatField", "TBCDField", "TMemoField", ...
  std::string ClassName() const;
  const std::string& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  data::DataSet* DataSet() const { return dataSet_; }
  int Index() const { return index_; }
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }
  int Precision() const { return precision_; }
  void SetPrecision(int p) { precision_ = p; }
  int Scale() const { return scale_; }
  void SetScale(int s) { scale_ = s; }
  bool IsBlob() const { return IsBlobType(type_); }

  // Values: Null for null. Setting needs the dataset in edit or insert state; "" stores NULL.
  rtl::Variant Value() const;
  void SetValue(const rtl::Variant& value, const WriteSite& site = WriteSite::current());
  std::string AsString() const;
  // Under the module's format settings.
  void SetAsString(std::string_view text, const WriteSite& site = WriteSite::current());
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value, const WriteSite& site = WriteSite::current());
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t value, const WriteSite& site = WriteSite::current());
  double AsFloat() const;
  void SetAsFloat(double value, const WriteSite& site = WriteSite::current());
  rtl::Currency AsCurrency() const;
  void SetAsCurrency(rtl::Currency value, const WriteSite& site = WriteSite::current());
  rtl::TDateTime AsDateTime() const;
  void SetAsDateTime(rtl::TDateTime value, const WriteSite& site = WriteSite::current());
  bool AsBoolean() const;
  void SetAsBoolean(bool value, const WriteSite& site = WriteSite::current());
  std::string AsBytes() const;  // blob bytes (also a memo's text)
  void SetAsBytes(std::string bytes, const WriteSite& site = WriteSite::current());
  bool IsNull() const;
  void Clear();

  // The value before the cached changes of the record, and the current one.
  rtl::Variant OldValue() const;
  rtl::Variant NewValue() const { return Value(); }
  // Canonical exact text of an amount ("" when it has none); for binding.
  std::string ExactText(bool oldValue = false) const;

  // Blobs and memos: written in this edit.
  bool Modified() const;
  void SetModified(bool modified);

  // Text as shown (DisplayFormat, OnGetText) and as edited (SetText goes through OnSetText).
  std::string DisplayText() const;
  std::string Text() const;
  void SetText(std::string_view text, const WriteSite& site = WriteSite::current());

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool Required() const { return required_; }
  void SetRequired(bool on) { required_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  std::string DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  void SetDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
  const std::string& DisplayFormat() const { return displayFormat_; }
  // The controls showing an open dataset's field re-read its text.
  void SetDisplayFormat(std::string format);
  const std::string& EditFormat() const { return editFormat_; }
  void SetEditFormat(std::string format) { editFormat_ = std::move(format); }
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(std::string mask) { editMask_ = std::move(mask); }
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  long Tag() const { return tag_; }
  void SetTag(long tag) { tag_ = tag; }

  std::function<void(Field&)> OnChange;    // after a value is stored
  std::function<void(Field&)> OnValidate;  // the new value is visible; raise to refuse it
  std::function<void(Field&, std::string& text, bool displayText)> OnGetText;
  std::function<void(Field&, std::string_view text)> OnSetText;

 private:
  friend class data::DataSet;
  const Datum& CurrentCell() const;
  Datum Convert(const rtl::Variant& value) const;  // a value as this field's type
  void Store(Datum cell, const WriteSite& site);
  enum class TextMode { Plain, Display, Edit };
  std::string FormatValue(const Datum& c, TextMode mode) const;

  data::DataSet* dataSet_;
  std::string name_;
  FieldType type_;
  int index_ = -1;
  int size_ = 0;
  int precision_ = 0;
  int scale_ = 0;
  bool readOnly_ = false;
  bool required_ = false;
  bool visible_ = true;
  std::string displayLabel_, displayFormat_, editFormat_, editMask_;
  int displayWidth_ = 0;
  long tag_ = 0;
};

}  // namespace data
