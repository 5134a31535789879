#pragma once
// The attachments of one incoming invoice and of the titles that pay it, opened from the title
// window's invoice page; a click on a file name opens the file from the table it came from.

#include <string>

#include "forms/C_Form.h"
#include "platform/ui/data/Grid.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada
    : public forms::TF_Single_Form,
      public stored_forms::U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::Members {
 public:
  explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"; }

  void cxGridAnexosDBTVCellClick(ui::cxGridDBTableView& View, ui::cxGridDBColumn& Column);
  void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(rtl::Component* Sender);
};

}  // namespace payables
