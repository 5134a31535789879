#include "forms/C_PesquisaGlobal5.h"

#include "forms/C_Global_Form.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"

namespace stored_forms {
extern const ui::StoredFormText C_PesquisaGlobal5;
}

namespace forms {

const ui::Bindings& TF_PesquisaGlobal5::Ligacoes() {
  using T = TF_PesquisaGlobal5;
  // The search item is Localizar1 (F3) and the Enter item Localizar2.
  static const ui::Bindings b = ui::MakeBindings<T>(&TF_PesquisaPainel::Ligacoes(),
                                                    {{"B_Localiza", &T::B_Localiza},
                                                     {"Localizar1", &T::Pesquisar1},
                                                     {"Localizar2", &T::Localizar1},
                                                     {"FormShow", &T::FormShow},
                                                     {"Word_SearchChange", &T::Word_SearchChange},
                                                     {"EscondeRowid", &T::EscondeRowid}});
  return b;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::Component* owner) : TF_PesquisaPainel(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_PesquisaGlobal5, Ligacoes());
}

void TF_PesquisaGlobal5::EscondeRowid(data::DataSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (rtl::AnsiUpperCase(ds.Fields(i)->FieldName()) == "ROWID") ds.Fields(i)->SetVisible(false);
}

void TF_PesquisaGlobal5::Word_SearchChange(rtl::Component*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::FormShow(rtl::Component*) {
  if (style_ == pgWordSearch && Word_Search->CanFocus()) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else if (DBGrid1->CanFocus()) {
    DBGrid1->SetFocus();
  }
}

void TF_PesquisaGlobal5::DepoisDaPesquisa() {
  const int n = Query->RecordCount();
  if (n == 1) SetModalResult(ui::mrOk);
  else if (n > 1) Query->First();
}

rtl::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style, const std::string& OrderField) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField, true);
}

}  // namespace forms
