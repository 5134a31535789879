// The title's incoming-invoice page: the invoices behind the title, the due dates of the chosen one
// and its attachments with those of the titles that pay it.

#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

namespace payables {

namespace {

// A window made for one showing, released also when the showing fails.
template <class Janela>
struct Temporaria {
  Janela* janela;
  explicit Temporaria(rtl::Component* dono) : janela(ui::CreateForm<Janela>(dono)) {}
  // Runs on every way out of the scope that declares the guard, so SpeedButton6Click and
  // B_AnexosNotaEntradaClick need no release call of their own.
  ~Temporaria() { janela->Release(); }
  Janela* operator->() const { return janela; }
};

}  // namespace

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterOpen(data::DataSet& d) {
  // FindField gives null for a column the query does not bring, so a missing amount is skipped and
  // the page still opens.
  for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
    if (data::Field* f = d.FindField(c)) f->SetDisplayFormat(",0.00");
  B_AnexosNotaEntrada->SetEnabled(!d.IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterScroll(data::DataSet& d) { B_AnexosNotaEntrada->SetEnabled(!d.IsEmpty()); }

void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(rtl::Component*) {
  if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
  const data::Field& nota = Q_NotaEntrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA");
  // A null key, or one below 1 such as 0, stands for no invoice, and no window is created for it.
  if (nota.IsNull() || nota.AsFloat() < 1) return;
  Temporaria<TF_Titulo_Pagar_Vencimentos_Notas_Entrada> v(this);
  // The key has to be in place before ShowModal, which returns only when the window closes.
  v->pb_Sequencial_Nota_Entrada = nota.AsInteger();
  v->ShowModal();
}

// Goes through the button, so whatever disables the button also stops the menu item.
void TF_Titulo_Pagar_Detalhe::Vencimentos1Click(rtl::Component*) {
  if (SpeedButton6->IsEffectivelyEnabled()) SpeedButton6->Click();
}

void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick(rtl::Component*) {
  // The button's state is tested again here, so a call that did not come from a click meets the
  // same condition.
  if (!B_AnexosNotaEntrada->IsEffectivelyEnabled() || !Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
  Temporaria<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada> a(this);
  data::Query& anexos = *a->Q_NotaEntradaAnexos;
  // The query is closed before its parameter changes and then reopened for the current invoice.
  // The window is created even when there are no attachments, because the query belongs to it; in
  // that case only the message appears.
  anexos.Close();
  anexos.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetDataType(data::FieldType::Float);
  anexos.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(Q_NotaEntrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  anexos.Open();
  if (anexos.IsEmpty())
    ui::MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", ui::MsgDlgType::Warning, ui::mbOK);
  else
    a->ShowModal();
}

}  // namespace payables
