#pragma once
// The bank's cheque-custody return file: checked against the return header's agency and account,
// each returned cheque matched to its custody item, and one item row appended per cheque to the
// host's item dataset, applied in the connection's current transaction and left for the host to
// commit.

#include "epayments/U_RetornoCustodiaChequeLinhas.h"
#include "host/custody/CustodyWindows.h"

namespace epayments {

inline constexpr const char* kMsgImportacao = "Não foi possível importar os dados do arquivo selecionado! ";

// Reads the return file named in the record window the host's variable holds and appends its rows.
// Refusals show their message, take back the rows this run appended, put the record back in edit and
// end with the silent abort; any other error inside the line loop does the same clean-up and goes on
// unchanged.
void ProcessaRetornoCustodiaChequeBradesco(custody::RetornoCustodiaChequeDetalhe** F_RetornoCustodiaChequeDetalhe);

}  // namespace epayments
