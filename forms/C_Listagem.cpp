/*
 * Turns the columns of an on-screen grid or table view into a report and previews it. A request
 * reaches MostraListagem, which creates the listing of the wanted family and hands it the grid or
 * view. CriaRelatorio reduces each column it takes to a ColunaListagem, and Monta places these on
 * the header and detail bands. The constructors create the bands through IniciaBandas, so they
 * exist before Monta needs them. The rows are read from the grid's own data source through the
 * report's pipeline.
 */
#include "forms/C_Listagem.h"

#include "forms/C_Preview.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"

namespace forms {

namespace {

constexpr double kIntervalo = 10;       // points between two columns
constexpr double kDeslocaRodape = 328;  // how far the footer's right-hand items move on a landscape page

report::HAlign Alinhamento(ui::Alignment a) {
  switch (a) {
    case ui::Alignment::RightJustify: return report::HAlign::Right;
    case ui::Alignment::Center: return report::HAlign::Center;
    default: return report::HAlign::Left;
  }
}

bool Numerico(data::FieldType t) {
  using data::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
         t == FieldType::Currency || t == FieldType::BCD;
}

bool TextoOuData(data::FieldType t) {
  using data::FieldType;
  return t == FieldType::String || t == FieldType::Memo || t == FieldType::Date || t == FieldType::Time ||
         t == FieldType::DateTime;
}

// Unknown stands for a missing source, dataset or field; the alignment rules then fall back to the
// left.
data::FieldType TipoDe(data::DataSource* origem, const std::string& campo) {
  data::DataSet* ds = origem ? origem->DataSet() : nullptr;
  data::Field* f = ds ? ds->FindField(campo) : nullptr;
  return f ? f->DataType() : data::FieldType::Unknown;
}

// Both alignments keep their left default here; each caller sets what its listing needs.
ColunaListagem DaGrade(ui::DBGridColumn& c) {
  ColunaListagem col;
  col.titulo = c.TitleCaption();
  col.campo = c.FieldName();
  col.largura = c.Width();
  return col;
}

std::vector<ColunaListagem> DaVisao(ui::cxGridDBTableView& v, bool soVisiveis) {
  std::vector<ColunaListagem> colunas;
  data::DataSource* origem = v.DataController().DataSource();
  for (int i = 0; i < v.ColumnCount(); ++i) {
    ui::cxGridDBColumn& c = *v.Columns(i);
    if (soVisiveis && !c.Visible()) continue;
    ColunaListagem col;
    col.titulo = c.Caption();
    col.campo = c.DataBinding().FieldName();
    col.largura = c.Width();
    const data::FieldType t = TipoDe(origem, col.campo);
    // A type outside both groups, Unknown included, stays on the left.
    col.alinhamentoTitulo = col.alinhamentoDados =
        Numerico(t) || TextoOuData(t) ? report::HAlign::Right : report::HAlign::Left;
    colunas.push_back(col);
  }
  return colunas;
}

}  // namespace

// Must run before Monta, which takes the item heights from these two bands.
void ListagemBase::IniciaBandas(TF_Relatorio_Default& r, double alturaCabecalho, double alturaDetalhe) {
  ColumnHeaderBand1 = &r.QuickRep1.AddBand(report::BandKind::ColumnHeader, Pontos(alturaCabecalho));
  ColumnHeaderBand1->background = report::Color::Silver();
  DetailBand1 = &r.QuickRep1.AddBand(report::BandKind::Detail, Pontos(alturaDetalhe));
  DetailBand1->background = report::Color::White();
  // The listings draw the footer's rule along the band's edge instead of the templates' lines.
  r.QRShape1->visible = false;
  r.QRShape2->visible = false;
  r.QRBand4->frameTop = true;
}

void ListagemBase::Monta(TF_Relatorio_Default& r, data::DataSource* origem, const std::vector<ColunaListagem>& colunas) {
  // Without a dataset no column is placed, and the bands stay empty.
  if (!origem || !origem->DataSet()) return;
  r.Pipeline.SetDataSource(origem);
  const double alturaTitulo = ColumnHeaderBand1->height, alturaDados = DetailBand1->height;
  // The left edge of the next column. With widths of 100 and 50 points, the first column spans 1
  // to 101, the gap adds 10, and the second spans 111 to 161.
  double esquerda = Pontos(1);
  int n = 0;
  for (const ColunaListagem& c : colunas) {
    // Counted for columns left out as well, so the item names can have gaps.
    ++n;
    const double largura = Pontos(c.largura);
    // The height loses what the top offset takes, so the label ends at the band's lower edge: 2 +
    // 16 = 18 in TF_Listagem.
    report::Label& titulo = ColumnHeaderBand1->AddLabel("QRLabelColuna" + std::to_string(n), esquerda, Pontos(2),
                                                        largura, alturaTitulo - Pontos(2), c.titulo);
    titulo.autoSize = false;
    titulo.font.bold = true;
    titulo.background.reset();
    titulo.align = c.alinhamentoTitulo;
    report::DataText& dado = DetailBand1->AddDataText("QRDBTextColuna" + std::to_string(n), esquerda, Pontos(1),
                                                      largura, alturaDados - Pontos(1), c.campo);
    // With a fixed size, left plus width is the column's true right edge, which the two fit tests
    // below rely on.
    dado.autoSize = false;
    dado.align = c.alinhamentoDados;
    // Once the page is landscape this condition is false, so the footer items are shifted a single
    // time however many columns overflow.
    if (dado.left + dado.width > r.QuickRep1.page.PrintableWidth() &&
        r.QuickRep1.page.orientation == report::Orientation::Portrait) {
      r.QuickRep1.page.orientation = report::Orientation::Landscape;
      for (report::Item* i : {static_cast<report::Item*>(r.QRLabel5), static_cast<report::Item*>(r.QRSysData1),
                              static_cast<report::Item*>(r.QRLabel6), static_cast<report::Item*>(r.QRSysData2)})
        i->left += Pontos(kDeslocaRodape);
    }
    // Measured again because the turn to landscape may have made room. Label and data text go
    // together, since one without the other would leave a title without data or data without a
    // title, and esquerda is not advanced.
    if (dado.left + dado.width > r.QuickRep1.page.PrintableWidth()) {
      ColumnHeaderBand1->Remove(titulo);
      DetailBand1->Remove(dado);
      continue;
    }
    esquerda = dado.left + dado.width + Pontos(kIntervalo);
  }
}

TF_Listagem::TF_Listagem() { IniciaBandas(*this, 18, 14); }

void TF_Listagem::CriaRelatorio(ui::DBGrid& Grid) {
  std::vector<ColunaListagem> colunas;
  for (int i = 0; i < Grid.ColumnCount(); ++i) {
    ui::DBGridColumn& c = Grid.Columns(i);
    if (!c.Visible()) continue;
    ColunaListagem col = DaGrade(c);
    // Only the data follows the grid's alignment; the titles stay on the left.
    col.alinhamentoDados = Alinhamento(c.GetAlignment());
    colunas.push_back(col);
  }
  Monta(*this, Grid.DataSource(), colunas);
}

TF_Listagem5::TF_Listagem5() {
  IniciaBandas(*this, 20, 17);
  QRBand2->height = Pontos(66);
  QRLabel1->top = Pontos(40);
  QRImage1->height = Pontos(61);
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid& Grid) {
  std::vector<ColunaListagem> colunas;
  for (int i = 0; i < Grid.ColumnCount(); ++i) {
    ColunaListagem col = DaGrade(Grid.Columns(i));
    col.alinhamentoTitulo = col.alinhamentoDados =
        Numerico(TipoDe(Grid.DataSource(), col.campo)) ? report::HAlign::Right : report::HAlign::Left;
    colunas.push_back(col);
  }
  Monta(*this, Grid.DataSource(), colunas);
}

void TF_Listagem5::CriaRelatorio(ui::cxGridDBTableView& cxGridTV) {
  // A banded view can arrive under its base type, and overloads are chosen at compile time, so the
  // cast is what brings it to the visible-only rule.
  if (auto* banded = dynamic_cast<ui::cxGridDBBandedTableView*>(&cxGridTV)) return CriaRelatorio(*banded);
  Monta(*this, cxGridTV.DataController().DataSource(), DaVisao(cxGridTV, false));
}

void TF_Listagem5::CriaRelatorio(ui::cxGridDBBandedTableView& cxGridBDTV) {
  Monta(*this, cxGridBDTV.DataController().DataSource(), DaVisao(cxGridBDTV, true));
}

void MostraListagem(const PedidoListagem& p) {
  // The listing lives for one print: built, previewed and freed, also when either fails.
  std::unique_ptr<TF_Relatorio_Default> relatorio;
  if (p.listagem5) {
    // CriaRelatorio is declared by each listing, so it is called on the concrete type before the
    // object moves into the common pointer.
    auto l = std::make_unique<TF_Listagem5>();
    if (p.grid) l->CriaRelatorio(*p.grid);
    else if (p.view) l->CriaRelatorio(*p.view);
    relatorio = std::move(l);
  } else {
    auto l = std::make_unique<TF_Listagem>();
    if (p.grid) l->CriaRelatorio(*p.grid);
    relatorio = std::move(l);
  }
  relatorio->QRLabel1->text = p.titulo;
  MostraRelatorio(relatorio->QuickRep1, TF_Preview::Zoom::PaginaInteira);
}

}  // namespace forms
