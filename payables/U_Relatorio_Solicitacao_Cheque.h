#pragma once
// The cheque request of the payable-title list: the selected titles printed with their late
// interest and discount, and marked as having a cheque requested once the print went out.

#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/report/Report.h"

namespace payables {

class TF_Titulo_Pagar;

// The request's report over its query; it lives for one print.
class TF_Relatorio_Solicitacao_Cheque {
 public:
  // keys: the titles' keys, apart by commas.
  explicit TF_Relatorio_Solicitacao_Cheque(const std::string& chaves);
  data::Query Q_Relatorio;
  report::Report Relatorio;
};

// The keys of the selected rows of the list, apart by commas ("" when none is selected).
std::string ChavesSelecionadas(TF_Titulo_Pagar& lista);

// "Solicitação de C&heque" of the title list.
void SolicitaCheque(TF_Titulo_Pagar& lista);

}  // namespace payables
