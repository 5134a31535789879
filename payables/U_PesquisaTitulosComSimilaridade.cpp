#include "payables/U_PesquisaTitulosComSimilaridade.h"

#include "forms/C_PesquisaGlobalComum.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR_Controles.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

rtl::Guarded<TF_PesquisaTitulosComSimilaridade> F_PesquisaTitulosComSimilaridade;

namespace {

constexpr const char* kChave = "Chave Título";

bool ComecaComOrderBy(const std::string& linha) {
  const std::string l = rtl::AnsiUpperCase(rtl::TrimLeft(linha));
  if (l.rfind("ORDER", 0) != 0) return false;
  const std::string resto = rtl::TrimLeft(l.substr(5));
  return resto.rfind("BY", 0) == 0;
}

// Whether the control is the grid or sits inside it.
bool Dentro(const ui::Control* c, const ui::cxGrid* grade) {
  for (; c; c = c->Parent())
    if (c == grade) return true;
  return false;
}

}  // namespace

std::vector<std::string> AcrescentaCondicao(const std::vector<std::string>& linhas, const std::string& condicao) {
  std::vector<std::string> out = linhas;
  // The outer ORDER BY: the last line that starts one outside every parenthesis, literal and
  // quoted name (one inside parentheses belongs to a subquery).
  size_t ordem = out.size();
  int nivel = 0;
  char aspa = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (nivel == 0 && aspa == 0 && ComecaComOrderBy(out[i])) ordem = i;
    for (char c : out[i]) {
      if (aspa) {
        if (c == aspa) aspa = 0;
      } else if (c == '\'' || c == '"') {
        aspa = c;
      } else if (c == '(') {
        ++nivel;
      } else if (c == ')') {
        --nivel;
      }
    }
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(ordem), condicao);
  return out;
}

TF_PesquisaTitulosComSimilaridade::TF_PesquisaTitulosComSimilaridade(rtl::Component* owner)
    : TF_Consult_Form5(owner) {
  stored_forms::U_PesquisaTitulosComSimilaridade::Load(*this);
  frame::NomeiaJanela(*this, "F_PesquisaTitulosComSimilaridade");
  forms::NomeiaCaixaDePesquisa(*Word_Search);
  // Both lists show the titles by key, whatever order the caller's statement gives.
  for (ui::cxGridDBBandedTableView* v : {view_Correspondente, view_Similares})
    v->GetColumnByFieldName(kChave)->SetSortOrder(ui::SortOrder::Ascending);
}

void TF_PesquisaTitulosComSimilaridade::FormShow(rtl::Component*) {
  SQL_Correspondentes_Original = Q_Correspondentes->SQL().Text();
  SQL_Similares_Original = Q_Similares->SQL().Text();
  ultimaGrade_ = nullptr;
  Panel1->SetVisible(true);
  B_Localiza->SetVisible(true);
  // Laid out once the search button shows, as a tool bar reflows when a button appears.
  frame::OrganizaToolBar(ToolBar1);
  ComboBox1->Items().Clear();
  colunas_.clear();
  if (Q_Correspondentes->Active())
    for (int i = 0; i < Q_Correspondentes->FieldCount(); ++i) {
      const data::Field* f = Q_Correspondentes->Fields(i);
      ComboBox1->Items().Add(f->FieldName());
      colunas_[rtl::AnsiUpperCase(f->FieldName())] = {forms::TipoDeColuna(f), forms::CasasDaColuna(f)};
    }
  forms::SelecionaItem(*ComboBox1, 0);
  forms::RetiraItem(*ComboBox1, "ROWID");
  forms::SelecionaItem(*ComboBox2, 2);
  if (Word_Search->CanFocus()) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  }
}

void TF_PesquisaTitulosComSimilaridade::B_LocalizaClick(rtl::Component* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  ui::CursorGuard cursor;
  const std::string texto = ui::ReadBox(*Word_Search);
  std::string condicao;
  if (!texto.empty()) {
    const std::string valor = RadioMinuscula->Checked() ? rtl::AnsiLowerCase(texto) : rtl::AnsiUpperCase(texto);
    // The column is compared as it stands: a number column meets the number read from the text.
    const std::string coluna = ComboBox1->Text();
    const auto tipo = colunas_.find(rtl::AnsiUpperCase(coluna));
    const auto [kind, casas] = tipo == colunas_.end() ? std::pair{forms::ValorDeColuna::Texto, -1} : tipo->second;
    try {
      condicao = " AND " + forms::CampoEntreAspas(coluna) + "  " +
                 forms::PredicadoDeColuna(kind, casas, coluna, false, ComboBox2->Text(),
                                          kind == forms::ValorDeColuna::Texto ? valor : texto);
    } catch (...) {
      // A text refused leaves both lists as a search the server refused does.
      Q_Correspondentes->Close();
      Q_Similares->Close();
      throw;
    }
  }
  // Both lists get the condition before either opens, so that a failing one never leaves the other
  // showing rows of another search.
  const std::pair<data::Query*, const std::string*> consultas[] = {{Q_Correspondentes, &SQL_Correspondentes_Original},
                                                                   {Q_Similares, &SQL_Similares_Original}};
  for (const auto& [q, original] : consultas) {
    q->Close();
    q->SQL().SetText(*original);
    if (!condicao.empty()) forms::PoeLinhas(*q, AcrescentaCondicao(q->SQL().Lines(), condicao));
  }
  for (const auto& [q, original] : consultas) q->Open();
}

ui::cxGrid* TF_PesquisaTitulosComSimilaridade::GradeEscolhida() const {
  const ui::Control* ativo = ActiveControl();
  if (Dentro(ativo, grd_Correspondente)) return grd_Correspondente;
  if (Dentro(ativo, grd_Similares)) return grd_Similares;
  // Neither list has the focus (it is in the search box): the one used last, else the exact matches
  // when there are any.
  if (ultimaGrade_) return ultimaGrade_;
  const bool temCorrespondentes = Q_Correspondentes->Active() && !Q_Correspondentes->IsEmpty();
  return temCorrespondentes ? grd_Correspondente : grd_Similares;
}

void TF_PesquisaTitulosComSimilaridade::B_OKClick(rtl::Component*) {
  data::Query* q = GradeEscolhida() == grd_Correspondente ? Q_Correspondentes : Q_Similares;
  // An empty list chooses nothing: a 0 would be taken by the caller for a key to link.
  Result = q->Active() && !q->IsEmpty() ? rtl::Variant(q->FieldByName(kChave).AsFloat()) : rtl::Variant::Null();
  SetModalResult(ui::mrOk);
}

void TF_PesquisaTitulosComSimilaridade::b_detalheClick(rtl::Component*) {
  Result = rtl::Variant::Null();
  SetModalResult(ui::mrCancel);
}

void TF_PesquisaTitulosComSimilaridade::RadioMaiusculaClick(rtl::Component*) {
  RadioMinuscula->SetChecked(false);
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

void TF_PesquisaTitulosComSimilaridade::RadioMinusculaClick(rtl::Component*) {
  RadioMaiuscula->SetChecked(false);
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

void TF_PesquisaTitulosComSimilaridade::grd_CorrespondenteEnter(rtl::Component*) { ultimaGrade_ = grd_Correspondente; }
void TF_PesquisaTitulosComSimilaridade::grd_SimilaresEnter(rtl::Component*) { ultimaGrade_ = grd_Similares; }

rtl::Variant PesquisaTituloComSimilaridade(rtl::Component* owner, const rtl::Variant& empresa, rtl::Currency valor,
                                           rtl::Currency margem) {
  auto* f = ui::CreateForm<TF_PesquisaTitulosComSimilaridade>(owner);
  F_PesquisaTitulosComSimilaridade = f;
  struct Libera {
    TF_PesquisaTitulosComSimilaridade* f;
    ~Libera() { f->Free(); }
  } libera{f};
  // The exact matches are listed above: the similar ones leave them out.
  forms::PoeLinhas(*f->Q_Similares,
                   AcrescentaCondicao(forms::LinhasDe(*f->Q_Similares), "   AND tmp.\"Valor Aberto\" <> :Valor"));
  for (data::Query* q : {f->Q_Correspondentes, f->Q_Similares}) {
    q->ParamByName("codigo_empresa").SetAsInteger(empresa.IsNullOrEmpty() ? 0 : empresa.AsInteger());
    q->ParamByName("Valor").SetAsCurrency(valor);
  }
  f->Q_Similares->ParamByName("perc").SetAsCurrency(margem);
  f->Q_Correspondentes->Open();
  f->Q_Similares->Open();
  f->ShowModal();
  return f->Result.IsEmpty() ? rtl::Variant::Null() : f->Result;
}

}  // namespace payables
