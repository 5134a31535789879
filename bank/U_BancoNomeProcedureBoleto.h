#pragma once
// The bank's slip print procedure: "&Ok" posts the name into F_Banco's cached row and leaves the
// bank in edit; the bank dialog saves it.

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/forms/StoredForm.h"

namespace bank {

class TF_Banco;

class TF_BancoNomeProcedureBoleto : public ui::Form {
 public:
  TF_BancoNomeProcedureBoleto(rtl::Component* owner, TF_Banco& banco);
  ~TF_BancoNomeProcedureBoleto() override;
  std::string ClassName() const override { return "TF_BancoNomeProcedureBoleto"; }

  ui::DBEdit* DBEdit1;
  ui::SpeedButton* B_Ok;
  ui::SpeedButton* B_Cancela;

  void B_OkClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);

 private:
  static const ui::Bindings& Ligacoes();
  TF_Banco& banco_;
};

extern rtl::Guarded<TF_BancoNomeProcedureBoleto> F_BancoNomeProcedureBoleto;

}  // namespace bank
