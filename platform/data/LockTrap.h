#pragma once
// In the tests (VELOR_LOCK_TRAP set), a modal box shown while a session of the module holds a lock that another desk
// would wait on ends the process, naming the box and the lock: no desk waits on a person.

namespace data {

// Sets the window layer's watch (rtl/ModalWatch.h) once, when the setting asks for it.
void ArmLockTrap();

}  // namespace data
