#pragma once
// What the search dialogs share: the comparison text of an operator and a typed value, and the
// rewrites of the statement between the WHERE and ORDER BY markers.

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/Grid.h"
#include "forms/velor_forms.parts.h"

namespace forms {

// A text literal: between single quotes, each quote inside doubled.
std::string LiteralSQL(const std::string& valor);
// The value with LIKE's wildcards and the escape character itself escaped by '\', so that what a
// person typed is matched literally.
std::string EscapaLike(const std::string& valor);
// The statement with an ESCAPE clause on each LIKE that compares with the parameter named, which
// carries text escaped by EscapaLike: Oracle's LIKE knows no escape of its own.
std::string ComEscapeLike(const std::string& sql, const std::string& parametro);
// Operators "Contendo", "Iniciado" and "Finalizado" give a LIKE with the escape; any other one
// compares with the value as a text literal. The value is trimmed.
std::string PredicadoPesquisa(const std::string& operador, const std::string& valor);

// The case options of the search panels.
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };
// "WHERE " + the column expression for the case option + the predicate, the value in the same case.
std::string CondicaoPesquisa(const std::string& coluna, CaixaPesquisa caixa, const std::string& operador,
                             const std::string& texto);

// What a search box's text is to a column of numbers or dates: read as the session writes them
// (its thousands and decimal separators, its short date), a number with no more places than the
// column keeps and a whole one where the column keeps none. A text it cannot read is refused with
// the conversion message naming the column and the text as typed, as a record window's box is;
// nothing is searched for it.
enum class ValorDeColuna { Texto, Inteiro, Numero, Data };
// A search box is one line of plain text: what it is to the column chosen beside it is read by the
// search itself (LeValorDeColuna, ConfereParteDeColuna, or the statement's own comparison of texts),
// which follows the choice and speaks of the column, not of the box.
void NomeiaCaixaDePesquisa(ui::CustomEdit& caixa);
// The kind of a field of the list (null: text), and the places its column keeps (-1: unknown).
ValorDeColuna TipoDeColuna(const data::Field* campo);
int CasasDaColuna(const data::Field* campo);
// The value in the statement's own form ("1520.5", "17/12/2026"); a text column's text as it is.
std::string LeValorDeColuna(ValorDeColuna tipo, const std::string& digitado, const std::string& coluna,
                            int casas = -1);
// A piece of a column's text form searched for ("Contendo", "Iniciado", "Finalizado"): of a number
// column digits, a sign and one decimal separator with no more places than it keeps; of a date
// column digits and the date and time separators. Anything else is refused as LeValorDeColuna does.
void ConfereParteDeColuna(ValorDeColuna tipo, const std::string& digitado, const std::string& coluna, int casas);
// PredicadoPesquisa once the text is one the column can hold, the value read once: a piece of its
// text form for a pattern, as typed; for a comparison the value read, a number as a number where the
// column itself is compared and in the column's text form where its text is (textoDaColuna), a date
// as the session writes it.
std::string PredicadoDeColuna(ValorDeColuna tipo, int casas, const std::string& coluna, bool textoDaColuna,
                              const std::string& operador, const std::string& texto);
// CondicaoPesquisa with the predicate PredicadoDeColuna gives.
std::string CondicaoDeColuna(const std::string& coluna, ValorDeColuna tipo, int casas, CaixaPesquisa caixa,
                             const std::string& operador, const std::string& texto);

// The condition between the markers: the lines from the last WHERE marker up to the last ORDER BY
// marker give way to the WHERE marker and the condition line.
std::vector<std::string> TrocaCondicao(const std::vector<std::string>& linhas, const std::string& condicao);
// The order: the lines from the last ORDER BY marker on give way to the marker and
// "ORDER BY " + the quoted column.
std::vector<std::string> TrocaOrdem(const std::vector<std::string>& linhas, const std::string& coluna);

// The query's lines, and its statement replaced by lines (one entry a line, kept whole).
std::vector<std::string> LinhasDe(const data::Query& query);
void PoeLinhas(data::Query& query, const std::vector<std::string>& linhas);

// The field names of the open query, in order.
std::vector<std::string> NomesDosCampos(const data::Query& query);

// Selects an item by position; one out of range selects none.
void SelecionaItem(ui::ComboBox& combo, int indice);
// Removes the item of that name (without regard to case), the selection staying on its item.
void RetiraItem(ui::ComboBox& combo, const std::string& nome);

// The parts every search dialog has (its file builds them, Parts = [JanelaPesquisa]): its query on
// "Data_Base" with a data source, a tool bar with "&OK" and "&Cancela", PopupMenu1 with "OK" (Enter)
// and "Cancela" (Esc), PopupMenu2, and the search panel Panel1 with its text Word_Search.
struct JanelaPesquisa : stored_forms::JanelaPesquisa_Part {};

// The search panel of the dialogs that build a condition: column, operator, text and case.
struct PainelPesquisa : JanelaPesquisa, stored_forms::PainelPesquisa_Part {
  CaixaPesquisa Caixa() const;
  // The condition line for the panel's column, operator, text and case option; a text its column
  // cannot hold is refused (the columns' kinds as the list last opened with them).
  std::string Condicao() const;

 private:
  mutable std::map<std::string, std::pair<ValorDeColuna, int>> colunas_;
};

// pgWordSearch shows the search panel; pgSingle the list only.
enum pgStyle { pgSingle, pgWordSearch };

// The search dialogs that wrap a caller's statement and narrow it by a column, an operator, a
// value and a case option (TF_PesquisaGlobal2 and TF_PesquisaGlobal5 add their layouts and keys).
class TF_PesquisaPainel : public ui::Form, public PainelPesquisa, public stored_forms::TF_PesquisaPainel_Part {
 public:
  std::string Predicado(const std::string& operador, const std::string& valor) const {
    return PredicadoPesquisa(operador, valor);
  }
  // Narrows the list by the panel's condition; the order stays.
  void Pesquisa();
  // Orders the list by a column; the condition stays.
  void Ordena(const std::string& campo);

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void PesquisaClick(rtl::Component* Sender);
  void PesquisaEGrade(rtl::Component* Sender);
  void DBGrid1TitleClick(ui::DBGridColumn& Column);

 protected:
  // The derived dialog's file builds the window, the panel, the grid and the menus.
  explicit TF_PesquisaPainel(rtl::Component* owner) : Form(owner) {}
  // The parts and handlers every panel dialog has; each dialog names its own search and Enter items.
  rtl::Variant Abre(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                    const std::string& OrderField, bool omiteRowid);
  virtual void DepoisDaPesquisa() {}
  // The search button and the search item (F3), which each dialog names in its own way.
  virtual void MostraBotaoPesquisa(bool visivel) = 0;
  pgStyle style_ = pgWordSearch;
};

}  // namespace forms
