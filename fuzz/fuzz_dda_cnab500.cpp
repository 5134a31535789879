// The reading of RetornoDDABradescoCNAB500 files.
#include "dda/U_ImportacaoDDABradesco.h"
#include "fuzz/FuzzDDA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzdda::Le(dda::RetornoDDABradescoCNAB500(), data, size);
}
