// Every test runs with the entry guard on (platform/data/FieldCopy.h): a window's write into a field
// of a declared kind by neither the reader nor the copy path ends the test that drives it. Set before
// main, so the modules' own copies of the data layer and every velor-host a test starts see it too.
#include <cstdlib>

namespace {

const bool kGuardOn = [] { return setenv("VELOR_ENTRY_GUARD", "1", 0) == 0; }();

}  // namespace
