#pragma once
// The SOAP runtime of one module: its two registries, the settings that the contracts' namespaces
// and a few enumeration texts are built from, and the contract units registered from their tables.
// Each module links its own copy and so has its own runtime; nothing is shared with the host or
// the other module. The module's runtime is created at first use and freed when the module unloads.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/soap/Registry.h"
#include "platform/soap/Table.h"
#include "platform/soap/Types.h"

namespace soap {

// Setting roles: ServiceTargetNamespace, DataContractRoot, SerializationNamespaceRoot,
// ClientFirmSegment and the service namespaces of the units that name their own.
class Settings {
 public:
  Settings();  // the defaults
  // The defaults, each overridden by the environment variable VELOR_SOAP_<role> when it is set.
  static Settings FromEnvironment();

  void Set(std::string_view role, std::string value);
  // The value of a role; raises for an unknown role or an empty value.
  const std::string& Get(std::string_view role) const;
  // text with every ${Role} replaced by the role's value.
  std::string Expand(std::string_view text) const;
  std::vector<std::string> Roles() const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// A contract unit's type information, built from its table when it registers.
class Unit {
 public:
  const std::string& Name() const { return name_; }
  const TypeInfo* Type(std::string_view name) const;  // a class, element class, array, enumeration or alias
  const InterfaceInfo* Interface(std::string_view name) const;
  const std::deque<TypeInfo>& Types() const { return types_; }
  const std::deque<InterfaceInfo>& Interfaces() const { return interfaces_; }

 private:
  friend class Runtime;
  std::string name_;
  std::deque<TypeInfo> types_;
  std::unordered_map<std::string_view, TypeInfo*> byName_;
  std::deque<InterfaceInfo> interfaces_;
};

class Runtime {
 public:
  explicit Runtime(Settings settings = Settings());
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  TInvokableClassRegistry& InvRegistry() { return invokable_; }
  TRemotableTypeRegistry& RemTypeRegistry() { return types_; }
  const TInvokableClassRegistry& InvRegistry() const { return invokable_; }
  const TRemotableTypeRegistry& RemTypeRegistry() const { return types_; }
  const Settings& GetSettings() const { return settings_; }

  // A unit's initialization: the first call registers the unit's interfaces, operations and types
  // (in the table's order); later calls only count. Raises, registering nothing, when a setting the
  // unit needs is empty or makes two texts of one enumeration alike.
  const Unit& Register(const table::UnitTable& unit);
  // A unit's finalization: steps the count back and removes nothing.
  void Finalize(std::string_view unit);
  const Unit* FindUnit(std::string_view name) const;
  int InitCount(std::string_view unit) const;

 private:
  std::unique_ptr<Unit> Build(const table::UnitTable& table) const;
  void RegisterInterfaces(const table::UnitTable& table, const Unit& unit);
  void RegisterTypes(const table::UnitTable& table, const Unit& unit);
  std::string Namespace(const char* text) const;

  Settings settings_;
  TInvokableClassRegistry invokable_;
  TRemotableTypeRegistry types_;
  std::vector<std::unique_ptr<Unit>> units_;
  std::map<std::string, int, std::less<>> counts_;
};

// The module's own runtime, created at first use with the settings of the environment.
Runtime& ModuleRuntime();
// Frees the module's runtime with both registries; the next use creates a new one.
void FreeModuleRuntime() noexcept;

}  // namespace soap
