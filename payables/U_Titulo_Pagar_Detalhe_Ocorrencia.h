#pragma once
// The record dialog of one occurrence of the title in F_Titulo_Pagar_Detalhe: the type decides
// whether a complement is asked and of which kind; the history row's rules are the title window's.

#include <string>

#include "forms/C_DetailGrid2.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// "Operação não permitida! Usuário: "user", não tem permissão na oocorrencia a pagar: "type".  ..."
std::string MensagemOcorrenciaNaoPermitida(const std::string& usuario, const std::string& descricao);

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public forms::TF_DetailGrid2,
                                           public stored_forms::U_Titulo_Pagar_Detalhe_Ocorrencia::Members {
 public:
  TF_Titulo_Pagar_Detalhe_Ocorrencia(rtl::Component* owner, TF_Titulo_Pagar_Detalhe& titulo);
  ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe_Ocorrencia"; }

  void FormShow(rtl::Component* Sender);
  void B_NovoClick(rtl::Component* Sender);
  void b_ocorrenciaClick(rtl::Component* Sender);
  void DBEdit1Exit(rtl::Component* Sender);
  void DBEdit1KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void ZivudiMaskEdit1Change(rtl::Component* Sender);

 private:
  void Complemento(const std::string& texto, bool habilita, ui::Color cor);
  TF_Titulo_Pagar_Detalhe& titulo_;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe_Ocorrencia> F_Titulo_Pagar_Detalhe_Ocorrencia;

}  // namespace payables
