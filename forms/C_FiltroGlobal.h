#pragma once
// The free-text filter builder of the "2" family's list windows: a criterion the person composes,
// helped by buttons that append comparisons for a chosen column, and the sort columns; OK turns both
// into a statement over the list's initial one, checks it on the server without running it and
// hands it back. It also runs hidden, to combine the last criterion with a condition of the program.

#include <string>
#include <vector>

#include "forms/C_EntryGrid2.h"
#include "platform/data/Query.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "forms/C_FiltroGlobal.form.h"

namespace forms {

// A sort list as comma text: entries separated by commas, one with blanks, commas or double quotes
// enclosed in double quotes (inner ones doubled); reading splits on commas and blanks outside quotes.
std::string ParaTextoVirgulas(const std::vector<std::string>& itens);
std::vector<std::string> DeTextoVirgulas(const std::string& texto);

// The free criterion stays free SQL, but stays inside its parentheses: no unbalanced parentheses or
// quotes, no ';', '--' or '/*' outside literals. Empty when it is sound, else why not.
std::string ProblemaNoCriterio(const std::string& criterio);

class TF_FiltroGlobal : public ui::Form, public stored_forms::C_FiltroGlobal::Members {
 public:
  explicit TF_FiltroGlobal(rtl::Component* owner);
  std::string ClassName() const override { return "TF_FiltroGlobal"; }

  std::string SQL_MAINTABLE;   // set by the caller: the list's initial statement
  std::string CONDICAO_EXTRA;  // set by the caller: always combined with the criterion
  std::string ResultCommand;
  int ParametersCount = 0;
  std::vector<ParametroFiltro> ParametersValues;

  // The new statement; after Cancel the list's current one. Hidden, a refused statement raises
  // (after its message).
  std::string Filtro(data::Query*& MainTable, bool Oculto);

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void B_IgualClick(rtl::Component* Sender) { Compara("Valor igual a", "="); }
  void B_DiferenteClick(rtl::Component* Sender) { Compara("Diferente de", "<>"); }
  void B_MenorClick(rtl::Component* Sender) { Compara("Menor que", "<"); }
  void B_MaiorClick(rtl::Component* Sender) { Compara("Maior que", ">"); }
  void B_MenorIgualClick(rtl::Component* Sender) { Compara("Menor ou igual a", "<="); }
  void B_MaiorIgualClick(rtl::Component* Sender) { Compara("Maior ou igual a", ">="); }
  void B_IniciadoClick(rtl::Component* Sender) { Padrao("Iniciado por", false, true); }
  void B_ContendoClick(rtl::Component* Sender) { Padrao("Contendo", true, true); }
  void B_FinalizadoClick(rtl::Component* Sender) { Padrao("Finalizado por", true, false); }
  void B_PeriodoClick(rtl::Component* Sender);
  void B_EClick(rtl::Component* Sender) { Acrescenta(" AND "); }
  void B_OUClick(rtl::Component* Sender) { Acrescenta(" OR "); }
  void B_AbreParenteseClick(rtl::Component* Sender) { Acrescenta(" ( "); }
  void B_FechaParenteseClick(rtl::Component* Sender) { Acrescenta(" ) "); }
  void B_LimparClick(rtl::Component* Sender) { MemoWhere->SetText(""); }
  void B_RestaurarClick(rtl::Component* Sender) { MemoWhere->SetText(StrWhere); }
  void B_adicionaClick(rtl::Component* Sender);
  void B_RemoveClick(rtl::Component* Sender);

  // The OK step: true when the statement was built and the server accepted it.
  bool ConfirmaFiltro();

 private:
  void Compara(const char* titulo, const char* operador);
  void Padrao(const char* titulo, bool antes, bool depois);
  void Acrescenta(const std::string& s);
  std::string ColunaSelecionada() const;
  // The value as SQL for the column's kind; false (after its message) when it does not fit.
  bool Formata(const std::string& coluna, const std::string& valor, std::string& sql);

  data::Query* MTable = nullptr;
  std::string StrWhere;
};

// Creates the builder owned by the application object, runs its Filtro and frees it in every case
// (the default of the list windows' filter hook).
RespostaFiltroGlobal FiltraComFiltroGlobal(const PedidoFiltroGlobal& pedido);

}  // namespace forms
