#pragma once
// What the host does around finpayments' custody exports when velor-host calls one: its custody
// window built over the stored batch or return header, the export called with the address of the
// host's window variable, and the host's own steps afterwards (the batch recorded as sent; the
// return header saved and committed). The windows are the host's and are not shown.

#include <string>

#include "platform/data/HostHandle.h"

namespace custody {
class RemessaCustodiaCheque;
class RetornoCustodiaChequeDetalhe;
}  // namespace custody

namespace host::custody {

using RemessaFn = void (*)(::custody::RemessaCustodiaCheque**);
using RetornoFn = void (*)(::custody::RetornoCustodiaChequeDetalhe**);

// How the export ended: it returned, or it refused with the silent abort after its message. Any
// other error is raised to the caller, after the host has rolled its transaction back.
enum class Desfecho { Concluido, Recusado };

// The batch's remittance into that folder, named CaminhoPadrao. Raises EHostFailure when the batch
// is not stored.
Desfecho EnviaRemessa(VelorHostDb* handle, RemessaFn exporta, const std::string& idCustodiaCheque,
                      const std::string& pasta, std::string* caminho = nullptr);

// The return file into that stored return header, inside a transaction the host commits when it
// saves the header; a refusal rolls it back. Raises EHostFailure when the header is not stored.
Desfecho ProcessaRetorno(VelorHostDb* handle, RetornoFn exporta, const std::string& idCustodiaChequeRetorno,
                         const std::string& arquivo);

}  // namespace host::custody
