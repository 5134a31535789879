#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

TF_Parametro_Pagamento_Eletronico_INSS::TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner)
    : TF_DetailGrid2(owner) {
  stored_forms::U_Parametro_Pagamento_Eletronico_INSS::Load(*this);
  if (auto* janela = dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner))
    LigaAFonte(*this, janela->DS_ParametroPagamentoINSS);
  FirstTabField = DBEdit1;
}

}  // namespace epayments
