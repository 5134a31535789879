#pragma once
// The bank's slip print procedure: "&Ok" posts the name into F_Banco's cached row and leaves the
// bank in edit; the bank dialog saves it.

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "bank/U_BancoNomeProcedureBoleto.form.h"

namespace bank {

class TF_Banco;

class TF_BancoNomeProcedureBoleto : public ui::Form, public stored_forms::U_BancoNomeProcedureBoleto::Members {
 public:
  TF_BancoNomeProcedureBoleto(rtl::Component* owner, TF_Banco& banco);
  ~TF_BancoNomeProcedureBoleto() override;
  std::string ClassName() const override { return "TF_BancoNomeProcedureBoleto"; }

  void B_OkClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);

 private:
  TF_Banco& banco_;
};

extern rtl::Guarded<TF_BancoNomeProcedureBoleto> F_BancoNomeProcedureBoleto;

}  // namespace bank
