// Every test runs with the lock trap on (platform/data/LockTrap.h): a message, a question or a modal window shown
// while the window's session holds a lock another desk would wait on ends the test that drives it. Set before main,
// so the modules' own copies of the data layer and every velor-host a test starts see it too.
#include <cstdlib>

namespace {

const bool kTrapOn = [] { return setenv("VELOR_LOCK_TRAP", "1", 0) == 0; }();

}  // namespace
