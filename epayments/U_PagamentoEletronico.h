#pragma once
// The business entry points of finpayments. They catch nothing: refusals reach the host as the
// silent abort after their message, file and database errors as they were raised.

#include "host/custody/CustodyWindows.h"

namespace epayments {

// Opens the electronic-payment parameter window (Modal non-zero: modally).
void ex_parametro_pagamento_eletronico(void* Reservado, int Modal);
// Writes the remittance of the batch the host's remittance window shows.
void ex_remessa_custodia_cheque_bradesco(custody::RemessaCustodiaCheque** F_RemessaCustodiaCheque);
// Reads the return file named in the host's return record window into its item dataset.
void ex_retorno_custodia_cheque_bradesco(custody::RetornoCustodiaChequeDetalhe** F_RetornoCustodiaChequeDetalhe);

}  // namespace epayments
