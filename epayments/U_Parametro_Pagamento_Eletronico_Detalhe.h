#pragma once
// A user of electronic payment and the user's five rights, edited on the parameter window's
// Q_Usuario_Pagamento.

#include <string>

#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "forms/C_DetailGrid2.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.form.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico;

inline constexpr const char* kMsgUsuarioVazio = "Informe o nome do usuário!";
inline constexpr const char* kMsgUsuarioNaoEConta =
    "O usuário %1 não é uma conta do banco de dados! Escolha-o na lista de usuários.";
inline constexpr const char* kMsgUsuarioCadastrado = "O usuário %1 já está cadastrado!";

class TF_Parametro_Pagamento_Eletronico_Detalhe : public forms::TF_DetailGrid2, public stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe::Members {
 public:
  // owner: the parameter window, whose DS_Usuario_Pagamento the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_Detalhe"; }

  void b_usuarioClick(rtl::Component* Sender);
  void EditKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

  // Before the row is posted: a new row's name, or a stored row's changed name, must be an account
  // the pick list offers, matched as the pick list matches a typed name (letter case aside), and is
  // stored as the pick list writes it; an account another row holds already, in whatever case, is
  // refused. A stored row keeping its name is saved as it is. A refusal tells the clerk, puts the
  // focus back on the name and stops the save with what was typed kept.
  void ConfereUsuario(data::DataSet& DataSet);

 private:
  TF_Parametro_Pagamento_Eletronico* janela_;
  TeclaPesquisa f3_;
};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

}  // namespace epayments
