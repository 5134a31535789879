/*
 * Runs the electronic payment parameter window: user rights, bank accounts, INSS codes and the DDA
 * settings. The list tabs leave editing to three child forms that work on this window's queries,
 * and the query events below fill defaults, check a row before it is posted and then write it. The
 * DDA tab has no child form: its single row is put in edit when the window is shown, stays so
 * while the person works, and is posted or cancelled on the way out. Posts go to a cache first, so
 * the AfterPost handlers must apply it for anything to reach the database.
 */
#include "epayments/U_Parametro_Pagamento_Eletronico.h"

#include <array>

#include "forms/C_DetailGrid.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace epayments {

// Holds the window AbreParametroPagamentoEletronico created last; that function tests it before
// creating another, and the window's own methods work through their members instead.
rtl::Guarded<TF_Parametro_Pagamento_Eletronico> F_Parametro_Pagamento_Eletronico;

namespace {

// Separates a list's base statement from the sort that OrdenaColunaGrid adds. Everything from this
// text onward is replaced at the next sort, so nothing that must survive may follow it in a query.
constexpr const char* kMarcaOrdem = "/* Clausula ORDER BY */";
// The occurrences a discount or a surcharge may record.
constexpr const char* kFiltroDesconto =
    "TIPO_COMPLEMENTO = 'N' AND CAMPO_MODIFICACAO = 'A' AND TIPO_MODIFICACAO = 'A' AND ATUALIZA_TITULO = 1";
constexpr const char* kFiltroAcrescimo =
    "TIPO_COMPLEMENTO = 'N' AND CAMPO_MODIFICACAO IN ('V','X') AND TIPO_MODIFICACAO = 'A' AND ATUALIZA_TITULO = 1";

// Null counts as off and any value other than zero as on: null and 0 give false, 1 gives true.
bool Ligado(const data::Field& f) { return !f.IsNull() && f.AsFloat() != 0; }

void Aviso(const std::string& texto) { ui::MessageDlg(texto, ui::MsgDlgType::Warning, ui::mbOK); }

}  // namespace

TF_Parametro_Pagamento_Eletronico::TF_Parametro_Pagamento_Eletronico(rtl::Component* owner)
    : TF_Single_Form(owner) {
  stored_forms::U_Parametro_Pagamento_Eletronico::Load(*this);
  // The occurrences are looked up: a code no row has, 0 and below too, is "Ocorrência não encontrada".
  ui::MarkEntries(*this, {{"OCORRENCIA_DESCONTO", data::EntryMark::Whole},
                          {"OCORRENCIA_ACRESCIMO", data::EntryMark::Whole}});
  // OcorrenciaKeyDown serves both boxes and only forwards the key, so the pairing made here is
  // what tells f3_ which button belongs to which box.
  f3_.Liga(edt_OcorrenciaDesconto, b_OcorrenciaDesconto);
  f3_.Liga(edt_OcorrenciaAcrescimo, b_OcorrenciaAcrescimo);
}

void TF_Parametro_Pagamento_Eletronico::OcorrenciaKeyDown(rtl::Component* Sender, ui::Word& Key,
                                                          ui::ShiftState Shift) {
  f3_.KeyDown(Sender, Key, Shift);
}

// Knows exactly three action names, in lower case; any other text is refused. The rights are
// stored as prohibitions, hence the negations, and are read again at each call.
bool TF_Parametro_Pagamento_Eletronico::VerificaPermissao(const std::string& Acao, const std::string&) {
  const forms::DireitosUsuario d = forms::LeDireitosUsuario(*this);
  if (Acao == "insert") return !d.NO_Insert;
  if (Acao == "update") return !d.NO_Update;
  if (Acao == "delete") return !d.NO_Delete;
  return false;
}

// ------------------------------------------------------------------ lifecycle

void TF_Parametro_Pagamento_Eletronico::FormCreate(rtl::Component* Sender) {
  TF_Single_Form::FormCreate(Sender);
  Q_Parametro->Open();
  Q_Usuario_Pagamento->Open();
  // Only an existing row is put in edit: an empty list starts no row that closing would store.
  if (!Q_Parametro->IsEmpty()) Q_Parametro->Edit();
  // Owned by this window, they bind to its data sources and reach it, never another one that the
  // global may name later.
  F_Detalhe = ui::CreateForm<TF_Parametro_Pagamento_Eletronico_Detalhe>(this);
  F_Detalhe_Banco = ui::CreateForm<TF_Parametro_Pagamento_Eletronico_Detalhe_Banco>(this);
  F_INSS = ui::CreateForm<TF_Parametro_Pagamento_Eletronico_INSS>(this);
  // The globals merely follow the newest window. Code in this class must keep calling F_Detalhe,
  // F_Detalhe_Banco and F_INSS, or with two windows open it could edit through the other one's
  // forms.
  F_Parametro_Pagamento_Eletronico_Detalhe = F_Detalhe;
  F_Parametro_Pagamento_Eletronico_Detalhe_Banco = F_Detalhe_Banco;
  F_Parametro_Pagamento_Eletronico_INSS = F_INSS;
}

void TF_Parametro_Pagamento_Eletronico::FormShow(rtl::Component*) {
  // FormCreate has already opened this list, so it is opened here only if something closed it in
  // between.
  if (!Q_Usuario_Pagamento->Active()) Q_Usuario_Pagamento->Open();
  Q_ParametroPagamentoINSS->Open();
  const forms::DireitosUsuario d = forms::LeDireitosUsuario(*this);
  // Each group holds the same command on the three list tabs. The enabled state set here is also
  // what the menu commands and the SpeedButton handlers test before acting, so a button enabled
  // elsewhere would lift the right with it.
  for (auto [botoes, direito] :
       {std::pair{std::array{b_adiciona, SpeedButton1, SpeedButton4}, !d.NO_Insert},
        std::pair{std::array{b_modifica, SpeedButton2, SpeedButton5}, !d.NO_Update},
        std::pair{std::array{b_exclui, SpeedButton3, SpeedButton6}, !d.NO_Delete}})
    for (ui::SpeedButton* b : botoes) b->SetEnabled(direito);
  PageControl1->SetActivePage(TabSheet1);
  // The DDA tab.
  Q_EntidadeDDA->Close();
  // Closing first makes the query run again each time the window is shown, instead of keeping the
  // rows of an earlier showing.
  Q_EntidadeDDA->Open();
  Q_CNAB->Close();
  Q_CNAB->Open();
  Q_ParametrosDDA->Close();
  Q_ParametrosDDA->Open();
  // With no DDA row there is nothing to edit: no row is started that could not be stored.
  TabSheet4->SetEnabled(!Q_ParametrosDDA->IsEmpty());
  // The row stays in edit for the whole visit. B_SairClickDDA and FormClose therefore find it in
  // edit even when nothing was typed, which is why they ask DadosAlterados before posting.
  if (!Q_ParametrosDDA->IsEmpty()) Q_ParametrosDDA->Edit();
}

// Asks whenever the row is in edit, and looks for real changes only after a yes; a no, or a yes
// with nothing altered, cancels. Either way the row leaves edit, so FormClose does not handle it a
// second time. If Q_ParametrosDDABeforePost aborts the post, B_SairClick is not reached and the
// person can correct the row.
void TF_Parametro_Pagamento_Eletronico::B_SairClickDDA(rtl::Component* Sender) {
  if (Q_ParametrosDDA->Active() && Editando(*Q_ParametrosDDA)) {
    if (ui::MessageDlg("Deseja gravar os dados alterados na aba \"DDA\"?", ui::MsgDlgType::Confirmation,
                       ui::mbYesNo) == ui::mrYes && frame::DadosAlterados(Q_ParametrosDDA))
      Q_ParametrosDDA->Post();
    else
      Q_ParametrosDDA->Cancel();
  }
  B_SairClick(Sender);
}

// Settles the DDA row before Q_Parametro. A refusal raised while posting the DDA row leaves this
// method at once, so Q_Parametro is then neither posted nor cancelled.
void TF_Parametro_Pagamento_Eletronico::FormClose(rtl::Component*, ui::CloseAction&) {
  PageControl1->SetActivePage(TabSheet1);
  if (Q_ParametrosDDA->Active() && Editando(*Q_ParametrosDDA)) {
    // A visit that changed nothing writes nothing.
    if (frame::DadosAlterados(Q_ParametrosDDA)) Q_ParametrosDDA->Post();
    else Q_ParametrosDDA->Cancel();
  }
  if (Q_Parametro->Active()) {
    if (Editando(*Q_Parametro)) {
      if (frame::DadosAlterados(Q_Parametro)) Q_Parametro->Post();
      else Q_Parametro->Cancel();
    } else if (Q_Parametro->UpdatesPending()) {
      // A post writes its own changes through Q_ParametroAfterPost, so this branch is for cached
      // changes still unwritten while no row is in edit.
      Q_Parametro->ApplyUpdates();
      Q_Parametro->CommitUpdates();
    }
  }
}

void TF_Parametro_Pagamento_Eletronico::PageControl1Change(rtl::Component*) {
  if (Q_ParametrosDDA->Active() && !Q_ParametrosDDA->IsEmpty())
    HabilitaSimilaridade(Ligado(Q_ParametrosDDA->FieldByName("UTILIZA_SIMILARIDADE")));
}

// ------------------------------------------------------------------ list tabs

void TF_Parametro_Pagamento_Eletronico::OrdenaColunaGrid(ui::DBGridColumn& Column) {
  // The query to sort is found through the clicked column's field, so one routine serves several
  // grids. A column without a field, or one whose dataset is not a Query, is left alone.
  data::Field* campo = Column.Field();
  if (!campo) return;
  auto* query = dynamic_cast<data::Query*>(campo->DataSet());
  if (!query) return;
  ui::CursorGuard espera(ui::crSQLWait);
  std::string texto = query->SQL().Text();
  const size_t marca = texto.find(kMarcaOrdem);
  // The first sort wraps the statement, later ones only swap the tail. Sorting SELECT A, B FROM T
  // by A gives SELECT * FROM (SELECT A, B FROM T) X, the marker and ORDER BY "A"; sorting by B
  // next cuts from the marker and appends ORDER BY "B", so the nesting stays one level deep. A
  // statement that already carries the marker is never wrapped.
  if (marca != std::string::npos)
    texto.erase(marca);
  else
    texto = "SELECT * FROM (" + texto + ") X\r\n";
  // The name goes into the SQL as a quoted identifier, so a quote inside it is doubled: A"B
  // becomes "A""B". Quoting also lets column titles with spaces or accents be sorted.
  std::string nome;
  for (char c : campo->FieldName()) nome += c == '"' ? std::string("\"\"") : std::string(1, c);
  texto += std::string(kMarcaOrdem) + "\r\nORDER BY \"" + nome + "\"\r\n";
  query->SQL().SetText(texto);
  query->Open();
}

void TF_Parametro_Pagamento_Eletronico::GridTitleClick(ui::DBGridColumn& Column) { OrdenaColunaGrid(Column); }

// Modifica and Exclui act on a row: on an empty list, editing would start an insert past the insert
// right, and deleting would fail.
void TF_Parametro_Pagamento_Eletronico::b_adicionaClick(rtl::Component*) { F_Detalhe->NovoRegistro(*Q_Usuario_Pagamento); }
void TF_Parametro_Pagamento_Eletronico::b_modificaClick(rtl::Component*) {
  if (!Q_Usuario_Pagamento->IsEmpty()) F_Detalhe->AlteraRegistro(*Q_Usuario_Pagamento);
}
void TF_Parametro_Pagamento_Eletronico::b_excluiClick(rtl::Component*) {
  if (!Q_Usuario_Pagamento->IsEmpty()) F_Detalhe->ExcluiRegistro(*Q_Usuario_Pagamento);
}
// The menu commands borrow the enabled state of their buttons, so the rights applied in FormShow
// hold for them too.
void TF_Parametro_Pagamento_Eletronico::Adiciona1Click(rtl::Component* s) { if (b_adiciona->Enabled()) b_adicionaClick(s); }
void TF_Parametro_Pagamento_Eletronico::Modifica1Click(rtl::Component* s) { if (b_modifica->Enabled()) b_modificaClick(s); }
void TF_Parametro_Pagamento_Eletronico::Exclui1Click(rtl::Component* s) { if (b_exclui->Enabled()) b_excluiClick(s); }
// The other two tabs follow their buttons' rights as well.
void TF_Parametro_Pagamento_Eletronico::SpeedButton1Click(rtl::Component*) {
  if (SpeedButton1->Enabled()) F_Detalhe_Banco->NovoRegistro(*Q_Parametro);
}
void TF_Parametro_Pagamento_Eletronico::SpeedButton2Click(rtl::Component*) {
  if (SpeedButton2->Enabled() && !Q_Parametro->IsEmpty()) F_Detalhe_Banco->AlteraRegistro(*Q_Parametro);
}
void TF_Parametro_Pagamento_Eletronico::SpeedButton3Click(rtl::Component*) {
  if (SpeedButton3->Enabled() && !Q_Parametro->IsEmpty()) F_Detalhe_Banco->ExcluiRegistro(*Q_Parametro);
}
void TF_Parametro_Pagamento_Eletronico::SpeedButton4Click(rtl::Component*) {
  if (SpeedButton4->Enabled()) F_INSS->NovoRegistro(*Q_ParametroPagamentoINSS);
}
void TF_Parametro_Pagamento_Eletronico::SpeedButton5Click(rtl::Component*) {
  if (SpeedButton5->Enabled() && !Q_ParametroPagamentoINSS->IsEmpty()) F_INSS->AlteraRegistro(*Q_ParametroPagamentoINSS);
}
void TF_Parametro_Pagamento_Eletronico::SpeedButton6Click(rtl::Component*) {
  if (SpeedButton6->Enabled() && !Q_ParametroPagamentoINSS->IsEmpty()) F_INSS->ExcluiRegistro(*Q_ParametroPagamentoINSS);
}

namespace {
// Each name stands for two columns: the flag itself and a text column with DESCRICAO_ in front. A
// name added here needs both, since the handlers below look the fields up by these names.
constexpr const char* kDireitos[] = {"AJUSTE_LISTA_TITULO", "APROVA_PAGAMENTO", "CANCELA_APROVACAO", "ENVIA_BANCO",
                                     "PROCESSA_RETORNO"};
}

// The key is fetched when the row is started, not when it is posted, and every right begins as an
// explicit 0 so that a new user is granted nothing by default.
void TF_Parametro_Pagamento_Eletronico::Q_Usuario_PagamentoAfterInsert(data::DataSet& DataSet) {
  DataSet.FieldByName("SEQUENCIAL_USUARIO_ELETRONICO")
      .SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_USUARIO_PAGO_ELETRONICO"));
  for (const char* d : kDireitos) DataSet.FieldByName(d).SetAsInteger(0);
}

// The user check comes first, so a row it refuses is not touched further. The texts are then
// rebuilt from the flags at each post: APROVA_PAGAMENTO = 1 puts "Sim" in
// DESCRICAO_APROVA_PAGAMENTO, while 0 or null puts "Não". A text set by hand would be overwritten.
void TF_Parametro_Pagamento_Eletronico::Q_Usuario_PagamentoBeforePost(data::DataSet& DataSet) {
  F_Detalhe->ConfereUsuario(DataSet);
  for (const char* d : kDireitos)
    DataSet.FieldByName(std::string("DESCRICAO_") + d).SetAsString(Ligado(DataSet.FieldByName(d)) ? "Sim" : "Não");
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametroAfterInsert(data::DataSet& DataSet) {
  for (const char* f : {"FILTRA_DATA_PAGAMENTO", "PADRAO", "PERMITE_TITULOS_VENCIDOS"})
    DataSet.FieldByName(f).SetAsInteger(0);
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametroBeforePost(data::DataSet& DataSet) {
  // FormCreate opens Q_Parametro and puts it in edit before the child form exists, hence the test.
  if (F_Detalhe_Banco) F_Detalhe_Banco->ConfereCodigos(DataSet);
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametroAfterPost(data::DataSet& DataSet) {
  // The row and the other accounts' flags are stored together: with the caller's transaction when
  // there is one (its commit stores both), else in one of their own.
  data::TransactionGuard tx(Q_Parametro->UpdateDatabase());
  // The row is sent before the other accounts are changed, both inside tx. An error in either one
  // skips the commit and the cache clearing below.
  Q_Parametro->ApplyUpdates();
  if (!DataSet.FieldByName("PADRAO").IsNull() && DataSet.FieldByName("PADRAO").AsInteger() == 1) {
    // Both the bank and the account must differ: another account of the same bank keeps its flag.
    data::Query bloco(nullptr);
    bloco.SetDatabaseName("Data_Base");
    bloco.SQL().SetText(
        "UPDATE VELOR_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET PADRAO = 0\r\n"
        " WHERE PADRAO = 1 AND CODIGO_BANCO <> :CODIGO_BANCO\r\n"
        "   AND SEQUENCIAL_CONTA_CORRENTE <> :SEQUENCIAL_CONTA_CORRENTE\r\n");
    // With bank 1, account 10 posted as default, bank 2 account 20 loses its flag, while bank 1
    // account 20 and bank 2 account 10 keep theirs. A null in either value matches no row, so
    // nothing is cleared.
    bloco.ParamByName("CODIGO_BANCO").SetValue(DataSet.FieldByName("CODIGO_BANCO").Value());
    bloco.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(DataSet.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value());
    bloco.ExecSQL();
  }
  // The cache is marked as stored only after the commit has succeeded; the other way round, a
  // failed commit would leave changes that no longer count as pending.
  tx.Commit();
  Q_Parametro->CommitUpdates();
  // The flags cleared by the direct UPDATE are unknown to the open dataset, so the list is read
  // again to show them.
  Q_Parametro->Close();
  Q_Parametro->Open();
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametroPagamentoINSSAfterInsert(data::DataSet& DataSet) {
  DataSet.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS")
      .SetAsFloat(frame::RetornaSequencial("velor_rh.sq_parametro_pagamento_inss"));
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametroPagamentoINSSBeforePost(data::DataSet& DataSet) {
  F_INSS->ConfereCodigo(DataSet);
}

// ------------------------------------------------------------------ DDA tab

void TF_Parametro_Pagamento_Eletronico::Q_ParametrosDDAAfterOpen(data::DataSet& DataSet) {
  DataSet.FieldByName("MARGEM_VALOR").SetDisplayFormat(",0.00");
}

// The permitted users belong to the current DDA row, so their list is reopened with that row's key
// whenever the row changes.
void TF_Parametro_Pagamento_Eletronico::Q_ParametrosDDAAfterScroll(data::DataSet& DataSet) {
  Q_UsuarioSimilaridade->Close();
  Q_UsuarioSimilaridade->ParamByName("ID_PARAMETRO_ELETRONICO_DDA")
      .SetValue(DataSet.FieldByName("ID_PARAMETRO_ELETRONICO_DDA").Value());
  Q_UsuarioSimilaridade->Open();
  HabilitaSimilaridade(Ligado(DataSet.FieldByName("UTILIZA_SIMILARIDADE")));
}

// Besides enabling and colouring the controls, switching off can change data: see the clearing
// below. Callers pass the state; nothing here alters UTILIZA_SIMILARIDADE.
void TF_Parametro_Pagamento_Eletronico::HabilitaSimilaridade(bool Habilita) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           lbMargem, lbMargemPerc, lbOcorrenciaDesconto, lbOcorrenciaAcrescimo, edt_Margem, edt_OcorrenciaDesconto,
           edt_OcorrenciaAcrescimo, b_OcorrenciaDesconto, b_OcorrenciaAcrescimo, DBT_OrorrenciaDesconto,
           DBT_OcorrenciaAcrescimo, gbUsuariosSimilaridade, sbIncluirUsuario, sbExcluirUsuario})
    c->SetEnabled(Habilita);
  for (ui::DBEdit* e : {edt_Margem, edt_OcorrenciaDesconto, edt_OcorrenciaAcrescimo})
    e->SetColor(Habilita ? ui::clWindow : ui::clMenu);
  // The scroll that follows opening arrives before FormShow calls Edit, so a row that is merely
  // being displayed keeps its values. MARGEM_VALOR is not among the cleared fields and survives
  // the switch.
  if (!Habilita && Q_ParametrosDDA->Active() && Editando(*Q_ParametrosDDA)) {
    for (const char* f : {"OCORRENCIA_DESCONTO", "DESCRICAO_OCORRENCIA_DESCONTO", "OCORRENCIA_ACRESCIMO",
                          "DESCRICAO_OCORRENCIA_ACRESCIMO"})
      if (!Q_ParametrosDDA->FieldByName(f).IsNull()) Q_ParametrosDDA->FieldByName(f).Clear();
  }
}

// Holds two independent sets of rules: bank and layout are required when UTILIZA_DDA is 1, margin
// and both occurrences when UTILIZA_SIMILARIDADE is 1, even with DDA off. Each refusal warns and
// aborts, so the row stays unposted and only the first problem is reported.
void TF_Parametro_Pagamento_Eletronico::Q_ParametrosDDABeforePost(data::DataSet& DataSet) {
  data::Field& utiliza = DataSet.FieldByName("UTILIZA_DDA");
  if (utiliza.IsNull()) utiliza.SetAsInteger(0);
  auto vazio = [&](const char* f) { return DataSet.FieldByName(f).IsNull() || DataSet.FieldByName(f).AsString().empty(); };
  if (utiliza.AsInteger() == 1) {
    if (vazio("TIPO_BANCO")) {
      Aviso("É necessário informar a Entidade Financeira da Aba \"DDA\" .Por favor verifique!");
      rtl::Abort();
    }
    if (vazio("LAYOUT")) {
      Aviso("É necessário informar o Leiaute da Aba \"DDA\" .Por favor verifique!");
      rtl::Abort();
    }
  }
  const data::Field& similaridade = DataSet.FieldByName("UTILIZA_SIMILARIDADE");
  if (similaridade.IsNull() || similaridade.AsInteger() != 1) return;
  const data::Field& margem = DataSet.FieldByName("MARGEM_VALOR");
  // Written as a negated comparison so that a value that is not a number is refused along with 0
  // and negatives; 0.01 passes.
  if (margem.IsNull() || !(margem.AsFloat() > 0)) {
    Aviso("O valor do campo \"Margem\" na aba \"DDA\" deve ser maior que zero");
    rtl::Abort();
  }
  if (DataSet.FieldByName("OCORRENCIA_DESCONTO").IsNull()) {
    Aviso("É necessário informar o campo \"Ocorrência Desconto\" na aba \"DDA\"");
    rtl::Abort();
  }
  if (DataSet.FieldByName("OCORRENCIA_ACRESCIMO").IsNull()) {
    Aviso("É necessário informar o campo \"Ocorrência Acréscimo\" na aba \"DDA\"");
    rtl::Abort();
  }
}

void TF_Parametro_Pagamento_Eletronico::Q_ParametrosDDAAfterPost(data::DataSet&) {
  // Post has only filled the cache; this call writes it. If it raises, CommitUpdates is skipped
  // and the change remains pending.
  Q_ParametrosDDA->ApplyUpdates();
  Q_ParametrosDDA->CommitUpdates();
}

void TF_Parametro_Pagamento_Eletronico::Q_UsuarioSimilaridadeAfterPost(data::DataSet&) {
  Q_UsuarioSimilaridade->ApplyUpdates();
  Q_UsuarioSimilaridade->CommitUpdates();
}

// Similarity cannot be switched off while users are still listed. With the list empty, unticking
// goes on to HabilitaSimilaridade, which also clears the two occurrences of a row in edit.
void TF_Parametro_Pagamento_Eletronico::cbUtilizaSimilaridadeClick(rtl::Component*) {
  if (!cbUtilizaSimilaridade->Checked() && Q_UsuarioSimilaridade->Active() && !Q_UsuarioSimilaridade->IsEmpty()) {
    Aviso("Para desatiovar o parâmetro \"Utiliza similaridade na identificação do Título a Pagar\", é necessário "
          "remover todos os \"Usuários Permitidos\" primeiro.");
    // Puts the field back to 1 before aborting, so the row does not keep the refused value; Edit
    // comes first because a field can be set only while its row is being edited.
    Q_ParametrosDDA->Edit();
    Q_ParametrosDDA->FieldByName("UTILIZA_SIMILARIDADE").SetAsInteger(1);
    rtl::Abort();
  }
  HabilitaSimilaridade(cbUtilizaSimilaridade->Checked());
}

void TF_Parametro_Pagamento_Eletronico::VerificaOcorrencia(ui::DBEdit& Edit, const char* Campo,
                                                           const char* CampoDescricao, const char* Filtro) {
  // An empty box is let through, so a person can leave it without being held there; a missing code
  // is caught by Q_ParametrosDDABeforePost once similarity is on.
  if (Edit.Text().empty() || !Editando(*Q_ParametrosDDA)) return;
  // Moves the typed text from the controls into the record. Without it the lookup below could read
  // the field's previous code.
  Q_ParametrosDDA->UpdateRecord();
  // Filtro takes part in the lookup, so a code that exists but is of the wrong kind, such as a
  // surcharge code typed as the discount, comes back empty and is treated as not found.
  const rtl::Variant descricao = frame::RetornaValorCampo("VELOR_FIN.OCORRENCIA_PAGAR", "DESCRICAO",
                                                          "ID_OCORRENCIA_PAGAR", Filtro,
                                                          Q_ParametrosDDA->FieldByName(Campo).Value());
  if (descricao.IsNull() || descricao.AsString().empty()) {
    Aviso("Ocorrência não encontrada");
    // Code and description are emptied together, so the row never pairs a rejected code with the
    // description of an earlier one.
    Q_ParametrosDDA->FieldByName(Campo).Clear();
    Q_ParametrosDDA->FieldByName(CampoDescricao).Clear();
    Edit.Clear();
    rtl::Abort();
  }
  Q_ParametrosDDA->FieldByName(CampoDescricao).SetValue(descricao);
}

void TF_Parametro_Pagamento_Eletronico::edt_OcorrenciaDescontoExit(rtl::Component*) {
  VerificaOcorrencia(*edt_OcorrenciaDesconto, "OCORRENCIA_DESCONTO", "DESCRICAO_OCORRENCIA_DESCONTO", kFiltroDesconto);
}
void TF_Parametro_Pagamento_Eletronico::edt_OcorrenciaAcrescimoExit(rtl::Component*) {
  VerificaOcorrencia(*edt_OcorrenciaAcrescimo, "OCORRENCIA_ACRESCIMO", "DESCRICAO_OCORRENCIA_ACRESCIMO",
                     kFiltroAcrescimo);
}

void TF_Parametro_Pagamento_Eletronico::PesquisaOcorrencia(ui::DBEdit& Edit, const char* Campo,
                                                           const char* CampoDescricao, const char* Filtro) {
  Edit.SetFocus();
  // The list is narrowed by the same Filtro that VerificaOcorrencia applies, so what can be picked
  // here is also what passes the check afterwards.
  const rtl::Variant codigo =
      PesquisaGlobal(std::string("SELECT DESCRICAO \"Descrição\", ID_OCORRENCIA_PAGAR \"Código\"\r\n"
                                 "  FROM VELOR_FIN.OCORRENCIA_PAGAR\r\n WHERE ") +
                         Filtro + "\r\n   AND DESCRICAO LIKE :WordSearch\r\n ORDER BY DESCRICAO\r\n",
                     2, true);
  // Null means nothing was picked; the row is left as it was.
  if (codigo.IsNull()) return;
  // VerificaOcorrencia returns without doing anything unless the row is in edit, so this must come
  // before it or the description would not be filled.
  Q_ParametrosDDA->Edit();
  ui::WriteEntry(Q_ParametrosDDA->FieldByName(Campo), codigo);
  VerificaOcorrencia(Edit, Campo, CampoDescricao, Filtro);
}

void TF_Parametro_Pagamento_Eletronico::b_OcorrenciaDescontoClick(rtl::Component*) {
  PesquisaOcorrencia(*edt_OcorrenciaDesconto, "OCORRENCIA_DESCONTO", "DESCRICAO_OCORRENCIA_DESCONTO", kFiltroDesconto);
}
void TF_Parametro_Pagamento_Eletronico::b_OcorrenciaAcrescimoClick(rtl::Component*) {
  PesquisaOcorrencia(*edt_OcorrenciaAcrescimo, "OCORRENCIA_ACRESCIMO", "DESCRICAO_OCORRENCIA_ACRESCIMO",
                     kFiltroAcrescimo);
}

void TF_Parametro_Pagamento_Eletronico::sbIncluirUsuarioClick(rtl::Component*) {
  const rtl::Variant id = Q_ParametrosDDA->FieldByName("ID_PARAMETRO_ELETRONICO_DDA").Value();
  // Names already permitted for this DDA row are excluded from the search, which keeps the same
  // user from being picked twice. The row's key is bound through the callback because the query is
  // built inside the search.
  const rtl::Variant nome = PesquisaGlobal(
      SqlContasComPapel("U.NAME NOT IN (SELECT USUARIO FROM VELOR_FIN.PARAMETRO_DDA_USUARIO\r\n"
                        "                     WHERE ID_PARAMETRO_ELETRONICO_DDA = :ID_PARAMETRO_ELETRONICO_DDA)"),
      1, true, [&](data::Query& q) { q.ParamByName("ID_PARAMETRO_ELETRONICO_DDA").SetValue(id); });
  if (nome.IsNull()) return;
  // Read before the row is added: a name the column refuses adds none.
  data::Field& usuario = Q_UsuarioSimilaridade->FieldByName("USUARIO");
  const std::string lido = ui::ReadForField(usuario, nome.AsString());
  Q_UsuarioSimilaridade->Append();
  Q_UsuarioSimilaridade->FieldByName("ID_PARAMETRO_DDA_USUARIO")
      .SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_PARAMETRO_DDA_USUARIO"));
  Q_UsuarioSimilaridade->FieldByName("ID_PARAMETRO_ELETRONICO_DDA")
      .SetValue(Q_ParametrosDDA->FieldByName("ID_PARAMETRO_ELETRONICO_DDA").Value());
  // The reference taken before Append is still good: the field object belongs to the dataset, and
  // only the row beneath it has changed.
  usuario.SetText(lido);
  // Posting fires Q_UsuarioSimilaridadeAfterPost, which applies the new user at once; cancelling
  // the DDA row later does not take the user out again.
  Q_UsuarioSimilaridade->Post();
}

void TF_Parametro_Pagamento_Eletronico::sbExcluirUsuarioClick(rtl::Component*) {
  if (Q_UsuarioSimilaridade->IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o usuário?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) return;
  Q_UsuarioSimilaridade->Delete();
}

// ------------------------------------------------------------------ entry

void AbreParametroPagamentoEletronico(int Modal) {
  // A window already on screen is brought up again as it is, with its unsaved input, and Modal has
  // no effect in that case.
  if (TF_Parametro_Pagamento_Eletronico* aberta = F_Parametro_Pagamento_Eletronico.get(); aberta && aberta->Visible()) {
    aberta->Show();
    return;
  }
  // What is left here is a window that exists but is not visible. It is freed first, so the new
  // one starts from FormCreate with fresh queries and this entry point keeps at most one alive.
  if (F_Parametro_Pagamento_Eletronico) rtl::FreeAndNil(F_Parametro_Pagamento_Eletronico);
  ui::App().CreateForm(F_Parametro_Pagamento_Eletronico);
  frame::ExibeFormulario(F_Parametro_Pagamento_Eletronico.get(), Modal != 0);
}

}  // namespace epayments
