// The finpayables module: the frame's exports, the DDA window's entry point and the payment-modality
// window behind the payable title's payment data.

#include <cstdio>
#include <cstring>

#include "bank/U_Banco.h"
#include "dda/U_IntegracaoDDA.h"
#include "frame/U_Library.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_VELOR.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"

namespace {

// The similarity search as the DDA window opens it, for the session parameters FORNECEDORES (the
// supplier group, codes apart by commas), EMPRESA, VALOR and MARGEM (numbers with a point).
int PesquisaSimilaridadeDeTeste(ui::Application* app) {
  const rtl::StringList& p = frame::DataModule_Library->Database1->Params();
  auto numero = [&](const char* nome) {
    return rtl::Currency::ParseCanonical(rtl::Trim(p.Value(nome))).value_or(rtl::Currency());
  };
  frame::LimpaClausulaIn(10);
  for (const std::string& codigo : rtl::Split(p.Value("FORNECEDORES"), ',')) {
    int64_t n = 0;
    if (rtl::TryStrToInt(rtl::Trim(codigo), n)) frame::InsereClausulaIn(10, rtl::Variant(static_cast<int32_t>(n)));
  }
  const rtl::Variant chave =
      payables::PesquisaTituloComSimilaridade(app, rtl::Variant(numero("EMPRESA").ToDouble()), numero("VALOR"), numero("MARGEM"));
  // What the DDA window would link, for the script's caller to read.
  std::printf("F_PesquisaTitulosComSimilaridade.Result %s\n", chave.IsNull() ? "Null" : chave.AsString().c_str());
  std::fflush(stdout);
  return 0;
}

// The windows the host stand-in's test route opens by their stored names.
int JanelaDeTeste(const char* nome, int modal) {
  ui::Application* app = ui::Application::Current();
  if (!nome || !app) return -1;
  if (std::strcmp(nome, "F_PesquisaTitulosComSimilaridade") == 0) return PesquisaSimilaridadeDeTeste(app);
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

#define VELOR_WINDOW_ENTRIES "Ex_F_IntegracaoDDA"
#define VELOR_TEST_WINDOWS JanelaDeTeste
// The title window's payment-data buttons open the payment-modality window.
#define VELOR_UNIT_INITS , &modality::RegistraJanela
#include "modules/FrameExports.h"

extern "C" VELOR_EXPORT void Ex_F_IntegracaoDDA(void* Reservado, int Modal) {
  dda::Ex_F_IntegracaoDDA(Reservado, Modal);
}
