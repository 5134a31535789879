// The finpayments module: the frame's exports (its own entry points come with the
// electronic-payment windows).

#include "modules/FrameExports.h"
