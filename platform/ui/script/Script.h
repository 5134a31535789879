#pragma once
// The host's scripts: a person's actions and what they must see, one step a line (the language is
// the one the host program's --script reads). ParseScript checks the whole text first; the runner
// then plays it through a headless presenter: steps run in order, a message or file dialog takes
// the next step as its answer, and while a modal window is up the following steps act inside it
// until it closes.
//
// The steps and their syntax are the table of Steps.h (velor-host --help prints it).
//
// `sql` runs its statement as PostgreSQL SQL on the module's own connection (so it sees the
// session's private rows) and compares the first column of the first row as the server writes it
// ('' for NULL or no row). `expect` on a dataset (WIN.QUERY.FIELD) reads that field of its current
// record as the module formats it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/script/Steps.h"

namespace ui {
class Form;
class HeadlessPresenter;
}  // namespace ui

namespace uiscript {

class EScriptSyntax : public rtl::Exception {
 public:
  using Exception::Exception;
};

struct Step {
  int line = 0;
  std::string verb;               // lower case
  std::vector<std::string> args;  // strings unquoted
  std::string source;             // the line as written, trimmed
  bool cancel = false;            // file cancel
};

// Raises EScriptSyntax("NAME:LINE: the line: what is wrong") for the first line that is not a step.
std::vector<Step> ParseScript(std::string_view text, const std::string& name = "script");

class ScriptRunner {
 public:
  ScriptRunner(std::vector<Step> steps, std::string name, ui::HeadlessPresenter& presenter);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the steps not yet run (on the windows still open); true when every step matched.
  bool Finish();
  bool Failed() const { return !mismatches_.empty(); }
  // "NAME:LINE: step: what was there", in the order found.
  const std::vector<std::string>& Mismatches() const { return mismatches_; }
  std::function<void(const std::string&)> OnMismatch;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  std::vector<std::string> mismatches_;
};

}  // namespace uiscript
