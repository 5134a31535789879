// The title's attachments: the page's buttons, a new attachment's key, its checks, the file's
// bytes stored after the row, and opening a stored file on the workstation.

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "payables/AbreAnexo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace payables {

namespace {

using frame::Recusa;

// Reads the whole file into memory, in binary mode so that no line ending is translated on the way
// to the blob. A file that cannot be opened throws; an empty one gives an empty string.
std::string LeArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw rtl::Exception("Não foi possível ler o arquivo " + caminho);
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw rtl::Exception("Não foi possível ler o arquivo " + caminho);
  return s.str();
}

}  // namespace

// The view changes no attachment; an empty list has none to change (the grid's row buttons).
void TF_Titulo_Pagar_Detalhe::HabilitaAnexos() {
  forms::BotoesDeLinha::Regras regras(BotoesDaGrade);
  B_ModificaAnexos->SetEnabled(!ModoVisualizacao());
  B_ExcluiAnexos->SetEnabled(!ModoVisualizacao());
}

void TF_Titulo_Pagar_Detalhe::tabAnexosShow(rtl::Component*) {
  B_AdicionaAnexos->SetEnabled(!ModoVisualizacao());
  HabilitaAnexos();
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterOpen(data::DataSet&) { HabilitaAnexos(); }

// The attachment row copies the title's key, so a title still being inserted is saved by Grava and
// put back into edit before the dialog opens. Afterwards the title is put into edit again and the
// list is reopened.
void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(rtl::Component*) {
  if (ModoVisualizacao() || !B_AdicionaAnexos->IsEffectivelyEnabled() || !Editando()) return;
  if (MainTable->State() == data::DataSetState::Insert) {
    Grava();
    PoeEmEdicao();
  }
  try {
    F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(*Q_TituloPagarAnexos);
  } catch (...) {
    // The same two steps as on the normal path, run before the error goes on, so that a failed
    // attachment still leaves the title in edit and the list reopened.
    PoeEmEdicao();
    ReabreComChave(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR");
    throw;
  }
  PoeEmEdicao();
  ReabreComChave(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR");
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(rtl::Component*) {
  if (ModoVisualizacao() || !B_ModificaAnexos->IsEffectivelyEnabled() || Q_TituloPagarAnexos->IsEmpty()) return;
  if (MainTable->State() == data::DataSetState::Insert) {
    Grava();
    PoeEmEdicao();
  }
  F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(*Q_TituloPagarAnexos);
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(rtl::Component*) {
  if (ModoVisualizacao() || !B_ExcluiAnexos->IsEffectivelyEnabled() || Q_TituloPagarAnexos->IsEmpty()) return;
  F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(*Q_TituloPagarAnexos, true, 0);
  ReabreComChave(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR");
}

// Gives the new row its own key from the sequence and links it to the current title.
// Q_TituloPagarAnexosAfterPost later finds the row by that key.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(data::DataSet& a) {
  a.FieldByName("ID_TITULO_PAGAR_ANEXOS").SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_TITULO_PAGAR_ANEXOS"));
  a.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(data::DataSet& a) {
  if (a.FieldByName("NOME_ARQUIVO").AsString().empty())
    Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
  if (a.FieldByName("DESCRICAO").AsString().empty())
    Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
}

// Applies the row first, because the UPDATE below finds it by key and would touch nothing if it
// were not yet in the table. An empty path means no file was chosen in this showing, as when only
// the description changes, and the stored bytes then stay as they are.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost(data::DataSet& a) {
  a.ApplyUpdates();
  TF_Titulo_Pagar_Detalhe_Anexos* dialogo = F_Titulo_Pagar_Detalhe_Anexos.get();
  if (!dialogo || dialogo->arquivoAnexado.empty()) return;
  auto q = frame::Consulta(
      "UPDATE VELOR_FIN.TITULO_PAGAR_ANEXOS\n"
      "   SET ARQUIVO = :ARQUIVO\n"
      " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
  q->ParamByName("ARQUIVO").SetAsBlob(LeArquivo(dialogo->arquivoAnexado));
  q->ParamByName("ID_TITULO_PAGAR_ANEXOS").SetValue(a.FieldByName("ID_TITULO_PAGAR_ANEXOS").Value());
  q->ExecSQL();
  // Cleared only after the UPDATE has run, so that a later post does not store the same file
  // again.
  dialogo->arquivoAnexado.clear();
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTableView1CellClick(ui::cxGridDBTableView&, ui::cxGridDBColumn& coluna) {
  if (&coluna == cxGridAnexosDBTableView1NOME_ARQUIVO) cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(&coluna);
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(rtl::Component*) {
  if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty()) return;
  AbreAnexoGravado("SELECT NOME_ARQUIVO, ARQUIVO FROM VELOR_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
            Q_TituloPagarAnexos->FieldByName("ID_TITULO_PAGAR_ANEXOS").Value());
}

// Works for any table as long as the SQL has one parameter called ID and selects the file name
// first and the content second, since the fields are read by position. A key that finds no row
// ends quietly.
void AbreAnexoGravado(const std::string& sql, const rtl::Variant& id) {
  auto q = frame::Consulta(sql);
  // The type is given before the value, so that a null id still goes out as a typed parameter.
  q->ParamByName("ID").SetDataType(data::FieldType::Float);
  q->ParamByName("ID").SetValue(id);
  q->Open();
  if (q->IsEmpty()) return;
  const std::string nome = NomeArquivoAnexo(q->Fields(0)->AsString());
  // A row without content opens nothing.
  if (q->Fields(1)->IsNull()) {
    ui::MessageDlg("O anexo " + nome + " não possui conteúdo.", ui::MsgDlgType::Warning, ui::mbOK);
    return;
  }
  // The content is written to a local file first, because the associated program is given a path
  // and not the bytes.
  const std::string caminho = GravaAnexo(nome, q->Fields(1)->AsBytes());
  if (!AbreComProgramaAssociado(caminho))
    ui::MessageDlg("Não há programa associado para abrir o arquivo " + nome + ".", ui::MsgDlgType::Warning, ui::mbOK);
}

}  // namespace payables
