/*
 * Builds the search conditions of the lookup dialogs and runs the panel they share. Abre wraps the
 * caller's statement, adds a marker line for the condition and one for the order, opens it and
 * shows the form. On a search, Condicao takes the column, operator, letter mode and text from the
 * panel and CondicaoDeColuna turns them into a WHERE line suited to the column's type.
 * TrocaCondicao and TrocaOrdem each replace only their own part of the query's text, so a search
 * keeps the order and a new order keeps the search.
 */
#include "forms/C_PesquisaGlobalComum.h"

#include <cctype>
#include <regex>

#include "forms/C_Consult_Form5.h"
#include "forms/C_Global_Form.h"
#include "platform/ui/Application.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/EntryMarks.h"

namespace forms {

std::string LiteralSQL(const std::string& valor) {
  std::string out = "'";
  for (char c : valor) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// Makes typed wildcards literal: 50%_a becomes 50\%\_a. The backslash is doubled because it is the
// escape character itself, so the LIKE that uses the result needs an ESCAPE '\' clause.
std::string EscapaLike(const std::string& valor) {
  std::string out;
  for (char c : valor) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Adds the clause after each LIKE on this parameter, in any letter case. The word boundary keeps
// :Nome from matching inside :Nome2, and the lookahead skips a LIKE that already has an ESCAPE, so
// a second pass changes nothing. The name goes into the pattern as it is, so it must hold no regex
// characters.
std::string ComEscapeLike(const std::string& sql, const std::string& parametro) {
  const std::regex like("(\\bLIKE\\s+:" + parametro + ")\\b(?!\\s+ESCAPE\\b)", std::regex::icase);
  return std::regex_replace(sql, like, "$1 ESCAPE '\\'");
}

// The text is trimmed, then escaped, and only then given its own wildcards: "Contendo" with 10%
// gives LIKE '%10\%%' ESCAPE '\'. Any other operator is written out as SQL before the quoted text,
// where a % stays an ordinary character.
std::string PredicadoPesquisa(const std::string& operador, const std::string& valor) {
  const std::string v = rtl::Trim(valor);
  // The escape is spelled out: Oracle's LIKE has none of its own.
  if (operador == "Contendo") return "LIKE " + LiteralSQL("%" + EscapaLike(v) + "%") + " ESCAPE '\\' ";
  if (operador == "Iniciado") return "LIKE " + LiteralSQL(EscapaLike(v) + "%") + " ESCAPE '\\' ";
  if (operador == "Finalizado") return "LIKE " + LiteralSQL("%" + EscapaLike(v)) + " ESCAPE '\\' ";
  return operador + " " + LiteralSQL(v) + " ";
}

std::string CondicaoPesquisa(const std::string& coluna, CaixaPesquisa caixa, const std::string& operador,
                             const std::string& texto) {
  const std::string campo = CampoEntreAspas(coluna);
  switch (caixa) {
    case CaixaPesquisa::Maiusculas:
      return "WHERE Upper(" + campo + ") " + PredicadoPesquisa(operador, rtl::AnsiUpperCase(texto));
    case CaixaPesquisa::Minusculas:
      return "WHERE Lower(" + campo + ") " + PredicadoPesquisa(operador, rtl::AnsiLowerCase(texto));
    case CaixaPesquisa::Identico:
      break;
  }
  return "WHERE " + campo + " " + PredicadoPesquisa(operador, texto);
}

void NomeiaCaixaDePesquisa(ui::CustomEdit& caixa) { ui::NameEntry(caixa, data::EntryMark::Text); }

// Decimal types count as whole numbers only when a precision is declared with scale 0: precision
// 10, scale 0 is Inteiro, while scale 2 or an undeclared precision is Numero. A null field is
// treated as text.
ValorDeColuna TipoDeColuna(const data::Field* campo) {
  if (!campo) return ValorDeColuna::Texto;
  using data::FieldType;
  switch (campo->DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: return ValorDeColuna::Inteiro;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
      return campo->Precision() > 0 && campo->Scale() == 0 ? ValorDeColuna::Inteiro : ValorDeColuna::Numero;
    case FieldType::Date:
    case FieldType::DateTime: return ValorDeColuna::Data;
    default: return ValorDeColuna::Texto;
  }
}

int CasasDaColuna(const data::Field* campo) {
  return campo && campo->Precision() > 0 ? campo->Scale() : -1;
}

// Turns a complete typed value into one standard form or raises a conversion error that carries
// the column's name; text comes back untouched, not even trimmed. A negative casas means no limit
// on decimal places. With casas 2, a number read as 12.345 has three places and is refused.
std::string LeValorDeColuna(ValorDeColuna tipo, const std::string& digitado, const std::string& coluna, int casas) {
  const std::string t = rtl::Trim(digitado);
  switch (tipo) {
    case ValorDeColuna::Texto: return digitado;
    case ValorDeColuna::Inteiro: {
      int64_t v = 0;
      if (!rtl::TryEntryToInt(t, v)) rtl::RaiseConversion(rtl::Conversion::Integer, t, coluna);
      return rtl::IntToStr(v);
    }
    case ValorDeColuna::Numero: {
      // Read as a box over the column reads it; more places than the column keeps is a value no row holds.
      double v = 0;
      const std::string canonico = rtl::TryStrToFloat(t, v) ? rtl::EntryCanonicalDecimal(t) : std::string();
      const size_t ponto = canonico.find('.');
      const int depois = ponto == std::string::npos ? 0 : static_cast<int>(canonico.size() - ponto - 1);
      if (canonico.empty() || (casas >= 0 && depois > casas)) rtl::RaiseConversion(rtl::Conversion::Number, t, coluna);
      return canonico;
    }
    case ValorDeColuna::Data: {
      rtl::TDateTime d = 0;
      if (!rtl::TryStrToDate(t, d)) rtl::RaiseConversion(rtl::Conversion::Date, t, coluna);
      return rtl::FormatDateTime("dd/mm/yyyy", d);
    }
  }
  return digitado;
}

// Checks a fragment for a pattern search, where a full value cannot be demanded: 12/ is a fair
// part of a date when / is the date separator. It therefore tests characters only, plus a single
// decimal separator and the number of places for a Numero column. With a decimal comma and casas
// 2, 1,23 passes and 1,234 is refused at the 4.
void ConfereParteDeColuna(ValorDeColuna tipo, const std::string& digitado, const std::string& coluna, int casas) {
  const std::string t = rtl::Trim(digitado);
  const rtl::FormatSettings& fs = rtl::Formats();
  int separadores = 0;
  int depois = -1;  // digits after the decimal separator
  for (char c : t) {
    const bool digito = std::isdigit(static_cast<unsigned char>(c)) != 0;
    bool serve = digito;
    if (tipo == ValorDeColuna::Data) {
      serve = digito || c == fs.DateSeparator || c == fs.TimeSeparator || c == ' ';
    } else if (c == fs.DecimalSeparator && tipo == ValorDeColuna::Numero) {
      serve = ++separadores == 1;
      depois = 0;
    } else if (c == '-') {
      serve = true;
    } else if (digito && depois >= 0) {
      ++depois;
    }
    if (!serve || (casas >= 0 && depois > casas))
      rtl::RaiseConversion(tipo == ValorDeColuna::Data      ? rtl::Conversion::Date
                           : tipo == ValorDeColuna::Inteiro ? rtl::Conversion::Integer
                                                            : rtl::Conversion::Number,
                           t, coluna);
  }
}

namespace {

bool ComparaPadrao(const std::string& operador) {
  return operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado";
}

// A number read (canonical, no trailing zeros) as the column's text form writes it (Oracle's
// TO_CHAR(n)): the session's decimal character and no zero before it ("0.5" gives ",5").
std::string TextoDoNumero(std::string numero) {
  const size_t ponto = numero.find('.');
  if (ponto == std::string::npos) return numero;
  numero[ponto] = rtl::Formats().DecimalSeparator;
  // Only a lone zero before the separator goes: with a decimal comma, 0.5 gives ,5 and -0.5 gives
  // -,5, while 10.5 keeps its zero as 10,5.
  if (ponto >= 1 && numero[ponto - 1] == '0' && (ponto == 1 || numero[ponto - 2] == '-')) numero.erase(ponto - 1, 1);
  return numero;
}

}  // namespace

std::string PredicadoDeColuna(ValorDeColuna tipo, int casas, const std::string& coluna, bool textoDaColuna,
                              const std::string& operador, const std::string& texto) {
  // Blank text has no value to read, so it takes the plain text path instead of raising a
  // conversion error.
  if (tipo == ValorDeColuna::Texto || rtl::Trim(texto).empty()) return PredicadoPesquisa(operador, texto);
  if (ComparaPadrao(operador)) {
    ConfereParteDeColuna(tipo, texto, coluna, casas);
    return PredicadoPesquisa(operador, texto);
  }
  // textoDaColuna is set when Upper or Lower has turned the column into text. With a decimal
  // comma, = and 0,5 give = 0.5 against the column itself but = ',5' against its text form.
  const std::string lido = LeValorDeColuna(tipo, texto, coluna, casas);
  if (tipo == ValorDeColuna::Data) return PredicadoPesquisa(operador, lido);
  // The column itself meets a number, never a text the server would read again its own way.
  return textoDaColuna ? PredicadoPesquisa(operador, TextoDoNumero(lido)) : operador + " " + lido + " ";
}

std::string CondicaoDeColuna(const std::string& coluna, ValorDeColuna tipo, int casas, CaixaPesquisa caixa,
                             const std::string& operador, const std::string& texto) {
  if (tipo == ValorDeColuna::Texto) return CondicaoPesquisa(coluna, caixa, operador, texto);
  // What a number or a date column takes has no letter case: the text is read, and refused, as typed.
  const std::string campo = CampoEntreAspas(coluna);
  switch (caixa) {
    case CaixaPesquisa::Maiusculas:
      return "WHERE Upper(" + campo + ") " + PredicadoDeColuna(tipo, casas, coluna, true, operador, texto);
    case CaixaPesquisa::Minusculas:
      return "WHERE Lower(" + campo + ") " + PredicadoDeColuna(tipo, casas, coluna, true, operador, texto);
    case CaixaPesquisa::Identico:
      break;
  }
  return "WHERE " + campo + " " + PredicadoDeColuna(tipo, casas, coluna, false, operador, texto);
}

namespace {
// Searches from the end because the caller's statement comes before the markers and might hold the
// same text. A missing marker also gives 0, so callers must pass lines that have both.
int UltimaLinhaCom(const std::vector<std::string>& linhas, const char* marcador) {
  for (size_t i = linhas.size(); i-- > 0;)
    if (linhas[i].find(marcador) != std::string::npos) return static_cast<int>(i);
  return 0;
}
}  // namespace

std::vector<std::string> TrocaCondicao(const std::vector<std::string>& linhas, const std::string& condicao) {
  std::vector<std::string> out = linhas;
  const int w = UltimaLinhaCom(out, kMarcadorWhere);
  const int o = UltimaLinhaCom(out, kMarcadorOrderBy);
  if (o > w) out.erase(out.begin() + w, out.begin() + o);
  out.insert(out.begin() + w, {kMarcadorWhere, condicao});
  return out;
}

std::vector<std::string> TrocaOrdem(const std::vector<std::string>& linhas, const std::string& coluna) {
  std::vector<std::string> out = linhas;
  // Cuts everything from the order marker on, so the previous ORDER BY goes and the condition
  // above it stays.
  out.resize(static_cast<size_t>(UltimaLinhaCom(out, kMarcadorOrderBy)));
  out.push_back(kMarcadorOrderBy);
  out.push_back("ORDER BY " + CampoEntreAspas(coluna));
  return out;
}

std::vector<std::string> LinhasDe(const data::Query& query) { return query.SQL().Lines(); }

void PoeLinhas(data::Query& query, const std::vector<std::string>& linhas) {
  // The query is left closed, so callers must reopen it and must read whatever they need from its
  // open fields beforehand.
  query.Close();
  rtl::StringList novo;
  for (const std::string& l : linhas) novo.Add(l);
  query.SQL().Assign(novo);
}

std::vector<std::string> NomesDosCampos(const data::Query& query) {
  std::vector<std::string> nomes;
  for (int i = 0; i < query.FieldCount(); ++i) nomes.push_back(query.Fields(i)->FieldName());
  return nomes;
}


namespace {
// Closes the dialog's query when a use ends, also when it fails.
class FechaAoSair {
 public:
  explicit FechaAoSair(data::Query& q) : q_(q) {}
  // An error while closing is swallowed: leaving a destructor during another exception, it would
  // end the program.
  ~FechaAoSair() {
    try {
      q_.Close();
    } catch (...) {
    }
  }
  FechaAoSair(const FechaAoSair&) = delete;
  FechaAoSair& operator=(const FechaAoSair&) = delete;

 private:
  data::Query& q_;
};
}  // namespace

void SelecionaItem(ui::ComboBox& combo, int indice) {
  combo.SetItemIndex(indice >= 0 && indice < combo.Items().Count() ? indice : -1);
}

void RetiraItem(ui::ComboBox& combo, const std::string& nome) {
  for (int i = 0; i < combo.Items().Count(); ++i)
    if (rtl::AnsiUpperCase(combo.Items()[i]) == rtl::AnsiUpperCase(nome)) {
      // The selection stays on the item it was on.
      const int sel = combo.ItemIndex();
      combo.Items().Delete(i);
      // With item 3 selected, removing item 1 moves the selection to 2; removing the selected item
      // leaves none.
      combo.SetItemIndex(sel == i ? -1 : (sel > i ? sel - 1 : sel));
      return;
    }
}

CaixaPesquisa PainelPesquisa::Caixa() const {
  if (RadioMaiuscula->Checked()) return CaixaPesquisa::Maiusculas;
  if (RadioMinuscula->Checked()) return CaixaPesquisa::Minusculas;
  return CaixaPesquisa::Identico;
}

std::string PainelPesquisa::Condicao() const {
  // The column types are refreshed while the query is open and remembered for when it is closed,
  // as after a refused search, so the next text is still checked against its column. A name not in
  // the map is treated as text with no limit on places.
  if (Query->Active()) {
    colunas_.clear();
    for (int i = 0; i < Query->FieldCount(); ++i) {
      const data::Field* f = Query->Fields(i);
      colunas_[rtl::AnsiUpperCase(f->FieldName())] = {TipoDeColuna(f), CasasDaColuna(f)};
    }
  }
  const auto coluna = colunas_.find(rtl::AnsiUpperCase(ComboBox1->Text()));
  const auto [tipo, casas] = coluna == colunas_.end() ? std::pair{ValorDeColuna::Texto, -1} : coluna->second;
  return CondicaoDeColuna(ComboBox1->Text(), tipo, casas, Caixa(), ComboBox2->Text(), ui::ReadBox(*Word_Search));
}

void TF_PesquisaPainel::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_PesquisaPainel::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaPainel::PesquisaClick(rtl::Component*) { Pesquisa(); }

void TF_PesquisaPainel::PesquisaEGrade(rtl::Component*) {
  Pesquisa();
  // DepoisDaPesquisa may already have accepted a row; focus moves only while the dialog is staying
  // open.
  if (ModalResult() == ui::mrNone && DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaPainel::DBGrid1TitleClick(ui::DBGridColumn& Column) { Ordena(Column.FieldName()); }

void TF_PesquisaPainel::Pesquisa() {
  ui::CursorGuard cursor;
  std::string condicao;
  try {
    condicao = Condicao();
  } catch (...) {
    Query->Close();  // a text refused leaves the list as a search the server refused does
    throw;
  }
  PoeLinhas(*Query, TrocaCondicao(LinhasDe(*Query), condicao));
  Query->Open();
  DepoisDaPesquisa();
}

void TF_PesquisaPainel::Ordena(const std::string& campo) {
  ui::CursorGuard cursor;
  // Unlike Pesquisa, this does not call DepoisDaPesquisa, so sorting a list of one row does not
  // choose it.
  PoeLinhas(*Query, TrocaOrdem(LinhasDe(*Query), campo));
  Query->Open();
}

rtl::Variant TF_PesquisaPainel::Abre(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const std::string& OrderField, bool omiteRowid) {
  // Wrapping the statement lets the condition and the order name the columns of its result. Each
  // marker has its own line because the replacements work on whole lines.
  std::vector<std::string> linhas = {"SELECT * FROM (", SQL, ")", kMarcadorWhere, kMarcadorOrderBy};
  const std::string ordem = rtl::Trim(OrderField);
  if (!ordem.empty()) linhas.push_back("ORDER BY " + CampoEntreAspas(ordem));
  PoeLinhas(*Query, linhas);
  // Set before Open so that a failed opening is closed as well. The returned value is read before
  // this guard closes the query.
  FechaAoSair fecha(*Query);
  Query->Open();
  style_ = Style;
  const bool palavra = Style == pgWordSearch;
  Panel1->SetVisible(palavra);
  MostraBotaoPesquisa(palavra);
  if (palavra) {
    ComboBox1->Items().Clear();
    for (const std::string& n : NomesDosCampos(*Query)) ComboBox1->Items().Add(n);
    SelecionaItem(*ComboBox1, DefaultField - 1);
    SelecionaItem(*ComboBox2, DefaultOperator - 1);
    // Removed only after the selection, because DefaultField counts ROWID too. With ROWID first
    // and DefaultField 3, index 2 is selected and becomes 1, still the same column.
    if (omiteRowid) RetiraItem(*ComboBox1, "ROWID");
  }
  if (ShowModal() != ui::mrOk) return rtl::Variant::Null();
  // OK can also arrive with the query closed by a refused search or with an empty list; both give
  // Null, as does a ResultField out of range.
  if (ResultField < 1 || ResultField > Query->FieldCount() || !Query->Active() || Query->IsEmpty())
    return rtl::Variant::Null();
  return Query->Fields(ResultField - 1)->Value();
}

}  // namespace forms
