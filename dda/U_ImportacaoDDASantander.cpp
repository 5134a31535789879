/*
 * Runs the shared 240-character reader for bank 33 with both variant flags off, through one static
 * layout instance.
 */
#include "dda/U_ImportacaoDDASantander.h"

namespace dda {

const LeiauteCNAB240& RetornoDDASantanderCNAB240() {
  static const LeiauteCNAB240 leiaute({33, false, false});
  return leiaute;
}

void ImportaDDASantanderCNAB240(TF_IntegracaoDDA& F_IntegracaoDDA) {
  ImportaArquivoDDA(F_IntegracaoDDA, RetornoDDASantanderCNAB240());
}

}  // namespace dda
