#pragma once
// libpq refusing to send a statement while the connection stays up, as it refuses one past its limits or when memory
// runs out: the connection's next sends are refused by libpq itself, with its own reason, and nothing of them goes.
// Also libpq refusing a pipeline's sync, and a statement sent whose answer libpq does not give.

namespace testsupport {

// The next n statements sent on any connection (through PQsendQuery, PQsendQueryParams or PQsendQueryPrepared) are
// refused.
void RefuseNextSends(int n = 1);
// How many sends were refused since the program started.
int RefusedSends();
// The next n syncs that ask for a pipeline's answers (PQpipelineSync) are refused by libpq, nothing of them queued.
void RefuseNextSyncs(int n = 1);
// The answer to the next statement sent does not come: the first read of a result after it finds none, as libpq's
// does when it cannot make the result (memory); what the server sent stays unread.
void AnswerNotComingForNextSend();

}  // namespace testsupport
