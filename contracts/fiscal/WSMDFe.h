#pragma once
// The MDF-e service contract (unit WSMDFe): the interface IMDFe with its 11 operations, 17 arrays,
// 32 enumerations and 47 complex types, each with its element class.

#include "platform/soap/Table.h"

namespace contracts::mdfe {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::mdfe
