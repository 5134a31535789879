#pragma once
// The shared search dialog TF_PesquisaGlobal5: created once when the module loads, owned by the
// module's application object and reused by every lookup. As TF_PesquisaGlobal2, with an initial
// order, a hidden ROWID column, and a search that finds one row choosing it at once.

#include <string>

#include "forms/C_PesquisaGlobalComum.h"
#include "platform/rtl/Component.h"
#include "forms/C_PesquisaGlobal5.form.h"

namespace forms {

class TF_PesquisaGlobal5 : public TF_PesquisaPainel, public stored_forms::C_PesquisaGlobal5::Members {
 public:
  explicit TF_PesquisaGlobal5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal5"; }

  // The value of column ResultField (from 1, a ROWID column counted) of the chosen row; Null when
  // the user cancels. OrderField: a column of the result to order by, or empty.
  rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                    const std::string& OrderField);
  void FormShow(rtl::Component* Sender);
  void Word_SearchChange(rtl::Component* Sender);
  void EscondeRowid(data::DataSet& ds);

 protected:
  // Its search item is Localizar1 (F3), its Enter item Localizar2.
  void MostraBotaoPesquisa(bool visivel) override {
    Localizar1->SetEnabled(visivel);
    B_Localiza->SetVisible(visivel);
  }
  void DepoisDaPesquisa() override;
};

}  // namespace forms
