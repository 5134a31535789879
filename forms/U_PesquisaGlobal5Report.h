#pragma once
// The shared search dialog TF_PesquisaGlobal5Report: created once when the module loads, owned by the module's
// application object. Only its stored name and caption so far; its search comes with the dialogs.

#include <string>

#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"

namespace forms {

class TF_PesquisaGlobal5Report : public ui::Form {
 public:
  explicit TF_PesquisaGlobal5Report(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal5Report"; }

 private:
  void BuildForm();
};

}  // namespace forms
