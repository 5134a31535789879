#include "contracts/Contracts.h"

#include "contracts/cargo/WSCargas.h"

namespace contracts {

void RegisterContracts(soap::Runtime& runtime) {
  runtime.Register(cargo::kUnit);
}

void RegisterModuleContracts() {
  try {
    RegisterContracts(soap::ModuleRuntime());
  } catch (...) {
    // A refused setting leaves no half-registered module: the next start-up reads the settings anew.
    soap::FreeModuleRuntime();
    throw;
  }
}

std::string ModuleState(std::string_view key) {
  const soap::Runtime& rt = soap::ModuleRuntime();
  if (key == "soap:counts") {
    const auto& inv = rt.InvRegistry();
    const auto& types = rt.RemTypeRegistry();
    return "interfaces=" + std::to_string(inv.InterfaceCount()) + " methods=" + std::to_string(inv.MethodCount()) +
           " params=" + std::to_string(inv.ParamCount()) +
           " types=" + std::to_string(types.EntryCount() - types.BuiltinCount()) +
           " external_names=" + std::to_string(types.ExternalPropCount());
  }
  if (key.starts_with("soap:type:")) {
    const std::string_view rest = key.substr(10);
    const size_t sp = rest.rfind(' ');
    if (sp == std::string_view::npos) return {};
    const soap::TypeInfo* t = rt.RemTypeRegistry().TypeFor(rest.substr(0, sp), rest.substr(sp + 1));
    return t ? std::string(t->unit) + "." + std::string(t->name) : std::string();
  }
  return {};
}

}  // namespace contracts
