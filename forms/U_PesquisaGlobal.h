#pragma once
// The shared search dialog TF_PesquisaGlobal: created once when the module loads, owned by the module's
// application object. Only its stored name and caption so far; its search comes with the dialogs.

#include <string>

#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"

namespace forms {

class TF_PesquisaGlobal : public ui::Form {
 public:
  explicit TF_PesquisaGlobal(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal"; }

 private:
  void BuildForm();
};

}  // namespace forms
