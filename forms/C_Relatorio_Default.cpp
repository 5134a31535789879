/*
 * Builds the fixed frame of a listing, a header band with logo and title and a footer band with
 * issue time and page number, and leaves the rows to whoever fills the pipeline. The constructor
 * only places the items; the logo is fetched when printing starts, through a replaceable source
 * shared by all templates. The image's tag ensures one attempt for each template object, whichever
 * hook asks first.
 */
#include "forms/C_Relatorio_Default.h"

#include "frame/U_VELOR.h"

namespace forms {

// Returned by reference, so assigning to it changes the source for every template that has not yet
// loaded its logo. The default is built on the first call and yields an empty string when there is
// no picture.
FonteLogotipo& LogotipoRelatorio() {
  static FonteLogotipo fonte = []() -> std::string {
    std::unique_ptr<report::Picture> imagem = frame::RetornaLogotipoEmpresa();
    return imagem ? imagem->Png() : "";
  };
  return fonte;
}

TF_Relatorio_Default::TF_Relatorio_Default() : TF_Relatorio_Default(false) {}

TF_Relatorio_Default::TF_Relatorio_Default(bool cinco) {
  report::Report& r = QuickRep1;
  r.page.paper = report::Paper::A4;
  r.page.orientation = report::Orientation::Portrait;
  r.page.margins = {10, 10, 10, 10};
  r.printIfEmpty = cinco;
  r.SetSource(&Pipeline);
  // 718 units are about 189.97 mm, which just fits the 190 mm left between the margins of an A4
  // page.
  const double largura = Pontos(718);

  QRBand2 = &r.AddBand(report::BandKind::PageHeader, Pontos(54));
  QRBand2->printOnFirstPage = true;
  QRImage1 = &QRBand2->AddImage("QRImage1", 0, 0, Pontos(146), Pontos(47));
  QRImage1->fit = report::ImageFit::Stretch;
  QRLabel1 = &QRBand2->AddLabel("QRLabel1", Pontos(160), Pontos(14), largura - Pontos(160), Pontos(22),
                                "Título do Relatório");
  QRLabel1->align = report::HAlign::Right;
  QRLabel1->font.size = 14;
  QRShape1 = &QRBand2->AddLine("QRShape1", 0, Pontos(50), largura, Pontos(2));

  QRBand4 = &r.AddBand(report::BandKind::PageFooter, Pontos(22));
  QRBand4->printOnLastPage = true;
  QRShape2 = &QRBand4->AddLine("QRShape2", 0, 0, largura, Pontos(2));
  auto rodape = [&](report::TextItem& t) { t.font.size = 10; };
  QRLabel4 = &QRBand4->AddLabel("QRLabel4", 0, Pontos(4), Pontos(250), Pontos(16), "Velor ERP - Financeiro");
  // Wide enough for the caption and the date and time in the faces that stand in for the forms' fonts.
  QRLabel5 = &QRBand4->AddLabel("QRLabel5", Pontos(400), Pontos(4), Pontos(82), Pontos(16), "Emissão:");
  QRLabel5->align = report::HAlign::Right;
  // The footer items sit side by side: this one runs from 484 to 618, the page caption from 620 to
  // 668, and the number from there to the right edge at 718.
  QRSysData1 = &QRBand4->AddSystemVar("QRSysData1", Pontos(484), Pontos(4), Pontos(134), Pontos(16),
                                      report::SystemVarKind::PrintDateTime);
  QRLabel6 = &QRBand4->AddLabel("QRLabel6", Pontos(620), Pontos(4), Pontos(48), Pontos(16), "Página:");
  QRSysData2 = &QRBand4->AddSystemVar("QRSysData2", Pontos(668), Pontos(4), Pontos(50), Pontos(16),
                                      report::SystemVarKind::PageNumber);
  QRSysData2->align = report::HAlign::Right;
  for (report::TextItem* t : {static_cast<report::TextItem*>(QRLabel4), static_cast<report::TextItem*>(QRLabel5),
                              static_cast<report::TextItem*>(QRSysData1), static_cast<report::TextItem*>(QRLabel6),
                              static_cast<report::TextItem*>(QRSysData2)})
    rodape(*t);

  r.beforePrint = [this](report::Report&) { CarregaLogotipo(); };
}

void TF_Relatorio_Default::CarregaLogotipo() {
  if (!QRImage1->visible || QRImage1->tag != 0) return;
  // Set before loading, so a source that fails is not asked again at each header. A hidden image
  // returns earlier with its tag still 0 and can load once made visible.
  QRImage1->tag = 1;
  try {
    QRImage1->bytes = LogotipoRelatorio() ? LogotipoRelatorio()() : "";
  } catch (...) {
    // A report prints without its logo rather than not at all.
    QRImage1->bytes.clear();
  }
}

TF_Relatorio_Default5::TF_Relatorio_Default5() : TF_Relatorio_Default(true) {
  QuickRep1.title = "Visualização";
  // Adds to the report hook set by the base constructor; after the first load the tag makes
  // further calls return at once.
  QRBand2->beforePrint = [this](report::Band&) { CarregaLogotipo(); };
}

}  // namespace forms
