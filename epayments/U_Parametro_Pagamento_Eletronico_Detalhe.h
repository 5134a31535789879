#pragma once
// A user of electronic payment and the user's five rights, edited on the parameter window's
// Q_Usuario_Pagamento.

#include <string>

#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "forms/C_DetailGrid2.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico;

class TF_Parametro_Pagamento_Eletronico_Detalhe : public forms::TF_DetailGrid2 {
 public:
  // owner: the parameter window, whose DS_Usuario_Pagamento the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_Detalhe(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_Detalhe"; }

  ui::DBEdit* DBEdit1;
  ui::SpeedButton* b_usuario;
  ui::GroupBox* GroupBox1;
  ui::DBCheckBox* DBCheckBox1;
  ui::DBCheckBox* DBCheckBox2;
  ui::DBCheckBox* DBCheckBox3;
  ui::DBCheckBox* DBCheckBox4;
  ui::DBCheckBox* DBCheckBox5;

  void b_usuarioClick(rtl::Component* Sender);
  void EditKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 protected:
  static const ui::Bindings& Ligacoes();

 private:
  TF_Parametro_Pagamento_Eletronico* janela_;
  TeclaPesquisa f3_;
};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe> F_Parametro_Pagamento_Eletronico_Detalhe;

}  // namespace epayments
