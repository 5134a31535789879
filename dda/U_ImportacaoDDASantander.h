#pragma once
// Santander's DDA return file: the 240-character layout of Bradesco's, for bank 33, with no
// communication code and no bank's number of the bill.

#include "dda/U_ImportacaoDDABradescoCNAB240.h"

namespace dda {

const LeiauteCNAB240& RetornoDDASantanderCNAB240();

void ImportaDDASantanderCNAB240(TF_IntegracaoDDA& F_IntegracaoDDA);

}  // namespace dda
