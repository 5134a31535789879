/*
 * Lets the user narrow a caller's SELECT and gives back one column of the chosen rows. Open copies
 * the parameters into atual_, opens the statement unfiltered to learn its columns, binds the grid
 * and boxes to them and shows the form. Pesquisa then rebuilds the statement from Instrucao, so an
 * earlier condition is replaced, not added to. In multi-select mode the ticks are values of the
 * SEL field, which Escolhidos reads while the query is still open.
 */
#include "forms/C_PesquisaGlobal5Report.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_Global_Form.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace forms {

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::Component* owner) : Form(owner) {
  stored_forms::C_PesquisaGlobal5Report::Load(*this);
  NomeiaCaixaDePesquisa(*Word_Search);
  for (int i = 1; i <= kColunasDados; ++i)
    grdColunas.push_back(static_cast<ui::cxGridDBColumn*>(FindComponent("cxGrid1DBTableView1Column" + std::to_string(i))));
}

void TF_PesquisaGlobal5Report::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal5Report::B_LocalizaClick(rtl::Component*) { Pesquisa(); }

void TF_PesquisaGlobal5Report::Localizar2Click(rtl::Component*) {
  Pesquisa();
  if (ModalResult() == ui::mrNone && cxGrid1->CanFocus()) cxGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(rtl::Component*) {
  B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5Report::chkClick(rtl::Component*) {
  if (!silenciaTicks_) Pesquisa();
}

void TF_PesquisaGlobal5Report::FormShow(rtl::Component*) {
  if (Word_Search->CanFocus()) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  }
  // The dialog is reused, so the ticks start again at active only, while the search text stays.
  // The flag keeps chkClick from searching on a half-set pair; one search follows once both are
  // set.
  silenciaTicks_ = true;
  chkAtivos->SetChecked(true);
  chkInativos->SetChecked(false);
  silenciaTicks_ = false;
  Pesquisa();
}

std::vector<std::string> TF_PesquisaGlobal5Report::Instrucao() const {
  return {"SELECT T.*  FROM (", atual_.Sql, ") T ", kMarcadorWhere, kMarcadorOrderBy};
}

void TF_PesquisaGlobal5Report::Pesquisa() {
  const bool usaAtivo = !campoAtivo_.empty();
  if (usaAtivo && !chkAtivos->Checked() && !chkInativos->Checked()) {
    ui::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MsgDlgType::Information, ui::mbOK);
    return;
  }
  ui::CursorGuard cursor;
  // Condicao has to run before PoeLinhas closes the query: it reads the column types from the open
  // fields, and a text it refuses leaves the present list open.
  std::vector<std::string> linhas = TrocaCondicao(Instrucao(), Condicao());
  if (usaAtivo) {
    const std::string campo = CampoEntreAspas(campoAtivo_);
    // The state line lands after the order marker yet still continues the WHERE, because Instrucao
    // has no ORDER BY clause. Both ticks set means no state filter.
    if (chkAtivos->Checked() && !chkInativos->Checked()) linhas.push_back(" AND " + campo + " = 1 ");
    else if (chkInativos->Checked() && !chkAtivos->Checked()) linhas.push_back(" AND " + campo + " = 0 ");
    else linhas.push_back("");
  }
  PoeLinhas(*Query, linhas);
  Query->Open();
  const int n = Query->RecordCount();
  // A single row counts as the choice and ends the dialog; an empty list leaves it open.
  if (n == 1) SetModalResult(ui::mrOk);
  else if (n > 1) Query->First();
}

namespace {
int Um(const rtl::Variant&) { return 1; }
int Zero(const rtl::Variant&) { return 0; }
int Inverte(const rtl::Variant& v) { return !v.IsNullOrEmpty() && v.AsString() == "0" ? 1 : 0; }
}  // namespace

// Goes by record number and skips group rows, which are not records to edit. On success the
// bookmark returns the user to the row they were on; the controls come back on after a failure
// too.
void TF_PesquisaGlobal5Report::Marca(int (*novo)(const rtl::Variant& atual)) {
  if (!Query->Active() || Query->IsEmpty()) return;
  data::Field& sel = Query->FieldByName("SEL");
  // The grid's display order, taken before any row changes.
  std::vector<int> registros;
  const ui::ViewData& vista = cxGrid1DBTableView1->ViewData();
  for (int i = 0; i < vista.RowCount(); ++i)
    if (!vista.Rows(i).IsGroup) registros.push_back(vista.Rows(i).RecNo);
  const data::Bookmark atual = Query->GetBookmark();
  Query->DisableControls();
  try {
    for (int r : registros) {
      Query->SetRecNo(r);
      Query->Edit();
      sel.SetValue(rtl::Variant(novo(sel.Value())));
      Query->Post();
    }
    Query->GotoBookmark(atual);
  } catch (...) {
    Query->EnableControls();
    throw;
  }
  Query->EnableControls();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(rtl::Component*) { Marca(&Um); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(rtl::Component*) { Marca(&Zero); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(rtl::Component*) { Marca(&Inverte); }

void TF_PesquisaGlobal5Report::cxGrid1DblClick(rtl::Component*) {
  if (!Query->Active() || Query->IsEmpty()) return;
  // In multi-select mode OK returns the ticked rows, so the double-clicked row is ticked first;
  // rows ticked earlier are returned with it.
  if (atual_.utilizaMultiplasSelecao) {
    Query->Edit();
    Query->FieldByName("SEL").SetValue(rtl::Variant(1));
    Query->Post();
  }
  SetModalResult(ui::mrOk);
}

// Focus wins over state. Any other data row is red unless its state shows "1", so an empty state
// is red too.
void TF_PesquisaGlobal5Report::CoresDaLinha(int linha, ui::Color& fonte, ui::Color& fundo) const {
  fundo = ui::clWindow;
  fonte = ui::clBlack;
  if (linha == cxGrid1DBTableView1->FocusedRowIndex()) {
    fonte = ui::clWhite;
    fundo = ui::RGB(10, 36, 106);
    return;
  }
  if (campoAtivo_.empty() || !Query->Active()) return;
  const data::Field* f = Query->FindField(campoAtivo_);
  const ui::ViewData& vista = cxGrid1DBTableView1->ViewData();
  if (!f || linha < 0 || linha >= vista.RowCount() || vista.Rows(linha).IsGroup) return;
  if (Query->DisplayTextAt(vista.Rows(linha).RecNo, f->Index()) != "1") fonte = ui::clRed;
}

std::unique_ptr<rtl::StringList> TF_PesquisaGlobal5Report::Escolhidos() {
  auto lista = std::make_unique<rtl::StringList>();
  if (!Query->Active() || Query->IsEmpty()) return lista;
  const bool multi = atual_.utilizaMultiplasSelecao;
  // ResultField 1 is field 1 in multi-select mode, where SEL holds index 0, and field 0 otherwise.
  const int indice = atual_.ResultField.AsInteger() - (multi ? 0 : 1);
  data::Field* campo = indice >= 0 && indice < Query->FieldCount() ? Query->Fields(indice) : nullptr;
  if (!campo) throw rtl::Exception("Campo de resultado inexistente: " + atual_.ResultField.AsString());
  if (!multi) {
    lista->Add(campo->AsString());
    return lista;
  }
  // A lone row is returned whether or not it is ticked, since Pesquisa ends the dialog on it
  // before the user can tick it.
  if (Query->RecordCount() == 1) {
    Query->First();
    lista->Add(campo->AsString());
    return lista;
  }
  data::Field& sel = Query->FieldByName("SEL");
  Query->DisableControls();
  try {
    for (Query->First(); !Query->Eof(); Query->Next())
      if (!sel.Value().IsNullOrEmpty() && sel.AsString() == "1") lista->Add(campo->AsString());
  } catch (...) {
    Query->EnableControls();
    throw;
  }
  Query->EnableControls();
  return lista;
}

std::unique_ptr<rtl::StringList> TF_PesquisaGlobal5Report::Open() {
  // Every ending, a failure included, leaves the parameters at their defaults and the query closed.
  struct Restaura {
    TF_PesquisaGlobal5Report& f;
    ~Restaura() {
      f.parametrosPesquisa = TParametrosPesquisa{};
      f.atual_ = TParametrosPesquisa{};
      f.campoAtivo_.clear();
      try {
        f.Query->Close();
      } catch (...) {
      }
    }
  } restaura{*this};
  atual_ = parametrosPesquisa;
  campoAtivo_.clear();
  const bool multi = atual_.utilizaMultiplasSelecao;
  pnlMultiplasSelecao->SetVisible(multi);
  grdColunSelecionado->SetVisible(multi);
  if (atual_.nomeCampoAtivo.empty() && rtl::AnsiUpperCase(atual_.Sql).find("ATIVO") != std::string::npos)
    atual_.nomeCampoAtivo = "ATIVO";

  PoeLinhas(*Query, Instrucao());
  Query->Open();
  // The state filter needs the column: a statement that only mentions the word has none.
  if (!atual_.nomeCampoAtivo.empty())
    if (data::Field* f = Query->FindField(atual_.nomeCampoAtivo)) campoAtivo_ = f->FieldName();
  pnlAtivo->SetVisible(!campoAtivo_.empty());
  grdAtivo->DataBinding().SetFieldName(campoAtivo_);

  Panel1->SetVisible(true);
  B_Localiza->SetVisible(true);
  Localizar1->SetEnabled(true);

  const std::vector<std::string> nomes = NomesDosCampos(*Query);
  ComboBox1->Items().Clear();
  for (const std::string& n : nomes) ComboBox1->Items().Add(n);
  // Columns by position: in multi-select mode SEL lands in the check boxes.
  size_t proximo = 0;
  if (multi) grdColunSelecionado->DataBinding().SetFieldName(nomes.empty() ? "" : nomes[proximo++]);
  else grdColunSelecionado->DataBinding().SetFieldName("");
  // Grid columns with no field left get an empty name, which clears the binding of the previous
  // use; fields beyond the ninth data column are not shown.
  for (ui::cxGridDBColumn* c : grdColunas) c->DataBinding().SetFieldName(proximo < nomes.size() ? nomes[proximo++] : "");
  if (!campoAtivo_.empty()) RetiraItem(*ComboBox1, campoAtivo_);
  // Counted with the state column already out of the box but SEL still in it. SEL, A, B gives 3
  // and A, B alone gives 2 + 1 = 3, so columns 1 and 2 show in both modes. The cut goes by count,
  // so the state column has to come last in the result to be the one hidden.
  const int n = ComboBox1->Items().Count() + (multi ? 0 : 1);
  for (int pos = 1; pos <= kColunasDados; ++pos)
    grdColunas[static_cast<size_t>(pos - 1)]->SetVisible(pos < n);
  if (multi) grdColunSelecionado->SetCaption("");
  cxGrid1DBTableView1->OptionsView().ColumnAutoWidth = ComboBox1->Items().Count() <= 3;
  if (multi) RetiraItem(*ComboBox1, "SEL");
  // DefaultField counts the items left once the state column and SEL are out: the default 2
  // selects index 1.
  SelecionaItem(*ComboBox1, atual_.DefaultField.AsInteger() - 1);
  SelecionaItem(*ComboBox2, atual_.DefaultOperator.AsInteger() - 1);

  if (ShowModal() != ui::mrOk) return nullptr;
  return Escolhidos();
}

}  // namespace forms
