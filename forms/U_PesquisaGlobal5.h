#pragma once
// The shared search dialog TF_PesquisaGlobal5: created once when the module loads, owned by the module's
// application object. Only its stored name and caption so far; its search comes with the dialogs.

#include <string>

#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"

namespace forms {

class TF_PesquisaGlobal5 : public ui::Form {
 public:
  explicit TF_PesquisaGlobal5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal5"; }

 private:
  void BuildForm();
};

}  // namespace forms
