#pragma once
// The trip-monitoring service contract (unit ApisulLog): the interface ISMP with its 12 operations,
// 19 arrays and 44 complex types, each with its element class; 29 of the types extend another.

#include "platform/soap/Table.h"

namespace contracts::apisul {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::apisul
