// velor-host: the host stand-in. Connects, leaves the session rows, loads a module, attaches the
// presenter (headless with a script, else Qt), calls DBSync, the entry point and LibExit, unloads.
// Exit codes: 0 the call returned and every step matched; 1 a step did not match; 2 the host failed.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostSession.h"
#include "host/custody/CustodyRun.h"

namespace {

const char* kUsage =
    "usage: velor-host --db CONNINFO --module PATH/libMODULE.so --call ENTRY|window:NAME [--modal]\n"
    "                  [--param NAME=VALUE ...] [--script FILE] [--screenshot FILE.png]\n"
    "                  [--clock-offset SECONDS]\n"
    "       the custody exports of libfinpayments.so work on the host's custody windows:\n"
    "         --call ex_remessa_custodia_cheque_bradesco --batch KEY --folder DIR\n"
    "             the stored custody batch KEY's remittance file, written into DIR\n"
    "         --call ex_retorno_custodia_cheque_bradesco --return KEY --file PATH\n"
    "             the bank's return file PATH read into the stored return record KEY\n";

constexpr const char* kRemessa = "ex_remessa_custodia_cheque_bradesco";
constexpr const char* kRetorno = "ex_retorno_custodia_cheque_bradesco";

struct Options {
  std::string db, module, call, script, screenshot;
  std::string batch, folder, returnKey, file;  // the custody exports' windows
  bool modal = false;
  long clockOffset = 0;
  bool hasClockOffset = false;
  std::vector<std::pair<std::string, std::string>> params;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw host::EHostFailure(a + " needs a value");
      return argv[++i];
    };
    if (a == "--db") o.db = value();
    else if (a == "--module") o.module = value();
    else if (a == "--call") o.call = value();
    else if (a == "--modal") o.modal = true;
    else if (a == "--script") o.script = value();
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--batch") o.batch = value();
    else if (a == "--folder") o.folder = value();
    else if (a == "--return") o.returnKey = value();
    else if (a == "--file") o.file = value();
    else if (a == "--param") {
      const std::string p = value();
      const size_t eq = p.find('=');
      if (eq == std::string::npos || eq == 0) throw host::EHostFailure("--param takes NAME=VALUE, got " + p);
      o.params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
    } else if (a == "--clock-offset") {
      const std::string v = value();
      char* end = nullptr;
      o.clockOffset = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end) throw host::EHostFailure("--clock-offset takes whole seconds, got " + v);
      o.hasClockOffset = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      throw host::EHostFailure("unknown argument " + a);
    }
  }
  if (o.db.empty() || o.module.empty() || o.call.empty()) throw host::EHostFailure("--db, --module and --call are required");
  if (!o.script.empty() && !o.screenshot.empty()) throw host::EHostFailure("--screenshot needs the Qt presenter (no --script)");
  if (o.call == kRemessa && (o.batch.empty() || o.folder.empty()))
    throw host::EHostFailure(std::string(kRemessa) + " needs --batch KEY and --folder DIR");
  if (o.call == kRetorno && (o.returnKey.empty() || o.file.empty()))
    throw host::EHostFailure(std::string(kRetorno) + " needs --return KEY and --file PATH");
  return o;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw host::EHostFailure("cannot read the script " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Report(void* context, int kind, const char* text) {
  auto* mismatches = static_cast<int*>(context);
  if (kind == VELOR_REPORT_MISMATCH) ++*mismatches;
  std::cerr << "velor-host: " << text << '\n';
}

// The entry point with its own argument list; a custody export works on the host's window.
void CallEntry(const Options& o, void* symbol, host::HostConnection& conn) {
  namespace hc = host::custody;
  hc::Desfecho d = hc::Desfecho::Concluido;
  if (o.call == kRemessa) {
    d = hc::EnviaRemessa(conn.Handle(), reinterpret_cast<hc::RemessaFn>(symbol), o.batch, o.folder);
  } else if (o.call == kRetorno) {
    d = hc::ProcessaRetorno(conn.Handle(), reinterpret_cast<hc::RetornoFn>(symbol), o.returnKey, o.file);
  } else {
    reinterpret_cast<host::WindowEntryFn>(symbol)(nullptr, o.modal ? 1 : 0);
  }
  if (d == hc::Desfecho::Recusado) std::cerr << "velor-host: " << o.call << " refused (silent abort)\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    o = ParseArgs(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "velor-host: " << e.what() << '\n' << kUsage;
    return 2;
  }
  int mismatches = 0;
  bool hostFailed = false;
  std::unique_ptr<QApplication> qapp;
  try {
    host::HostConnection conn(o.db);
    conn.LeaveSessionParams(o.params);
    if (o.hasClockOffset) conn.SetClockOffset(o.clockOffset);
    std::string script;
    if (!o.script.empty()) script = ReadFile(o.script);
    else qapp = std::make_unique<QApplication>(argc, argv);

    host::LoadedModule module(o.module);
    // "window:NAME": the test route to a window that no business export opens.
    const bool janela = o.call.rfind("window:", 0) == 0;
    void* const symbol = janela ? nullptr : module.Require(o.call);
    VelorHostOptions options{};
    options.abi_version = VELOR_HOST_ABI_VERSION;
    options.presenter = o.script.empty() ? VELOR_PRESENTER_QT : VELOR_PRESENTER_HEADLESS;
    options.script_text = script.c_str();
    options.script_name = o.script.c_str();
    options.screenshot_path = o.screenshot.empty() ? nullptr : o.screenshot.c_str();
    options.report = &Report;
    options.report_context = &mismatches;
    module.Attach(options);

    // An error that reaches the host ends the run, but the module is still shut down in order.
    const char* step = "DBSync";
    try {
      module.DBSync(nullptr, conn.Handle(), nullptr);
      step = o.call.c_str();
      if (janela) {
        if (!module.Attached().open_window || module.Attached().open_window(o.call.c_str() + 7, o.modal ? 1 : 0) != 0)
          throw host::EHostFailure("the module has no window " + o.call.substr(7));
      } else {
        CallEntry(o, symbol, conn);
      }
      if (module.Finish() != 0 && mismatches == 0) ++mismatches;
    } catch (const std::exception& e) {
      std::cerr << "velor-host: " << step << " raised: " << e.what() << '\n';
      hostFailed = true;
    }
    try {
      module.LibExit();
    } catch (const std::exception& e) {
      std::cerr << "velor-host: LibExit raised: " << e.what() << '\n';
      hostFailed = true;
    }
    module.Close();
  } catch (const std::exception& e) {
    std::cerr << "velor-host: " << e.what() << '\n';
    hostFailed = true;
  }
  if (hostFailed) return 2;
  return mismatches ? 1 : 0;
}
