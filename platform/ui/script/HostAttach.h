#pragma once
// The module's side of velor_host_attach (VelorHostAttach.h): every module forwards its export
// here, so the presenter and the script runner live in the module's own copy of the window layer.
//
//   extern "C" VELOR_EXPORT int velor_host_attach(const VelorHostOptions* o, VelorHostModule* m) {
//     return uiscript::HostAttach(o, m, {&EnsureLoaded, &frame::EstadoDoModulo, &Unload});
//   }

#include <string>
#include <string_view>

#include "platform/ui/script/VelorHostAttach.h"

namespace ui {
class Application;
}

namespace uiscript {

struct ModuleHooks {
  // Loads the module when it is not loaded yet; calls onApplication with the application object
  // as soon as it exists (before the first window), so the presenter is set in time.
  void (*ensureLoaded)(void (*onApplication)(ui::Application&)) = nullptr;
  std::string (*state)(std::string_view key) = nullptr;
  void (*unload)() = nullptr;  // the module's unload steps (the application object goes)
};

int HostAttach(const VelorHostOptions* options, VelorHostModule* module, ModuleHooks hooks) noexcept;
// Drops the presenter and the runner; after the application object is gone.
void HostDetach() noexcept;

}  // namespace uiscript
