// The handlers of the title's fields: lookups, exits, and the amounts that depend on them. Nothing
// here writes into a title that is not being edited, so the DDA window's view stays as it was read.

#include <cmath>
#include <memory>

#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

namespace {

using frame::Consulta;

using frame::Numero;

// The SQL compares USUARIO by plain equality, so case and outer blanks are settled here before the
// name is bound.
std::string UsuarioSessao() { return rtl::UpperCase(rtl::Trim(frame::RetornaUsuario())); }

// The supplier code of the title as a whole number; false when there is none or it is not one.
bool CodigoInteiro(const data::Field& f, int64_t& codigo) {
  if (f.IsNull()) return false;
  const double v = f.AsFloat();
  // A fraction such as 12.5 is refused, and so is anything beyond 1e15. That bound keeps the cast
  // within int64_t and within the whole numbers a double holds exactly. Some callers join the
  // result into SQL text, so it must come out as plain digits.
  if (v != std::floor(v) || std::fabs(v) > 1e15) return false;
  codigo = static_cast<int64_t>(v);
  return true;
}

// Gives Null when the search form does not exist. Callers test IsNullOrEmpty, so this looks to
// them like a search closed without a choice.
rtl::Variant Pesquisa5(const std::string& sql, int resultado, int coluna, int operador) {
  if (!frame::F_PesquisaGlobal5) return rtl::Variant::Null();
  return frame::F_PesquisaGlobal5->Open(sql, resultado, coluna, operador, forms::pgWordSearch, "");
}

// Runs a search on the shared form, with named parameters that Pesquisa5 does not take. resultado
// is the position of the wanted column, counted from 1: B_EspecieClick passes 2 and gets the code,
// the second column of its SELECT.
rtl::Variant Pesquisa(const std::string& sql, int resultado, bool palavra,
                      const std::vector<std::pair<std::string, std::string>>& parametros = {}) {
  forms::TF_PesquisaGlobal* p = frame::F_PesquisaGlobal.get();
  if (!p) return rtl::Variant::Null();
  // The query is shared between searches, so it is closed before its SQL changes, and the
  // parameters are bound only after the new text has defined them.
  p->Query->Close();
  p->Query->SetSQL(sql);
  for (const auto& [nome, valor] : parametros) p->Query->ParamByName(nome).SetAsString(valor);
  p->ResultField = resultado;
  p->WordSearch = palavra;
  return p->Open();
}

// Offers only the companies listed in velor.empresas_permitidas. The title's company and its place
// of payment both search with it, and both take column 1, the code.
const char* const kSqlEmpresas =
    "select /*PRG #4044*/ codigo_empresa\n"
    "       \"Código Empresa\", razao_social \"Razão Social\"\n"
    "  from VELOR_FIS.EMPRESA\n"
    "where codigo_empresa in (select * from velor.empresas_permitidas)";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups: the button focuses its field, and a chosen value goes into the column before the
// field's exit step runs.
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::TeclaPesquisa(ui::Word& Key, ui::SpeedButton* botao, bool soHabilitado) {
  // With soHabilitado a disabled button leaves the key alone, so F3 goes on as an ordinary key.
  // Otherwise the key is set to zero before the click, which marks it as used even if the click
  // ends in an exception.
  if (Key != ui::VK_F3 || !botao) return;
  if (soHabilitado && !botao->IsEffectivelyEnabled()) return;
  Key = 0;
  botao->Click();
}

// Moves the focus first and answers afterwards, so the field gets the focus even when nothing may
// be chosen. A null campo skips only the focus.
bool TF_Titulo_Pagar_Detalhe::PodeEscolher(ui::WinControl* campo) {
  if (campo && campo->CanFocus()) campo->SetFocus();
  return !aprovacao && Editando();
}

// A search closed without a choice leaves the column untouched. After a choice the exit step is
// called directly, so that the checks and the name follow at once and do not wait for the user to
// leave the field. The other lookups that call an exit step work the same way.
void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit20)) return;
  const rtl::Variant v = Pesquisa5(kSqlEmpresas, 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("codigo_empresa"), v);
  DBEdit20Exit(DBEdit20);
}

// The company is checked before anything is derived from it. An empty code ends the step without a
// message.
void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(rtl::Component*) {
  data::DataSet& m = *MainTable;
  if (aprovacao || !Editando() || m.FieldByName("CODIGO_EMPRESA").IsNull()) return;
  const rtl::Variant codigo = m.FieldByName("CODIGO_EMPRESA").Value();
  VerificaEmpresaPermitida(codigo, DBEdit20);
  DefineLocalCobranca();
  const rtl::Variant nome = frame::RetornaValorCampo("VELOR_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", codigo);
  // A code without a name writes Null, so that the previous company's name does not stay beside
  // the new code.
  AtribuiSeMudou("Razao_Social_Empresa", nome.IsNullOrEmpty() ? rtl::Variant::Null() : nome);
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit13)) return;
  const rtl::Variant v = Pesquisa5(kSqlEmpresas, 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_EMPRESA_LOCAL"), v);
  DBEdit13Exit(DBEdit13);
}

// The counterpart of DBEdit20Exit for the place's own columns. It does not call
// DefineLocalCobranca, which belongs to a change of the company.
void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(rtl::Component*) {
  data::DataSet& m = *MainTable;
  if (aprovacao || !Editando() || m.FieldByName("CODIGO_EMPRESA_LOCAL").IsNull()) return;
  const rtl::Variant codigo = m.FieldByName("CODIGO_EMPRESA_LOCAL").Value();
  VerificaEmpresaPermitida(codigo, DBEdit13);
  const rtl::Variant nome = frame::RetornaValorCampo("VELOR_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", codigo);
  AtribuiSeMudou("Razao_Social_Local", nome.IsNullOrEmpty() ? rtl::Variant::Null() : nome);
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit15)) return;
  // The EXISTS condition is the same as in DBEdit15Exit. If the two differed, the search could
  // offer a kind that the exit step then refuses.
  const rtl::Variant v = Pesquisa(
      "SELECT /*PRG #4044*/ E.descricao\n"
      "       \"Descrição\", E.Codigo_especie \"Código\"\n"
      "  FROM VELOR_FIN.ESPECIE_TITULO E\n"
      " WHERE EXISTS (SELECT 1 FROM VELOR_FIN.ESPECIE_TITULO_USUARIO EU\n"
      "                WHERE EU.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO)\n"
      "  ORDER BY descricao",
      2, false, {{"USUARIO", UsuarioSessao()}});
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_ESPECIE"), v);
  DBEdit15Exit(DBEdit15);
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(rtl::Component*) {
  // A title that is not being edited is neither refused nor cleared.
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  const std::string codigo = rtl::Trim(m.FieldByName("CODIGO_ESPECIE").AsString());
  rtl::Variant descricao = rtl::Variant::Null();
  // An empty code skips the query and leaves descricao Null, so it meets the same refusal as a
  // code that is unknown or not granted to the user.
  if (!codigo.empty()) {
    auto q = Consulta(
        "SELECT E.Descricao FROM VELOR_FIN.ESPECIE_TITULO E WHERE E.CODIGO_ESPECIE = :CODIGO\n"
        "AND (EXISTS (SELECT 1 FROM VELOR_FIN.ESPECIE_TITULO_USUARIO EU\n"
        "              WHERE EU.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO))");
    q->ParamByName("CODIGO").SetAsString(codigo);
    q->ParamByName("USUARIO").SetAsString(UsuarioSessao());
    q->Open();
    if (!q->IsEmpty()) descricao = q->Fields(0)->Value();
  }
  if (descricao.IsNullOrEmpty()) {
    ui::MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!",
                   ui::MsgDlgType::Information, ui::mbOK);
    // The text, the code and the description are all emptied before Abort, so no refused code
    // stays in the title.
    DBEdit15->SetText("");
    m.FieldByName("CODIGO_ESPECIE").Clear();
    m.FieldByName("DESCRICAO_ESPECIE_TITULO").Clear();
    rtl::Abort();
  }
  AtribuiSeMudou("Descricao_Especie_Titulo", descricao);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit2)) return;
  // Column 2, the supplier's code, is the result. The situacao = 'A' condition is repeated in
  // DBEdit2Exit, so an inactive supplier typed by hand is not found there either.
  const rtl::Variant v = Pesquisa5(
      "SELECT /*PRG #4044*/ F.razao_social\n"
      "       \"Nome\", F.codigo_fornecedor \"Código\", F.cgc \"CNPJ\", F.nome_fantasia \"Nome Fantasia\"\n"
      "  FROM VELOR_MAT.FORNECEDOR F\n"
      "  JOIN velor_ven.v_entidade E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
      "WHERE F.situacao = 'A'",
      2, 1, 1);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_FORNECEDOR"), v);
  DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(rtl::Component*) {
  data::DataSet& m = *MainTable;
  if (aprovacao || !Editando() || m.FieldByName("CODIGO_FORNECEDOR").IsNull()) return;
  // Two different things are called situacao here. The WHERE clause tests the table's column,
  // because Oracle does not see a select alias there, while the value read from the result further
  // down is what SITUACAO_FORNECEDOR returns.
  auto q = Consulta(
      "SELECT /*PRG #4044*/ codigo_fornecedor, razao_social, cgc, \n"
      "VELOR_MAT.SITUACAO_FORNECEDOR(codigo_fornecedor) situacao, tipo_pessoa, id_entidade \n"
      "FROM VELOR_MAT.FORNECEDOR\n"
      " WHERE codigo_fornecedor = :codigo_fornecedor and situacao = 'A' ");
  q->ParamByName("codigo_fornecedor").SetValue(m.FieldByName("CODIGO_FORNECEDOR").Value());
  q->Open();
  if (q->IsEmpty()) {
    AtribuiSeMudou("Razao_Social_Fornecedor", rtl::Variant::Null());
    return;
  }
  // These three columns are filled before the two refusals below, so they already hold the new
  // supplier when either one aborts.
  AtribuiSeMudou("Razao_Social_Fornecedor", q->FieldByName("razao_social").Value());
  AtribuiSeMudou("CGC_FORNECEDOR", q->FieldByName("cgc").Value());
  AtribuiSeMudou("TIPO_PESSOA_FORNECEDOR", q->FieldByName("tipo_pessoa").Value());
  const data::Field& entidade = q->FieldByName("id_entidade");
  // A supplier without an entity skips this check; with one, a result of 0 is taken as inactive.
  if (!entidade.IsNull() && frame::RetornaEntidadeAtiva(entidade.AsFloat()) == 0) {
    ui::MessageDlg("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                   ui::MsgDlgType::Error, ui::mbOK);
    rtl::Abort();
  }
  // This is the function's result, not the table's column, so a supplier with 'A' in the table can
  // still be refused as blocked.
  if (q->FieldByName("situacao").AsString() == "B") {
    ui::MessageBox("Não é possível realizar esta operação com um fornecedor bloqueado", "Fornecedor bloqueado",
                   ui::MsgDlgType::Warning, ui::mbOK);
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    rtl::Abort();
  }
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::Field& f = MainTable->FieldByName("NUMERO_TITULO");
  const std::string numero = f.AsString();
  const std::string permitido = NumeroTituloPermitido(numero);
  // Written back only when the permitted form differs, so that merely passing through the field
  // does not touch the record.
  if (permitido != numero) f.SetAsString(permitido);
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit10)) return;
  // The :wordsearch parameter is not bound here. Passing true sets WordSearch on the search form,
  // unlike the other searches made through Pesquisa.
  const rtl::Variant v = Pesquisa(
      "SELECT /*PRG #4044*/ Nome\n"
      "       \"Banco\", Codigo_Banco \"Código\"\n"
      "  FROM VELOR_FIN.Banco \n"
      " WHERE nome like :wordsearch ",
      2, true);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_BANCO"), v);
  DBEdit10Exit(DBEdit10);
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(rtl::Component*) {
  data::DataSet& m = *MainTable;
  if (aprovacao || !Editando() || m.FieldByName("CODIGO_BANCO").IsNull()) return;
  const rtl::Variant nome =
      frame::RetornaValorCampo("VELOR_FIN.Banco", "Nome", "Codigo_Banco", "", m.FieldByName("CODIGO_BANCO").Value());
  AtribuiSeMudou("Nome_Banco", nome.IsNullOrEmpty() ? rtl::Variant::Null() : nome);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit4)) return;
  const rtl::Variant v = Pesquisa(
      "SELECT /*PRG #4044*/ descricao\n"
      "       \"Descricao\", codigo_indice \"Código\"\n"
      "  FROM VELOR_FIN.Indice",
      2, false);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_INDICE"), v);
  DBEdit4Exit(DBEdit4);
}

// Does two jobs. While the title is edited it fills the description, the formats and the day's
// quotation; in any case it arranges the labels and currency panels for the index. The second part
// must also run for a title that is only viewed, so the Editando test guards the writes and not
// the whole method.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(rtl::Component*) {
  if (aprovacao) return;
  data::DataSet& m = *MainTable;
  const rtl::Variant indice = m.FieldByName("CODIGO_INDICE").Value();
  if (Editando()) {
    if (!indice.IsNullOrEmpty()) {
      const rtl::Variant d = frame::RetornaValorCampo("VELOR_FIN.indice", "Descricao", "codigo_indice", "", indice);
      AtribuiSeMudou("DESCRICAO_INDICE", d.IsNullOrEmpty() ? rtl::Variant::Null() : d);
    } else {
      // Only a warning: there is no Abort, so the formats and the layout below are still brought
      // up to date for the empty index.
      ui::MessageDlg("Moeda Inválida", ui::MsgDlgType::Warning, ui::mbOK);
      if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
    }
    // The four side amounts take the display format of VALOR, so that they show the same decimals
    // as the main amount.
    const std::string formato = m.FieldByName("VALOR").DisplayFormat();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) m.FieldByName(c).SetDisplayFormat(formato);
  }
  const rtl::Variant nacional = frame::RetornaValorConfig("MOEDA_NACIONAL");
  const rtl::Variant estrangeira = frame::RetornaValorConfig("MOEDA_ESTRANGEIRA1");
  // Compares as numbers, and an empty value equals nothing, not even another empty one. A missing
  // configuration entry therefore never matches an index.
  auto igual = [](const rtl::Variant& a, const rtl::Variant& b) {
    return !a.IsNullOrEmpty() && !b.IsNullOrEmpty() && a.AsDouble() == b.AsDouble();
  };
  // If the configuration held 1 as national and 2 as foreign, index 3 would show a quotation,
  // while 1, 2 and an empty index would not.
  const bool cotacao = !indice.IsNullOrEmpty() && !igual(indice, nacional) && !igual(indice, estrangeira);
  if (cotacao && Editando()) {
    auto q = Consulta(
        "SELECT /*PRG #4044*/ trunc(sysdate) || ' - ' || "
        "TO_CHAR(velor_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9990D000') Cotacao_Dia From dual");
    q->ParamByName("codigo_indice").SetValue(indice);
    q->Open();
    // A select from dual without a condition gives exactly one row, so the result is read without
    // an IsEmpty test. The column receives ready text, the date and the rate joined by " - ".
    AtribuiSeMudou("COTACAO_DIA", q->Fields(0)->Value());
  }
  Label45->SetVisible(cotacao);
  DBText28->SetVisible(cotacao);
  MostraFechamentoCambio();
  // This is wider than cotacao: an index equal to MOEDA_ESTRANGEIRA1 gets the foreign layout and
  // its currency sign although its quotation labels stay hidden.
  if (!igual(indice, nacional)) {
    OrganizaPaineisMoeda(true);
    lbMoedaEstrangeira->SetCaption(RetornaCifraMoeda(indice));
  } else {
    OrganizaPaineisMoeda(false);
  }
}

// Proposes the original due date as the due date, but only while the due date is empty and its
// field can take the focus. A due date already typed is never replaced.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  if (!DBDateEdit3->CanFocus() || !m.FieldByName("Data_Vencimento").IsNull()) return;
  // The second test compares with the bare date mask, which is what the box shows when no digit
  // has been typed.
  if (m.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull() || DBDateEdit2->Text() == "  /  /    ") return;
  m.FieldByName("Data_Vencimento").SetValue(m.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  if (m.FieldByName("Data_Vencimento").IsNull()) {
    ui::MessageDlg("Atenção! Informe a data de vencimento! ", ui::MsgDlgType::Information, ui::mbOK);
    if (DBDateEdit3->CanFocus()) DBDateEdit3->SetFocus();
    rtl::Abort();
  }
  // Run here because an earlier due date can leave a discount limit, valid until now, behind it.
  LimiteDesconto();
}

// The discount limit may not pass the due date; the limit goes when it does.
void TF_Titulo_Pagar_Detalhe::LimiteDesconto() {
  data::DataSet& m = *MainTable;
  const data::Field& limite = m.FieldByName("DATA_DESCONTO");
  if (limite.IsNull()) return;
  const data::Field& vencimento = m.FieldByName("DATA_VENCIMENTO");
  // The whole part of a date value is the day and the fraction is the time, so floor compares days
  // only. A due date of 45000.25 and a limit of 45000.75 both give 45000 and are accepted. With a
  // limit but no due date the test fails and the limit is cleared.
  if (!vencimento.IsNull() && std::floor(vencimento.AsDateTime()) >= std::floor(limite.AsDateTime())) return;
  ui::MessageDlg(
      "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
      ui::MsgDlgType::Information, ui::mbOK);
  m.FieldByName("DATA_DESCONTO").Clear();
  if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  // Marks that GeraCustoTituloPagar is running on behalf of this exit. The flag is lowered on the
  // failing path too; left raised, it would make later work look as if it still came from here.
  saindoDoValor_ = true;
  try {
    GeraCustoTituloPagar();
  } catch (...) {
    saindoDoValor_ = false;
    throw;
  }
  saindoDoValor_ = false;
  // The fine and the daily interest are percentages of VALOR, so a new value means working both
  // out again. Each of these steps also recalculates the net value.
  dbMultaPercExit(dbMultaPerc);
  dbMoraPercExit(dbMoraPerc);
  data::DataSet& m = *MainTable;
  // The totals below are set only for a title being inserted; one that is already stored keeps its
  // own.
  if (m.State() != data::DataSetState::Insert) return;
  // Closed and opened again so that Q_CotacaoBeforeOpen binds the title's present index, issue
  // date and exchange value.
  Q_Cotacao->Close();
  Q_Cotacao->Open();
  const rtl::Variant indice = m.FieldByName("CODIGO_INDICE").Value();
  const double valor = Numero(m.FieldByName("VALOR"));
  const double cotacao = RetornaValorIndice(indice);
  // Index code 1 is taken as the national one, as the host has always done.
  if (indice.IsNullOrEmpty() || indice.AsDouble() != 1) {
    // For a VALOR of 100 at a rate of 5, an index other than 1 gives a valor_total of 100 and a
    // valor_titulo of 500. Index 1 swaps the two: 500 and 100. An empty index takes this branch.
    m.FieldByName("valor_total").SetAsFloat(valor);
    m.FieldByName("valor_titulo").SetAsFloat(valor * cotacao);
  } else {
    m.FieldByName("valor_total").SetAsFloat(valor * cotacao);
    m.FieldByName("valor_titulo").SetAsFloat(valor);
  }
  // These two do not depend on the branch: with 100 at a rate of 5, valor_atualizado is 500 and
  // valor_aberto 100.
  m.FieldByName("valor_atualizado").SetAsFloat(valor * cotacao);
  m.FieldByName("valor_aberto").SetAsFloat(valor);
  m.FieldByName("valor_cambio").SetValue(Q_Cotacao->FieldByName("VALOR_CAMBIO").Value());
  m.FieldByName("cotacao_hoje").SetValue(Q_Cotacao->FieldByName("COTACAO_HOJE").Value());
}

// Binds the quotation query from the title each time it opens, so the query must be closed and
// reopened to follow a change in the title. Each type that may come with a null value is set
// before the value, so that the parameter stays typed.
void TF_Titulo_Pagar_Detalhe::Q_CotacaoBeforeOpen(data::DataSet&) {
  data::DataSet& m = *MainTable;
  Q_Cotacao->ParamByName("ORIGEM").SetAsString(RG_Origem->Value());
  Q_Cotacao->ParamByName("VALOR").SetDataType(data::FieldType::Float);
  Q_Cotacao->ParamByName("VALOR").SetValue(m.FieldByName("VALOR_CAMBIO").Value());
  Q_Cotacao->ParamByName("HOJE").SetDataType(data::FieldType::DateTime);
  // HOJE receives the title's issue date and not the current date.
  Q_Cotacao->ParamByName("HOJE").SetValue(m.FieldByName("DATA_EMISSAO").Value());
  Q_Cotacao->ParamByName("CODIGO_INDICE").SetDataType(data::FieldType::Float);
  Q_Cotacao->ParamByName("CODIGO_INDICE").SetValue(m.FieldByName("CODIGO_INDICE").Value());
}

void TF_Titulo_Pagar_Detalhe::Q_CotacaoAfterOpen(data::DataSet& d) {
  d.FieldByName("VALOR_CAMBIO").SetDisplayFormat(",0.00");
  d.FieldByName("COTACAO_HOJE").SetDisplayFormat(",0.00");
}

// The parameters depend on the title's company, so the query has to be reopened after the company
// changes.
void TF_Titulo_Pagar_Detalhe::Q_ParametrosBeforeOpen(data::DataSet&) {
  Q_Parametros->ParamByName("codigo_empresa").SetDataType(data::FieldType::Float);
  Q_Parametros->ParamByName("codigo_empresa").SetValue(MainTable->FieldByName("CODIGO_EMPRESA").Value());
}

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaBeforeOpen(data::DataSet&) {
  Q_NotaEntrada->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetDataType(data::FieldType::Float);
  Q_NotaEntrada->ParamByName("SEQUENCIAL_TITULO_PAGAR")
      .SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe::DBEdit20KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, b_Empresa);
}
void TF_Titulo_Pagar_Detalhe::DBEdit13KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, B_Local);
}
void TF_Titulo_Pagar_Detalhe::DBEdit15KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, B_Especie);
}
void TF_Titulo_Pagar_Detalhe::DBEdit2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, b_Fornecedor);
}
void TF_Titulo_Pagar_Detalhe::DBEdit10KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, b_Banco);
}
void TF_Titulo_Pagar_Detalhe::DBEdit4KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, b_indice);
}
void TF_Titulo_Pagar_Detalhe::DBEdit18KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, B_Contrato);
}
// Passes true, as the favoured party's field does, so that F3 is ignored while the button is
// disabled. The other fields leave the refusal to the click handler, where PodeEscolher decides.
void TF_Titulo_Pagar_Detalhe::dbdtDocumentoKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, b_Matricula, true);
}
void TF_Titulo_Pagar_Detalhe::edtFavorecidoKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  TeclaPesquisa(Key, btnFavorecido, true);
}

// ---------------------------------------------------------------------------------------------
// Fine, interest, discount and the net value
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(rtl::Component*) {
  if (aprovacao) return;
  data::DataSet& m = *MainTable;
  // JUROS_MULTA is a percentage: 2 on a VALOR of 1500 gives a MULTA of 30. A percentage of zero
  // leaves a fine typed as an amount as it is.
  if (Editando() && Numero(m.FieldByName("JUROS_MULTA")) > 0)
    AtribuiSeMudou("MULTA", rtl::Variant(Numero(m.FieldByName("JUROS_MULTA")) * Numero(m.FieldByName("VALOR")) / 100));
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(rtl::Component*) {
  if (aprovacao) return;
  // LimiteDesconto can clear the limit date, so it is kept to titles being edited; the net value
  // is recalculated either way.
  if (Editando()) LimiteDesconto();
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  // JUROS_MORA is a percentage of VALOR per day: 0.1 on 3000 gives a MORA_DIARIA of 3. Zero leaves
  // an amount typed by hand.
  if (Numero(m.FieldByName("JUROS_MORA")) > 0)
    AtribuiSeMudou("MORA_DIARIA",
                   rtl::Variant(Numero(m.FieldByName("JUROS_MORA")) * Numero(m.FieldByName("VALOR")) / 100));
  // Daily interest and a fixed interest amount exclude each other. Here the daily one wins and the
  // fixed one goes to zero; DBEdit12Exit does the reverse, so the field left last decides.
  if (Numero(m.FieldByName("Mora_Diaria")) != 0 && Numero(m.FieldByName("Valor_Juros")) != 0)
    data::CopyEntry(m.FieldByName("Valor_Juros"), rtl::Variant(0.0));
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit9Exit(rtl::Component*) {
  if (aprovacao) return;
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  // The percentage is cleared together with the daily amount. If JUROS_MORA stayed, the next run
  // of dbMoraPercExit, which leaving the value field also triggers, would rebuild MORA_DIARIA and
  // wipe the fixed interest just typed.
  if (Numero(m.FieldByName("Valor_Juros")) != 0 && Numero(m.FieldByName("Mora_Diaria")) != 0) {
    data::CopyEntry(m.FieldByName("Mora_Diaria"), rtl::Variant(0.0));
    data::CopyEntry(m.FieldByName("Juros_Mora"), rtl::Variant(0.0));
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::ZivudiDBCalcEdit4Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  // An empty text from RecusaDoDesconto means that the discount is accepted; otherwise the refusal
  // is tied to the discount field.
  const std::string recusa = RecusaDoDesconto(m, true);
  if (!recusa.empty()) frame::Recusa(recusa, ui::MsgDlgType::Warning, ZivudiDBCalcEdit4);
  // A discount opens its type and limit date and sends the focus to the type. It also excludes the
  // daily discount, which goes to zero.
  if (Numero(m.FieldByName("DESCONTO")) != 0) {
    DBDateEdit4->SetEnabled(true);
    DBComboBox1->SetEnabled(true);
    DBComboBox1->SetColor(ui::clWindow);
    if (DBComboBox1->CanFocus()) DBComboBox1->SetFocus();
    if (Numero(m.FieldByName("Desconto_Diario")) != 0)
      data::CopyEntry(m.FieldByName("Desconto_Diario"), rtl::Variant(0.0));
  } else {
    // Without a discount a limit date has no meaning, so it is cleared, and the fields that
    // qualify the discount are closed. The focus goes on to the daily discount, the alternative.
    if (!m.FieldByName("DATA_DESCONTO").IsNull()) m.FieldByName("DATA_DESCONTO").Clear();
    DBDateEdit4->SetEnabled(false);
    DBComboBox1->SetEnabled(false);
    DBComboBox1->SetColor(ui::clMenu);
    if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  // The discount is where the clerk mends it, whichever of the two was typed last.
  const std::string recusa = RecusaDoDesconto(m);
  if (!recusa.empty()) frame::Recusa(recusa, ui::MsgDlgType::Warning, ZivudiDBCalcEdit4);
  // Follows the same split as the discount's own exit, one step further on: with a discount the
  // focus goes to the limit date, without one to the daily discount. The type field itself is
  // neither enabled nor disabled here.
  if (Numero(m.FieldByName("DESCONTO")) != 0) {
    DBDateEdit4->SetEnabled(true);
    if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
    if (Numero(m.FieldByName("Desconto_Diario")) != 0)
      data::CopyEntry(m.FieldByName("Desconto_Diario"), rtl::Variant(0.0));
  } else {
    if (!m.FieldByName("DATA_DESCONTO").IsNull()) m.FieldByName("DATA_DESCONTO").Clear();
    DBDateEdit4->SetEnabled(false);
    if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  const std::string recusa = RecusaDoDescontoDiario(m);
  if (!recusa.empty()) frame::Recusa(recusa, ui::MsgDlgType::Warning, DBEdit16);
  // With both discounts present, the daily one just left wins, and the fixed discount goes
  // together with its limit date. Leaving the fixed discount's field does the opposite.
  if (Numero(m.FieldByName("Desconto_Diario")) > 0 && Numero(m.FieldByName("Desconto")) > 0) {
    data::CopyEntry(m.FieldByName("Desconto"), rtl::Variant(0.0));
    m.FieldByName("Data_Desconto").Clear();
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  if (Numero(MainTable->FieldByName("TAXA_BOLETO")) != 0) Calcula_Valor_Liquido();
}

// ---------------------------------------------------------------------------------------------
// Origin, contract, enrolment and favoured party
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(rtl::Component*) { oldOrigem = RG_Origem->ItemIndex(); }

// Sets only what is visible, from the origin's letter: the invoice label and page for M, T and A,
// the contract fields for T, and the enrolment fields for C. Writing to the title and enabling
// fields are left to RG_OrigemClick.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(rtl::Component*) {
  const std::string v = RG_Origem->Value();
  const bool notas = v == "M" || v == "T" || v == "A";
  Label32->SetVisible(notas);
  TabSheet6->SetTabVisible(notas);
  // The tests run from left to right, so CONTRATO_CAMBIO is read only once MainTable exists and is
  // open. A title with an exchange contract hides the contract fields even when its origin is T.
  const bool contrato =
      v == "T" && MainTable && MainTable->Active() && Numero(MainTable->FieldByName("CONTRATO_CAMBIO")) == 0;
  for (ui::Control* c : std::initializer_list<ui::Control*>{Label40, DBEdit18, B_Contrato}) c->SetVisible(contrato);
  const bool matricula = v == "C";
  for (ui::Control* c : std::initializer_list<ui::Control*>{lblDocumento, dbdtDocumento, b_Matricula})
    c->SetVisible(matricula);
}

// Applies a newly chosen origin: the invoice page, the company field, the place of payment and,
// when the origin no longer takes invoices, the question about those still linked. voltandoOrigem_
// stops the method from running again while it puts the old choice back.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(rtl::Component*) {
  if (voltandoOrigem_ || !MainTable || !MainTable->Active()) return;
  data::DataSet& m = *MainTable;
  const int i = RG_Origem->ItemIndex();
  // The first three choices show the invoice page and lock the company field; the others do the
  // opposite. Only the first writes its letter to the title here.
  switch (i) {
    case 0:
      TabSheet6->SetTabVisible(true);
      HabilitaGrupo({DBEdit20}, false);
      if (Editando() && !aprovacao) AtribuiSeMudou("origem", rtl::Variant(std::string("M")));
      break;
    case 1:
    case 2:
      TabSheet6->SetTabVisible(true);
      HabilitaGrupo({DBEdit20}, false);
      break;
    default:
      TabSheet6->SetTabVisible(false);
      HabilitaGrupo({DBEdit20}, true);
      break;
  }
  // For a stored title under edit this overrides what the switch has just set: the company field
  // follows the replication setting alone, locked with "1" and open otherwise. A title being
  // inserted keeps the switch's result.
  if (m.State() == data::DataSetState::Edit) {
    const bool replica = frame::RetornaValorConfig("utiliza_replicacao_dados").AsString() == "1";
    HabilitaGrupo({DBEdit20, b_Empresa}, !replica);
    DBEdit20->SetReadOnly(replica);
  }
  // The colours come after both enabling steps, because they are read from the final Enabled
  // state.
  DBEdit2->SetColor(DBEdit2->Enabled() ? ui::clWindow : ui::clBtnFace);
  DBEdit20->SetColor(DBEdit20->Enabled() ? ui::clWindow : ui::clBtnFace);
  DefineLocalCobranca();
  // Asked only when the new origin is past the first three and invoices are actually linked.
  // Agreeing merely raises desvincularNotas; DesvinculaNotas does the database work later.
  if (i > 2 && !aprovacao && Editando() && Q_NotaEntrada->Active() && !Q_NotaEntrada->IsEmpty()) {
    if (ui::MessageDlg("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?",
                       ui::MsgDlgType::Warning, ui::mbYesNo) == ui::mrYes) {
      // Unlinked when the title is saved, in its transaction; a cancelled title keeps its invoices.
      desvincularNotas = true;
      AtribuiSeMudou("SEQUENCIAL_NOTA_ENTRADA", rtl::Variant::Null());
    } else {
      // Setting the index may raise the click event again, and the flag makes that inner call
      // return at once. It must be lowered on both paths, or later clicks on the origin would be
      // ignored. oldOrigem is the index noted when the group was entered.
      voltandoOrigem_ = true;
      try {
        RG_Origem->SetItemIndex(oldOrigem);
      } catch (...) {
        voltandoOrigem_ = false;
        throw;
      }
      voltandoOrigem_ = false;
      if (RG_Origem->CanFocus()) RG_Origem->SetFocus();
    }
  }
}

// Carries out the unlinking agreed to in RG_OrigemClick and does nothing when none was agreed. The
// link is held on two sides, so the title's invoice column is emptied and the title's rows in
// VENCIMENTOS_NOTA are deleted.
void TF_Titulo_Pagar_Detalhe::DesvinculaNotas() {
  if (!desvincularNotas || !MainTable) return;
  const rtl::Variant chave = MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  for (const char* sql : {"UPDATE VELOR_FIN.TITULO_PAGAR\n"
                          "   SET SEQUENCIAL_NOTA_ENTRADA = NULL\n"
                          " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
                          "DELETE FROM VELOR_MAT.VENCIMENTOS_NOTA\n"
                          "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"}) {
    auto q = Consulta(sql);
    q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    q->ExecSQL();
  }
  // Lowered only after both statements have run, so that a failure keeps the request for the next
  // attempt. The invoice list is then reopened to show the new state.
  desvincularNotas = false;
  Q_NotaEntrada->Close();
  Q_NotaEntrada->Open();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(rtl::Component*) {
  if (aprovacao || !MainTable || !MainTable->Active()) return;
  // Sends the user on to the contract field under the same condition that RG_OrigemChange uses to
  // show it.
  if (RG_Origem->Value() == "T" && Numero(MainTable->FieldByName("CONTRATO_CAMBIO")) == 0 && DBEdit18->CanFocus())
    DBEdit18->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(rtl::Component*) {
  if (!PodeEscolher(DBEdit18)) return;
  int64_t fornecedor = 0;
  // The supplier's code becomes part of the SQL text, because Pesquisa5 takes no parameters.
  // CodigoInteiro therefore has to succeed first: it refuses a missing code and lets through
  // nothing but a whole number.
  if (!CodigoInteiro(MainTable->FieldByName("CODIGO_FORNECEDOR"), fornecedor)) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Error, ui::mbOK);
    rtl::Abort();
  }
  // Contracts of this supplier are offered together with those that name none. For the latter, NVL
  // takes the supplier of the contract's type, which serves the join and the displayed name.
  const rtl::Variant v = Pesquisa5(
      " select /*PRG #4044*/ C.codigo_empresa\n"
      "        \"Empresa\", C.id_contrato \"Contrato\", F.razao_social \"Fornecedor\", C.data \"Emissão\",\n"
      "        C.data_vencimento \"Vencimento\", C.valor \"Valor\"\n"
      "   from VELOR_FIN.CONTRATO C, VELOR_FIN.TIPO_CONTRATO T, VELOR_MAT.FORNECEDOR F\n"
      " where  C.id_tipo_contrato  = T.id_tipo_contrato    \n"
      " and    NVL(C.codigo_fornecedor,T.CODIGO_FORNECEDOR_TIT) = F.codigo_fornecedor   \n"
      " and    T.tipo              IN ('FO','DP','CG')\n"
      " and    (C.codigo_fornecedor IS NULL OR C.codigo_fornecedor = " + std::to_string(fornecedor) + ")\n"
      " order  by id_contrato",
      2, 1, 1);
  if (v.IsNullOrEmpty()) return;
  // The exit step is not called here, so DBEdit18Exit checks the contract when the field is left.
  ui::WriteEntry(MainTable->FieldByName("ID_CONTRATO"), v);
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  if (m.FieldByName("ORIGEM").AsString() != "T" || m.FieldByName("ID_CONTRATO").IsNull()) return;
  // A contract without a supplier passes, because NVL then compares the parameter with itself. A
  // contract of supplier 30 on a title of supplier 12 gives no row and is refused, and so does a
  // title without a supplier, since a comparison with null is never true.
  auto q = Consulta(
      " select /*PRG #4044*/ id_contrato\n"
      "   from VELOR_FIN.CONTRATO C, VELOR_FIN.TIPO_CONTRATO T\n"
      " where  C.id_tipo_contrato  = T.id_tipo_contrato    \n"
      " and    T.tipo              IN ('FO','DP','CG')\n"
      " and    C.id_contrato       = :p_id_contrato      \n"
      " and    NVL(C.codigo_fornecedor,:p_fornecedor) = :p_fornecedor       ");
  q->ParamByName("p_id_contrato").SetValue(m.FieldByName("id_contrato").Value());
  q->ParamByName("p_fornecedor").SetDataType(data::FieldType::Float);
  q->ParamByName("p_fornecedor").SetValue(m.FieldByName("codigo_fornecedor").Value());
  q->Open();
  if (q->IsEmpty()) {
    ui::MessageDlg("Este contrato não pertence a este fornecedor !", ui::MsgDlgType::Warning, ui::mbOK);
    if (DBEdit18->CanFocus()) DBEdit18->SetFocus();
    rtl::Abort();
  }
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(rtl::Component*) {
  if (!PodeEscolher(dbdtDocumento)) return;
  int64_t empresa = 0;
  // Without a valid company the search ends silently, because the enrolments are limited to that
  // company's courses and its code is joined into the SQL.
  if (!CodigoInteiro(MainTable->FieldByName("CODIGO_EMPRESA"), empresa)) return;
  const rtl::Variant v = Pesquisa5(
      " SELECT /*PRG #4044*/ M.Id_Matricula\n"
      "        \"Matricula\", M.ano \"Ano\", M.id_pessoa_matriculada \"Código\", P.Nome \"Aluno\",\n"
      "        M.Situacao \"Situação\"\n"
      "   FROM VELOR_ACAD.MATRICULA M, VELOR_ACAD.PESSOA P, VELOR_ACAD.SERIE S, VELOR_ACAD.CURSO C\n"
      "  WHERE M.id_pessoa_matriculada = P.id_pessoa AND M.Id_Serie = S.Id_Serie AND S.ID_CURSO = C.Id_Curso\n"
      "    AND C.Codigo_Empresa = " + std::to_string(empresa) + "\n"
      "ORDER BY P.nome,M.ano",
      1, 1, 1);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("DOCUMENTO"), v);
}

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(rtl::Component*) {
  // The guards and the supplier check come before the focus moves, unlike in PodeEscolher, so a
  // refused click leaves the focus where it was.
  if (aprovacao || !Editando()) return;
  int64_t fornecedor = 0;
  if (!CodigoInteiro(MainTable->FieldByName("CODIGO_FORNECEDOR"), fornecedor)) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Error, ui::mbOK);
    rtl::Abort();
  }
  if (edtFavorecido->CanFocus()) edtFavorecido->SetFocus();
  // F2 is the title's supplier and F the favoured party named on one of that supplier's accounts.
  // The result is column 1, the favoured party's own supplier code, which edtFavorecidoExit looks
  // up again.
  const rtl::Variant v = Pesquisa5(
      "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR\n"
      "       \"Código\", F.RAZAO_SOCIAL \"Razão Social\", CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\",\n"
      "       CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\", F.CGC \"CNPJ\"\n"
      "  FROM VELOR_FIN.CONTA_CORRENTE_ENTIDADE CCE, VELOR_MAT.FORNECEDOR F, VELOR_MAT.FORNECEDOR F2\n"
      "WHERE F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO\n"
      "AND CCE.ID_ENTIDADE =  F2.ID_ENTIDADE\n"
      "AND F2.CODIGO_FORNECEDOR = " + std::to_string(fornecedor) + "\n"
      "ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE",
      1, 2, 3);
  if (v.IsNullOrEmpty()) return;
  ui::WriteEntry(MainTable->FieldByName("CODIGO_FAVORECIDO"), v);
  edtFavorecidoExit(edtFavorecido);
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(rtl::Component*) {
  if (aprovacao || !Editando()) return;
  data::DataSet& m = *MainTable;
  // No favoured party, or a code of zero, ends the step before the supplier is asked for.
  if (Numero(m.FieldByName("CODIGO_FAVORECIDO")) == 0) return;
  int64_t fornecedor = 0;
  if (!CodigoInteiro(m.FieldByName("CODIGO_FORNECEDOR"), fornecedor)) {
    ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Error, ui::mbOK);
    rtl::Abort();
  }
  // The first account in key order, as the save takes it.
  const auto p = frame::RetornaValoresCampos(
      "VELOR_FIN.CONTA_CORRENTE_ENTIDADE CCE, VELOR_MAT.FORNECEDOR F, VELOR_MAT.FORNECEDOR F2, VELOR_FIN.BANCO B",
      "F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA, CCE.DIGITO_AGENCIA, "
      "CCE.CONTA, CCE.DIGITO_CONTA, B.NOME NOME_BANCO, CCE.TIPO_PESSOA_FAVORECIDO",
      "F.CODIGO_FORNECEDOR",
      "CCE.CODIGO_BANCO = B.CODIGO_BANCO AND CCE.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE AND CCE.ID_ENTIDADE =  "
      "F2.ID_ENTIDADE AND F2.CODIGO_FORNECEDOR = " + std::to_string(fornecedor) +
          " AND CCE.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(X.ID_CONTA_CORRENTE_ENTIDADE) FROM "
          "VELOR_FIN.CONTA_CORRENTE_ENTIDADE X WHERE X.ID_ENTIDADE = CCE.ID_ENTIDADE AND X.ID_ENTIDADE_FAVORECIDO = "
          "CCE.ID_ENTIDADE_FAVORECIDO)",
      m.FieldByName("CODIGO_FAVORECIDO").Value());
  if (!p) {
    // The displayed data is emptied before the warning, so that the previous party's name and
    // account do not stay beside a code that was not found.
    for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
      AtribuiSeMudou(c, rtl::Variant::Null());
    ui::MessageDlg("Favorecido inválido, ou não ativo no Sistema!", ui::MsgDlgType::Warning, ui::mbOK);
    rtl::Abort();
  }
  auto v = [&](const char* nome) { return p->ParamByName(nome).Value().AsString(); };
  AtribuiSeMudou("RAZAO_FAVORECIDO", rtl::Variant(v("RAZAO_SOCIAL")));
  AtribuiSeMudou("CGC_FAVORECIDO", rtl::Variant(v("CGC")));
  AtribuiSeMudou("BANCO_FAV", rtl::Variant(v("CODIGO_BANCO") + "-" + v("NOME_BANCO")));
  // The _FAV columns hold joined text and the _CCE columns the separate parts: agency 1234 with
  // digit 5 gives "1234-5" here, then "1234" and "5" below.
  AtribuiSeMudou("CODIGO_AGENCIA_FAV", rtl::Variant(v("AGENCIA") + "-" + v("DIGITO_AGENCIA")));
  AtribuiSeMudou("CONTA_CORRENTE_FAV", rtl::Variant(v("CONTA") + "-" + v("DIGITO_CONTA")));
  AtribuiSeMudou("CODIGO_BANCO_FAVORECIDO_CCE", rtl::Variant(v("CODIGO_BANCO")));
  AtribuiSeMudou("AGENCIA_FAVORECIDO_CCE", rtl::Variant(v("AGENCIA")));
  AtribuiSeMudou("DIGITO_AGENCIA_CCE", rtl::Variant(v("DIGITO_AGENCIA")));
  AtribuiSeMudou("CONTA_FAVORECIDO_CCE", rtl::Variant(v("CONTA")));
  AtribuiSeMudou("DIGITO_CONTA_FAVORECIDO_CCE", rtl::Variant(v("DIGITO_CONTA")));
  AtribuiSeMudou("TIPO_PESSOA_FAVORECIDO_CCE", rtl::Variant(v("TIPO_PESSOA_FAVORECIDO")));
  const std::string tipo = v("TIPO_PESSOA_FAVORECIDO");
  // Only "J" is labelled CNPJ; any other value, an empty one included, shows CPF.
  lblCNPJ->SetCaption(tipo == "J" ? "CNPJ" : "CPF");
  // The mask depends on the person type of the account just read, so the query is closed, given
  // the new type and opened again before the mask is applied to CGC_FAVORECIDO.
  Q_Aux->Close();
  Q_Aux->ParamByName("TIPO_ENTIDADE").SetAsString(tipo);
  Q_Aux->Open();
  m.FieldByName("CGC_FAVORECIDO").SetEditMask(Q_Aux->FieldByName("MASCARA").AsString());
}

// ---------------------------------------------------------------------------------------------
// The side records' buttons, filled by their own units
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(rtl::Component*) {
  // Only aprovacao stops the instalments here; whether the title is being edited is not tested
  // before it is handed over.
  if (aprovacao) return;
  GeraParcelasDoTitulo(*this);
}

}  // namespace payables
