/*
 * Shows a modal search over a prepared query and returns one field of the chosen row. Open runs
 * the dialog; FormShow opens the query, through Filtra when WordSearch is set, and Filtra rebinds
 * the typed text and reopens it at each search. A click on a column title rewrites the statement's
 * order through OrdenaPesquisaGlobal. After OK the row is copied into Results before the query
 * closes, so GetResults still works afterwards.
 */
#include "forms/C_PesquisaGlobal.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_Global_Form.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/forms/StoredForm.h"

namespace forms {

namespace {
using T = TF_PesquisaGlobal;
}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::Component* owner) : Form(owner) {
  stored_forms::C_PesquisaGlobal::Load(*this);
  NomeiaCaixaDePesquisa(*Word_Search);
}

void TF_PesquisaGlobal::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal::B_PesquisaClick(rtl::Component*) { Filtra(); }

void TF_PesquisaGlobal::Localizar1Click(rtl::Component*) {
  Filtra();
  if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::Filtra() {
  const std::string t = rtl::AnsiUpperCase(ui::ReadBox(*Word_Search));
  // The statement compares with LIKE: what was typed is matched as it stands.
  const std::string e = EscapaLike(t);
  // Typing "ab" gives "AB%", "%AB" or "%AB%" by the button checked. An empty box leaves only
  // wildcards, which match any value that is not null.
  std::string valor;
  if (RadioButton2->Checked()) valor = e + "%";
  else if (RadioButton3->Checked()) valor = "%" + e;
  else valor = "%" + e + "%";
  // The text is replaced only when it changes, and before the value is bound, so the parameter is
  // set on the final statement.
  if (const std::string sql = Query->SQL().Text(), escapado = ComEscapeLike(sql, "WordSearch"); escapado != sql)
    Query->SQL().SetText(escapado);
  Query->ParamByName("WordSearch").SetAsString(valor);
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::FormShow(rtl::Component*) {
  Pesquisar1->SetEnabled(WordSearch);
  Word_Search->SetText("");
  Panel1->SetVisible(WordSearch);
  if (WordSearch) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
    Filtra();
  } else {
    Query->Close();
    Query->Open();
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
  }
}

rtl::Variant TF_PesquisaGlobal::Open() {
  // Closes the query on every way out, a cancel or an exception included. A failing close is
  // swallowed because an exception leaving a destructor would end the program.
  struct Fecha {
    data::Query& q;
    ~Fecha() {
      try {
        q.Close();
      } catch (...) {
      }
    }
  } fecha{*Query};
  if (ShowModal() != ui::mrOk || !Query->Active()) return rtl::Variant::Null();
  Results.clear();
  // An empty result still gives one Null per field, so OK without a row returns Null.
  const bool vazia = Query->IsEmpty();
  for (int i = 0; i < Query->FieldCount(); ++i)
    Results.push_back(vazia ? rtl::Variant::Null() : Query->Fields(i)->Value());
  return GetResults(ResultField);
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const {
  // Positions count from 1: index 1 is the first field, while 0 or one past the last gives Null.
  if (index < 1 || index > static_cast<int>(Results.size())) return rtl::Variant::Null();
  return Results[static_cast<size_t>(index - 1)];
}

std::string OrdenaPesquisaGlobal(const std::string& s, const std::string& campo) {
  const std::string minusc = rtl::AnsiLowerCase(s);
  const size_t where = minusc.find("where");
  const size_t order = minusc.find("order by");
  std::string cabeca, condicao;
  if (where != std::string::npos) {
    cabeca = s.substr(0, where);
    // Skips the five letters of "where" and the character after it; the min keeps the start within
    // a statement that ends there.
    const size_t inicio = std::min(where + 6, s.size());
    size_t fim;
    if (order != std::string::npos && order > where) {
      fim = order;
    } else {
      fim = s.size();
      if (fim >= 2 && s.compare(fim - 2, 2, "\r\n") == 0) fim -= 2;
      else if (fim >= 1 && (s[fim - 1] == '\n' || s[fim - 1] == '\r')) fim -= 1;
    }
    condicao = fim > inicio ? s.substr(inicio, fim - inicio) : "";
  } else if (order != std::string::npos) {
    cabeca = s.substr(0, order);
  } else {
    cabeca = s;
  }
  const std::string campoSQL = CampoEntreAspas(campo);
  // The comment mark written with the order tells the current direction. A first click on a column
  // sorts ascending, a second finds the ASC mark and turns to DESC, and a third no longer finds it
  // and returns to ASC.
  const std::string direcao = s.find(" order by " + campoSQL + " ASC /* ORDER ASC */") != std::string::npos
                                  ? " DESC /* ORDER DESC */"
                                  : " ASC /* ORDER ASC */";
  std::string novo = cabeca;
  const std::string cond = rtl::Trim(condicao);
  if (!cond.empty()) novo += " where " + cond;
  return novo + " order by " + campoSQL + direcao;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::DBGridColumn& Column) {
  ui::CursorGuard cursor;
  const std::string s = Query->SQL().Text();
  // A copy taken before the text changes, so the search term can be bound again to the new
  // statement and, after a failure, to the old one.
  data::Params valores = Query->Params();
  Query->SQL().SetText(OrdenaPesquisaGlobal(s, Column.FieldName()));
  Query->Params().AssignValues(valores);
  try {
    Query->Close();
    Query->Open();
  } catch (const rtl::Exception&) {
    ui::MessageDlg("Erro no filtro!", ui::MsgDlgType::Error, ui::mbOK);
    // Restores the former statement and its rows before the silent abort, so the grid keeps
    // working after a refused order.
    Query->SQL().SetText(s);
    Query->Params().AssignValues(valores);
    Query->Close();
    Query->Open();
    throw rtl::EAbort();
  }
}

}  // namespace forms
