#pragma once
// The start-up and shutdown of a module and its frame entry points. Each module runs InitLibrary
// once when it is loaded (an explicit, ordered start-up instead of static initialisers, whose order
// across units is unspecified) and UnloadLibrary when it is unloaded; between them the host calls
// DBSync once, any entry points, then LibExit.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"
#include "platform/data/HostHandle.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace frame {

// The shared objects of the module (F_Erro is declared with its dialog, DataModule_Library with its
// unit). Null once gone.
extern rtl::Guarded<forms::TF_PesquisaGlobal> F_PesquisaGlobal;
extern rtl::Guarded<forms::TF_PesquisaGlobal2> F_PesquisaGlobal2;
extern rtl::Guarded<forms::TF_PesquisaGlobal5> F_PesquisaGlobal5;
extern rtl::Guarded<forms::TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

// Load: the units' own initializations (in link order: contract registrations, mapping lists),
// the grid pack's start, the application object with the six shared objects in order, and the
// short date format. onApplication hears of the application object before the first window exists
// (the host's presenter is set there). Raises when the module is loaded already.
void InitLibrary(const std::vector<std::function<void()>>& unitInitializations = {},
                 const std::function<void(ui::Application&)>& onApplication = nullptr);
// Unload: the application object goes with every window it still owns (F_PesquisaGlobal5Report,
// modeless windows). Never raises.
void UnloadLibrary() noexcept;
bool LibraryLoaded();

// Binds Database1 to the host's handle and takes the session's "*BDE*" parameters and language.
// Errors reach the host as exceptions.
void DBSync(void* Reservado, VelorHostDb* Handle, void* Reservado2);
// Frees the search dialogs 1, 2 and 5, the error dialog and the data module, in that order, and
// clears their variables; F_PesquisaGlobal5Report goes with the application object.
void LibExit();

// Shows a window that an entry point created. Modal: refused with a warning when the server's
// clock differs from the local one by more than three hours; freed in every case before it
// returns, also when the server's clock cannot be read (the error then goes on to the caller).
// Modeless: shown, and left to the application object.
void ExibeFormulario(ui::Form* Form, bool Modal);

// Names a window that entry points create anew on each call: its stored name, or, while another
// window of its owner holds that name (an earlier modeless one), the name followed by "_1", "_2", ...
// as the original platform names a further instance.
void NomeiaJanela(ui::Form& janela, const std::string& nome);

inline constexpr const char* kMsgRelogio = "Data/hora do servidor é muito diferente do computador local.";
// The largest difference the clock check lets pass, in milliseconds (0.125 day).
inline constexpr int64_t kToleranciaRelogioMs = 3LL * 60 * 60 * 1000;
// Whether the two clocks differ by more than kToleranciaRelogioMs, compared in whole milliseconds.
bool RelogioDivergente(rtl::TDateTime servidor, rtl::TDateTime local);

// The language the parameter list names: "LANGUAGE" as a whole number from 1 to 3, else 1.
int IdiomaDosParametros(const rtl::StringList& params);

// The module's state for the host's tests (see VelorHostModule::state).
std::string EstadoDoModulo(std::string_view chave);

}  // namespace frame
