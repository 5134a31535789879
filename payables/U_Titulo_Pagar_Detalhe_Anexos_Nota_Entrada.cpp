/*
 * Opens an attachment from a grid that mixes files of an invoice with files of titles. A click on
 * the file name column goes on to the start-click handler, which picks the source table by TIPO
 * and hands the SQL and key to AbreAnexoGravado.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"

namespace payables {

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(rtl::Component* owner)
    : TF_Single_Form(owner) {
  stored_forms::U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::Load(*this);
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVCellClick(ui::cxGridDBTableView&,
                                                                             ui::cxGridDBColumn& coluna) {
  if (&coluna == cxGridAnexosDBTVNOME_ARQUIVO) cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(&coluna);
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(rtl::Component*) {
  if (!Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty()) return;
  const rtl::Variant id = Q_NotaEntradaAnexos->FieldByName("ID_ANEXO").Value();
  // ID_ANEXO is a key of one of two tables, so it means nothing without TIPO: "N" reads the
  // invoice's attachments, and any other value the title's.
  if (Q_NotaEntradaAnexos->FieldByName("TIPO").AsString() == "N")
    AbreAnexoGravado(
        "SELECT NOME_ARQUIVO, ARQUIVO FROM VELOR_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID", id);
  else
    AbreAnexoGravado(
        "SELECT NOME_ARQUIVO, ARQUIVO FROM VELOR_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID", id);
}

}  // namespace payables
