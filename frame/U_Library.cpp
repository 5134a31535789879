/*
 * Loads a module, attaches it to the host's database handle, shows its windows and takes it down
 * again. gApplication owns the shared windows and the data module; the guarded variables only
 * point at them and turn null when they go. InitLibrary has to run before DBSync, which supplies
 * the connection ExibeFormulario needs to read the server's clock. After LibExit the data module
 * is gone and DBSync raises, but the application object stays until UnloadLibrary.
 */
#include "frame/U_Library.h"

#include <cstdio>
#include <memory>

#include "frame/U_VELOR.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace frame {

rtl::Guarded<forms::TF_PesquisaGlobal> F_PesquisaGlobal;
rtl::Guarded<forms::TF_PesquisaGlobal2> F_PesquisaGlobal2;
rtl::Guarded<forms::TF_PesquisaGlobal5> F_PesquisaGlobal5;
rtl::Guarded<forms::TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

// Set by InitLibrary and cleared by UnloadLibrary; LibraryLoaded and the check against a second
// load go by it alone.
std::unique_ptr<ui::Application> gApplication;

template <class T>
void LiberaEAnula(rtl::Guarded<T>& var) {
  // The variable is cleared before the object is freed, so code that runs during the destruction
  // finds null instead of a half-destroyed object.
  T* p = var.get();
  var.reset();
  if (p) ui::FreeComponent(p);
}

TDataModule_Library& DataModule() {
  if (!DataModule_Library) throw rtl::EDatabaseError("O módulo não está carregado ou já foi encerrado (LibExit).");
  return *DataModule_Library;
}

// The local clock at the server clock's resolution (whole seconds), read together with the server's
// so that both stand for the same moment: a read that straddles a second boundary is repeated.
void LeRelogios(rtl::TDateTime& servidor, rtl::TDateTime& local) {
  // At most three reads are made (tentativa 0, 1 and 2). The last one is accepted even when the
  // second changed meanwhile, so a slow server cannot keep the loop going.
  for (int tentativa = 0;; ++tentativa) {
    const int64_t antes = rtl::DateTimeToMsecs(rtl::Now()) / 1000;
    servidor = RetornaDataHoraServidor();
    const int64_t depois = rtl::DateTimeToMsecs(rtl::Now()) / 1000;
    if (antes == depois || tentativa == 2) {
      local = rtl::MsecsToDateTime(depois * 1000);
      return;
    }
  }
}

}  // namespace

bool LibraryLoaded() { return gApplication != nullptr; }

void InitLibrary(const std::vector<std::function<void()>>& unitInitializations,
                 const std::function<void(ui::Application&)>& onApplication) {
  if (gApplication) throw rtl::Exception("O módulo já foi carregado.");
  for (const auto& init : unitInitializations)
    if (init) init();
  // The grid pack of this platform keeps no global state that needs a start.
  gApplication = std::make_unique<ui::Application>();
  ui::Application& app = *gApplication;
  if (onApplication) onApplication(app);
  app.CreateForm(F_PesquisaGlobal);
  app.CreateForm(F_PesquisaGlobal2);
  app.CreateForm(F_PesquisaGlobal5);
  app.CreateForm(F_PesquisaGlobal5Report);
  app.CreateForm(F_Erro);
  DataModule_Library = new TDataModule_Library(&app);
  rtl::Formats().ShortDateFormat = "dd/mm/yyyy";
}

void UnloadLibrary() noexcept {
  try {
    gApplication.reset();
  } catch (...) {
    ui::ReportUnhandled(std::current_exception());
  }
}

int IdiomaDosParametros(const rtl::StringList& params) {
  // Blanks around the number are accepted: " 2 " gives 2, while "0", "4", "abc" or a missing entry
  // give 1.
  int64_t idioma = 0;
  if (params.IndexOfName("LANGUAGE") < 0 || !rtl::TryStrToInt(rtl::Trim(params.Value("LANGUAGE")), idioma))
    return 1;
  return idioma >= 1 && idioma <= 3 ? static_cast<int>(idioma) : 1;
}

void DBSync(void*, VelorHostDb* Handle, void*) {
  // Fetched first, so a call after LibExit raises before the handler or the handle is touched.
  TDataModule_Library& dm = DataModule();
  // This platform's application object needs no window of its own for its dialogs.
  ui::App().OnException = [](rtl::Component* sender, const rtl::Exception& e) {
    // F_Erro is tested when an error occurs, not when the handler is set, because LibExit frees
    // the dialog while the application object lives on.
    if (F_Erro) F_Erro->Translate(sender, e);
    else ui::App().ShowException(e);
  };
  data::Database& db = *dm.Database1;
  db.CloseDataSets();
  db.Close();
  // The handle is attached a first time only so that RetornaParametrosBDE can run its queries. It
  // is then detached, the parameters are set, and it is attached again, so that whatever runs on
  // connecting can already read entries such as "DEFAULT COMPANY".
  db.SetHandle(Handle);
  const std::string linhas = RetornaParametrosBDE();
  db.SetHandle(nullptr);
  db.SetParams(rtl::StringList(linhas));
  db.SetHandle(Handle);
  dm.siLangDispatcher_Main->SetActiveLanguage(IdiomaDosParametros(db.Params()));
}

void LibExit() {
  // A second call does nothing, since LiberaEAnula skips a variable that is already null.
  LiberaEAnula(F_PesquisaGlobal);
  LiberaEAnula(F_PesquisaGlobal2);
  LiberaEAnula(F_PesquisaGlobal5);
  LiberaEAnula(F_Erro);
  LiberaEAnula(DataModule_Library);
  // The grid pack of this platform needs no finalisation before the module unloads.
}

void NomeiaJanela(ui::Form& janela, const std::string& nome) {
  rtl::Component* dono = janela.Owner();
  std::string livre = nome;
  // With "F_X" and "F_X_1" taken by other windows, the passes try "F_X", "F_X_1" and then "F_X_2",
  // which is free. Finding the window itself under the name also ends the search, and a window
  // without an owner takes the name unchanged.
  for (int n = 1; dono; ++n) {
    rtl::Component* outro = dono->FindComponent(livre);
    if (!outro || outro == &janela) break;
    livre = nome + "_" + std::to_string(n);
  }
  janela.SetName(livre);
}

bool RelogioDivergente(rtl::TDateTime servidor, rtl::TDateTime local) {
  const int64_t s = rtl::DateTimeToMsecs(servidor);
  const int64_t l = rtl::DateTimeToMsecs(local);
  // A difference of exactly three hours passes: with the server at 12:00:00, a local 09:00:00 is
  // accepted and 08:59:59 is not.
  return l < s - kToleranciaRelogioMs || l > s + kToleranciaRelogioMs;
}

void ExibeFormulario(ui::Form* Form, bool Modal) {
  rtl::Guarded<ui::Form> janela(Form);
  // A modal window is freed whatever happens; a modeless one only when it never got shown.
  struct Libera {
    rtl::Guarded<ui::Form>& janela;
    bool ativo = true;
    ~Libera() {
      if (ativo && janela) LiberaEAnula(janela);
    }
  } libera{janela};
  rtl::TDateTime servidor = 0, local = 0;
  LeRelogios(servidor, local);
  // The window may have been freed while the server was being asked; the guard is null then and
  // nothing is left to show.
  if (!janela) return;
  if (Modal) {
    if (RelogioDivergente(servidor, local))
      ui::MessageDlg(kMsgRelogio, ui::MsgDlgType::Warning, ui::mbOK);
    else
      janela->ShowModal();
    return;
  }
  // Cleared before Show, so that leaving this function does not free a window that stays open.
  libera.ativo = false;
  janela->Show();
}

std::string EstadoDoModulo(std::string_view chave) {
  auto endereco = [](const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return std::string(buf);
  };
  if (chave == "language")
    return DataModule_Library ? std::to_string(DataModule_Library->siLangDispatcher_Main->ActiveLanguage()) : "";
  if (chave == "short_date_format") return rtl::Formats().ShortDateFormat;
  if (chave == "format_settings") return endereco(&rtl::Formats());
  if (chave == "application") return endereco(ui::Application::Current());
  if (chave == "bound") return DataModule_Library && DataModule_Library->Database1->Handle() ? "1" : "0";
  if (chave == "params" || chave.substr(0, 6) == "param:") {
    if (!DataModule_Library) return "";
    const rtl::StringList& p = DataModule_Library->Database1->Params();
    if (chave == "params") {
      std::string nomes;
      for (int i = 0; i < p.Count(); ++i) nomes += (i ? "," : "") + p.Name(i);
      return nomes;
    }
    const std::string nome(chave.substr(6));
    // The password's value is withheld and reads like a missing entry, although "params" still
    // lists its name.
    if (rtl::SameText(nome, "PASSWORD")) return "";
    return p.IndexOfName(nome) < 0 ? "" : p.Value(nome);
  }
  if (chave == "forms") {
    std::string nomes;
    if (ui::Application::Current())
      for (int i = 0; i < ui::Screen().FormCount(); ++i) nomes += (i ? "," : "") + ui::Screen().Forms(i)->Name();
    return nomes;
  }
  if (chave.substr(0, 6) == "alive:") {
    const std::string nome(chave.substr(6));
    const rtl::Component* c = nullptr;
    if (rtl::SameText(nome, "F_PesquisaGlobal")) c = F_PesquisaGlobal.get();
    else if (rtl::SameText(nome, "F_PesquisaGlobal2")) c = F_PesquisaGlobal2.get();
    else if (rtl::SameText(nome, "F_PesquisaGlobal5")) c = F_PesquisaGlobal5.get();
    else if (rtl::SameText(nome, "F_PesquisaGlobal5Report")) c = F_PesquisaGlobal5Report.get();
    else if (rtl::SameText(nome, "F_Erro")) c = F_Erro.get();
    else if (rtl::SameText(nome, "DataModule_Library")) c = DataModule_Library.get();
    // A name that is not in the list above gives "0", just like an object that has been freed.
    return c ? "1" : "0";
  }
  return "";
}

}  // namespace frame
