#pragma once
// The title similarity search that the DDA window opens to pick the payable title of a bill: the
// open titles of the bill's supplier group (key 10 of VELOR.CLAUSULA_IN, which the caller fills)
// whose open value equals the bill's ("Correspondentes") or lies within a margin around it
// ("Similares"), narrowed by one condition; the chosen title's key comes back in Result. It reads
// only.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/C_Consult_Form5.h"
#include "forms/C_PesquisaGlobalComum.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/Grid.h"
#include "payables/U_PesquisaTitulosComSimilaridade.form.h"

namespace payables {

// The statement's lines with the condition line placed where an appended " AND ..." still belongs
// to the outer WHERE: before a trailing ORDER BY of the outer statement, else at the end.
std::vector<std::string> AcrescentaCondicao(const std::vector<std::string>& linhas, const std::string& condicao);

class TF_PesquisaTitulosComSimilaridade : public forms::TF_Consult_Form5, public stored_forms::U_PesquisaTitulosComSimilaridade::Members {
 public:
  explicit TF_PesquisaTitulosComSimilaridade(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaTitulosComSimilaridade"; }

  // After OK the chosen title's key (a float), Null when the chosen list is empty; after Cancel
  // Null; unassigned when the window is closed otherwise.
  rtl::Variant Result;
  // The caller's statements as they stood when the window showed: every search starts from them.
  std::string SQL_Correspondentes_Original;
  std::string SQL_Similares_Original;

  void FormShow(rtl::Component* Sender);
  void B_LocalizaClick(rtl::Component* Sender);
  void B_OKClick(rtl::Component* Sender);
  void b_detalheClick(rtl::Component* Sender);
  void RadioMaiusculaClick(rtl::Component* Sender);
  void RadioMinusculaClick(rtl::Component* Sender);
  void grd_CorrespondenteEnter(rtl::Component* Sender);
  void grd_SimilaresEnter(rtl::Component* Sender);

 private:
  // The list OK takes its row from.
  ui::cxGrid* GradeEscolhida() const;
  ui::cxGrid* ultimaGrade_ = nullptr;  // the grid that had the focus last
  // The columns' kinds and places as the lists showed with them: a list a search left closed still
  // reads the next value under its column's kind.
  std::map<std::string, std::pair<forms::ValorDeColuna, int>> colunas_;
};

extern rtl::Guarded<TF_PesquisaTitulosComSimilaridade> F_PesquisaTitulosComSimilaridade;

// The DDA window's use: the window over the supplier group already in key 10, the titles of the
// local company (0: any) whose open value equals valor, and those within margem per cent of it
// that differ from it; returns the chosen key or Null. The window is released also on error.
rtl::Variant PesquisaTituloComSimilaridade(rtl::Component* owner, const rtl::Variant& empresa, rtl::Currency valor,
                                           rtl::Currency margem);

}  // namespace payables
