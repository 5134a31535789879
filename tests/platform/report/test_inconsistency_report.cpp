// The accounting-inconsistency listing of the error dialog, laid out with the real fonts, written
// to PDF and read back with pdftotext.

#include <gtest/gtest.h>

#include <regex>

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Formats.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

const char* const kTitle = "Relação Inconsistências Contabilização";
constexpr int kRows = 38;
constexpr int kFirstKey = 730001;

// The report as the inconsistency window stores it: A4 portrait, margins 6.35 mm and 19.05 mm below.
struct InconsistencyReport {
  Report report;
  std::string sEmpresaContabil = "VELOR INDÚSTRIA E COMÉRCIO LTDA";
  std::string sPeriodoContabil = "14/03/2024 a 14/03/2024";

  InconsistencyReport() {
    report.title = kTitle;
    report.page.margins = {6.35, 6.35, 6.35, 19.05};
    const double w = report.page.PrintableWidth();
    Font bold{"Arial", 8, true};
    Font plain{"Arial", 8};

    Band& header = report.AddBand(BandKind::PageHeader, 28);
    Label& title = header.AddLabel("pplbTitulo", 0, 1, w, 7, kTitle);
    title.font = {"Arial", 12, true};
    title.align = HAlign::Center;
    header.AddLabel("pplbEmpresaTit", 0, 9, 16, 4.5, "Empresa:").font = bold;
    header.AddLabel("pplbEmpresa", 17, 9, 150, 4.5, "").font = plain;
    header.AddLabel("pplbPeriodoTit", 0, 14, 16, 4.5, "Período:").font = bold;
    header.AddLabel("pplbPeriodo", 17, 14, 100, 4.5, "").font = plain;
    header.AddLine("ppLine1", 0, 20, w, 0);
    struct Column {
      const char* name;
      const char* title;
      const char* field;
      double left, width;
      HAlign align;
    };
    const Column columns[] = {
        {"Empresa", "Empresa", "CODIGO_EMPRESA", 0, 14, HAlign::Right},
        {"Data", "Data", "DATA", 17, 18, HAlign::Left},
        {"Chave", "Chave", "CHAVE", 36, 16, HAlign::Right},
        {"Especie", "Espécie", "ESPECIE", 55, 14, HAlign::Left},
        {"Documento", "Documento", "DOCUMENTO", 70, 24, HAlign::Left},
    };
    Band& detail = report.AddBand(BandKind::Detail, 4.5);
    for (const Column& c : columns) {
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

    Band& footer = report.AddBand(BandKind::PageFooter, 9);
    footer.AddLine("ppLine3", 0, 1, w, 0);
    footer.AddLabel("pplbProduto", 0, 2.5, 60, 4, "Velor ERP - Financeiro").font = plain;
    footer.AddLabel("pplbEmissao", 80, 2.5, 15, 4, "Emissão:").font = bold;
    footer.AddSystemVar("ppSysData", 96, 2.5, 22, 4, SystemVarKind::PrintDate).font = plain;
    footer.AddLabel("pplbPag", 165, 2.5, 10, 4, "Pag.:").font = bold;
    SystemVar& page = footer.AddSystemVar("ppSysPage", 176, 2.5, w - 176, 4, SystemVarKind::PageNumber);
    page.font = plain;
    page.align = HAlign::Right;

    report.beforePrint = [this](Report& r) {  // RelatorioBeforePrint
      r.Find<Label>("pplbEmpresa")->text = sEmpresaContabil;
      r.Find<Label>("pplbPeriodo")->text = sPeriodoContabil;
    };
  }
};

std::string Description(int row) {
  std::string text = "Conta contábil não encontrada para o histórico padrão da espécie NF (lançamento " +
                     std::to_string(row) + ")";
  if (row % 5 == 0) {  // far past the 250 characters that the grid shows
    for (int i = 0; i < 8; ++i)
      text += "; a natureza de operação exige centro de custo e a conta de contrapartida está inativa";
    text += " FIM-" + std::to_string(kFirstKey + row);
  }
  return text;
}

MemorySource Rows() {
  MemorySource source({"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "DESCRICAO"});
  for (int i = 0; i < kRows; ++i) {
    std::string desc = Description(i);
    source.AddRow({1, rtl::Variant::FromDate(rtl::EncodeDate(2024, 3, 14)), kFirstKey + i, i % 2 ? "NFE" : "CTE",
                   "DOC-" + std::to_string(5000 + i), desc, desc.substr(0, 250)});
  }
  return source;
}

std::string Squeeze(const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); }

class InconsistencyReportTest : public testing::Test {
 protected:
  void SetUp() override {
    r.report.SetSource(&source);
    r.report.SetPrintDateTime(rtl::EncodeDate(2024, 3, 14) + rtl::EncodeTime(16, 45, 0, 0));
    doc = r.report.Prepare();
  }
  InconsistencyReport r;
  MemorySource source = Rows();
  Document doc;
};

}  // namespace

TEST_F(InconsistencyReportTest, PageModelKeepsEveryRowAndTheWholeDescription) {
  ASSERT_EQ(doc.PageCount(), 3);
  int next = kFirstKey;
  std::string memo;
  for (const Page& page : doc.pages) {
    for (const TextRun* key : page.RunsOf("ppDBChave")) EXPECT_EQ(key->text, std::to_string(next++));
    for (const TextRun* line : page.RunsOf("ppDBMemoDescricao")) {
      memo += (memo.empty() ? "" : " ") + line->text;
      EXPECT_LE(line->rect.Bottom(), 297 - 19.05 - 9 + 1e-6);
      EXPECT_LE(line->rect.Right(), 210 - 6.35 + 1e-6);
    }
  }
  EXPECT_EQ(next, kFirstKey + kRows);
  std::string all;
  for (int i = 0; i < kRows; ++i) all += (i ? " " : "") + Description(i);
  EXPECT_EQ(memo, Squeeze(all));
  // The last page is only partly filled, so the count does not hang on a millimetre.
  const auto& last = doc.pages.back().RunsOf("ppDBMemoDescricao");
  EXPECT_LT(last.back()->rect.Bottom(), 200);
}

TEST_F(InconsistencyReportTest, PdfReadsBackWithHeaderRowsAndFooterOnEveryPage) {
  const std::string path = report_test::TempPath("inconsistencias.pdf");
  ASSERT_TRUE(SavePdf(doc, path));
  EXPECT_EQ(report_test::PdfInfo(path, "Pages"), "3");
  EXPECT_EQ(report_test::PdfInfo(path, "Title"), kTitle);
  EXPECT_NE(report_test::PdfInfo(path, "Page size").find("595 x 842"), std::string::npos);
  std::vector<std::string> pages = report_test::PdfPages(path);
  ASSERT_EQ(pages.size(), 3u);

  const std::regex company("Empresa: +VELOR INDÚSTRIA E COMÉRCIO LTDA");
  const std::regex period("Período: +14/03/2024 a 14/03/2024");
  const std::regex columns("Empresa +Data +Chave +Espécie +Documento +Descrição");
  size_t keysSeen = 0;
  int next = kFirstKey;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string& text = pages[p];
    size_t titleAt = text.find(kTitle);
    ASSERT_NE(titleAt, std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, company));
    ASSERT_TRUE(std::regex_search(text, m, period));
    ASSERT_TRUE(std::regex_search(text, m, columns));
    const size_t columnsAt = static_cast<size_t>(m.position(0));
    EXPECT_LT(titleAt, columnsAt);
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Emissão: +14/03/2024 .*Pag\\.: +" + std::to_string(p + 1) + "\\b")));
    const size_t footerAt = static_cast<size_t>(m.position(0));
    // The records of this page, in order, between the column titles and the footer.
    size_t at = columnsAt;
    for (;;) {
      std::smatch row;
      std::string rest = text.substr(at);
      if (!std::regex_search(rest, row, std::regex("\\n +1 +14/03/2024 +(\\d+) +(NFE|CTE) +DOC-(\\d+) +Conta contábil")))
        break;
      ASSERT_EQ(row[1].str(), std::to_string(next));
      EXPECT_EQ(std::stoi(row[3].str()), 5000 + next - kFirstKey);
      at += static_cast<size_t>(row.position(0) + row.length(0));
      ASSERT_LT(at, footerAt);
      ++next;
      ++keysSeen;
    }
  }
  EXPECT_EQ(keysSeen, static_cast<size_t>(kRows));
  // The long descriptions print whole, their ends included.
  std::string all = pages[0] + pages[1] + pages[2];
  for (int i = 5; i < kRows; i += 5) EXPECT_NE(all.find("FIM-" + std::to_string(kFirstKey + i)), std::string::npos) << i;
  EXPECT_NE(all.find("contrapartida está inativa"), std::string::npos);
}
