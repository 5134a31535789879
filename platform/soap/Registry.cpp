/*
 * Stores interface and type registrations in append-only deques and finds them through hash maps
 * from a descriptor's address, or a namespace and XML name, to a position. Order matters: an
 * interface must be registered before its action, options, methods and parameters, and a type
 * before its external property names, or the later call does nothing. Public methods that touch
 * the entries take the mutex, while the helpers Find, MethodOf and Add expect it to be held
 * already; it is not recursive, so code holding it must not call a locking method. Lookups that
 * return entries or names return copies, usable after the lock is released.
 */
#include "platform/soap/Registry.h"

#include "platform/rtl/Strings.h"

namespace soap {

namespace {

// The namespace of the built-in XML Schema types.
constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// The separator keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise give
// the same key.
std::string XmlKey(std::string_view ns, std::string_view xml) {
  std::string k;
  k.reserve(ns.size() + 1 + xml.size());
  k.append(ns).push_back('\n');
  k.append(xml);
  return k;
}

}  // namespace

// The result points into params, so adding a parameter to this method can invalidate it. Null when
// no name matches.
const ParamEntry* MethodEntry::FindParam(std::string_view n) const {
  for (const ParamEntry& p : params)
    if (rtl::SameText(p.name, n)) return &p;
  return nullptr;
}

const MethodEntry* InterfaceEntry::FindMethod(std::string_view n) const {
  for (const MethodEntry& m : methods)
    if (rtl::SameText(m.name, n)) return &m;
  return nullptr;
}

// ---- invokable registry

InterfaceEntry* TInvokableClassRegistry::Find(const InterfaceInfo& iface) {
  // The key is the descriptor's address, so two InterfaceInfo objects with equal contents count as
  // different interfaces. Null when unregistered.
  auto it = index_.find(&iface);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

const InterfaceEntry* TInvokableClassRegistry::Find(const InterfaceInfo& iface) const {
  auto it = index_.find(&iface);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

// Finds the method or appends one holding just its name. This lets parameters be registered before
// their method: RegisterMethodInfo later fills in the same entry. The reference lasts only until
// another method is appended to e.
MethodEntry& TInvokableClassRegistry::MethodOf(InterfaceEntry& e, std::string_view method) {
  for (MethodEntry& m : e.methods)
    if (rtl::SameText(m.name, method)) return m;
  MethodEntry& m = e.methods.emplace_back();
  m.name = method;
  return m;
}

void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo& iface, std::string_view ns,
                                                std::string_view encoding, std::string_view documentation,
                                                std::string_view externalName) {
  std::lock_guard lock(mutex_);
  // The first registration wins: a repeat with another namespace or encoding changes nothing.
  if (Find(iface)) return;
  InterfaceEntry& e = entries_.emplace_back();
  e.type = &iface;
  e.ns = ns;
  e.encoding = encoding;
  e.documentation = documentation;
  e.externalName = externalName;
  if (!ns.empty()) e.options |= ioHasNamespace;
  index_.emplace(&iface, entries_.size() - 1);
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& iface, std::string_view pattern) {
  std::lock_guard lock(mutex_);
  // Unlike RegisterInterface, a repeated call replaces the earlier pattern.
  if (InterfaceEntry* e = Find(iface)) {
    e->soapActionPattern = pattern;
    e->options |= ioHasDefaultSOAPAction;
  }
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option) {
  std::lock_guard lock(mutex_);
  if (InterfaceEntry* e = Find(iface)) e->options |= option;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo& iface, std::string_view method,
                                                 std::string_view externalName, Info returnInfo,
                                                 uint8_t resultFlags) {
  std::lock_guard lock(mutex_);
  InterfaceEntry* e = Find(iface);
  if (!e) return;
  // Registering a method again overwrites these three fields and leaves its parameters in place.
  MethodEntry& m = MethodOf(*e, method);
  m.externalName = externalName;
  m.returnInfo = std::move(returnInfo);
  m.resultFlags = resultFlags;
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo& iface, std::string_view method,
                                                std::string_view param, std::string_view externalName, Info info,
                                                uint8_t flags) {
  std::lock_guard lock(mutex_);
  InterfaceEntry* e = Find(iface);
  if (!e) return;
  MethodEntry& m = MethodOf(*e, method);
  ParamEntry* p = nullptr;
  for (ParamEntry& q : m.params)
    if (rtl::SameText(q.name, param)) p = &q;
  if (!p) {
    p = &m.params.emplace_back();
    p->name = param;
  }
  p->externalName = externalName;
  p->info = std::move(info);
  // Flags accumulate over repeated registrations, while the external name and info are replaced:
  // flags 1 and then 4 leave 5.
  p->flags |= flags;
}

std::optional<InterfaceEntry> TInvokableClassRegistry::Interface(const InterfaceInfo& iface) const {
  std::lock_guard lock(mutex_);
  const InterfaceEntry* e = Find(iface);
  return e ? std::optional<InterfaceEntry>(*e) : std::nullopt;
}

std::optional<InterfaceEntry> TInvokableClassRegistry::InterfaceByName(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // A linear scan with an exact, case-sensitive comparison; if two interfaces share a name, the
  // one registered first is returned.
  for (const InterfaceEntry& e : entries_)
    if (e.type->name == name) return e;
  return std::nullopt;
}

std::string TInvokableClassRegistry::SOAPAction(const InterfaceInfo& iface, std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const InterfaceEntry* e = Find(iface);
  if (!e) return {};
  std::string action = e->soapActionPattern;
  constexpr std::string_view kToken = "%operationName%";
  // The search resumes after the inserted name, so a name that itself contains the token cannot
  // make the loop endless. With "urn:x#%operationName%" and "Add", the token is found at 6, the
  // text becomes "urn:x#Add" and the search goes on from 9. A pattern without the token is
  // returned as it stands.
  for (size_t at = action.find(kToken); at != std::string::npos; at = action.find(kToken, at + operation.size()))
    action.replace(at, kToken.size(), operation);
  return action;
}

std::string TInvokableClassRegistry::MethodExternalName(const InterfaceInfo& iface, std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const InterfaceEntry* e = Find(iface);
  const MethodEntry* m = e ? e->FindMethod(operation) : nullptr;
  // An unknown interface, an unknown method and an empty external name all fall back to the
  // operation as the caller spelled it.
  return m && !m->externalName.empty() ? m->externalName : std::string(operation);
}

size_t TInvokableClassRegistry::InterfaceCount() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t TInvokableClassRegistry::MethodCount() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  // Includes methods that exist only because a parameter was registered for them.
  for (const InterfaceEntry& e : entries_) n += e.methods.size();
  return n;
}

size_t TInvokableClassRegistry::ParamCount() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const InterfaceEntry& e : entries_)
    for (const MethodEntry& m : e.methods) n += m.params.size();
  return n;
}

// ---- remotable type registry

TRemotableTypeRegistry::TRemotableTypeRegistry() {
  // No lock is needed here, since no other thread can reach the object during construction. These
  // types are registered as non-scalar; the two after them are scalar classes.
  for (const TypeInfo* t : {&xsd::String, &xsd::Int, &xsd::Short, &xsd::UnsignedByte, &xsd::Long, &xsd::Double,
                            &xsd::Boolean, &xsd::AnyType})
    Add(*t, kXsdNamespace, t->name, {}, false, true);
  Add(xsd::DateTime, kXsdNamespace, xsd::DateTime.name, {}, true, true);
  Add(xsd::Decimal, kXsdNamespace, xsd::Decimal.name, {}, true, true);
  // Taken before any outside registration, so EntryCount() minus this is the number of entries
  // added later.
  builtins_ = entries_.size();
}

// Appends an entry unless this type already has one of the same name; the namespace and external
// name are not compared. One type may therefore have several entries under different names. The
// caller holds the lock.
void TRemotableTypeRegistry::Add(const TypeInfo& type, std::string_view ns, std::string_view name,
                                 std::string_view externalName, bool scalar, bool multiRef) {
  // Must come before the duplicate test, which has to compare the name that would really be
  // stored.
  if (name.empty()) name = type.name;
  // The scan can start at the type's first entry, because no earlier entry belongs to it.
  if (auto it = first_.find(&type); it != first_.end())
    for (size_t i = it->second; i < entries_.size(); ++i)
      if (entries_[i].type == &type && entries_[i].name == name) return;
  TypeEntry& e = entries_.emplace_back();
  e.type = &type;
  e.ns = ns;
  e.name = name;
  e.externalName = externalName;
  e.scalar = scalar;
  e.multiRef = multiRef;
  const size_t at = entries_.size() - 1;
  // try_emplace keeps an existing position, so the first entry wins in both maps. If a type is
  // added as "A" at 10 and as "B" at 11, first_ stays at 10, while byXml_ leads to the type under
  // either name.
  first_.try_emplace(&type, at);
  byXml_.try_emplace(XmlKey(e.ns, e.XmlName()), at);
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo& cls, std::string_view ns, std::string_view name,
                                             std::string_view externalName, bool scalar, bool multiRef) {
  std::lock_guard lock(mutex_);
  Add(cls, ns, name, externalName, scalar, multiRef);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo& type, std::string_view ns, std::string_view name,
                                            std::string_view externalName) {
  std::lock_guard lock(mutex_);
  Add(type, ns, name, externalName, false, true);
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& cls, std::string_view prop, Info externalName) {
  std::lock_guard lock(mutex_);
  auto it = first_.find(&cls);
  if (it == first_.end()) return;
  // Names are attached to the type's first entry, the one ExternalPropName reads, even if the type
  // has others.
  entries_[it->second].externalProps.emplace_back(std::string(prop), std::move(externalName));
}

const TypeInfo* TRemotableTypeRegistry::TypeFor(std::string_view ns, std::string_view xmlName) const {
  std::lock_guard lock(mutex_);
  auto it = byXml_.find(XmlKey(ns, xmlName));
  return it == byXml_.end() ? nullptr : entries_[it->second].type;
}

std::optional<TypeEntry> TRemotableTypeRegistry::EntryOf(const TypeInfo& type) const {
  std::lock_guard lock(mutex_);
  auto it = first_.find(&type);
  return it == first_.end() ? std::nullopt : std::optional<TypeEntry>(entries_[it->second]);
}

std::string TRemotableTypeRegistry::XmlNameOf(const TypeInfo& type) const {
  std::lock_guard lock(mutex_);
  auto it = first_.find(&type);
  return it == first_.end() ? std::string() : entries_[it->second].XmlName();
}

std::optional<Info> TRemotableTypeRegistry::ExternalPropName(const TypeInfo& cls, std::string_view prop) const {
  std::lock_guard lock(mutex_);
  // Goes from the class towards its ancestors, so a name on a derived class hides one further up.
  // An unregistered class in the chain is skipped and the walk continues with its parent. Property
  // names must match in letter case.
  for (const TypeInfo* t = &cls; t; t = t->parent) {
    auto it = first_.find(t);
    if (it == first_.end()) continue;
    for (const auto& [name, external] : entries_[it->second].externalProps)
      if (name == prop) return external;
  }
  return std::nullopt;
}

// Takes no lock itself, because ExternalPropName does and a second lock on the same thread would
// break the mutex's rules. A registered external name without an item name also falls back to
// prop.
std::string TRemotableTypeRegistry::ArrayItemName(const TypeInfo& cls, std::string_view prop) const {
  const std::optional<Info> external = ExternalPropName(cls, prop);
  const std::string item = external ? InfoValue(*external, "ArrayItemName") : std::string();
  return item.empty() ? std::string(prop) : item;
}

size_t TRemotableTypeRegistry::EntryCount() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t TRemotableTypeRegistry::ExternalPropCount() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const TypeEntry& e : entries_) n += e.externalProps.size();
  return n;
}

std::vector<TypeEntry> TRemotableTypeRegistry::Entries() const {
  std::lock_guard lock(mutex_);
  // The copies are made before the lock is released, so the caller can iterate while other threads
  // register types.
  return {entries_.begin(), entries_.end()};
}

}  // namespace soap
