/*
 * Reorders a grid's query by the column whose title was clicked. CliqueTitulo finds the query
 * behind the column, OrdenaLinhasSQL builds new statement lines from the current ones, and
 * ReordenaQuery puts them in and reopens the query. The marker lines written into the statement
 * are what lets the next click find and replace the ordering of the last one.
 */
#include "forms/C_Consult_Form5.h"

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

namespace forms {

std::string CampoEntreAspas(const std::string& campo) {
  std::string out = "\"";
  for (char c : campo) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> OrdenaLinhasSQL(const std::vector<std::string>& linhas, const std::string& campo,
                                         bool whereSeAusente, const std::string& sufixo) {
  std::vector<std::string> out = linhas;
  size_t corte = 0;  // 0: none (a marker on the first line is not taken for the cut)
  // Searched from the end, so the last marker wins. With the lines "SELECT A FROM T", the marker
  // and "ORDER BY B", corte is 1: only the SELECT stays, and the marker and the new ORDER BY
  // follow it.
  for (size_t i = out.size(); i-- > 1;)
    if (out[i].find(kMarcadorOrderBy) != std::string::npos) {
      corte = i;
      break;
    }
  bool temWhere = false;
  for (const std::string& l : linhas)
    if (l.find(kMarcadorWhere) != std::string::npos) temWhere = true;
  if (corte > 0) out.resize(corte);
  if (whereSeAusente ? !temWhere : corte == 0) out.push_back(kMarcadorWhere);
  out.push_back(kMarcadorOrderBy);
  out.push_back("ORDER BY " + CampoEntreAspas(campo) + sufixo);
  return out;
}

namespace {
std::string Junta(const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  return s;
}
}  // namespace

void ReordenaQuery(data::Query& query, const std::vector<std::string>& linhas) {
  // Rewriting the statement closes the query, which would drop a record being edited and every
  // cached change not yet applied.
  const data::DataSetState estado = query.State();
  if (estado == data::DataSetState::Edit || estado == data::DataSetState::Insert ||
      (query.CachedUpdates() && query.Active() && query.UpdatesPending())) {
    ui::MessageDlg(kMsgOrdenacaoPendente, ui::MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
  ui::CursorGuard cursor;
  // The text and the open state are read before SetText, which closes the query and replaces what
  // is needed for going back.
  const std::string anterior = query.SQL().Text();
  const bool estavaAberta = query.Active();
  query.SQL().SetText(Junta(linhas));
  try {
    query.Open();
  } catch (...) {
    // The grid keeps showing rows: the previous statement goes back before the error is shown.
    try {
      query.SQL().SetText(anterior);
      // A query that was closed stays closed; a second error here is swallowed so the first one is
      // what the caller gets.
      if (estavaAberta) query.Open();
    } catch (...) {
    }
    throw;
  }
}

// A column not bound to a field also gives nullptr, and CliqueTitulo then ignores the click.
data::Query* QueryDaColuna(const ui::DBGridColumn& column) {
  data::Field* f = column.Field();
  return f ? dynamic_cast<data::Query*>(f->DataSet()) : nullptr;
}

data::Query* QueryDaColuna(const ui::cxGridDBColumn& column) {
  return dynamic_cast<data::Query*>(column.GridView().DataSet());
}

TF_Consult_Form5::TF_Consult_Form5(rtl::Component* owner) : TF_Single_Form5(owner) {
  stored_forms::C_Consult_Form5::Load(*this);
}

void TF_Consult_Form5::B_LocalizaClick(rtl::Component*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(ui::DBGridColumn& Column) {
  data::Query* q = QueryDaColuna(Column);
  if (!q) return;
  ReordenaQuery(*q, OrdenaLinhasSQL(q->SQL().Lines(), Column.FieldName()));
}

void TF_Consult_Form5::CliqueTitulo(ui::cxGridDBColumn& Column) {
  data::Query* q = QueryDaColuna(Column);
  if (!q) return;
  ReordenaQuery(*q, OrdenaLinhasSQL(q->SQL().Lines(), Column.DataBinding().FieldName()));
}

}  // namespace forms
