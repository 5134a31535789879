/*
 * Prints the titles selected in the payable list as a cheque request and afterwards flags them in
 * the database. The selected rows become one comma-separated text of keys, and both the report's
 * query and the closing UPDATE are built from that same text, so the titles marked are picked
 * exactly as the printed ones were. The keys are gathered after the print dialog is accepted, and
 * the flag is written only when the print reports success. A closed or empty list, a cancelled
 * dialog or an empty selection ends the request with nothing printed or marked.
 */
#include "payables/U_Relatorio_Solicitacao_Cheque.h"

#include <cmath>
#include <cstdint>

#include "frame/DataSetPipeline.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/report/Printer.h"
#include "platform/ui/PrintDialogs.h"

namespace payables {

namespace {

struct Coluna {
  const char* titulo;
  const char* campo;
  double largura;
  bool valor;
};
// The widths add up to 158 and the five gaps of 2 between them to 10, so a row takes 168 of the
// 190 mm that an A4 page keeps between margins of 10.
const Coluna kColunas[] = {{"Chave", "SEQUENCIAL_TITULO_PAGAR", 18, false}, {"Número", "NUMERO_TITULO", 35, false},
                           {"Vencimento", "DATA_VENCIMENTO", 25, false},   {"Valor", "VALOR", 30, true},
                           {"Mora", "VALOR_MORA", 25, true},               {"Desconto", "VALOR_DESCONTO", 25, true}};

}  // namespace

// The keys go straight into the IN list, so the text must hold at least one: an empty one would
// give "IN ()", which the database refuses. SolicitaCheque returns before building the report in
// that case.
TF_Relatorio_Solicitacao_Cheque::TF_Relatorio_Solicitacao_Cheque(const std::string& chaves) {
  using namespace report;
  Q_Relatorio.SetDatabaseName("Data_Base");
  Q_Relatorio.SetSQL(
      "SELECT /*PRG #4043*/ V_TITULO_PAGAR.*,\n"
      "       NVL(V_TITULO_PAGAR.MORA_DIARIA, 0) *\n"
      "         GREATEST(TRUNC(SYSDATE) - TRUNC(V_TITULO_PAGAR.DATA_VENCIMENTO), 0) VALOR_MORA,\n"
      "       V_TITULO_PAGAR.VALOR * NVL(V_TITULO_PAGAR.DESCONTO, 0) / 100 VALOR_DESCONTO\n"
      "  FROM VELOR_FIN.V_TITULO_PAGAR\n"
      " WHERE V_TITULO_PAGAR.SEQUENCIAL_TITULO_PAGAR IN (" + chaves + ")\n"
      " ORDER BY V_TITULO_PAGAR.DATA_VENCIMENTO, V_TITULO_PAGAR.NUMERO_TITULO");
  Relatorio.title = "Solicitação de Cheque";
  Relatorio.page.paper = Paper::A4;
  Relatorio.page.orientation = Orientation::Portrait;
  Relatorio.page.margins = {10, 10, 10, 10};
  const Font negrito{"Arial", 9, true}, normal{"Arial", 9};
  Band& cabecalho = Relatorio.AddBand(BandKind::PageHeader, 18);
  Label& titulo = cabecalho.AddLabel("qrTitulo", 0, 0, Relatorio.page.PrintableWidth(), 8, "Solicitação de Cheque");
  titulo.font = {"Arial", 14, true};
  titulo.align = HAlign::Center;
  Band& detalhe = Relatorio.AddBand(BandKind::Detail, 5);
  double x = 0;
  for (const Coluna& c : kColunas) {
    Label& t = cabecalho.AddLabel(std::string("qrLabel") + c.campo, x, 12, c.largura, 5, c.titulo);
    t.font = negrito;
    DataText& d = detalhe.AddDataText(std::string("qrDB") + c.campo, x, 0.5, c.largura, 4.5, c.campo,
                                      c.valor ? "#,0.00;-#,0.00" : (std::string(c.campo) == "DATA_VENCIMENTO" ? "dd/mm/yyyy" : ""));
    d.font = normal;
    if (c.valor) t.align = d.align = HAlign::Right;
    x += c.largura + 2;
  }
}

std::string ChavesSelecionadas(TF_Titulo_Pagar& lista) {
  data::Query& q = *lista.Q_TituloPagar;
  ui::DBGrid& g = *lista.DBGrid1;
  const int campo = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Index();
  std::string chaves;
  for (int linha : g.SelectedRows()) {
    // The grid counts its selected rows from 0 and ValueAt counts records from 1, hence the + 1.
    // Reading by record number leaves the list's current row where it is.
    const rtl::Variant v = q.ValueAt(linha + 1, campo);
    if (v.IsNullOrEmpty()) continue;
    // Keys are whole numbers read from the database, written back as such.
    if (!chaves.empty()) chaves += ",";
    // The key arrives as a double; rounding it to an integer writes 1234 and not 1234.000000 into
    // the SQL.
    chaves += std::to_string(static_cast<int64_t>(std::llround(v.AsDouble())));
  }
  return chaves;
}

void SolicitaCheque(TF_Titulo_Pagar& lista) {
  data::Query& q = *lista.Q_TituloPagar;
  if (!q.Active() || q.IsEmpty()) return;
  report::PrintChoice escolha;
  escolha.file = report::PrinterPdfFile();
  if (!ui::ExecutePrintDialog(escolha.printer, escolha.copies, escolha.file.empty() ? nullptr : &escolha.file)) return;
  const std::string chaves = ChavesSelecionadas(lista);
  if (chaves.empty()) return;
  bool impresso = false;
  {
    TF_Relatorio_Solicitacao_Cheque r(chaves);
    r.Q_Relatorio.Open();
    data::DataSource fonte;
    fonte.SetDataSet(&r.Q_Relatorio);
    frame::DataSetPipeline registros(&fonte);
    r.Relatorio.SetSource(&registros);
    impresso = report::PrintOnPrinter(r.Relatorio, "Solicitação de Cheque", escolha);
  }
  // Only a request that went out marks its titles.
  if (!impresso) return;
  auto marca = frame::Consulta(
      "UPDATE /*PRG #4043*/ VELOR_FIN.TITULO_PAGAR \n"
      "   SET PEDIDO_CHEQUE = 1 \n"
      " WHERE SEQUENCIAL_TITULO_PAGAR IN (" + chaves + ")");
  marca->ExecSQL();
}

}  // namespace payables
