// The reading of RetornoDDASantanderCNAB240 files.
#include "dda/U_ImportacaoDDASantander.h"
#include "fuzz/FuzzDDA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzdda::Le(dda::RetornoDDASantanderCNAB240(), data, size);
}
