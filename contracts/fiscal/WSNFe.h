#pragma once
// The NF-e service contract (unit WSNFe): the interface INFe with its 34 operations, 30 arrays,
// 50 enumerations and 87 complex types, each with its element class.

#include "platform/soap/Table.h"

namespace contracts::nfe {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::nfe
