#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"

namespace stored_forms {
extern const ui::StoredFormText U_Parametro_Pagamento_Eletronico_INSS;
}

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

const ui::Bindings& TF_Parametro_Pagamento_Eletronico_INSS::Ligacoes() {
  using T = TF_Parametro_Pagamento_Eletronico_INSS;
  static const ui::Bindings b =
      ui::MakeBindings<T>(&TF_DetailGrid2::Ligacoes(), {{"DBEdit1", &T::DBEdit1}, {"DBEdit2", &T::DBEdit2}});
  return b;
}

TF_Parametro_Pagamento_Eletronico_INSS::TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner)
    : TF_DetailGrid2(owner) {
  ui::LoadStoredForm(*this, stored_forms::U_Parametro_Pagamento_Eletronico_INSS, Ligacoes());
  if (auto* janela = dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner))
    LigaAFonte(*this, janela->DS_ParametroPagamentoINSS);
  FirstTabField = DBEdit1;
}

}  // namespace epayments
