#pragma once
// The payment receipts of the payable-title list: the small dialog that asks for the payment date
// where a layout needs it and keeps the receipts' statements, the six receipt layouts (A to F, as
// the host's configuration chooses), and the receipt run on the titles selected in the list.

#include <memory>
#include <string>

#include "forms/C_Filter.h"
#include "platform/report/Report.h"
#include "payables/U_Titulo_Pagar_DataPagamento.form.h"

namespace payables {

class TF_Titulo_Pagar;

// The layouts by the value of IMPRIME_RECIBO_PAGAR; any other value is layout A.
enum class LayoutRecibo { A, B, C, D, E, F };
LayoutRecibo LayoutDaConfiguracao(const std::string& valor);

class TF_Titulo_Pagar_DataPagamento : public forms::TFilter,
                                      public stored_forms::U_Titulo_Pagar_DataPagamento::Members {
 public:
  explicit TF_Titulo_Pagar_DataPagamento(rtl::Component* owner);
  ~TF_Titulo_Pagar_DataPagamento() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_DataPagamento"; }

  std::string v_lista_valor_liquido = "N";
  // The total that layouts C and D print: the net paid to the supplier of the group on the date.
  double v_valor_titulo = 0;

  void B_OKDataClick(rtl::Component* Sender);
  void B_CancelaDataClick(rtl::Component* Sender);

  // The date in the box, when it is a date between 1 January 1970 and today plus 3650 days.
  std::optional<rtl::TDateTime> DataInformada() const;
  // The layout's report, built on first use and kept with the dialog.
  report::Report& Relatorio(LayoutRecibo layout);

 private:
  struct Recibos;
  std::unique_ptr<Recibos> recibos_;
};

extern rtl::Guarded<TF_Titulo_Pagar_DataPagamento> F_Titulo_Pagar_DataPagamento;

// "&Recibo" of the title list: the receipt of the selected titles in the preview.
void ImprimeRecibo(TF_Titulo_Pagar& lista);

}  // namespace payables
