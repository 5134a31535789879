#pragma once
// The trip-programming service contract (unit WSIntegracaoRavex): the interfaces of its SOAP, HTTP GET
// and HTTP POST bindings, 16 arrays and 31 complex types, four of them with an element class.

#include "platform/soap/Table.h"

namespace contracts::ravex {

extern const soap::table::UnitTable kUnit;

}  // namespace contracts::ravex
