#pragma once
// A bank's record dialog: edits F_Banco's current row, keeps the bank's bank-slip layout rows in its
// grid (row dialog F_BancoConfigBoleto, created with it) and opens the cheque layout, the slip
// print-procedure and the layout copy dialogs. Before a layout row, the cheque layout or the
// procedure is touched, a bank being edited is saved, so they always hang on a stored bank.

#include <string>

#include "forms/C_DetailGrid5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "bank/U_BancoDetalhe.form.h"

namespace bank {

class TF_Banco;
class TF_BancoConfigBoleto;

class TF_BancoDetalhe : public forms::TF_DetailGrid5, public stored_forms::U_BancoDetalhe::Members {
 public:
  TF_BancoDetalhe(rtl::Component* owner, TF_Banco& banco);
  ~TF_BancoDetalhe() override;
  std::string ClassName() const override { return "TF_BancoDetalhe"; }

  TF_Banco& Banco() const { return banco_; }

  // The layout grid again, on the bank code it was opened with.
  void ReabreConfigBoleto();
  // The bank's number as a number; 0 while it is empty.
  int64_t CodigoBanco() const;

  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);
  void FormDestroy(rtl::Component* Sender);
  void DBEdit4Exit(rtl::Component* Sender);
  void DBEdit4KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void b_contaClick(rtl::Component* Sender);
  void B_AdicionaClick(rtl::Component* Sender);
  void B_ModificaClick(rtl::Component* Sender);
  void B_ExcluiClick(rtl::Component* Sender);
  void B_CopiaClick(rtl::Component* Sender);
  void B_ChequeClick(rtl::Component* Sender);
  void B_BoletoClick(rtl::Component* Sender);
  void DBGrid1TitleClick(ui::DBGridColumn& Column);
  void Q_Config_BoletoAfterInsert(data::DataSet& DataSet);
  void Q_Config_BoletoBeforePost(data::DataSet& DataSet);

 protected:

 private:
  // A bank being edited or inserted is saved and put back into edit; one in browse is left alone.
  void GravaBancoAntesDeSubJanela();
  void AbreConfigBoleto(int64_t banco);

  TF_Banco& banco_;
  int64_t bancoDaGrade_ = 0;
};

extern rtl::Guarded<TF_BancoDetalhe> F_BancoDetalhe;

}  // namespace bank
