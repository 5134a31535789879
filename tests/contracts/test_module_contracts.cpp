// Both modules register the contracts when they load, each into registries of its own, and refuse
// to load with a ClientFirmSegment that would make two texts alike.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostSession.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

const std::string kDC = "http://schemas.datacontract.org/2004/07/";

class ModuleContracts : public testsupport::DbTest {};

host::LoadedModule& Attached(host::LoadedModule& m) {
  VelorHostOptions o{};
  o.abi_version = VELOR_HOST_ABI_VERSION;
  o.presenter = VELOR_PRESENTER_HEADLESS;
  m.Attach(o);
  return m;
}

TEST_F(ModuleContracts, EachModuleRegistersEveryUnitAtLoad) {
  host::HostConnection c1(Db().Conninfo()), c2(Db().Conninfo());
  host::LoadedModule a(FINPAYABLES_SO), b(FINPAYMENTS_SO);
  Attached(a);
  Attached(b);
  a.DBSync(nullptr, c1.Handle(), nullptr);
  b.DBSync(nullptr, c2.Handle(), nullptr);
  const std::string counts = "interfaces=15 methods=201 params=432 types=1561 external_names=259";
  EXPECT_EQ(a.State("soap:counts"), counts);
  EXPECT_EQ(b.State("soap:counts"), counts);
  for (host::LoadedModule* m : {&a, &b}) {
    EXPECT_EQ(m->State("soap:type:" + kDC + "Dominio.ObjetosDeValor.WebService.CTe CTe"), "WSCargas.CTe4");
    EXPECT_EQ(m->State("soap:type:" + kDC + "Dominio.ObjetosDeValor.WebService.Carga Protocolos"),
              "WSCargas.Protocolos4");
    EXPECT_EQ(m->State("soap:type:" + kDC + "Dominio.ObjetosDeValor.WebService.Rest.Cliente Pedido"),
              "WSCargas.Pedido5");
  }
  // A second start-up of the same module registers nothing more.
  a.LibExit();
  EXPECT_EQ(a.State("soap:counts"), counts);
  b.LibExit();
}

TEST_F(ModuleContracts, ACollidingClientFirmSegmentStopsTheLoad) {
  host::HostConnection c(Db().Conninfo());
  setenv("VELOR_SOAP_ClientFirmSegment", "Natura", 1);
  host::LoadedModule m(FINPAYMENTS_SO);
  // As the host loads it: the start-up runs in the first call.
  try {
    m.DBSync(nullptr, c.Handle(), nullptr);
    ADD_FAILURE() << "loaded with a colliding ClientFirmSegment";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "A configuração ClientFirmSegment (\"Natura\") repete o valor \"Natura\" da enumeração "
                 "TipoIntegracao; os contratos SOAP não podem ser registrados.");
  }
  // Nothing was registered: with the setting mended, the next start-up registers everything.
  unsetenv("VELOR_SOAP_ClientFirmSegment");
  Attached(m);
  EXPECT_EQ(m.State("soap:counts"), "interfaces=15 methods=201 params=432 types=1561 external_names=259");
}

// Through the host program: the window opens on a module with every contract registered, and a
// module whose setting collides never opens it and says why.
TEST_F(ModuleContracts, TheHostProgramLoadsTheModuleWithItsContracts) {
  const std::string script = testsupport::TestFile("contracts.txt");
  std::ofstream(script) << "window F_IntegracaoDDA\n"
                           "click F_IntegracaoDDA.B_Sair\n"
                           "closed F_IntegracaoDDA\n";
  auto run = [&](const std::string& env) {
    const std::string cmd = env + " '" VELOR_HOST_EXE "' --db '" + Db().Conninfo() + "' --module '" FINPAYABLES_SO
                            "' --call Ex_F_IntegracaoDDA --modal --script '" + script + "' 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = p ? pclose(p) : -1;
    return std::make_pair(WIFEXITED(st) ? WEXITSTATUS(st) : -1, output);
  };
  const auto ok = run("");
  EXPECT_EQ(ok.first, 0) << ok.second;
  const auto refused = run("VELOR_SOAP_ClientFirmSegment=Natura");
  EXPECT_NE(refused.first, 0) << refused.second;
  EXPECT_NE(refused.second.find("A configuração ClientFirmSegment (\"Natura\") repete o valor \"Natura\""),
            std::string::npos)
      << refused.second;
  std::filesystem::remove(script);
}

}  // namespace
