#pragma once
// The frame's exports that every module carries: DBSync, LibExit and the host stand-in's
// velor_host_attach. Include it in exactly one source file of each module, its library main, which
// adds the module's own entry points. The start-up runs on the first call the host makes (after
// every static object of the module is built), in the order the frame gives it; the unload steps
// run from the host's unload call, or from the library's destructor when the host closes the
// module without it.

#include "bank/json/UDeDadosParaJSON.h"
#include "contracts/Contracts.h"
#include "frame/U_Library.h"
#include "platform/ui/script/VelorHostAttach.h"
#include "platform/ui/script/HostAttach.h"

#define VELOR_EXPORT __attribute__((visibility("default")))

// VELOR_UNIT_INITS: the module's own unit start-ups, each preceded by a comma (defined before this
// header is included); they run after the shared ones.
#ifndef VELOR_UNIT_INITS
#define VELOR_UNIT_INITS
#endif

namespace {

void Carrega(void (*onApplication)(ui::Application&)) {
  if (!frame::LibraryLoaded())
    frame::InitLibrary({&contracts::RegisterModuleContracts, &bank::CriaListasJSON VELOR_UNIT_INITS}, onApplication);
}

// The units' finalizations, after the frame's.
void Descarrega() noexcept {
  frame::UnloadLibrary();
  bank::LiberaListasJSON();
}

// The frame's state, and the contract registries' under the "soap:" keys.
std::string EstadoDoModulo(std::string_view chave) {
  if (chave.starts_with("json:")) return bank::EstadoListasJSON(chave);
  return chave.starts_with("soap:") ? contracts::ModuleState(chave) : frame::EstadoDoModulo(chave);
}

__attribute__((destructor)) void AoFecharBiblioteca() {
  Descarrega();
  uiscript::HostDetach();
}

}  // namespace

extern "C" {

VELOR_EXPORT void DBSync(void* Reservado, VelorHostDb* Handle, void* Reservado2) {
  Carrega(nullptr);
  frame::DBSync(Reservado, Handle, Reservado2);
}

VELOR_EXPORT void LibExit() { frame::LibExit(); }

VELOR_EXPORT int velor_host_attach(const VelorHostOptions* options, VelorHostModule* module) {
  const int r = uiscript::HostAttach(options, module, {&Carrega, &EstadoDoModulo, &Descarrega});
  // VELOR_WINDOW_ENTRIES: the module's window entries, names apart by commas (defined before this
  // header is included).
  static const char* const kWindowEntries[] = {VELOR_WINDOW_ENTRIES, nullptr};
  if (r == 0 && module) module->window_entries = kWindowEntries;
#ifdef VELOR_TEST_WINDOWS
  // The module's windows that only the test route opens (defined before this header is included).
  if (r == 0 && module) module->open_window = &VELOR_TEST_WINDOWS;
#endif
  return r;
}

}  // extern "C"
