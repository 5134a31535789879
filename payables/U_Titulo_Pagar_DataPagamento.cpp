/*
 * Prints payment receipts for the titles selected in the payable list, in layout A or one of the
 * table-driven layouts B to F, chosen by a configuration value. ImprimeRecibo drives the run: it
 * collects the selected keys, opens the company queries, asks for a payment date where the layout
 * needs one, then opens the receipt query and previews the report. Each report is built once and
 * kept by the dialog; its print handlers query again and write into elements found by name. The
 * handlers read the dialog's queries and date box, so these must be set before the preview.
 */
#include "payables/U_Titulo_Pagar_DataPagamento.h"

#include <cmath>
#include <map>
#include <vector>

#include "forms/C_Preview.h"
#include "frame/DataSetPipeline.h"
#include "frame/U_VELOR.h"
#include "payables/Extenso.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/report/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/forms/StoredForm.h"

namespace payables {

// Holds the one dialog that successive receipts reuse: ImprimeRecibo creates it when this is
// empty, and the dialog's destructor empties it.
rtl::Guarded<TF_Titulo_Pagar_DataPagamento> F_Titulo_Pagar_DataPagamento;

namespace {

using namespace report;

// One section for positive amounts and one for negative, both grouped by thousands with two
// decimals; zero has no section of its own and takes the first.
constexpr const char* kFormatoValor = "#,0.00;-#,0.00";
constexpr const char* kReferenciaFixa = "referente ao pagamento do(s):";
constexpr const char* kQuitacao =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ";
// Used only by layout F, when the receipt row shows BAIXA_LIQUIDADA as "0": the supplier then
// signs for the money without giving full discharge.
constexpr const char* kSemQuitacao = "Por ser verdade, firmo o presente recibo. ";

// What a receipt of layouts B to F prints as its amount, and how it lists the payments.
enum class Valor { PagoAoFornecedor, TotalDoHistorico };
// AteQuatro and Todas list rows of Q_HistoricoPagamento, the first cut at four; Movimentos lists
// Q_FormaPagamento instead. Nenhuma leaves the whole block out, so what follows it on the page
// moves up.
enum class Formas { Nenhuma, AteQuatro, Todas, Movimentos };

// One row describes a layout for both halves of the work: the Monta methods read it to place the
// elements, and Calcula and Preenche read it again at print time to decide which texts go into
// them. A flag changed here therefore acts on both.
struct DefinicaoLayout {
  LayoutRecibo layout;
  const char* configuracao;
  const char* relatorio;
  // Copies per receipt. Element names end in the copy number, from 1 to this value. It has to be 1
  // where porFornecedor is set, because that branch of MontaBaF builds a single copy.
  int vias;
  Valor valor;
  // Only leaves the reference label blank at build time. The sentence itself is worked out in
  // Calcula when valor is TotalDoHistorico, so a layout needs both settings together.
  bool referenciaCalculada;
  Formas formas;
  bool vencimentos;
  bool textosEmpresa;        // "empresa", "Endereço", "Inscrição Estadual", "Data de Emissão:", CIDADE_UF
  bool porFornecedor;        // a header and a footer per supplier around one line block per row
  bool fornecedorNovaPagina;
};

// The print handlers keep references to these rows for as long as the reports live, so the table
// must stay in static storage. Layout A has no row: its receipt is built by MontaA and shares none
// of these options.
const DefinicaoLayout kLayouts[] = {
    {LayoutRecibo::B, "LAYOUT_B", "ppReport1", 2, Valor::PagoAoFornecedor, false, Formas::Nenhuma, false, false, false, false},
    {LayoutRecibo::C, "LAYOUT_C", "ppReport2", 2, Valor::TotalDoHistorico, true, Formas::AteQuatro, false, false, false, false},
    {LayoutRecibo::D, "LAYOUT_D", "ppReport3", 1, Valor::TotalDoHistorico, true, Formas::Todas, false, false, true, false},
    {LayoutRecibo::E, "LAYOUT_E", "ppReport5", 2, Valor::PagoAoFornecedor, false, Formas::Nenhuma, true, false, false, false},
    {LayoutRecibo::F, "LAYOUT_F", "ppRLayout_F", 2, Valor::PagoAoFornecedor, false, Formas::Movimentos, false, true, false, true},
};

// Gives nullptr for a layout without a row, which includes A; Relatorio deals with A before it
// dereferences the result.
const DefinicaoLayout* Definicao(LayoutRecibo l) {
  for (const DefinicaoLayout& d : kLayouts)
    if (d.layout == l) return &d;
  return nullptr;
}

// Knows two copies only: 1 is the first and any other number is the second. CarregaLogotipos also
// stops at 2, so a third copy needs a change in both.
std::string Via(int n) { return n == 1 ? "1ª Via" : "2ª Via"; }
// Builds the name that ties building to filling: "ppFirma" and copy 2 give "ppFirma2". Preenche
// and PreencheEmpresa must use the same base names as the Monta methods, since a name that is not
// found is skipped without an error.
std::string Nome(const char* base, int via) { return std::string(base) + std::to_string(via); }

const Font kNormal{"Arial", 9};
const Font kNegrito{"Arial", 9, true};

Label& Texto(Band& b, const std::string& nome, double x, double y, double w, const std::string& texto,
             const Font& fonte = kNormal, double h = 4.5) {
  Label& l = b.AddLabel(nome, x, y, w, h, texto);
  l.font = fonte;
  return l;
}
// The block keeps its fixed height by default; MontaFechoVia turns growth on for the lists that
// have no limit.
Memo& Bloco(Band& b, const std::string& nome, double x, double y, double w, double h) {
  Memo& m = b.AddMemo(nome, x, y, w, h);
  m.font = kNormal;
  m.stretch = false;
  return m;
}

// A supplier's movements (Q_Pagamento, Q_FormaPagamento), their occurrences' complements read as
// their entry reads them.
void AbreMovimentos(data::Query& q, const rtl::Variant& fornecedor) {
  // The query is closed first and reopened after its parameters are set, so its rows belong to the
  // supplier passed last. Q_Pagamento is opened this way both by ImprimeRecibo's check and by
  // Calcula, and neither may count on what the other left open.
  q.Close();
  q.ParamByName("CODIGO_FORNECEDOR").SetValue(fornecedor);
  q.ParamByName("PADRAO_NUMERO").SetAsString(PadraoComplementoNumerico());
  q.ParamByName("SEPARADOR_MILHAR").SetAsString(std::string(1, rtl::Formats().ThousandSeparator));
  q.Open();
}

}  // namespace

// The match is exact, so "LAYOUT_C" gives C, while a value that is not in the table falls back to
// layout A and does not fail.
LayoutRecibo LayoutDaConfiguracao(const std::string& valor) {
  for (const DefinicaoLayout& d : kLayouts)
    if (valor == d.configuracao) return d.layout;
  return LayoutRecibo::A;
}

// ---------------------------------------------------------------------------------------------
// The reports
// ---------------------------------------------------------------------------------------------

struct TF_Titulo_Pagar_DataPagamento::Recibos {
  explicit Recibos(TF_Titulo_Pagar_DataPagamento& d) : dialogo(d), fonteRecibo(d.DS_Recibo), fonteA(d.DS_Recibo_layoutA) {}
  TF_Titulo_Pagar_DataPagamento& dialogo;
  // The reports hold plain pointers to these two pipelines. Members are destroyed in reverse
  // order, so relatorios, declared after them, goes first and no report outlives its source.
  frame::DataSetPipeline fonteRecibo, fonteA;
  std::map<LayoutRecibo, std::unique_ptr<Report>> relatorios;

  // The texts of one receipt (a row of Q_Recibo) of layouts B to F.
  struct Textos {
    double valor = 0;
    std::string referencia, formas, observacoes, numerosObservacao, quitacao;
  };

  std::unique_ptr<Report> MontaA();
  std::unique_ptr<Report> MontaBaF(const DefinicaoLayout& l);
  void MontaCabecalhoVia(Band& b, const DefinicaoLayout& l, int via, double y);
  double MontaReferenciaVia(Band& b, const DefinicaoLayout& l, int via, double y);
  void MontaFechoVia(Band& b, const DefinicaoLayout& l, int via, double y);
  Textos Calcula(const DefinicaoLayout& l, const Report& r);
  void Preenche(Report& r, const DefinicaoLayout& l, const Textos& t, int vias);
  void PreencheEmpresa(Report& r, const DefinicaoLayout& l, int vias);
  void CarregaLogotipos(Report& r);
};

namespace {

// Sets equal margins of 10 on A4 portrait, which leaves a printable width of 190, the width the
// fixed positions below are worked out for. MontaBaF replaces the margins after calling it.
void Pagina(Report& r, const char* nome) {
  r.title = nome;
  r.page.paper = Paper::A4;
  r.page.orientation = Orientation::Portrait;
  r.page.margins = {10, 10, 10, 10};
}

}  // namespace

// Builds layout A, one detail band per row of Q_Recibo_layoutA. Nearly everything is bound
// straight to a column, so the amount in words is the only text that needs a handler.
std::unique_ptr<Report> TF_Titulo_Pagar_DataPagamento::Recibos::MontaA() {
  auto r = std::make_unique<Report>();
  Pagina(*r, "ppReport4");
  r->AddGroup("NUMERO_TITULO", 0, 0);
  // Two bands of 138 take 276 of the 277 left on an A4 page of 297 after margins of 10 above and
  // below, so two receipts fit on a page. A taller band would leave one.
  Band& b = r->AddBand(BandKind::Detail, 138);
  const double w = r->page.PrintableWidth();
  Label& titulo = Texto(b, "ppLabelRecibo", 0, 2, w, "R E C I B O", {"Arial", 16, true}, 8);
  titulo.align = HAlign::Center;
  const struct {
    const char* rotulo;
    const char* campo;
  } linhas[] = {{"VALOR .....................", "VALOR"},
                {"ACRÉSCIMOS..........", "ACRESCIMOS"},
                {"DESCONTOS...........", "DESCONTOS"},
                {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
  double y = 14;
  // The four amounts start at 14, 19.5, 25 and 30.5 and the last ends at 35, clear of the line
  // placed at 40. The field name is also part of each element's name.
  for (const auto& l : linhas) {
    Texto(b, std::string("ppLabel") + l.campo, w - 90, y, 45, l.rotulo, kNegrito);
    Texto(b, std::string("ppLabelRS") + l.campo, w - 44, y, 8, "R$", kNegrito);
    DataText& v = b.AddDataText(std::string("ppDB") + l.campo, w - 35, y, 35, 4.5, l.campo, kFormatoValor);
    v.font = kNegrito;
    v.align = HAlign::Right;
    y += 5.5;
  }
  b.AddDataText("ppDBRECEBEMOS_DE", 0, 40, w, 5, "RECEBEMOS_DE").font = kNormal;
  Texto(b, "ppLabelImportancia", 0, 47, 32, "A Importância de :");
  Bloco(b, "ppMemoExtenso", 33, 47, w - 33, 10);
  Texto(b, "ppLabelReferente", 0, 59, 25, "Referente a:");
  b.AddDataText("ppDBNUMERO_TITULO", 26, 59, w - 26, 4.5, "NUMERO_TITULO").font = kNormal;
  const struct {
    const char* rotulo;
    const char* campo;
    double x;
  } banco[] = {{"BANCO", "CODIGO_BANCO", 0}, {"AGENCIA", "CODIGO_AGENCIA", 60}, {"C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR", 120}};
  for (const auto& c : banco) {
    Texto(b, std::string("ppLabel") + c.campo, c.x, 66, 27, c.rotulo, kNegrito);
    b.AddDataText(std::string("ppDB") + c.campo, c.x + 28, 66, 30, 4.5, c.campo).font = kNormal;
  }
  b.AddDataText("ppDBDATA_VENCIMENTO_DESC", 0, 76, w, 4.5, "DATA_VENCIMENTO_DESC").font = kNormal;
  b.AddLine("ppLineAssinatura", 40, 96, w - 80, 0);
  b.AddDataText("ppDBRAZAO_SOCIAL", 0, 100, w, 4.5, "RAZAO_SOCIAL").font = kNegrito;
  b.AddDataText("ppDBENDERECO", 0, 105, w, 4.5, "ENDERECO").font = kNormal;
  b.AddDataText("ppDBCIDADE", 0, 110, 80, 4.5, "CIDADE").font = kNormal;
  b.AddDataText("ppDBUF", 82, 110, 10, 4.5, "UF").font = kNormal;
  Texto(b, "ppLabelCNPJ", 0, 115, 22, "CNPJ/CPF:");
  b.AddDataText("ppDBCGC", 23, 115, 50, 4.5, "CGC").font = kNormal;
  Texto(b, "ppLabelFone", 80, 115, 12, "FONE:");
  b.AddDataText("ppDBFONE", 93, 115, 50, 4.5, "FONE").font = kNormal;
  b.AddLine("ppLineCorte", 0, 134, w, 0);
  // Runs for each receipt printed and takes the words from that row's VALOR, not from
  // VALOR_LIQUIDO. A null or empty VALOR is spelled out as zero.
  b.beforePrint = [](Band& banda) {
    const Report& rel = banda.Owner();
    const rtl::Variant v = rel.Value("VALOR");
    banda.Owner().Find<Memo>("ppMemoExtenso")->text =
        "(" + ValorPorExtenso(v.IsNullOrEmpty() ? rtl::Currency() : v.AsCurrency()) + ")";
  };
  r->SetSource(&fonteA);
  return r;
}

// Places the top of one copy, from y down to y + 59; callers put the reference at y + 60 or lower.
// The labels created with an empty text are filled at print time by Preenche and PreencheEmpresa.
void TF_Titulo_Pagar_DataPagamento::Recibos::MontaCabecalhoVia(Band& b, const DefinicaoLayout& l, int via, double y) {
  Image& logo = b.AddImage(Nome("ppImageLogo", via), 0, y, 36, 14);
  logo.fit = ImageFit::KeepAspect;
  Texto(b, Nome("ppLabelRecibo", via), 45, y + 3, 60, "  Recibo", {"Arial", 18, true}, 9);
  b.AddShape(Nome("ppShapeValor", via), 130, y, 60, 13);
  Texto(b, Nome("ppLabelValorRecebido", via), 132, y + 1, 56, "Valor Recebido", kNegrito);
  Texto(b, Nome("ppLabelRS", via), 132, y + 7, 8, "R$", kNegrito);
  Label& valor = Texto(b, Nome("ppLabelValor", via), 141, y + 6.5, 47, "", {"Arial", 11, true}, 5.5);
  valor.align = HAlign::Right;
  // The company.
  double e = y + 16;
  const struct {
    const char* nome;
    const char* rotulo;
    const char* rotuloF;
  } empresa[] = {{"Empresa", "Empresa", "Empresa"},
                 {"Filial", "Filial", "Endereço"},
                 {"Endereco", "", ""},
                 {"Inscricao", "Inscr. Est.", "Inscrição Estadual"},
                 {"CNPJ", "CNPJ", "CNPJ"},
                 {"Fone", "Fone/Fax", "Fone/Fax"}};
  // Layout F's longer captions ("Inscrição Estadual") take a wider column, clear of their values.
  const double rotulo = l.textosEmpresa ? 38 : 32;
  // Six lines of 3.8 from y + 16 put the last one at y + 35, ending just before the declaration at
  // y + 40. Layout F shows the caption "Endereço" beside the Filial value and leaves the Endereco
  // line without a caption.
  for (const auto& c : empresa) {
    Texto(b, Nome((std::string("ppLabelEmp") + c.nome).c_str(), via), 0, e, rotulo, l.textosEmpresa ? c.rotuloF : c.rotulo,
          kNegrito, 4);
    Texto(b, Nome((std::string("ppEmp") + c.nome).c_str(), via), rotulo + 1, e, 189 - rotulo, "", kNormal, 4);
    e += 3.8;
  }
  const double d = y + 40;
  Texto(b, Nome("ppLabelDeclaro", via), 0, d, 120,
        l.textosEmpresa ? "DECLARO, para os devidos fins de direito, ter recebido da empresa "
                        : "DECLARO, para os devidos fins de direito, ter recebido da firma");
  Texto(b, Nome("ppFirma", via), 0, d + 4, 190, "", kNegrito);
  Texto(b, Nome("ppLabelImportancia", via), 0, d + 8, 48, "a importância líquida de R$");
  Texto(b, Nome("ppImportancia", via), 49, d + 8, 40, "", kNegrito);
  Bloco(b, Nome("ppExtenso", via), 0, d + 12, 190, 7);
}

// Returns the position below its last line so that the caller can go on from there: y + 12, or y +
// 16 when the layout also prints due dates.
double TF_Titulo_Pagar_DataPagamento::Recibos::MontaReferenciaVia(Band& b, const DefinicaoLayout& l, int via, double y) {
  Texto(b, Nome("ppReferencia", via), 0, y, 190, l.referenciaCalculada ? "" : kReferenciaFixa);
  Texto(b, Nome("ppLabelTitulos", via), 0, y + 4, 30, "Título(s):", kNegrito);
  b.AddDataText(Nome("ppTitulos", via), 31, y + 4, 159, 4, "NUMERO_TITULO").font = kNormal;
  // "Data de Emissão:" is wider than the other captions of the block: its value moves clear of it.
  const double emissao = l.textosEmpresa ? 34 : 31;
  Texto(b, Nome("ppLabelEmissoes", via), 0, y + 8, emissao - 1, l.textosEmpresa ? "Data de Emissão:" : "Emissão(ões):",
        kNegrito);
  b.AddDataText(Nome("ppEmissoes", via), emissao, y + 8, 190 - emissao, 4, "EMISSAO").font = kNormal;
  double fim = y + 12;
  if (l.vencimentos) {
    Texto(b, Nome("ppLabelVencimentos", via), 0, fim, 30, "Vencimento(s):", kNegrito);
    b.AddDataText(Nome("ppVencimentos", via), 31, fim, 159, 4, "VENCIMENTO").font = kNormal;
    fim += 4;
  }
  return fim;
}

// Places the rest of the copy from y down, each optional block moving the next one. In layout F
// the first copy starts at 72.5, the movements bring f to 92 and the observation to 96.5, the
// supplier lines begin at 122.5 and the last ends at 137.9, just above the cut line at 139. Added
// height here has to be checked against kAlturaVia, or against the group footer's height in layout
// D.
void TF_Titulo_Pagar_DataPagamento::Recibos::MontaFechoVia(Band& b, const DefinicaoLayout& l, int via, double y) {
  const Font pequena{"Arial", 8};
  double f = y;
  if (l.formas != Formas::Nenhuma) {
    // Layout C is narrower because its observations stand to the right of the payments, from 112
    // to 190.
    const double largura = l.layout == LayoutRecibo::C ? 110 : 190, altura = l.formas == Formas::AteQuatro ? 14 : 15;
    Texto(b, Nome("ppLabelFormas", via), 0, f, 90,
          l.formas == Formas::Movimentos ? "Através das formas de Pagamento:" : "Através das formas de pagamento:",
          kNegrito);
    // Layout F's movements are padded texts: in a fixed pitch their columns line up.
    Memo& formas = Bloco(b, Nome("ppFormas", via), 0, f + 4, largura, altura);
    formas.font = l.formas == Formas::Movimentos ? Font{"Courier New", 7} : pequena;
    // Layouts D and F list every payment or movement: the list grows, and what follows it moves down.
    formas.stretch = formas.pushesBelow = l.formas != Formas::AteQuatro;
    if (l.layout == LayoutRecibo::C) {
      Texto(b, Nome("ppLabelObservacoes", via), 112, f, 40, "Observações:", kNegrito);
      Bloco(b, Nome("ppNumerosObservacao", via), 112, f + 4, 30, altura).font = pequena;
      Bloco(b, Nome("ppObservacoes", via), 142, f + 4, 48, altura).font = pequena;
    }
    f += 4.5 + altura;
  }
  if (l.layout == LayoutRecibo::F) {
    Texto(b, Nome("ppLabelObservacao", via), 0, f, 30, "Observação:", kNegrito);
    b.AddDataText(Nome("ppObservacao", via), 31, f, 159, 4, "OBSERVACAO").font = kNormal;
    f += 4.5;
  }
  Bloco(b, Nome("ppQuitacao", via), 0, f, 190, 8);
  Texto(b, Nome("ppCidadeData", via), 0, f + 8.5, 190, "");
  b.AddLine(Nome("ppLineAssinatura", via), 60, f + 21, 90, 0);
  Label& assinatura = Texto(b, Nome("ppLabelAssinatura", via), 60, f + 21.5, 90, "Assinatura", kNormal, 4);
  assinatura.align = HAlign::Center;
  const struct {
    const char* nome;
    const char* rotulo;
    const char* campo;
  } fornecedor[] = {{"Nome", "Nome", "RAZAO_SOCIAL_FORNECEDOR"},
                    {"Endereco", "Endereço", "ENDERECO_FORNECEDOR"},
                    {"Cidade", "Cidade", "CIDADE_FORNECEDOR"},
                    {"CPF", "CPF/CNPJ:", "CGC"}};
  double n = f + 26;
  for (const auto& c : fornecedor) {
    Texto(b, Nome((std::string("ppLabelForn") + c.nome).c_str(), via), 0, n, 22, c.rotulo, kNegrito, 4);
    b.AddDataText(Nome((std::string("ppForn") + c.nome).c_str(), via), 23, n, 130, 4, c.campo).font = kNormal;
    n += 3.8;
  }
  // The loop leaves n one step past the last supplier line, so taking 3.8 off puts the copy mark
  // level with that line.
  Label& copia = Texto(b, Nome("ppLabelVia", via), 160, n - 3.8, 30, Via(via), kNegrito, 4);
  copia.align = HAlign::Right;
}

// The height a copy takes in the band; two copies share a page.
constexpr double kAlturaVia = 140;

// Builds layouts B to F in one of two shapes. With porFornecedor a receipt is spread over a
// supplier's group header, its rows and the group footer; otherwise each row of Q_Recibo is a
// whole receipt and the detail band holds all its copies.
std::unique_ptr<Report> TF_Titulo_Pagar_DataPagamento::Recibos::MontaBaF(const DefinicaoLayout& l) {
  auto r = std::make_unique<Report>();
  Pagina(*r, l.relatorio);
  // Margins of 8 above and below leave 281 of A4's 297, just enough for two copies of 140. With
  // the 10 set by Pagina only 277 would be left and the band of 280 would not fit.
  r->page.margins = {10, 8, 10, 8};
  Group& g = r->AddGroup("CODIGO_FORNECEDOR", 0, 0);
  g.newPage = l.fornecedorNovaPagina;
  g.reprintHeader = false;  // one receipt head per supplier, also when its rows run onto another page
  if (l.porFornecedor) {
    // One copy: the header and the reference of the group, a line block per row, the footer.
    g.Header().height = 66;
    MontaCabecalhoVia(g.Header(), l, 1, 0);
    Texto(g.Header(), "ppReferencia1", 0, 61, 190, "");
    Band& d = r->AddBand(BandKind::Detail, 8.5);
    Texto(d, "ppLabelTitulos1", 0, 0.25, 30, "Título(s):", kNegrito, 4);
    d.AddDataText("ppTitulos1", 31, 0.25, 159, 4, "NUMERO_TITULO").font = kNormal;
    Texto(d, "ppLabelEmissoes1", 0, 4.25, 30, "Emissão(ões):", kNegrito, 4);
    d.AddDataText("ppEmissoes1", 31, 4.25, 159, 4, "EMISSAO").font = kNormal;
    g.Footer().height = 64;
    MontaFechoVia(g.Footer(), l, 1, 1);
    // Filling once in the header also serves the footer, because Preenche looks names up in the
    // whole report. It captures l by reference, which holds because l is a row of the static
    // table.
    g.Header().beforePrint = [this, &l](Band& b) {
      Report& rel = b.Owner();
      Preenche(rel, l, Calcula(l, rel), 1);
    };
  } else {
    Band& d = r->AddBand(BandKind::Detail, kAlturaVia * l.vias);
    for (int via = 1; via <= l.vias; ++via) {
      const double y = (via - 1) * kAlturaVia;
      MontaCabecalhoVia(d, l, via, y);
      const double fim = MontaReferenciaVia(d, l, via, y + 60);
      MontaFechoVia(d, l, via, fim + 0.5);
      // The cut line goes between copies, so the last copy gets none: with two copies there is one
      // line, at 139.
      if (via < l.vias) d.AddLine("ppLineCorte", 0, y + kAlturaVia - 1, r->page.PrintableWidth(), 0);
    }
    d.beforePrint = [this, &l](Band& b) {
      Report& rel = b.Owner();
      Preenche(rel, l, Calcula(l, rel), l.vias);
    };
  }
  // The company texts and logos are the same for the whole run, so they are set once per print,
  // while Preenche runs again for each receipt.
  r->beforePrint = [this, &l](Report& rel) {
    PreencheEmpresa(rel, l, l.vias);
    CarregaLogotipos(rel);
  };
  r->SetSource(&fonteRecibo);
  return r;
}

// Works out the texts of the receipt at the report's current row. Layouts B, E and F take the
// amount from Q_Pagamento and return early with the fixed reference; C and D go on to the history,
// which gives the amount, the reference and the payment list.
TF_Titulo_Pagar_DataPagamento::Recibos::Textos TF_Titulo_Pagar_DataPagamento::Recibos::Calcula(
    const DefinicaoLayout& l, const Report& r) {
  TF_Titulo_Pagar_DataPagamento& d = dialogo;
  Textos t;
  const rtl::Variant fornecedor = r.Value("CODIGO_FORNECEDOR");
  const std::string liquidada = r.DisplayText("BAIXA_LIQUIDADA");
  t.quitacao = l.layout == LayoutRecibo::F && liquidada == "0" ? kSemQuitacao : kQuitacao;
  t.referencia = kReferenciaFixa;
  if (l.valor == Valor::PagoAoFornecedor) {
    AbreMovimentos(*d.Q_Pagamento, fornecedor);
    t.valor = d.Q_Pagamento->FieldByName("VALOR_PAGO").AsFloat();
  }
  if (l.formas == Formas::Movimentos) {
    data::Query& m = *d.Q_FormaPagamento;
    AbreMovimentos(m, fornecedor);
    // One line per movement. The query supplies date and amount already as text, and the
    // fixed-pitch font set in MontaFechoVia keeps the columns aligned.
    for (m.First(); !m.Eof(); m.Next())
      t.formas += m.FieldByName("TIPO").AsString() + " " + m.FieldByName("DOCUMENTO").AsString() + " " +
                  m.FieldByName("DATA_TEXTO").AsString() + " " + m.FieldByName("VALOR_TEXTO").AsString() + "\n";
  }
  if (l.valor != Valor::TotalDoHistorico) return t;

  data::Query& h = *d.Q_HistoricoPagamento;
  h.Close();
  h.ParamByName("CODIGO_FORNECEDOR").SetValue(fornecedor);
  const std::optional<rtl::TDateTime> data = d.DataInformada();
  // Without a usable date the parameter is set to Null explicitly, so the date of an earlier run
  // does not stay in it.
  if (data) h.ParamByName("DATA").SetAsDateTime(*data);
  else h.ParamByName("DATA").SetValue(rtl::Variant::Null());
  h.Open();
  h.First();
  d.v_valor_titulo = h.IsEmpty() ? 0 : h.FieldByName("TOTAL_VALOR_LIQUIDO").AsFloat();
  t.valor = d.v_valor_titulo;
  // Drops the fixed sentence set above. If the history counts no settlement, the reference prints
  // blank.
  t.referencia.clear();
  const int baixas = h.IsEmpty() ? 0 : static_cast<int>(h.FieldByName("QTD_BAIXAS").AsFloat());
  if (baixas > 0) {
    const data::Field& baixa = h.FieldByName("Data_Baixa");
    // Compares days only: 45000.75 and 45000.25 both become 45000 and count as equal. A null
    // Data_Baixa, no date given, or another day makes the payment "parcial"; on the same day one
    // settlement is "total" and several, say 3, make it "final".
    const bool difere = baixa.IsNull() || !data || std::floor(baixa.AsDateTime()) != std::floor(double(*data));
    if (difere) t.referencia = "referente ao pagamento parcial do(s):";
    else t.referencia = baixas == 1 ? "referente ao pagamento total do(s):" : "referente ao pagamento final do(s):";
  }
  // SIZE_MAX stands for no limit, so one loop serves both the four-line block of layout C and the
  // growing list of layout D.
  const size_t limite = l.formas == Formas::AteQuatro ? 4 : SIZE_MAX;
  size_t n = 0;
  for (h.First(); !h.Eof() && n < limite; h.Next(), ++n) t.formas += h.FieldByName("DESCRICAO").AsString() + "\n";
  if (l.layout == LayoutRecibo::C) {
    int obs = 0;
    std::string anterior;
    // Rewinds because the loop above has moved the query. Empty observations are passed over
    // before counting, so the limit of four applies to printed ones.
    for (h.First(); !h.Eof() && obs < 4; h.Next()) {
      const std::string o = h.FieldByName("OBSERVACAO").AsString();
      if (o.empty()) continue;
      const std::string titulo = h.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString();
      t.observacoes += o + "\n";
      // The title number appears only on the first of consecutive notes of one title; a blank line
      // stands in for the others so that both columns keep the same number of lines. Two notes on
      // one title and one on the next give number, blank, number.
      t.numerosObservacao += (titulo != anterior ? h.FieldByName("NUMERO_TITULO").AsString() : " ") + "\n";
      anterior = titulo;
      ++obs;
    }
  }
  return t;
}

// Writes one receipt's texts into its copies. The reports are reused, so every text is assigned
// each time, an empty one too; otherwise the previous receipt's would remain.
void TF_Titulo_Pagar_DataPagamento::Recibos::Preenche(Report& r, const DefinicaoLayout& l, const Textos& t, int vias) {
  // The words are those of the figure printed.
  const std::string figura = FormatValue(rtl::Variant(t.valor), kFormatoValor);
  // Rounds to whole cents before conversion, so a floating-point total such as 99.999999 is
  // spelled out as 100, in line with the two decimals of the figure.
  const std::string extenso =
      "(" + ValorPorExtenso(rtl::Currency::FromDouble(std::round(t.valor * 100) / 100)) + ")";
  const std::string cidade = dialogo.Q_Empresa_Report->FieldByName(l.textosEmpresa ? "CIDADE_UF" : "CIDADE").AsString();
  for (int via = 1; via <= vias; ++via) {
    // An element may be a label or a memo and may be missing: layout B, for example, has no
    // "ppFormas", and the assignment is then skipped.
    auto texto = [&](const char* base, const std::string& valor) {
      if (auto* lb = r.Find<Label>(Nome(base, via))) lb->text = valor;
      else if (auto* m = r.Find<Memo>(Nome(base, via))) m->text = valor;
    };
    texto("ppLabelValor", figura);
    texto("ppImportancia", figura);
    texto("ppExtenso", extenso);
    texto("ppReferencia", t.referencia);
    texto("ppFormas", t.formas);
    texto("ppObservacoes", t.observacoes);
    texto("ppNumerosObservacao", t.numerosObservacao);
    texto("ppQuitacao", t.quitacao);
    texto("ppCidadeData", (cidade.empty() ? "" : cidade + ",") + r.DisplayText("Atual_Emissao"));
  }
}

void TF_Titulo_Pagar_DataPagamento::Recibos::PreencheEmpresa(Report& r, const DefinicaoLayout& l, int vias) {
  data::Query& e = *dialogo.Q_Empresa_Report;
  // A closed or empty query yields blank text, so the labels are cleared and do not keep the
  // values of an earlier company.
  auto campo = [&](const char* nome) { return e.Active() && !e.IsEmpty() ? e.FieldByName(nome).AsString() : ""; };
  const std::string firma =
      dialogo.Q_Firma->Active() && !dialogo.Q_Firma->IsEmpty() ? dialogo.Q_Firma->FieldByName("RAZAO_SOCIAL").AsString() : "";
  const bool f = l.textosEmpresa;
  for (int via = 1; via <= vias; ++via) {
    const std::pair<const char*, std::string> textos[] = {
        {"ppEmpEmpresa", campo("RAZAO_SOCIAL")},
        {"ppEmpFilial", campo("Filial")},
        {"ppEmpEndereco", campo("Endereço")},
        {"ppEmpInscricao", campo(f ? "INSCRICAO_ESTADUAL_FORMATADO" : "INSCRICAO_ESTADUAL")},
        {"ppEmpCNPJ", campo(f ? "CGC_FORMATADO" : "CGC")},
        {"ppEmpFone", campo("FAX")},
        {"ppFirma", firma}};
    for (const auto& [nome, valor] : textos)
      if (auto* lb = r.Find<Label>(Nome(nome, via))) lb->text = valor;
  }
}

// The tag marks an image as already handled. It is set before the attempt, so one that fails or
// finds no picture is not repeated at each print of the same report.
void TF_Titulo_Pagar_DataPagamento::Recibos::CarregaLogotipos(Report& r) {
  for (int via = 1; via <= 2; ++via) {
    Image* logo = r.Find<Image>(Nome("ppImageLogo", via));
    if (!logo || logo->tag) continue;
    logo->tag = 1;
    try {
      if (std::unique_ptr<Picture> p = frame::RetornaLogotipoEmpresa()) logo->bytes = p->Png();
    } catch (const std::exception&) {
      // A receipt without the logo still prints.
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------------------------

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(rtl::Component* owner)
    : TFilter(owner) {
  // The stored form is loaded before anything else, since the lines after it use the date box and
  // the data sources.
  stored_forms::U_Titulo_Pagar_DataPagamento::Load(*this);
  ui::NameEntry(*data_pagamento, data::EntryMark::Date);
  recibos_ = std::make_unique<Recibos>(*this);
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento() {
  // Clears the global only if it points to this instance, so that ImprimeRecibo creates a new
  // dialog next time and does not use a destroyed one.
  if (F_Titulo_Pagar_DataPagamento.get() == this) F_Titulo_Pagar_DataPagamento = nullptr;
}

// Builds the report on first request and returns the same object afterwards; only the texts set by
// its handlers change between runs. A layout other than A must have a row in kLayouts, as the
// result of Definicao is dereferenced unchecked.
report::Report& TF_Titulo_Pagar_DataPagamento::Relatorio(LayoutRecibo layout) {
  std::unique_ptr<Report>& r = recibos_->relatorios[layout];
  if (!r) r = layout == LayoutRecibo::A ? recibos_->MontaA() : recibos_->MontaBaF(*Definicao(layout));
  return *r;
}

// Returns the typed day without its time, or nothing when the text is not a date, lies before 1970
// or is more than 3650 days ahead. Callers turn nothing into a Null DATA parameter.
std::optional<rtl::TDateTime> TF_Titulo_Pagar_DataPagamento::DataInformada() const {
  rtl::TDateTime d = 0;
  if (!rtl::TryStrToDate(ui::ReadBox(*data_pagamento), d)) return std::nullopt;
  const double hoje = std::floor(double(rtl::Date()));
  if (double(d) < double(rtl::EncodeDate(1970, 1, 1)) || double(d) > hoje + 3650) return std::nullopt;
  return rtl::TDateTime(std::floor(double(d)));
}

void TF_Titulo_Pagar_DataPagamento::B_OKDataClick(rtl::Component*) {
  rtl::TDateTime d = 0;
  if (!rtl::TryStrToDate(ui::ReadBox(*data_pagamento), d)) {
    ui::MessageDlg("Informe uma data válida !", ui::MsgDlgType::Error, ui::mbOK);
    if (data_pagamento->CanFocus()) data_pagamento->SetFocus();
    // Leaves before the modal result is set, so the dialog stays open for another try.
    rtl::Abort();
  }
  SetModalResult(ui::mrOk);
}

void TF_Titulo_Pagar_DataPagamento::B_CancelaDataClick(rtl::Component*) { SetModalResult(ui::mrCancel); }

// ---------------------------------------------------------------------------------------------
// The receipt run
// ---------------------------------------------------------------------------------------------

namespace {

// Does not return to the caller, because Abort raises an exception. ImprimeRecibo relies on this:
// it uses the last payment date right after the null check, with no return between them.
void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, ui::mbOK);
  rtl::Abort();
}

void Abre(data::Query& q, const char* parametro, const rtl::Variant& valor) {
  q.Close();
  q.ParamByName(parametro).SetValue(valor);
  q.Open();
}

}  // namespace

// Runs one receipt for the rows selected in the list. The current row must be among them, because
// the company, the suggested date and the title number in the messages are taken from it.
void ImprimeRecibo(TF_Titulo_Pagar& lista) {
  data::Query& titulos = *lista.Q_TituloPagar;
  if (!titulos.Active() || titulos.IsEmpty()) return;
  ui::DBGrid& grade = *lista.DBGrid1;
  const int atual = titulos.RecNo();
  // RecNo counts from 1 and the grid's rows from 0, so record 5 is grid row 4. The loop below adds
  // 1 to go the other way.
  if (grade.SelectedRowCount() == 0 || !grade.RowSelected(atual - 1)) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", ui::MsgDlgType::Information, ui::mbOK);
    if (grade.CanFocus()) grade.SetFocus();
    rtl::Abort();
  }
  if (!F_Titulo_Pagar_DataPagamento) F_Titulo_Pagar_DataPagamento = ui::CreateForm<TF_Titulo_Pagar_DataPagamento>(&lista);
  TF_Titulo_Pagar_DataPagamento& d = *F_Titulo_Pagar_DataPagamento;

  // Emptied before the selected keys are added, so that titles from an earlier receipt are not
  // printed again.
  frame::LimpaClausulaIn(0);
  const int chave = titulos.FieldByName("SEQUENCIAL_TITULO_PAGAR").Index();
  for (int linha : grade.SelectedRows()) frame::InsereClausulaIn(0, titulos.ValueAt(linha + 1, chave));
  const rtl::Variant empresa = titulos.FieldByName("CODIGO_EMPRESA").Value();
  Abre(*d.Q_Empresa_Report, "CODIGO_EMPRESA", empresa);
  Abre(*d.Q_Firma, "CODIGO_EMPRESA", empresa);

  const LayoutRecibo layout = LayoutDaConfiguracao(frame::RetornaValorConfig("IMPRIME_RECIBO_PAGAR").AsString());
  if (layout == LayoutRecibo::A) {
    // Closed and reopened so that it reads the titles just selected. Layout A ends here: it asks
    // for no date and skips the payment check made for the others.
    d.Q_Recibo_layoutA->Close();
    d.Q_Recibo_layoutA->Open();
    forms::MostraRelatorio(d.Relatorio(layout));
    return;
  }
  const bool pedeData = layout == LayoutRecibo::C || layout == LayoutRecibo::D;
  if (pedeData) {
    Abre(*d.Q_UltimoPagamento, "SEQUENCIAL_TITULO_PAGAR", titulos.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    const data::Field& ultimo = d.Q_UltimoPagamento->FieldByName("DATA_PAGAMENTO");
    if (ultimo.IsNull()) Aviso("Não existe Pagamento nesta data!");
    // Suggests the day of the current title's last payment, which the user may change. Cancelling
    // the dialog ends the run without a message.
    d.data_pagamento->SetText(rtl::DateToStr(rtl::TDateTime(std::floor(ultimo.AsDateTime()))));
    if (d.ShowModal() != ui::mrOk) return;
  } else {
    // A date typed for an earlier C or D receipt does not reach these layouts: they print today.
    d.data_pagamento->SetText("");
  }
  data::Query& recibo = *d.Q_Recibo;
  recibo.Close();
  const std::optional<rtl::TDateTime> data = d.DataInformada();
  if (data) recibo.ParamByName("DATA").SetAsDateTime(*data);
  else recibo.ParamByName("DATA").SetValue(rtl::Variant::Null());
  // With 1, for layouts C and D, the date also restricts which titles are read; the other layouts
  // send 0 together with a Null date.
  recibo.ParamByName("SO_PAGOS_NA_DATA").SetAsInteger(pedeData ? 1 : 0);
  recibo.Open();
  rtl::Currency pago;
  if (!recibo.IsEmpty()) {
    AbreMovimentos(*d.Q_Pagamento, recibo.FieldByName("CODIGO_FORNECEDOR").Value());
    pago = d.Q_Pagamento->FieldByName("VALOR_PAGO").AsCurrency();
  }
  // An empty Q_Recibo leaves pago at zero, so a selection without receipts and a supplier without
  // payments get the same message. The amount checked belongs to the supplier of the first receipt
  // row.
  if (!(pago > rtl::Currency()))
    Aviso("Não existe pagamento para o título " + titulos.FieldByName("NUMERO_TITULO").AsString() + "!");
  forms::MostraRelatorio(d.Relatorio(layout));
}

}  // namespace payables
