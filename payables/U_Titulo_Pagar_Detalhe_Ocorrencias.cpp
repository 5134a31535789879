// The title's occurrences: the page's buttons, a new occurrence's defaults, the rules an
// occurrence meets before it is posted or deleted, and the viewer of a long note. Occurrences are
// entered in F_Titulo_Pagar_Detalhe_Ocorrencia.

#include <cmath>
#include <memory>
#include <string>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace payables {

namespace {

using frame::Consulta;

using frame::Numero;

using frame::Recusa;

// The type's description and the user's permission on it; no row for an unknown type.
std::unique_ptr<data::Query> TipoOcorrencia(const rtl::Variant& id) {
  // The query is handed over open, and the caller owns it. Callers test IsEmpty before using the
  // fields, since an unknown or null key gives no row.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ O.DESCRICAO, O.ATUALIZA_TITULO, O.COMPLEMENTO, O.TIPO_COMPLEMENTO,\n"
      "       O.CAMPO_MODIFICACAO, O.TIPO_MODIFICACAO,\n"
      "       VELOR_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO\n"
      "  FROM VELOR_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR");
  q->ParamByName("ID_OCORRENCIA_PAGAR").SetDataType(data::FieldType::Float);
  q->ParamByName("ID_OCORRENCIA_PAGAR").SetValue(id);
  q->Open();
  return q;
}

// A type whose number complement the title's save sums into its rebate.
bool SomaAoAbatimento(data::DataSet& tipo) {
  // These four conditions are repeated in the WHERE clause of AbatimentoDasOutras; if only one
  // place changes, the new complement and the stored ones are judged by different rules.
  return tipo.FieldByName("TIPO_COMPLEMENTO").AsString() == "N" &&
         tipo.FieldByName("CAMPO_MODIFICACAO").AsString() == "A" &&
         tipo.FieldByName("TIPO_MODIFICACAO").AsString() == "A" && Numero(tipo.FieldByName("ATUALIZA_TITULO")) == 1;
}

// What the title's other stored rebate occurrences add, read as the title's save reads them.
rtl::Currency AbatimentoDasOutras(const rtl::Variant& titulo, const rtl::Variant& propria) {
  // The occurrence's own row is excluded by key, so posting an edited one does not count its old
  // amount as well. That key must be filled in: a comparison with null matches no row, and the sum
  // would be zero.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ H.COMPLEMENTO FROM VELOR_FIN.HISTORICO_OCORRENCIA H, VELOR_FIN.OCORRENCIA_PAGAR O\n"
      " WHERE H.ID_OCORRENCIA_PAGAR = O.ID_OCORRENCIA_PAGAR AND H.SEQUENCIAL_TITULO_PAGAR = :TITULO\n"
      "   AND H.ID_HISTORICO_OCORRENCIA <> :PROPRIA AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A'\n"
      "   AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1");
  q->ParamByName("TITULO").SetValue(titulo);
  q->ParamByName("PROPRIA").SetDataType(data::FieldType::Float);
  q->ParamByName("PROPRIA").SetValue(propria);
  q->Open();
  // Complements are stored as text, so they are added here rather than in SQL. "10,00", "abc" and
  // "1.500,00" give 1.510,00, as a text the reader refuses is skipped.
  rtl::Currency soma;
  for (q->First(); !q->Eof(); q->Next())
    if (auto v = ComplementoNumerico(q->Fields(0)->AsString())) soma += *v;
  return soma;
}

void FocaTipo() {
  // Does nothing when no dialog is registered, so the checks before posting may call it in either
  // case.
  if (TF_Titulo_Pagar_Detalhe_Ocorrencia* o = F_Titulo_Pagar_Detalhe_Ocorrencia.get())
    if (o->DBEdit1->CanFocus()) o->DBEdit1->SetFocus();
}

}  // namespace

void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(rtl::Component*) {
  if (ModoVisualizacao()) return;
  data::Query& m = *MainTable;
  // A new title must be stored before an occurrence can refer to it. Pending edits are also saved
  // first, because the title is reloaded after the dialog; an edited title with DATA_BAIXA filled
  // in is not saved here.
  if (m.State() == data::DataSetState::Insert || (m.State() == data::DataSetState::Edit && m.FieldByName("DATA_BAIXA").IsNull())) {
    Grava();
    PoeEmEdicao();
  }
  F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(*Q_HistoricoOcorrencia);
  // The host may have changed the title on the occurrence's save.
  RecarregaTitulo();
  PoeEmEdicao();
  // Reopens the list under the title's key, so it is read again after the dialog has finished.
  ReabreComChave(*Q_HistoricoOcorrencia, "sequencial_titulo_pagar");
}

void TF_Titulo_Pagar_Detalhe::Adiciona2Click(rtl::Component*) {
  if (b_add_ocorrencia->IsEffectivelyEnabled()) b_add_ocorrencia->Click();
}

// Passes through the employee's right to delete, the right on the type and the logistics link
// before the row goes; Q_HistoricoOcorrenciaBeforeDelete adds its own rules. The code after each
// Recusa relies on that call not returning.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(rtl::Component*) {
  data::Query& h = *Q_HistoricoOcorrencia;
  if (ModoVisualizacao() || !h.Active() || h.IsEmpty()) return;
  const std::string usuario = frame::RetornaUsuario();
  {
    auto q = Consulta(
        "SELECT /*PRG #4044*/ PERMITE_EXCLUIR_OCORRENCIA FROM VELOR_RH.FUNCIONARIO WHERE USERNAME = :USUARIO");
    q->ParamByName("USUARIO").SetAsString(rtl::Trim(usuario));
    q->Open();
    // A user without an employee row is treated like one whose permission is zero.
    if (q->IsEmpty() || Numero(*q->Fields(0)) == 0)
      Recusa("Usuário não possui permissão para excluir a Ocorrência !", ui::MsgDlgType::Information);
  }
  {
    auto t = TipoOcorrencia(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
    // An occurrence whose type no longer exists can still be deleted, whereas posting one is
    // refused.
    if (!t->IsEmpty() && Numero(t->FieldByName("PERMISSAO")) == 0)
      Recusa("Operação não permitida! Usuário: \"" + usuario +
                 "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
             ui::MsgDlgType::Error);
  }
  data::Query& m = *MainTable;
  if (m.State() == data::DataSetState::Edit && m.FieldByName("DATA_BAIXA").IsNull()) {
    Grava();
    PoeEmEdicao();
  }
  // An occurrence linked to a logistics one has to be removed from that side, so the message
  // carries its number.
  if (Numero(h.FieldByName("ID_OCORRENCIA_LOGISTICA")) > 0)
    Recusa("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" +
               h.FieldByName("ID_OCORRENCIA_LOGISTICA").AsString() +
               "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
           ui::MsgDlgType::Information);
  F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(h);
  // Deleting an occurrence may change the title, so its values are read again before it is put
  // back into edit.
  RecarregaTitulo();
  PoeEmEdicao();
}

void TF_Titulo_Pagar_Detalhe::Exclui2Click(rtl::Component*) {
  if (b_del_ocorrencia->IsEffectivelyEnabled()) b_del_ocorrencia->Click();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(data::DataSet& h) {
  // The key is taken from the sequence at insert, not at post, because the rebate check before
  // posting needs it to leave this row out.
  h.FieldByName("ID_HISTORICO_OCORRENCIA").SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_HISTORICO_OCORRENCIA"));
  h.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  h.FieldByName("USUARIO").SetAsString(frame::RetornaUsuario());
  // The server's clock is read once, so both dates describe the same moment. DATA keeps only the
  // day; DATA_CRIACAO keeps the time, which the deletion order depends on.
  const rtl::TDateTime agora = frame::RetornaDataHoraServidor();
  h.FieldByName("DATA").SetAsDateTime(rtl::TDateTime(std::floor(agora)));
  h.FieldByName("DATA_CRIACAO").SetAsDateTime(agora);
}

// The tests go from the type to the complement: the type exists, the user may use it, the
// complement is not blank, its form fits and, for a rebate, its amount fits the title. The type is
// read again here, so the result does not depend on what the dialog loaded earlier.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(data::DataSet& h) {
  auto t = TipoOcorrencia(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
  // A type that does not exist is refused too: the row would vanish from the list.
  if (t->IsEmpty()) {
    ui::MessageDlg("Ocorrência inexistente! Por favor, verifique!", ui::MsgDlgType::Warning, ui::mbOK);
    FocaTipo();
    rtl::Abort();
  }
  if (Numero(t->FieldByName("PERMISSAO")) == 0) {
    ui::MessageDlg(MensagemOcorrenciaNaoPermitida(frame::RetornaUsuario(), t->FieldByName("DESCRICAO").AsString()),
                   ui::MsgDlgType::Error, ui::mbOK);
    FocaTipo();
    rtl::Abort();
  }
  // The "." that the dialog writes for types without a complement passes this test.
  if (rtl::Trim(h.FieldByName("COMPLEMENTO").AsString()).empty()) {
    ui::MessageDlg("Por Favor informe o Complemento!", ui::MsgDlgType::Warning, ui::mbOK);
    FocaTipo();
    rtl::Abort();
  }
  // A complement of the wrong kind would be stored and then break every later save of the title.
  if (Numero(t->FieldByName("COMPLEMENTO")) == 1) {
    const std::string tipo = t->FieldByName("TIPO_COMPLEMENTO").AsString();
    const std::string descricao = t->FieldByName("DESCRICAO").AsString();
    data::Field& complemento = h.FieldByName("COMPLEMENTO");
    // Only numbers are stored trimmed, and the field is written only when trimming changes it.
    if (tipo == "N" && rtl::Trim(complemento.AsString()) != complemento.AsString())
      complemento.SetAsString(rtl::Trim(complemento.AsString()));
    std::string recusa = RecusaDoComplemento(tipo, descricao, complemento.AsString());
    // The rebate is tested only after the form was accepted, because the call below dereferences
    // ComplementoNumerico without checking for a value. A title with a null VALOR counts as zero,
    // so any positive rebate exceeds it.
    if (recusa.empty() && SomaAoAbatimento(*t)) {
      const data::Field& valor = MainTable->FieldByName("VALOR");
      recusa = RecusaDoAbatimento(
          descricao, *ComplementoNumerico(complemento.AsString()),
          AbatimentoDasOutras(h.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value(),
                              h.FieldByName("ID_HISTORICO_OCORRENCIA").Value()),
          valor.IsNull() ? rtl::Currency() : valor.AsCurrency());
    }
    if (!recusa.empty()) {
      TF_Titulo_Pagar_Detalhe_Ocorrencia* o = F_Titulo_Pagar_Detalhe_Ocorrencia.get();
      // The complement box is passed along when the dialog exists, and null otherwise.
      Recusa(recusa, ui::MsgDlgType::Warning, o ? o->ZivudiMaskEdit1 : nullptr);
    }
  }
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterPost(data::DataSet&) {}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(data::DataSet& h) {
  // All three conditions must hold. rfind with position 0 tests the beginning only: "(CVF) texto"
  // matches, "texto (CVF)" does not.
  if (!h.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull() && h.FieldByName("ORIGEM").AsString() == "A" &&
      h.FieldByName("OBSERVACAO").AsString().rfind("(CVF)", 0) == 0)
    Recusa("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias "
           "Fixo. Por favor verifique.",
           ui::MsgDlgType::Error);
  auto t = TipoOcorrencia(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
  // Occurrences that do not update the title may be deleted in any order, so the search for the
  // latest one is skipped.
  if (t->IsEmpty() || Numero(t->FieldByName("ATUALIZA_TITULO")) != 1) return;
  // The latest title-updating occurrence goes first; of two created at once, the higher key.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA FROM VELOR_FIN.HISTORICO_OCORRENCIA H\n"
      " INNER JOIN VELOR_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
      " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND O.ATUALIZA_TITULO = 1\n"
      " ORDER BY H.DATA_CRIACAO DESC, H.ID_HISTORICO_OCORRENCIA DESC");
  q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(h.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  // Only the first row matters. If occurrence 11 was created at 10:00 and 12 at 10:05, deleting 11
  // is refused until 12 is gone.
  if (!q->IsEmpty() && Numero(*q->Fields(0)) != Numero(h.FieldByName("ID_HISTORICO_OCORRENCIA")))
    Recusa("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
           "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser "
           "excluída.",
           ui::MsgDlgType::Error);
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoCancelamentoAfterOpen(data::DataSet& d) {
  if (data::Field* f = d.FindField("VALOR")) f->SetDisplayFormat("##,###,##0.00");
}

void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(ui::DBGridColumn& coluna) {
  // Columns are counted from zero, so this is the fifth one; the count is tested first so that
  // Columns(4) is not asked of a shorter grid.
  if (DBGrid4->ColumnCount() <= 4 || &coluna != &DBGrid4->Columns(4)) return;
  // The displayed column decides whether there is a note to open, while the text itself comes from
  // OBSERVACAO.
  if (Q_HistoricoOcorrencia->FieldByName("OBSERVACAO_MOSTRAR").AsString().empty()) return;
  // The viewer is for the long note: it shows the whole of it, not the grid's first 250 characters.
  const std::string texto = Q_HistoricoOcorrencia->FieldByName("OBSERVACAO").AsString();
  auto* v = ui::CreateForm<TF_Titulo_Pagar_Ocorrencia>(this);
  try {
    v->mObservacao->Lines().SetText(texto);
    v->ShowModal();
    // Edit is called only from Browse, leaving an insert or edit already in progress as it is. A
    // failure here, as in ShowModal, frees the viewer before being passed on.
    if (Q_HistoricoOcorrencia->State() == data::DataSetState::Browse) Q_HistoricoOcorrencia->Edit();
  } catch (...) {
    v->Free();
    throw;
  }
  v->Free();
}

}  // namespace payables
