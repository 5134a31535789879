// Both modules loaded into one process, as the host loads them: each has its own application
// object, format settings, language and shared objects, and exports only its entry points.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "host/HostSession.h"
#include "tests/support/TestDb.h"

namespace {

using testsupport::Scalar;

// Runs nm on the library and keeps what follows the last space of each output line, so
// "0000000000001139 T LibExit" yields "LibExit". If the pipe can't be opened the set is empty,
// which fails a comparison with a non-empty expected set.
std::set<std::string> DynamicExports(const std::string& path) {
  std::set<std::string> names;
  FILE* p = popen(("nm -D --defined-only '" + path + "'").c_str(), "r");
  if (!p) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    const size_t sp = l.rfind(' ');
    if (sp != std::string::npos) names.insert(l.substr(sp + 1));
  }
  pclose(p);
  return names;
}

// A module with a script of its own steps.
struct Module {
  explicit Module(const char* path, const std::string& script = "") : lib(path), script_(script) {
    VelorHostOptions o{};
    o.abi_version = VELOR_HOST_ABI_VERSION;
    o.presenter = VELOR_PRESENTER_HEADLESS;
    // Points into the member, not the argument, so the text outlives the constructor call, even
    // for the default script.
    o.script_text = script_.c_str();
    o.script_name = path;
    // A lambda without captures converts to a plain function pointer; the object comes back
    // through ctx, which holds this Module's address. The Module must therefore stay where it was
    // built while the library can still report.
    o.report = [](void* ctx, int, const char* text) { static_cast<Module*>(ctx)->reports += std::string(text) + "\n"; };
    o.report_context = this;
    lib.Attach(o);
  }
  host::LoadedModule lib;
  std::string script_;
  std::string reports;
};

class Modules : public testsupport::DbTest {};

// Whole sets are compared, so an extra exported symbol fails the test just as a missing one does.
TEST_F(Modules, ExportOnlyTheirEntryPoints) {
  EXPECT_EQ(DynamicExports(FINPAYABLES_SO),
            (std::set<std::string>{"DBSync", "LibExit", "Ex_F_IntegracaoDDA", "velor_host_attach"}));
  EXPECT_EQ(DynamicExports(FINPAYMENTS_SO),
            (std::set<std::string>{"DBSync", "LibExit", "ex_parametro_pagamento_eletronico",
                                   "ex_remessa_custodia_cheque_bradesco", "ex_retorno_custodia_cheque_bradesco",
                                   "velor_host_attach"}));
}

TEST_F(Modules, TwoModulesInOneProcessShareNoState) {
  host::HostConnection c1(Db().Conninfo()), c2(Db().Conninfo());
  // The two sessions differ in both language and user, and are filled before DBSync, so a value
  // leaking from one module into the other would show in the checks below.
  c1.LeaveSessionParams({{"LANGUAGE", "3"}, {"USER NAME", "ANA"}});
  c2.LeaveSessionParams({{"LANGUAGE", "2"}, {"USER NAME", "BETO"}});
  Module a(FINPAYABLES_SO), b(FINPAYMENTS_SO);
  a.lib.DBSync(nullptr, c1.Handle(), nullptr);
  b.lib.DBSync(nullptr, c2.Handle(), nullptr);
  EXPECT_EQ(a.lib.State("language"), "3");
  EXPECT_EQ(b.lib.State("language"), "2");
  EXPECT_EQ(a.lib.State("param:USER NAME"), "ANA");
  EXPECT_EQ(b.lib.State("param:USER NAME"), "BETO");
  EXPECT_NE(a.lib.State("application"), b.lib.State("application"));
  EXPECT_NE(a.lib.State("format_settings"), b.lib.State("format_settings"));
  EXPECT_EQ(a.lib.State("short_date_format"), "dd/mm/yyyy");
  EXPECT_EQ(b.lib.State("short_date_format"), "dd/mm/yyyy");
  // One module's shutdown leaves the other as it was.
  a.lib.LibExit();
  EXPECT_EQ(a.lib.State("alive:DataModule_Library"), "0");
  // LibExit ends the data module but not this form, which goes on living in the module that was
  // shut down.
  EXPECT_EQ(a.lib.State("alive:F_PesquisaGlobal5Report"), "1");
  EXPECT_EQ(b.lib.State("alive:DataModule_Library"), "1");
  EXPECT_EQ(b.lib.State("language"), "2");
  EXPECT_EQ(b.lib.State("bound"), "1");
  b.lib.LibExit();
  EXPECT_EQ(a.reports + b.reports, "");
}

TEST_F(Modules, ModelessWindowsLiveUntilTheModuleUnloads) {
  host::HostConnection c(Db().Conninfo());
  Module a(FINPAYABLES_SO,
           "window F_IntegracaoDDA\n"
           "window F_IntegracaoDDA_1\n"
           "expect F_IntegracaoDDA_1.Caption \"Integração DDA - \"\n");
  a.lib.DBSync(nullptr, c.Handle(), nullptr);
  auto entry = reinterpret_cast<host::WindowEntryFn>(a.lib.Require("Ex_F_IntegracaoDDA"));
  // Each call opens a window of its own: the second is listed as F_IntegracaoDDA_1, the name the
  // script waits for.
  entry(nullptr, 0);
  entry(nullptr, 0);
  EXPECT_EQ(a.lib.Finish(), 0) << a.reports;
  a.lib.LibExit();
  // The windows outlast LibExit; Close is the step that unloads them, so the list has to be read
  // before it.
  EXPECT_EQ(a.lib.State("forms"), "F_PesquisaGlobal5Report,F_IntegracaoDDA,F_IntegracaoDDA_1");
  a.lib.Close();
  // Unloading takes the windows away but leaves the host's connection to the host.
  EXPECT_EQ(Scalar(c.Conn(), "select 1"), "1");
}

TEST_F(Modules, AnErrorThatReachesTheHostIsAStdException) {
  host::HostConnection c(Db().Conninfo());
  Module a(FINPAYMENTS_SO);
  // The live connection is wrapped in a handle built here under another name, instead of the one
  // c.Handle() gives.
  VelorHostDb other{"Outra", c.Conn()};
  try {
    a.lib.DBSync(nullptr, &other, nullptr);
    // FAIL records the failure and returns rather than throwing, so the catch below can't swallow
    // it.
    FAIL() << "a handle of another session was taken";
  } catch (const std::exception& e) {
    EXPECT_STRNE(e.what(), "");
  }
}

}  // namespace
