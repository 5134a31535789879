/*
 * Keeps a single callback for the whole program and runs it, when one is set.
 */
#include "platform/rtl/ModalWatch.h"

namespace rtl {

namespace {

ModalWatch gWatch = nullptr;

}  // namespace

void SetModalWatch(ModalWatch watch) { gWatch = watch; }

void BeforeModal(std::string_view what) {
  if (gWatch) gWatch(what);
}

}  // namespace rtl
