#pragma once
// The cargo service contract (unit WSCargas): the interface ICargas with its 101 operations, 89
// arrays, 91 enumerations and 234 complex types, each with its element class.

#include "platform/soap/Table.h"

namespace contracts::cargo {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::cargo
