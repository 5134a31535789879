#pragma once
// The electronic-payment parameters of one bank account, edited on the parameter window's
// Q_Parametro: the bank, the account and the three codes with their look-ups and descriptions,
// the folders, the communication code and the three flags.

#include <string>

#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "forms/C_DetailGrid2.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe_Banco.form.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico;

// %1 the box's caption, %2 its text.
inline constexpr const char* kMsgCodigoNaoEncontrado =
    "O valor \"%2\" do campo \"%1\" não foi encontrado! Escolha-o na lista.";
// %1 the account's number, %2 the bank, as typed.
inline constexpr const char* kMsgContaCadastrada = "A \"Conta Corrente\" %1 do \"Banco\" %2 já está cadastrada!";

class TF_Parametro_Pagamento_Eletronico_Detalhe_Banco : public forms::TF_DetailGrid2, public stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe_Banco::Members {
 public:
  // owner: the parameter window, whose DS_Parametro the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_Detalhe_Banco(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_Detalhe_Banco"; }

  void FormShowBanco(rtl::Component* Sender);
  void SpeedButton1Click(rtl::Component* Sender);
  void SpeedButton2Click(rtl::Component* Sender);
  void b_tipo_baixaClick(rtl::Component* Sender);
  void b_historicoClick(rtl::Component* Sender);
  void b_especieClick(rtl::Component* Sender);
  void DBEdit2Exit(rtl::Component* Sender);
  void DBEdit3Exit(rtl::Component* Sender);
  void DBEdit5Exit(rtl::Component* Sender);
  void DBEdit6Exit(rtl::Component* Sender);
  void DBEdit7Exit(rtl::Component* Sender);
  void DBCheckBox1Click(rtl::Component* Sender);
  void EditKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

  // Before the row is posted: every code the row takes anew (a new row, or a value changed from the
  // stored one) is one its pick list holds, the account one of the row's bank that no other row
  // has; else the clerk is told the box and the value typed, put back on that box, and the save
  // stops with it kept. An empty box is the database's to refuse as required.
  void ConfereCodigos(data::DataSet& DataSet);

  // "Permite Títulos Vencidos" only while "Filtrar Data Pagamento" is unticked; disabling it clears
  // the row's flag, so a row shown here never keeps both.
  void AjustaTitulosVencidos();

 protected:

 private:
  data::DataSet* Parametro() const;
  // A look-up's chosen value into the field, then the edit's exit step.
  void Escolhe(ui::DBEdit& edit, const char* campo, const rtl::Variant& valor, void (TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::*saida)(rtl::Component*));
  // The description of a code: one column of the table's row, Null without one.
  void Descreve(const char* tabela, const char* coluna, const char* chave, const rtl::Variant& codigo,
                const char* campo);

  // The account of the row's number under the row's bank into NOME_CONTA and
  // SEQUENCIAL_CONTA_CORRENTE; both Null without one. Whether there is one.
  bool ProcuraConta(data::DataSet& d);

  TF_Parametro_Pagamento_Eletronico* janela_;
  TeclaPesquisa f3_;
};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe_Banco> F_Parametro_Pagamento_Eletronico_Detalhe_Banco;

}  // namespace epayments
