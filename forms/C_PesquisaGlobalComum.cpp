#include "forms/C_PesquisaGlobalComum.h"

#include <regex>

#include "forms/C_Consult_Form5.h"
#include "forms/C_Global_Form.h"
#include "platform/ui/Application.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"

namespace forms {

std::string LiteralSQL(const std::string& valor) {
  std::string out = "'";
  for (char c : valor) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string EscapaLike(const std::string& valor) {
  std::string out;
  for (char c : valor) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string ComEscapeLike(const std::string& sql, const std::string& parametro) {
  const std::regex like("(\\bLIKE\\s+:" + parametro + ")\\b(?!\\s+ESCAPE\\b)", std::regex::icase);
  return std::regex_replace(sql, like, "$1 ESCAPE '\\'");
}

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

namespace {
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
  out.resize(static_cast<size_t>(UltimaLinhaCom(out, kMarcadorOrderBy)));
  out.push_back(kMarcadorOrderBy);
  out.push_back("ORDER BY " + CampoEntreAspas(coluna));
  return out;
}

std::vector<std::string> LinhasDe(const data::Query& query) { return query.SQL().Lines(); }

void PoeLinhas(data::Query& query, const std::vector<std::string>& linhas) {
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
  return CondicaoPesquisa(ComboBox1->Text(), Caixa(), ComboBox2->Text(), Word_Search->Text());
}

void TF_PesquisaPainel::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_PesquisaPainel::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaPainel::PesquisaClick(rtl::Component*) { Pesquisa(); }

void TF_PesquisaPainel::PesquisaEGrade(rtl::Component*) {
  Pesquisa();
  if (ModalResult() == ui::mrNone && DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaPainel::DBGrid1TitleClick(ui::DBGridColumn& Column) { Ordena(Column.FieldName()); }

void TF_PesquisaPainel::Pesquisa() {
  ui::CursorGuard cursor;
  PoeLinhas(*Query, TrocaCondicao(LinhasDe(*Query), Condicao()));
  Query->Open();
  DepoisDaPesquisa();
}

void TF_PesquisaPainel::Ordena(const std::string& campo) {
  ui::CursorGuard cursor;
  PoeLinhas(*Query, TrocaOrdem(LinhasDe(*Query), campo));
  Query->Open();
}

rtl::Variant TF_PesquisaPainel::Abre(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const std::string& OrderField, bool omiteRowid) {
  std::vector<std::string> linhas = {"SELECT * FROM (", SQL, ")", kMarcadorWhere, kMarcadorOrderBy};
  const std::string ordem = rtl::Trim(OrderField);
  if (!ordem.empty()) linhas.push_back("ORDER BY " + CampoEntreAspas(ordem));
  PoeLinhas(*Query, linhas);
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
    if (omiteRowid) RetiraItem(*ComboBox1, "ROWID");
  }
  if (ShowModal() != ui::mrOk) return rtl::Variant::Null();
  if (ResultField < 1 || ResultField > Query->FieldCount() || !Query->Active() || Query->IsEmpty())
    return rtl::Variant::Null();
  return Query->Fields(ResultField - 1)->Value();
}

}  // namespace forms
