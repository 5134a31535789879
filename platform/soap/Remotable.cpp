/*
 * Keeps an object's property values in a vector of variants indexed by the slot number in each
 * property's descriptor. The constructor gives every described slot the alternative that fits its
 * property's type, and later accesses rely on that alternative staying the same. An access
 * resolves the name with Prop and checks the kind with SlotAs; a setter then validates or converts
 * where needed, stores the value and calls MarkWritten last. A setter that throws therefore leaves
 * both the value and the specified flag as they were.
 */
#include "platform/soap/Remotable.h"

#include "platform/rtl/Exceptions.h"

namespace soap {

namespace {

enum class Holds { Value, Object, Objects, Values, Document };

// Decides which variant alternative a property's slot uses. The accessors ask for a fixed
// alternative, so a change here must be matched there.
Holds HoldsOf(const TypeInfo& t) {
  if (t.kind == TypeKind::Class) return Holds::Object;
  if (t.kind == TypeKind::Array) return t.IsObjectArray() ? Holds::Objects : Holds::Values;
  if (t.simple == Simple::XmlDocument) return Holds::Document;
  return Holds::Value;
}

// Uses the same variant subtype as Convert for each listed type, so Get returns the same kind of
// value before and after the first Set. Types without a case start as a default Variant.
rtl::Variant Zero(const TypeInfo& t) {
  if (t.kind == TypeKind::Enumeration) return rtl::Variant(int32_t{0});
  switch (t.simple) {
    case Simple::String: return rtl::Variant(std::string());
    case Simple::Int: return rtl::Variant(int32_t{0});
    case Simple::Short: return rtl::Variant::FromSmallInt(0);
    case Simple::UnsignedByte: return rtl::Variant::FromByte(0);
    case Simple::Long: return rtl::Variant(int64_t{0});
    case Simple::Double: return rtl::Variant(0.0);
    case Simple::Boolean: return rtl::Variant(false);
    default: return rtl::Variant();
  }
}

rtl::Variant Convert(const PropInfo& p, const rtl::Variant& v) {
  const TypeInfo& t = *p.type;
  if (t.kind == TypeKind::Enumeration) {
    const int32_t ordinal = v.AsInteger();
    // Valid ordinals run from 0 to the number of values less one: with three values, 2 passes
    // while 3 and -1 throw.
    if (ordinal < 0 || static_cast<size_t>(ordinal) >= t.values.size())
      throw rtl::EConvertError("O valor " + std::to_string(ordinal) + " não pertence à enumeração " +
                               std::string(t.name) + ".");
    return rtl::Variant(ordinal);
  }
  switch (t.simple) {
    case Simple::String: return rtl::Variant(v.AsString());
    case Simple::Int: return rtl::Variant(v.AsInteger());
    case Simple::Short: return rtl::Variant::FromSmallInt(static_cast<int16_t>(v.AsInteger()));
    case Simple::UnsignedByte: return rtl::Variant::FromByte(static_cast<uint8_t>(v.AsInteger()));
    case Simple::Long: return rtl::Variant(v.AsInt64());
    case Simple::Double: return rtl::Variant(v.AsDouble());
    case Simple::Boolean: return rtl::Variant(v.AsBoolean());
    default: return v;
  }
}

}  // namespace

TRemotable::TRemotable(const TypeInfo& cls) : class_(&cls) {
  // Scalar classes are refused here; they come in through the protected ScalarTag constructor,
  // which creates no slots.
  if (cls.kind != TypeKind::Class || cls.scalarClass)
    throw rtl::Exception(std::string(cls.name) + " não é uma classe de contrato.");
  // One vector serves the whole class chain, so slotCount must be greater than the slot number of
  // each property, inherited ones included.
  slots_.resize(cls.slotCount);
  specified_.assign(cls.slotCount, false);
  for (const TypeInfo* t = &cls; t; t = t->parent)
    for (const PropInfo& p : t->props) {
      switch (HoldsOf(*p.type)) {
        case Holds::Value: slots_[p.slot] = Zero(*p.type); break;
        // Storing a null pointer is not redundant: a default slot holds an rtl::Variant, and
        // SlotAs would then reject the property as not being an object.
        case Holds::Object: slots_[p.slot] = std::unique_ptr<TRemotable>(); break;
        case Holds::Objects: slots_[p.slot] = ObjectArray(); break;
        case Holds::Values: slots_[p.slot] = ValueArray(); break;
        case Holds::Document: slots_[p.slot] = std::shared_ptr<TXMLDocument>(); break;
      }
    }
}

TRemotable::~TRemotable() {
  // Objects built through ScalarTag have no slots to release.
  if (slots_.empty()) return;
  for (const TypeInfo* t = class_; t; t = t->parent) {
    for (const PropInfo& p : t->props)
      if (auto* a = std::get_if<ObjectArray>(&slots_[p.slot])) {
        // Elements are reset one by one because clear() alone does not promise an order of
        // destruction.
        for (auto& element : *a) element.reset();
        a->clear();
      }
    // A second pass over the same level, so that its arrays are gone before its single objects.
    for (const PropInfo& p : t->props)
      if (auto* o = std::get_if<std::unique_ptr<TRemotable>>(&slots_[p.slot])) o->reset();
  }
}

const PropInfo& TRemotable::Prop(std::string_view prop) const {
  const PropInfo* p = class_->FindProp(prop);
  if (!p) throw rtl::Exception("A classe " + std::string(class_->name) + " não tem a propriedade " + std::string(prop) + ".");
  return *p;
}

// Returns the slot as T or throws if it holds another alternative; what completes the error text.
template <class T>
T& TRemotable::SlotAs(const PropInfo& p, const char* what) {
  if (T* s = std::get_if<T>(&slots_[p.slot])) return *s;
  throw rtl::Exception("A propriedade " + std::string(p.name) + " não é " + what + ".");
}

template <class T>
const T& TRemotable::SlotAs(const PropInfo& p, const char* what) const {
  // Casting const away is harmless here: the other overload only looks up the slot, and the result
  // is const again.
  return const_cast<TRemotable*>(this)->SlotAs<T>(p, what);
}

// Flags of properties that are not optional stay false; IsStored does not consult them.
void TRemotable::MarkWritten(const PropInfo& p) {
  if (p.Optional()) specified_[p.slot] = true;
}

const rtl::Variant& TRemotable::Get(std::string_view prop) const {
  return SlotAs<rtl::Variant>(Prop(prop), "um valor simples");
}

void TRemotable::Set(std::string_view prop, const rtl::Variant& value) {
  const PropInfo& p = Prop(prop);
  rtl::Variant& slot = SlotAs<rtl::Variant>(p, "um valor simples");
  // Convert runs before the assignment, so a rejected value leaves the old one in place.
  slot = Convert(p, value);
  MarkWritten(p);
}

// The pointer is borrowed: this object remains the owner. Null when nothing is held.
TRemotable* TRemotable::Object(std::string_view prop) const {
  return SlotAs<std::unique_ptr<TRemotable>>(Prop(prop), "um objeto").get();
}

std::unique_ptr<TRemotable> TRemotable::SetObject(std::string_view prop, std::unique_ptr<TRemotable> value) {
  const PropInfo& p = Prop(prop);
  auto& slot = SlotAs<std::unique_ptr<TRemotable>>(p, "um objeto");
  // Null is accepted and still counts as written; a derived class is accepted too. On a throw the
  // rejected object is destroyed with the parameter, not handed back.
  if (value && !value->ClassType().InheritsFrom(*p.type))
    throw rtl::Exception("A propriedade " + std::string(p.name) + " não aceita um objeto da classe " +
                         std::string(value->ClassType().name) + ".");
  // After the swap, value holds the previous object, which the return passes to the caller.
  std::swap(slot, value);
  MarkWritten(p);
  return value;
}

const ObjectArray& TRemotable::Objects(std::string_view prop) const {
  return SlotAs<ObjectArray>(Prop(prop), "uma lista de objetos");
}

ObjectArray TRemotable::SetObjects(std::string_view prop, ObjectArray value) {
  const PropInfo& p = Prop(prop);
  auto& slot = SlotAs<ObjectArray>(p, "uma lista de objetos");
  // All elements are checked before the swap, so one of the wrong class leaves the old array
  // whole. Null elements are allowed.
  for (const auto& element : value)
    if (element && !element->ClassType().InheritsFrom(*p.type->item))
      throw rtl::Exception("A propriedade " + std::string(p.name) + " não aceita um objeto da classe " +
                           std::string(element->ClassType().name) + ".");
  std::swap(slot, value);
  MarkWritten(p);
  return value;
}

const ValueArray& TRemotable::Values(std::string_view prop) const {
  return SlotAs<ValueArray>(Prop(prop), "uma lista de valores");
}

void TRemotable::SetValues(std::string_view prop, ValueArray value) {
  const PropInfo& p = Prop(prop);
  // The elements are stored as given, without the conversion that Set applies.
  SlotAs<ValueArray>(p, "uma lista de valores") = std::move(value);
  MarkWritten(p);
}

const std::shared_ptr<TXMLDocument>& TRemotable::Document(std::string_view prop) const {
  return SlotAs<std::shared_ptr<TXMLDocument>>(Prop(prop), "um documento XML");
}

void TRemotable::SetDocument(std::string_view prop, std::shared_ptr<TXMLDocument> value) {
  const PropInfo& p = Prop(prop);
  SlotAs<std::shared_ptr<TXMLDocument>>(p, "um documento XML") = std::move(value);
  MarkWritten(p);
}

bool TRemotable::IsStored(std::string_view prop) const {
  const PropInfo& p = Prop(prop);
  return !p.Optional() || specified_[p.slot];
}

}  // namespace soap
