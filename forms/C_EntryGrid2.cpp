/*
 * List window that filters, sorts and refreshes the rows of a query. Showing it captures the
 * statement that later filters and single-row reloads are built on, so it has to be shown before
 * either is used. Visible and hidden filtering share one path: the request goes to the builder
 * hook, the answer replaces the statement and its parameters, and a failed open puts the earlier
 * state back. The last criterion, sort field and extra condition stay in the window and go along
 * with the next request.
 */
#include "forms/C_EntryGrid2.h"

#include <memory>

#include "forms/C_Consult_Form5.h"
#include "forms/C_FiltroGlobal.h"
#include "forms/C_Form.h"
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace forms {

FiltroGlobalHook& ExecutaFiltroGlobal() {
  static FiltroGlobalHook hook = FiltraComFiltroGlobal;
  return hook;
}

TF_EntryGrid2::TF_EntryGrid2(rtl::Component* owner) : EntryGridBase(owner) {
  stored_forms::C_EntryGrid2::Load(*this);
}

void TF_EntryGrid2::FormShow(rtl::Component*) {
  // MainTable is the query to filter unless SetMaintableFiltro chose another.
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
  if (ui::Application* app = ui::Application::Current()) app->ProcessMessages();
  LeDireitos();
  B_Novo->SetEnabled(!NO_Insert);
  // Without update right the change button stays: the record window opens view-only.
  B_Altera->SetCaption(NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->SetEnabled(!NO_Delete);
  // The menu items copy their buttons, so the rights must have been applied to the buttons first.
  Novo1->SetEnabled(B_Novo->Enabled());
  Altera1->SetEnabled(B_Altera->Enabled());
  Exclui1->SetEnabled(B_Exclui->Enabled());
  if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterEntryGrid2); }

void TF_EntryGrid2::B_FiltroClick(rtl::Component*) { Filtra(false, ""); }

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { Filtra(true, Condicao); }

void TF_EntryGrid2::Filtra(bool oculto, const std::string& condicao) {
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (!MainTableFiltro || !ExecutaFiltroGlobal()) return;
  data::Query& q = *MainTableFiltro;
  // Reopening with the new statement would drop what is waiting to be saved.
  RecusaSeHaAlteracoesPendentes(q, kMsgFiltroPendente);
  const std::string antigo = q.SQL().Text();
  PedidoFiltroGlobal pedido;
  pedido.query = &q;
  pedido.SQL_MAINTABLE = SQL_INICIAL_Filtro;
  pedido.criterio = ULTIMO_CRITERIO_Filtro;
  // A hidden call brings its own extra condition; the visible builder receives the one kept from
  // the last hidden call.
  pedido.condicaoExtra = oculto ? condicao : ULTIMA_CONDICAO_EXTRA;
  pedido.ordenacao = ULTIMO_ORDER_BY_Filtro;
  pedido.oculto = oculto;
  const RespostaFiltroGlobal r = ExecutaFiltroGlobal()(pedido);
  if (rtl::SameText(r.sql, antigo)) return;

  // The fields change before the query opens, so their old values are held for the case where
  // opening fails.
  const std::string criterioAntes = ULTIMO_CRITERIO_Filtro, ordemAntes = ULTIMO_ORDER_BY_Filtro,
                    extraAntes = ULTIMA_CONDICAO_EXTRA;
  ULTIMO_CRITERIO_Filtro = r.criterio;
  ULTIMO_ORDER_BY_Filtro = r.ordenacao;
  if (oculto) ULTIMA_CONDICAO_EXTRA = r.condicaoExtra;
  ui::CursorGuard cursor;
  const bool estavaAberta = q.Active();
  // A copy taken before the statement is replaced, as the loop below writes new parameter values.
  const data::Params parametrosAntes = q.Params();
  try {
    q.SQL().Clear();
    q.SQL().Add(r.sql);
    for (const ParametroFiltro& p : r.parametros) {
      data::Param& destino = q.ParamByName(p.nome);
      destino.SetDataType(p.tipo);
      destino.SetValue(p.valor);
    }
    q.Open();
  } catch (...) {
    // The list keeps showing its rows under the filter it had; the error is reported after.
    ULTIMO_CRITERIO_Filtro = criterioAntes;
    ULTIMO_ORDER_BY_Filtro = ordemAntes;
    ULTIMA_CONDICAO_EXTRA = extraAntes;
    // The statement goes back before its values, since the parameters belong to it, and the query
    // reopens only if it was open before. A second failure here is swallowed so that the first
    // error is the one rethrown.
    try {
      q.SQL().SetText(antigo);
      q.Params().AssignValues(parametrosAntes);
      if (estavaAberta) q.Open();
    } catch (...) {
    }
    throw;
  }
}

void TF_EntryGrid2::B_PrintClick(rtl::Component*) { Imprime(false, "Listagem " + Caption()); }

void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
  if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
  data::Query& mt = *MainTable;
  if (mt.State() == data::DataSetState::Edit || mt.State() == data::DataSetState::Insert ||
      mt.UpdateStatus() != data::UpdateStatus::Unmodified) {
    ui::MessageDlg(kMsgAtualizaPendente, ui::MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
  auto q = std::make_unique<data::Query>();
  q->SetDatabaseName("Data_Base");
  // Wrapping the statement lets the key condition be added whatever clauses it already has. With
  // SELECT * FROM T and key ID it becomes SELECT * FROM ( SELECT * FROM T ) WHERE ID =
  // :pChaveUnica.
  q->SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
  q->SQL().Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
  // By name: the filtered statement's parameters need not stand where the list's do.
  for (int i = 0; i < q->ParamCount(); ++i) {
    data::Param& p = q->Params()[i];
    if (rtl::SameText(p.Name(), "pChaveUnica")) {
      p.AssignField(mt.FieldByName(pChaveUnica));
      continue;
    }
    // The filtered query's value is preferred, then MainTable's; a name found in neither is left
    // unassigned.
    const data::Param* origem = MainTableFiltro ? MainTableFiltro->Params().FindParam(p.Name()) : nullptr;
    if (!origem) origem = mt.Params().FindParam(p.Name());
    if (!origem) continue;
    p.SetDataType(origem->DataType());
    p.SetValue(origem->Value());
  }
  q->Open();
  // If the database no longer returns the row, the list keeps it as it stands.
  if (!q->IsEmpty()) mt.RefreshRecord(*q);
}

void TF_EntryGrid2::OnCliqueTitulo(ui::DBGridColumn& Column) {
  data::Query* q = QueryDaColuna(Column);
  if (!q) return;
  const std::string texto = q->SQL().Text();
  const std::string campo = CampoEntreAspas(Column.FieldName());
  // For a field C, the first click finds no ascending text and appends ORDER BY C ASC; the second
  // finds it and turns to DESC; the third finds only DESC and goes back to ASC.
  const std::string direcao = texto.find("ORDER BY " + campo + " ASC /* ORDER ASC */") != std::string::npos
                                  ? " DESC /* ORDER DESC */"
                                  : " ASC /* ORDER ASC */";
  const size_t marcador = texto.find(kMarcadorOrderBy);
  // Cutting at the marker replaces the previous click's order instead of nesting another level. A
  // statement without the marker is wrapped, so an ORDER BY of its own stays inside the subquery.
  const std::string cabeca =
      marcador != std::string::npos ? texto.substr(0, marcador) : "SELECT * FROM (" + texto + ") X";
  ReordenaQuery(*q, {cabeca, kMarcadorOrderBy, "ORDER BY " + campo + direcao});
  // The field is remembered in the list window that owns the query, which need not be this one,
  // and only when that window filters this same query. Its next filter request then carries the
  // sort field.
  if (auto* janela = dynamic_cast<TF_EntryGrid2*>(q->Owner()); janela && janela->MainTableFiltro == q)
    janela->ULTIMO_ORDER_BY_Filtro = campo;
}

}  // namespace forms
