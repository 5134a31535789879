// The finpayments module: the frame's exports and the electronic-payment entry points.

#include "epayments/U_PagamentoEletronico.h"

// The custody exports take the host's window, not (reserved, modal).
#define VELOR_WINDOW_ENTRIES "ex_parametro_pagamento_eletronico"
#include "modules/FrameExports.h"

extern "C" {

VELOR_EXPORT void ex_parametro_pagamento_eletronico(void* Reservado, int Modal) {
  epayments::ex_parametro_pagamento_eletronico(Reservado, Modal);
}

VELOR_EXPORT void ex_remessa_custodia_cheque_bradesco(custody::RemessaCustodiaCheque** F_RemessaCustodiaCheque) {
  epayments::ex_remessa_custodia_cheque_bradesco(F_RemessaCustodiaCheque);
}

VELOR_EXPORT void ex_retorno_custodia_cheque_bradesco(
    custody::RetornoCustodiaChequeDetalhe** F_RetornoCustodiaChequeDetalhe) {
  epayments::ex_retorno_custodia_cheque_bradesco(F_RetornoCustodiaChequeDetalhe);
}

}  // extern "C"
