#pragma once
// Copies the bank-slip layout rows of the bank open in the registry to another registered bank,
// the kinds ticked (barcode, typed line), replacing the destination's rows of those kinds, all in
// one transaction.

#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/StdControls.h"
#include "bank/U_BancoCopiaConfigBoleto.form.h"

namespace bank {

inline constexpr const char* kMsgCopiaMesmoBanco = "Não é permitido fazer a copia para o mesmo banco!";
inline constexpr const char* kMsgDestinoNaoCadastrado = "Banco Destino não cadastrado! Por favor, verifique!";
inline constexpr const char* kMsgNenhumTipo =
    "Nenhum tipo de origem marcado para copiar! Marque Código de Barras ou Linha Digitável.";
inline constexpr const char* kMsgOrigemSemCodigoBarras =
    "O Banco Origem não possui configurações para Código de Barras! Deseja continuar mesmo assim?";
inline constexpr const char* kMsgOrigemSemLinhaDigitavel =
    "O Banco Origem não possui configurações para Linha Digitável! Deseja continuar mesmo assim?";
inline constexpr const char* kMsgDestinoComConfiguracoes =
    "O Banco Destino já possui configurações! Deseja regravá-las?";
inline constexpr const char* kMsgCopiaEfetuada = "Copia Efetuada!";
// Rows of the source that the registry would refuse are left: named after the success, or the
// copy stops when no row is left to copy.
inline constexpr const char* kMsgLinhasDeixadas = "Não foram copiadas as linhas que o cadastro recusaria: ";
inline constexpr const char* kMsgNadaCopiavel =
    "Nenhuma linha do Banco Origem pode ser copiada: o cadastro recusaria todas elas! Corrija-as no Banco Origem: ";

class TF_BancoCopiaConfigBoleto : public ui::Form, public stored_forms::U_BancoCopiaConfigBoleto::Members {
 public:
  TF_BancoCopiaConfigBoleto(rtl::Component* owner, int64_t bancoOrigem, const std::string& nomeOrigem);
  ~TF_BancoCopiaConfigBoleto() override;
  std::string ClassName() const override { return "TF_BancoCopiaConfigBoleto"; }

  void FormShow(rtl::Component* Sender);
  void B_OkClick(rtl::Component* Sender);
  void B_CancelClick(rtl::Component* Sender);
  void NumEdit1Exit(rtl::Component* Sender);
  void NumEdit1KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void b_bancoClick(rtl::Component* Sender);

 private:
  [[noreturn]] void Para(const char* mensagem, ui::MsgDlgType tipo);
  int64_t Destino();
  int64_t origem_;
};

extern rtl::Guarded<TF_BancoCopiaConfigBoleto> F_BancoCopiaConfigBoleto;

}  // namespace bank
