#pragma once
// The record dialog of one occurrence of the title in F_Titulo_Pagar_Detalhe: the type decides
// whether a complement is asked and of which kind; the history row's rules are the title window's.

#include <optional>
#include <string>
#include <string_view>

#include "forms/C_DetailGrid2.h"
#include "platform/rtl/Currency.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// "Operação não permitida! Usuário: "user", não tem permissão na oocorrencia a pagar: "type".  ..."
std::string MensagemOcorrenciaNaoPermitida(const std::string& usuario, const std::string& descricao);

// A number complement as the amount edits read it, with the session's separators: an optional
// sign, the whole part plain or in groups of three ("1.500"), up to four decimals ("1.500,00",
// "1,5"), blanks around; nothing else. The one reader of the entry, the rebate and the receipts.
std::optional<rtl::Currency> ComplementoNumerico(std::string_view texto);
// The same form as a regular expression that the server's REGEXP_LIKE and std::regex read alike,
// for the statements that read complements themselves.
std::string PadraoComplementoNumerico();

// The refusal of a complement that does not fit its type's kind ("N" a number the reader takes, "D"
// a real date), empty when it fits or the kind asks nothing of its form.
std::string RecusaDoComplemento(std::string_view tipoComplemento, std::string_view descricao,
                                std::string_view complemento);

// The refusal of a number complement that adds to the title's rebate: not above zero, finer than a
// cent, or making the rebate (outras: what the title's other occurrences add) exceed the title's
// value; empty when it may be saved.
std::string RecusaDoAbatimento(std::string_view descricao, rtl::Currency complemento, rtl::Currency outras,
                               rtl::Currency valorTitulo);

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
