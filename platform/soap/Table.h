#pragma once
// The table form of a contract unit: constant rows, one per type, property, operation and
// parameter, that the unit's registration turns into type information and registry entries.
// Texts may name the setting roles as ${Role} ("${ServiceTargetNamespace}ICargas/%operationName%");
// a namespace given as a bare dotted path lies under ${DataContractRoot}. Types are named as in the
// catalogs: an XML Schema word ("string", "dateTime", "XML document") or a type of the same unit.

#include <cstdint>
#include <span>

#include "platform/soap/Types.h"

namespace soap::table {

using soap::kNillable;
using soap::kOptional;
using soap::kRef;
using soap::kUnbounded;
using soap::kUnqualified;

enum class Row : uint8_t { Complex, Field, Array, Enumeration, Alias };

struct TypeRow {
  Row row;
  uint8_t flags;     // Field: its SOAP flags
  const char* name;  // the class, property, array, enumeration or alias name
  const char* type;  // Complex: the extended type or null; Field: its type; Array: the element
                     // type; Alias: the simple type it stands for
  const char* xml;   // Complex, Array, Enumeration, Alias: the XML name
  const char* ns;    // Complex, Array, Enumeration, Alias: the namespace
  const char* extra; // Complex: the element class or null; Field: the item name or null;
                     // Enumeration: the value texts, separated by spaces
};

constexpr TypeRow Complex(const char* name, const char* xml, const char* ns, const char* element,
                          const char* extends = nullptr) {
  return {Row::Complex, 0, name, extends, xml, ns, element};
}
constexpr TypeRow Field(const char* name, const char* type, uint8_t flags, const char* items = nullptr) {
  return {Row::Field, flags, name, type, nullptr, nullptr, items};
}
constexpr TypeRow Array(const char* name, const char* item, const char* xml, const char* ns) {
  return {Row::Array, 0, name, item, xml, ns, nullptr};
}
constexpr TypeRow Enumeration(const char* name, const char* xml, const char* ns, const char* values) {
  return {Row::Enumeration, 0, name, nullptr, xml, ns, values};
}
constexpr TypeRow Alias(const char* name, const char* simple, const char* xml, const char* ns) {
  return {Row::Alias, 0, name, simple, xml, ns, nullptr};
}

enum class Dir : uint8_t { In, Var, Out };

enum class OpKind : uint8_t { Op, Param, Result };

struct OpRow {
  OpKind kind;       // an operation, or a parameter or the result entry of the operation above
  bool entry;        // Param: registered with the invokable registry
  Dir dir;
  uint8_t flags;     // Param, Result: the entry's flags
  const char* name;
  const char* type;  // Op: the result type, null for a procedure; Param: its type
  const char* ns;    // Param, Result: the namespace of the entry, or null
  const char* items; // Param, Result: the array item name of its entry, or null
  const char* returnName;  // Op: the result element when it is not the name followed by "Result"
};

constexpr OpRow Op(const char* name, const char* result, const char* returnName = nullptr) {
  return {OpKind::Op, false, Dir::In, 0, name, result, nullptr, nullptr, returnName};
}
// A parameter without an entry.
constexpr OpRow In(const char* name, const char* type, Dir dir = Dir::In) {
  return {OpKind::Param, false, dir, 0, name, type, nullptr, nullptr, nullptr};
}
// A parameter with an entry: its namespace (null for none) and flags.
constexpr OpRow In(const char* name, const char* type, const char* ns, uint8_t flags, Dir dir = Dir::In) {
  return {OpKind::Param, true, dir, flags, name, type, ns, nullptr, nullptr};
}
constexpr OpRow InItems(const char* name, const char* type, const char* ns, const char* items, uint8_t flags,
                        Dir dir = Dir::In) {
  return {OpKind::Param, true, dir, flags, name, type, ns, items, nullptr};
}
// The result element's entry of the operation above, where the interface has no common rule for it.
constexpr OpRow Result(const char* ns, uint8_t flags, const char* items = nullptr) {
  return {OpKind::Result, true, Dir::Out, flags, nullptr, nullptr, ns, items, nullptr};
}

enum class Style : uint8_t { Document, Rpc };

// How an interface's results are registered: the method entry's result flags and, when ns is
// given, a parameter entry for the result element with that namespace and flags.
struct ResultRule {
  const char* ns = nullptr;
  uint8_t paramFlags = 4;    // nillable
  uint8_t resultFlags = 5;   // optional and nillable
};
constexpr ResultRule kNoResultEntry{nullptr};

struct InterfaceTable {
  const char* name;
  const char* guid;
  const char* ns;          // null: none
  const char* encoding;    // null: none
  const char* soapAction;  // the default SOAPAction pattern
  Style style;
  ResultRule result;
  std::span<const OpRow> ops;
  bool methods = true;     // whether the operations get method and parameter entries
};

struct UnitTable {
  const char* name;
  std::span<const InterfaceTable> interfaces;
  std::span<const TypeRow> types;  // in registration order
};

}  // namespace soap::table
