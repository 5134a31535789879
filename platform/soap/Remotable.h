#pragma once
// TRemotable, the base of every contract object, and the scalar classes TXSDateTime and TXSDecimal.
// A contract object has one value per property of its class chain, described by the class's
// TypeInfo. An optional property keeps a specified flag beside its value: writing sets it (also for
// "", 0, false or nil) and nothing clears it; the stored test returns it. A property without the
// optional flag is always stored. Reading never looks at the flag.
//
// Ownership: an object owns the objects its object-valued properties hold and the elements of its
// arrays of contract objects; both are held by unique_ptr, so an object has exactly one owner and an
// array of contract objects cannot be shared. A setter never frees what it replaces: it hands the
// previous object (or array) back to the caller.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/soap/Types.h"

namespace soap {

class TRemotable;
using ObjectArray = std::vector<std::unique_ptr<TRemotable>>;
using ValueArray = std::vector<rtl::Variant>;

// An XML document held by a ref property: shared, released rather than freed by the holder.
struct TXMLDocument {
  std::string xml;
};

class TRemotable {
 public:
  // All values zeroed ("", 0, false, nil, empty arrays), nothing specified. cls must be a class.
  explicit TRemotable(const TypeInfo& cls);
  // Level by level from the most derived class: its arrays of contract objects (each element in
  // index order), then its object-valued properties, in declaration order; then the parent's level.
  virtual ~TRemotable();
  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;

  const TypeInfo& ClassType() const { return *class_; }

  // Simple values and enumeration ordinals. Set converts to the property's type.
  const rtl::Variant& Get(std::string_view prop) const;
  void Set(std::string_view prop, const rtl::Variant& value);

  // Object-valued properties (contract objects, TXSDateTime, TXSDecimal).
  TRemotable* Object(std::string_view prop) const;
  [[nodiscard]] std::unique_ptr<TRemotable> SetObject(std::string_view prop, std::unique_ptr<TRemotable> value);

  // Arrays of contract objects.
  const ObjectArray& Objects(std::string_view prop) const;
  [[nodiscard]] ObjectArray SetObjects(std::string_view prop, ObjectArray value);

  // Arrays of simple values or enumeration ordinals.
  const ValueArray& Values(std::string_view prop) const;
  void SetValues(std::string_view prop, ValueArray value);

  // XML-document properties.
  const std::shared_ptr<TXMLDocument>& Document(std::string_view prop) const;
  void SetDocument(std::string_view prop, std::shared_ptr<TXMLDocument> value);

  // The stored test: an optional property's specified flag; true for every other property.
  bool IsStored(std::string_view prop) const;

 protected:
  // The scalar classes carry no properties.
  struct ScalarTag {};
  TRemotable(const TypeInfo& cls, ScalarTag) : class_(&cls) {}

 private:
  using Slot = std::variant<rtl::Variant, std::unique_ptr<TRemotable>, ObjectArray, ValueArray,
                            std::shared_ptr<TXMLDocument>>;
  const PropInfo& Prop(std::string_view prop) const;
  template <class T>
  T& SlotAs(const PropInfo& p, const char* what);
  template <class T>
  const T& SlotAs(const PropInfo& p, const char* what) const;
  void MarkWritten(const PropInfo& p);

  const TypeInfo* class_;
  std::vector<Slot> slots_;
  std::vector<bool> specified_;
};

// dateTime: a date and time held as its XML text (written as the element's text).
class TXSDateTime : public TRemotable {
 public:
  TXSDateTime() : TRemotable(xsd::DateTime, ScalarTag{}) {}
  explicit TXSDateTime(std::string text) : TXSDateTime() { text_ = std::move(text); }
  const std::string& NativeToXS() const { return text_; }
  void XSToNative(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

// decimal: a decimal number held as its XML text.
class TXSDecimal : public TRemotable {
 public:
  TXSDecimal() : TRemotable(xsd::Decimal, ScalarTag{}) {}
  explicit TXSDecimal(std::string text) : TXSDecimal() { text_ = std::move(text); }
  const std::string& DecimalString() const { return text_; }
  void SetDecimalString(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace soap
