/*
 * Keeps one statement observer and one pipeline hook for the whole program, each in a
 * function-local static created on first use. Setting one returns its predecessor, which lets a
 * caller restore it later; notifying does nothing while none is set.
 */
#include "platform/data/StatementObserver.h"

namespace data {

namespace {
StatementObserver& Current() {
  static StatementObserver observer;
  return observer;
}
PipelineHook& CurrentHook() {
  static PipelineHook hook;
  return hook;
}
}  // namespace

PipelineHook SetPipelineHook(PipelineHook hook) {
  PipelineHook previous = std::move(CurrentHook());
  CurrentHook() = std::move(hook);
  return previous;
}

bool HasPipelineHook() { return static_cast<bool>(CurrentHook()); }

void NotifyPipeline(PipelinePoint point, const std::string& statement) {
  if (CurrentHook()) CurrentHook()(point, statement);
}

StatementObserver SetStatementObserver(StatementObserver observer) {
  // The old observer is moved out first, because the assignment below overwrites it.
  StatementObserver previous = std::move(Current());
  Current() = std::move(observer);
  return previous;
}

bool HasStatementObserver() { return static_cast<bool>(Current()); }

void NotifyStatement(const StatementEvent& event) {
  if (Current()) Current()(event);
}

}  // namespace data
