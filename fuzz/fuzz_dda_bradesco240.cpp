// The reading of RetornoDDABradescoCNAB240 files.
#include "dda/U_ImportacaoDDABradescoCNAB240.h"
#include "fuzz/FuzzDDA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzdda::Le(dda::RetornoDDABradescoCNAB240(), data, size);
}
