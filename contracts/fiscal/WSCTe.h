#pragma once
// The CT-e service contract (unit WSCTe): the interface ICTe with its 42 operations, 49 arrays,
// 62 enumerations and 119 complex types, each with its element class.

#include "platform/soap/Table.h"

namespace contracts::cte {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::cte
