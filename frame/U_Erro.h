#pragma once
// The dialog that shows every unhandled error of the module: the host's error package turns the
// error's text into the message shown, and the raw text (a server error's own words, when the layer
// put its message in their place) stays at hand as technical information. An error of
// the host's online accounting ("CTB_ONLINE") opens the list of accounting inconsistencies instead.
// Install Translate as the application's exception handler:
//   app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };

#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "frame/U_Erro.form.h"

namespace frame {

class TF_Erro : public ui::Form, public stored_forms::U_Erro::Members {
 public:
  explicit TF_Erro(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Erro"; }

  // The exception handler. Never raises: when the host's error package or the accounting clean-up
  // fails, the dialog shows the raw text. An error that arrives while the dialog is up is shown in
  // a plain error message instead of re-entering it.
  void Translate(rtl::Component* Sender, const rtl::Exception& E) noexcept;
  void SpeedButton1Click(rtl::Component* Sender);
  void Copiarinformaestcnicas1Click(rtl::Component* Sender);

  const std::string& MensagemTecnica() const { return sMensagemTecnica; }
  // The clipboard text of the technical information: five CRLF-ended lines for a one-line message.
  std::string InformacoesTecnicas() const;

 private:
  void MostraErro(const std::string& texto, const std::string& tecnica);
  void TrataContabilizacao(const std::string& texto, const std::string& tecnica);

  std::string sMensagemTecnica;
  bool mostrando_ = false;
};

// The module's error dialog: created at load, freed by LibExit.
extern rtl::Guarded<TF_Erro> F_Erro;

}  // namespace frame
