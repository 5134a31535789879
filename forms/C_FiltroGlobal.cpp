/*
 * Lets a person compose a free SQL criterion and a sort list, and turns both into a SELECT wrapped
 * around the list's initial statement. FiltraComFiltroGlobal creates the window, fills it and
 * calls Filtro, which copies the query's parameters and column names and then either shows the
 * dialog or confirms at once. Both ways pass through ConfirmaFiltro, which checks the criterion,
 * has the server plan the statement and leaves the result in ResultCommand. The comparison buttons
 * append text to MemoWhere; the sort buttons move names between two lists.
 */
#include "forms/C_FiltroGlobal.h"

#include <regex>

#include "forms/C_Consult_Form5.h"
#include "forms/C_InputBox.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/forms/StoredForm.h"

namespace forms {

namespace {

constexpr const char* kMsgSemCampo = "Selecione um campo disponível!";
constexpr const char* kMsgErroFiltro = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";

using T = TF_FiltroGlobal;
// Doubles each q inside s so that the text cannot end its own literal: O'Hara in single quotes
// becomes 'O''Hara'.
std::string Aspas(const std::string& s, char q) {
  std::string out(1, q);
  for (char c : s) {
    if (c == q) out += q;
    out += c;
  }
  return out + q;
}

std::string TrocaTodos(std::string s, const std::string& de, const std::string& para) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = s.find(de); at != std::string::npos; at = s.find(de, at + para.size())) s.replace(at, de.size(), para);
  return s;
}

bool TerminaCom(const std::string& s, const std::string& fim) {
  // The length test comes first because the subtraction is unsigned and would wrap for a shorter
  // s. The comparison ignores case.
  return s.size() >= fim.size() && rtl::SameText(s.substr(s.size() - fim.size()), fim);
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::string ParaTextoVirgulas(const std::vector<std::string>& itens) {
  std::string out;
  for (size_t i = 0; i < itens.size(); ++i) {
    if (i) out += ',';
    const std::string& s = itens[i];
    out += s.find_first_of(" ,\"") != std::string::npos ? Aspas(s, '"') : s;
  }
  return out;
}

// Reads A,"B desc" as the two items A and B desc. A run of commas and blanks counts as one
// separator, so unquoted empty entries vanish, while "" yields an empty item. Without a closing
// quote the item takes the rest of the text.
std::vector<std::string> DeTextoVirgulas(const std::string& texto) {
  std::vector<std::string> itens;
  size_t i = 0;
  const size_t n = texto.size();
  while (i < n) {
    while (i < n && (texto[i] == ' ' || texto[i] == ',')) ++i;
    if (i >= n) break;
    std::string item;
    if (texto[i] == '"') {
      for (++i; i < n; ++i) {
        if (texto[i] == '"') {
          // Two quotes in a row stand for one inside the item; a single one ends it.
          if (i + 1 < n && texto[i + 1] == '"') {
            item += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          item += texto[i];
        }
      }
    } else {
      while (i < n && texto[i] != ',' && texto[i] != ' ') item += texto[i++];
    }
    itens.push_back(item);
  }
  return itens;
}

std::string ProblemaNoCriterio(const std::string& c) {
  int nivel = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const char ch = c[i];
    if (ch == '\'' || ch == '"') {
      // Finds the closing quote, stepping over doubled ones: in 'O''Hara' the pair after O is
      // skipped and the last quote is returned. Jumping there keeps parentheses, semicolons and
      // comment marks inside a literal from counting.
      const size_t fim = [&] {
        for (size_t j = i + 1; j < c.size(); ++j)
          if (c[j] == ch) {
            if (j + 1 < c.size() && c[j + 1] == ch) ++j;
            else return j;
          }
        return std::string::npos;
      }();
      if (fim == std::string::npos) return "aspas sem par";
      i = fim;
    } else if (ch == '(') {
      ++nivel;
    } else if (ch == ')') {
      // Testing at each closing parenthesis, not just at the end, refuses A = 1) OR (B = 2, whose
      // total balances but which would break out of the parentheses ConfirmaFiltro adds.
      if (--nivel < 0) return "parênteses sem par";
    } else if (ch == ';') {
      return "';' fora de um texto";
    } else if (ch == '-' && i + 1 < c.size() && c[i + 1] == '-') {
      return "'--' fora de um texto";
    } else if (ch == '/' && i + 1 < c.size() && c[i + 1] == '*') {
      return "'/*' fora de um texto";
    }
  }
  return nivel != 0 ? "parênteses sem par" : "";
}

// ---------------------------------------------------------------- the window

TF_FiltroGlobal::TF_FiltroGlobal(rtl::Component* owner) : Form(owner) {
  stored_forms::C_FiltroGlobal::Load(*this);
}

std::string TF_FiltroGlobal::Filtro(data::Query*& MainTable, bool Oculto) {
  MTable = MainTable;
  // The values are copied so that ConfirmaFiltro can give them to its test query and
  // FiltraComFiltroGlobal can return them with the new statement.
  ParametersValues.clear();
  data::Params& params = MTable->Params();
  for (int i = 0; i < params.Count(); ++i) {
    const data::Param& p = params[i];
    ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
  }
  ParametersCount = static_cast<int>(ParametersValues.size());

  ListFieldWhere->Items().Clear();
  ListFieldOrder->Items().Clear();
  for (int i = 0; i < MTable->FieldCount(); ++i) {
    const std::string nome = MTable->Fields(i)->FieldName();
    ListFieldWhere->Items().Add(nome);
    // The chosen sort list is filled before this call; a column already in it, ascending or
    // descending, is not offered again.
    if (ListFieldOrderSelect->Items().IndexOf(nome) < 0 && ListFieldOrderSelect->Items().IndexOf(nome + " desc") < 0)
      ListFieldOrder->Items().Add(nome);
  }
  StrWhere = MemoWhere->Text();

  if (Oculto) {
    // With no dialog to go back to, a refusal has to leave by exception.
    if (!ConfirmaFiltro()) throw rtl::EAbort();
    return ResultCommand;
  }
  return ShowModal() == ui::mrOk ? ResultCommand : MTable->SQL().Text();
}

void TF_FiltroGlobal::B_OKClick(rtl::Component*) {
  if (ConfirmaFiltro()) SetModalResult(ui::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }

bool TF_FiltroGlobal::ConfirmaFiltro() {
  const std::string m = rtl::Trim(MemoWhere->Text()), e = rtl::Trim(CONDICAO_EXTRA);
  if (const std::string problema = ProblemaNoCriterio(m); !problema.empty()) {
    ui::MessageDlg(std::string(kMsgErroFiltro) + "O critério tem " + problema + ".", ui::MsgDlgType::Error, ui::mbOK);
    return false;
  }
  std::string c;
  // Each part gets its own parentheses because AND binds tighter than OR: A = 1 OR B = 2 with the
  // condition C = 3 becomes (A = 1 OR B = 2) AND (C = 3), so the condition holds for both
  // alternatives.
  if (!m.empty() && !e.empty()) c = "(" + m + ") AND (" + e + ")";
  else if (!m.empty()) c = "(" + m + ")";
  else if (!e.empty()) c = "(" + e + ")";

  std::string ordem;
  // The entries NOME and DATA desc first become NOME,"DATA desc" and then NOME,"DATA" desc.
  if (ListFieldOrderSelect->Items().Count() > 0) {
    // Quoting a descending entry encloses " desc" too: the closing quote moves in front of it.
    ordem = " order by " + TrocaTodos(ParaTextoVirgulas(ListFieldOrderSelect->Items().Lines()), " desc\"", "\" desc");
    ordem = std::string("/* Clausula ORDER BY */") + ordem;
  }
  // The initial statement becomes a derived table, so the criterion and the sort name its output
  // columns and its own WHERE stays as it is.
  const std::string cabeca = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
  const std::string teste = cabeca + (c.empty() ? " where 1 = 0" : " where " + rtl::Trim(c) + " and 1 = 0") + ordem;
  ResultCommand = cabeca + (c.empty() ? "" : " where " + rtl::Trim(c)) + ordem;

  try {
    // Planned, never run: the criterion is free SQL and must not execute anything here.
    Query1->Close();
    Query1->SQL().SetText("EXPLAIN " + teste);
    for (const ParametroFiltro& p : ParametersValues) {
      // Parameters are matched by name; one that the test statement does not contain is skipped.
      if (data::Param* destino = Query1->Params().FindParam(p.nome)) {
        destino->SetDataType(p.tipo);
        destino->SetValue(p.valor);
      }
    }
    Query1->Open();
    Query1->Close();
  } catch (const rtl::Exception& erro) {
    Query1->Close();
    ui::MessageDlg(std::string(kMsgErroFiltro) + erro.Message(), ui::MsgDlgType::Error, ui::mbOK);
    return false;
  }
  return true;
}

std::string TF_FiltroGlobal::ColunaSelecionada() const {
  const int i = ListFieldWhere->ItemIndex();
  return i >= 0 && i < ListFieldWhere->Items().Count() ? ListFieldWhere->Items()[i] : "";
}

void TF_FiltroGlobal::Acrescenta(const std::string& s) { MemoWhere->SetText(MemoWhere->Text() + s); }

bool TF_FiltroGlobal::Formata(const std::string& coluna, const std::string& valor, std::string& sql) {
  data::Field* f = MTable ? MTable->FindField(coluna) : nullptr;
  // A column that is not found is treated as text.
  const data::FieldType tipo = f ? f->DataType() : data::FieldType::String;
  using data::FieldType;
  if (tipo == FieldType::String || tipo == FieldType::Memo) {
    sql = Aspas(valor, '\'');
  } else if (tipo == FieldType::Date || tipo == FieldType::DateTime || tipo == FieldType::Time) {
    rtl::TDateTime d;
    if (!rtl::TryStrToDate(rtl::Trim(valor), d)) {
      ui::MessageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", ui::MsgDlgType::Error, ui::mbOK);
      return false;
    }
    sql = "TO_DATE('" + rtl::FormatDateTime("dd/mm/yyyy", d) + "', 'DD-MM-YYYY')";
  } else {
    // A number goes into the statement as typed: only a number may.
    static const std::regex numero(R"(-?\d+(\.\d+)?)");
    const std::string v = rtl::Trim(valor);
    // The whole text has to match: -12.5 passes, while 12,5 and .5 and an empty answer are
    // refused.
    if (!std::regex_match(v, numero)) {
      ui::MessageDlg("Valor Inválido!\n\rInforme um número, com ponto antes das casas decimais.", ui::MsgDlgType::Error,
                     ui::mbOK);
      return false;
    }
    sql = v;
  }
  return true;
}

void TF_FiltroGlobal::Compara(const char* titulo, const char* operador) {
  const std::string valor = InputBox(titulo, "", "");
  const std::string coluna = ColunaSelecionada();
  if (coluna.empty()) {
    ui::MessageDlg(kMsgSemCampo, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  // An empty answer leaves the criterion as it was.
  if (valor.empty()) return;
  std::string sql;
  if (!Formata(coluna, valor, sql)) return;
  Acrescenta(" " + CampoEntreAspas(coluna) + " " + operador + " " + sql);
}

void TF_FiltroGlobal::Padrao(const char* titulo, bool antes, bool depois) {
  const std::string coluna = ColunaSelecionada();
  if (coluna.empty()) throw rtl::Exception("Nenhum campo foi selecionado !");
  const std::string valor = rtl::Trim(InputBox(titulo, "", ""));
  if (valor.empty()) return;
  // For the value ana, B_ContendoClick gives '%ana%', B_IniciadoClick 'ana%' and B_FinalizadoClick
  // '%ana'.
  Acrescenta(" " + CampoEntreAspas(coluna) + " like " +
             Aspas(std::string(antes ? "%" : "") + valor + (depois ? "%" : ""), '\''));
}

void TF_FiltroGlobal::B_PeriodoClick(rtl::Component*) {
  const std::string coluna = ColunaSelecionada();
  if (coluna.empty()) {
    ui::MessageDlg(kMsgSemCampo, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  std::string de, ate;
  // Both ends are converted before anything is appended, so a refused one leaves no half
  // comparison in the criterion.
  if (!Formata(coluna, InputBox("Valor Inicial", "", ""), de)) return;
  if (!Formata(coluna, InputBox("Valor Final", "", ""), ate)) return;
  Acrescenta(" " + CampoEntreAspas(coluna) + " BETWEEN " + de + " AND " + ate);
}

void TF_FiltroGlobal::B_adicionaClick(rtl::Component*) {
  const int i = ListFieldOrder->ItemIndex();
  if (i < 0 || i >= ListFieldOrder->Items().Count()) return;
  const std::string nome = ListFieldOrder->Items()[i];
  ListFieldOrder->Items().Delete(i);
  ListFieldOrderSelect->Items().Add(ckDesc->Checked() ? nome + " desc" : nome);
}

void TF_FiltroGlobal::B_RemoveClick(rtl::Component*) {
  const int i = ListFieldOrderSelect->ItemIndex();
  if (i < 0 || i >= ListFieldOrderSelect->Items().Count()) return;
  std::string nome = ListFieldOrderSelect->Items()[i];
  // The suffix is five characters with its blank: DATA desc goes back as DATA, and B_adicionaClick
  // can give it a direction anew.
  if (TerminaCom(nome, " desc")) nome.resize(nome.size() - 5);
  ListFieldOrderSelect->Items().Delete(i);
  ListFieldOrder->Items().Add(nome);
}

RespostaFiltroGlobal FiltraComFiltroGlobal(const PedidoFiltroGlobal& p) {
  auto* f = ui::CreateForm<TF_FiltroGlobal>(ui::Application::Current());
  RespostaFiltroGlobal r;
  try {
    f->SQL_MAINTABLE = p.SQL_MAINTABLE;
    f->MemoWhere->SetText(p.criterio);
    f->CONDICAO_EXTRA = p.condicaoExtra;
    for (const std::string& s : DeTextoVirgulas(p.ordenacao)) f->ListFieldOrderSelect->Items().Add(s);
    // Filtro takes the pointer by non-const reference, which a member of the const request cannot
    // bind to.
    data::Query* q = p.query;
    r.sql = f->Filtro(q, p.oculto);
    // The results are copied out while the window still exists, since they come from its members
    // and controls.
    r.parametros = f->ParametersValues;
    r.criterio = f->MemoWhere->Text();
    r.ordenacao = ParaTextoVirgulas(f->ListFieldOrderSelect->Items().Lines());
    r.condicaoExtra = f->CONDICAO_EXTRA;
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
  return r;
}

}  // namespace forms
