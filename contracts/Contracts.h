#pragma once
// The contract units every module registers at load, in the module's unit order.

#include <string>
#include <string_view>

#include "platform/soap/Runtime.h"

namespace contracts {

// Registers every contract unit with the runtime (once; later calls only count).
void RegisterContracts(soap::Runtime& runtime);
// The module's start-up step: RegisterContracts on the module's own runtime.
void RegisterModuleContracts();

// The module's registries as text, for the host's tests; "" for a key it does not know:
// "soap:counts" gives "interfaces=N methods=N params=N types=N external_names=N" (types without the
// built-ins); "soap:type:<namespace> <XML name>" the unit-qualified class of the first entry
// registered there ("WSCargas.CTe4"), or "".
std::string ModuleState(std::string_view key);

}  // namespace contracts
