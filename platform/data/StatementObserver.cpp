#include "platform/data/StatementObserver.h"

namespace data {

namespace {
StatementObserver& Current() {
  static StatementObserver observer;
  return observer;
}
}  // namespace

StatementObserver SetStatementObserver(StatementObserver observer) {
  StatementObserver previous = std::move(Current());
  Current() = std::move(observer);
  return previous;
}

bool HasStatementObserver() { return static_cast<bool>(Current()); }

void NotifyStatement(const StatementEvent& event) {
  if (Current()) Current()(event);
}

}  // namespace data
