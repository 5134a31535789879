#pragma once
// The shared search dialog TF_PesquisaGlobal2: created once when the module loads, owned by the
// module's application object and reused by every lookup. The caller's statement is wrapped and
// narrowed by one condition; the search text and the options stay from one use to the next.

#include <string>

#include "forms/C_PesquisaGlobalComum.h"
#include "platform/rtl/Component.h"
#include "forms/C_PesquisaGlobal2.form.h"

namespace forms {

class TF_PesquisaGlobal2 : public TF_PesquisaPainel, public stored_forms::C_PesquisaGlobal2::Members {
 public:
  explicit TF_PesquisaGlobal2(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal2"; }

  // The value of column ResultField (from 1) of the chosen row; Null when the user cancels.
  rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
  void FormShow(rtl::Component* Sender);

 protected:
  void MostraBotaoPesquisa(bool visivel) override {
    Pesquisar1->SetEnabled(visivel);
    B_Pesquisa->SetVisible(visivel);
  }

};

}  // namespace forms
