#pragma once
// An INSS payment code, edited on the parameter window's Q_ParametroPagamentoINSS.

#include <string>

#include "platform/data/DataSet.h"

#include "forms/C_DetailGrid2.h"
#include "platform/ui/data/DBControls.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.form.h"

namespace epayments {

// %1: the code as typed.
inline constexpr const char* kMsgCodigoINSSNumerico =
    "O código de pagamento do INSS deve ser numérico (informado: \"%1\")!";
inline constexpr const char* kMsgCodigoINSSAPartirDeUm =
    "O código de pagamento do INSS deve ser um número a partir de 1 (informado: \"%1\")!";
inline constexpr const char* kMsgCodigoINSSCadastrado = "O código de pagamento do INSS %1 já está cadastrado!";
inline constexpr const char* kMsgDescricaoINSS = "Informe a descrição do código de pagamento do INSS!";

class TF_Parametro_Pagamento_Eletronico_INSS : public forms::TF_DetailGrid2, public stored_forms::U_Parametro_Pagamento_Eletronico_INSS::Members {
 public:
  // owner: the parameter window, whose DS_ParametroPagamentoINSS the controls edit.
  explicit TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico_INSS"; }

  // Before the row is posted: a whole number from 1 that no other row has, stored as its digits
  // without leading zeros or separators, and a description; else the clerk is told, put back on the
  // edit at fault and the save stops with the typed values kept.
  void ConfereCodigo(data::DataSet& DataSet);

};

extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

}  // namespace epayments
