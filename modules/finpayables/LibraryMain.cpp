// The finpayables module: the frame's exports and the DDA window's entry point.

#include <cstring>

#include "dda/U_IntegracaoDDA.h"
#include "frame/U_Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/ui/Application.h"

namespace {

// The windows the host stand-in's test route opens by their stored names.
int JanelaDeTeste(const char* nome, int modal) {
  if (!nome || std::strcmp(nome, "F_Titulo_Pagar") != 0) return -1;
  ui::Application* app = ui::Application::Current();
  if (!app) return -1;
  auto* f = ui::CreateForm<payables::TF_Titulo_Pagar>(app);
  payables::F_Titulo_Pagar = f;
  if (modal) {
    f->ShowModal();
    f->Release();
  } else {
    f->Show();
  }
  return 0;
}

}  // namespace

#define VELOR_TEST_WINDOWS JanelaDeTeste
#include "modules/FrameExports.h"

extern "C" VELOR_EXPORT void Ex_F_IntegracaoDDA(void* Reservado, int Modal) {
  dda::Ex_F_IntegracaoDDA(Reservado, Modal);
}
