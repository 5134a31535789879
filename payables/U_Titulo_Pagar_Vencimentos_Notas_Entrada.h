#pragma once
// The read-only list of one incoming invoice's titles, opened from the title window's invoice page:
// the caller sets the invoice, shows it modally and releases it.

#include <string>

#include "forms/C_Form5.h"
#include "platform/data/DataSet.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.form.h"

namespace payables {

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada
    : public forms::TF_Single_Form5,
      public stored_forms::U_Titulo_Pagar_Vencimentos_Notas_Entrada::Members {
 public:
  explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Titulo_Pagar_Vencimentos_Notas_Entrada"; }

  int pb_Sequencial_Nota_Entrada = 0;  // the invoice's key

  void FormShow(rtl::Component* Sender);
  void Q_VencimentosNotaEntradaBeforeOpen(data::DataSet& DataSet);
  void Q_VencimentosNotaEntradaAfterOpen(data::DataSet& DataSet);
};

}  // namespace payables
