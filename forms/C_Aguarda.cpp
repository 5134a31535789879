/*
 * Keeps the caller in a modal window while a timer polls the given condition, and ends with true,
 * with false when the person gives up, or with the error the condition raised.
 */
#include "forms/C_Aguarda.h"

#include "platform/ui/Application.h"

namespace forms {

TF_Aguarda::TF_Aguarda(rtl::Component* owner) : Form(owner) { stored_forms::C_Aguarda::Load(*this); }

void TF_Aguarda::T_EsperaTimer(rtl::Component*) {
  if (ModalResult() != ui::mrNone || !pronto) return;
  try {
    if (pronto()) SetModalResult(ui::mrOk);
  } catch (...) {
    // Kept for Aguarda to raise again once ShowModal has returned, instead of leaving the timer
    // handler.
    falha = std::current_exception();
    SetModalResult(ui::mrAbort);
  }
}

bool Aguarda(const std::string& texto, const std::function<bool()>& pronto) {
  if (pronto()) return true;
  auto* f = ui::CreateForm<TF_Aguarda>(ui::Application::Current());
  struct Libera {
    TF_Aguarda* f;
    ~Libera() { f->Free(); }
  } libera{f};
  f->L_Texto->SetCaption(texto);
  f->pronto = pronto;
  const ui::ModalResult r = f->ShowModal();
  f->T_Espera->SetEnabled(false);
  if (f->falha) std::rethrow_exception(f->falha);
  return r == ui::mrOk;
}

}  // namespace forms
