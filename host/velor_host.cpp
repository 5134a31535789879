// velor-host: the host stand-in. Connects, leaves the session rows, loads a module, attaches the
// presenter (headless with a script, else Qt), calls DBSync, the entry point and LibExit, unloads.
// Exit codes: 0 the call returned and every step matched; 1 a step did not match; 2 the host failed.

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "host/HostSession.h"
#include "host/custody/CustodyRun.h"
#include "platform/ui/script/Steps.h"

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

const char* kOptions =
    "  --call ENTRY         one of the module's window entries; window:NAME opens a window no entry opens\n"
    "  --param NAME=VALUE   a session row \"*BDE*NAME\" left for DBSync\n"
    "  --script FILE        act as a person from FILE (nothing is drawn); without it the windows are shown\n"
    "                       on the display (none, and no QT_QPA_PLATFORM: offscreen)\n"
    "  --screenshot FILE    save the first window or dialog shown as a PNG; nobody answers: every window\n"
    "                       is closed, every dialog answered as Esc would (which exits 1); offscreen without\n"
    "                       --script or --screenshot nobody could ever answer: the first window or dialog\n"
    "                       shown is saved to a temporary PNG, everything is dealt with so, and the run exits 1\n"
    "                       saying where the picture is\n"
    "  --clock-offset SECS  the database server's clock runs SECS ahead for this connection\n"
    "exit status: 0 the call returned and every step matched, 1 a step did not match, 2 the host failed\n";

void PrintHelp() {
  std::cout << kUsage << kOptions
            << "\nscript steps, one a line (# comments; strings in double quotes, with \\\" \\\\ \\r \\n \\t):\n";
  constexpr size_t kIndent = 40, kWidth = 110;
  for (const uiscript::StepSyntax& s : uiscript::kSteps) {
    std::string line = std::string("  ") + s.usage;
    line.resize(std::max(line.size() + 1, kIndent), ' ');
    std::stringstream words(s.meaning);
    size_t column = line.size();
    for (std::string w; words >> w; column += w.size() + 1) {
      if (column + w.size() > kWidth) {
        line.back() = '\n';
        line += std::string(kIndent, ' ');
        column = kIndent;
      }
      line += w + ' ';
    }
    line.pop_back();
    std::cout << line << '\n';
  }
  std::cout << "a step that a dialog or modal window must answer waits for it; while a modal window is up, the\n"
               "following steps act inside it until it closes\n";
}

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
      PrintHelp();
      std::exit(0);
    } else {
      throw host::EHostFailure("unknown argument " + a);
    }
  }
  if (o.db.empty() || o.module.empty() || o.call.empty()) throw host::EHostFailure("--db, --module and --call are required");
  if (!o.script.empty() && !o.screenshot.empty())
    throw host::EHostFailure("--screenshot needs the Qt presenter (no --script); a script saves pictures with "
                             "the step screenshot \"FILE.png\"");
  if (o.call == kRemessa && (o.batch.empty() || o.folder.empty()))
    throw host::EHostFailure(std::string(kRemessa) + " needs --batch KEY and --folder DIR");
  if (o.call == kRetorno && (o.returnKey.empty() || o.file.empty()))
    throw host::EHostFailure(std::string(kRetorno) + " needs --return KEY and --file PATH");
  // The stored keys are whole numbers: anything else would reach the server as text.
  for (const auto& [option, key] : {std::pair{"--batch", &o.batch}, std::pair{"--return", &o.returnKey}})
    if (!key->empty() && (key->size() > 18 || key->find_first_not_of("0123456789") != std::string::npos))
      throw host::EHostFailure(std::string(option) + " takes a whole number, got " + *key);
  return o;
}

// Qt aborts when its platform has no display; say so before it starts.
bool HasDisplay() {
  const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  const bool x = !qEnvironmentVariableIsEmpty("DISPLAY"), wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (platform.empty()) return x || wayland;
  // A list of platforms is tried in order.
  std::stringstream list(platform);
  for (std::string p; std::getline(list, p, ';');) {
    p = p.substr(0, p.find(':'));  // its options follow a colon
    if (p == "xcb" ? x : p.rfind("wayland", 0) == 0 ? wayland : !p.empty()) return true;
  }
  return false;
}

// A machine with no screen and no platform chosen draws off the screen, as the demo does; a platform
// named by hand is kept, and checked below.
bool NoDisplayAtAll() {
  return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The workstation keeps the host's time: its clock is read in the session's time zone (the server's,
// or PGTZ's), so that on a machine set to another zone the windows neither date by another day nor
// fail the clock check by the zones' difference.
void KeepTheSessionsTime(PGconn* conn) {
  const char* zone = PQparameterStatus(conn, "TimeZone");
  if (!zone || !*zone) return;
  setenv("TZ", zone, 1);
  tzset();
}

// Qt wants a private runtime folder; without one it warns on the standard error, which a script's
// caller reads as the run's report. One per user, kept and reused, so killed runs leave nothing.
void EnsureRuntimeDir() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const std::string dir = (std::filesystem::temp_directory_path() / ("velor-host-runtime-" + std::to_string(getuid()))).string();
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
  // Only a folder of our own, not a link someone else left there.
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return;
  if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) return;
  qputenv("XDG_RUNTIME_DIR", dir.c_str());
}

// Off the screen Qt says, window after window, what only a window manager could do: noise in a
// run's report.
QtMessageHandler gQtHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (gQtHandler) gQtHandler(type, context, text);
  else std::cerr << qFormatLogMessage(type, context, text).toStdString() << '\n';
}

bool IsWindowEntry(const VelorHostModule& m, const std::string& name) {
  for (const char* const* e = m.window_entries; e && *e; ++e)
    if (name == *e) return true;
  return false;
}

std::string WindowEntries(const VelorHostModule& m) {
  std::string s;
  for (const char* const* e = m.window_entries; e && *e; ++e) s += (s.empty() ? "" : ", ") + std::string(*e);
  return s.empty() ? "none" : s;
}

// The script as a whole text: the module reads it up to its first NUL, and a folder or a pipe reads
// as no steps at all, so either would pass a run that played nothing of what was written.
std::string ReadScript(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw host::EHostFailure("the script " + path + " is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw host::EHostFailure("cannot read the script " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (const size_t nul = text.find('\0'); nul != std::string::npos)
    throw host::EHostFailure("the script " + path + " holds a NUL byte on line " +
                             std::to_string(1 + std::count(text.begin(), text.begin() + nul, '\n')) +
                             ": a script is text");
  return text;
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
  // The real host is a desktop program: reports measure their text with its fonts even when a
  // script stands in for the person, so the script mode runs a GUI application off the screen.
  if (!o.script.empty() || NoDisplayAtAll()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!HasDisplay()) {
    std::cerr << "velor-host: no display: use --script or QT_QPA_PLATFORM=offscreen\n";
    return 2;
  }
  EnsureRuntimeDir();
  gQtHandler = qInstallMessageHandler(&QuietPlatform);
  std::unique_ptr<QApplication> qapp;
  try {
    // Before the connection: a refused script leaves no session rows behind.
    const std::string script = o.script.empty() ? std::string() : ReadScript(o.script);
    host::HostConnection conn(o.db);
    KeepTheSessionsTime(conn.Conn());
    conn.LeaveSessionParams(o.params);
    if (o.hasClockOffset) conn.SetClockOffset(o.clockOffset);
    qapp = std::make_unique<QApplication>(argc, argv);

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
    const bool custody = o.call == kRemessa || o.call == kRetorno;
    if (!janela && !custody && !IsWindowEntry(module.Attached(), o.call))
      throw host::EHostFailure("the export " + o.call + " is not a window entry (the module's window entries: " +
                               WindowEntries(module.Attached()) + ")");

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
  } catch (const host::EHostReported&) {
    hostFailed = true;
  } catch (const std::exception& e) {
    std::cerr << "velor-host: " << e.what() << '\n';
    hostFailed = true;
  }
  if (hostFailed) return 2;
  return mismatches ? 1 : 0;
}
