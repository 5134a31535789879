// The finpayables module: the frame's exports and the DDA window's entry point.

#include "dda/U_IntegracaoDDA.h"
#include "modules/FrameExports.h"

extern "C" VELOR_EXPORT void Ex_F_IntegracaoDDA(void* Reservado, int Modal) {
  dda::Ex_F_IntegracaoDDA(Reservado, Modal);
}
