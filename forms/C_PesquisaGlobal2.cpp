/*
 * Runs the shared search panel in its plainest form: Open hands the caller's statement to Abre
 * with no initial order and no ROWID to drop, and returns the value Abre gives back.
 */
#include "forms/C_PesquisaGlobal2.h"

namespace forms {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::Component* owner) : TF_PesquisaPainel(owner) {
  stored_forms::C_PesquisaGlobal2::Load(*this);
  NomeiaCaixaDePesquisa(*Word_Search);
}

void TF_PesquisaGlobal2::FormShow(rtl::Component*) {
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, "", false);
}

}  // namespace forms
