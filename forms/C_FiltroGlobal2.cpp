/*
 * Edits criteria rows in a fixed set of visible lines, turns them into a WHERE clause and reopens
 * the caller's list with it. During editing the rows live in linhas_: LeCriterios fills it from
 * Q_Criterio, Mostra copies the part starting at topo_ to the controls, and the change handlers
 * write back to the row. After OK, Filtro has MontaCriterios compose the statement, tries it on
 * QryTeste and only then touches the list. Q_Criterio is rewritten once the list has reopened, and
 * FiltraComFiltroGlobal2 copies the rows from there.
 */
#include "forms/C_FiltroGlobal2.h"

#include <regex>

#include "forms/C_Consult_Form5.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/forms/StoredForm.h"

namespace forms {

namespace {

// MontaCriterios writes this marker on a line of its own above the clause, so the next filtering
// can find the old clause and cut it off instead of adding a second WHERE.
constexpr const char* kWhere = "/* Clausula WHERE */";
constexpr const char* kOrderBy = "/* Clausula ORDER BY */";

using T = TF_FiltroGlobal2;
std::string Literal(const std::string& s) {
  // Inner quotes are doubled so that the value stays one literal: D'Avila becomes 'D''Avila'.
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// The last line holding the marker; a marker on the first line does not count.
int Marcador(const std::vector<std::string>& s, const char* marcador) {
  for (int i = static_cast<int>(s.size()) - 1; i > 0; --i)
    if (s[static_cast<size_t>(i)].find(marcador) != std::string::npos) return i;
  return -1;
}

// A typed list split on commas outside single quotes; a quoted item loses its quotes.
std::optional<std::vector<std::string>> ItensDaLista(const std::string& lista) {
  // The text 'a,b', c gives the items a,b and c. An empty unquoted item, as in 1,,2 or in an empty
  // list, refuses the whole list, while '' is accepted as an empty text.
  std::vector<std::string> itens;
  std::string item;
  // aspas is true between the quotes; citado stays true after the closing one until the item ends,
  // so that fecha neither trims a quoted item nor refuses an empty one.
  bool aspas = false, citado = false;
  auto fecha = [&]() -> bool {
    std::string t = citado ? item : rtl::Trim(item);
    if (!citado && t.empty()) return false;
    itens.push_back(t);
    item.clear();
    citado = false;
    return true;
  };
  for (size_t i = 0; i < lista.size(); ++i) {
    const char c = lista[i];
    if (aspas) {
      if (c == '\'' && i + 1 < lista.size() && lista[i + 1] == '\'') {
        item += '\'';
        ++i;
      } else if (c == '\'') {
        aspas = false;
      } else {
        item += c;
      }
    } else if (c == '\'') {
      // A quote may only open an item: ab'c' and 'a' 'b' are both refused.
      if (!rtl::Trim(item).empty() || citado) return std::nullopt;
      item.clear();
      aspas = citado = true;
    } else if (c == ',') {
      if (!fecha()) return std::nullopt;
    } else if (citado) {
      // After the closing quote only blanks may come before the comma.
      if (c != ' ') return std::nullopt;
    } else {
      item += c;
    }
  }
  if (aspas || !fecha()) return std::nullopt;
  return itens;
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(rtl::Component* owner) : Form(owner) {
  stored_forms::C_FiltroGlobal2::Load(*this);
  for (int i = 0; i < kLinhasVisiveis; ++i) {
    // Control names count from 1, so index 0 holds CB_Conector1 through E_Valor2_1. The layout
    // must have all five controls for each visible line, of exactly these types: static_cast does
    // not check, and both value boxes are dereferenced below.
    const std::string n = std::to_string(i + 1);
    Grade[static_cast<size_t>(i)] = {static_cast<ui::ComboBox*>(FindComponent("CB_Conector" + n)),
                                     static_cast<ui::ComboBox*>(FindComponent("CB_Campo" + n)),
                                     static_cast<ui::ComboBox*>(FindComponent("CB_Operador" + n)),
                                     static_cast<ui::Edit*>(FindComponent("E_Valor1_" + n)),
                                     static_cast<ui::Edit*>(FindComponent("E_Valor2_" + n))};
    // A value is one line of plain text: what it is to the line's column is read when the filter is
    // built (Fmt), which follows the column chosen and keeps the filter's own messages.
    ui::NameEntry(*Grade[static_cast<size_t>(i)].valor1, data::EntryMark::Text);
    ui::NameEntry(*Grade[static_cast<size_t>(i)].valor2, data::EntryMark::Text);
  }
}

// Gives the row in linhas_, not the line on screen: with topo_ at 2, the third line is row 4. The
// row may lie past the end of linhas_, so callers test it against the size; coluna receives the
// position of the control within its line.
int TF_FiltroGlobal2::LinhaDe(rtl::Component* c, int* coluna) const {
  for (int i = 0; i < kLinhasVisiveis; ++i) {
    const LinhaGrade& g = Grade[static_cast<size_t>(i)];
    const rtl::Component* cs[] = {g.conector, g.campo, g.operador, g.valor1, g.valor2};
    for (int k = 0; k < 5; ++k)
      if (cs[k] == c) {
        if (coluna) *coluna = k;
        return topo_ + i;
      }
  }
  return -1;
}

void TF_FiltroGlobal2::Mostra() {
  // While this is set LinhaChange and OperadorChange do nothing, so filling the controls cannot
  // write half-shown values back into linhas_.
  mostrando_ = true;
  for (int i = 0; i < kLinhasVisiveis; ++i) {
    const LinhaGrade& g = Grade[static_cast<size_t>(i)];
    const int r = topo_ + i;
    const bool existe = r < static_cast<int>(linhas_.size());
    for (ui::Control* c : {static_cast<ui::Control*>(g.conector), static_cast<ui::Control*>(g.campo),
                           static_cast<ui::Control*>(g.operador), static_cast<ui::Control*>(g.valor1),
                           static_cast<ui::Control*>(g.valor2)})
      c->SetVisible(existe);
    if (!existe) continue;
    const LinhaCriterio& l = linhas_[static_cast<size_t>(r)];
    g.campo->Items().Clear();
    for (const std::string& f : campos_) g.campo->Items().Add(f);
    g.conector->SetItemIndex(g.conector->Items().IndexOf(rtl::Trim(l[kConector])));
    // A stored field that the list no longer has leaves the box without a selection; the text in
    // linhas_ is kept.
    g.campo->SetItemIndex(g.campo->Items().IndexOf(rtl::Trim(l[kCampo])));
    g.operador->SetItemIndex(g.operador->Items().IndexOf(rtl::Trim(l[kOperador])));
    g.valor1->SetText(l[kValor1]);
    g.valor2->SetText(l[kValor2]);
    const std::string op = rtl::Trim(l[kOperador]);
    g.valor1->SetReadOnly(op == "NULO");
    g.valor2->SetReadOnly(op != "ENTRE");
  }
  mostrando_ = false;
}

void TF_FiltroGlobal2::LinhaChange(rtl::Component* Sender) {
  if (mostrando_) return;
  int coluna = 0;
  const int r = LinhaDe(Sender, &coluna);
  if (r < 0 || r >= static_cast<int>(linhas_.size())) return;
  atual_ = r;
  // A control that is a CustomEdit is read through ReadBox, others through their Text.
  auto* caixa = dynamic_cast<ui::CustomEdit*>(Sender);
  linhas_[static_cast<size_t>(r)][static_cast<size_t>(coluna)] =
      caixa ? ui::ReadBox(*caixa) : static_cast<ui::Control*>(Sender)->Text();
}

void TF_FiltroGlobal2::OperadorChange(rtl::Component* Sender) {
  // The new operator has to be in linhas_ before it is read from there below.
  LinhaChange(Sender);
  const int r = LinhaDe(Sender);
  if (mostrando_ || r < 0 || r >= static_cast<int>(linhas_.size())) return;
  LinhaCriterio& l = linhas_[static_cast<size_t>(r)];
  const std::string op = rtl::Trim(l[kOperador]);
  // Values the new operator does not use are dropped: going from ENTRE to IGUAL clears the second,
  // and NULO clears both.
  if (op == "NULO") l[kValor1].clear();
  if (op != "ENTRE") l[kValor2].clear();
  Mostra();
}

void TF_FiltroGlobal2::Valor1Click(rtl::Component* Sender) {
  const int r = LinhaDe(Sender);
  if (r < 0 || r >= static_cast<int>(linhas_.size())) return;
  atual_ = r;
  const bool nulo = rtl::Trim(linhas_[static_cast<size_t>(r)][kOperador]) == "NULO";
  auto* e = static_cast<ui::Edit*>(Sender);
  e->SetReadOnly(nulo);
  e->SetCursor(nulo ? ui::crNo : ui::crIBeam);
}

void TF_FiltroGlobal2::Valor2Click(rtl::Component* Sender) {
  const int r = LinhaDe(Sender);
  if (r < 0 || r >= static_cast<int>(linhas_.size())) return;
  atual_ = r;
  const bool entre = rtl::Trim(linhas_[static_cast<size_t>(r)][kOperador]) == "ENTRE";
  auto* e = static_cast<ui::Edit*>(Sender);
  e->SetReadOnly(!entre);
  e->SetCursor(entre ? ui::crIBeam : ui::crNo);
}

void TF_FiltroGlobal2::B_InsereClick(rtl::Component*) {
  linhas_.push_back({"E", CampoDefault, "IGUAL", "", ""});
  atual_ = static_cast<int>(linhas_.size()) - 1;
  // Scrolls just far enough for the new row to be the last visible one: with five visible lines, a
  // seventh row (atual_ 6) would give topo_ 2.
  topo_ = std::max(0, atual_ - kLinhasVisiveis + 1);
  Mostra();
}

void TF_FiltroGlobal2::B_ExcluiClick(rtl::Component*) {
  if (atual_ < 0 || atual_ >= static_cast<int>(linhas_.size())) return;
  linhas_.erase(linhas_.begin() + atual_);
  // Deleting the last row selects the one before it; with no rows left atual_ becomes -1, which
  // the test above turns away next time.
  atual_ = std::min(atual_, static_cast<int>(linhas_.size()) - 1);
  topo_ = std::min(topo_, std::max(0, static_cast<int>(linhas_.size()) - kLinhasVisiveis));
  Mostra();
}

// Only ends the dialog; the criteria are built and tested in Filtro after ShowModal returns.
void TF_FiltroGlobal2::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_FiltroGlobal2::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }

void TF_FiltroGlobal2::LeCriterios() {
  linhas_.clear();
  if (!Q_Criterio->Active()) return;
  for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
    LinhaCriterio l;
    // Cells are matched by position, and fields beyond the fifth are ignored.
    for (int i = 0; i < 5 && i < Q_Criterio->FieldCount(); ++i) l[static_cast<size_t>(i)] = Q_Criterio->Fields(i)->AsString();
    linhas_.push_back(l);
  }
}

void TF_FiltroGlobal2::GravaCriterios() {
  // The rows are appended after closing and reopening, which relies on the query coming back
  // empty: nothing here deletes the earlier ones.
  Q_Criterio->Close();
  Q_Criterio->Open();
  for (const LinhaCriterio& l : linhas_) {
    Q_Criterio->Append();
    for (int i = 0; i < 5 && i < Q_Criterio->FieldCount(); ++i)
      Q_Criterio->Fields(i)->SetAsString(rtl::Trim(l[static_cast<size_t>(i)]));
    Q_Criterio->Post();
  }
}

bool TF_FiltroGlobal2::Fmt(const std::string& campo, const std::string& x, std::string& sql, bool& dataRuim) {
  data::Field* f = mtable_ ? mtable_->FindField(campo) : nullptr;
  // Returns false without setting dataRuim, so an unknown field ends in the general criterion
  // message and not in the one about dates.
  if (!f) return false;
  using data::FieldType;
  const FieldType t = f->DataType();
  if (t == FieldType::String || t == FieldType::Memo) {
    sql = Literal(x);
  } else if (t == FieldType::Date || t == FieldType::DateTime || t == FieldType::Time) {
    rtl::TDateTime d;
    if (!rtl::TryStrToDate(rtl::Trim(x), d)) {
      dataRuim = true;
      return false;
    }
    sql = "TO_DATE('" + rtl::FormatDateTime("dd/mm/yyyy", d) + "', 'DD-MM-YYYY')";
  } else {
    static const std::regex numero(R"(-?\d+(\.\d+)?)");
    // x is matched as it comes, without trimming. A LIKE pattern such as %5% fails here, so
    // INICIADO, FINALIZADO and CONTENDO are refused on numeric columns.
    if (!std::regex_match(x, numero)) return false;
    sql = x;
  }
  return true;
}

// Has three outcomes: nullopt when a date was bad and its message has been shown, an empty vector
// when a row is invalid and Filtro must report it, otherwise the statement's lines up to the
// criteria. The ORDER BY lines go to resto, so that Filtro can still append a condition after the
// criteria.
std::optional<std::vector<std::string>> TF_FiltroGlobal2::MontaCriterios(const std::vector<std::string>& sql,
                                                                         std::vector<std::string>& resto) {
  std::vector<std::string> s = sql;
  resto.clear();
  const int w = Marcador(s, kWhere), o = Marcador(s, kOrderBy);
  if (o >= 0) {
    resto.assign(s.begin() + o, s.end());
    s.erase(s.begin() + o, s.end());
  }
  // Cutting off the ORDER BY part may already have removed this marker, hence the test against the
  // new size.
  if (w >= 0 && w < static_cast<int>(s.size())) s.erase(s.begin() + w, s.end());
  bool primeira = true, dataRuim = false;
  for (const LinhaCriterio& l : linhas_) {
    // The marker and WHERE are written with the first row only; without rows the statement gets no
    // WHERE at all.
    if (primeira) {
      s.push_back(kWhere);
      s.push_back("WHERE ");
    }
    const std::string campo = rtl::Trim(l[kCampo]), op = rtl::Trim(l[kOperador]);
    const std::string v1 = rtl::Trim(l[kValor1]), v2 = rtl::Trim(l[kValor2]);
    std::string operador, valor, a, b;
    bool ok = true;
    if (op == "IGUAL" || op == "DIFERENTE" || op == "MAIOR" || op == "MAIOR IGUAL" || op == "MENOR" ||
        op == "MENOR IGUAL") {
      operador = op == "IGUAL" ? "=" : op == "DIFERENTE" ? "<>" : op == "MAIOR" ? ">" : op == "MAIOR IGUAL" ? ">=" : op == "MENOR" ? "<" : "<=";
      ok = Fmt(campo, v1, valor, dataRuim);
    } else if (op == "INICIADO" || op == "FINALIZADO" || op == "CONTENDO") {
      operador = "LIKE";
      // For the value an, INICIADO gives an%, FINALIZADO %an and CONTENDO %an%.
      ok = Fmt(campo, (op == "INICIADO" ? "" : "%") + v1 + (op == "FINALIZADO" ? "" : "%"), valor, dataRuim);
    } else if (op == "ENTRE") {
      operador = "BETWEEN";
      ok = Fmt(campo, v1, a, dataRuim) && Fmt(campo, v2, b, dataRuim);
      valor = a + " AND " + b;
    } else if (op == "NULO") {
      operador = "IS NULL";
    } else if (op == "DENTRO") {
      // Each item of the typed list as a value of the column: the list cannot carry SQL.
      operador = "IN";
      auto itens = ItensDaLista(v1);
      ok = itens.has_value();
      std::string lista;
      for (size_t i = 0; ok && i < itens->size(); ++i) {
        // Each item passes through Fmt by itself: 1, 2 on a numeric column becomes (1, 2), and the
        // first item that does not fit stops the loop.
        ok = Fmt(campo, (*itens)[i], a, dataRuim);
        lista += (i ? ", " : "") + a;
      }
      valor = "(" + lista + ")";
    } else {
      ok = false;
    }
    // Tested before ok, because a bad date clears ok as well and would otherwise be reported with
    // the general message.
    if (dataRuim) {
      ui::MessageDlg("Data Inválida!\n\rFormato válido : DD/MM/AAAA", ui::MsgDlgType::Error, ui::mbOK);
      return std::nullopt;
    }
    if (!ok) return std::vector<std::string>{};
    // The first row's connector is ignored, since it follows WHERE directly; after that OU becomes
    // OR and anything else AND.
    const std::string conector = primeira ? "" : rtl::Trim(l[kConector]) == "OU" ? "OR" : "AND";
    s.push_back(conector + "  " + CampoEntreAspas(campo) + " " + operador + " " + valor);
    primeira = false;
  }
  return s;
}

void TF_FiltroGlobal2::Filtro(data::Query*& MTable) {
  mtable_ = MTable;
  campos_.clear();
  for (int i = 0; i < MTable->FieldCount(); ++i) campos_.push_back(MTable->Fields(i)->FieldName());
  CampoDefault = campos_.empty() ? "" : campos_.front();
  ParametersValues.clear();
  // Kept by position before any statement is replaced, then put back after each SetText.
  for (int i = 0; i < MTable->Params().Count(); ++i) ParametersValues.push_back(MTable->Params()[i].Value());
  LeCriterios();
  atual_ = linhas_.empty() ? -1 : 0;
  topo_ = 0;
  // The early returns below leave this false, which the caller reads as a filter that was not
  // applied.
  OK = false;
  Mostra();
  if (ShowModal() != ui::mrOk) return;

  std::vector<std::string> resto;
  const auto s = MontaCriterios(MTable->SQL().Lines(), resto);
  // MontaCriterios has already shown the date message.
  if (!s) return;
  bool valido = !s->empty();
  if (valido) {
    try {
      QryTeste->Close();
      rtl::StringList teste;
      for (const std::string& l : *s) teste.Add(l);
      // Without rows there is no WHERE to continue, so the extra condition has to open one.
      teste.Add(linhas_.empty() ? "WHERE 1 = 0" : "AND 1 = 0");
      QryTeste->SQL().SetText(teste.Text());
      for (int i = 0; i < QryTeste->Params().Count() && i < static_cast<int>(ParametersValues.size()); ++i)
        QryTeste->Params()[i].SetValue(ParametersValues[static_cast<size_t>(i)]);
      QryTeste->Open();
      QryTeste->Close();
    } catch (const rtl::Exception&) {
      QryTeste->Close();
      valido = false;
    }
  }
  if (!valido) {
    ui::MessageDlg(kMsgErroCriterio, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  // Kept so that the list can be put back if the new statement fails on the list itself.
  const std::string antigo = MTable->SQL().Text();
  rtl::StringList novo;
  for (const std::string& l : *s) novo.Add(l);
  for (const std::string& l : resto) novo.Add(l);
  try {
    MTable->Close();
    MTable->SQL().SetText(novo.Text());
    for (int i = 0; i < MTable->Params().Count() && i < static_cast<int>(ParametersValues.size()); ++i)
      MTable->Params()[i].SetValue(ParametersValues[static_cast<size_t>(i)]);
    MTable->Open();
  } catch (...) {
    // The list goes back to the rows it showed; the error is reported after.
    try {
      // A second failure in here is swallowed, so that the throw below passes on the first error.
      MTable->SQL().SetText(antigo);
      for (int i = 0; i < MTable->Params().Count() && i < static_cast<int>(ParametersValues.size()); ++i)
        MTable->Params()[i].SetValue(ParametersValues[static_cast<size_t>(i)]);
      MTable->Open();
    } catch (...) {
    }
    throw;
  }
  // Reached only after the list has reopened, so the stored criteria match the rows it shows.
  GravaCriterios();
  OK = true;
}

// Returns nullopt unless Filtro set OK. Confirming with no rows gives an empty list instead, which
// tells the window to forget its criteria.
std::optional<LinhasCriterio> FiltraComFiltroGlobal2(TF_EntryGrid5& janela, const LinhasCriterio& criterios) {
  auto* f = ui::CreateForm<TF_FiltroGlobal2>(&janela);
  std::optional<LinhasCriterio> r;
  try {
    f->Q_Criterio->Close();
    f->Q_Criterio->Open();
    for (const auto& linha : criterios) {
      f->Q_Criterio->Append();
      for (int i = 0; i < f->Q_Criterio->FieldCount() && i < static_cast<int>(linha.size()); ++i)
        f->Q_Criterio->Fields(i)->SetValue(linha[static_cast<size_t>(i)]);
      f->Q_Criterio->Post();
    }
    // A local copy of the pointer, because Filtro takes it by non-const reference.
    data::Query* q = janela.MainTable;
    f->Filtro(q);
    if (f->OK) {
      LinhasCriterio novos;
      data::Query& c = *f->Q_Criterio;
      // The rows are copied before Free, since Q_Criterio is reached through the window being
      // freed.
      for (c.First(); !c.Eof(); c.Next()) {
        std::vector<rtl::Variant> linha;
        for (int i = 0; i < c.FieldCount(); ++i) linha.push_back(c.Fields(i)->Value());
        novos.push_back(std::move(linha));
      }
      r = std::move(novos);
    }
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
  return r;
}

}  // namespace forms
