/*
 * Hands the three entry points on to the units that do the work: the two cheque custody calls pass
 * the host's window pointer exactly as received, while the parameter window call passes only Modal
 * and ignores its first argument.
 */
#include "epayments/U_PagamentoEletronico.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_RemessaCustodiaChequeBradesco.h"
#include "epayments/U_RetornoCustodiaChequeBradesco.h"
#include "platform/rtl/Exceptions.h"

namespace epayments {

void ex_parametro_pagamento_eletronico(void*, int Modal) { AbreParametroPagamentoEletronico(Modal); }

void ex_remessa_custodia_cheque_bradesco(custody::RemessaCustodiaCheque** F_RemessaCustodiaCheque) {
  GeraRemessaCustodiaChequeBradesco(F_RemessaCustodiaCheque);
}

void ex_retorno_custodia_cheque_bradesco(custody::RetornoCustodiaChequeDetalhe** F_RetornoCustodiaChequeDetalhe) {
  ProcessaRetornoCustodiaChequeBradesco(F_RetornoCustodiaChequeDetalhe);
}

}  // namespace epayments
