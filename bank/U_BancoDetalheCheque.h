#pragma once
// The cheque print layout of the bank open in the registry: a form's lines and width, and a drawn
// cheque whose items open the dialogs of their line and column. Nothing here saves: the values
// wait in F_Banco's row until the bank dialog saves the bank.

#include <array>
#include <string>

#include "forms/C_Form5.h"
#include "platform/data/DataSource.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "bank/U_BancoDetalheCheque.form.h"
#include "bank/U_BancoDetalheChequeValores.form.h"

namespace bank {

// One printed item of the cheque: its button, its dialog and the columns of its line and column.
struct ItemCheque {
  const char* botao;   // the cheque window's button
  const char* classe;  // the dialog's class
  const char* nome;    // the dialog's stored name
  const char* caption;
  const char* linha;
  const char* coluna;
};
extern const std::array<ItemCheque, 6> kItensCheque;

class TF_BancoDetalheCheque : public forms::TF_Single_Form5, public stored_forms::U_BancoDetalheCheque::Members {
 public:
  TF_BancoDetalheCheque(rtl::Component* owner, data::DataSource* banco);
  ~TF_BancoDetalheCheque() override;
  std::string ClassName() const override { return "TF_BancoDetalheCheque"; }

  void B_SairChequeClick(rtl::Component* Sender);
  void B_PosicaoClick(rtl::Component* Sender);

 private:
  data::DataSource* banco_;
};

// The dialogs of the six items: one family, each bound to its own pair of columns.
class TCF_BancoDetalheChequeValores : public ui::Form, public stored_forms::U_BancoDetalheChequeValores::Members {
 public:
  TCF_BancoDetalheChequeValores(rtl::Component* owner, data::DataSource* banco, const ItemCheque& item);
  std::string ClassName() const override { return "TCF_BancoDetalheChequeValores"; }

  void FormShow(rtl::Component* Sender);
  void B_OkClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);

 protected:
  const ItemCheque& item_;

};

// A member of the family: the item's own class (TF_BancoDetalheChequeValores, ...Extenso1, ...).
class TF_BancoDetalheChequeItem final : public TCF_BancoDetalheChequeValores {
 public:
  using TCF_BancoDetalheChequeValores::TCF_BancoDetalheChequeValores;
  std::string ClassName() const override { return item_.classe; }
};

extern rtl::Guarded<TF_BancoDetalheCheque> F_BancoDetalheCheque;

}  // namespace bank
