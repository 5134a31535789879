#pragma once
// The record dialog of one cost line of the title in F_Titulo_Pagar_Detalhe: amount, commitment
// (a ledger account under the unified chart), cost object, note and accounting history. The line's
// own rules are the title window's; this dialog checks what is typed and keeps the account's object.

#include <string>

#include "forms/C_DetailGrid2.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Custo : public forms::TF_DetailGrid2,
                                      public stored_forms::U_Titulo_Pagar_Detalhe_Custo::Members {
 public:
  TF_Titulo_Pagar_Detalhe_Custo(rtl::Component* owner, TF_Titulo_Pagar_Detalhe& titulo);
  ~TF_Titulo_Pagar_Detalhe_Custo() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe_Custo"; }

  // The host's configuration "plano_contas_unificado", read at each showing; 1: the unified chart.
  int plano_contas_unificado = 0;
  // Reads the ledger account of the commitment and keeps the line's cost object as it allows.
  void verifica_conta_contabil(double codigo_empenho);

  void FormShow(rtl::Component* Sender);
  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void B_GravaClick(rtl::Component* Sender);
  void b_objetoClick(rtl::Component* Sender);
  void b_empenhoClick(rtl::Component* Sender);
  void btn_historicoClick(rtl::Component* Sender);
  void DBEdit2Exit(rtl::Component* Sender);
  void DBEdit3Exit(rtl::Component* Sender);
  void DBEdit4Exit(rtl::Component* Sender);
  void DBEdit2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit3KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit4KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 private:
  data::Query& Linha() const;
  bool Unificado() const { return plano_contas_unificado == 1; }
  // The commitments the user may charge (the typed one only when codigo is given).
  std::string SqlEmpenhos(bool soCodigo) const;
  std::string SqlObjetos(bool soCodigo) const;
  std::string TextoContaContabil(bool pelaContaEmpenho);
  void Recusa(ui::WinControl* campo, const char* mensagem);
  TF_Titulo_Pagar_Detalhe& titulo_;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe_Custo> F_Titulo_Pagar_Detalhe_Custo;

}  // namespace payables
