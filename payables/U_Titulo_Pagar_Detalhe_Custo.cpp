/*
 * Edits one cost line of a payable title in a dialog, writing straight into the title form's own
 * dataset. Showing the dialog reads the configuration that decides between commitments and a
 * unified chart of accounts, and most later steps branch on that choice. A search button writes
 * the chosen code to the line and then runs the field's exit step, so picked and typed codes pass
 * the same check. In unified mode the account's row is read first, because it decides whether the
 * cost object is filled in, chosen or cleared. Closing the dialog rereads the title's cost total.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include <cmath>
#include <string>

#include "forms/C_PesquisaGlobal2.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

// Points at the dialog built last. The constructor sets it and the destructor clears it.
rtl::Guarded<TF_Titulo_Pagar_Detalhe_Custo> F_Titulo_Pagar_Detalhe_Custo;

namespace {

using frame::Consulta;

using frame::Numero;

// A company's number for a statement the search dialog runs: it comes from the title, never from
// what is typed.
std::string NumeroSql(const data::Field& f) {
  // Rounding to a whole number keeps decimals out of the SQL text: 1234.0 becomes "1234", where
  // to_string on the double itself would give "1234.000000".
  return std::to_string(static_cast<long long>(std::llround(Numero(f))));
}

}  // namespace

// Keeps a reference to the title form, not a copy, so that form must outlive the dialog.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(rtl::Component* owner, TF_Titulo_Pagar_Detalhe& titulo)
    : TF_DetailGrid2(owner), titulo_(titulo) {
  stored_forms::U_Titulo_Pagar_Detalhe_Custo::Load(*this, &titulo);
  // The cost object and the commitment are looked up: one not found, 0 and below too, is told in the
  // window's words.
  for (ui::DBEdit* consulta : {DBEdit2, DBEdit3}) ui::MarkLookUp(*consulta);
  F_Titulo_Pagar_Detalhe_Custo = this;
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() {
  // A newer dialog may already have taken the global pointer. Clearing it only when it still
  // points here leaves that one reachable.
  if (F_Titulo_Pagar_Detalhe_Custo.get() == this) F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

// The line belongs to the title form. Writes through this reference change the dataset that form
// holds, with no copy in between.
data::Query& TF_Titulo_Pagar_Detalhe_Custo::Linha() const { return *titulo_.Q_Custo_Titulo_Pagar; }

// Does not return: Abort throws EAbort, so callers go on to read the query's first row without
// testing again for an empty result. The focus must move before the throw, since nothing after it
// runs.
void TF_Titulo_Pagar_Detalhe_Custo::Recusa(ui::WinControl* campo, const char* mensagem) {
  ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, ui::mbOK);
  if (campo->CanFocus()) campo->SetFocus();
  rtl::Abort();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(rtl::Component* Sender) {
  FirstTabField = DBEdit1;
  TF_DetailGrid2::FormShow(Sender);
  // Enabled after the base step, so the buttons end up on whatever state that step left them in.
  B_Grava->SetEnabled(true);
  Grava1->SetEnabled(true);
  B_Novo->SetEnabled(true);
  {
    // A setting that is null or empty counts as 0.
    const rtl::Variant v = frame::RetornaValorConfig("plano_contas_unificado");
    plano_contas_unificado = v.IsNullOrEmpty() ? 0 : v.AsInteger();
  }
  data::Query& l = Linha();
  // Lines with ORIGEM "A" keep their cost object and commitment locked. The disabled state also
  // steers the exit steps: DBEdit3Exit returns at once and DBEdit2Exit only refreshes the account
  // caption.
  const bool livre = l.FieldByName("ORIGEM").AsString() != "A";
  for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit2, b_objeto, DBEdit3, b_empenho}) c->SetEnabled(livre);
  // A line that is no longer valid shows why and the dialog stays usable.
  try {
    // A new line has no code to look up yet, so its caption is just blanked. An existing one runs
    // the exit step as if the user had just left the field.
    if (l.State() == data::DataSetState::Insert) L_Conta_Contabil->SetCaption("");
    else DBEdit2Exit(DBEdit2);
    // Tested after the exit step because that step can itself move the line from Browse to Edit.
    // When the exit step aborts, this check is skipped and the handler below lets the rest of the
    // window be set up.
    if (l.State() == data::DataSetState::Edit && Unificado())
      verifica_conta_contabil(Numero(l.FieldByName("CODIGO_EMPENHO")));
  } catch (const rtl::EAbort&) {
  }
  Label3->SetCaption(Unificado() ? "Conta Contábil" : "Empenho");
  L_Conta_Contabil->SetVisible(!Unificado());
  // The history panel appears only when the parameter row exists and holds 1. The empty test comes
  // first so that no field is read from a missing row.
  auto q = Consulta(
      "SELECT /*PRG #6101*/ VALOR_N FROM VELOR_FIS.PARAMETRO_CONTABIL "
      "WHERE NOME = 'p$_visualiza_historico_titulo_pagar'");
  q->Open();
  Panelhistorico->SetVisible(!q->IsEmpty() && Numero(*q->Fields(0)) == 1);
  if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(rtl::Component* Sender, ui::CloseAction& Action) {
  DetailGridBase::FormClose(Sender, Action);
  data::Query& t = *titulo_.Q_Total_Custo;
  // Closed and reopened so that the total is computed again with the lines as they now stand,
  // whichever way the dialog was closed.
  t.Close();
  t.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(titulo_.MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  t.Open();
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(rtl::Component* Sender) {
  // Blanks alone count as empty. The abort keeps the base save from running. An empty code has to
  // be stopped here because DBEdit3Exit lets it pass.
  if (rtl::Trim(DBEdit3->Text()).empty()) {
    ui::MessageDlg("Cadastre um empenho válido!", ui::MsgDlgType::Information, ui::mbOK);
    if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
    rtl::Abort();
  }
  TF_DetailGrid2::B_GravaClick(Sender);
}

// Fits the cost object to the account given. With a cost centre and exactly one linked object,
// that object is written and locked. With a cost centre and any other count, say 3, the user
// chooses. Without a cost centre the object is cleared and locked. The query stays open afterwards
// because SqlObjetos reads its row.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(double codigo_empenho) {
  data::Query& l = Linha();
  Q_ContaContabil->Close();
  Q_ContaContabil->ParamByName("codigo_empenho").SetAsFloat(codigo_empenho);
  Q_ContaContabil->ParamByName("codigo_empresa").SetValue(titulo_.MainTable->FieldByName("CODIGO_EMPRESA").Value());
  Q_ContaContabil->Open();
  // Two of the branches below write to the line, which needs it in Insert or Edit.
  if (l.State() != data::DataSetState::Insert && l.State() != data::DataSetState::Edit) l.Edit();
  const bool centro = Numero(Q_ContaContabil->FieldByName("POSSUI_CENTRO_CUSTO")) == 1;
  const double objetos = Numero(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO"));
  if (centro && objetos == 1) {
    data::CopyEntry(l.FieldByName("CODIGO_OBJETO_CUSTO"), Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO").Value());
    l.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(Q_ContaContabil->FieldByName("DESCRICAO").Value());
    b_objeto->SetEnabled(false);
    DBEdit2->SetReadOnly(true);
  } else if (centro) {
    // The ORIGEM rule is applied again here, or this branch would unlock the cost object on a line
    // that FormShow had locked. It also lifts the lock that a previous account may have left.
    const bool livre = l.FieldByName("ORIGEM").AsString() != "A";
    b_objeto->SetEnabled(livre);
    DBEdit2->SetReadOnly(!livre);
  } else {
    // Clears code and description together, so an object chosen under an earlier account does not
    // stay on a line whose account takes none.
    l.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
    l.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
    b_objeto->SetEnabled(false);
    DBEdit2->SetReadOnly(true);
  }
}

// ---- lookups and exits

std::string TF_Titulo_Pagar_Detalhe_Custo::SqlEmpenhos(bool soCodigo) const {
  // One statement serves both the search list and the check of a typed code, which adds only the
  // code filter. A change to the conditions therefore reaches both. In unified mode the account
  // must belong to the title's company or to that company's head office, and must have no child
  // accounts.
  const std::string empresa = NumeroSql(titulo_.MainTable->FieldByName("CODIGO_EMPRESA"));
  const std::string codigo = soCodigo ? "   AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO\n" : "";
  if (Unificado())
    return "SELECT /*PRG #4046*/ E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\"\n"
           "  FROM VELOR_GER.EMPENHO E\n"
           " INNER JOIN VELOR_GER.GRUPO_EMPENHO G ON G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO\n"
           " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I')\n" +
           codigo +
           "   AND EXISTS (SELECT 1 FROM VELOR_FIS.CONTA_CONTABIL C\n"
           "                WHERE C.CONTA = E.CODIGO_EMPENHO\n"
           "                  AND (C.CODIGO_EMPRESA = " + empresa +
           " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_MATRIZ FROM VELOR_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = " +
           empresa +
           "))\n"
           "                  AND VELOR_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0)";
  // Outside unified mode, a commitment is offered only if the database user is linked to one of
  // its cost objects in the title's company. DISTINCT is needed because the joins repeat it: three
  // such objects would list the same commitment three times.
  return "SELECT /*PRG #4046*/ DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\"\n"
         "  FROM VELOR_GER.EMPENHO E\n"
         " INNER JOIN VELOR_GER.GRUPO_EMPENHO G ON G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO\n"
         " INNER JOIN VELOR_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n"
         " INNER JOIN VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO\n"
         " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
         " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I')\n"
         "   AND EC.CODIGO_EMPRESA = " + empresa + "\n   AND FU.USERNAME = USER\n" + codigo;
}

// Builds the cost object list, and with soCodigo the check of one code. Both are limited to active
// objects linked to the database user.
std::string TF_Titulo_Pagar_Detalhe_Custo::SqlObjetos(bool soCodigo) const {
  data::Query& l = Linha();
  const std::string empresa = NumeroSql(titulo_.MainTable->FieldByName("CODIGO_EMPRESA"));
  const std::string empenho = NumeroSql(l.FieldByName("CODIGO_EMPENHO"));
  std::string sql =
      "SELECT /*PRG #4046*/ DISTINCT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\"\n"
      "  FROM VELOR_GER.OBJETO_CUSTO O\n"
      " INNER JOIN VELOR_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
      " INNER JOIN VELOR_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = OCF.ID_FUNCIONARIO\n"
      " WHERE O.ATIVO = 1 AND FU.USERNAME = USER\n";
  // Outside unified mode the object must be tied to the line's commitment in the title's company.
  // In unified mode the account's links narrow the list only when the row loaded by
  // verifica_conta_contabil counts more than one object. With 0 or 1, or with that query closed,
  // no account filter is added.
  if (!Unificado()) {
    sql += "   AND EXISTS (SELECT 1 FROM VELOR_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
           " AND EC.CODIGO_EMPENHO = " + empenho + " AND EC.CODIGO_EMPRESA = " + empresa + ")\n";
  } else if (Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty() &&
             Numero(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")) > 1) {
    sql += "   AND EXISTS (SELECT 1 FROM VELOR_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_OBJETO_CUSTO = "
           "O.CODIGO_OBJETO_CUSTO AND X.CODIGO_CONTA_CONTABIL = " +
           NumeroSql(Q_ContaContabil->FieldByName("CODIGO_CONTA_CONTABIL")) + ")\n";
  }
  if (soCodigo) sql += "   AND O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\n";
  return sql;
}

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(rtl::Component*) {
  if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
  const rtl::Variant r = frame::F_PesquisaGlobal2->Open(SqlEmpenhos(false), 2, 1, 1, forms::pgWordSearch);
  // Null means nothing was chosen, and the line keeps its code.
  if (r.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_EMPENHO"), r);
  DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(rtl::Component*) {
  data::Query& l = Linha();
  // A locked or blank field is not checked, so the user can leave it empty and move on. Saving is
  // where a blank is refused.
  if (!DBEdit3->Enabled() || rtl::Trim(DBEdit3->Text()).empty()) return;
  if (Unificado()) verifica_conta_contabil(Numero(l.FieldByName("CODIGO_EMPENHO")));
  auto q = Consulta(SqlEmpenhos(true));
  q->ParamByName("CODIGO_EMPENHO").SetValue(l.FieldByName("CODIGO_EMPENHO").Value());
  q->Open();
  if (q->IsEmpty())
    Recusa(DBEdit3, Unificado() ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                                  "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"
                                : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
                                  "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
  const rtl::Variant descricao =
      frame::RetornaValorCampo("VELOR_GER.Empenho", "DESCRICAO", "CODIGO_EMPENHO", "", l.FieldByName("CODIGO_EMPENHO").Value());
  // The code goes in front of the description: code 310 with "Energia" is stored as "(310)
  // Energia".
  l.FieldByName("DESCRICAO_EMPENHO")
      .SetAsString("(" + rtl::Trim(l.FieldByName("CODIGO_EMPENHO").AsString()) + ") " + rtl::Trim(rtl::VarToStr(descricao)));
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(rtl::Component*) {
  if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
  // Loads the account's row before the list is built, since SqlObjetos takes its account filter
  // from it.
  if (Unificado()) verifica_conta_contabil(Numero(Linha().FieldByName("CODIGO_EMPENHO")));
  const rtl::Variant r = frame::F_PesquisaGlobal2->Open(SqlObjetos(false), 2, 1, 1, forms::pgWordSearch);
  if (r.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_OBJETO_CUSTO"), r);
  DBEdit2Exit(DBEdit2);
}

// The database function picks the account from commitment, company and cost object together. When
// no account matches, the text is empty.
std::string TF_Titulo_Pagar_Detalhe_Custo::TextoContaContabil(bool) {
  data::Query& l = Linha();
  auto q = Consulta(
      "SELECT /*PRG #4046*/ C.CONTA || ' - ' || C.DESCRICAO FROM VELOR_FIS.CONTA_CONTABIL C\n"
      " WHERE C.CONTA = VELOR_FIN.PROCURA_CONTA_EMPENHO(:CODIGO_EMPENHO, :CODIGO_EMPRESA, :CODIGO_OBJETO_CUSTO)");
  q->ParamByName("CODIGO_EMPENHO").SetValue(l.FieldByName("CODIGO_EMPENHO").Value());
  q->ParamByName("CODIGO_EMPRESA").SetValue(titulo_.MainTable->FieldByName("CODIGO_EMPRESA").Value());
  q->ParamByName("CODIGO_OBJETO_CUSTO").SetValue(l.FieldByName("CODIGO_OBJETO_CUSTO").Value());
  // The cost object can be null here, and a null carries no type of its own, so the types are
  // stated.
  for (const char* p : {"CODIGO_EMPENHO", "CODIGO_EMPRESA", "CODIGO_OBJETO_CUSTO"})
    q->ParamByName(p).SetDataType(data::FieldType::Float);
  q->Open();
  return q->IsEmpty() ? "" : q->Fields(0)->AsString();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(rtl::Component*) {
  data::Query& l = Linha();
  // A locked cost object is not checked against the user's permissions; only the caption is
  // brought up to date.
  if (!DBEdit2->Enabled()) {
    L_Conta_Contabil->SetCaption(TextoContaContabil(true));
    return;
  }
  if (rtl::Trim(DBEdit2->Text()).empty()) return;
  // Runs before the check because it may replace the typed code with the account's single object,
  // and the query below then tests the replaced code.
  if (Unificado()) verifica_conta_contabil(Numero(l.FieldByName("CODIGO_EMPENHO")));
  auto q = Consulta(SqlObjetos(true));
  q->ParamByName("CODIGO_OBJETO_CUSTO").SetValue(l.FieldByName("CODIGO_OBJETO_CUSTO").Value());
  q->Open();
  if (q->IsEmpty())
    Recusa(DBEdit2, Unificado() ? "Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                                  "usuário, pode não estar ativo ou não pertencer a esta conta contábil! Verifique no "
                                  "cadastro de Conta Contábil!"
                                : "Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                                  "usuário, pode não estar ativo ou não pertencer a este empenho! Verifique no "
                                  "cadastro de empenho!");
  // Outside unified mode nothing has put the line into Edit yet, and the description could not be
  // written in Browse.
  if (l.State() == data::DataSetState::Browse) l.Edit();
  l.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(q->Fields(0)->Value());
  // Comes last, as the account depends on the cost object just accepted.
  L_Conta_Contabil->SetCaption(TextoContaContabil(false));
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(rtl::Component*) {
  if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
  const rtl::Variant r = frame::F_PesquisaGlobal2->Open(
      "SELECT /*PRG #6101*/ H.CODIGO \"Código\", H.DESCRICAO \"Descrição\" FROM VELOR_FIS.HISTORICO H ORDER BY H.DESCRICAO",
      1, 2, 3, forms::pgWordSearch);
  if (r.IsNull()) return;
  data::Query& l = Linha();
  ui::WriteEntry(l.FieldByName("CODIGO_HISTORICO"), r);
  // The search returns the CODIGO, so the matching ID_HISTORICO is looked up from it and stored
  // beside it.
  l.FieldByName("ID_HISTORICO").SetValue(frame::RetornaValorCampo("VELOR_FIS.HISTORICO", "ID_HISTORICO", "CODIGO", "", r));
  DBEdit4Exit(DBEdit4);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(rtl::Component*) {
  data::Query& l = Linha();
  // Merely passing through the field in Browse must not write to the line.
  if (l.State() == data::DataSetState::Browse) return;
  const data::Field& codigo = l.FieldByName("CODIGO_HISTORICO");
  // A null code clears the description, so no text from an earlier code remains.
  l.FieldByName("DESCRICAO_HISTORICO")
      .SetValue(codigo.IsNull() ? rtl::Variant::Null()
                                : frame::RetornaValorCampo("VELOR_FIS.HISTORICO", "DESCRICAO", "CODIGO", "", codigo.Value()));
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  // F3 works only while the button is enabled, so the keyboard respects the locks set by FormShow
  // and verifica_conta_contabil. Zeroing the key marks it as handled.
  if (Key == ui::VK_F3 && b_objeto->Enabled()) {
    Key = 0;
    b_objeto->Click();
  }
}
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) {
    Key = 0;
    b_empenho->Click();
  }
}
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3 && btn_historico->Enabled()) {
    Key = 0;
    btn_historico->Click();
  }
}

}  // namespace payables
