/*
 * Runs the payable-title list: it assembles the list's SQL from named fragments, opens, colours
 * and prints it, and applies the rules a title must meet when it is inserted, edited, saved or
 * deleted. A search sets parameters and opens the query; the before-open handler then switches
 * fragments according to those parameters and the search boxes. The edit window works on this same
 * query, so its saves pass through the before-post steps here. Those steps run in a fixed order,
 * stop at the first refusal and end by locking the title's number. A refusal closes the
 * transaction before its message appears.
 */
#include "payables/U_Titulo_Pagar.h"

#include <cmath>
#include <memory>

#include "forms/C_Form.h"
#include "forms/C_PesquisaGlobalComum.h"
#include "forms/C_Preview.h"
#include "frame/Campos.h"
#include "frame/DataSetPipeline.h"
#include "frame/U_VELOR.h"
#include "payables/U_Relatorio_Solicitacao_Cheque.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/ExactSum.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/report/Picture.h"
#include "platform/report/RecordSource.h"
#include "platform/report/Report.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/forms/StoredForm.h"

namespace payables {

rtl::Guarded<TF_Titulo_Pagar> F_Titulo_Pagar;

namespace {

// A refusal of the title's save or deletion ends their transaction before the clerk is told.
[[noreturn]] void Recusa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Error,
                         ui::WinControl* foco = nullptr) {
  frame::RecusaForaDaTransacao(texto, tipo, foco);
}

// The kind of the advisory lock on a title's natural key.
constexpr int kTravaNumeroTitulo = 0x7170;

// The before-open handler switches off everything named here before it chooses what to switch on.
// A fragment used in the query but left out of this list would keep the state of the previous
// search.
const std::vector<std::string> kTodosFragmentos = {
    "CRITERIO-A",  "CRITERIO-B",  "CRITERIO-C",  "CRITERIO-D",  "CRITERIO-U",  "CRITERIO-U2",
    "CRITERIO-E",  "CRITERIO-F",  "CRITERIO-00", "CRITERIO-01", "CRITERIO-02", "CRITERIO-03",
    "CRITERIO-04", "CRITERIO-05", "CRITERIO-06", "CRITERIO-07", "CRITERIO-08", "CRITERIO-09",
    "CRITERIO-10", "CRITERIO-11", "CRITERIO-12", "CRITERIO-13", "CRITERIO-R"};

// The first three words are turned into LIKE with a "%" mask and the rest go into the SQL as they
// stand. The handlers compare these texts literally, so a change here must also be made in
// AplicaOperadorPesquisa and in the before-open handler.
const std::vector<std::string> kOperadoresTexto = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                   "<=",       ">",        ">=",         "<>"};
// For numbers and dates, where a "%" mask has no meaning.
const std::vector<std::string> kOperadoresComparacao = {"=", "<", "<=", ">", ">=", "<>"};

// The search fields by position: item, parameter, and what the text is read as.
using Conversao = forms::ValorDeColuna;
// One search field: the name used when a text is refused, the query parameter that receives the
// value, and the way the typed text is read.
struct CampoPesquisa {
  const char* item;
  const char* parametro;
  Conversao conversao;
};
// The position is what binds things together: the index in ComboBox1, the row here and the
// fragment CRITERIO-nn must agree. Index 7, for instance, is Data_Vencimento, switches on
// CRITERIO-07 and fills DATA_VENCIMENTO. The fourteen rows match the fragments 00 to 13, and
// ComboBox1Change relies on the same positions to choose the operators.
const CampoPesquisa kCampos[] = {
    {"Numero_Titulo", "NUMERO_TITULO", Conversao::Texto},
    {"Sequencial_Titulo_Pagar", "CHAVE", Conversao::Inteiro},
    {"Codigo_Especie", "CODIGO_ESPECIE", Conversao::Texto},
    {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", Conversao::Texto},
    {"Favorecido", "FAVORECIDO", Conversao::Texto},
    {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", Conversao::Texto},
    {"Data_Emissao", "DATA_EMISSAO", Conversao::Data},
    {"Data_Vencimento", "DATA_VENCIMENTO", Conversao::Data},
    {"Data_Baixa", "DATA_BAIXA", Conversao::Data},
    {"Valor", "VALOR", Conversao::Numero},
    {"Código Fornecedor", "CODIGO_FORNECEDOR", Conversao::Texto},
    {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", Conversao::Texto},
    {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", Conversao::Texto},
    {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", Conversao::Texto},
};

// Counted from 0, so the grid needs at least eleven columns; the handlers that reach the column by
// this number test ColumnCount first.
constexpr int kColunaPagFor = 10;
// The "PagFor" column's glyphs: a title with no electronic payment awaiting its return, and one with.
const char* const kGlyphSemRetorno =
    R"(/* XPM */ static char* g[] = {"10 10 2 1",". c None","# c #808080","...####...","..#....#..",".#......#.","#........#","#........#","#........#","#........#",".#......#.","..#....#..","...####..."};)";
const char* const kGlyphAguardandoRetorno =
    R"(/* XPM */ static char* g[] = {"10 10 2 1",". c None","# c #008000","...####...","..######..",".########.","##########","##########","##########","##########",".########.","..######..","...####..."};)";

using frame::Consulta;

// Trimmed and in upper case, because the SQL compares it by plain equality with the user names
// stored in the tables.
std::string UsuarioSessao() { return rtl::UpperCase(rtl::Trim(frame::RetornaUsuario())); }


}  // namespace

// Turns the three status flags into the fragments to switch on; a flag other than "S" counts as
// off. "S", "N", "N", the state set at creation, gives CRITERIO-A and CRITERIO-B, while "S", "N",
// "S" gives CRITERIO-A alone. With the three flags on, or the three off, the result is empty and
// the list is not narrowed by status.
std::vector<std::string> FragmentosDeSituacao(const std::string& aberto, const std::string& liquidado,
                                              const std::string& vencido) {
  const bool a = aberto == "S", l = liquidado == "S", v = vencido == "S";
  if (a && !l && !v) return {"CRITERIO-A", "CRITERIO-B"};
  if (a && l && !v) return {"CRITERIO-F"};
  if (a && !l && v) return {"CRITERIO-A"};
  if (!a && l && !v) return {"CRITERIO-D"};
  if (!a && l && v) return {"CRITERIO-C"};
  if (!a && !l && v) return {"CRITERIO-A", "CRITERIO-C"};
  return {};
}

// ---------------------------------------------------------------------------------------------
// The printed listing
// ---------------------------------------------------------------------------------------------

namespace {

// One column drives three things: its heading, its text in the detail band and, for an amount, its
// total in the summary. The names of the report items are made from campo, so a field can appear
// once in the table.
struct ColunaListagem {
  const char* titulo;
  const char* campo;
  double largura;  // mm
  bool valor;      // an amount: right-aligned, "##,##0.00", summed
};
// Eleven columns across a portrait A4 page; an amount wider than its column prints smaller.
const ColunaListagem kColunasListagem[] = {
    {"Emp.", "CODIGO_EMPRESA", 8, false},
    {"Chave", "SEQUENCIAL_TITULO_PAGAR", 11, false},
    {"Esp.", "CODIGO_ESPECIE", 8, false},
    {"Número", "NUMERO_TITULO", 16, false},
    {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 33, false},
    {"Emissão", "DATA_EMISSAO", 15, false},
    {"Vencimento", "DATA_VENCIMENTO", 16, false},
    {"Vr. Original", "VALOR", 19, true},
    {"Vr. Aberto", "VALOR_ABERTO", 18, true},
    {"Vr. Atualizado", "VALOR_ATUALIZADO", 21, true},
    {"Vr.Pago", "VALOR_PAGO", 17, true},
};
// Used for the amounts of the rows and for their totals, so that both read alike.
constexpr const char* kFormatoValor = "##,##0.00";
// The eleven widths add up to 182 mm and the ten gaps to 12, so a row takes 194 of the 197.3 mm
// left between the margins of an A4 page. A column can grow by about 3 mm in all before the row
// runs over the edge.
constexpr double kEspaco = 1.2;  // mm between columns, so that a text cut at its edge stays apart from the next

}  // namespace

// The report with its data source, kept for the life of the window and printed as often as asked.
// The report's callbacks hold the address of this object, so it must not be moved; the window
// keeps it behind a unique_ptr. The pipeline is declared before the report that points to it and
// is therefore destroyed after it.
struct TF_Titulo_Pagar::Listagem {
  explicit Listagem(TF_Titulo_Pagar& janela);
  frame::DataSetPipeline ppBDEPipeline1;
  report::Report ppRelatorio;
  report::Image* ppImage1 = nullptr;
  // Set after the first attempt, whether or not a logo came back, so that the logo is fetched once
  // per window and not at each print.
  bool logotipoCarregado = false;
  TF_Titulo_Pagar& janela;

  // The four amounts of every title listed, each summed exactly.
  std::vector<rtl::Variant> Totais() const;
};

// Lays out the bands once; the texts that vary are left empty here and filled in before each
// print. The pipeline is built from the argument j and not from the member janela, because janela
// is declared last and has no value yet at that point.
TF_Titulo_Pagar::Listagem::Listagem(TF_Titulo_Pagar& j) : ppBDEPipeline1(j.DS_TituloPagar), janela(j) {
  using namespace report;
  Report& r = ppRelatorio;
  r.title = "Listagem de Títulos a Pagar";
  r.page.paper = Paper::A4;
  r.page.orientation = Orientation::Portrait;
  r.page.margins = {6.35, 6.35, 6.35, 6.35};
  const double w = r.page.PrintableWidth();
  const Font negrito{"Arial", 7, true};
  const Font normal{"Arial", 7};

  Band& cabecalho = r.AddBand(BandKind::PageHeader, 32);
  ppImage1 = &cabecalho.AddImage("ppImage1", 0, 0, 34, 14);
  ppImage1->fit = ImageFit::KeepAspect;
  Label& titulo = cabecalho.AddLabel("ppLabelTitulo", 36, 2, w - 72, 7, "Listagem de Títulos a Pagar");
  titulo.font = {"Arial", 12, true};
  titulo.align = HAlign::Center;
  // The boxes stand 26 mm apart, at 36, 62, 88 and 114. The items are numbered from 1, and
  // B_PrintClick finds ppMarca1 to ppMarca4 by name in the order CheckBox1 to CheckBox4, so the
  // captions must keep that order. The "X" is laid over every box here and hidden at print time
  // where the option is off.
  const char* caixas[] = {"Abertos", "Liquidados", "Vencidos", "PagFor"};
  for (int i = 0; i < 4; ++i) {
    const double x = 36 + i * 26;
    cabecalho.AddShape("ppCheckBox" + std::to_string(i + 1), x, 11, 3, 3).penWidth = 0.2;
    Label& marca = cabecalho.AddLabel("ppMarca" + std::to_string(i + 1), x, 10.6, 3, 3.6, "X");
    marca.font = negrito;
    marca.align = HAlign::Center;
    cabecalho.AddLabel(std::string("ppLabelCaixa") + std::to_string(i + 1), x + 4, 10.6, 21, 3.6, caixas[i]).font = normal;
  }
  cabecalho.AddLabel("ppLabelEmpresaTit", 0, 17, 14, 4, "Empresa:").font = negrito;
  cabecalho.AddLabel("ppLabelEmpresa", 14, 17, w - 14, 4, "").font = normal;
  cabecalho.AddLine("ppLine1", 0, 23, w, 0);
  Band& detalhe = r.AddBand(BandKind::Detail, 4);
  Band& resumo = r.AddBand(BandKind::Summary, 7);
  resumo.AddLine("ppLine3", 0, 0.5, w, 0);
  resumo.AddLabel("ppLabelTotal", 0, 1.5, 20, 4, "Total").font = negrito;
  double x = 0;
  // Heading, row text and total share the same x, which moves on by the column's width plus the
  // gap; this is what keeps the three aligned when a width changes.
  for (const ColunaListagem& c : kColunasListagem) {
    Label& t = cabecalho.AddLabel(std::string("ppLabel") + c.campo, x, 24, c.largura, 4, c.titulo);
    t.font = negrito;
    DataText& d = detalhe.AddDataText(std::string("ppDB") + c.campo, x, 0.3, c.largura, 3.6, c.campo,
                                      c.valor ? kFormatoValor : "");
    d.font = normal;
    if (c.valor) {
      t.align = d.align = HAlign::Right;
      Label& soma = resumo.AddLabel(std::string("ppTotal") + c.campo, x, 1.5, c.largura, 4, "");
      soma.font = negrito;
      soma.align = HAlign::Right;
      // A total can have more digits than the amounts above it, so it shrinks rather than being
      // cut at the column's edge.
      soma.shrinkToFit = true;
    }
    x += c.largura + kEspaco;
  }
  cabecalho.AddLine("ppLine2", 0, 29, w, 0);
  // The totals are worked out when the summary is about to print. Totais returns one value per
  // amount column in the order of kColunasListagem, and this loop walks the same table with the
  // same test, which is why a running index is enough to pair them.
  resumo.beforePrint = [this](Band& b) {
    const std::vector<rtl::Variant> totais = Totais();
    size_t i = 0;
    for (const ColunaListagem& c : kColunasListagem)
      if (c.valor) b.Owner().Find<Label>(std::string("ppTotal") + c.campo)->text = FormatValue(totais[i++], kFormatoValor);
  };

  Band& rodape = r.AddBand(BandKind::PageFooter, 8);
  rodape.AddLine("ppLine4", 0, 1, w, 0);
  rodape.AddLabel("ppLabelProduto", 0, 2.5, 50, 4, "Velor ERP - Financeiro").font = normal;
  rodape.AddLabel("ppLabelEmissao", 52, 2.5, 13, 4, "Emissão:").font = negrito;
  rodape.AddSystemVar("ppSystemVariable1", 65, 2.5, 30, 4, SystemVarKind::PrintDateTime).font =
      normal;
  rodape.AddSystemVar("ppSystemVariable2", 97, 2.5, 35, 4, SystemVarKind::PageOfPages).font = normal;
  Label& usuario = rodape.AddLabel("ppLabelUsuario", 134, 2.5, w - 134, 4, "");
  usuario.font = normal;
  usuario.align = HAlign::Right;

  r.SetSource(&ppBDEPipeline1);
  r.beforePrint = [this](Report& rel) { janela.ppRelatorioBeforePrint(rel); };
}

// The stored form is loaded first, since the listing takes the data source from it and the lines
// after that take the query, the grid and the search box.
TF_Titulo_Pagar::TF_Titulo_Pagar(rtl::Component* owner) : TF_EntryGrid2(owner) {
  stored_forms::U_Titulo_Pagar::Load(*this);
  listagem_ = std::make_unique<Listagem>(*this);
  MainTable = Q_TituloPagar;
  Grid = DBGrid1;
  forms::NomeiaCaixaDePesquisa(*Word_Search);
}

void TF_Titulo_Pagar::DBGrid1TitleClick(ui::DBGridColumn& Column) { OnCliqueTitulo(Column); }

// Another window of this class may have taken the global pointer since, so it is cleared only when
// it still points here.
TF_Titulo_Pagar::~TF_Titulo_Pagar() {
  if (F_Titulo_Pagar.get() == this) F_Titulo_Pagar = nullptr;
}

// The day used for the row colours and the issue date. A value in hojeFixo replaces the machine's
// date, and 0 means that none was set. The list's query does not use it: it asks the server for
// the day.
rtl::TDateTime TF_Titulo_Pagar::Hoje() const {
  return hojeFixo != 0 ? hojeFixo : rtl::Date();
}

// Creates the edit and payment-date windows and prepares the query without opening the list. A
// window that is created and not shown can therefore be used as a holder: its user sets CHAVE or
// other parameters and opens the query.
void TF_Titulo_Pagar::FormCreate(rtl::Component*) {
  auto* detalhe = ui::CreateForm<TF_Titulo_Pagar_Detalhe>(this, DS_TituloPagar);
  F_Titulo_Pagar_Detalhe = detalhe;
  F_Titulo_Pagar_DataPagamento = ui::CreateForm<TF_Titulo_Pagar_DataPagamento>(this);
  // The drawn dots are fallbacks for a form that stores no picture.
  if (Image1->PictureData().empty()) Image1->SetPictureData(kGlyphSemRetorno);
  if (Image2->PictureData().empty()) Image2->SetPictureData(kGlyphAguardandoRetorno);
  detalhe->MainTable = Q_TituloPagar;
  MainTable = Q_TituloPagar;
  // "O" marks a window not yet shown, and FormShow changes it to "T". While it is "O", an
  // insertion into an empty list is refused and a deletion skips the check on the title's origin.
  v_origem = "O";
  // Taken before the first open, because opening rewrites the SQL with fragments switched and
  // operators replaced. B_PesquisaClick goes back to this text for each search.
  sql_titulo_pagar = Q_TituloPagar->SQL().Text();
  Q_BloqueiaAlteracaoTitulo->Close();
  Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA").SetValue(frame::RetornaEmpresaAtual());
  Q_BloqueiaAlteracaoTitulo->Open();
  // Until a search sets them, the parameters ask for every open title of every company.
  for (const char* p : {"EMPRESA", "CHAVE", "RETORNO_PAGFOR"}) Q_TituloPagar->ParamByName(p).SetAsInteger(0);
  Q_TituloPagar->ParamByName("ABERTO").SetAsString("S");
  Q_TituloPagar->ParamByName("LIQUIDADO").SetAsString("N");
  Q_TituloPagar->ParamByName("VENCIDO").SetAsString("N");
  // The search parameters start empty: Null, bound.
  for (int i = 0; i < Q_TituloPagar->ParamCount(); ++i) {
    data::Param& p = Q_TituloPagar->Params().Items(i);
    // The test keeps the values given just above; a parameter already bound is not overwritten.
    if (!p.Bound()) p.SetValue(rtl::Variant::Null());
  }
}

// The combos are set before the search because the search reads them: key 0 stands for no
// particular company, and the first field and operator are chosen. Since v_origem changes to "T"
// after the first search, the list on show follows the rules of a visible window from then on.
void TF_Titulo_Pagar::FormShow(rtl::Component* Sender) {
  Q_Empresa->Close();
  Q_Empresa->Open();
  Combo_Empresa->SetKeyValue(rtl::Variant(0));
  ComboBox1->SetItemIndex(0);
  ComboBox2->SetItemIndex(0);
  B_PesquisaClick(Sender);
  B_Recibo->SetVisible(frame::RetornaValorConfig("Recibo_Titulo_Pagar").AsString() == "1");
  v_origem = "T";
  TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F9) B_PesquisaClick(Sender);
}

// 0 means that no company was chosen: the before-open handler then leaves out the company
// fragment, and a new title takes the session's company.
double TF_Titulo_Pagar::EmpresaEscolhida() const {
  const rtl::Variant k = Combo_Empresa->KeyValue();
  return k.IsNullOrEmpty() ? 0 : k.AsDouble();
}

// Copies the screen's choices into the query. CHAVE goes back to 0 because a key there replaces
// the status fragments, and the check boxes would have no effect on a list still bound to one
// title.
void TF_Titulo_Pagar::DefineParametrosBusca() {
  Q_TituloPagar->ParamByName("EMPRESA").SetAsFloat(EmpresaEscolhida());
  Q_TituloPagar->ParamByName("USUARIO").SetAsString(UsuarioSessao());
  Q_TituloPagar->ParamByName("CHAVE").SetAsInteger(0);
  Q_TituloPagar->ParamByName("ABERTO").SetAsString(CheckBox1->Checked() ? "S" : "N");
  Q_TituloPagar->ParamByName("LIQUIDADO").SetAsString(CheckBox2->Checked() ? "S" : "N");
  Q_TituloPagar->ParamByName("VENCIDO").SetAsString(CheckBox3->Checked() ? "S" : "N");
}

// Searches anew from the text kept at creation. Unsaved changes are refused first, before the list
// holding them is closed.
void TF_Titulo_Pagar::B_PesquisaClick(rtl::Component*) {
  forms::RecusaSeHaAlteracoesPendentes(*Q_TituloPagar, forms::kMsgFiltroPendente);
  ui::CursorGuard ampulheta;
  Q_TituloPagar->Close();
  // Restoring the text drops the values of the parameters the fragments removed; keep them.
  std::vector<std::pair<std::string, rtl::Variant>> valores;
  for (int i = 0; i < Q_TituloPagar->ParamCount(); ++i) {
    data::Param& p = Q_TituloPagar->Params().Items(i);
    valores.emplace_back(p.Name(), p.Value());
  }
  // Besides the fragments, this undoes the operator of the last search. After a "Contendo" search
  // the fragment's line holds LIKE, and AplicaOperadorPesquisa looks for "=" when it puts in the
  // next operator.
  Q_TituloPagar->SetSQL(sql_titulo_pagar);
  for (auto& [nome, valor] : valores)
    if (data::Param* p = Q_TituloPagar->Params().FindParam(nome)) p->SetValue(valor);
  DefineParametrosBusca();
  Q_TituloPagar->ParamByName("RETORNO_PAGFOR").SetAsInteger(CheckBox4->Checked() ? 1 : 0);
  Q_TituloPagar->Open();
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(rtl::Component*) {
  Q_TituloPagar->Close();
  DefineParametrosBusca();
  Q_TituloPagar->Open();
}

// Position 1 is the whole-number key, 6 to 8 are dates and 9 is the amount; these offer
// comparisons, and the other fields also offer the text matches. The list is rebuilt, so the
// operator returns to the first one: "=" for comparisons, "Contendo" for text.
void TF_Titulo_Pagar::ComboBox1Change(rtl::Component*) {
  const int p = ComboBox1->ItemIndex();
  const bool comparacao = p == 1 || (p >= 6 && p <= 9);
  ComboBox2->Items().Clear();
  for (const std::string& o : comparacao ? kOperadoresComparacao : kOperadoresTexto) ComboBox2->Items().Add(o);
  ComboBox2->SetItemIndex(0);
}

// Switching the option on selects open and overdue titles without the paid ones, which
// FragmentosDeSituacao turns into CRITERIO-A. Switching it off leaves the other boxes as they are.
void TF_Titulo_Pagar::CheckBox4Click(rtl::Component*) {
  if (!CheckBox4->Checked()) return;
  CheckBox1->SetChecked(true);
  CheckBox3->SetChecked(true);
  CheckBox2->SetChecked(false);
}

// A click on this box, on or off, gives up the electronic-payment option, whose preset wants it
// clear.
void TF_Titulo_Pagar::CheckBox2Click(rtl::Component*) { CheckBox4->SetChecked(false); }

// True means that the list is narrowed by CRITERIO-U. A user without an employee row, with Null or
// with 0 is narrowed; it takes a value other than 0 to lift the limit. The row is found by the
// database's own session user.
bool TF_Titulo_Pagar::SomenteTitulosDoUsuario() {
  auto q = Consulta("SELECT visualizar_titulo_pagar FROM velor_rh.funcionario WHERE username = trim(user)");
  q->Open();
  return q->IsEmpty() || q->Fields(0)->IsNull() || q->Fields(0)->AsFloat() == 0;
}

// Works on the lines of the SQL that contain the fragment's name, so a fragment must keep its name
// and its "=" on one line. "Contendo", "Iniciado" and "Finalizado" become LIKE, and "<=" goes in
// as it is. The text is set again afterwards, which can drop parameter values; the caller puts
// them back.
void TF_Titulo_Pagar::AplicaOperadorPesquisa(const std::string& fragmento) {
  const std::string op = ComboBox2->Text();
  const bool like = op == "Contendo" || op == "Iniciado" || op == "Finalizado";
  rtl::StringList linhas;
  linhas.SetText(Q_TituloPagar->SQL().Text());
  for (int i = 0; i < linhas.Count(); ++i)
    if (linhas[i].find(fragmento) != std::string::npos)
      linhas.Set(i, frame::SubstituiTexto(linhas[i], "=", like ? "LIKE" : op));
  Q_TituloPagar->SetSQL(linhas.Text());
}

// Decides, for each open, which parts of the SQL apply. It first switches every fragment off, then
// turns on those that follow from the user and the parameters, and last the one for the search
// box. Each rewrite can lose parameter values, so restaura runs after it and before the next
// parameter is read.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(data::DataSet&) {
  data::Query& q = *Q_TituloPagar;
  // Switching fragments rewrites the text, which drops the parameters that went; keep the values.
  std::vector<std::pair<std::string, rtl::Variant>> valores;
  for (int i = 0; i < q.ParamCount(); ++i) valores.emplace_back(q.Params().Items(i).Name(), q.Params().Items(i).Value());
  // Fills in a saved value only where the parameter is unbound or Null. A value set meanwhile,
  // such as today's date in HOJE, is thus not replaced by the one saved at the start. Parameters
  // that still have no value are bound to Null so that the query can open.
  auto restaura = [&] {
    for (auto& [nome, valor] : valores)
      if (data::Param* p = q.Params().FindParam(nome)) {
        if (!p->Bound() || p->IsNull()) p->SetValue(valor);
      }
    for (int i = 0; i < q.ParamCount(); ++i)
      if (!q.Params().Items(i).Bound()) q.Params().Items(i).SetValue(rtl::Variant::Null());
  };
  frame::AtivaCriteriosSQL(q, kTodosFragmentos, false);
  restaura();
  // The day comes from the server, so desks with different clocks get the same list. The floor
  // drops the time: 45000.75 becomes 45000, midnight of that day.
  rtl::TDateTime hoje = frame::RetornaDataHoraServidor();
  q.ParamByName("HOJE").SetAsDateTime(rtl::TDateTime(std::floor(hoje)));
  q.ParamByName("USUARIO").SetAsString(UsuarioSessao());

  // CRITERIO-U2 is on for every user, and CRITERIO-U joins it for those limited to their own
  // titles. The company fragment needs a key other than 0, and CRITERIO-R needs exactly 1.
  std::vector<std::string> liga;
  if (SomenteTitulosDoUsuario()) liga.push_back("CRITERIO-U");
  liga.push_back("CRITERIO-U2");
  const rtl::Variant empresa = q.ParamByName("EMPRESA").Value();
  if (!empresa.IsNullOrEmpty() && empresa.AsDouble() != 0) liga.push_back("CRITERIO-E");
  const rtl::Variant pagfor = q.ParamByName("RETORNO_PAGFOR").Value();
  if (!pagfor.IsNullOrEmpty() && pagfor.AsDouble() == 1) liga.push_back("CRITERIO-R");
  // A key asks for one title whatever its status, so CRITERIO-01 takes the place of the status
  // fragments. The limits by user and company chosen above still apply to it.
  const rtl::Variant chave = q.ParamByName("CHAVE").Value();
  if (!chave.IsNullOrEmpty() && chave.AsDouble() != 0) {
    liga.push_back("CRITERIO-01");
  } else {
    for (std::string& f : FragmentosDeSituacao(q.ParamByName("ABERTO").AsString(), q.ParamByName("LIQUIDADO").AsString(),
                                               q.ParamByName("VENCIDO").AsString()))
      liga.push_back(std::move(f));
  }
  frame::AtivaCriteriosSQL(q, liga, true);
  restaura();

  // Without a text in the box the fragments chosen so far are the whole search.
  const std::string texto = ui::ReadBox(*Word_Search);
  if (texto.empty()) return;
  const int p = ComboBox1->ItemIndex();
  if (p < 0 || p >= static_cast<int>(std::size(kCampos))) return;
  // Two digits, to match the fragment names: position 4 gives CRITERIO-04 and position 12 gives
  // CRITERIO-12.
  const std::string nome = std::string("CRITERIO-") + (p < 10 ? "0" : "") + std::to_string(p);
  // The order matters: the fragment is switched on, its operator is replaced, and then the values
  // lost by both rewrites are put back. The parameter of the field itself is set last, so that no
  // later step touches it.
  frame::AtivaCriteriosSQL(q, {nome}, true);
  AplicaOperadorPesquisa(nome);
  restaura();

  // The case option is applied before the mask: "abc" with upper case and "Contendo" is searched
  // as "%ABC%". With neither option the text stays as typed. This version serves the text fields,
  // while numbers and dates are read from the text without case change or mask.
  std::string valor = texto;
  if (RadioMaiuscula->Checked()) valor = rtl::AnsiUpperCase(valor);
  else if (RadioMinuscula->Checked()) valor = rtl::AnsiLowerCase(valor);
  const std::string op = ComboBox2->Text();
  if (op == "Contendo") valor = "%" + valor + "%";
  else if (op == "Iniciado") valor += "%";
  else if (op == "Finalizado") valor = "%" + valor;

  // A value the column cannot hold is refused, naming the column, before anything is searched.
  const CampoPesquisa& campo = kCampos[p];
  // An amount is read with the decimal places of the VALOR column, noted when the list last
  // opened; the other kinds pass -1.
  const int casas = campo.conversao == Conversao::Numero ? casasDoValor_ : -1;
  const std::string lido =
      forms::LeValorDeColuna(campo.conversao, campo.conversao == Conversao::Texto ? valor : texto, campo.item,
                             casas);  // a refusal names the text as typed, not as the case option turns it
  data::Param& par = q.ParamByName(campo.parametro);
  // Text fields take valor, with its case and mask, while numbers and dates take the form returned
  // by the reader, which has already refused what the column cannot hold.
  switch (campo.conversao) {
    case Conversao::Texto: par.SetAsString(valor); break;
    case Conversao::Inteiro:
    case Conversao::Numero: par.SetAsFloat(rtl::ParseCanonicalFloat(lido).value_or(0)); break;
    case Conversao::Data: par.SetAsDateTime(rtl::StrToDate(lido)); break;
  }
}

// The places of VALOR are noted while the fields exist, for the search text read in the next
// before-open. Columns are looked up with FindField, so one that the query does not bring is
// passed over instead of failing the open.
void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(data::DataSet& d) {
  if (const data::Field* valor = d.FindField("VALOR")) casasDoValor_ = forms::CasasDaColuna(valor);
  for (const char* c : {"VALOR", "VALOR_TITULO", "Valor_Pago", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                        "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                        "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_TOTAL", "VALOR_ATUALIZADO_DOLAR",
                        "VALOR_LIQUIDO_DOLAR"})
    if (data::Field* f = d.FindField(c)) f->SetDisplayFormat(",0.00");
  for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
    if (data::Field* f = d.FindField(c)) f->SetDisplayFormat(",0.0000");
  if (data::Field* f = d.FindField("RETORNO")) {
    if (DBGrid1->ColumnCount() > kColunaPagFor) DBGrid1->Columns(kColunaPagFor).SetAlignment(ui::Alignment::Center);
    (void)f;
  }
}

// 0 means that the cell's own colour stays, which is the case of a title with a DATA_BAIXA.
// Otherwise whole days are compared: a title due on the 10th is still blue on the 10th at any hour
// and turns red on the 11th. One without a due date is blue.
ui::Color TF_Titulo_Pagar::CorDoTitulo(const rtl::Variant& dataBaixa, const rtl::Variant& dataVencimento,
                                       rtl::TDateTime hoje) {
  if (!dataBaixa.IsNullOrEmpty()) return 0;
  if (!dataVencimento.IsNullOrEmpty() && std::floor(hoje) > std::floor(dataVencimento.AsDateTime()))
    return ui::clRed;
  return ui::clBlue;
}

// Selection comes first, as red or blue would be hard to read on the highlighted row. In the glyph
// column, a Null or 0 in RETORNO shows Image1 and another value shows Image2.
void TF_Titulo_Pagar::DBGrid1DrawColumnCell(ui::DBGridCellDrawing& Cell) {
  if (Cell.Selected)
    Cell.FontColor = ui::clWhite;
  else if (ui::Color cor = CorDoTitulo(Cell.Value("DATA_BAIXA"), Cell.Value("DATA_VENCIMENTO"), Hoje()); cor != 0)
    Cell.FontColor = cor;
  if (Cell.Column->Index() == kColunaPagFor) {
    const rtl::Variant retorno = Cell.Value("RETORNO");
    Cell.Glyph = !retorno.IsNullOrEmpty() && retorno.AsInteger() != 0 ? Image2 : Image1;
    Cell.GlyphLeft = 14;
    Cell.GlyphTop = 2;
  }
}

// Puts the glyph column back to its width when the mouse is released, so that dragging its edge
// has no lasting effect; the glyph is drawn at a fixed offset inside it.
void TF_Titulo_Pagar::DBGrid1MouseUp(rtl::Component*) {
  if (DBGrid1->ColumnCount() > kColunaPagFor) DBGrid1->Columns(kColunaPagFor).SetWidth(40);
}

// ---------------------------------------------------------------------------------------------
// The list's buttons
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar::B_NovoClick(rtl::Component*) {
  // The edit window is held by a guarded pointer, and once that window is gone the button does
  // nothing.
  TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe.get();
  if (!d) return;
  d->AtivaOuDesativa = true;
  // The same window serves new and stored titles, so the button that splits into instalments is
  // set at each opening: on for a new title here, off in B_AlteraClick.
  d->b_parcela->SetEnabled(true);
  d->NovoRegistro(*Q_TituloPagar);
  MostraGravado();
}

// Opens the current title for editing, or only for viewing when its approval state does not allow
// a change. In the second case the window is shown without putting the row into edit.
void TF_Titulo_Pagar::B_AlteraClick(rtl::Component*) {
  TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe.get();
  if (!d || Q_TituloPagar->IsEmpty()) return;
  bool livre = Q_TituloPagar->FieldByName("EXISTE_APROVACAO").AsFloat() == 0 &&
               Q_TituloPagar->FieldByName("EXISTE_VISTO").AsFloat() == 0;
  // A title with an approval or a visa can still be edited where its company permits it. The query
  // was last opened for another company, perhaps, so it is asked again for the one on the title;
  // no row, Null or 0 keeps the title closed.
  if (!livre) {
    Q_BloqueiaAlteracaoTitulo->Close();
    Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA").SetValue(Q_TituloPagar->FieldByName("CODIGO_EMPRESA").Value());
    Q_BloqueiaAlteracaoTitulo->Open();
    livre = !Q_BloqueiaAlteracaoTitulo->IsEmpty() && !Q_BloqueiaAlteracaoTitulo->Fields(0)->IsNull() &&
            Q_BloqueiaAlteracaoTitulo->Fields(0)->AsFloat() != 0;
  }
  // Kept before the window opens, so that the totals below are read for the title that was chosen,
  // even if the list's current row has changed meanwhile.
  const rtl::Variant chave = Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  if (livre) {
    d->AtivaOuDesativa = true;
    d->b_parcela->SetEnabled(false);
    d->AlteraRegistro(*Q_TituloPagar);
  } else {
    d->AtivaOuDesativa = false;
    d->ShowModal();
  }
  MostraGravado();
  d->Q_Total->Close();
  d->Q_Total->ParamByName("Chave").SetValue(chave);
  d->Q_Total->Open();
}

// Refreshes the current row after a save without reopening the whole list. The row is read through
// the list's own SQL and parameters, so its joined and calculated columns come back as the list
// would show them.
void TF_Titulo_Pagar::MostraGravado() {
  data::Query& lista = *Q_TituloPagar;
  // A row in edit or with pending changes is left alone, since reloading it would overwrite what
  // has not been saved.
  if (!lista.Active() || lista.IsEmpty() || lista.State() != data::DataSetState::Browse ||
      lista.UpdateStatus() != data::UpdateStatus::Unmodified)
    return;
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL("SELECT * FROM (\n" + lista.SQL().Text() + "\n) X WHERE X.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_GRAVADO");
  q.Params().AssignValues(lista.Params());
  q.ParamByName("SEQUENCIAL_GRAVADO").SetValue(lista.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q.Open();
  // A title that no longer fits the search, such as one paid while open titles are listed, returns
  // no row and stays on the screen as it was until the next search.
  if (!q.IsEmpty()) lista.RefreshRecordByName(q);
}

void TF_Titulo_Pagar::B_ExcluiClick(rtl::Component*) {
  TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe.get();
  if (!d || Q_TituloPagar->IsEmpty()) return;
  d->AtivaOuDesativa = true;
  d->ExcluiRegistro(*Q_TituloPagar);
}

// Reads the records by number, from 1 to RecordCount, so the current row does not move while the
// report is walking the same query. With the list closed it still returns one value per amount
// column, which the pairing in the summary depends on.
std::vector<rtl::Variant> TF_Titulo_Pagar::Listagem::Totais() const {
  std::vector<rtl::Variant> totais;
  data::DataSet& ds = *janela.Q_TituloPagar;
  for (const ColunaListagem& c : kColunasListagem) {
    if (!c.valor) continue;
    rtl::ExactSum soma;
    if (ds.Active()) {
      const int campo = ds.FieldByName(c.campo).Index();
      for (int rec = 1; rec <= ds.RecordCount(); ++rec) soma.Add(ds.ValueAt(rec, campo));
    }
    totais.push_back(soma.Value());
  }
  return totais;
}

// Runs before each print. The logo stays in the report after the first time, while the user's name
// is written again on each run.
void TF_Titulo_Pagar::ppRelatorioBeforePrint(report::Report& Sender) {
  Listagem& l = *listagem_;
  if (l.ppImage1->visible && !l.logotipoCarregado) {
    try {
      std::unique_ptr<report::Picture> logotipo = frame::RetornaLogotipoEmpresa();
      if (logotipo) l.ppImage1->bytes = logotipo->Png();
    } catch (const std::exception&) {
      // A company without a usable logo still gets its listing.
    }
    l.logotipoCarregado = true;
  }
  Sender.Find<report::Label>("ppLabelUsuario")->text = "Usuário: " + frame::RetornaUsuario();
}

// Copies the screen's state into the report before showing it. The marks and the company are those
// on the screen at this moment, while the rows are those of the last search.
void TF_Titulo_Pagar::B_PrintClick(rtl::Component* Sender) {
  if (Sender != B_Print) return;
  report::Report& r = listagem_->ppRelatorio;
  const ui::CheckBox* caixas[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (int i = 0; i < 4; ++i) r.Find<report::Label>("ppMarca" + std::to_string(i + 1))->visible = caixas[i]->Checked();
  // The company chosen in the combo is the current row of its list.
  r.Find<report::Label>("ppLabelEmpresa")->text = Combo_Empresa->Text();
  // The report moves through the list's own query, and the grid would otherwise follow it row by
  // row. The guard turns the controls back on even when the report throws.
  Q_TituloPagar->DisableControls();
  struct Reativa {
    data::Query* q;
    ~Reativa() { q->EnableControls(); }
  } reativa{Q_TituloPagar};
  forms::MostraRelatorio(r);
}

void TF_Titulo_Pagar::B_ReciboClick(rtl::Component*) { ImprimeRecibo(*this); }

void TF_Titulo_Pagar::b_solicitacaoClick(rtl::Component*) { SolicitaCheque(*this); }

// ---------------------------------------------------------------------------------------------
// The title rules
// ---------------------------------------------------------------------------------------------

int TF_Titulo_Pagar::RetornaDiasEmissaoAvulso() {
  // How many days back the issue date of a title entered by hand may go. A missing row or Null
  // gives 0, which habilitarDataEmissao takes as "the date may not be chosen"; a fraction is
  // dropped, so 5.9 counts as 5.
  auto q = Consulta(
      " SELECT C.VALOR_N "
      "  FROM VELOR_FIS.PARAMETRO_CONTABIL C "
      "  WHERE C.NOME = 'p$dias_emissao_titulo_avulso'");
  q->Open();
  if (q->IsEmpty() || q->Fields(0)->IsNull()) return 0;
  return static_cast<int>(q->Fields(0)->AsFloat());
}

// Three conditions together: the title is new, its origin begins with "D", which is what a new
// title starts with, and the company parameter allows at least one day.
bool TF_Titulo_Pagar::habilitarDataEmissao(data::DataSet& dataSet) {
  if (dataSet.State() != data::DataSetState::Insert) return false;
  if (dataSet.FieldByName("Origem").AsString().rfind("D", 0) != 0) return false;
  return RetornaDiasEmissaoAvulso() > 0;
}

// Returns true when the rule does not apply. Otherwise both ends are allowed: with 5 days and
// today the 20th, the 15th to the 20th pass. False means that the person has already been told, so
// the caller must stop the save without another message.
bool TF_Titulo_Pagar::ValidaDataEmissao(data::DataSet& dataSet) {
  if (!habilitarDataEmissao(dataSet)) return true;
  const int n = RetornaDiasEmissaoAvulso();
  const double t = std::floor(Hoje());
  const data::Field& f = dataSet.FieldByName("data_emissao");
  // A missing date becomes a day far before any allowed range, so it is refused by the same
  // comparison.
  const double e = f.IsNull() ? -1e9 : std::floor(f.AsDateTime());
  if (e >= t - n && e <= t) {
    if (TF_Titulo_Pagar_Detalhe* d = F_Titulo_Pagar_Detalhe.get()) {
      d->DBDateEdit1->SetEnabled(false);
      d->DBDateEdit1->SetColor(ui::clBtnFace);
    }
    return true;
  }
  // The transaction is ended before the dialog, so that no lock is held while the message waits
  // for an answer.
  frame::EncerraTransacao();
  ui::MessageDlg("Data de Emissão não permitida!\r Informe uma data entre " +
                     rtl::DateToStr(rtl::TDateTime(t - n)) + " e " + rtl::DateToStr(rtl::TDateTime(t)),
                 ui::MsgDlgType::Warning, ui::mbOK);
  return false;
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeInsert(data::DataSet& d) {
  // A holder opened on one title (never shown) edits that title or nothing: with no title to see,
  // an edit must not turn into a new one.
  if (v_origem == "O" && d.IsEmpty())
    throw rtl::Exception("Título não encontrado ou não permitido para este usuário.");
}

// Fills in a new title: key, companies, zero amounts, species, index and issue date. What depends
// on the company is looked up after the company is decided, so that order must be kept.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(data::DataSet& d) {
  {
    // The key is drawn when the insertion starts and not at the save. An insertion that is given
    // up leaves a gap in the numbers, since a sequence does not go back.
    auto q = Consulta("SELECT /*PRG #4043*/ VELOR_FIN.SQ_TITULO_PAGAR.NEXTVAL SEQUENCIAL FROM DUAL");
    q->Open();
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(q->Fields(0)->Value());
  }
  const rtl::Variant atual = frame::RetornaEmpresaAtual();
  const double escolhida = EmpresaEscolhida();
  // A company chosen in the list's combo comes before the session's own, so a title added while
  // one company is listed belongs to it.
  const rtl::Variant empresa = escolhida != 0 ? rtl::Variant(escolhida) : atual;
  if (escolhida != 0) ui::WriteEntry(d.FieldByName("CODIGO_EMPRESA"), empresa);
  else data::CopyEntry(d.FieldByName("CODIGO_EMPRESA"), empresa);
  d.FieldByName("RAZAO_SOCIAL_EMPRESA")
      .SetValue(frame::RetornaValorCampo("VELOR_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", empresa));
  rtl::Variant local;
  {
    auto q = Consulta(
        "SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR "
        " FROM VELOR_FIN.PARAMETROS\n"
        "WHERE CODIGO_EMPRESA =:codigo_empresa ");
    q->ParamByName("codigo_empresa").SetValue(atual);
    q->Open();
    // Without a row, or with Null in it, the place of collection is the session's company.
    local = q->IsEmpty() || q->Fields(0)->IsNull() ? atual : q->Fields(0)->Value();
  }
  data::CopyEntry(d.FieldByName("CODIGO_EMPRESA_LOCAL"), local);
  d.FieldByName("RAZAO_SOCIAL_LOCAL")
      .SetValue(frame::RetornaValorCampo("VELOR_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", local));
  d.FieldByName("CODIGO_USUARIO").SetAsInteger(frame::RetornaCodigoUsuario());
  d.FieldByName("ORIGEM").SetAsString("D");
  d.FieldByName("USUARIO_CRIACAO").SetAsString(frame::RetornaUsuario());
  d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");
  for (const char* c : {"Valor", "Valor_Pago", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                        "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                        "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
    data::CopyEntry(d.FieldByName(c), rtl::Variant(0));
  // Two columns tell the same thing, the code and the sign shown, so they are set together; at the
  // save the code is derived again from the sign.
  d.FieldByName("TIPO_DESCONTO").SetAsString("P");
  d.FieldByName("DESC_TIPO_DESCONTO").SetAsString("%");
  {
    // The preferred species first (DUP, TIT, then the others by code), so the first row is chosen.
    auto q = Consulta(
        "select /*PRG #4043*/ sequencial_especie_titulo, codigo_especie from (\n"
        "select e.sequencial_especie_titulo, e.codigo_especie, 1 preferencia from velor_fin.especie_titulo e\n"
        " where e.codigo_especie = 'DUP' and exists (select 1 from velor_fin.especie_titulo_usuario eu\n"
        "   where eu.id_especie_titulo = e.sequencial_especie_titulo and eu.usuario = :usuario)\n"
        "union all\n"
        "select e.sequencial_especie_titulo, e.codigo_especie, 2 from velor_fin.especie_titulo e\n"
        " where e.codigo_especie = 'TIT' and exists (select 1 from velor_fin.especie_titulo_usuario eu\n"
        "   where eu.id_especie_titulo = e.sequencial_especie_titulo and eu.usuario = :usuario)\n"
        "union all\n"
        "select e.sequencial_especie_titulo, e.codigo_especie, 3 from velor_fin.especie_titulo e\n"
        " where e.codigo_especie not in ('DUP','TIT') and exists (select 1 from velor_fin.especie_titulo_usuario eu\n"
        "   where eu.id_especie_titulo = e.sequencial_especie_titulo and eu.usuario = :usuario)\n"
        " order by 3, 2, 1) x");
    q->ParamByName("usuario").SetAsString(UsuarioSessao());
    q->Open();
    // A user with no species allowed gets an empty code and id 0. The title can still be typed,
    // but AntesDeGravarEspecieDoUsuario refuses the save until the user has a species.
    if (q->IsEmpty()) {
      d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetAsInteger(0);
      d.FieldByName("CODIGO_ESPECIE").Clear();
    } else {
      d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(q->Fields(0)->Value());
      d.FieldByName("CODIGO_ESPECIE").SetValue(q->Fields(1)->Value());
      auto e = Consulta("SELECT /*PRG #4043*/ descricao FROM VELOR_FIN.ESPECIE_TITULO where codigo_especie = :especie");
      e->ParamByName("especie").SetValue(q->Fields(1)->Value());
      e->Open();
      if (!e->IsEmpty()) d.FieldByName("Descricao_Especie_Titulo").SetValue(e->Fields(0)->Value());
    }
  }
  {
    auto q = Consulta(
        "SELECT /*PRG #4043*/ E.codigo_indice, I.descricao, I.mascara FROM VELOR_FIS.EMPRESA E, VELOR_FIN.INDICE I "
        "WHERE I.CODIGO_INDICE = E.CODIGO_INDICE AND E.CODIGO_EMPRESA = :codigo_empresa");
    q->ParamByName("codigo_empresa").SetValue(empresa);
    q->Open();
    // A company without an index leaves the index and its description unset.
    if (!q->IsEmpty()) {
      data::CopyEntry(d.FieldByName("codigo_indice"), q->Fields(0)->Value());
      d.FieldByName("descricao_indice").SetValue(q->Fields(1)->Value());
    }
  }
  const std::string formato = d.FieldByName("VALOR").DisplayFormat();
  for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) d.FieldByName(c).SetDisplayFormat(formato);
  // Whole day, without the time. Today is the upper end of the range in ValidaDataEmissao, so the
  // proposed date passes that check.
  d.FieldByName("DATA_EMISSAO").SetAsDateTime(rtl::TDateTime(std::floor(Hoje())));
}

// The save's checks and the values it completes, in the order the person meets their messages.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(data::DataSet& d) {
  using Passo = void (TF_Titulo_Pagar::*)(data::DataSet&);
  // The order is part of the rules. The first step sets the species id that the number checks
  // read, and the number's lock comes last. A refusal throws, so the steps after it do not run and
  // the title is not saved.
  static constexpr Passo kPassos[] = {
      &TF_Titulo_Pagar::AntesDeGravarFornecedorEEspecie,
      &TF_Titulo_Pagar::AntesDeGravarValorENumero,
      &TF_Titulo_Pagar::AntesDeGravarFavorecido,
      &TF_Titulo_Pagar::AntesDeGravarMatricula,
      &TF_Titulo_Pagar::AntesDeGravarVencimentoFuturo,
      &TF_Titulo_Pagar::AntesDeGravarFornecedorAtivo,
      &TF_Titulo_Pagar::AntesDeGravarContratoDoFornecedor,
      &TF_Titulo_Pagar::AntesDeGravarAbatimentoDasOcorrencias,
      &TF_Titulo_Pagar::AntesDeGravarEmpresasPermitidas,
      &TF_Titulo_Pagar::AntesDeGravarDescontoComLimite,
      &TF_Titulo_Pagar::AntesDeGravarEspecieDoUsuario,
      &TF_Titulo_Pagar::AntesDeGravarContaDoFavorecido,
      &TF_Titulo_Pagar::AntesDeGravarFavorecidoDoAprovado,
      &TF_Titulo_Pagar::AntesDeGravarNumeroTravado};
  for (Passo p : kPassos) (this->*p)(d);
}

void TF_Titulo_Pagar::AntesDeGravarFornecedorEEspecie(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  if (d.FieldByName("MODALIDADE_PAGAMENTO").IsNull()) d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");
  // The supplier is judged by the name brought in with its code: no name means that the code led
  // to no supplier.
  if (d.FieldByName("RAZAO_SOCIAL_FORNECEDOR").IsNull())
    Recusa("Fornecedor inexistente ou inativo!", ui::MsgDlgType::Error);
  {
    // The id is looked up again from the code on the title, so a code typed over keeps the two
    // columns in step. The checks of the number and of the user's species work with this id.
    const rtl::Variant especie = frame::RetornaValorCampo("VELOR_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO",
                                                          "CODIGO_ESPECIE", "", d.FieldByName("Codigo_Especie").Value());
    if (especie.IsNullOrEmpty())
      Recusa("Espécie de título não permitida para o usuário! Por favor, verifique!", ui::MsgDlgType::Error,
             det ? det->DBEdit15 : nullptr);
    d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especie);
  }
}

void TravaNumeroTitulo(const std::string& numero, const rtl::Variant& empresa, const rtl::Variant& especie,
                       const rtl::Variant& fornecedor) {
  // The lock's name joins company, species, supplier and number. The number goes in its compared
  // form, so two spellings that TituloComMesmoNumero treats as one also wait for the same lock.
  frame::TravaNaTransacao(kTravaNumeroTitulo, empresa.AsString() + "|" + especie.AsString() + "|" +
                                                 fornecedor.AsString() + "|" + NumeroTituloComparado(numero));
}

bool TituloComMesmoNumero(const std::string& numero, const rtl::Variant& empresa, const rtl::Variant& especie,
                          const rtl::Variant& fornecedor, const rtl::Variant& propria) {
  // Numbers stored before may hold marks or forms the reader now drops, and SQL has no word for
  // Unicode's categories: the supplier's titles of the species and company are compared here, in the
  // one form invoices are told apart by.
  auto q = Consulta(
      "select /*PRG #4043*/ numero_titulo from velor_fin.titulo_pagar\n"
      " where codigo_empresa = :empresa\n"
      "   and sequencial_especie_titulo = :especie\n"
      "   and codigo_fornecedor = :fornecedor\n"
      "   and sequencial_titulo_pagar <> nvl(:propria, -1)\n"
      "   and numero_titulo is not null");
  q->ParamByName("empresa").SetValue(empresa);
  q->ParamByName("especie").SetValue(especie);
  q->ParamByName("fornecedor").SetValue(fornecedor);
  // The type is declared before the value because a new title may pass Null here. Null becomes -1
  // in the statement, so no stored title is left out of the comparison; a key leaves out the title
  // itself.
  q->ParamByName("propria").SetDataType(data::FieldType::Float);
  q->ParamByName("propria").SetValue(propria);
  q->Open();
  const std::string comparado = NumeroTituloComparado(numero);
  for (q->First(); !q->Eof(); q->Next())
    if (NumeroTituloComparado(q->Fields(0)->AsString()) == comparado) return true;
  return false;
}

namespace {

// Whether the save decides on the title's number: a new title, or one whose number, company, species
// or supplier changed (a stored number has not changed when only its letter case or the width of its
// blanks did); a stored title is not locked by it.
bool DecideONumero(const data::DataSet& d) {
  auto mudou = [&](const char* campo) { return frame::Mudou(d.FieldByName(campo)); };
  const data::Field& numero = d.FieldByName("NUMERO_TITULO");
  // A title without a number has nothing to repeat, so it is neither compared nor locked.
  if (numero.AsString().empty()) return false;
  return d.State() == data::DataSetState::Insert ||
         NumeroTituloComparado(numero.AsString()) != NumeroTituloComparado(numero.OldValue().AsString()) ||
         mudou("CODIGO_EMPRESA") || mudou("SEQUENCIAL_ESPECIE_TITULO") || mudou("CODIGO_FORNECEDOR");
}

bool OutroTituloComONumero(const data::DataSet& d) {
  return TituloComMesmoNumero(d.FieldByName("NUMERO_TITULO").AsString(), d.FieldByName("CODIGO_EMPRESA").Value(),
                              d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value(),
                              d.FieldByName("CODIGO_FORNECEDOR").Value(),
                              d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

}  // namespace

// A title of no value, or a second one of an invoice already entered, would be paid wrongly or twice.
void TF_Titulo_Pagar::AntesDeGravarValorENumero(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  const data::Field& valor = d.FieldByName("VALOR");
  // Judged only when the value changed, so that a title stored earlier with no value can still be
  // saved for another reason.
  if (frame::Mudou(valor) && (valor.IsNull() || valor.AsCurrency() <= rtl::Currency()))
    Recusa(kMsgValorTitulo, ui::MsgDlgType::Error, det ? det->DBEdit7 : nullptr);
  // Set without the box's exit it is still kept without blanks around or control characters.
  data::Field& campoNumero = d.FieldByName("NUMERO_TITULO");
  const std::string numero = NumeroTituloGuardado(campoNumero.AsString());
  if (numero != campoNumero.AsString()) campoNumero.SetAsString(numero);
  // An early look without the lock, so that the person hears of a repeated number before going
  // through the other checks. AntesDeGravarNumeroTravado looks again under the lock, because
  // another desk may save the number in between.
  if (DecideONumero(d) && OutroTituloComONumero(d)) Recusa(kMsgTituloMesmoNumero, ui::MsgDlgType::Warning, nullptr);
}

// The last check, so that the save shows nothing while it holds the number's lock: another desk saving
// the same invoice at once waits for this one's commit, never for a message, and then finds its title.
void TF_Titulo_Pagar::AntesDeGravarNumeroTravado(data::DataSet& d) {
  if (!DecideONumero(d)) return;
  TravaNumeroTitulo(d.FieldByName("NUMERO_TITULO").AsString(), d.FieldByName("CODIGO_EMPRESA").Value(),
                    d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value(), d.FieldByName("CODIGO_FORNECEDOR").Value());
  if (OutroTituloComONumero(d)) Recusa(kMsgTituloMesmoNumero, ui::MsgDlgType::Warning, nullptr);
}

void TF_Titulo_Pagar::AntesDeGravarFavorecido(data::DataSet& d) {
  // The database composes the payee's text from the title's key, cut to 40 characters; Oracle
  // counts position 0 in SUBSTR as 1.
  auto q = Consulta(
      "SELECT /*PRG #4043*/ SUBSTR(VELOR_FIN.DESCRICAO_TITULO(:SEQUENCIAL_TITULO_PAGAR),0,40) favorecido FROM DUAL");
  q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  d.FieldByName("FAVORECIDO").SetValue(q->Fields(0)->Value());
}

void TF_Titulo_Pagar::AntesDeGravarMatricula(data::DataSet& d) {
  const std::string origem = d.FieldByName("ORIGEM").AsString();
  // For this origin DOCUMENTO holds an enrolment number. A text that is not a whole number is
  // refused without asking the database, and so is an enrolment whose course belongs to another
  // company or that has no contracting person.
  if (origem == "C") {
    int64_t matricula = 0;
    if (!rtl::TryStrToInt(rtl::Trim(d.FieldByName("DOCUMENTO").AsString()), matricula))
      Recusa("A matrícula informada não pertence a mesma empresa do título!", ui::MsgDlgType::Error);
    auto q = Consulta(
        "select /*PRG #4043*/ M.id_pessoa_contratante Contratante, M.id_matricula\n"
        "  from VELOR_ACAD.MATRICULA M, VELOR_ACAD.SERIE S, VELOR_ACAD.CURSO C\n"
        " where M.Id_Serie = S.Id_Serie and S.ID_CURSO = C.Id_Curso\n"
        "   and C.Codigo_Empresa = :codigo_empresa and M.id_matricula = :id_matricula");
    q->ParamByName("codigo_empresa").SetValue(d.FieldByName("CODIGO_EMPRESA").Value());
    q->ParamByName("id_matricula").SetAsFloat(static_cast<double>(matricula));
    q->Open();
    if (q->IsEmpty() || q->Fields(0)->IsNull())
      Recusa("A matrícula informada não pertence a mesma empresa do título!", ui::MsgDlgType::Error);
  }
}

void TF_Titulo_Pagar::AntesDeGravarVencimentoFuturo(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  // The term is checked when the edit window has a cost split with rows; otherwise the step does
  // nothing.
  if (det && det->Q_Custo_Titulo_Pagar->Active() && !det->Q_Custo_Titulo_Pagar->IsEmpty()) {
    auto q = Consulta(
        "select /*PRG #4043*/ dias_vencimento_futuro_pagar, "
        "dias_minimo_vencimento, "
        "(trunc(:data_vencimento) - trunc(:data_emissao)) dias "
        " from velor_fin.parametros "
        " where codigo_empresa = :empresa ");
    q->ParamByName("data_vencimento").SetValue(d.FieldByName("DATA_VENCIMENTO").Value());
    q->ParamByName("data_emissao").SetValue(d.FieldByName("DATA_EMISSAO").Value());
    q->ParamByName("empresa").SetValue(d.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    q->Open();
    if (!q->IsEmpty()) {
      const double futuro = q->Fields(0)->AsFloat();
      // A limit of 0 switches the rule off. With a limit of 90, a due date 90 days after the issue
      // passes and one at 91 is refused. The limit is that of the place of collection, not of the
      // title's company.
      if (futuro > 0 && futuro < q->Fields(2)->AsFloat())
        Recusa("Data vencimento maior que " + q->Fields(0)->AsString() + " dias!", ui::MsgDlgType::Information);
    }
  }
}

void TF_Titulo_Pagar::AntesDeGravarFornecedorAtivo(data::DataSet& d) {
  auto q = Consulta(
      "select /*PRG #4043*/ situacao, id_entidade from velor_mat.fornecedor where codigo_fornecedor = "
      ":codigo_fornecedor");
  q->ParamByName("codigo_fornecedor").SetValue(d.FieldByName("CODIGO_FORNECEDOR").Value());
  q->Open();
  // There are two ways to be inactive: the supplier's own situation "I", or the entity it belongs
  // to. A supplier without an entity is judged by the first alone.
  if (!q->IsEmpty()) {
    if (q->Fields(0)->AsString() == "I") Recusa("ATENÇÃO: Este fornecedor está inativo !", ui::MsgDlgType::Error);
    if (!q->Fields(1)->IsNull() && frame::RetornaEntidadeAtiva(q->Fields(1)->AsFloat()) == 0)
      Recusa("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
             ui::MsgDlgType::Error);
  }
}

// For origin "T" the title must name a contract, unless an exchange contract is given in either of
// two columns. CONTRATO_CAMBIO is looked up with FindField and may be absent from the query; Null
// and 0 both count as not given.
void TF_Titulo_Pagar::AntesDeGravarContratoDoFornecedor(data::DataSet& d) {
  const std::string origem = d.FieldByName("ORIGEM").AsString();
  if (origem == "T") {
    const data::Field* cambio = d.FindField("CONTRATO_CAMBIO");
    const bool semCambio = !cambio || cambio->IsNull() || cambio->AsFloat() == 0;
    const data::Field& idCambio = d.FieldByName("id_contrato_cambio");
    if (semCambio && (idCambio.IsNull() || idCambio.AsFloat() == 0)) {
      const data::Field& contrato = d.FieldByName("id_contrato");
      if (contrato.IsNull() || contrato.AsFloat() == 0)
        Recusa("É necessário informar o contrato !", ui::MsgDlgType::Warning);
      // A contract that has no supplier of its own is accepted for this one, because nvl puts the
      // title's supplier in its place. One of another supplier or of a type outside the three
      // listed returns no row.
      auto q = Consulta(
          " select /*PRG #4043*/ id_contrato\n"
          "   from VELOR_FIN.CONTRATO C, VELOR_FIN.TIPO_CONTRATO T\n"
          "  where C.id_tipo_contrato = T.id_tipo_contrato\n"
          "    and T.tipo              in ('FO', 'DP','CG')\n"
          "    and C.id_contrato = :p_id_contrato\n"
          "    and nvl(C.codigo_fornecedor,:p_fornecedor) = :p_fornecedor");
      q->ParamByName("p_id_contrato").SetValue(contrato.Value());
      q->ParamByName("p_fornecedor").SetValue(d.FieldByName("CODIGO_FORNECEDOR").Value());
      q->Open();
      if (q->IsEmpty()) Recusa("Este contrato não pertence a este fornecedor !", ui::MsgDlgType::Warning);
    }
  }
}

void TF_Titulo_Pagar::AntesDeGravarAbatimentoDasOcorrencias(data::DataSet& d) {
  // Reopened at each save, so that occurrences added or removed since the last one are counted.
  Q_Ocorrencias->Close();
  Q_Ocorrencias->ParamByName("sequencial_titulo_pagar").SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  Q_Ocorrencias->Open();
  // Summed here, by the reader of the entry: a complement stored by an older entry that it cannot read
  // must not lock the title (nor the deletion of that very occurrence), nor count as another number;
  // it adds nothing and is named.
  rtl::Currency total;
  std::string ilegiveis;
  for (Q_Ocorrencias->First(); !Q_Ocorrencias->Eof(); Q_Ocorrencias->Next()) {
    const std::string complemento = Q_Ocorrencias->FieldByName("complemento").AsString();
    if (auto v = ComplementoNumerico(complemento)) total = total + *v;
    else
      ilegiveis += "\r\nOcorrência \"" + Q_Ocorrencias->FieldByName("descricao").AsString() +
                   "\" (Id: " + Q_Ocorrencias->FieldByName("id_historico_ocorrencia").AsString() + "): \"" +
                   complemento + "\"";
  }
  // A warning and not a refusal: the save goes on with the sum of the complements that could be
  // read. Complements of 10, "abc" and 5 give 15, and "abc" is named.
  if (!ilegiveis.empty())
    ui::MessageDlg(
        "O Abatimento do título não soma os Complementos abaixo, que não são números! Por favor, verifique:" +
            ilegiveis,
        ui::MsgDlgType::Warning, ui::mbOK);
  const double soma = total.ToDouble();
  // The sum of the occurrences decides the column: with none it becomes 0, whatever was there. It
  // is written only when it differs, so an unchanged title is not marked as changed.
  data::Field& abat = d.FieldByName("ABATIMENTO");
  if (abat.IsNull() || abat.AsFloat() != soma) abat.SetAsFloat(soma);
}

void TF_Titulo_Pagar::AntesDeGravarEmpresasPermitidas(data::DataSet& d) {
  // The query is opened twice, for the title's company and for the place of collection; a row
  // coming back means that the user may use that company.
  auto permitida = [&](const rtl::Variant& empresa) {
    Q_ValidaEmpresa->Close();
    Q_ValidaEmpresa->ParamByName("codigo_empresa").SetValue(empresa);
    Q_ValidaEmpresa->Open();
    return !Q_ValidaEmpresa->IsEmpty();
  };
  if (!permitida(d.FieldByName("CODIGO_EMPRESA").Value()))
    Recusa("Empresa não permitida para este usuário! ", ui::MsgDlgType::Error);
  if (!permitida(d.FieldByName("CODIGO_EMPRESA_LOCAL").Value()))
    Recusa("Local de Cobrança não permitido para este usuário! ", ui::MsgDlgType::Error);
}

void TF_Titulo_Pagar::AntesDeGravarDescontoComLimite(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  // Whichever of the value, the discount and its type was typed last; a discount stored before is
  // not held against a title saved for another change.
  auto mudou = [&](const char* campo) { return frame::Mudou(d.FieldByName(campo)); };
  // RecusaDoDesconto returns the message to show, or an empty text when the discount is accepted.
  // The value takes part because lowering it can push an unchanged discount past its limit.
  const std::string recusa =
      mudou("DESCONTO") || mudou("DESC_TIPO_DESCONTO") || mudou("VALOR") ? RecusaDoDesconto(d) : std::string();
  if (!recusa.empty()) Recusa(recusa, ui::MsgDlgType::Warning, det ? det->ZivudiDBCalcEdit4 : nullptr);
  const std::string diario =
      mudou("DESCONTO_DIARIO") || mudou("VALOR") ? RecusaDoDescontoDiario(d) : std::string();
  if (!diario.empty()) Recusa(diario, ui::MsgDlgType::Warning, det ? det->DBEdit16 : nullptr);
  const data::Field& desc = d.FieldByName("DESCONTO");
  // Unlike the two checks above, this one does not depend on a change: a stored title with a
  // discount and no limit date is stopped at its next save too.
  if (!desc.IsNull() && desc.AsFloat() != 0 && d.FieldByName("DATA_DESCONTO").IsNull())
    Recusa("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, "
           "verifique!",
           ui::MsgDlgType::Error, det ? det->DBDateEdit4 : nullptr);
}

void TF_Titulo_Pagar::AntesDeGravarEspecieDoUsuario(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  {
    // Asks for the pair of species and user, with the id that the first step has just looked up
    // from the code.
    auto q = Consulta(
        "SELECT 1 FROM VELOR_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.ID_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO\n"
        "AND EU.USUARIO = :USUARIO");
    q->ParamByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
    q->ParamByName("USUARIO").SetAsString(UsuarioSessao());
    q->Open();
    if (q->IsEmpty())
      Recusa("Espécie de título não permitida para o usuário! Por favor, verifique!", ui::MsgDlgType::Error,
             det ? det->DBEdit15 : nullptr);
  }
  d.FieldByName("TIPO_DESCONTO").SetAsString(d.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%" ? "P" : "V");
  // ValidaDataEmissao has shown its own message by now, so the save is stopped silently.
  if (!ValidaDataEmissao(d)) rtl::Abort();
}

void TF_Titulo_Pagar::AntesDeGravarContaDoFavorecido(data::DataSet& d) {
  {
    const data::Field& fav = d.FieldByName("CODIGO_FAVORECIDO");
    // Without a payee the account is cleared, so that the account of an earlier payee does not
    // stay on the title.
    if (fav.IsNull() || fav.AsFloat() <= 0) {
      d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Clear();
    } else {
      auto q = Consulta(
          "SELECT ID_CONTA_CORRENTE_ENTIDADE  "
          "  FROM VELOR_FIN.CONTA_CORRENTE_ENTIDADE CCE ,"
          "       VELOR_MAT.FORNECEDOR F, VELOR_MAT.FORNECEDOR FAV"
          " WHERE CCE.ID_ENTIDADE = F.ID_ENTIDADE "
          "  AND FAV.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO "
          "  AND F.CODIGO_FORNECEDOR    = :CODIGO_FORNECEDOR  "
          "  AND FAV.CODIGO_FORNECEDOR   = :CODIGO_FAVORECIDO  "
          " ORDER BY ID_CONTA_CORRENTE_ENTIDADE");
      q->ParamByName("CODIGO_FORNECEDOR").SetValue(d.FieldByName("CODIGO_FORNECEDOR").Value());
      q->ParamByName("CODIGO_FAVORECIDO").SetValue(fav.Value());
      // Looks for the accounts that the supplier's entity holds for the payee's entity. With
      // several, the ORDER BY makes the first row the one with the lowest id, so the choice is the
      // same at each save; with none, the column is cleared.
      q->Open();
      if (q->IsEmpty()) d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Clear();
      else d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetValue(q->Fields(0)->Value());
    }
  }
}

// Applies to stored titles only, as a new one cannot have been approved yet.
void TF_Titulo_Pagar::AntesDeGravarFavorecidoDoAprovado(data::DataSet& d) {
  if (d.State() == data::DataSetState::Edit) {
    const data::Field& fav = d.FieldByName("CODIGO_FAVORECIDO");
    const rtl::Variant antes = fav.OldValue();
    // Null is compared apart from the text: going from no payee to 12, or from 12 to none, is a
    // change, while 12 to 12 is not.
    const bool mudou = antes.IsNullOrEmpty() != fav.IsNull() ||
                       (!fav.IsNull() && antes.AsString() != fav.AsString());
    if (mudou) {
      // The approval is read from the table and not from the row on screen, because it may have
      // been given after the list was opened.
      auto q = Consulta(
          "SELECT /*PRG #4043*/ situacao_aprovacao "
          "  FROM velor_fin.titulo_pagar"
          " WHERE sequencial_titulo_pagar = :sequencial_titulo_pagar");
      q->ParamByName("sequencial_titulo_pagar").SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
      q->Open();
      if (!q->IsEmpty() && q->Fields(0)->AsString() == "A")
        Recusa("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o "
               "processo de aprovação!",
               ui::MsgDlgType::Error);
    }
  }
}

// Sets which origins can be chosen in the edit window. All buttons are enabled first, so that
// nothing is left over from the previous title, and then the forbidden ones are switched off. A
// title of origin "O" has the whole group locked, and other titles cannot be turned into "O".
void TF_Titulo_Pagar::AtualizaOrigens() {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  if (!det) return;
  ui::CustomRadioGroup& rg = *det->RG_Origem;
  const bool conversao = Q_TituloPagar->FieldByName("Origem").AsString() == "O";
  rg.SetEnabled(!conversao);
  for (int i = 0; i < rg.ButtonCount(); ++i) rg.Buttons(i)->SetEnabled(true);
  auto desliga = [&](const char* v) {
    // An origin that the group does not show gives an index outside its range and is passed over.
    int i = det->IndiceOrigem(v);
    if (i >= 0 && i < rg.ButtonCount()) rg.Buttons(i)->SetEnabled(false);
  };
  if (!conversao) desliga("O");
  desliga("L");
  desliga("A");
  // Comes after the loop that enables every button, which would otherwise undo what it switches
  // off.
  det->desabilita_origem_avulso();
}

// When an edit starts, the approval state, its caption and the due date are taken again from the
// table, as they may have changed since the list was opened. A title no longer in the table keeps
// what the list had.
void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(data::DataSet& d) {
  d.FieldByName("VALOR_LIQUIDO").SetDisplayFormat("##,###,##0.00");
  AtualizaOrigens();
  auto q = Consulta(
      "SELECT /*PRG #4043*/ situacao_aprovacao,  DECODE(SITUACAO_APROVACAO,'N', 'Pendente',"
      "'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') SITUACAO, DATA_VENCIMENTO"
      "  FROM VELOR_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");
  q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  if (q->IsEmpty()) return;
  // Only a change is written: the state's caption is a memo, which any write marks as changed.
  if (d.FieldByName("situacao_aprovacao").AsString() != q->Fields(0)->AsString())
    d.FieldByName("situacao_aprovacao").SetValue(q->Fields(0)->Value());
  if (d.FieldByName("situacao").AsString() != q->Fields(1)->AsString())
    d.FieldByName("situacao").SetValue(q->Fields(1)->Value());
  if (d.FieldByName("data_vencimento").AsString() != q->Fields(2)->AsString())
    d.FieldByName("data_vencimento").SetValue(q->Fields(2)->Value());
}

// Once the title is posted, the edit window makes its cost split; without that window there is
// nothing to do here.
void TF_Titulo_Pagar::Q_TituloPagarAfterPost(data::DataSet& d) {
  TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe.get();
  if (!det) return;
  det->GeraCustoTituloPagar();
  // With data replication in use, the company of a saved title is fixed: its box becomes read-only
  // and the search button beside it is switched off.
  if (frame::RetornaValorConfig("utiliza_replicacao_dados").AsString() == "1" &&
      !d.FieldByName("codigo_empresa").IsNull()) {
    det->DBEdit20->SetReadOnly(true);
    det->DBEdit20->SetColor(ui::clBtnFace);
    det->b_Empresa->SetEnabled(false);
  }
  AtualizaOrigens();
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(data::DataSet& d) {
  // In a window that was shown, titles of these four origins must be deleted from the screens that
  // made them. A holder that was not shown still has "O" in v_origem and passes this check.
  if (v_origem != "O") {
    const std::string o = d.FieldByName("ORIGEM").AsString();
    if (o == "M" || o == "T" || o == "A" || o == "O")
      Recusa("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e "
             "Conversão por suas respectivas Telas!",
             ui::MsgDlgType::Information);
  }
  // The approval records matter only where the approval of payments is in use; otherwise the
  // deletion goes ahead at this point.
  if (frame::RetornaValorConfig("APROVACAO_PAGAMENTO").AsString() != "1") return;
  // decode gives Null for the other kinds and count skips Null, so one row brings the three
  // counts. A single record of approval, visa or rejection is enough to refuse, and the first one
  // found in that order gives the message.
  auto q = Consulta(
      "Select /*PRG #4043*/ count(decode(tipo,'A',1)) aprovado,"
      "count(decode(tipo,'V',1)) vistado,"
      "count(decode(tipo,'R',1)) reprovado\n"
      "from velor_fin.titulo_pagar_aprovacao\n"
      "where sequencial_titulo_pagar = :sequencial");
  q->ParamByName("sequencial").SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  if (q->Fields(0)->AsFloat() > 0) Recusa("Atenção! Não é permitido excluir um título já aprovado!", ui::MsgDlgType::Information);
  if (q->Fields(1)->AsFloat() > 0) Recusa("Atenção! Não é permitido excluir um título já vistado!", ui::MsgDlgType::Information);
  if (q->Fields(2)->AsFloat() > 0) Recusa("Atenção! Não é permitido excluir um título reprovado!", ui::MsgDlgType::Information);
}

void TF_Titulo_Pagar::Registra_Log_Velor(std::string& log, const std::string& action, const std::string& form) {
  if (frame::RetornaValorConfig("ativa_log_auditoria").AsString() != "0") return;
  data::Database* db = Q_TituloPagar->Database();
  if (!db) return;
  // A savepoint instead of a commit: the record goes with the caller's transaction, never ends it.
  try {
    auto q = Consulta(
        "insert /*PRG #4043*/ into VELOR.LOG_VELOR (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
        "values (USER, sysdate, :form, :action, :log)");
    q->ParamByName("form").SetAsString(form);
    q->ParamByName("action").SetAsString(action);
    q->ParamByName("log").SetAsString(log);
    q->ExecSQL();
  } catch (const std::exception&) {
    // The audit record never reports an error.
  }
  // Emptied whether or not the record could be written, so the caller can start its next text in
  // the same variable. The early returns above leave it untouched.
  log.clear();
}

}  // namespace payables
