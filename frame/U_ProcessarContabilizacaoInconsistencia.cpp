/*
 * Shows the recorded accounting inconsistencies in a window and prints the same list as a report.
 * The constructor loads the stored form, connects the report's data pipeline to the window's data
 * source and lays out the report once. FormCreate then opens the query and keeps the company and
 * period texts, which the beforePrint callback copies into the page header whenever the report is
 * printed. The layout and that callback are tied together only by the label names.
 */
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "frame/U_VELOR.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/report/Printer.h"

namespace frame {

rtl::Guarded<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

// ------------------------------------------------------------------ the window

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(rtl::Component* owner)
    : TF_Single_Form5(owner) {
  // DS_Inconsistencia belongs to the stored form, so Load has to run before it is passed to the
  // pipeline, and BuildReport comes last because it hands that pipeline to the report.
  stored_forms::U_ProcessarContabilizacaoInconsistencia::Load(*this);
  Q_Relatorio.SetDataSource(DS_Inconsistencia);
  BuildReport();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::BuildReport() {
  using namespace report;
  Relatorio.title = "Relação Inconsistências Contabilização";
  Relatorio.page.paper = Paper::A4;
  Relatorio.page.orientation = Orientation::Portrait;
  Relatorio.page.margins = {6.35, 6.35, 6.35, 19.05};
  const double w = Relatorio.page.PrintableWidth();
  const Font bold{"Arial", 8, true};
  const Font plain{"Arial", 8};

  // The header band is still being filled after the detail band has been added, so this code
  // depends on AddBand leaving earlier bands where they are.
  Band& header = Relatorio.AddBand(BandKind::PageHeader, 28);
  Label& titulo = header.AddLabel("pplbTitulo", 0, 1, w, 7, "Relação Inconsistências Contabilização");
  titulo.font = {"Arial", 12, true};
  titulo.align = HAlign::Center;
  header.AddLabel("pplbEmpresaTit", 0, 9, 16, 4.5, "Empresa:").font = bold;
  // Left empty here and filled by RelatorioBeforePrint, which finds it by this name, as it does
  // "pplbPeriodo". If the names stop matching, the label prints blank and no error is raised.
  header.AddLabel("pplbEmpresa", 17, 9, 150, 4.5, "").font = plain;
  header.AddLabel("pplbPeriodoTit", 0, 14, 16, 4.5, "Período:").font = bold;
  header.AddLabel("pplbPeriodo", 17, 14, 100, 4.5, "").font = plain;
  header.AddLine("ppLine1", 0, 20, w, 0);
  struct Coluna {
    const char* name;
    const char* title;
    const char* field;
    double left, width;
    HAlign align;
  };
  // Each entry yields a title in the header and a data text in the detail band at the same left
  // and width, which keeps them aligned. Documento ends at 70 + 24 = 94; the description starts at
  // 96 and takes the remaining width, so a wider column here means moving that 96 in every place
  // it is used.
  const Coluna colunas[] = {
      {"Empresa", "Empresa", "CODIGO_EMPRESA", 0, 14, HAlign::Right},
      {"Data", "Data", "DATA", 17, 18, HAlign::Left},
      {"Chave", "Chave", "CHAVE", 36, 16, HAlign::Right},
      {"Especie", "Espécie", "ESPECIE", 55, 14, HAlign::Left},
      {"Documento", "Documento", "DOCUMENTO", 70, 24, HAlign::Left},
  };
  Band& detail = Relatorio.AddBand(BandKind::Detail, 4.5);
  for (const Coluna& c : colunas) {
    Label& t = header.AddLabel(std::string("pplbCol") + c.name, c.left, 21.5, c.width, 4.5, c.title);
    t.font = bold;
    t.align = c.align;
    DataText& d = detail.AddDataText(std::string("ppDB") + c.name, c.left, 0.5, c.width, 4, c.field,
                                     std::string(c.field) == "DATA" ? "dd/mm/yyyy" : "");
    d.font = plain;
    d.align = c.align;
  }
  header.AddLabel("pplbColDescricao", 96, 21.5, w - 96, 4.5, "Descrição").font = bold;
  header.AddLine("ppLine2", 0, 26.5, w, 0);
  Memo& memo = detail.AddMemo("ppDBMemoDescricao", 96, 0.5, w - 96, 4);
  memo.field = "DESCRICAO_ERRO";
  memo.font = plain;

  Band& footer = Relatorio.AddBand(BandKind::PageFooter, 9);
  footer.AddLine("ppLine3", 0, 1, w, 0);
  footer.AddLabel("pplbProduto", 0, 2.5, 60, 4, "Velor ERP - Financeiro").font = plain;
  footer.AddLabel("pplbEmissao", 80, 2.5, 15, 4, "Emissão:").font = bold;
  footer.AddSystemVar("ppSysData", 96, 2.5, 22, 4, SystemVarKind::PrintDate).font = plain;
  footer.AddLabel("pplbPag", 165, 2.5, 10, 4, "Pag.:").font = bold;
  SystemVar& pagina = footer.AddSystemVar("ppSysPage", 176, 2.5, w - 176, 4, SystemVarKind::PageNumber);
  pagina.font = plain;
  pagina.align = HAlign::Right;

  // The report keeps the pipeline's address and the callback captures this. Both stay valid
  // because the report is a member declared after Q_Relatorio and is therefore destroyed before
  // it.
  Relatorio.SetSource(&Q_Relatorio);
  Relatorio.beforePrint = [this](Report& r) { RelatorioBeforePrint(r); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::Component* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  Q_Inconsistencia->Open();
  sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresaAtual().AsDouble());
  // Both ends of the period are the server's current day, not the workstation's.
  sPeriodoContabil = rtl::FormatDateTime("dd/mm/yyyy", RetornaDataHoraServidor()) + " a " +
                     rtl::FormatDateTime("dd/mm/yyyy", RetornaDataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report& Sender) {
  if (auto* l = Sender.Find<report::Label>("pplbEmpresa")) l->text = sEmpresaContabil;
  if (auto* l = Sender.Find<report::Label>("pplbPeriodo")) l->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(rtl::Component*) {
  report::PrintOnPrinter(Relatorio, Relatorio.title);
}

}  // namespace frame
