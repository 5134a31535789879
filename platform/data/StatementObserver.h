#pragma once
// A seam for tests: every statement the layer sends on behalf of the system is reported here before
// it runs (the layer's own housekeeping statements are not). Secrets never reach it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace data {

struct StatementParam {
  std::string name;                 // as written in the system's text ("1", "EMPRESA", "OLD_CODIGO")
  std::optional<std::string> wire;  // the text sent to the server; nullopt for NULL
};

struct StatementEvent {
  std::string systemText;                 // the system's SQL (Oracle), secrets redacted
  std::vector<StatementParam> params;     // one per distinct parameter, in order of first use
  std::vector<std::string> pgStatements;  // what PostgreSQL runs, in order ("$n" placeholders)
  bool withPrevious = false;              // sent in one round trip with the statement reported before it
};

using StatementObserver = std::function<void(const StatementEvent&)>;

// Installs the observer (an empty one removes it) and returns the previous one.
StatementObserver SetStatementObserver(StatementObserver observer);

// Where a pipeline stands as it goes, for tests that end the server at a chosen point: before a statement of it is
// queued (what was queued before it already sent), with the statement's text as PostgreSQL runs it ("COMMIT",
// "RELEASE SAVEPOINT velor_statement"; "SYNC" for the sync that asks for the answers), and after the answer to one was
// read, with the same text. A COMMIT sent on its own (Database::Commit) is told as Sent once it went, before its
// answer is read.
enum class PipelinePoint { Queuing, Answered, Sent };
using PipelineHook = std::function<void(PipelinePoint, const std::string& statement)>;

// Installs the hook (an empty one removes it) and returns the previous one.
PipelineHook SetPipelineHook(PipelineHook hook);

// Used by the layer.
bool HasStatementObserver();
void NotifyStatement(const StatementEvent& event);
bool HasPipelineHook();
void NotifyPipeline(PipelinePoint point, const std::string& statement);

}  // namespace data
