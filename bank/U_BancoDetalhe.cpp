/*
 * Runs the bank dialog on the current row of the registry's MainTable and fills a grid with that
 * bank's Config_Boleto rows. FormCreate makes the row dialog, which the grid buttons reach through
 * its global pointer; FormShow then opens the grid query for the current bank code. bancoDaGrade_
 * remembers that code, so the grid can be reopened, or moved once a save changes the number. The
 * add, change, delete, cheque and procedure buttons first store a pending bank through
 * GravaBancoAntesDeSubJanela, while the copy button opens its window directly. The layout query's
 * own events fill in a new row and can stop a bad one before it is posted.
 */
#include "bank/U_BancoDetalhe.h"

#include <memory>

#include "bank/LeiauteBoleto.h"
#include "bank/U_Banco.h"
#include "bank/U_BancoConfigBoleto.h"
#include "bank/U_BancoCopiaConfigBoleto.h"
#include "bank/U_BancoDetalheCheque.h"
#include "bank/U_BancoNomeProcedureBoleto.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace bank {

rtl::Guarded<TF_BancoDetalhe> F_BancoDetalhe;

namespace {

// Shows the window modally and frees it, also when the showing fails.
template <class T, class... A>
void MostraELibera(rtl::Component* owner, A&&... args) {
  T* f = ui::CreateForm<T>(owner, std::forward<A>(args)...);
  try {
    f->ShowModal();
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
}

}  // namespace

TF_BancoDetalhe::TF_BancoDetalhe(rtl::Component* owner, TF_Banco& banco) : TF_DetailGrid5(owner), banco_(banco) {
  stored_forms::U_BancoDetalhe::Load(*this, &banco);
  SetActiveControl(DBEdit1);
  F_BancoDetalhe = this;
}

TF_BancoDetalhe::~TF_BancoDetalhe() {
  // Cleared only while it still points here: a second dialog takes the variable over in its
  // constructor, and the end of the first must not wipe it.
  if (F_BancoDetalhe.get() == this) F_BancoDetalhe = nullptr;
}

int64_t TF_BancoDetalhe::CodigoBanco() const {
  data::Query* t = banco_.MainTable;
  // A missing or closed table gives 0 as well, so the SQL text and parameters built from the code
  // get a number in these cases too.
  if (!t || !t->Active()) return 0;
  data::Field& f = t->FieldByName("CODIGO_BANCO");
  return f.IsNull() ? 0 : f.Value().AsInt64();
}

void TF_BancoDetalhe::FormCreate(rtl::Component* Sender) {
  TF_DetailGrid5::FormCreate(Sender);
  // The result is not kept: the buttons use F_BancoConfigBoleto, and FormDestroy frees the dialog
  // through it.
  ui::CreateForm<TF_BancoConfigBoleto>(this, *this);
  BotoesDaGrade.Liga(*DS_Config_Boleto, {B_Modifica, B_Exclui, Modifica1, Exclui1});
}

void TF_BancoDetalhe::FormShow(rtl::Component* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  AbreConfigBoleto(CodigoBanco());
  PageControl1->SetActivePage(TabSheet1);
}

void TF_BancoDetalhe::FormDestroy(rtl::Component*) {
  if (F_BancoConfigBoleto) F_BancoConfigBoleto->Free();
}

// The query is closed before its parameter changes, so that Open runs it again for the new code.
// The code is remembered first because ReabreConfigBoleto has nothing else to go by.
void TF_BancoDetalhe::AbreConfigBoleto(int64_t banco) {
  bancoDaGrade_ = banco;
  Q_Config_Boleto->Close();
  Q_Config_Boleto->ParamByName("CODIGO_BANCO").SetValue(rtl::Variant(static_cast<double>(banco)));
  Q_Config_Boleto->Open();
}

// CodigoBanco() would not do here: it reads the row being edited, which may already hold a number
// that is typed but not yet saved.
void TF_BancoDetalhe::ReabreConfigBoleto() { AbreConfigBoleto(bancoDaGrade_); }

// Returns at once when the bank is in browse, leaving the grid as it is. Example: a new bank
// without a number opens the grid on 0; the user types 12 and presses add, Grava stores the bank,
// CodigoBanco() gives 12, and since 12 differs from 0 the grid is opened again on 12. An exception
// from Grava passes to the button's handler, so the sub-window does not open.
void TF_BancoDetalhe::GravaBancoAntesDeSubJanela() {
  data::Query* t = banco_.MainTable;
  if (!t || (t->State() != data::DataSetState::Edit && t->State() != data::DataSetState::Insert)) return;
  Grava();
  t->Edit();
  // A bank stored just now (or under a new number) shows its own rows, not those of the number
  // the grid was opened with.
  if (CodigoBanco() != bancoDaGrade_) AbreConfigBoleto(CodigoBanco());
}

// Refills the account name from the account number. The search is limited to accounts whose agency
// belongs to this bank, since another bank may use the same number.
void TF_BancoDetalhe::DBEdit4Exit(rtl::Component*) {
  data::Query& t = *banco_.MainTable;
  if (!t.Active()) return;
  const std::string numero = rtl::Trim(t.FieldByName("NUMERO_CONTA").AsString());
  rtl::Variant nome;
  if (!numero.empty())
    nome = frame::RetornaValorCampo(
        "VELOR_FIN.CONTA_CORRENTE", "NOME", "NUMERO_CONTA",
        "SEQUENCIAL_AGENCIA IN (SELECT SEQUENCIAL_AGENCIA FROM VELOR_FIN.AGENCIA WHERE CODIGO_BANCO = " +
            std::to_string(CodigoBanco()) + ")",
        rtl::Variant(numero));
  // A field can be written only in edit or insert, so a bank in browse is put into edit. A blank
  // number and one that is not found both leave nome null, and then the old name is cleared
  // instead of staying beside the wrong number.
  if (t.State() != data::DataSetState::Edit && t.State() != data::DataSetState::Insert) t.Edit();
  if (nome.IsNull()) t.FieldByName("NOME_CONTA_CORRENTE").Clear();
  else t.FieldByName("NOME_CONTA_CORRENTE").SetValue(nome);
}

// F3 presses the button itself, so keyboard and mouse share the same search.
void TF_BancoDetalhe::DBEdit4KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) b_conta->Click();
}

void TF_BancoDetalhe::b_contaClick(rtl::Component*) {
  DBEdit4->SetFocus();
  const rtl::Variant numero = frame::F_PesquisaGlobal5->Open(
      "SELECT C.NOME \"Conta Corrente\", C.NUMERO_CONTA \"Número Conta\"\r\n"
      "  FROM VELOR_FIN.CONTA_CORRENTE C\r\n"
      "  JOIN VELOR_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\r\n"
      " WHERE A.CODIGO_BANCO = " + std::to_string(CodigoBanco()),
      2, 1, 1, forms::pgWordSearch, "");
  // Without a chosen account the row is not touched and does not enter edit.
  if (numero.IsNull()) return;
  data::Query& t = *banco_.MainTable;
  if (t.State() != data::DataSetState::Edit && t.State() != data::DataSetState::Insert) t.Edit();
  ui::WriteEntry(t.FieldByName("NUMERO_CONTA"), numero);
  // The number went straight into the field, so the name lookup is run here instead of waiting for
  // the user to leave the edit.
  DBEdit4Exit(DBEdit4);
}

void TF_BancoDetalhe::B_AdicionaClick(rtl::Component*) {
  GravaBancoAntesDeSubJanela();
  F_BancoConfigBoleto->NovoRegistro(*Q_Config_Boleto);
}

void TF_BancoDetalhe::B_ModificaClick(rtl::Component*) {
  GravaBancoAntesDeSubJanela();
  // Tested after the save, because the save may have reopened the grid on another bank number with
  // other rows.
  if (Q_Config_Boleto->IsEmpty()) return;
  F_BancoConfigBoleto->AlteraRegistro(*Q_Config_Boleto);
}

void TF_BancoDetalhe::B_ExcluiClick(rtl::Component*) {
  GravaBancoAntesDeSubJanela();
  if (Q_Config_Boleto->IsEmpty()) return;
  F_BancoConfigBoleto->ExcluiRegistro(*Q_Config_Boleto, true, 0);
}

void TF_BancoDetalhe::B_CopiaClick(rtl::Component*) {
  data::Query& t = *banco_.MainTable;
  // CodigoBanco() checks for a closed table itself; the name needs its own check, as a closed
  // table has no row to read it from.
  MostraELibera<TF_BancoCopiaConfigBoleto>(this, CodigoBanco(), t.Active() ? t.FieldByName("NOME").AsString() : "");
}

void TF_BancoDetalhe::B_ChequeClick(rtl::Component*) {
  GravaBancoAntesDeSubJanela();
  MostraELibera<TF_BancoDetalheCheque>(this, banco_.DS_MainTable);
}

void TF_BancoDetalhe::B_BoletoClick(rtl::Component*) {
  GravaBancoAntesDeSubJanela();
  MostraELibera<TF_BancoNomeProcedureBoleto>(this, banco_);
}

void TF_BancoDetalhe::DBGrid1TitleClick(ui::DBGridColumn& Column) { CliqueTitulo(Column); }

// Gives a new layout row its key from the sequence, kind 0 and the bank's current code. ORDEM is
// one more than the highest in the whole table, not just this bank's: with 41 as the highest, the
// row gets 42. On an empty table max gives null, null + 1 stays null, and the row gets 0.
void TF_BancoDetalhe::Q_Config_BoletoAfterInsert(data::DataSet& DataSet) {
  DataSet.FieldByName("SEQUENCIAL_CONFIG_BOLETO")
      .SetValue(rtl::Variant(frame::RetornaSequencial("VELOR_FIN.SQ_CONFIG_BOLETO")));
  DataSet.FieldByName("TIPO").SetValue(rtl::Variant(0));
  data::CopyEntry(DataSet.FieldByName("CODIGO_BANCO"), rtl::Variant(static_cast<double>(CodigoBanco())));
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SetSQL("Select max(ordem) + 1 ordem from Velor_Fin.Config_Boleto");
  q->Open();
  const data::Field& ordem = q->FieldByName("ORDEM");
  data::CopyEntry(DataSet.FieldByName("ORDEM"), rtl::Variant(ordem.IsNull() ? 0.0 : ordem.AsFloat()));
}

// A row whose field name is not a column of the title is refused: the readers take the name as
// the column their characters go to. So is a row whose piece is not whole inside the code of its
// kind: the column would round a fraction, a piece before the first position would be cut shorter,
// and one past the code would make every code of the bank too short for it.
void TF_BancoDetalhe::Q_Config_BoletoBeforePost(data::DataSet& DataSet) {
  if (!NomeDaColuna(DataSet.FieldByName("NOME_CAMPO").AsString(), ColunasTituloPagar())) {
    // The dialog only shows the reason and may be absent; the EAbort below it is what stops the
    // post, with or without the dialog.
    if (F_BancoConfigBoleto) F_BancoConfigBoleto->RecusaNomeCampo();
    throw rtl::EAbort();
  }
  // Reads the number as a double so that a typed 3.5 still shows its fraction to the check, and
  // keeps an empty field apart from a typed 0.
  auto digitado = [&](const char* campo) -> std::optional<double> {
    const data::Field& f = DataSet.FieldByName(campo);
    if (f.IsNull()) return std::nullopt;
    return f.AsFloat();
  };
  const data::Field& tipo = DataSet.FieldByName("TIPO");
  // The check gets both the row as the layout reader sees it and the raw numbers as typed. An
  // empty TIPO counts as kind 0, the same value a new row starts with.
  if (const auto recusa = RecusaDoPedacoDigitado(LeLinhaConfigBoleto(DataSet), {digitado("POSICAO"), digitado("TAMANHO")},
                                                 tipo.IsNull() ? 0 : tipo.Value().AsInt64())) {
    if (F_BancoConfigBoleto) F_BancoConfigBoleto->RecusaPosicao(recusa->mensagem, recusa->caixa);
    throw rtl::EAbort();
  }
}

}  // namespace bank
