#pragma once
// Parameters of a statement (":NAME", ":1"), found without regard to case, and free-standing
// parameter lists.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTypes.h"
#include "platform/rtl/Variant.h"

namespace data {

struct WireValue;

class Field;

class Param {
 public:
  Param(std::string name, FieldType type = FieldType::Unknown, data::ParamType kind = data::ParamType::Input);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  FieldType DataType() const { return dataType_; }
  void SetDataType(FieldType type) { dataType_ = type; }
  data::ParamType ParamType() const { return paramType_; }
  void SetParamType(data::ParamType kind) { paramType_ = kind; }

  // Value: a Variant of the given kind. Setting it while DataType is Unknown takes the kind's type.
  const rtl::Variant& Value() const { return value_; }
  void SetValue(const rtl::Variant& value);
  std::string AsString() const { return value_.AsString(); }
  void SetAsString(std::string_view value);
  int32_t AsInteger() const { return value_.AsInteger(); }
  void SetAsInteger(int32_t value);
  double AsFloat() const { return value_.AsDouble(); }
  void SetAsFloat(double value);
  rtl::Currency AsCurrency() const { return value_.AsCurrency(); }
  void SetAsCurrency(rtl::Currency value);
  rtl::TDateTime AsDateTime() const { return value_.AsDateTime(); }
  void SetAsDateTime(rtl::TDateTime value);
  bool AsBoolean() const { return value_.AsBoolean(); }
  void SetAsBoolean(bool value);
  void SetAsBlob(std::string bytes);
  void Clear();  // Null, and no longer bound (a detail query fills it from its master again)
  bool IsNull() const { return value_.IsNullOrEmpty(); }
  bool Bound() const { return bound_; }
  void SetBound(bool bound) { bound_ = bound; }

  // Takes the field's current (or old) value and type; an amount keeps the server's exact text.
  void AssignField(const Field& field, bool oldValue = false);
  void Assign(const Param& other);

  // What goes on the wire: canonical text, never the workstation's format; "" is NULL.
  WireValue ToWire() const;

 private:
  std::string name_;
  FieldType dataType_;
  data::ParamType paramType_;
  rtl::Variant value_;
  std::string exact_;  // canonical text of an amount taken from a field, when it has one
  bool bound_ = false;
};

class Params {
 public:
  Params() = default;
  Params(const Params& other) { Assign(other); }
  Params& operator=(const Params& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  Param& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
  Param& Items(int index) const { return (*this)[index]; }
  Param* FindParam(std::string_view name) const;  // without regard to case; nullptr when absent
  Param& ParamByName(std::string_view name) const;  // raises EDatabaseError when absent
  Param& CreateParam(FieldType type, std::string name, data::ParamType kind = data::ParamType::Input);
  void Clear() { items_.clear(); }
  void Assign(const Params& other);
  // Values of the other list's parameters go to those of this list with the same name.
  void AssignValues(const Params& other);
  // The value of a named parameter ("P1;P2" gives an array).
  rtl::Variant ParamValues(std::string_view names) const;

 private:
  std::vector<std::unique_ptr<Param>> items_;
};

}  // namespace data
