// The title's conversion and advance pages: the conversion's source and resulting titles with the
// shown title marked, and the amounts of the advance totals, the advance settlements and the advance
// titles that paid this one.

#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"

namespace payables {

namespace {

bool MesmaChave(const rtl::Variant& a, const rtl::Variant& b) {
  return !a.IsNullOrEmpty() && !b.IsNullOrEmpty() && a.AsDouble() == b.AsDouble();
}

void Formata(data::DataSet& d, std::initializer_list<const char*> campos, const char* formato) {
  for (const char* c : campos) d.FieldByName(c).SetDisplayFormat(formato);
}

// The shown title's row stands out in either grid of its conversion.
void MarcaTituloDaConversao(ui::DBGridCellDrawing& c, const rtl::Variant& chave) {
  const bool doTitulo = !c.Selected && MesmaChave(c.Value("Chave"), chave);
  c.FontColor = c.Selected ? ui::clWhite : doTitulo ? ui::clNavy : ui::clBlack;
  c.FontBold = doTitulo;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe::dbg_OrigemDrawColumnCell(ui::DBGridCellDrawing& Cell) {
  MarcaTituloDaConversao(Cell, MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe::dbg_DestinoDrawColumnCell(ui::DBGridCellDrawing& Cell) {
  MarcaTituloDaConversao(Cell, MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe::Q_ConversaoOrigemAfterOpen(data::DataSet& d) {
  Formata(d, {"Valor"}, ",0.00;-,0.00");
  Formata(d, {"VALOR_CAMBIO"}, ",0.00");
}

void TF_Titulo_Pagar_Detalhe::Q_ConversaoDestinoAfterOpen(data::DataSet& d) { Formata(d, {"Valor"}, ",0.00;-,0.00"); }

// Also the approval history's after-open step: it formats the advance totals, whichever opened.
void TF_Titulo_Pagar_Detalhe::Q_TotalAfterOpen(data::DataSet&) {
  if (Q_Total->Active()) Formata(*Q_Total, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"}, "##,###,##0.00");
}

void TF_Titulo_Pagar_Detalhe::Q_TitulosAdiantamentoAfterOpen(data::DataSet& d) {
  Formata(d, {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"}, ",0.00;-,0.00");
}

void TF_Titulo_Pagar_Detalhe::Q_TipoBaixaAfterOpen(data::DataSet& d) { Formata(d, {"VALOR_PAGO"}, ",0.00"); }

}  // namespace payables
