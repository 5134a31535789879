#pragma once
// The two SOAP registries of one module: the invokable registry (interfaces, operations, parameters)
// and the remotable type registry (XML types of classes, arrays, enumerations and simple-type
// aliases, and external property names). Nothing is ever removed before the registry goes; every
// operation holds the registry's lock; no registration reports an error (a duplicate is a no-op,
// an entry for an unregistered interface or type is dropped).

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/soap/Types.h"

namespace soap {

enum InvokeOption : uint8_t {
  ioDocument = 1,              // document-style messages with literal content
  ioHasNamespace = 2,          // the interface was registered with a namespace
  ioHasDefaultSOAPAction = 4,  // a SOAPAction pattern was registered
};

struct ParamEntry {
  std::string name;
  std::string externalName;
  Info info;  // "Namespace", "ArrayItemName"
  uint8_t flags = 0;
};

struct MethodEntry {
  std::string name;
  std::string externalName;
  Info returnInfo;  // "ReturnName"
  uint8_t resultFlags = 0;
  std::vector<ParamEntry> params;  // in registration order; the result element too
  const ParamEntry* FindParam(std::string_view name) const;  // letter case ignored
};

struct InterfaceEntry {
  const InterfaceInfo* type = nullptr;
  std::string ns;
  std::string encoding;
  std::string documentation;
  std::string externalName;
  std::string soapActionPattern;
  uint8_t options = 0;
  std::vector<MethodEntry> methods;
  const MethodEntry* FindMethod(std::string_view name) const;  // letter case ignored
};

class TInvokableClassRegistry {
 public:
  void RegisterInterface(const InterfaceInfo& iface, std::string_view ns, std::string_view encoding,
                         std::string_view documentation = {}, std::string_view externalName = {});
  void RegisterDefaultSOAPAction(const InterfaceInfo& iface, std::string_view pattern);
  void RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option);
  void RegisterMethodInfo(const InterfaceInfo& iface, std::string_view method, std::string_view externalName,
                          Info returnInfo, uint8_t resultFlags);
  void RegisterParamInfo(const InterfaceInfo& iface, std::string_view method, std::string_view param,
                         std::string_view externalName, Info info, uint8_t flags);

  // A copy of the interface's entry (entries only grow while the module loads).
  std::optional<InterfaceEntry> Interface(const InterfaceInfo& iface) const;
  std::optional<InterfaceEntry> InterfaceByName(std::string_view name) const;
  // The SOAPAction of an operation: the pattern with "%operationName%" replaced by its name.
  std::string SOAPAction(const InterfaceInfo& iface, std::string_view operation) const;
  // The external name of an operation: the registered one, else its own name.
  std::string MethodExternalName(const InterfaceInfo& iface, std::string_view operation) const;

  size_t InterfaceCount() const;
  size_t MethodCount() const;
  size_t ParamCount() const;

 private:
  InterfaceEntry* Find(const InterfaceInfo& iface);
  const InterfaceEntry* Find(const InterfaceInfo& iface) const;
  MethodEntry& MethodOf(InterfaceEntry& e, std::string_view method);

  mutable std::mutex mutex_;
  std::deque<InterfaceEntry> entries_;
  std::unordered_map<const InterfaceInfo*, size_t> index_;
};

struct TypeEntry {
  const TypeInfo* type = nullptr;
  std::string ns;
  std::string name;
  std::string externalName;
  bool scalar = false;
  bool multiRef = true;
  std::vector<std::pair<std::string, Info>> externalProps;  // (internal property name, external name)
  const std::string& XmlName() const { return externalName.empty() ? name : externalName; }
};

class TRemotableTypeRegistry {
 public:
  // Created with the built-in simple types and scalar classes registered.
  TRemotableTypeRegistry();

  void RegisterXSClass(const TypeInfo& cls, std::string_view ns, std::string_view name = {},
                       std::string_view externalName = {}, bool scalar = false, bool multiRef = true);
  // Arrays, enumerations and simple-type aliases.
  void RegisterXSInfo(const TypeInfo& type, std::string_view ns, std::string_view name = {},
                      std::string_view externalName = {});
  void RegisterExternalPropName(const TypeInfo& cls, std::string_view prop, Info externalName);

  // The first entry registered in ns under xmlName (its external name, else its name), or null.
  const TypeInfo* TypeFor(std::string_view ns, std::string_view xmlName) const;
  // The first entry of a type: its XML name and namespace.
  std::optional<TypeEntry> EntryOf(const TypeInfo& type) const;
  std::string XmlNameOf(const TypeInfo& type) const;  // "" when unregistered
  // The external name of a property: on the class's entry, else on its ancestors' up to TRemotable.
  std::optional<Info> ExternalPropName(const TypeInfo& cls, std::string_view prop) const;
  // The item element name of an array property, or the property's own name when none is registered.
  std::string ArrayItemName(const TypeInfo& cls, std::string_view prop) const;

  size_t EntryCount() const;
  size_t BuiltinCount() const { return builtins_; }
  size_t ExternalPropCount() const;
  // The entries in registration order (a copy).
  std::vector<TypeEntry> Entries() const;

 private:
  void Add(const TypeInfo& type, std::string_view ns, std::string_view name, std::string_view externalName,
           bool scalar, bool multiRef);

  mutable std::mutex mutex_;
  std::deque<TypeEntry> entries_;
  std::unordered_map<const TypeInfo*, size_t> first_;
  std::unordered_map<std::string, size_t> byXml_;  // ns + '\n' + XML name
  size_t builtins_ = 0;
};

}  // namespace soap
