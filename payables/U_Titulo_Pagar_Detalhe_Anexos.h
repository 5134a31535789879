#pragma once
// The record dialog of one attachment of the title in F_Titulo_Pagar_Detalhe: a file chosen on the
// workstation and its description. The title window stores the file's bytes after the row.

#include <string>

#include "forms/C_DetailGrid5.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Anexos : public forms::TF_DetailGrid5,
                                       public stored_forms::U_Titulo_Pagar_Detalhe_Anexos::Members {
 public:
  TF_Titulo_Pagar_Detalhe_Anexos(rtl::Component* owner, TF_Titulo_Pagar_Detalhe& titulo);
  ~TF_Titulo_Pagar_Detalhe_Anexos() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe_Anexos"; }

  // The full path of the file chosen in this showing; empty when none was.
  std::string arquivoAnexado;

  void FormShow(rtl::Component* Sender);
  void B_AnexoClick(rtl::Component* Sender);
  void B_NovoClick(rtl::Component* Sender);
  void edtArquivoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 private:
  TF_Titulo_Pagar_Detalhe& titulo_;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe_Anexos> F_Titulo_Pagar_Detalhe_Anexos;

}  // namespace payables
