/*
 * Lists the titles of one incoming invoice: each show reopens the query, whose BeforeOpen handler
 * binds the caller's key and whose AfterOpen handler formats the amounts.
 */
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/data/Field.h"

namespace payables {

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(rtl::Component* owner)
    : TF_Single_Form5(owner) {
  stored_forms::U_Titulo_Pagar_Vencimentos_Notas_Entrada::Load(*this);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(rtl::Component*) {
  // Open returns at once on an active dataset, so closing first makes a second show read again.
  Q_VencimentosNotaEntrada->Close();
  Q_VencimentosNotaEntrada->Open();
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaBeforeOpen(data::DataSet&) {
  Q_VencimentosNotaEntrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsInteger(pb_Sequencial_Nota_Entrada);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaAfterOpen(data::DataSet& d) {
  for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"}) d.FieldByName(c).SetDisplayFormat(",0.00");
}

}  // namespace payables
