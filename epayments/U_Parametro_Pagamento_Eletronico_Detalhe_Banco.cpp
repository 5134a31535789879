/*
 * Runs the dialog that edits one bank account's payment parameters directly on the Q_Parametro row
 * of the window that owns it. A search button writes the chosen code into that row and then calls
 * the exit step of its box, so picking and typing refresh the description along the same path. The
 * exit steps fill in descriptions and the account key but refuse nothing. ConfereCodigos does the
 * refusing and has to run before the row is posted, while its fields still know their stored
 * values.
 */
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe_Banco.h"

#include <memory>

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "frame/U_VELOR.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_Detalhe_Banco> F_Parametro_Pagamento_Eletronico_Detalhe_Banco;

namespace {

// The account of that number under the row's bank: its name and its key come from one row, so
// they cannot belong to two accounts. Among agencies of one bank sharing a number the lowest key
// wins.
constexpr const char* kSqlConta =
    "SELECT C.NOME, C.SEQUENCIAL_CONTA_CORRENTE\r\n"
    "  FROM VELOR_FIN.CONTA_CORRENTE C, VELOR_FIN.AGENCIA A\r\n"
    " WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\r\n"
    "   AND C.NUMERO_CONTA = :NUMERO_CONTA\r\n"
    "   AND A.CODIGO_BANCO = :CODIGO_BANCO\r\n"
    " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE\r\n";

// The number is the first column because SpeedButton2Click asks PesquisaGlobal for column 1; the
// other searches list the description first and ask for column 2, the code.
constexpr const char* kSqlContasDoBanco =
    "SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\"\r\n"
    "  FROM VELOR_FIN.CONTA_CORRENTE C, VELOR_FIN.AGENCIA A\r\n"
    " WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\r\n"
    "   AND A.CODIGO_BANCO = :CODIGO_BANCO\r\n"
    " ORDER BY C.NUMERO_CONTA\r\n";

// An emptied box is looked up as code 0 instead of being skipped, so the result still overwrites
// the description left by the previous code.
rtl::Variant CodigoOuZero(const data::Field& f) { return f.IsNull() ? rtl::Variant(0) : f.Value(); }

}  // namespace

TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco(
    rtl::Component* owner)
    : TF_DetailGrid2(owner), janela_(dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner)) {
  // The stored form supplies the edit boxes and buttons, so it is loaded before the lines below
  // use them.
  stored_forms::U_Parametro_Pagamento_Eletronico_Detalhe_Banco::Load(*this, janela_);
  // Pairs each code box with its own search button. EditKeyDown only hands the key to f3_, so a
  // new box with a search needs its pair here as well.
  f3_.Liga(DBEdit2, SpeedButton1);
  f3_.Liga(DBEdit3, SpeedButton2);
  f3_.Liga(DBEdit5, b_tipo_baixa);
  f3_.Liga(DBEdit6, b_historico);
  f3_.Liga(DBEdit7, b_especie);
  FirstTabField = DBEdit2;
}

// Null when the owner is not the parameter window. Escolhe and Descreve dereference the result
// without a test, so whoever calls them checks it first.
data::DataSet* TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::Parametro() const {
  return janela_ ? janela_->Q_Parametro : nullptr;
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::FormShowBanco(rtl::Component* Sender) {
  // The base class shows the form first; the flags are then matched to the current row, because a
  // row can arrive with DBCheckBox1 already checked and no click to trigger the adjustment.
  TF_DetailGrid2::FormShow(Sender);
  AjustaTitulosVencidos();
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::EditKeyDown(rtl::Component* Sender, ui::Word& Key,
                                                                  ui::ShiftState Shift) {
  f3_.KeyDown(Sender, Key, Shift);
}

// ------------------------------------------------------------------ look-ups

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::Escolhe(
    ui::DBEdit& edit, const char* campo, const rtl::Variant& valor,
    void (TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::*saida)(rtl::Component*)) {
  // Null means nothing was picked: the row is neither changed nor put into edit.
  if (valor.IsNull()) return;
  data::DataSet& d = *Parametro();
  // The order matters: the exit step called at the end returns early unless the row is being
  // edited, and it reads the code from the row, so Edit and the write both come before it.
  if (!Editando(d)) d.Edit();
  EscolheCampo(d, campo, valor);
  (this->*saida)(&edit);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::SpeedButton1Click(rtl::Component*) {
  if (!Parametro()) return;
  DBEdit2->SetFocus();
  Escolhe(*DBEdit2, "CODIGO_BANCO",
          PesquisaGlobal("SELECT NOME \"Banco\", CODIGO_BANCO \"Código\"\r\n  FROM VELOR_FIN.BANCO\r\n ORDER BY NOME\r\n",
                         2, false),
          &TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit2Exit);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::SpeedButton2Click(rtl::Component*) {
  if (!Parametro()) return;
  DBEdit3->SetFocus();
  // With no bank in the row the parameter is null, and since SQL equality never matches null the
  // list comes up empty.
  const rtl::Variant banco = Parametro()->FieldByName("CODIGO_BANCO").Value();
  Escolhe(*DBEdit3, "NUMERO_CONTA",
          PesquisaGlobal(kSqlContasDoBanco, 1, false,
                         [&](data::Query& q) { q.ParamByName("CODIGO_BANCO").SetValue(banco); }),
          &TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit3Exit);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::b_tipo_baixaClick(rtl::Component*) {
  if (!Parametro()) return;
  DBEdit5->SetFocus();
  Escolhe(*DBEdit5, "CODIGO_TIPO_BAIXA",
          PesquisaGlobal("SELECT DESCRICAO \"Tipo Baixa\", CODIGO_TIPO_BAIXA \"Código\"\r\n"
                         "  FROM VELOR_FIN.TIPO_BAIXA\r\n ORDER BY DESCRICAO\r\n",
                         2, false),
          &TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit5Exit);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::b_historicoClick(rtl::Component*) {
  if (!Parametro()) return;
  DBEdit6->SetFocus();
  Escolhe(*DBEdit6, "CODIGO_HISTORICO_BANCARIO",
          PesquisaGlobal("SELECT DESCRICAO \"Histórico Bancário\", CODIGO_HISTORICO_BANCARIO \"Código\"\r\n"
                         "  FROM VELOR_FIN.HISTORICO_BANCARIO\r\n ORDER BY DESCRICAO\r\n",
                         2, false),
          &TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit6Exit);
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::b_especieClick(rtl::Component*) {
  if (!Parametro()) return;
  DBEdit7->SetFocus();
  Escolhe(*DBEdit7, "CODIGO_ESPECIE_MOVIMENTO",
          PesquisaGlobal("SELECT TIPO \"Tipo\", CODIGO_ESPECIE_MOVIMENTO \"Código\"\r\n"
                         "  FROM VELOR_FIN.ESPECIE_MOVIMENTO\r\n ORDER BY TIPO\r\n",
                         2, false),
          &TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit7Exit);
}

// ------------------------------------------------------------------ exit steps

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::Descreve(const char* tabela, const char* coluna,
                                                              const char* chave, const rtl::Variant& codigo,
                                                              const char* campo) {
  // An unknown code gives Null, which clears the description while the code itself stays in the
  // row until ConfereCodigos refuses it. The row must already be in edit.
  EscreveCampo(*Parametro(), campo, frame::RetornaValorCampo(tabela, coluna, chave, "", codigo));
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit2Exit(rtl::Component*) {
  data::DataSet* d = Parametro();
  // Leaving a box while merely browsing must not write to the row; the other exit steps keep the
  // same guard.
  if (!d || !Editando(*d)) return;
  const data::Field& banco = d->FieldByName("CODIGO_BANCO");
  if (banco.IsNull()) return;
  Descreve("VELOR_FIN.BANCO", "NOME", "CODIGO_BANCO", banco.Value(), "BANCO");
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit3Exit(rtl::Component*) {
  data::DataSet* d = Parametro();
  if (!d || !Editando(*d) || d->FieldByName("NUMERO_CONTA").IsNull()) return;
  // The result is ignored on purpose of the flow: an account not found only blanks the name and
  // key here, and the refusal waits for the save.
  ProcuraConta(*d);
}

// Shared by the exit step and the save, and writes to the row in both cases, so the row must be in
// edit. A null bank matches no account and counts as not found.
bool TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::ProcuraConta(data::DataSet& d) {
  auto q = std::make_unique<data::Query>();
  q->SetDatabaseName("Data_Base");
  q->SQL().SetText(kSqlConta);
  q->ParamByName("NUMERO_CONTA").SetAsString(d.FieldByName("NUMERO_CONTA").AsString());
  q->ParamByName("CODIGO_BANCO").SetValue(d.FieldByName("CODIGO_BANCO").Value());
  q->Open();
  // Not found: the name and the key both go, so the row cannot be saved with another account's key.
  const bool achou = !q->IsEmpty();
  EscreveCampo(d, "NOME_CONTA", achou ? q->FieldByName("NOME").Value() : rtl::Variant::Null());
  EscreveCampo(d, "SEQUENCIAL_CONTA_CORRENTE",
               achou ? q->FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value() : rtl::Variant::Null());
  return achou;
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit5Exit(rtl::Component*) {
  data::DataSet* d = Parametro();
  if (!d || !Editando(*d)) return;
  Descreve("VELOR_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", CodigoOuZero(d->FieldByName("CODIGO_TIPO_BAIXA")),
           "DESCRICAO_BAIXA");
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit6Exit(rtl::Component*) {
  data::DataSet* d = Parametro();
  if (!d || !Editando(*d)) return;
  Descreve("VELOR_FIN.HISTORICO_BANCARIO", "DESCRICAO", "CODIGO_HISTORICO_BANCARIO",
           CodigoOuZero(d->FieldByName("CODIGO_HISTORICO_BANCARIO")), "HISTORICO");
}

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBEdit7Exit(rtl::Component*) {
  data::DataSet* d = Parametro();
  if (!d || !Editando(*d)) return;
  // This code is passed as text, without the 0 that stands in for an empty code in the two steps
  // above.
  Descreve("VELOR_FIN.ESPECIE_MOVIMENTO", "TIPO", "CODIGO_ESPECIE_MOVIMENTO",
           rtl::Variant(d->FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString()), "TIPO_ESPECIE");
}

// ------------------------------------------------------------------ the codes on save

namespace {

// Whether the field holds what the stored row held; a new row holds nothing stored.
bool ComoGuardado(const data::Field& f) { return f.Value() == f.OldValue(); }

// Whether a stored row has the parameters of that account of that bank.
bool ContaJaTemParametro(const rtl::Variant& banco, const rtl::Variant& conta) {
  // Reads the stored rows, including the one being edited, so the caller asks only when the bank
  // or the account key differs from what was stored.
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SetSQL(
      "SELECT 1 FROM VELOR_FIN.PARAMETRO_PAGAMENTO_ELETRONICO\r\n"
      " WHERE CODIGO_BANCO = :CODIGO_BANCO AND SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE");
  q.ParamByName("CODIGO_BANCO").SetValue(banco);
  q.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
  q.Open();
  return !q.IsEmpty();
}

}  // namespace

// Checks the boxes in order, so the first bad one gets the message and the focus. The code after
// each refusal relies on RecusaNoEdit not returning.
void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::ConfereCodigos(data::DataSet& DataSet) {
  auto recusa = [](ui::Label& rotulo, ui::DBEdit& edit) {
    RecusaNoEdit(rtl::ReplaceAll(rtl::ReplaceAll(kMsgCodigoNaoEncontrado, "%1", rotulo.Caption()), "%2", edit.Text()),
                 &edit);
  };
  // A code in its table's column of the same name, in the order of the boxes.
  auto confere = [&](ui::Label& rotulo, ui::DBEdit& edit, const char* tabela, const char* coluna) {
    const data::Field& f = DataSet.FieldByName(coluna);
    // An empty code passes, and so does one equal to its stored value, even if its table no longer
    // has it: an old row can still be saved for other changes. In a new row every filled code is
    // checked.
    if (f.IsNull() || ComoGuardado(f)) return;
    if (frame::RetornaValorCampo(tabela, coluna, coluna, "", f.Value()).IsNull()) recusa(rotulo, edit);
  };
  confere(*lbBanco, *DBEdit2, "VELOR_FIN.BANCO", "CODIGO_BANCO");
  // The account is found again whenever its number or its bank changed, so the key stored is the
  // one of the number shown under the bank shown. Without a bank there is no account to look for:
  // the bank is the box to fill.
  const data::Field& banco = DataSet.FieldByName("CODIGO_BANCO");
  const data::Field& numero = DataSet.FieldByName("NUMERO_CONTA");
  // Either change is enough. If the row was stored with bank 1 and account 500 and only the bank
  // becomes 2, the number is as stored but the key belongs to bank 1, so account 500 is searched
  // again under bank 2.
  if (!banco.IsNull() && !numero.IsNull() && !(ComoGuardado(numero) && ComoGuardado(banco))) {
    if (!ProcuraConta(DataSet)) recusa(*lbConta, *DBEdit3);
    // Told here with the account as typed: the database would name it by its key.
    const data::Field& conta = DataSet.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
    // The key compared is the one ProcuraConta has just written. A changed number can still lead
    // to the stored key, for instance after the account was renumbered; the query would then find
    // this very row and refuse it as a duplicate, so an unchanged bank and key skip it.
    if (!(ComoGuardado(banco) && ComoGuardado(conta)) && ContaJaTemParametro(banco.Value(), conta.Value()))
      RecusaNoEdit(rtl::ReplaceAll(rtl::ReplaceAll(kMsgContaCadastrada, "%1", DBEdit3->Text()), "%2", DBEdit2->Text()),
                   DBEdit3);
  }
  confere(*lbTipoBaixa, *DBEdit5, "VELOR_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA");
  confere(*lbHistorico, *DBEdit6, "VELOR_FIN.HISTORICO_BANCARIO", "CODIGO_HISTORICO_BANCARIO");
  confere(*lbEspecie, *DBEdit7, "VELOR_FIN.ESPECIE_MOVIMENTO", "CODIGO_ESPECIE_MOVIMENTO");
}

// ------------------------------------------------------------------ the two flags

void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::DBCheckBox1Click(rtl::Component*) { AjustaTitulosVencidos(); }

// Keeps the two flags exclusive: while DBCheckBox1 is checked, the other box is disabled and a
// stored 1 in PERMITE_TITULOS_VENCIDOS is turned into 0.
void TF_Parametro_Pagamento_Eletronico_Detalhe_Banco::AjustaTitulosVencidos() {
  const bool filtra = DBCheckBox1->Checked();
  CkB_Permite_Titulos_Vencidos->SetEnabled(!filtra);
  data::DataSet* d = Parametro();
  // The enabled state is already set by now; only the field write needs a row. An empty dataset
  // has none unless one is being inserted, which is why Editando is tested together with IsEmpty.
  if (!filtra || !d || !d->Active() || (!Editando(*d) && d->IsEmpty())) return;
  data::Field& vencidos = d->FieldByName("PERMITE_TITULOS_VENCIDOS");
  // Only a 1 is rewritten. A 0 or a null leaves the row untouched, so showing a row that already
  // agrees does not put it into edit.
  if (vencidos.IsNull() || vencidos.AsInteger() != 1) return;
  if (!Editando(*d)) d->Edit();
  vencidos.SetAsInteger(0);
}

}  // namespace epayments
