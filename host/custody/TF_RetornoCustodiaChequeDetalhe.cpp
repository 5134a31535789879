/*
 * Builds the window that holds one stored return header and its items while the return export
 * fills them. Both queries cache their changes, and an update object gives the statements that
 * write them. Opening a return loads the header, then its items, and leaves the header in edit
 * mode. Saving writes the header and commits it with the items applied in the same transaction, so
 * the caller must have opened that transaction beforehand.
 */
#include "host/custody/TF_RetornoCustodiaChequeDetalhe.h"

#include "platform/data/Database.h"
#include "platform/data/TransactionGuard.h"

namespace host::custody {

namespace {

// The outer joins keep a header that has no account yet: it still opens, with the account and
// agency columns null.
constexpr const char* kSqlRetorno =
    "SELECT R.ID_CUSTODIA_CHEQUE_RETORNO, R.SEQUENCIAL_CONTA_CORRENTE, R.NOME_ARQUIVO, R.DATA_PROCESSAMENTO,\n"
    "       R.USUARIO, CC.NUMERO_CONTA, A.CODIGO_AGENCIA, CC.NOME NOME_CONTA\n"
    "  FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO R\n"
    "  LEFT JOIN VELOR_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN VELOR_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    " WHERE R.ID_CUSTODIA_CHEQUE_RETORNO = :ID_CUSTODIA_CHEQUE_RETORNO";

// The OLD_ parameter carries the key as it was read, so the row is found by its stored value.
// Processing date and user are set by the server, not taken from the record.
constexpr const char* kSqlAlteraRetorno =
    "UPDATE VELOR_FIN.CUSTODIA_CHEQUE_RETORNO\n"
    "   SET SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO = :NOME_ARQUIVO,\n"
    "       DATA_PROCESSAMENTO = SYSDATE, USUARIO = USER\n"
    " WHERE ID_CUSTODIA_CHEQUE_RETORNO = :OLD_ID_CUSTODIA_CHEQUE_RETORNO";

// The items with the cheque they return and the bank's answer for it.
constexpr const char* kSqlItens =
    "SELECT R.ID_CUSTODIA_RETORNO_ITEM, R.ID_CUSTODIA_CHEQUE_RETORNO, R.ID_CUSTODIA_CHEQUE_ITEM,\n"
    "       P.BANCO, P.AGENCIA, P.CONTA, P.NUMERO_CHEQUE, P.VALOR, P.VENCIMENTO,\n"
    "       CASE I.RETORNO WHEN 'O' THEN 'Ok' WHEN 'R' THEN 'Rejeitado' END SITUACAO\n"
    "  FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM R\n"
    "  LEFT JOIN VELOR_FIN.CUSTODIA_CHEQUE_ITEM I ON I.ID_CUSTODIA_CHEQUE_ITEM = R.ID_CUSTODIA_CHEQUE_ITEM\n"
    "  LEFT JOIN VELOR_FIN.CHEQUE_PRE P ON P.SEQUENCIAL_CHEQUE_PRE = I.SEQUENCIAL_CHEQUE_PRE\n"
    " WHERE R.ID_CUSTODIA_CHEQUE_RETORNO = :ID_CUSTODIA_CHEQUE_RETORNO\n"
    " ORDER BY R.ID_CUSTODIA_RETORNO_ITEM";

// Just the three keys are stored; the cheque columns and SITUACAO in the item query come from
// joined tables.
constexpr const char* kSqlInsereItem =
    "INSERT INTO VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\n"
    "  (ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM)\n"
    "VALUES (:ID_CUSTODIA_RETORNO_ITEM, :ID_CUSTODIA_CHEQUE_RETORNO, :ID_CUSTODIA_CHEQUE_ITEM)";

// Rows are deleted by the item's own key as read, so other items of the same return stay.
constexpr const char* kSqlExcluiItem =
    "DELETE FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_RETORNO_ITEM = :OLD_ID_CUSTODIA_RETORNO_ITEM";

// T can be any control whose constructor takes its owner. The last four arguments are left, top,
// width and height, not the corners.
template <class T>
T* Controle(ui::Form& f, const char* nome, int left, int top, int width, int height) {
  auto* c = new T(&f);
  c->SetName(nome);
  c->SetParent(&f);
  c->SetBounds(left, top, width, height);
  return c;
}

}  // namespace

TF_RetornoCustodiaChequeDetalhe::TF_RetornoCustodiaChequeDetalhe(rtl::Component* owner)
    : TF_DetailGrid2(owner),
      Q_Retorno(new data::Query(this)),
      UPD_Retorno(new data::UpdateSQL(this)),
      DS_Retorno(new data::DataSource(this)),
      Q_Itens(new data::Query(this)),
      UPD_Itens(new data::UpdateSQL(this)),
      DS_Itens(new data::DataSource(this)),
      mainTable_(*Q_Retorno),
      itens_(*Q_Itens) {
  SetName("F_RetornoCustodiaChequeDetalhe");
  SetCaption("Processar Arquivo Retorno Inclusão Cheques em Custódia");
  SetClientWidth(760);
  SetClientHeight(460);

  Q_Retorno->SetName("MainTable");
  Q_Retorno->SetDatabaseName("Data_Base");
  Q_Retorno->SetSQL(kSqlRetorno);
  // The changed file name stays in memory until the save, so a refused export leaves the stored
  // header as it was.
  Q_Retorno->SetCachedUpdates(true);
  UPD_Retorno->SetName("UPD_MainTable");
  // The header gets a modify statement alone, because this window edits a stored return and does
  // not create one.
  UPD_Retorno->ModifySQL().SetText(kSqlAlteraRetorno);
  Q_Retorno->SetUpdateObject(UPD_Retorno);
  DS_Retorno->SetName("DS_MainTable");
  DS_Retorno->SetDataSet(Q_Retorno);

  Q_Itens->SetName("Q_RetornoCustodia");
  Q_Itens->SetDatabaseName("Data_Base");
  Q_Itens->SetSQL(kSqlItens);
  // Items appended by the export reach the table when ApplyUpdates runs; their change log is kept
  // until Grava clears it.
  Q_Itens->SetCachedUpdates(true);
  UPD_Itens->SetName("UPD_RetornoCustodia");
  UPD_Itens->InsertSQL().SetText(kSqlInsereItem);
  UPD_Itens->DeleteSQL().SetText(kSqlExcluiItem);
  Q_Itens->SetUpdateObject(UPD_Itens);
  DS_Itens->SetName("DS_RetornoCustodia");
  DS_Itens->SetDataSet(Q_Itens);

  L_Conta = Controle<ui::Label>(*this, "L_Conta", 8, 52, 100, 16);
  L_Conta->SetCaption("Conta Corrente");
  T_Conta = Controle<ui::DBText>(*this, "T_Conta", 112, 52, 400, 16);
  T_Conta->SetDataSource(DS_Retorno);
  T_Conta->SetDataField("NOME_CONTA");
  L_NomeArquivo = Controle<ui::Label>(*this, "L_NomeArquivo", 8, 80, 100, 16);
  L_NomeArquivo->SetCaption("Arquivo");
  E_NomeArquivo = Controle<ui::DBEdit>(*this, "E_NomeArquivo", 112, 76, 520, 24);
  E_NomeArquivo->SetDataSource(DS_Retorno);
  E_NomeArquivo->SetDataField("NOME_ARQUIVO");
  B_Processar = Controle<ui::Button>(*this, "B_Processar", 644, 74, 108, 28);
  B_Processar->SetCaption("&Processar");
  B_Processar->OnClick = ui::Method(this, &TF_RetornoCustodiaChequeDetalhe::B_ProcessarClick);
  G_Itens = Controle<ui::DBGrid>(*this, "G_Itens", 8, 112, 744, 340);
  G_Itens->SetDataSource(DS_Itens);
  G_Itens->SetReadOnly(true);
  G_Itens->AddColumn("ID_CUSTODIA_CHEQUE_ITEM", "Item");
  G_Itens->AddColumn("BANCO", "Banco");
  G_Itens->AddColumn("AGENCIA", "Agência");
  G_Itens->AddColumn("CONTA", "Conta").SetWidth(90);
  G_Itens->AddColumn("NUMERO_CHEQUE", "Cheque");
  G_Itens->AddColumn("VALOR", "Valor").SetWidth(90);
  G_Itens->AddColumn("VENCIMENTO", "Vencimento").SetWidth(80);
  G_Itens->AddColumn("SITUACAO", "Situação");
  FirstTabField = E_NomeArquivo;
  // The base class's MainTable must be qualified, because the MainTable() method of this class
  // hides it.
  TF_DetailGrid2::MainTable = Q_Retorno;
}

bool TF_RetornoCustodiaChequeDetalhe::AbreRetorno(const std::string& idCustodiaChequeRetorno) {
  // The query is closed before its parameter changes, so that opening it again runs with the new
  // key.
  Q_Retorno->Close();
  Q_Retorno->ParamByName("ID_CUSTODIA_CHEQUE_RETORNO").SetAsString(idCustodiaChequeRetorno);
  Q_Retorno->Open();
  // An unknown return stops here, before the items query is touched.
  if (Q_Retorno->IsEmpty()) return false;
  Q_Itens->Close();
  Q_Itens->ParamByName("ID_CUSTODIA_CHEQUE_RETORNO").SetAsString(idCustodiaChequeRetorno);
  Q_Itens->Open();
  // Edit mode lets ProcessaRetorno set NOME_ARQUIVO straight after this call.
  Q_Retorno->Edit();
  return true;
}

void TF_RetornoCustodiaChequeDetalhe::Grava() {
  // The transaction the host opened for the export ends with the header's save: the items the
  // export applied are committed with it, or undone with it.
  data::TransactionGuard tx(Q_Retorno->Database(), data::TransactionGuard::kAdopt);
  // The qualified name calls the base window's save; unqualified, this method would call itself.
  // If it throws, Commit is not reached.
  TF_DetailGrid2::Grava();
  tx.Commit();
  // The items' change log is cleared only after the commit, so a commit that throws does not lose
  // the record of what was pending.
  Q_Itens->CommitUpdates();
}

void TF_RetornoCustodiaChequeDetalhe::B_ProcessarClick(rtl::Component*) {
  // An unset handler makes the click do nothing; ProcessaRetorno calls the export itself, without
  // the button.
  if (OnProcessar) OnProcessar(*this);
}

}  // namespace host::custody
