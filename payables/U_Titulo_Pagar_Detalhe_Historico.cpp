// The title's payment history page: the grid's colours, the display formats its datasets take when
// they open, and the printed history.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "forms/C_Preview.h"
#include "frame/DataSetPipeline.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Picture.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace payables {

namespace {

using namespace report;

constexpr const char* kFormatoValor = "#,0.00;-#,0.00";
// mm between columns: a text that fills its box (the longest amount, a type's longest word) still
// stands apart from its neighbour's.
constexpr double kEspaco = 2.5;

// Each print gives every column the room its longest value or its heading needs, from the left;
// the widths here are where the columns stand until then.
struct ColunaHistorico {
  const char* titulo;
  const char* campo;
  double largura;  // mm
  const char* formato;
};
const ColunaHistorico kColunas[] = {
    {"Conc.", "CONCILIADO", 8, ""},
    {"Data", "DATA_PAGAMENTO", 15, "dd/mm/yyyy"},
    {"Tipo", "TIPO", 21, ""},
    {"Moeda", "MOEDA", 9, ""},
    // What a payment's amount columns hold (13 digits before the comma) at the print's size.
    {"Bruto", "VALOR_BRUTO", 25, kFormatoValor},
    {"Acréscimos", "ACRESCIMOS", 25, kFormatoValor},
    {"Descontos", "DESCONTOS", 25, kFormatoValor},
    {"Líquido", "VALOR_LIQUIDO", 25, kFormatoValor},
    {"Banco", "CODIGO_BANCO", 9, ""},
    {"Agência", "CODIGO_AGENCIA", 11, ""},
    {"Conta", "NUMERO_CONTA", 14, ""},
    {"Documento", "DOCUMENTO", 17, ""},
    {"Usuário", "USUARIO", 16, ""},
};

// The summary's lines as designed, top to bottom; the print moves them by which totals the window
// shows.
struct LinhaTotal {
  const char* nome;
  const char* legenda;
  double topo;  // mm in the band
};
const LinhaTotal kTotais[] = {
    {"Original", "Original", 13.494},
    {"LiquidadoNacional", "Liquidado", 17.727},
    {"LiquidadoEstrangeira", "Liquidado", 21.96},
    {"EmAberto", "Em Aberto", 26.194},
};

const Font kNormal{"Arial", 7};
const Font kNegrito{"Arial", 7, true};

std::string Formata(const rtl::Variant& v) { return FormatValue(v, kFormatoValor); }

// Where the amounts leave no room at all, a text still shows its first letters and its mark.
constexpr double kMenorLargura = 4;

bool EValor(const ColunaHistorico& c) { return std::string(c.formato) == kFormatoValor; }

// Of each column, the room its heading and its longest value need as printed.
std::vector<double> Necessidades(data::DataSet& baixa, const TextMeasurer& m) {
  std::vector<double> precisa;
  for (const ColunaHistorico& c : kColunas) {
    double w = m.Width(c.titulo, kNegrito);
    const data::Field* f = baixa.FindField(c.campo);
    if (!f) {  // the layout reports it
      precisa.push_back(c.largura);
      continue;
    }
    const int campo = f->Index();
    for (int rec = 1; rec <= baixa.RecordCount(); ++rec) {
      const std::string texto =
          *c.formato ? FormatValue(baixa.ValueAt(rec, campo), c.formato) : baixa.DisplayTextAt(rec, campo);
      w = std::max(w, m.Width(texto, kNormal));
    }
    precisa.push_back(w);
  }
  return precisa;
}

// The widths that fit 'pagina' mm: every column its need when they all fit; else the amounts keep
// theirs and the texts share the rest, the widest cut to one same width.
std::vector<double> Larguras(const std::vector<double>& precisa, double pagina) {
  std::vector<double> largura = precisa;
  double livre = pagina - kEspaco * static_cast<double>(precisa.size() - 1);
  std::vector<double> textos;
  for (size_t i = 0; i < precisa.size(); ++i)
    if (EValor(kColunas[i])) livre -= precisa[i];
    else textos.push_back(precisa[i]);
  std::sort(textos.begin(), textos.end());
  double teto = textos.empty() ? 0 : textos.back();
  for (size_t k = 0; k < textos.size(); ++k) {
    const double resto = static_cast<double>(textos.size() - k);
    if (textos[k] * resto > livre) {
      teto = livre / resto;
      break;
    }
    livre -= textos[k];
  }
  teto = std::max(teto, kMenorLargura);
  for (size_t i = 0; i < largura.size(); ++i)
    if (!EValor(kColunas[i])) largura[i] = std::min(largura[i], teto);
  return largura;
}

}  // namespace

struct TF_Titulo_Pagar_Detalhe::RelatorioHistorico {
  explicit RelatorioHistorico(TF_Titulo_Pagar_Detalhe& janela);
  frame::DataSetPipeline ppPipeline;
  Report RB_Relatorio;
  Image* ppImage1 = nullptr;

  Label& Rotulo(const std::string& nome) { return *RB_Relatorio.Find<Label>(nome); }
  void Colunas(data::DataSet& baixa);
  void Linha(const char* nome, bool visivel, double topo);
};

TF_Titulo_Pagar_Detalhe::RelatorioHistorico::RelatorioHistorico(TF_Titulo_Pagar_Detalhe& j) : ppPipeline(j.DSQ_Baixa) {
  Report& r = RB_Relatorio;
  r.title = "Histórico Pagamento";
  r.page.paper = Paper::A4;
  // Across the page: thirteen columns with their longest values whole.
  r.page.orientation = Orientation::Landscape;
  r.page.margins = {6.35, 6.35, 6.35, 6.35};
  const double w = r.page.PrintableWidth();

  Band& cabecalho = r.AddBand(BandKind::PageHeader, 39);
  ppImage1 = &cabecalho.AddImage("ppImage1", 0, 0, 34, 14);
  ppImage1->fit = ImageFit::KeepAspect;
  Label& titulo = cabecalho.AddLabel("ppLabelTitulo", 36, 2, w - 72, 7, "Histórico Pagamento");
  titulo.font = {"Arial", 12, true};
  titulo.align = HAlign::Center;
  struct Campo {
    const char* legenda;
    const char* nome;
    double x, y, largura;
  };
  const Campo campos[] = {{"Empresa:", "ppEmpresa", 0, 17, 100},      {"N° Título:", "ppNumeroTitulo", 120, 17, 60},
                          {"Fornecedor:", "ppFornecedor", 0, 21.5, 100}, {"Vencimento:", "ppVencimento", 120, 21.5, 60},
                          {"Valor:", "ppValor", 0, 26, 60}};
  for (const Campo& c : campos) {
    cabecalho.AddLabel(std::string(c.nome) + "Tit", c.x, c.y, 19, 4, c.legenda).font = kNegrito;
    cabecalho.AddLabel(c.nome, c.x + 20, c.y, c.largura, 4, "").font = kNormal;
  }
  cabecalho.AddLine("ppLine1", 0, 31.5, w, 0);
  Band& detalhe = r.AddBand(BandKind::Detail, 4);
  double x = 0;
  for (const ColunaHistorico& c : kColunas) {
    Label& t = cabecalho.AddLabel(std::string("ppLabel") + c.campo, x, 33, c.largura, 4, c.titulo);
    t.font = kNegrito;
    DataText& d = detalhe.AddDataText(std::string("ppDB") + c.campo, x, 0.3, c.largura, 3.6, c.campo, c.formato);
    d.font = kNormal;
    if (EValor(c)) t.align = d.align = HAlign::Right;
    t.markCut = d.markCut = true;
    x += c.largura + kEspaco;
  }
  cabecalho.AddLine("ppLine2", 0, 38, w, 0);

  Band& resumo = r.AddBand(BandKind::Summary, 31);
  resumo.AddLine("ppLine3", 0, 12, w, 0);
  for (const LinhaTotal& l : kTotais) {
    // Under the amounts, at the right of the page.
    resumo.AddLabel(std::string("ppLabel") + l.nome, w - 78, l.topo, 40, 4, l.legenda).font = kNegrito;
    Label& v = resumo.AddLabel(std::string("ppValor") + l.nome, w - 38, l.topo, 38, 4, "");
    v.font = kNegrito;
    v.align = HAlign::Right;
  }

  Band& rodape = r.AddBand(BandKind::PageFooter, 8);
  rodape.AddLine("ppLine4", 0, 1, w, 0);
  rodape.AddLabel("ppLabelProduto", 0, 2.5, 50, 4, "Velor ERP - Financeiro").font = kNormal;
  rodape.AddLabel("ppLabelEmissao", 52, 2.5, 13, 4, "Emissão :").font = kNegrito;
  rodape.AddSystemVar("ppSystemVariable1", 66, 2.5, 30, 4, SystemVarKind::PrintDateTime, "dd/mm/yyyy hh:nn:ss").font =
      kNormal;
  SystemVar& pagina = rodape.AddSystemVar("ppSystemVariable2", w - 40, 2.5, 40, 4, SystemVarKind::PageOfPages);
  pagina.font = kNormal;
  pagina.align = HAlign::Right;

  r.SetSource(&ppPipeline);
  r.beforePrint = [&j](Report& rel) { j.RB_RelatorioBeforePrint(rel); };
}

void TF_Titulo_Pagar_Detalhe::RelatorioHistorico::Colunas(data::DataSet& baixa) {
  const std::vector<double> largura =
      Larguras(Necessidades(baixa, QtMeasurer()), RB_Relatorio.page.PrintableWidth());
  double x = 0;
  for (size_t i = 0; i < largura.size(); ++i) {
    for (const char* prefixo : {"ppLabel", "ppDB"}) {
      Item& item = *RB_Relatorio.FindItem(std::string(prefixo) + kColunas[i].campo);
      item.left = x;
      item.width = largura[i];
    }
    x += largura[i] + kEspaco;
  }
}

void TF_Titulo_Pagar_Detalhe::RelatorioHistorico::Linha(const char* nome, bool visivel, double topo) {
  for (const char* prefixo : {"ppLabel", "ppValor"}) {
    Label& l = Rotulo(std::string(prefixo) + nome);
    l.visible = visivel;
    l.top = topo;
  }
}

report::Report& TF_Titulo_Pagar_Detalhe::RB_Relatorio() {
  if (!historico_) historico_ = std::make_shared<RelatorioHistorico>(*this);
  return historico_->RB_Relatorio;
}

// The title's values in the header and the window's totals in the summary; a total line the window
// hides is left out and the lines under it close up.
void TF_Titulo_Pagar_Detalhe::PreparaHistorico() {
  RB_Relatorio();
  RelatorioHistorico& h = *historico_;
  data::DataSet& m = *MainTable;
  auto codigoENome = [&](const char* codigo, const char* nome) {
    return m.FieldByName(codigo).AsString() + " - " + m.FieldByName(nome).AsString();
  };
  h.Rotulo("ppEmpresa").text = codigoENome("CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA");
  h.Rotulo("ppNumeroTitulo").text = m.FieldByName("NUMERO_TITULO").AsString();
  h.Rotulo("ppFornecedor").text = codigoENome("CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR");
  h.Rotulo("ppVencimento").text = FormatValue(m.FieldByName("DATA_VENCIMENTO").Value(), "dd/mm/yyyy");
  h.Rotulo("ppValor").text = Formata(m.FieldByName("VALOR").Value());
  h.Colunas(*Q_Baixa);

  for (const LinhaTotal& l : kTotais) h.Linha(l.nome, true, l.topo);
  h.Rotulo("ppLabelLiquidadoNacional").text = LbNacional->Caption();
  h.Rotulo("ppLabelLiquidadoEstrangeira").text = LbEstrangeira1->Caption();
  if (!LbEstrangeira1->Visible() && !DBText27->Visible()) {
    h.Linha("LiquidadoEstrangeira", false, kTotais[2].topo);
    h.Linha("EmAberto", true, 21.96);
  } else if (!LbNacional->Visible() && !DBText10->Visible()) {
    h.Linha("LiquidadoNacional", false, kTotais[1].topo);
    h.Linha("LiquidadoEstrangeira", true, 17.727);
    h.Linha("EmAberto", true, 21.96);
  }
  auto total = [](ui::DBText* t) { return t->Field() ? Formata(t->Field()->Value()) : std::string(); };
  h.Rotulo("ppValorOriginal").text = Formata(m.FieldByName("VALOR").Value());
  h.Rotulo("ppValorLiquidadoNacional").text = total(DBText10);
  h.Rotulo("ppValorLiquidadoEstrangeira").text = total(DBText27);
  h.Rotulo("ppValorEmAberto").text = total(DBText11);
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(rtl::Component*) {
  if (Q_Baixa->IsEmpty()) {
    ui::MessageDlg("Não há Dados para Imprimir! ", ui::MsgDlgType::Information, ui::mbOK);
    rtl::Abort();
  }
  PreparaHistorico();
  forms::MostraRelatorio(RB_Relatorio(), forms::TF_Preview::Zoom::LarguraPagina, this);
}

void TF_Titulo_Pagar_Detalhe::MenuItem6Click(rtl::Component*) {
  if (b_imprimir->IsEffectivelyEnabled()) b_imprimir->Click();
}

void TF_Titulo_Pagar_Detalhe::RB_RelatorioBeforePrint(report::Report&) {
  report::Image& logo = *historico_->ppImage1;
  if (!logo.visible || logo.tag != 0) return;
  logo.tag = 1;
  try {
    if (std::unique_ptr<report::Picture> p = frame::RetornaLogotipoEmpresa()) logo.bytes = p->Png();
  } catch (const std::exception&) {
    // A company without a usable logo still gets its history.
  }
}

void TF_Titulo_Pagar_Detalhe::DBGrid1DrawColumnCell(ui::DBGridCellDrawing& Cell) {
  if (Cell.Selected) {
    Cell.FontColor = ui::clWhite;
    return;
  }
  const rtl::Variant estorno = Cell.Value("ESTORNO");
  Cell.FontColor = !estorno.IsNullOrEmpty() && estorno.AsDouble() == 1 ? ui::clRed : ui::clBlack;
}

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(data::DataSet& DataSet) {
  for (const char* c : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO",
                        "VALOR_COTACAO"})
    DataSet.FieldByName(c).SetDisplayFormat("##,###,##0.00");
  DataSet.FieldByName("VALOR_LIQUIDADO").SetDisplayFormat(DataSet.FieldByName("VALOR_ABERTO").DisplayFormat());
  if (!DataSet.IsEmpty()) {
    DBText11->SetDataSource(DSQ_Baixa);
    DBText11->SetDataField("VALOR_ABERTO");
  } else {
    DBText11->SetDataSource(fonte_);
    DBText11->SetDataField("VALOR_ATUALIZADO");
  }
}

void TF_Titulo_Pagar_Detalhe::Q_ResumoAfterOpen(data::DataSet& DataSet) {
  // The foreign lines' national amounts too: one line, one form.
  for (const char* c :
       {"valor_liquidado_n", "valor_liquidado1_e", "valor_liquidado2_e", "valor_liquidado1_n", "valor_liquidado2_n"})
    DataSet.FieldByName(c).SetDisplayFormat(",0.00");
}

}  // namespace payables
