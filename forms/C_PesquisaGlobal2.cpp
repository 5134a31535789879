#include "forms/C_PesquisaGlobal2.h"

namespace stored_forms {
extern const ui::StoredFormText C_PesquisaGlobal2;
}

namespace forms {

const ui::Bindings& TF_PesquisaGlobal2::Ligacoes() {
  using T = TF_PesquisaGlobal2;
  static const ui::Bindings b = ui::MakeBindings<T>(&TF_PesquisaPainel::Ligacoes(),
                                                    {{"B_Pesquisa", &T::B_Pesquisa},
                                                     {"Pesquisar1", &T::Pesquisar1},
                                                     {"Localizar1", &T::Localizar1},
                                                     {"FormShow", &T::FormShow}});
  return b;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::Component* owner) : TF_PesquisaPainel(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_PesquisaGlobal2, Ligacoes());
}

void TF_PesquisaGlobal2::FormShow(rtl::Component*) {
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, "", false);
}

}  // namespace forms
