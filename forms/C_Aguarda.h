#pragma once
// A wait a person can give up: the window tells what it waits for and offers "Cancela"; its timer
// asks whether the wait is over and closes it when it is.

#include <exception>
#include <functional>
#include <string>

#include "forms/C_Aguarda.form.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"

namespace forms {

class TF_Aguarda : public ui::Form, public stored_forms::C_Aguarda::Members {
 public:
  explicit TF_Aguarda(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Aguarda"; }
  void T_EsperaTimer(rtl::Component* Sender);

  std::function<bool()> pronto;
  std::exception_ptr falha;  // what asking raised; the wait ends with it
};

// Shows `texto` until `pronto` gives true (asked at once, then at each tick of the window's timer):
// true then; false when the person gave up first. What `pronto` raises ends the wait and is raised.
bool Aguarda(const std::string& texto, const std::function<bool()>& pronto);

}  // namespace forms
