// The title's cost split: the page's buttons, a new line's amount, the rules a line passes before it
// is posted or deleted, the totals and their check, the split's regeneration from the incoming
// invoice, and the lines an apportionment table adds. Lines are edited in F_Titulo_Pagar_Detalhe_Custo.

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "forms/C_PesquisaGlobal5.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/data/FieldCaptions.h"

namespace payables {

namespace {

using frame::Consulta;

using frame::Numero;
// Whole-day number of a date field, 0 when null. Dropping the time makes differences count
// calendar days: issued on the 1st at 17:00 and due on the 10th at 08:00 gives 9, not 8.6.
double Dia(const data::Field& f) { return f.IsNull() ? 0 : std::floor(static_cast<double>(f.AsDateTime())); }

using frame::Recusa;

// Runs a counting query and returns the first column of its first row. Parameters are typed Float
// before the value is set, so a null one still binds as a number. Callers only compare the result
// with zero, so joins that count a match twice do no harm.
double Conta(const std::string& sql, std::initializer_list<std::pair<const char*, rtl::Variant>> parametros) {
  auto q = Consulta(sql);
  for (const auto& [nome, valor] : parametros) {
    q->ParamByName(nome).SetDataType(data::FieldType::Float);
    q->ParamByName(nome).SetValue(valor);
  }
  q->Open();
  return q->IsEmpty() ? 0 : Numero(*q->Fields(0));
}

// Separate chart: the user reaches a commitment through the cost objects assigned to the employee
// whose USERNAME is the connected database user (USER), within the title's company.
constexpr const char* kEmpenhoDoUsuario =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
    " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
    " INNER JOIN VELOR_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
    " INNER JOIN VELOR_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO\n"
    " WHERE FU.USERNAME = USER AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO";
// Unified chart: the line's CODIGO_EMPENHO is bound against the account number C.CONTA. Because of
// the left joins, an active object of the user that is linked to no account has a null CONTA and
// counts for whatever account is asked.
constexpr const char* kContaDoUsuario =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.OBJETO_CUSTO O\n"
    " INNER JOIN VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
    " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
    "  LEFT JOIN VELOR_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
    "  LEFT JOIN VELOR_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL\n"
    " WHERE FU.USERNAME = USER AND O.ATIVO = 1 AND (C.CONTA IS NULL OR C.CONTA = :CODIGO_EMPENHO)";
// The same path as kEmpenhoDoUsuario, narrowed to the line's own object: it must be the user's and
// be registered with this commitment in this company.
constexpr const char* kObjetoDoUsuario =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
    " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
    " INNER JOIN VELOR_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
    " WHERE FU.USERNAME = USER AND OCF.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\n"
    "   AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA";
// kContaDoUsuario narrowed to one object. An object linked to no account passes here for whichever
// account the line has; one linked to other accounts only does not.
constexpr const char* kObjetoDaConta =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.OBJETO_CUSTO O\n"
    " INNER JOIN VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
    " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
    "  LEFT JOIN VELOR_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
    "  LEFT JOIN VELOR_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL\n"
    " WHERE FU.USERNAME = USER AND O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\n"
    "   AND (C.CONTA IS NULL OR C.CONTA = :CODIGO_EMPENHO)";
// Looks at the registration alone, without the user: the pair must exist for the company and the
// commitment must be active with TIPO_EMPENHO_FINANCEIRO 1.
constexpr const char* kEmpenhoDoObjeto =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.EMPENHO_CONTA EC\n"
    " INNER JOIN VELOR_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO\n"
    " WHERE EC.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND EC.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1";
// Inner joins here, so an object linked to no account counts zero, although kObjetoDaConta accepts
// it. The two must not be merged.
constexpr const char* kContaDoObjeto =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
    " INNER JOIN VELOR_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL\n"
    " WHERE X.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO AND C.CONTA = :CODIGO_EMPENHO";
constexpr const char* kGrupoDespesa =
    "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_GER.EMPENHO E\n"
    " INNER JOIN VELOR_GER.GRUPO_EMPENHO G ON G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO\n"
    " WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO AND G.TIPO IN ('D', 'I')";
// Matches the account by CODIGO_CONTA_CONTABIL, not by the number in CONTA that the queries above
// use. A null object equals nothing in SQL, so a line without one counts zero.
constexpr const char* kObjetoAtivoDaConta =
    "SELECT /*PRG #1754*/ COUNT(*) FROM VELOR_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
    " INNER JOIN VELOR_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO\n"
    " WHERE X.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL AND X.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\n"
    "   AND O.ATIVO = 1";
// The account must belong to the title's company or to the one FILIAL gives as its
// CODIGO_EMPRESA_MATRIZ, and have no child accounts, so a summary account is not charged.
constexpr const char* kContaVisivel =
    "SELECT /*PRG #1754*/ COUNT(*) FROM VELOR_GER.EMPENHO E\n"
    " INNER JOIN VELOR_GER.GRUPO_EMPENHO G ON G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO\n"
    " INNER JOIN VELOR_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO\n"
    " WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
    "   AND G.TIPO IN ('D', 'I')\n"
    "   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_MATRIZ FROM VELOR_FIS.FILIAL F\n"
    "                                 WHERE F.CODIGO_EMPRESA = :CODIGO_EMPRESA))\n"
    "   AND VELOR_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0";

// A package call with the commit its caller wrote after it. Inside a transaction another save still
// owns, the commit is left to that save: committing there would end its work half done.
void ExecutaComCommit(const std::string& chamada, data::Query& dono,
                      const std::function<void(data::Query&)>& parametros) {
  // A query without an update database counts as outside a transaction, and its block then carries
  // its own commit.
  data::Database* db = dono.UpdateDatabase();
  const bool dentroDeGravacao = db && db->InTransaction();
  // The call must bring its own semicolon. Outside a transaction the block reads "begin call;
  // commit; end;", inside one "begin call; end;".
  auto b = Consulta(" begin     " + chamada + (dentroDeGravacao ? "" : "   commit; ") + " end;      ");
  parametros(*b);
  b->ExecSQL();
}

// The digits an apportionment table's number may have.
constexpr int kDigitosTabela = 15;

// The attribute holds only while Recusa leaves by exception; DescreveTabelaRateio relies on it and
// would otherwise go on with number 0.
[[noreturn]] void TabelaInvalida(const std::string& texto) {
  Recusa("Tabela de Rateio inválida: \"" + rtl::Trim(texto) + "\". Informe o número da tabela.",
         ui::MsgDlgType::Warning);
}

// Whether applying a table saves the title first: a new title, a changed value, or an unsettled
// title being edited. The package reads the stored title.
bool GravaAntesDaTabela(data::DataSetState estado, bool valorMudou, bool baixado) {
  // A settled title in edit whose value is unchanged is the editing case that goes on without a
  // save.
  return estado == data::DataSetState::Insert || valorMudou || (estado == data::DataSetState::Edit && !baixado);
}

// The date a date box holds as it reads it: none when empty, else a date, or a refusal naming the box.
rtl::Variant DataDaCaixa(const ui::CustomEdit& caixa) {
  // An empty box becomes null, not date zero, so the package gets no due date instead of a false
  // one.
  const std::string texto = ui::ReadBox(caixa);
  if (texto.empty()) return rtl::Variant::Null();
  rtl::TDateTime data = 0;
  if (!rtl::TryStrToDate(texto, data)) rtl::RaiseConversion(rtl::Conversion::Date, texto, ui::CaptionOfControl(caixa));
  return rtl::Variant::FromDate(data);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The apportionment table
// ---------------------------------------------------------------------------------------------

// The table's number reads as every whole-number box reads it ("1.000" is a thousand); the page keeps its
// own words for a text that is no table's number.
void TF_Titulo_Pagar_Detalhe::NomeiaTabelaRateio() { ui::NameEntry(*Edit2, data::EntryMark::Code, kDigitosTabela); }

// Picks a table by search. Closing the search without a choice leaves the number and its
// description as they were.
void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(rtl::Component*) {
  if (Edit2->CanFocus()) Edit2->SetFocus();
  if (!frame::F_PesquisaGlobal5) return;
  const rtl::Variant v = frame::F_PesquisaGlobal5->Open(
      "SELECT /*PRG #4044*/ t.id_tabela_rateio \"Tabela\", t.descricao \"Descrição\"\n"
      "  FROM VELOR_GER.TABELA_RATEIO t",
      1, 2, 1, forms::pgWordSearch, "");
  if (v.IsNullOrEmpty()) return;
  Edit2->SetText(rtl::VarToStr(v));
  // The exit handler is called by hand because the focus stays in the box after the text is set,
  // and the description must follow the new number at once.
  Edit2Exit(Edit2);
}

// Reads the table's number, shows its description and returns the number. The caption is cleared
// first, so a refused text or a zero never stands beside the description of the table named
// before.
double TF_Titulo_Pagar_Detalhe::DescreveTabelaRateio() {
  Label44->SetCaption("");
  double numero = 0;
  try {
    numero = static_cast<double>(ui::ReadWholeBox(*Edit2));
  } catch (const rtl::EConvertError&) {
    // The refusal quotes the text as typed, since there is no number to show.
    TabelaInvalida(Edit2->Text());
  }
  if (numero == 0) return numero;
  const rtl::Variant descricao =
      frame::RetornaValorCampo("VELOR_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", "", rtl::Variant(numero));
  Label44->SetCaption(rtl::VarToStr(descricao));
  return numero;
}

void TF_Titulo_Pagar_Detalhe::Edit2Exit(rtl::Component*) { DescreveTabelaRateio(); }

void TF_Titulo_Pagar_Detalhe::Edit2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, SpeedButton4);
}

// Adds the lines of the chosen table. The title is saved before the box is looked at and before
// the question, so answering no adds no lines but leaves the title saved.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(rtl::Component*) {
  if (ModoVisualizacao()) return;
  data::Query& m = *MainTable;
  if (GravaAntesDaTabela(m.State(), ValorMudou(), !m.FieldByName("DATA_BAIXA").IsNull())) {
    Grava();
    PoeEmEdicao();
  }
  if (rtl::Trim(Edit2->Text()).empty()) return;
  // The button takes no focus, so the edit may not have been left: the question names the table
  // that is applied.
  const double numero = DescreveTabelaRateio();
  if (ui::MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label44->Caption() + "?",
                     ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
    return;
  // The package reads the stored title by its key and writes the lines itself, which is why only
  // the two keys are passed.
  ExecutaComCommit("   velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio, "
                   ":p_sequencial_titulo_pagar); ",
                   m, [&](data::Query& b) {
                     b.ParamByName("p_id_tabela_rateio").SetAsFloat(numero);
                     b.ParamByName("p_sequencial_titulo_pagar").SetValue(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
                   });
  // The lines were inserted by the package, behind the dataset, and appear only when it is
  // reopened.
  ReabreComChave(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR");
}

// ---------------------------------------------------------------------------------------------
// The page's buttons
// ---------------------------------------------------------------------------------------------

bool TF_Titulo_Pagar_Detalhe::ValorMudou() {
  // Compares the stored value with the one in the dataset, both rounded to two places, so 100.004
  // against a stored 100.00 is no change. A title with no stored row counts as changed, which
  // makes the callers save it.
  auto q = Consulta("SELECT /*PRG #4044*/ VALOR FROM VELOR_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE");
  q->ParamByName("CHAVE").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  return q->IsEmpty() || Arredonda(2, Numero(*q->Fields(0))) != Arredonda(2, Numero(MainTable->FieldByName("VALOR")));
}

// Second half of a handshake: the buttons clear the flag, posting a line sets it, and this
// consumes it after the dialog has returned. A cancelled dialog posts nothing, so nothing is
// regenerated. The flag falls before the work starts, so an exception in the regeneration does not
// leave it set.
void TF_Titulo_Pagar_Detalhe::RegeneraSeLinhaGravada() {
  if (!regenerarCusto_) return;
  regenerarCusto_ = false;
  GeraCustoDaNota();
}

// The permission check takes 0 for adding, 1 for changing and 2 for deleting. The title is saved
// before the dialog opens, so the new line points to a title that is already stored.
void TF_Titulo_Pagar_Detalhe::b_adicionaClick(rtl::Component*) {
  if (ModoVisualizacao()) return;
  VerificaPermissaoDistribuicao(0);
  try {
    if (Editando() || ValorMudou()) {
      Gravar(*MainTable);
      PoeEmEdicao();
      regenerarCusto_ = false;
      F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(*Q_Custo_Titulo_Pagar);
      RegeneraSeLinhaGravada();
    }
  } catch (...) {
    // A line may have been posted and the save then failed; its request for a regeneration is
    // dropped with it. The page returns to editing and the same exception goes on to the caller.
    regenerarCusto_ = false;
    PoeEmEdicao();
    desabilita_origem_avulso();
    throw;
  }
  PoeEmEdicao();
  desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(rtl::Component*) {
  if (ModoVisualizacao()) return;
  VerificaPermissaoDistribuicao(1);
  // The button's enabled state is tested here as well, so the rule holds if the handler is reached
  // by another route than the button.
  if (!b_modifica->IsEffectivelyEnabled() || Q_Custo_Titulo_Pagar->IsEmpty()) return;
  // A title that is already stored with the same value is not saved again here; only a new or
  // revalued one is, before its line changes.
  if (MainTable->State() == data::DataSetState::Insert || ValorMudou()) {
    Gravar(*MainTable);
    Q_Custo_Titulo_Pagar->Edit();
  }
  // Cleared just before the dialog, so that only a post made in it can ask for the regeneration.
  regenerarCusto_ = false;
  F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(*Q_Custo_Titulo_Pagar);
  RegeneraSeLinhaGravada();
}

// Deletes the current line, then warns of what is left to distribute. The deletion does not ask
// for a regeneration of the split.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(rtl::Component*) {
  if (ModoVisualizacao()) return;
  VerificaPermissaoDistribuicao(2);
  if (Q_Custo_Titulo_Pagar->IsEmpty()) return;
  F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
  ReabreComChave(*Q_Total_Custo, "SEQUENCIAL_TITULO_PAGAR");
  // In approval without the right to alter the split, the user could not act on the warning, so
  // none is shown.
  if (aprovacao && !altera_distribuicao) return;
  auto falta = [](double valor) {
    ui::MessageDlg("Atenção! Faltam " + rtl::FormatFloat("##,###,##0.00", valor) +
                       " a serem distribuídos na apuração dos custos!!!",
                   ui::MsgDlgType::Warning, ui::mbOK);
  };
  // With lines left the totals row gives the remainder: a title of 1,000.00 with lines of 600.00
  // and 400.00 warns of 400.00 once the second is deleted. When the last line goes the totals are
  // empty and the whole title value is missing. A remainder of zero or less gives no warning.
  if (!Q_Total_Custo->IsEmpty()) {
    const double aDistribuir = Numero(Q_Total_Custo->FieldByName("A_DISTRIBUIR"));
    if (aDistribuir > 0) falta(aDistribuir);
  } else {
    falta(Numero(MainTable->FieldByName("VALOR")));
  }
}

// ---------------------------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterOpen(data::DataSet& linhas) {
  linhas.FieldByName("VALOR").SetDisplayFormat("##,###,##0.00");
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterScroll(data::DataSet&) {
  // The event can come while the title is closed or not yet created; its key is needed to reopen
  // the totals.
  if (MainTable && MainTable->Active()) ReabreComChave(*Q_Total_Custo, "SEQUENCIAL_TITULO_PAGAR");
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(data::DataSet& l) {
  // The key is given at insertion, not at posting, so ValidaValorDaLinha can already tell this
  // line from the stored ones.
  l.FieldByName("ID_CUSTO_TITULO_PAGAR").SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_CUSTO_TITULO_PAGAR"));
  l.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  // The totals are reread before the amount is proposed, so the proposal rests on the lines now
  // stored.
  ReabreComChave(*Q_Total_Custo, "SEQUENCIAL_TITULO_PAGAR");
  // Proposes what remains: for a title of 1,000.00 with 600.00 stored it offers 400.00, and the
  // full 1,000.00 when there are no lines yet.
  data::CopyEntry(l.FieldByName("VALOR"), Q_Total_Custo->IsEmpty()
                                              ? MainTable->FieldByName("VALOR").Value()
                                              : Q_Total_Custo->FieldByName("A_DISTRIBUIR").Value());
}

// Formats the totals with the title's own mask and points the labels of both the page and the line
// dialog at them. It runs at each opening because the totals may gain or lose their only source of
// values, the stored lines.
void TF_Titulo_Pagar_Detalhe::Q_Total_CustoAfterOpen(data::DataSet& totais) {
  const std::string mascara = MainTable && MainTable->Active() && MainTable->FindField("MASCARA")
                                  ? MainTable->FieldByName("MASCARA").AsString()
                                  : std::string();
  for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"}) totais.FieldByName(c).SetDisplayFormat(mascara);
  // Without stored lines the whole value is still to distribute.
  const bool semTotais = totais.IsEmpty();
  for (ui::DBText* t : {DBText37, F_Titulo_Pagar_Detalhe_Custo ? F_Titulo_Pagar_Detalhe_Custo->DBText12 : nullptr}) {
    // The dialog may not exist yet; the page's label is then the only one to set.
    if (!t) continue;
    t->SetDataSource(semTotais ? fonte_ : DS_Total_Custo);
    t->SetDataField(semTotais ? "VALOR" : "A_DISTRIBUIR");
  }
  // Nothing distributed yet is an amount too, shown as the others are.
  for (ui::DBText* t : {DBText36, F_Titulo_Pagar_Detalhe_Custo ? F_Titulo_Pagar_Detalhe_Custo->DBText13 : nullptr}) {
    if (!t) continue;
    // With no totals row the label is detached from its source first, then given a fixed zero, in
    // the title's mask or in the default one when the mask is empty.
    t->SetDataSource(semTotais ? nullptr : DS_Total_Custo);
    if (semTotais) t->SetText(rtl::FormatFloat(mascara.empty() ? "##,###,##0.00" : mascara, 0));
  }
}

// Whether the title's split belongs to its incoming invoice (entered from a configured date on).
bool TF_Titulo_Pagar_Detalhe::CustoDaNota() {
  data::DataSet& m = *MainTable;
  // Cheap tests on the title come first; the configuration and the invoice are read only for a
  // title of origin M that names an invoice.
  if (m.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull() || m.FieldByName("ORIGEM").AsString() != "M") return false;
  const rtl::Variant desde = frame::RetornaValorConfig("Data_Sistema_Custo_NE");
  // Without a configured date the rule is off and the title's split may be edited freely as far as
  // the invoice is concerned.
  if (desde.IsNullOrEmpty()) return false;
  // Both dates are truncated to the day, so an invoice entered at 15:30 on the configured day
  // already counts.
  auto q = Consulta(
      "SELECT /*PRG #1754*/ COUNT(*) FROM VELOR_MAT.NOTA_ENTRADA N\n"
      " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND N.ORIGEM = 'M'\n"
      "   AND TRUNC(N.DATA_ENTRADA) >= TRUNC(:DATA)");
  q->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(m.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  q->ParamByName("DATA").SetDataType(data::FieldType::DateTime);
  q->ParamByName("DATA").SetValue(desde);
  q->Open();
  return Numero(*q->Fields(0)) > 0;
}

// Shared by the deletion check and by step 7 of the posting check.
constexpr const char* kCustoDaNota =
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
    "necessário ajustar a Distribuição Financeira da Nota!";

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(data::DataSet&) {
  if (CustoDaNota()) Recusa(kCustoDaNota, ui::MsgDlgType::Error);
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(data::DataSet&) {
  // Decided now, as the split stands before this line; done once the dialog's save has committed the
  // line (RegeneraSeLinhaGravada), so that the package's commit and the reopening never cut the save.
  regenerarCusto_ = DeveGerarCusto();
}

// A line of no amount, or lines beyond the title's value, would charge the commitments what the title
// does not pay, and the title would then save with them.
void TF_Titulo_Pagar_Detalhe::ValidaValorDaLinha(data::DataSet& l) {
  // Refuses with the focus on the dialog's amount box, or on no control when the dialog does not
  // exist.
  auto recusa = [](const char* texto) {
    TF_Titulo_Pagar_Detalhe_Custo* c = F_Titulo_Pagar_Detalhe_Custo.get();
    Recusa(texto, ui::MsgDlgType::Warning, c ? c->DBEdit1 : nullptr);
  };
  const data::Field& valor = l.FieldByName("VALOR");
  // Null, zero and negative amounts are all refused, before the database is asked.
  if (valor.IsNull() || valor.AsCurrency() <= rtl::Currency()) recusa(kMsgValorDistribuicao);
  // The line's own stored amount is left out, or an edit would count twice. With a title of
  // 1,000.00 and lines of 600.00 and 400.00, changing the second to 350.00 gives 950.00 and
  // passes; 450.00 gives 1,050.00 and is refused. NVL is needed because a comparison with a null
  // key would exclude every row.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ NVL(SUM(C.VALOR), 0) FROM VELOR_FIN.CUSTO_TITULO_PAGAR C\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      "   AND C.ID_CUSTO_TITULO_PAGAR <> NVL(:ID_CUSTO_TITULO_PAGAR, -1)");
  q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->ParamByName("ID_CUSTO_TITULO_PAGAR").SetDataType(data::FieldType::Float);
  q->ParamByName("ID_CUSTO_TITULO_PAGAR").SetValue(l.FieldByName("ID_CUSTO_TITULO_PAGAR").Value());
  q->Open();
  const data::Field& titulo = MainTable->FieldByName("VALOR");
  // Added as Currency rather than double, so cents carry no binary error and lines that add up
  // exactly to the title pass the strict comparison below. A null title value counts as zero.
  const rtl::Currency total = q->Fields(0)->AsCurrency() + valor.AsCurrency();
  if (total > (titulo.IsNull() ? rtl::Currency() : titulo.AsCurrency())) recusa(kMsgDistribuicaoAcimaDoTitulo);
}

// The rules run in order and the first refusal stops the posting. The order matters at the end:
// step 6 may clear the object that step 7 compares, and the history's id is filled last.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(data::DataSet& l) {
  data::DataSet& m = *MainTable;
  const rtl::Variant empresa = m.FieldByName("CODIGO_EMPRESA").Value();
  const rtl::Variant empenho = l.FieldByName("CODIGO_EMPENHO").Value();
  const bool temObjeto = !l.FieldByName("CODIGO_OBJETO_CUSTO").IsNull();
  // A line without object is looked up as object 0, so that the queries compare with a number
  // rather than with null.
  const rtl::Variant objeto = temObjeto ? l.FieldByName("CODIGO_OBJETO_CUSTO").Value() : rtl::Variant(0);
  const bool unificado = plano_contas_unificado == 1;
  TF_Titulo_Pagar_Detalhe_Custo* dialogo = F_Titulo_Pagar_Detalhe_Custo.get();
  // True when the dialog's account query is open with POSSUI_OBJETO_CUSTO above 1. Under the
  // unified chart steps 1 to 3 refuse only if this holds as well, so without the dialog they let
  // the line through. It reads the account the query holds at that moment; step 6 reloads it for
  // the line.
  auto variosObjetos = [&] {
    return dialogo && dialogo->Q_ContaContabil->Active() && !dialogo->Q_ContaContabil->IsEmpty() &&
           Numero(dialogo->Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")) > 1;
  };
  // Asks the database anew at each call, with the query that fits the chart in use.
  auto objetoPermitido = [&] {
    return unificado ? Conta(kObjetoDaConta, {{"CODIGO_OBJETO_CUSTO", objeto}, {"CODIGO_EMPENHO", empenho}}) > 0
                     : Conta(kObjetoDoUsuario,
                             {{"CODIGO_OBJETO_CUSTO", objeto}, {"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}}) > 0;
  };
  ValidaValorDaLinha(l);
  // 1. What the user may charge.
  if (frame::RetornaValorConfig("calculo_faturamento").AsString() != "METODO_C") {
    // With METODO_C this step is skipped, but step 3 still checks the object for the user.
    if (unificado) {
      if (Conta(kContaDoUsuario, {{"CODIGO_EMPENHO", empenho}}) == 0 && variosObjetos())
        Recusa("Conta Contábil Inexistente ou não permitida para o usuário!", ui::MsgDlgType::Warning);
    } else if (Conta(kEmpenhoDoUsuario, {{"CODIGO_EMPRESA", empresa}, {"CODIGO_EMPENHO", empenho}}) == 0) {
      Recusa("Empenho Inexistente ou não permitido para o usuário!", ui::MsgDlgType::Warning);
    }
    if (temObjeto && !objetoPermitido()) {
      if (unificado && variosObjetos())
        Recusa("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique "
               "no Plano de Contas Unificado, aba Objeto Custo!",
               ui::MsgDlgType::Warning);
      if (!unificado) Recusa("Objeto Custo Inexistente ou não permitido para o usuário!", ui::MsgDlgType::Warning);
    }
  }
  // 2. Commitment and object registered together.
  if (unificado) {
    // This check does not depend on temObjeto: a line without object goes in as object 0 and needs
    // a registration like the others.
    if (Conta(kContaDoObjeto, {{"CODIGO_OBJETO_CUSTO", objeto}, {"CODIGO_EMPENHO", empenho}}) == 0 && variosObjetos())
      Recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!", ui::MsgDlgType::Warning);
  } else if (Conta(kEmpenhoDoObjeto,
                   {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_OBJETO_CUSTO", objeto}}) == 0) {
    Recusa("Empenho não cadastrado ou não permitido para o objeto de custo!", ui::MsgDlgType::Warning);
  }
  // 3. The object again, whatever the billing method.
  if (temObjeto && !objetoPermitido() && (!unificado || variosObjetos()))
    Recusa("Objeto Custo não cadastrado ou não permitido para o usuário!", ui::MsgDlgType::Warning);
  // 4. Only expense and non-operating commitments.
  if (Conta(kGrupoDespesa, {{"CODIGO_EMPENHO", empenho}}) == 0)
    Recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
           ui::MsgDlgType::Error);
  // 5. The minimum due period.
  {
    // The company's general minimum applies first and is zero for a settled title; a minimum kept
    // for the commitment then replaces it.
    double minimo = 0;
    double dias = 0;
    auto q = Consulta(
        "SELECT /*PRG #4044*/ DIAS_MINIMO_VENCIMENTO FROM VELOR_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("CODIGO_EMPRESA").SetValue(m.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    q->Open();
    if (!q->IsEmpty()) {
      // Days from issue to due date, counted on whole days.
      dias = Dia(m.FieldByName("DATA_VENCIMENTO")) - Dia(m.FieldByName("DATA_EMISSAO"));
      minimo = m.FieldByName("DATA_BAIXA").IsNull() ? Numero(*q->Fields(0)) : 0;
    }
    auto e = Consulta(
        "SELECT /*PRG #4044*/ MIN(E.DIAS_MINIMO_VENCIMENTO) FROM VELOR_FIN.PARAMETROS_EMPENHO E\n"
        " INNER JOIN VELOR_FIN.PARAMETROS P ON P.ID_PARAMETRO = E.ID_PARAMETRO\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO");
    e->ParamByName("CODIGO_EMPRESA").SetValue(empresa);
    e->ParamByName("CODIGO_EMPENHO").SetValue(empenho);
    e->Open();
    // MIN over no rows still returns one row, holding null, hence the null test besides IsEmpty.
    // With a general minimum of 15, a commitment minimum of 7 lets a title due in 10 days pass,
    // and a commitment minimum of 0 lifts the rule; a negative one is ignored.
    if (!e->IsEmpty() && !e->Fields(0)->IsNull() && Numero(*e->Fields(0)) >= 0) minimo = Numero(*e->Fields(0));
    // The release is looked up only when the period is too short, and a result of 0 means there is
    // none. A period equal to the minimum passes.
    if (minimo > 0 && dias < minimo &&
        frame::RetornaLiberacaoVencimentoPagar(Numero(m.FieldByName("CODIGO_EMPRESA")),
                                               Numero(m.FieldByName("CODIGO_FORNECEDOR")),
                                               m.FieldByName("NUMERO_TITULO").AsString(),
                                               rtl::AnsiUpperCase(rtl::Trim(frame::RetornaUsuario())),
                                               m.FieldByName("DATA_VENCIMENTO").AsDateTime()) == 0)
      Recusa("O prazo de vencimento deve ser maior que " + std::to_string(static_cast<long long>(minimo)) + " dias!",
             ui::MsgDlgType::Information);
  }
  // 6. The unified chart's account.
  if (dialogo && dialogo->plano_contas_unificado == 1) {
    // Loads the account of this line before its fields are read. The call may also change the
    // line's object, so the object is read from the field again below instead of from the copy
    // taken at the top.
    dialogo->verifica_conta_contabil(Numero(l.FieldByName("CODIGO_EMPENHO")));
    data::Query& c = *dialogo->Q_ContaContabil;
    const bool temConta = !c.IsEmpty();
    // An account that has objects accepts only an active one linked to it; a line left without
    // object counts zero and is refused too.
    if (temConta && Numero(c.FieldByName("POSSUI_OBJETO_CUSTO")) >= 1 &&
        Conta(kObjetoAtivoDaConta, {{"CODIGO_CONTA_CONTABIL", c.FieldByName("CODIGO_CONTA_CONTABIL").Value()},
                                    {"CODIGO_OBJETO_CUSTO", l.FieldByName("CODIGO_OBJETO_CUSTO").Value()}}) == 0)
      Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
             ui::MsgDlgType::Error);
    // Cleared only after the check above, which must see the object as it was entered. An account
    // with POSSUI_CENTRO_CUSTO 0 keeps no object on the line.
    if (!temConta || Numero(c.FieldByName("POSSUI_CENTRO_CUSTO")) == 0) l.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
    if (!l.FieldByName("CODIGO_EMPENHO").IsNull() &&
        Conta(kContaVisivel, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}}) == 0)
      Recusa("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de "
             "Plano de Contas! ",
             ui::MsgDlgType::Error);
  }
  // 7. A split that belongs to the incoming invoice: only amounts and notes change here.
  if (CustoDaNota()) {
    // Compared as text, so old and new values need not hold the same variant type.
    auto mudou = [&](const char* c) {
      return rtl::VarToStr(l.FieldByName(c).OldValue()) != rtl::VarToStr(l.FieldByName(c).Value());
    };
    // The object is compared as step 6 left it, so clearing it there counts as a change.
    if (l.State() == data::DataSetState::Insert || mudou("CODIGO_EMPENHO") || mudou("CODIGO_OBJETO_CUSTO"))
      Recusa(kCustoDaNota, ui::MsgDlgType::Error);
  }
  // 8. The accounting history by its code.
  l.FieldByName("ID_HISTORICO")
      .SetValue(l.FieldByName("CODIGO_HISTORICO").IsNull()
                    ? rtl::Variant::Null()
                    : frame::RetornaValorCampo("VELOR_FIS.HISTORICO", "ID_HISTORICO", "CODIGO", "",
                                               l.FieldByName("CODIGO_HISTORICO").Value()));
}

// ---------------------------------------------------------------------------------------------
// The totals check and the regeneration
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
  data::DataSet& m = *MainTable;
  // A title of value zero has nothing to distribute and is not checked.
  if (!AtivaOuDesativa || !m.Active() || m.IsEmpty() || Numero(m.FieldByName("VALOR")) == 0) return;
  if (aprovacao && !altera_distribuicao) return;
  // The total comes from the stored lines, so a line still being typed is not part of it.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ E.OBRIGATORIO_RATEIO_CUSTO_PAGAR,\n"
      "       (SELECT NVL(SUM(C.VALOR), 0) FROM VELOR_FIN.CUSTO_TITULO_PAGAR C\n"
      "         WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) TOTAL\n"
      "  FROM VELOR_FIN.ESPECIE_TITULO E WHERE E.SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO");
  q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->ParamByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(m.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
  q->Open();
  // Only title kinds with OBRIGATORIO_RATEIO_CUSTO_PAGAR equal to 1 must be fully distributed.
  if (q->IsEmpty() || Numero(*q->Fields(0)) != 1) return;
  // Value and total are compared as two-decimal texts, so 1,000.001 equals 1,000.00 and the
  // refusal shows exactly the figures that differed.
  const std::string valor = rtl::FormatFloat("##,###,###,##0.00", Numero(m.FieldByName("VALOR")));
  const std::string soma = rtl::FormatFloat("##,###,###,##0.00", Numero(*q->Fields(1)));
  if (valor == soma) return;
  // The optional callback and the return to editing come before the refusal, because nothing after
  // it would run.
  if (AoRecusarRateio) AoRecusarRateio();
  PoeEmEdicao();
  Recusa("O total do rateio custo ( " + soma + " ) não confere com o \r\nvalor do título ( " + valor + " ) !",
         ui::MsgDlgType::Error);
}

// Tells whether the split must be built again from the invoice: the title names one, it has no
// lines or its value changed, and it was issued on or after the configured day. Unlike
// CustoDaNota, this goes by the title's issue date, not the invoice's entry date, and does not
// look at the origin.
bool TF_Titulo_Pagar_Detalhe::DeveGerarCusto() {
  data::Query& m = *MainTable;
  if (!m.Active() || m.IsEmpty() || m.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull()) return false;
  const bool semLinhas =
      Conta("SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
            {{"CHAVE", m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}) == 0;
  if (!semLinhas && !ValorMudou()) return false;
  const rtl::Variant desde = frame::RetornaValorConfig("Data_Sistema_Custo_NE");
  // Both sides are cut to whole days, so a title issued on the configured day is included. Without
  // a configured date nothing is generated.
  return !desde.IsNullOrEmpty() && Dia(m.FieldByName("DATA_EMISSAO")) >= std::floor(desde.AsDouble());
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
  // The view shows the split as stored: regenerating it would save the title and commit.
  if (aprovacao || !MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
  // Leaving the value edit runs its exit first; from that exit itself the focus is already leaving.
  if (!saindoDoValor_ && ActiveControl() == DBEdit7 && dbMultaPerc->CanFocus()) dbMultaPerc->SetFocus();
  // Asked only after the focus has moved, since leaving the value edit can still change the value
  // that is compared.
  if (DeveGerarCusto()) GeraCustoDaNota();
}

void TF_Titulo_Pagar_Detalhe::GeraCustoDaNota() {
  data::Query& m = *MainTable;
  const rtl::Variant chave = m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  // The package works on the stored title, so a pending edit is written first. Once the value is
  // stored ValorMudou finds no difference, and a request for the split made during the save goes
  // on only if the title has no lines.
  if (m.State() == data::DataSetState::Edit) {
    auto u = Consulta("UPDATE /*PRG #4044*/ VELOR_FIN.TITULO_PAGAR SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE");
    u->ParamByName("VALOR").SetValue(m.FieldByName("VALOR").Value());
    u->ParamByName("CHAVE").SetValue(chave);
      u->ExecSQL();
      Gravar(m);
  }
  // Inside a save (the title's own, whose after-post step asks for the split) the package's lines go
  // with that save's commit: a commit of its own would end the transaction the save still owns.
  data::Database* db = m.UpdateDatabase();
  // Asked after the save above, so it tells whether a transaction is open now, not before it.
  const bool dentroDeGravacao = db && db->InTransaction();
  auto b = Consulta(std::string("BEGIN\n"
                                "  VELOR_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,"
                                ":SEQUENCIAL_TITULO_PAGAR,:DATA_VENCIMENTO); \n") +
                    (dentroDeGravacao ? "" : "  COMMIT;\n") + "END;");
  b->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(m.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  b->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
  b->ParamByName("DATA_VENCIMENTO").SetDataType(data::FieldType::DateTime);
  // Taken from the box, not from the field, so the package gets the date shown on the page. The
  // type is set beforehand so that an empty box still binds as a date, with a null value.
  b->ParamByName("DATA_VENCIMENTO").SetValue(DataDaCaixa(*DBDateEdit3));
  b->ExecSQL();
  // The package replaced the lines in the database, and the grid shows them only after reopening.
  ReabreComChave(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR");
}

}  // namespace payables
