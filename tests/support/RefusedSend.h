#pragma once
// libpq refusing to send a statement while the connection stays up, as it refuses one past its limits or when memory
// runs out: the connection's next sends are refused by libpq itself, with its own reason, and nothing of them goes.

namespace testsupport {

// The next n statements sent on any connection (through PQsendQuery, PQsendQueryParams or PQsendQueryPrepared) are
// refused.
void RefuseNextSends(int n = 1);
// How many sends were refused since the program started.
int RefusedSends();

}  // namespace testsupport
