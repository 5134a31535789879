#pragma once
// The shared search dialog TF_PesquisaGlobal: created once when the module loads, owned by the
// module's application object and reused by every lookup. The caller writes its statement into
// Query (comparing a column with :WordSearch when WordSearch is on) and calls Open.

#include <string>
#include <vector>

#include "forms/C_PesquisaGlobalComum.h"
#include "platform/rtl/Component.h"
#include "forms/C_PesquisaGlobal.form.h"

namespace forms {

class TF_PesquisaGlobal : public ui::Form, public JanelaPesquisa, public stored_forms::C_PesquisaGlobal::Members {
 public:
  explicit TF_PesquisaGlobal(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal"; }

  ui::Panel* Panel1;
  ui::Edit* Word_Search;
  ui::MenuItem* Localizar1;

  // Every column of the row chosen at the last OK, in column order.
  std::vector<rtl::Variant> Results;
  int ResultField = 1;     // the column (from 1) that Open returns
  bool WordSearch = true;  // show the search panel

  // The value of column ResultField of the chosen row; Null when the user cancels.
  rtl::Variant Open();
  // Column index (from 1) of the row chosen at the last OK; Null outside it.
  rtl::Variant GetResults(int index) const;
  // Binds :WordSearch from the search box by the chosen mode and reopens the list.
  void Filtra();

  void FormShow(rtl::Component* Sender);
  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void B_PesquisaClick(rtl::Component* Sender);
  void Localizar1Click(rtl::Component* Sender);
  void DBGrid1TitleClick(ui::DBGridColumn& Column);
};

// The statement ordered by campo: the text up to its first "where" and the condition after it
// stay, the old order goes; repeated orders by one column alternate ascending and descending.
std::string OrdenaPesquisaGlobal(const std::string& sql, const std::string& campo);

}  // namespace forms
