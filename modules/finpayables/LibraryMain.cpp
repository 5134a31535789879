// The finpayables module: the frame's exports and the DDA window's entry point.

#include <cstring>

#include "bank/U_Banco.h"
#include "dda/U_IntegracaoDDA.h"
#include "frame/U_Library.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/ui/Application.h"

namespace {

// The windows the host stand-in's test route opens by their stored names.
int JanelaDeTeste(const char* nome, int modal) {
  ui::Application* app = ui::Application::Current();
  if (!nome || !app) return -1;
  if (std::strcmp(nome, "F_Banco") == 0) {
    // As the payment-modality window opens it.
    if (modal) {
      bank::AbreCadastroBancos(app);
    } else {
      bank::F_Banco = ui::CreateForm<bank::TF_Banco>(app);
      bank::F_Banco->Show();
    }
    return 0;
  }
  if (std::strcmp(nome, "F_Titulo_Pagar") != 0) return -1;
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
