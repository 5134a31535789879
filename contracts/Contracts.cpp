#include "contracts/Contracts.h"

#include <initializer_list>

#include "contracts/cargo/WSCargas.h"
#include "contracts/fiscal/WSCTe.h"
#include "contracts/fiscal/WSMDFe.h"
#include "contracts/fiscal/WSNFe.h"
#include "contracts/logistics/ApisulLog.h"
#include "contracts/logistics/SmallServices.h"
#include "contracts/logistics/WSIntegracaoRavex.h"

namespace contracts {

// The transport-management service's units share many XML names and namespaces: the first to
// register one is what a lookup by name finds, so this order is part of what the module offers.
void RegisterContracts(soap::Runtime& runtime) {
  runtime.Register(cargo::kUnit);
  runtime.Register(nfe::kUnit);
  runtime.Register(cte::kUnit);
  runtime.Register(mdfe::kUnit);
  // The other services share no XML name with anything else.
  runtime.Register(apisul::kUnit);
  runtime.Register(ravex::kUnit);
  for (const soap::table::UnitTable* unit : {&small::kPamCard, &small::kCep, &small::kMde, &small::kInvoiceCare,
                                              &small::kVisiLog, &small::kSafeTrace, &small::kAverbacaoATM})
    runtime.Register(*unit);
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
