#pragma once
// The multi-selection search dialog TF_PesquisaGlobal5Report: created once when the module loads and
// gone with the application object. The caller fills parametrosPesquisa and calls Open, which gives
// one column's value, as text, for each chosen row; the parameters return to their defaults after
// every use.

#include <memory>
#include <string>
#include <vector>

#include "forms/C_PesquisaGlobalComum.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"
#include "forms/C_PesquisaGlobal5Report.form.h"

namespace forms {

struct TParametrosPesquisa {
  std::string Sql;  // a SELECT without parameters; in multi-select mode its first column is SEL
  rtl::Variant ResultField = 1;      // from 1, over the columns after SEL
  rtl::Variant DefaultField = 2;     // from 1, in the column box
  rtl::Variant DefaultOperator = 3;  // from 1, in the operator list ("Contendo")
  std::string nomeCampoAtivo;        // the state column (1 active), or empty
  pgStyle Style = pgWordSearch;
  bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public ui::Form, public PainelPesquisa, public stored_forms::C_PesquisaGlobal5Report::Members {
 public:
  explicit TF_PesquisaGlobal5Report(rtl::Component* owner);
  std::string ClassName() const override { return "TF_PesquisaGlobal5Report"; }

  static constexpr int kColunasDados = 9;

  std::vector<ui::cxGridDBColumn*> grdColunas;  // the nine data columns
  ui::MenuItem* Localizar1;

  TParametrosPesquisa parametrosPesquisa;

  // The chosen values; nullptr when the user cancelled. A failure raises (after the parameters
  // went back to their defaults), so that it reaches the error dialog and is never taken for a
  // choice.
  std::unique_ptr<rtl::StringList> Open();
  std::string Predicado(const std::string& operador, const std::string& valor) const {
    return PredicadoPesquisa(operador, valor);
  }
  // Narrows the list by the panel's condition and the state ticks.
  void Pesquisa();
  // The colours a row of the grid (as shown, from 0) is drawn in.
  void CoresDaLinha(int linha, ui::Color& fonte, ui::Color& fundo) const;
  // The whole statement of a search, before the state line.
  std::vector<std::string> Instrucao() const;

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void B_LocalizaClick(rtl::Component* Sender);
  void Localizar2Click(rtl::Component* Sender);
  void Word_SearchChange(rtl::Component* Sender);
  void chkClick(rtl::Component* Sender);
  void b_SelecionarTodosClick(rtl::Component* Sender);
  void b_DesmarcarTodosClick(rtl::Component* Sender);
  void b_InverterSelecaoClick(rtl::Component* Sender);
  void cxGrid1DblClick(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);

 private:
  void Marca(int (*novo)(const rtl::Variant& atual));
  std::unique_ptr<rtl::StringList> Escolhidos();

  TParametrosPesquisa atual_;   // the parameters of the use under way
  std::string campoAtivo_;      // the result's state column, empty when it has none
  bool silenciaTicks_ = false;  // the show sets the ticks without a search of their own
};

}  // namespace forms
