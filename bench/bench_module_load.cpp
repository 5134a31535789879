// Module load to DBSync done, and LibExit to unload, per module, against loading a library with
// the same shared dependencies and no code of ours. Needs the test server (VELOR_TEST_PG, which
// scripts/db start prints) and the modules built beside this program:
//   bench_module_load [--benchmark_...]
// The modules are looked up in ../modules/<name>/ from the program's folder (VELOR_MODULE_DIR
// overrides the build folder).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "contracts/Contracts.h"
#include "platform/ui/script/VelorHostAttach.h"
#include "platform/data/HostHandle.h"

namespace {

using DBSyncFn = void (*)(void*, VelorHostDb*, void*);
using LibExitFn = void (*)();

std::string BuildDir() {
  if (const char* d = std::getenv("VELOR_MODULE_DIR")) return d;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}
std::string ModulePath(const std::string& name) { return BuildDir() + "/modules/" + name; }

std::string Server() {
  const char* v = std::getenv("VELOR_TEST_PG");
  return v ? v : "";
}

// One database of its own for the run, from the template.
class BenchDatabase {
 public:
  BenchDatabase() : name_("bench_module_load_" + std::to_string(getpid())) { ok_ = Admin("CREATE DATABASE " + name_ + " TEMPLATE velor_template"); }
  ~BenchDatabase() {
    if (ok_) Admin("DROP DATABASE " + name_);
  }
  bool Ok() const { return ok_; }
  std::string Conninfo() const { return Server() + " user=velor_app dbname=" + name_; }

 private:
  static bool Admin(const std::string& sql) {
    PGconn* c = PQconnectdb((Server() + " user=velor_admin dbname=postgres").c_str());
    PGresult* r = PQstatus(c) == CONNECTION_OK ? PQexec(c, sql.c_str()) : nullptr;
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(c);
    return ok;
  }
  std::string name_;
  bool ok_ = false;
};

BenchDatabase* gDb = nullptr;

struct Loaded {
  void* handle = nullptr;
  VelorHostModule module{};
};

// dlopen, attach a headless presenter, DBSync.
bool LoadAndSync(const std::string& path, VelorHostDb& db, Loaded& out) {
  out.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!out.handle) return false;
  auto attach = reinterpret_cast<VelorHostAttachFn>(dlsym(out.handle, "velor_host_attach"));
  auto dbsync = reinterpret_cast<DBSyncFn>(dlsym(out.handle, "DBSync"));
  VelorHostOptions o{};
  o.abi_version = VELOR_HOST_ABI_VERSION;
  o.presenter = VELOR_PRESENTER_HEADLESS;
  if (!attach || !dbsync || attach(&o, &out.module) != 0) return false;
  dbsync(nullptr, &db, nullptr);
  return true;
}

void ExitAndUnload(Loaded& m) {
  reinterpret_cast<LibExitFn>(dlsym(m.handle, "LibExit"))();
  if (m.module.unload) m.module.unload();
  dlclose(m.handle);
}

std::string BaselinePath() { return ModulePath("finpayables/libvelor_module_baseline.so"); }

// With the shared dependencies kept loaded by the yardstick, what remains is our own code's cost.
class ResidentDeps {
 public:
  explicit ResidentDeps(bool on) : h_(on ? dlopen(BaselinePath().c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {}
  ~ResidentDeps() {
    if (h_) dlclose(h_);
  }

 private:
  void* h_;
};

void BM_LoadToDBSync(benchmark::State& state, const char* module, bool resident) {
  if (!gDb || !gDb->Ok()) return state.SkipWithError("no test database (VELOR_TEST_PG)");
  ResidentDeps deps(resident);
  PGconn* conn = PQconnectdb(gDb->Conninfo().c_str());
  VelorHostDb db{"Default", conn};
  for (auto _ : state) {
    Loaded m;
    if (!LoadAndSync(ModulePath(module), db, m)) {
      state.SkipWithError(dlerror() ? dlerror() : "load failed");
      break;
    }
    state.PauseTiming();
    ExitAndUnload(m);
    state.ResumeTiming();
  }
  PQfinish(conn);
}

void BM_LibExitToUnload(benchmark::State& state, const char* module, bool resident) {
  if (!gDb || !gDb->Ok()) return state.SkipWithError("no test database (VELOR_TEST_PG)");
  ResidentDeps deps(resident);
  PGconn* conn = PQconnectdb(gDb->Conninfo().c_str());
  VelorHostDb db{"Default", conn};
  for (auto _ : state) {
    state.PauseTiming();
    Loaded m;
    if (!LoadAndSync(ModulePath(module), db, m)) {
      state.SkipWithError("load failed");
      break;
    }
    state.ResumeTiming();
    ExitAndUnload(m);
  }
  PQfinish(conn);
}

void BM_LoadBaseline(benchmark::State& state) {
  const std::string path = BaselinePath();
  for (auto _ : state) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      state.SkipWithError(dlerror());
      break;
    }
    benchmark::DoNotOptimize(dlsym(h, "velor_baseline"));
    dlclose(h);
  }
}

// The contract registrations alone, into a runtime of their own, with the heap they keep (the
// registries, the units' type information and the runtime) as a counter.
void BM_RegisterContracts(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto rt = std::make_unique<soap::Runtime>();
    contracts::RegisterContracts(*rt);
    state.PauseTiming();
    bytes = mallinfo2().uordblks - before;
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["heap_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_RegisterContracts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadToDBSync, finpayables, "finpayables/libfinpayables.so", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadToDBSync, finpayments, "finpayments/libfinpayments.so", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadToDBSync, finpayables_deps_resident, "finpayables/libfinpayables.so", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibExitToUnload, finpayables, "finpayables/libfinpayables.so", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibExitToUnload, finpayments, "finpayments/libfinpayments.so", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibExitToUnload, finpayables_deps_resident, "finpayables/libfinpayables.so", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchDatabase db;
  gDb = &db;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
