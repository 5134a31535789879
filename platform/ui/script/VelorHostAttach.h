#pragma once
// The test attachment every module exports beside its entry points, declared by the script runner
// that implements it; the host stand-in includes it to call the module:
//
//   int velor_host_attach(const VelorHostOptions* options, VelorHostModule* module);
//
// Each module links its own copy of the window layer, so the presenter that shows its windows and
// the script runner that acts as a person must live inside the module. The host calls this export
// after loading the module and before DBSync; the module builds the presenter the options ask for,
// sets it on its application object and fills 'module' with the calls the host uses afterwards.
// Returns 0, -1 when the options cannot be honoured, -2 when the script is not one (the reason goes
// to options->report in both cases).
//
// The host then calls DBSync, the entry point, module->finish() (the script's remaining steps
// run on the windows that are still open: modeless ones; with the Qt presenter a person works until
// the last window closes), LibExit, module->unload() and dlclose.

#ifdef __cplusplus
extern "C" {
#endif

#define VELOR_HOST_ABI_VERSION 1

enum VelorPresenterKind {
  VELOR_PRESENTER_HEADLESS = 0,  // act from a script (script_text; null or "" is a script of no steps)
  VELOR_PRESENTER_QT = 1         // real windows for a person; a QApplication must exist
};

// What the module reports to the host: every step that did not match (kind 1), anything the host
// should show on its standard error (kind 2: notes, e.g. a saved screenshot).
enum VelorReportKind { VELOR_REPORT_MISMATCH = 1, VELOR_REPORT_NOTE = 2 };

typedef struct VelorHostOptions {
  int abi_version;             // VELOR_HOST_ABI_VERSION
  int presenter;               // VelorPresenterKind
  const char* script_text;     // headless: the whole script, UTF-8
  const char* script_name;     // headless: named in the messages (the file's path)
  const char* screenshot_path; // Qt: the first window or dialog shown is saved to this PNG (null: none); nobody
                               // answers: every window is closed, every dialog answered as Esc (a mismatch)
  void (*report)(void* context, int kind, const char* text);
  void* report_context;
} VelorHostOptions;

typedef struct VelorHostModule {
  // Runs the steps not yet run; returns 0 when every step matched, 1 otherwise.
  int (*finish)(void);
  // The module's own state as text, for the host's tests: "language" (1..3), "short_date_format",
  // "application" and "format_settings" (addresses of the module's objects), "param:NAME" (a line of
  // Database1's parameter list; never PASSWORD), "params" (the names of that list), "forms" (the
  // names of the open windows, comma separated), "alive:VARIABLE" ("1" when that module variable
  // holds a window), "bound" ("1" while Database1 is bound to the host's handle). Unknown: "".
  // The text stays valid until the next call.
  const char* (*state)(const char* key);
  // The module's unload steps, run by the host right before dlclose: the application object goes
  // with every window it still owns, then the presenter. (A module closed without it runs them from
  // its library destructor.)
  void (*unload)(void);
  // The test route to a window that no business export opens (the title list, the bank registry):
  // creates the window of that stored name, owned by the application object, and shows it (modal:
  // runs until it closes). Returns 0, or -1 when the module has no such window. Null in a module
  // without such windows; velor-host reaches it with --call window:NAME.
  int (*open_window)(const char* name, int modal);
  // The module's window entries: its exports called as (void* reserved, int modal), null-terminated.
  // The host calls no other export that way.
  const char* const* window_entries;
} VelorHostModule;

typedef int (*VelorHostAttachFn)(const VelorHostOptions* options, VelorHostModule* module);

#ifdef __cplusplus
}
#endif
