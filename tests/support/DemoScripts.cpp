#include "tests/support/DemoScripts.h"

namespace testsupport {

DemoScripts::DemoScripts(std::string host, std::string module, std::string source, std::string call,
                         std::vector<std::string> demoFiles)
    : host_(std::move(host)),
      module_(std::move(module)),
      source_(std::move(source)),
      call_(std::move(call)),
      demoFiles_(std::move(demoFiles)) {}

void DemoScripts::SetUp() {
  PGconn* c = db.Connect();
  if (demoFiles_.empty()) LoadDemoTitles(c, source_);
  for (const std::string& f : demoFiles_) ExecFile(c, source_ + "/host/demo/" + f);
  PQfinish(c);
}

std::pair<int, std::string> DemoScripts::Roda(const std::string& text, const std::string& env) const {
  const CommandRun run = RunHostScriptText(host_, module_, db, call_, text, env);
  return {run.code, run.output};
}

}  // namespace testsupport
