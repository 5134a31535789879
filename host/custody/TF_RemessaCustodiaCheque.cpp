/*
 * Builds the window that lists custody batches with their cheques and gives the remittance export
 * its data. Opening a batch places the batch query on its record, and the cheque query follows
 * that record through a data source. The export reads both queries through adapters and takes the
 * file path from the edit box. Once it has returned, the batch is recorded as sent with a separate
 * statement.
 */
#include "host/custody/TF_RemessaCustodiaCheque.h"

#include "platform/ui/Application.h"

namespace host::custody {

namespace {

// All batches are read, with no parameter; AbreLote then picks one by moving the cursor, not by
// filtering.
constexpr const char* kSqlLotes =
    "SELECT C.ID_CUSTODIA_CHEQUE, C.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.NOME NOME_CONTA,\n"
    "       C.DATA_ENVIO, C.USUARIO_ENVIO, C.SITUACAO\n"
    "  FROM VELOR_FIN.CUSTODIA_CHEQUE C\n"
    "  JOIN VELOR_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE\n"
    " ORDER BY C.ID_CUSTODIA_CHEQUE";

// One row per cheque of the batch, in item order; line numbers, count and total over the batch. The
// amounts are at least 13 digits in whole cents; PostgreSQL's TO_CHAR takes no '0' digits after V, so the
// cents are rounded to a whole number before formatting rather than with Oracle's 'FM00000000000V00'
// (a numeric of scale 2 wider than the mask would print with its decimals).
constexpr const char* kSqlRemessa =
    "SELECT CC.CODIGO_EMPRESA_CUSTODIA, CC.NUMERO_CONTA, CC.DIGITO, CC.CODIGO_FILIAL_CUSTODIA, A.CODIGO_AGENCIA,\n"
    "       P.CODIGO_BARRA, TRIM(TO_CHAR(ROUND(P.VALOR * 100), 'FM0000000000000')) VALOR_CHEQUE, P.DATA, P.VENCIMENTO,\n"
    "       P.CODIGO_CLIENTE_EMITENTE, CL.CGC, CL.TIPO_PESSOA, I.ID_CUSTODIA_CHEQUE, I.ID_CUSTODIA_CHEQUE_ITEM,\n"
    "       ROW_NUMBER() OVER (ORDER BY I.ID_CUSTODIA_CHEQUE_ITEM) + 1 SEQUENCIAL_LINHA,\n"
    "       COUNT(*) OVER () QTDE_REGISTROS,\n"
    "       COUNT(*) OVER () + 2 TOTAL_LINHAS,\n"
    "       TRIM(TO_CHAR(ROUND(SUM(P.VALOR) OVER () * 100), 'FM0000000000000')) VALOR_TOTAL\n"
    "  FROM VELOR_FIN.CUSTODIA_CHEQUE_ITEM I\n"
    "  JOIN VELOR_FIN.CUSTODIA_CHEQUE C ON C.ID_CUSTODIA_CHEQUE = I.ID_CUSTODIA_CHEQUE\n"
    "  JOIN VELOR_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE\n"
    "  JOIN VELOR_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "  JOIN VELOR_FIN.CHEQUE_PRE P ON P.SEQUENCIAL_CHEQUE_PRE = I.SEQUENCIAL_CHEQUE_PRE\n"
    "  LEFT JOIN VELOR_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE_EMITENTE\n"
    " WHERE I.ID_CUSTODIA_CHEQUE = :ID_CUSTODIA_CHEQUE\n"
    " ORDER BY I.ID_CUSTODIA_CHEQUE_ITEM";

// The form is both owner and parent of the grid: the first governs its lifetime, the second where
// it is drawn. Columns are added by the caller.
ui::DBGrid* Grade(ui::Form& f, const char* nome, data::DataSource* ds, int top, int height) {
  auto* g = new ui::DBGrid(&f);
  g->SetName(nome);
  g->SetParent(&f);
  g->SetBounds(8, top, 784, height);
  g->SetDataSource(ds);
  g->SetReadOnly(true);
  return g;
}

}  // namespace

// The adapters bind to *Q_Lotes and *Q_Remessa, which works because the query pointers are
// declared, and so initialised, before them in the class.
TF_RemessaCustodiaCheque::TF_RemessaCustodiaCheque(rtl::Component* owner)
    : Form(owner),
      Q_Lotes(new data::Query(this)),
      DS_Lotes(new data::DataSource(this)),
      Q_Remessa(new data::Query(this)),
      DS_Remessa(new data::DataSource(this)),
      mainTable_(*Q_Lotes),
      remessa_(*Q_Remessa) {
  SetName("F_RemessaCustodiaCheque");
  SetCaption("Enviar Arquivo Cheques em Custódia");
  SetClientWidth(800);
  SetClientHeight(520);
  Q_Lotes->SetName("Q_MainTable");
  Q_Lotes->SetDatabaseName("Data_Base");
  Q_Lotes->SetSQL(kSqlLotes);
  DS_Lotes->SetName("DS_MainTable");
  DS_Lotes->SetDataSet(Q_Lotes);
  Q_Remessa->SetName("Q_RemessaChequesCustodia");
  Q_Remessa->SetDatabaseName("Data_Base");
  // For a batch of three cheques SEQUENCIAL_LINHA runs from 2 to 4, QTDE_REGISTROS is 3 and
  // TOTAL_LINHAS is 5, which leaves room for one line before the cheques and one after. A cheque
  // of 1234.56 gives VALOR_CHEQUE "0000000123456".
  Q_Remessa->SetSQL(kSqlRemessa);
  Q_Remessa->SetDataSource(DS_Lotes);  // the current batch's cheques
  DS_Remessa->SetName("DS_RemessaChequesCustodia");
  DS_Remessa->SetDataSet(Q_Remessa);

  G_Lotes = Grade(*this, "G_Lotes", DS_Lotes, 8, 180);
  G_Lotes->AddColumn("ID_CUSTODIA_CHEQUE", "Lote");
  G_Lotes->AddColumn("NUMERO_CONTA", "Conta");
  G_Lotes->AddColumn("NOME_CONTA", "Nome").SetWidth(180);
  G_Lotes->AddColumn("DATA_ENVIO", "Envio").SetWidth(130);
  G_Lotes->AddColumn("SITUACAO", "Situação");
  G_Cheques = Grade(*this, "G_Cheques", DS_Remessa, 196, 240);
  G_Cheques->AddColumn("ID_CUSTODIA_CHEQUE_ITEM", "Item");
  G_Cheques->AddColumn("CODIGO_BARRA", "CMC-7").SetWidth(220);
  G_Cheques->AddColumn("VALOR_CHEQUE", "Valor").SetWidth(110);
  G_Cheques->AddColumn("DATA", "Data").SetWidth(80);
  G_Cheques->AddColumn("VENCIMENTO", "Vencimento").SetWidth(80);
  G_Cheques->AddColumn("CGC", "CNPJ/CPF").SetWidth(120);

  L_Arquivo = new ui::Label(this);
  L_Arquivo->SetName("L_Arquivo");
  L_Arquivo->SetParent(this);
  L_Arquivo->SetCaption("Arquivo");
  L_Arquivo->SetBounds(8, 452, 60, 16);
  E_Arquivo = new ui::Edit(this);
  E_Arquivo->SetName("E_Arquivo");
  E_Arquivo->SetParent(this);
  E_Arquivo->SetBounds(72, 448, 600, 24);
  // ArquivoRemessa returns this text, so the path must be filled in before the export runs, as
  // EnviaRemessa does.
  E_Arquivo->SetText("");
  B_Enviar = new ui::Button(this);
  B_Enviar->SetName("B_Enviar");
  B_Enviar->SetParent(this);
  B_Enviar->SetCaption("&Enviar");
  B_Enviar->SetBounds(688, 446, 104, 28);
  B_Enviar->OnClick = ui::Method(this, &TF_RemessaCustodiaCheque::B_EnviarClick);
}

bool TF_RemessaCustodiaCheque::AbreLote(const std::string& idCustodiaCheque) {
  Q_Lotes->Open();
  // The cheques are opened only after the move, since their query takes its batch from the current
  // record. When the batch is not found they are not opened here.
  if (!Q_Lotes->Locate("ID_CUSTODIA_CHEQUE", rtl::Variant(idCustodiaCheque))) return false;
  Q_Remessa->Open();
  return true;
}

std::string TF_RemessaCustodiaCheque::CaminhoPadrao(const std::string& pasta, const std::string& idCustodiaCheque) {
  std::string p = pasta;
  // The separator is added only when needed: "/tmp" and "/tmp/" with batch 12 both give
  // "/tmp/CUSTODIA12.TXT", and an empty folder gives the bare file name.
  if (!p.empty() && p.back() != '/') p += '/';
  return p + "CUSTODIA" + idCustodiaCheque + ".TXT";
}

void TF_RemessaCustodiaCheque::RegistraEnvio() {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL(
      "UPDATE VELOR_FIN.CUSTODIA_CHEQUE SET SITUACAO = 'E', USUARIO_ENVIO = USER\n"
      " WHERE ID_CUSTODIA_CHEQUE = :ID_CUSTODIA_CHEQUE");
  // The key comes from the record Q_Lotes stands on, so AbreLote must have succeeded first. The
  // update bypasses Q_Lotes, which is not reread here.
  q.ParamByName("ID_CUSTODIA_CHEQUE").SetAsString(Q_Lotes->FieldByName("ID_CUSTODIA_CHEQUE").AsString());
  q.ExecSQL();
}

void TF_RemessaCustodiaCheque::B_EnviarClick(rtl::Component*) {
  // Calling an empty std::function would throw, so a window with no handler ignores the click.
  // EnviaRemessa calls the export directly and does not pass through here.
  if (OnEnviar) OnEnviar(*this);
}

}  // namespace host::custody
