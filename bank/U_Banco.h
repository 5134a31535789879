#pragma once
// The bank registry's list: the banks of VELOR_FIN.BANCO with their default account. Its record
// dialog F_BancoDetalhe, created with it, edits the list's current row; the layout and cheque
// windows hanging on that dialog bind to this list's DS_MainTable through F_Banco.

#include <string>

#include "forms/C_EntryGrid5.h"
#include "platform/data/DataTypes.h"
#include "platform/ui/data/Grid.h"
#include "bank/U_Banco.form.h"

namespace bank {

inline constexpr const char* kMsgInformeCodigoBanco = "Informe o número do banco!";
inline constexpr const char* kMsgInformeNomeBanco = "Informe o nome do banco!";
inline constexpr const char* kMsgBancoJaCadastrado = "O banco %1 já está cadastrado!";

class TF_BancoDetalhe;

class TF_Banco : public forms::TF_EntryGrid5, public stored_forms::U_Banco::Members {
 public:
  explicit TF_Banco(rtl::Component* owner);
  ~TF_Banco() override;
  std::string ClassName() const override { return "TF_Banco"; }

  TF_BancoDetalhe* F_BancoDetalhe = nullptr;

  void FormCreate(rtl::Component* Sender);
  void B_NovoClick(rtl::Component* Sender);
  void B_AlteraClick(rtl::Component* Sender);
  void B_ExcluiClick(rtl::Component* Sender);
  void B_LocalizaClick(rtl::Component* Sender);
  void B_PrintClick(rtl::Component* Sender);
  void DBGrid1TitleClick(ui::DBGridColumn& Column);
  void MainTableBeforePost(data::DataSet& DataSet);
  // A bank applied under a new number takes its bank-slip layout rows along, in the same
  // transaction: the layouts are found by the bank's number.
  void MainTableUpdateRecord(data::DataSet& DataSet, data::UpdateKind UpdateKind, data::UpdateAction& UpdateAction);

 private:
  void ConfereBanco(data::DataSet& DataSet);
};

// The registry the payment-modality window (and the host stand-in's test route) has open; null
// once it is gone.
extern rtl::Guarded<TF_Banco> F_Banco;

// Opens the registry as the payment-modality window does: a new list into F_Banco, shown modally
// and released afterwards (also when the showing fails). Nothing is read back.
void AbreCadastroBancos(rtl::Component* owner);

}  // namespace bank
