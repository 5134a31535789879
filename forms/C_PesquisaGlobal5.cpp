/*
 * A search dialog over the shared panel that can close itself: Open hands its arguments to Abre,
 * which shows the form, and DepoisDaPesquisa accepts the row when a search leaves just one.
 */
#include "forms/C_PesquisaGlobal5.h"

#include "forms/C_Global_Form.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"

namespace forms {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::Component* owner) : TF_PesquisaPainel(owner) {
  stored_forms::C_PesquisaGlobal5::Load(*this);
  NomeiaCaixaDePesquisa(*Word_Search);
}

// The column is hidden, not removed, so it still counts in the field positions that ResultField
// refers to.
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

// Runs at the end of Pesquisa, with the query open; no rows leaves the dialog open for another
// try.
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
