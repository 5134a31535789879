/*
 * Holds the built-in types and the lookups over type information. Tables reach the built-ins
 * through ByWord, and classes are searched along their parent chain. The built-ins are
 * namespace-level objects, so static initializers elsewhere must not depend on them.
 */
#include "platform/soap/Types.h"

#include "platform/rtl/Strings.h"

namespace soap {

// Starts at the class itself, so its own property hides an ancestor's of the same name. Letter
// case counts.
const PropInfo* TypeInfo::FindProp(std::string_view prop) const {
  for (const TypeInfo* t = this; t; t = t->parent)
    for (const PropInfo& p : t->props)
      if (p.name == prop) return &p;
  return nullptr;
}

bool TypeInfo::InheritsFrom(const TypeInfo& cls) const {
  for (const TypeInfo* t = this; t; t = t->parent)
    if (t == &cls) return true;
  // A root contract class has a null parent rather than Remotable, so the walk cannot find it; any
  // class counts as derived from it.
  return &cls == &xsd::Remotable && kind == TypeKind::Class;
}

const OperationInfo* InterfaceInfo::FindOperation(std::string_view op) const {
  for (const OperationInfo& o : operations)
    if (rtl::SameText(o.name, op)) return &o;
  return nullptr;
}

// The first entry with the key wins. A missing key and an empty value look the same to the caller.
std::string InfoValue(const Info& info, std::string_view key) {
  for (const auto& [k, v] : info)
    if (k == key) return v;
  return {};
}

namespace xsd {

namespace {
TypeInfo SimpleType(std::string_view name, Simple s) {
  TypeInfo t;
  t.name = name;
  t.simple = s;
  return t;
}
TypeInfo ScalarClass(std::string_view name) {
  TypeInfo t;
  t.kind = TypeKind::Class;
  t.name = name;
  t.scalarClass = true;
  return t;
}
}  // namespace

const TypeInfo String = SimpleType("string", Simple::String);
const TypeInfo Int = SimpleType("int", Simple::Int);
const TypeInfo Short = SimpleType("short", Simple::Short);
const TypeInfo UnsignedByte = SimpleType("unsignedByte", Simple::UnsignedByte);
const TypeInfo Long = SimpleType("long", Simple::Long);
const TypeInfo Double = SimpleType("double", Simple::Double);
const TypeInfo Boolean = SimpleType("boolean", Simple::Boolean);
const TypeInfo AnyType = SimpleType("anyType", Simple::AnyType);
const TypeInfo DateTime = ScalarClass("dateTime");
const TypeInfo Decimal = ScalarClass("decimal");
const TypeInfo Remotable = [] {
  TypeInfo t;
  t.kind = TypeKind::Class;
  t.name = "TRemotable";
  return t;
}();
const TypeInfo XmlDocument = SimpleType("XML document", Simple::XmlDocument);

// Remotable is left out, so a table cannot name it as a word.
const TypeInfo* ByWord(std::string_view word) {
  static const TypeInfo* const all[] = {&String, &Int, &Short, &UnsignedByte, &Long, &Double,
                                        &Boolean, &AnyType, &DateTime, &Decimal, &XmlDocument};
  for (const TypeInfo* t : all)
    if (t->name == word) return t;
  return nullptr;
}

}  // namespace xsd
}  // namespace soap
