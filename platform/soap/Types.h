#pragma once
// Run-time type information of the SOAP contracts: what a contract unit's tables become when the
// unit registers (classes with their properties, arrays, enumerations, simple-type aliases, and the
// invokable interfaces with their operations). A type's identity is the address of its TypeInfo, so
// equal names in two units stay two types.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soap {

// SOAP flags of properties, parameters and results.
enum : uint8_t {
  kOptional = 1,     // may be absent; written only when specified
  kUnbounded = 2,    // an array written as repeated elements, without a wrapper
  kNillable = 4,     // may carry the nil marker
  kUnqualified = 8,  // element name without a namespace
  kRef = 128,        // a reference to a global element of that name
};

enum class TypeKind : uint8_t { Simple, Class, Array, Enumeration };

// The XML Schema types the contracts use, and what a property of each holds.
enum class Simple : uint8_t {
  None,         // not a simple type (classes, arrays, enumerations)
  String,       // text
  Int,          // 32-bit signed
  Short,        // 16-bit signed
  UnsignedByte, // 8-bit unsigned
  Long,         // 64-bit signed
  Double,       // 64-bit floating point
  Boolean,
  AnyType,      // a value of any type (a Variant)
  XmlDocument,  // an XML document, only behind the ref flag
};

struct TypeInfo;

struct PropInfo {
  std::string_view name;
  const TypeInfo* type = nullptr;
  uint8_t flags = 0;
  uint16_t slot = 0;  // index of the value in an object of the class (parents' slots first)
  bool Optional() const { return flags & kOptional; }
};

struct TypeInfo {
  TypeKind kind = TypeKind::Simple;
  std::string_view unit;  // "" for the runtime's own types
  std::string_view name;
  Simple simple = Simple::None;      // Simple kind: the value kind (aliases carry their base's)
  bool scalarClass = false;          // TXSDateTime, TXSDecimal: written as the element's text
  const TypeInfo* parent = nullptr;  // Class: the extended type, or an element class's complex type
  std::vector<PropInfo> props;       // Class: its own properties, in declaration order
  uint16_t slotCount = 0;            // Class: slots of the whole chain
  const TypeInfo* item = nullptr;    // Array: the element type
  std::vector<std::string> values;   // Enumeration: the XML texts of the ordinals 0, 1, ...

  // Class: the property of this class or of an ancestor, or null.
  const PropInfo* FindProp(std::string_view prop) const;
  // Class: whether this is cls or derives from it.
  bool InheritsFrom(const TypeInfo& cls) const;
  // An array whose elements are contract objects (owned by the object holding the array).
  bool IsObjectArray() const { return kind == TypeKind::Array && item && item->kind == TypeKind::Class; }
};

// The built-in types, registered in every module's type registry when it is created.
namespace xsd {
extern const TypeInfo String, Int, Short, UnsignedByte, Long, Double, Boolean, AnyType;
extern const TypeInfo DateTime, Decimal;  // the scalar classes TXSDateTime and TXSDecimal
extern const TypeInfo Remotable;          // TRemotable, the root of the contract classes
extern const TypeInfo XmlDocument;        // IXMLDocument: no registry entry
// The type that a catalog's XML Schema word names ("string", "int", ..., "XML document"), or null.
const TypeInfo* ByWord(std::string_view word);
}  // namespace xsd

enum class ParamDirection : uint8_t { In, Var, Out };

struct ParamInfo {
  std::string_view name;
  const TypeInfo* type = nullptr;
  ParamDirection direction = ParamDirection::In;
};

struct OperationInfo {
  std::string_view name;
  std::vector<ParamInfo> params;
  const TypeInfo* result = nullptr;  // null: a procedure
};

// The type information of an invokable interface (derived from IInvokable).
struct InterfaceInfo {
  std::string_view unit;
  std::string_view name;
  std::string_view guid;
  std::vector<OperationInfo> operations;  // in declaration order
  const OperationInfo* FindOperation(std::string_view name) const;  // letter case ignored
};

// Key-value information of registrations: "ReturnName", "Namespace", "ArrayItemName".
using Info = std::vector<std::pair<std::string, std::string>>;
// The value of key in info, or "".
std::string InfoValue(const Info& info, std::string_view key);

}  // namespace soap
