/*
 * Fills one attachment row from a file picked on the workstation. B_AnexoClick keeps the full path
 * in arquivoAnexado and puts what NomeArquivoAnexo makes of it into the title window's dataset.
 * The bytes are not read here: the title window's after-post step takes the path, stores the
 * content and clears the path.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "payables/AbreAnexo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"

namespace payables {

rtl::Guarded<TF_Titulo_Pagar_Detalhe_Anexos> F_Titulo_Pagar_Detalhe_Anexos;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(rtl::Component* owner, TF_Titulo_Pagar_Detalhe& titulo)
    : TF_DetailGrid5(owner), titulo_(titulo) {
  stored_forms::U_Titulo_Pagar_Detalhe_Anexos::Load(*this, &titulo);
  F_Titulo_Pagar_Detalhe_Anexos = this;
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos() {
  // Another instance may have taken the global since, so it is reset only while it still points
  // here.
  if (F_Titulo_Pagar_Detalhe_Anexos.get() == this) F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(rtl::Component* Sender) {
  // A path left from an earlier showing would otherwise be stored under this row.
  arquivoAnexado.clear();
  FirstTabField = edtArquivo;
  if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
  TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(rtl::Component*) {
  if (!OpenDialogAnexo->Execute()) return;
  arquivoAnexado = OpenDialogAnexo->FileName;
  if (edtDescricao->CanFocus()) edtDescricao->SetFocus();
  titulo_.Q_TituloPagarAnexos->FieldByName("NOME_ARQUIVO").SetAsString(NomeArquivoAnexo(arquivoAnexado));
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(rtl::Component* Sender) {
  if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
  TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::edtArquivoKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key != ui::VK_F3) return;
  Key = 0;
  B_Anexo->Click();
}

}  // namespace payables
