/*
 * Runs the window that edits one payment-modality row of a title: it shows the tab of the row's
 * bank, arranges that bank's pages by the row's kind code, and fills the row from the title, the
 * supplier and the company. The bank edit's exit reads the bank's layout into leiaute_pagfor,
 * MostraTabBanco picks the record by bank code and layout, MostraFormaLancamento applies its
 * rules, and PassosComuns completes the names and documents. A picked kind is first written into
 * the row, and the rules then work from the row. The row and leiaute_pagfor are the shared state,
 * so both must be current before a record is looked up. Grava runs the PIX checks before the
 * inherited save.
 */
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/serial/ComPort.h"

#include <cmath>
#include <cstdlib>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace modality {

// The current window. The constructor sets it once the stored forms are loaded, and the destructor
// clears it if it still points to that same window.
rtl::Guarded<TF_Titulo_Pagar_Detalhe_Modalidade> F_Titulo_Pagar_Detalhe_Modalidade;

namespace {

using frame::Vazio;

// A control's own visibility: a tab's is its tab's, any other control's its own setting, which it
// keeps while its tab or panel is hidden.
bool VisivelDe(rtl::Component* c) {
  // The tab test comes first, so a tab sheet answers with its TabVisible flag even where it would
  // also match the general control cast that follows.
  if (auto* t = dynamic_cast<ui::TabSheet*>(c)) return t->TabVisible();
  if (auto* k = dynamic_cast<ui::Control*>(c)) return k->Visible();
  // A component that is neither a tab nor a control, or a null pointer, which both casts pass on
  // as null, counts as not visible.
  return false;
}

// What the dispatcher takes from the title, the company or the row itself is a copy: kept as the
// boxes keep it, blanks around and invisible marks dropped.
void Copia(data::Field& campo, const data::Field& de) { data::CopyEntry(campo, de.Value()); }

}  // namespace

// Four stored forms are loaded onto this one window, so controls of any of them are found by name
// on it afterwards. The steps after the loads depend on those controls being there.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(rtl::Component* owner,
                                                                       payables::TF_Titulo_Pagar_Detalhe& detalhe)
    : TF_DetailGrid2(owner), detalhe_(detalhe) {
  // Registered ahead of the loads, so that a stored form holding a serial component finds its
  // class known.
  serial::RegisterSerialClasses();
  stored_forms::U_Titulo_Pagar_Detalhe_Modalidade::Load(*this, &detalhe);
  stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Codigos::Load(*this, &detalhe);
  stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Consultas::Load(*this, &detalhe);
  stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Bancos::Load(*this, &detalhe);
  MainTable = detalhe.Q_Titulo_Modalidade;
  F_Titulo_Pagar_Detalhe_Modalidade = this;
  // The code boxes read what reaches them from the moment they exist, however the window is made.
  LeCodigosColados();
  // Has to follow the loads: it fetches boxes by name, and Componente throws when a name does not
  // exist yet.
  MarcaConsultas();
}

// The bank boxes whose look-up tells a bank it does not find in its own words: the paying bank, and
// the favoured banks of the pages whose records say so. A code of 0 or below is such a bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::MarcaConsultas() {
  // The paying bank's box is marked unconditionally; the favoured boxes go through marca, which
  // skips a null name but throws on a name the window does not have.
  ui::MarkLookUp(*DBEdit2);
  auto marca = [&](const char* nome) {
    if (rtl::Component* c = nome ? Componente(nome) : nullptr) ui::MarkLookUp(*c);
  };
  // Two outcomes of a credit bank's exit earn the mark, NomeOuAvisa and NomeOuRecusa; a box with
  // another outcome is left unmarked.
  for (const RegistroBanco* b : Registros())
    for (const BancoCredito& e : b->bancosCredito)
      if (e.saida == SaidaCredito::NomeOuAvisa || e.saida == SaidaCredito::NomeOuRecusa) marca(e.edit);
  for (const PaginaBoleto* p : PaginasBoleto())
    if (p->avisaBancoNaoEncontrado) marca(p->bancoFavorecido);
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
  // The comparison matters when a second window was created before this one is destroyed: the
  // pointer then belongs to the newer window and must stay.
  if (F_Titulo_Pagar_Detalhe_Modalidade.get() == this) F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

// ---------------------------------------------------------------- the row and the title

data::Query& TF_Titulo_Pagar_Detalhe_Modalidade::Linha() const { return *detalhe_.Q_Titulo_Modalidade; }
// Reached through the global title window and not through detalhe_, so that window must exist
// whenever a method here reads the title.
data::Query& TF_Titulo_Pagar_Detalhe_Modalidade::Titulo() const { return *payables::F_Titulo_Pagar->Q_TituloPagar; }

// True for a new row alone. The defaults taken from the supplier depend on it, so that an existing
// row being edited keeps what was stored.
bool TF_Titulo_Pagar_Detalhe_Modalidade::EmInsercao() const {
  return Linha().State() == data::DataSetState::Insert;
}

// The two states in which the row accepts writes. Handlers that may fire while the row is merely
// displayed test this before they touch a field.
bool TF_Titulo_Pagar_Detalhe_Modalidade::EmEdicaoOuInsercao() const {
  return Linha().State() == data::DataSetState::Insert || Linha().State() == data::DataSetState::Edit;
}

// Gives 0 for a closed query, an absent field or a null, so callers can compare without testing
// first. The column is read as a float and rounded, so 236.9999 and 237.0 both give 237.
int TF_Titulo_Pagar_Detalhe_Modalidade::BancoDaLinha() const {
  data::Field* f = Linha().Active() ? Linha().FindField("CODIGO_BANCO_MODALIDADE") : nullptr;
  return f && !f->IsNull() ? static_cast<int>(std::lround(f->AsFloat())) : 0;
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::CodigoDaLinha() const {
  return Linha().Active() ? Linha().FieldByName("MODALIDADE_PAGAMENTO").AsString() : std::string();
}

// The favoured or slip bank of the row is given (its exit steps look it up only then).
bool TF_Titulo_Pagar_Detalhe_Modalidade::TemBancoFavorecido() const {
  // Null, 0 and negative codes all count as no bank given.
  const data::Field& f = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
  return !f.IsNull() && f.AsFloat() > 0;
}

// A bank edit's exit step as its lookup binds it; other steps run it as if the person left the edit.
void TF_Titulo_Pagar_Detalhe_Modalidade::RodaSaida(ui::WinControl& edit) {
  // The edit is passed as its own sender. An edit with no exit step bound is skipped, and an abort
  // raised by the step reaches the caller.
  if (edit.OnExit) edit.OnExit(&edit);
}

// The title pays a favoured party registered apart from its supplier.
bool TF_Titulo_Pagar_Detalhe_Modalidade::PagaFavorecido() const {
  // Se::SemFavorecido in Vale is the exact opposite test on the same field; the two have to change
  // together.
  return Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() != 0;
}

// Null counts as not paying FGTS, and so does any value other than 1.
bool TF_Titulo_Pagar_Detalhe_Modalidade::PagaFgts() const {
  const data::Field& f = Linha().FieldByName("PAGAMENTO_FGTS");
  return !f.IsNull() && f.AsFloat() == 1;
}

// ---------------------------------------------------------------- the rule actions

rtl::Component* TF_Titulo_Pagar_Detalhe_Modalidade::Componente(const char* nome) const {
  // A name the window lacks throws at once, with the name in the message, so a misspelt entry in a
  // rule table shows on first use and is not silently skipped.
  rtl::Component* c = FindComponent(nome);
  if (!c) throw rtl::Exception(std::string("F_Titulo_Pagar_Detalhe_Modalidade has no component ") + nome);
  return c;
}

// Answers for the control's own setting even while its page is hidden. PassosComuns relies on this
// when it asks about controls of banks whose tab is not on screen.
bool TF_Titulo_Pagar_Detalhe_Modalidade::VisivelProprio(const char* nome) const {
  return VisivelDe(Componente(nome));
}

// Code and layout are both needed, because bank 237 has more than one layout. With an outdated
// leiaute_pagfor this returns the wrong record or none.
const RegistroBanco* TF_Titulo_Pagar_Detalhe_Modalidade::RegistroDaLinha() const {
  return RegistroDe(BancoDaLinha(), leiaute_pagfor);
}

// Decides whether a rule's condition holds now. InsercaoSeVazio, Nulo, DoBanco and Vazio ask about
// a particular field and are false when campo is null, so they have a use in writes but not in
// control states, which pass null.
bool TF_Titulo_Pagar_Detalhe_Modalidade::Vale(Se se, const data::Field* campo) const {
  // Compares a field with the row's own bank; a null field never matches.
  auto doBanco = [&](const data::Field& f) { return !f.IsNull() && f.AsFloat() == BancoDaLinha(); };
  switch (se) {
    case Se::Sempre: return true;
    case Se::Insercao: return EmInsercao();
    case Se::InsercaoSeVazio: return EmInsercao() && campo && Vazio(*campo);
    case Se::Fgts: return PagaFgts();
    case Se::SemFgts: return !PagaFgts();
    case Se::InsercaoSemFgts: return EmInsercao() && !PagaFgts();
    // True when the favoured bank is filled and differs from the paying one. On a row of bank 237,
    // a favoured 341 gives true, while 237 or null gives false.
    case Se::OutroBanco: {
      const data::Field& f = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
      return !f.IsNull() && !doBanco(f);
    }
    case Se::SemFavorecido: return Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() == 0;
    case Se::Nulo: return campo && campo->IsNull();
    case Se::DoBanco: return campo && doBanco(*campo);
    case Se::Vazio: return campo && Vazio(*campo);
    case Se::Edicao: return Linha().State() == data::DataSetState::Edit;
    case Se::EdicaoOuInsercao: return EmEdicaoOuInsercao();
  }
  // Reached only by a value outside the listed conditions; such a rule does not hold.
  return false;
}

// A state acts both ways: when its condition fails, the opposite effect is applied and the control
// is not left as it was. Repeated dispatches therefore undo what an earlier kind had switched on.
void TF_Titulo_Pagar_Detalhe_Modalidade::Aplica(const Estado& e) {
  frame::Aplica(Componente(e.controle), Vale(e.se, nullptr) ? e.efeito : frame::Oposto(e.efeito));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Aplica(const std::vector<Estado>& estados) {
  for (const Estado& e : estados) Aplica(e);
}

// The bank's panel set, less the controls the rule's own states name, then those states.
void TF_Titulo_Pagar_Detalhe_Modalidade::Aplica(const std::vector<Estado>* paineis,
                                                const std::vector<Estado>& estados) {
  // A control named in both lists is skipped here, so the rule's own state is the only one applied
  // to it. A null paineis means the rule has no shared panel set.
  if (paineis)
    for (const Estado& e : *paineis)
      if (!Nomeia(estados, e.controle)) Aplica(e);
  Aplica(estados);
}

// The condition is tested on the target field just before the write, so entries of one list see
// the effect of earlier ones. After a first entry fills a field, a later InsercaoSeVazio entry for
// the same field does nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::Escreve(const Escrita& e) {
  data::Field& f = Linha().FieldByName(e.campo);
  if (!Vale(e.se, &f)) return;
  switch (e.valor) {
    // A bank's fixed values are the program's own: copies, not entries.
    case Valor::Texto: data::CopyEntry(f, rtl::Variant(std::string(e.texto))); break;
    // The table keeps numbers as digits in text: "16" is written as the number 16, and text that
    // does not begin with a number would be written as 0.
    case Valor::Numero: data::CopyEntry(f, rtl::Variant(static_cast<int64_t>(std::atoll(e.texto)))); break;
    // Nulo and Vazio differ on purpose: one leaves the field null, the other stores empty text,
    // and the conditions that test IsNull can tell them apart.
    case Valor::Nulo: f.Clear(); break;
    case Valor::Vazio: f.SetAsString(""); break;
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Escreve(const std::vector<Escrita>& escritas) {
  for (const Escrita& e : escritas) Escreve(e);
}

// The cast is to a reference, so naming a component that is not a tab throws instead of yielding a
// null page.
ui::TabSheet& TF_Titulo_Pagar_Detalhe_Modalidade::Aba(const char* nome) const {
  return dynamic_cast<ui::TabSheet&>(*Componente(nome));
}

// The kind's text a caption quotes: the one the selector shows, else the row's description.
std::string TF_Titulo_Pagar_Detalhe_Modalidade::TextoDoTipo(const RegistroBanco& banco) const {
  // The selector comes first because after a pick it already shows the new kind, while the row's
  // description may still be that of the previous one.
  std::string tipo = dynamic_cast<ui::Control&>(*Componente(banco.seletor)).Text();
  return tipo.empty() ? Linha().FieldByName("DESCRICAO_MODALIDADE").AsString() : tipo;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaPaginas(const RegistroBanco& banco, const std::string& codigo) {
  // A bank without a page control, or a code its table does not list, skips the page steps; the
  // per-code rules and the exit steps below still run.
  const RegraPagina* p = banco.pageControl ? RegraDoCodigo(banco, codigo) : nullptr;
  if (p) {
    auto& pc = dynamic_cast<ui::PageControl&>(*Componente(banco.pageControl));
    // The page is activated before the rule's states, captions and writes are applied. A rule
    // without a page keeps the active one.
    if (p->pagina) pc.SetActivePage(&Aba(p->pagina));
    AplicaRegra(banco, *p);
    // Only switched on here: MostraFormaLancamento hides the panel before each dispatch, so a kind
    // without the observation needs no step of its own.
    if (p->observacao) pnlObservacao->SetVisible(true);
  }
  // Runs after the page rule, so where both name a control the per-code result is the one that
  // stays.
  AplicaPorCodigo(banco, codigo);
  // Last, so that the exit steps find the controls and fields as the rules have left them.
  for (const char* saida : banco.saidas) ExecutaSaida(saida);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaRegra(const RegistroBanco& banco, const RegraPagina& p) {
  // Shows the rule's page and hides the bank's other tabs. A rule with soAba must name its page,
  // because the comparison reads p.pagina without a null test.
  if (p.soAba)
    for (const char* aba : banco.abas)
      frame::Aplica(Componente(aba), std::string_view(aba) == p.pagina ? Efeito::MostraAba : Efeito::EscondeAba);
  Aplica(p.paineis, p.estados);
  // The kind's text is looked up only when there is a caption to fill. A caption "Dados do {k}"
  // with the kind text "DOC" becomes "Dados do DOC".
  const std::string tipo = p.legendas.empty() ? std::string() : TextoDoTipo(banco);
  for (const Legenda& l : p.legendas)
    dynamic_cast<ui::Control&>(*Componente(l.controle)).SetCaption(rtl::ReplaceAll(l.texto, "{k}", tipo));
  Escreve(p.escritas);
  for (const Indice& i : p.indices) {
    auto& g = dynamic_cast<ui::CustomRadioGroup&>(*Componente(i.controle));
    // With seNenhum the index is a default: it is set only while no button is chosen (ItemIndex
    // below 0), so a choice already made survives. Without it, the index replaces the choice
    // whenever its condition holds.
    if (Vale(i.se, nullptr) && (!i.seNenhum || g.ItemIndex() < 0)) g.SetItemIndex(i.indice);
  }
  if (p.modoCodBarra) AjustaLayoutTributos("B");
  if (p.grade) MontaGradeCamposBoleto();
}

// "Run the click of" a control: the handler its file binds, when it has one.
void TF_Titulo_Pagar_Detalhe_Modalidade::ExecutaClique(const char* nome) {
  auto& c = dynamic_cast<ui::Control&>(*Componente(nome));
  // A control with no click handler is passed over, so a rule may name it without harm.
  if (c.OnClick) c.OnClick(&c);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaPorCodigo(const RegistroBanco& banco, const std::string& codigo) {
  for (const RegraCodigo& r : banco.porCodigo) {
    // A rule uses one of two lists: em holds for the codes listed, foraDe for the codes not
    // listed. Tokens must match whole, so with em "01,10" the code "10" holds and "1" does not.
    const bool naLista = r.em ? NaLista(r.em, codigo) : !NaLista(r.foraDe, codigo);
    // The code test and the condition must both hold for the effect; if either fails the opposite
    // is applied, so the control is set on every dispatch.
    const Efeito efeito = naLista && Vale(r.se, nullptr) ? r.efeito : frame::Oposto(r.efeito);
    rtl::Component* c = Componente(r.controle);
    // A negative botao means the whole control; 0 and above pick one button of a radio group.
    if (r.botao < 0) {
      frame::Aplica(c, efeito);
      continue;
    }
    auto& g = dynamic_cast<ui::CustomRadioGroup&>(*c);
    // A button number beyond the group's count is ignored, so a rule does not fail on a group that
    // currently has fewer buttons.
    if (r.botao < g.ButtonCount()) frame::Aplica(g.Buttons(r.botao), efeito);
  }
}

// ---------------------------------------------------------------- dispatch

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
  // With no table or a closed one there is no record, so every bank tab is hidden below.
  bool aberto = MainTable && MainTable->Active();
  const RegistroBanco* doBanco = aberto ? RegistroDaLinha() : nullptr;
  // Records are compared by address, which keeps apart two records of the same bank code with
  // different layouts: only the tab of the row's layout shows.
  for (const RegistroBanco* b : Registros()) Aba(b->aba).SetTabVisible(b == doBanco);
  // The one tab left is the one shown.
  if (doBanco) PageControl1->SetActivePage(&Aba(doBanco->aba));
  V_ModalidadePagamento.clear();
  // The kind and purpose look-ups are opened for the row's bank before the dispatch, which may
  // read what the selector shows.
  if (doBanco && doBanco->baseDados) AbreConsultasBanco();
  MostraFormaLancamento();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraFormaLancamento() {
  // The PIX tab and the observation panel start hidden on each dispatch, so nothing stays on
  // screen from the kind shown before; the steps below bring back what the present kind needs.
  TabPix->SetTabVisible(false);
  pnlObservacao->SetVisible(false);
  const RegistroBanco* banco = RegistroDaLinha();
  // Banks whose kinds come from the database go through their own page and clean-up steps, the
  // other banks through the rule tables.
  if (banco && banco->baseDados) {
    MostraPaginaBanco(*banco);
    LimpaCamposBanco(*banco);
  } else if (banco) {
    AplicaPaginas(*banco, CodigoDaLinha());
  }
  // Runs without a bank too: only the last steps need a record, and they test for it.
  PassosComuns(banco);
}

// ---------------------------------------------------------------- the dispatcher's common steps

void TF_Titulo_Pagar_Detalhe_Modalidade::PassosComuns(const RegistroBanco* banco) {
  // The order counts. The favoured name is filled before SacadorEPagador may copy it to the
  // drawer, and the favoured document before step 4 does the same. Step 5 comes after both, so a
  // drawer filled in this pass keeps the values from before the override.
  data::Query& r = Linha();
  data::Query& t = Titulo();
  bool insercao = EmInsercao();
  // Every bank's controls count, not only the shown tab's.
  auto algumVisivel = [&](std::vector<const char*> RegistroBanco::*nomes) {
    // The argument chooses which list of names of a record is walked; one visible control in any
    // record is enough.
    for (const RegistroBanco* b : Registros())
      for (const char* n : b->*nomes)
        if (VisivelProprio(n)) return true;
    return false;
  };
  // 1. The favoured name from the supplier.
  if (insercao && Vazio(r.FieldByName("RAZAO_SOCIAL_FAVORECIDO")) &&
      algumVisivel(&RegistroBanco::mostraFavorecido))
    Copia(r.FieldByName("RAZAO_SOCIAL_FAVORECIDO"), t.FieldByName("RAZAO_SOCIAL_FORNECEDOR"));
  // 2. Drawer and payer, whatever the state.
  SacadorEPagador();
  // 3. The favoured kind and document from the supplier.
  if (insercao && Vazio(r.FieldByName("CNPJ_CPF_FAVORECIDO")) &&
      algumVisivel(&RegistroBanco::mostraDadosFavorecido)) {
    // The empty document decides for both fields, so the person kind is replaced along with it
    // even if it was already filled; the pair then describes one party.
    Copia(r.FieldByName("TIPO_PESSOA_FAVORECIDO"), t.FieldByName("TIPO_PESSOA_FORNECEDOR"));
    Copia(r.FieldByName("CNPJ_CPF_FAVORECIDO"), t.FieldByName("CGC_FORNECEDOR"));
  }
  // 4. The drawer's identity.
  if (Vazio(r.FieldByName("CNPJ_CPF_SACADOR"))) {
    // Also guarded by the document alone, and not limited to new rows. If the favoured document is
    // empty as well, the drawer's stays empty and the copy is tried again on the next dispatch.
    Copia(r.FieldByName("TIPO_PESSOA_SACADOR"), r.FieldByName("TIPO_PESSOA_FAVORECIDO"));
    Copia(r.FieldByName("CNPJ_CPF_SACADOR"), r.FieldByName("CNPJ_CPF_FAVORECIDO"));
  }
  // 5. The title's registered favoured party overrides what the row holds. Its own person kind,
  // the supplier's only when the account has none.
  if (insercao && PagaFavorecido()) {
    // A null in the title is copied as null. The favoured party's data thus replace the supplier's
    // as a whole, with no leftover such as the supplier's branch digit beside the other party's
    // account.
    auto copia = [&](const char* campo, const char* doTitulo) {
      const data::Field& o = t.FieldByName(doTitulo);
      data::CopyEntry(r.FieldByName(campo), o.IsNull() ? rtl::Variant::Null() : rtl::Variant(o.AsString()));
    };
    // Fetched with FindField, so a title query without this column falls back to the supplier's
    // person kind just as a null does.
    data::Field* pessoaCce = t.FindField("TIPO_PESSOA_FAVORECIDO_CCE");
    copia("TIPO_PESSOA_FAVORECIDO", pessoaCce && !pessoaCce->IsNull() ? "TIPO_PESSOA_FAVORECIDO_CCE"
                                                                      : "TIPO_PESSOA_FORNECEDOR");
    copia("CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO");
    copia("CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE");
    copia("CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE");
    copia("CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE");
    copia("DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE");
    copia("DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE");
    copia("RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO");
  }
  // 6 and 7. What the bank's tab does not show is not kept on a new row.
  if (insercao && banco) {
    // This is the counterpart of step 1, which fills the name when any bank's control is visible:
    // here the row's own bank decides, and a name its tab does not show is emptied again.
    if (!r.FieldByName("RAZAO_SOCIAL_FAVORECIDO").IsNull() && !VisivelProprio(banco->favorecido))
      r.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("");
    // The document's control decides for the person kind as well, so the two are emptied together.
    if (!r.FieldByName("CNPJ_CPF_FAVORECIDO").IsNull() && !VisivelProprio(banco->dadosFavorecido)) {
      r.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("");
      r.FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("");
    }
  }
}

// Fills blanks only, so a drawer or payer already in the row is kept. The drawer's name comes from
// the favoured name, which must have been filled by then.
void TF_Titulo_Pagar_Detalhe_Modalidade::SacadorEPagador() {
  data::Query& r = Linha();
  // Closed and reopened on each call, so that the query runs with the present title's company.
  Q_EmpresaLocal->Close();
  Q_EmpresaLocal->ParamByName("codigo_empresa").SetAsFloat(Titulo().FieldByName("CODIGO_EMPRESA_LOCAL").AsFloat());
  Q_EmpresaLocal->Open();
  if (Vazio(r.FieldByName("RAZAO_SOCIAL_SACADOR")))
    Copia(r.FieldByName("RAZAO_SOCIAL_SACADOR"), r.FieldByName("RAZAO_SOCIAL_FAVORECIDO"));
  // The payer's empty name decides for all three payer fields; they are taken together from the
  // company. A company that is not found leaves them as they are.
  if (!Q_EmpresaLocal->IsEmpty() && Vazio(r.FieldByName("RAZAO_SOCIAL_PAGADOR"))) {
    Copia(r.FieldByName("RAZAO_SOCIAL_PAGADOR"), Q_EmpresaLocal->FieldByName("razao_social"));
    Copia(r.FieldByName("TIPO_PESSOA_PAGADOR"), Q_EmpresaLocal->FieldByName("tipo_pessoa"));
    Copia(r.FieldByName("CNPJ_CPF_PAGADOR"), Q_EmpresaLocal->FieldByName("cgc"));
  }
}

// ---------------------------------------------------------------- creation, showing, saving

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(rtl::Component* Sender) {
  // The inherited creation step runs before this window's own lists are built.
  TF_DetailGrid2::FormCreate(Sender);
  SQL_TipoDocUnb = MontaSqlTipoDocUnb();
  SQL_FilialCitiBank = MontaSqlFilialCitiBank();
  for (const RegistroBanco* b : Registros()) {
    // Banks without a list in their record keep whatever their selector was loaded with.
    if (b->tipos.empty() && b->itensProprios.empty()) continue;
    auto& combo = dynamic_cast<ui::CustomComboBox&>(*Componente(b->seletor));
    // Only a fixed list replaces the combo's stored items; a bank's own items are added after
    // those already there. The texts go in unchanged because EscolheTipo and ItemProprioChange
    // find the item again by exact text.
    if (!b->tipos.empty()) combo.Items().Clear();
    for (const ItemTipo& i : b->tipos) combo.Items().Add(i.texto);
    for (const ItemProprio& i : b->itensProprios) combo.Items().Add(i.texto);
  }
}

// Prepares the window for the row in several passes whose order matters: the stored layout before
// the tab is chosen, the tab before the kind, the supplier's account before the PIX clean-up, and
// the lock on the favoured party near the end.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(rtl::Component* Sender) {
  data::Query& r = Linha();
  FirstTabField = DBEdit2;
  MainTable = detalhe_.Q_Titulo_Modalidade;
  dbmObservacaoPagFor->SetDataSource(payables::F_Titulo_Pagar->DS_TituloPagar);
  B_Novo->SetEnabled(true);
  // A kind, the supplier's account, the reader or a pick may set the favoured bank without passing
  // through its edit: its name follows it while the row is on screen.
  r.FieldByName("CODIGO_BANCO_FORNECEDOR").OnChange = [eu = rtl::Guarded<TF_Titulo_Pagar_Detalhe_Modalidade>(this)](
                                                         data::Field&) {
    // The handler stays on the query's field and may be called after the window is gone; the
    // guarded pointer is then null and the call does nothing.
    if (auto* w = eu.get(); w && w->Visible()) w->NomeDoBancoFavorecido();
  };
  // A stored row brings its own layout, which MostraTabBanco needs to pick the record. On a new
  // row the layout comes from the bank edit's exit step instead.
  if (r.State() == data::DataSetState::Edit) leiaute_pagfor = r.FieldByName("LEIAUTE_PAGFOR").AsString();
  pnlPagadorItau->SetVisible(false);
  MostraTabBanco();
  TF_DetailGrid2::FormShow(Sender);
  Q_Grid->Close();
  // Kinds 45 and 47 are the PIX ones, which pay to a key or a code, so there is no account bank to
  // look up for them.
  if (std::string codigo = CodigoDaLinha(); codigo != "45" && codigo != "47" && !DBEdit19->Text().empty())
    RodaSaida(*DBEdit19);
  // Resets the barcode boxes and layout groups of all banks, not just the one shown, so nothing
  // read for an earlier row reappears after a change of bank.
  for (const RegistroBanco* b : Registros()) {
    for (const char* e : b->codBarras) dynamic_cast<ui::Control&>(*Componente(e)).SetText("");
    for (const char* g : b->leiautes) dynamic_cast<ui::CustomRadioGroup&>(*Componente(g)).SetItemIndex(0);
  }
  ArrumaProprio();
  TabPix->SetTabVisible(false);
  // Passes false because the dispatch follows on the next line anyway; true would run it twice.
  if (const RegistroBanco* b = RegistroDaLinha(); b && b->tipoNaMostra) EscolheTipo(*b, false);
  // Dispatched a second time, after MostraTabBanco, because the exit steps and the kind's own
  // arrangement in between may have changed fields and controls.
  MostraFormaLancamento();
  // A title paying a favoured party took that party's account above: the supplier's fills none of it.
  if (EmInsercao() && !PagaFavorecido()) ContaDoFornecedor();
  // Must follow ContaDoFornecedor, which can fill account fields that a PIX transfer is not to
  // carry.
  LimpaContaPix();
  double favorecido = Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat();
  // Available only when the title pays its supplier directly.
  B_AtualizaCadForn->SetEnabled(favorecido == 0);
  ConfiguraLeitor();
  if (favorecido > 0) TravaFavorecido();
  // Taken at the very end, so it holds the favoured bank after the fills and clean-ups above.
  NovoCodBanco = r.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat();
}

// A bank whose combo arranges its own pages, as the row's kind leaves them (a pick does the same).
void TF_Titulo_Pagar_Detalhe_Modalidade::ArrumaProprio() {
  for (const RegistroBanco* b : Registros()) {
    // Finds the one record with own items whose tab is shown and which is its bank's record for
    // the present layout, then stops. The layout test sets aside a record of the same bank in
    // another layout.
    if (b->itensProprios.empty() || !Aba(b->aba).TabVisible() || RegistroDe(b->codigo, leiaute_pagfor) != b) continue;
    // A code that none of the bank's items has leaves the pages untouched; false marks this as a
    // showing and not a pick.
    if (const ItemProprio* item = ItemProprioDoCodigo(*b, CodigoDaLinha())) ArrumaItemProprio(*b, *item, false);
    return;
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ContaDoFornecedor() {
  rtl::Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
  // Pairs of row field and supplier column. They are handled one by one, so a field already filled
  // stays while an empty one beside it is still completed.
  static const std::pair<const char*, const char*> kCampos[] = {
      {"codigo_banco_fornecedor", "codigo_banco"},
      {"conta_corrente_fornecedor", "conta_corrente_fornecedor"},
      {"digito_conta_fornecedor", "digito_conta_corrente"},
      {"codigo_agencia_fornecedor", "codigo_agencia"},
      {"digito_agencia_fornecedor", "digito_agencia"}};
  for (const auto& [campo, doFornecedor] : kCampos) {
    data::Field& f = Linha().FieldByName(campo);
    if (!Vazio(f)) continue;
    rtl::Variant v;
    try {
      v = frame::RetornaValorCampo("VELOR_MAT.FORNECEDOR", doFornecedor, "CODIGO_FORNECEDOR", "", fornecedor);
    } catch (const rtl::Exception&) {
      continue;  // a supplier without that datum leaves the field empty
    }
    // The registry's datum is kept as it stands; the save judges it against the row's bank.
    if (!v.IsNull()) data::CopyEntry(f, v);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::NomeDoBancoFavorecido() {
  data::Query& r = Linha();
  const data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  // An emptied bank leaves the name to its edit's exit, which knows whether to clear it.
  if (banco.IsNull() || !EmEdicaoOuInsercao()) return;
  std::string nome;
  try {
    // The name is read from the bank now in the row, whichever step has put it there.
    nome = NomeBanco(banco.Value());
  } catch (const rtl::Exception&) {
    return;  // the name is only shown: a look-up that fails changes nothing
  }
  data::Field& credito = r.FieldByName("BANCO_CREDITO");
  // Written only when it differs, so showing the row does not cause needless changes, and a
  // read-only name is left alone.
  if (credito.AsString() != nome && !credito.ReadOnly()) credito.SetAsString(nome);
  const RegistroBanco* b = RegistroDaLinha();
  // Uses FindComponent and not Componente, because a label that does not exist is tolerated here;
  // failing would interrupt the change of the bank field.
  if (b && b->boleto.rotuloBanco)
    if (auto* rotulo = dynamic_cast<ui::Control*>(FindComponent(b->boleto.rotuloBanco))) rotulo->SetCaption(nome);
}

// A PIX transfer pays to the key, a QR code to the code: the account data go. Only the PIX banks
// know these kinds, and Banrisul's key kind "Dados Bancários" pays to the account itself.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaContaPix() {
  data::Query& r = Linha();
  std::string codigo = CodigoDaLinha();
  const RegistroBanco* banco = RegistroDaLinha();
  // A bank whose record names a key memo is a PIX bank; codes 45 and 47 on any other bank's row
  // leave the account untouched.
  if (!banco || !banco->memoChavePix) return;
  bool transferencia = codigo == "45";
  // Kind 45 goes on in any state, kind 47 only on a row being edited. A new row with 47 returns
  // here, its account having been cleared by PassosPix if the kind was picked from a fixed list.
  if (!transferencia && !(codigo == "47" && r.State() == data::DataSetState::Edit)) return;
  if (transferencia && banco->chaveDaConta && r.FieldByName("TIPO_CHAVE").AsString() == banco->chaveDaConta) return;
  for (const char* c : ContaFavorecido()) r.FieldByName(c).Clear();
  // Leaves one way of paying: a transfer drops the QR code, a QR code drops the key and its kind.
  if (transferencia) r.FieldByName("PIX_QRCODE").Clear();
  else {
    r.FieldByName("TIPO_CHAVE").Clear();
    r.FieldByName("CHAVE_PIX").Clear();
  }
}

// The title pays a registered favoured party: the account comes from it and cannot be changed here.
void TF_Titulo_Pagar_Detalhe_Modalidade::TravaFavorecido() {
  // The bank search controls are disabled as well, since read-only edits alone would still let a
  // search bring in another bank.
  for (const RegistroBanco* b : Registros())
    for (const char* pesquisa : b->pesquisasBanco) frame::Aplica(Componente(pesquisa), Efeito::Desabilita);
  static const char* const kCampos[] = {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                        "DIGITO_AGENCIA_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
                                        "RAZAO_SOCIAL_FAVORECIDO", "CONTA_CORRENTE_FORNECEDOR",
                                        "CNPJ_CPF_FAVORECIDO"};
  // Goes through all the window's components by the field they are bound to, so the edits of every
  // bank's page are covered without naming them. The names are compared without regard to case.
  for (int i = 0; i < ComponentCount(); ++i) {
    rtl::Component* c = Components(i);
    if (auto* e = dynamic_cast<ui::DBEdit*>(c)) {
      for (const char* campo : kCampos)
        if (rtl::SameText(e->DataField(), campo)) e->SetReadOnly(true);
      // Greys every read-only data edit, including those that were read-only for another reason.
      if (e->ReadOnly()) e->SetColor(ui::clBtnFace);
    } else if (auto* g = dynamic_cast<ui::DBRadioGroup*>(c)) {
      if (rtl::SameText(g->DataField(), "TIPO_PESSOA_FAVORECIDO")) g->SetReadOnly(true);
    }
  }
}

// The inherited save comes last: a failed check aborts by exception, and the row is then not
// saved.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
  CortaCodigoPendente();
  const RegistroBanco* banco = RegistroDaLinha();
  // A record with no chamber group has no such checks at saving.
  if (banco && banco->pixNaGravacao.camara) ValidaPix(banco->pixNaGravacao, banco->memoChavePix);
  // The key's checks run for every way of saving a PIX transfer (save button, new-and-save, the
  // close question), on the key memo of the row's bank: a memo that keeps the focus is never left.
  if (banco && banco->memoChavePix && CodigoDaLinha() == "45") ExecutaSaida(banco->memoChavePix);
  TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ValidaPix(const PixNaGravacao& pix, const char* memo) {
  const char* kTitulo = ".:: Opção Não Disponível ::.";
  std::string codigo = CodigoDaLinha();
  // The PIX chamber goes only with kind 45; any other kind with that button chosen is refused.
  if (dynamic_cast<ui::CustomRadioGroup&>(*Componente(pix.camara)).ItemIndex() == pix.indiceCamara && codigo != "45") {
    ui::MessageBox("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"", kTitulo,
                   ui::MsgDlgType::Information);
    // Leaves both this method and Grava by exception, the person having already seen the message.
    rtl::Abort();
  }
  if (codigo != "45") return;
  int tipo = dynamic_cast<ui::CustomRadioGroup&>(*Componente(pix.tipoChave)).ItemIndex();
  // A negative index means that no key type has been chosen.
  if (tipo < 0) {
    ui::MessageBox("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" "
                   "prenchido! Por favor verifique",
                   kTitulo, ui::MsgDlgType::Information);
    rtl::Abort();
  }
  // The first tiposComChave key types need a key. If it were 4, types 0 to 3 would be refused with
  // an empty memo and type 4 accepted. A key of blanks counts as empty.
  if (tipo < pix.tiposComChave && rtl::Trim(dynamic_cast<ui::Control&>(*Componente(memo)).Text()).empty()) {
    ui::MessageBox("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" "
                   "prenchido! Por favor verifique",
                   kTitulo, ui::MsgDlgType::Information);
    rtl::Abort();
  }
}

// ---------------------------------------------------------------- what the title window asks of it

void FocaSePuder(rtl::Component* c) {
  // A null, something that is not a window control, or a control that cannot take the focus now is
  // passed over quietly.
  if (auto* w = dynamic_cast<ui::WinControl*>(c); w && w->CanFocus()) w->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FocaValor() { FocaSePuder(DBEdit1); }
void TF_Titulo_Pagar_Detalhe_Modalidade::FocaModalidade() { FocaSePuder(DBComboBox1); }

void TF_Titulo_Pagar_Detalhe_Modalidade::NovoRegistroModalidade(data::Query& linhas) { NovoRegistro(linhas); }
void TF_Titulo_Pagar_Detalhe_Modalidade::AlteraRegistroModalidade(data::Query& linhas) { AlteraRegistro(linhas); }
void TF_Titulo_Pagar_Detalhe_Modalidade::ExcluiRegistroModalidade(data::Query& linhas) { ExcluiRegistro(linhas); }

// Hands the title window a factory, so it can open this window without knowing its type. This must
// run before the title window first asks for one; the title detail is both the owner and the
// constructor's argument.
void RegistraJanela() {
  payables::RegistraJanelaModalidade([](payables::TF_Titulo_Pagar_Detalhe& titulo) -> ui::Form* {
    return ui::CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&titulo, titulo);
  });
}

// Dispatches by the row's bank, not by the tab that was clicked.
void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(rtl::Component*) { MostraFormaLancamento(); }

void TF_Titulo_Pagar_Detalhe_Modalidade::TabBrasilShow(rtl::Component*) { rgTipoPessoaBB->SetFontBold(false); }
void TF_Titulo_Pagar_Detalhe_Modalidade::TabRealShow(rtl::Component*) { rgTipoPessoaReal->SetFontBold(false); }
void TF_Titulo_Pagar_Detalhe_Modalidade::TabCreditoCCBBShow(rtl::Component*) {
  rgCamaraCompensacaoReal->SetFontBold(false);
  rgTipoServicoReal->SetFontBold(false);
}

// ---------------------------------------------------------------- kind selection

// The item a fixed-list combo shows for the row; an item the list does not hold writes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::EscolheTipo(const RegistroBanco& banco, bool despacha) {
  // Translates the selector's text into the kind's code and writes. despacha is true for a pick
  // and false while the window is being shown, where FormShow dispatches by itself.
  data::Query& r = Linha();
  const bool doBanco = RegistroDaLinha() == &banco;
  const ItemTipo* item = nullptr;
  const std::string texto = dynamic_cast<ui::Control&>(*Componente(banco.seletor)).Text();
  // The search does not stop at the first match, so if a text were listed twice the last item
  // would count.
  for (const ItemTipo& i : banco.tipos)
    if (texto == i.texto) item = &i;
  // With tiposSoDoBanco the list writes only on a row of its own bank, so a change in a hidden
  // combo cannot alter another bank's row.
  if ((doBanco || !banco.tiposSoDoBanco) && item) {
    // The order is prelude, code, the item's writes, its further step, epilogue: general resets
    // come first and the kind's own values are laid over them.
    Escreve(banco.preludio);
    // The list's first item does not start the look-up. For the others, true lets the bank found
    // replace the one in the row.
    if (banco.consultaBancoFavorecido && EmEdicaoOuInsercao() && doBanco && item != &banco.tipos.front())
      ConsultaBancoFavorecido(true);
    r.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(item->codigo);
    Escreve(item->escritas);
    if (item->extra == Extra::PixChave || item->extra == Extra::PixQrCode)
      PassosPix(banco, item->extra == Extra::PixQrCode);
    if (item->extra == Extra::ContaNoBanco) ExigeContaNoBanco(banco);
    if (item->semFavorecido) {
      r.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("");
      r.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("");
    }
    // The epilogue runs for every code unless semEpilogo lists it; a null list exempts none.
    if (!banco.semEpilogo || !NaLista(banco.semEpilogo, item->codigo)) Escreve(banco.epilogo);
    // A warning only: the kind stays chosen and the row can still be saved.
    if (banco.avisaObservacao && !item->observacao && !Vazio(Titulo().FieldByName("OBSERVACAO_PAGFOR")))
      ui::MessageDlg("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o "
                     "envio.\r\nPor Favor verificar.",
                     ui::MsgDlgType::Warning, ui::mbOK);
  }
  // Dispatched even when no item matched, so the pages agree with the code the row still holds.
  if (despacha) MostraFormaLancamento();
}

// The kind pays into an account at the paying bank itself.
void TF_Titulo_Pagar_Detalhe_Modalidade::ExigeContaNoBanco(const RegistroBanco& banco) {
  data::Field& favorecido = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
  // Nothing to say or change when the account is already at the paying bank.
  if (!favorecido.IsNull() && favorecido.AsFloat() == banco.codigo) return;
  ui::MessageBox(banco.contaNoBanco.texto, banco.contaNoBanco.titulo, ui::MsgDlgType::Information);
  // After the message the bank is set, not just asked for: on a row of bank 33, a favoured 341 or
  // an empty field becomes 33.
  data::CopyEntry(favorecido, rtl::Variant(int64_t{banco.codigo}));
}

// A row without a PIX key takes the supplier's registered key and key kind.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChaveDoFornecedor() {
  data::Query& r = Linha();
  const rtl::Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
  auto doFornecedor = [&](const char* coluna) {
    // A supplier without the datum gives empty text, so the field is written either way.
    rtl::Variant v = frame::RetornaValorCampo("VELOR_MAT.Fornecedor", coluna, "Codigo_Fornecedor", "", fornecedor);
    return v.IsNull() ? std::string() : v.AsString();
  };
  // Key and key kind are tested separately; whichever is already filled stays.
  if (Vazio(r.FieldByName("CHAVE_PIX"))) r.FieldByName("CHAVE_PIX").SetAsString(doFornecedor("CHAVE_PIX"));
  if (Vazio(r.FieldByName("TIPO_CHAVE"))) r.FieldByName("TIPO_CHAVE").SetAsString(doFornecedor("TIPO_CHAVE"));
}

// Runs when a PIX kind is picked: it shows the PIX page, clears the account and drops the data of
// the other PIX form, so that a key and a QR code do not stay together. The bank's record must
// name its PIX page.
void TF_Titulo_Pagar_Detalhe_Modalidade::PassosPix(const RegistroBanco& banco, bool qrcode) {
  data::Query& r = Linha();
  if (!qrcode) ChaveDoFornecedor();
  ui::TabSheet& pagina = Aba(banco.paginaPix);
  pagina.PageControl()->SetActivePage(&pagina);
  for (const char* c : ContaFavorecido()) r.FieldByName(c).Clear();
  if (qrcode) {
    r.FieldByName("TIPO_CHAVE").Clear();
    r.FieldByName("CHAVE_PIX").Clear();
  } else {
    r.FieldByName("PIX_QRCODE").Clear();
  }
  // The bank's service groups are set last, once the fields of the other ways of paying are
  // cleared.
  for (const Indice& i : banco.indicesPix) dynamic_cast<ui::CustomRadioGroup&>(*Componente(i.controle)).SetItemIndex(i.indice);
}

// Every fixed-list selector: the record of the bank whose selector it is.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoEscolhidoChange(rtl::Component* Sender) {
  // A sender that is no bank's selector is ignored.
  if (const RegistroBanco* b = RegistroDoSeletor(Sender->Name())) EscolheTipo(*b, true);
}

// ---- the banks whose kind combo arranges its own pages

bool TF_Titulo_Pagar_Detalhe_Modalidade::AbaSoNaEscolha(const RegistroBanco& banco, const char* aba) const {
  // Tells whether a page belongs to an item that exists only as a pick. The showing leaves such a
  // tab as it is, because it does not arrange that item.
  for (const ItemProprio& i : banco.itensProprios)
    if (i.soNaEscolha && i.pagina && std::string_view(i.pagina) == aba) return true;
  return false;
}

// Arranges the bank's pages for one item, both for a pick (escolha true) and for showing a stored
// row. A showing has its own states and writes and runs fewer steps, so that opening a row does
// not change it as a pick would.
void TF_Titulo_Pagar_Detalhe_Modalidade::ArrumaItemProprio(const RegistroBanco& banco, const ItemProprio& item,
                                                          bool escolha) {
  // An item without a code, the blank one, changes nothing, and a pick-only item is ignored while
  // showing.
  if (!item.codigo || (!escolha && item.soNaEscolha)) return;
  dynamic_cast<ui::Control&>(*Componente(banco.paginasProprias)).SetVisible(true);
  for (const char* aba : banco.abas)
    if (escolha || !AbaSoNaEscolha(banco, aba)) Aba(aba).SetTabVisible(std::string_view(aba) == item.pagina);
  ui::TabSheet& pagina = Aba(item.pagina);
  if (escolha || !item.mantemPaginaNaMostra) pagina.PageControl()->SetActivePage(&pagina);
  // A showing prefers its own caption and falls back to the common one; when both are null the
  // page keeps its caption.
  const char* legenda = !escolha && item.legendaMostra ? item.legendaMostra : item.legenda;
  if (legenda) pagina.SetCaption(legenda);
  Aplica(item.paineis, item.estados);
  // After the common states, so the ones particular to a pick or a showing win where both name a
  // control.
  Aplica(escolha ? item.estadosEscolha : item.estadosMostra);
  for (const char* c : item.cliques) ExecutaClique(c);
  Escreve(escolha ? item.escritas : item.escritasMostra);
  data::Query& r = Linha();
  // The credit bank's name is looked up after the item's writes, which may have just set the bank
  // code.
  if (escolha && item.nomeBancoConta)
    r.FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(r.FieldByName("CODIGO_BANCO_FORNECEDOR").Value()));
  if (escolha)
    for (const char* saida : item.saidas) ExecutaSaida(saida);
  // This exit step needs a bank in the row. A showing runs it whenever the item names one; a pick
  // also needs saidaComBancoNaEscolha.
  if (item.saidaComBanco && (!escolha || item.saidaComBancoNaEscolha) && TemBancoFavorecido())
    ExecutaSaida(item.saidaComBanco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ItemProprioChange(rtl::Component* Sender) {
  const RegistroBanco* banco = RegistroDoSeletor(Sender->Name());
  if (!banco) return;
  const std::string texto = dynamic_cast<ui::Control&>(*Sender).Text();
  for (const ItemProprio& i : banco->itensProprios)
    if (i.codigo && texto == i.texto) {
      // The code goes into the row before the arrangement, because the click and exit steps run
      // there may read it. Unlike EscolheTipo, this does not dispatch afterwards: the item's own
      // arrangement takes its place.
      Linha().FieldByName("MODALIDADE_PAGAMENTO").SetAsString(i.codigo);
      ArrumaItemProprio(*banco, i, true);
    }
}

// Nothing can be typed into these two: the kind is picked from the list.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) { Key = 0; }
void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) { Key = 0; }
void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1KeyPress(rtl::Component*, ui::Char& Key) { Key = 0; }
void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2KeyPress(rtl::Component*, ui::Char& Key) { Key = 0; }

// ---- the banks whose kinds come from the database: the combo wrote the code

namespace {
void CopiaDescricao(data::Query& linha, ui::DBLookupComboBox& combo, bool pode) {
  // Copies the kind's text only when the row accepts writes; a selector can also change while the
  // row is merely displayed.
  if (pode) linha.FieldByName("DESCRICAO_MODALIDADE").SetAsString(combo.Text());
}
}  // namespace

// Every selector of a bank whose kinds come from the database.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoDaBaseChange(rtl::Component* Sender) {
  // The description is copied before the dispatch, which may quote it in captions.
  CopiaDescricao(Linha(), dynamic_cast<ui::DBLookupComboBox&>(*Sender), EmEdicaoOuInsercao());
  MostraFormaLancamento();
}

// ---- the FGTS check boxes (each has written PAGAMENTO_FGTS already)

void TF_Titulo_Pagar_Detalhe_Modalidade::FgtsMudou() {
  // The check boxes can also change when another row is displayed; outside editing nothing is to
  // be written or rearranged.
  if (!EmEdicaoOuInsercao()) return;
  // A new row that pays FGTS gets contributor type 2. Unticking the box does not take it back.
  if (EmInsercao() && PagaFgts()) Linha().FieldByName("TIPO_CONTRIBUINTE").SetValue(rtl::Variant(int64_t{2}));
  // Dispatched again because rules with the Fgts, SemFgts and InsercaoSemFgts conditions now give
  // other results.
  MostraFormaLancamento();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBCheckBox1PropertiesChange(rtl::Component*) { FgtsMudou(); }
void TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSRealPropertiesChange(rtl::Component*) { FgtsMudou(); }
void TF_Titulo_Pagar_Detalhe_Modalidade::CkBPgtoFGTSSicoobPropertiesChange(rtl::Component*) { FgtsMudou(); }

// ---------------------------------------------------------------- the modality bank

std::string TF_Titulo_Pagar_Detalhe_Modalidade::NomeBanco(const rtl::Variant& codigo, const char* condicao) const {
  // Empty text stands both for no code and for a bank not found; a null code is answered without
  // asking the database. condicao narrows the look-up further.
  if (codigo.IsNull()) return std::string();
  rtl::Variant v = frame::RetornaValorCampo("VELOR_FIN.BANCO", "NOME", "CODIGO_BANCO", condicao, codigo);
  return v.IsNull() ? std::string() : v.AsString();
}

// The favoured bank the row's title would pay: the stored row's, the supplier's, or the first
// active account of the supplier's entity.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConsultaBancoFavorecido(bool substitui) {
  data::Query& r = Linha();
  data::Query q(this);
  q.SetDatabaseName("Data_Base");
  // COALESCE takes the first of the three sources that is not null. Each inner select is cut to
  // one row, because a scalar subquery returning several would fail.
  q.SQL().SetText(
      "SELECT COALESCE((SELECT M.CODIGO_BANCO_FORNECEDOR FROM VELOR_FIN.TITULO_PAGAR_MODALIDADE M\n"
      "                  WHERE M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade\n"
      "                  ORDER BY M.ID_TITULO_PAGAR_MODALIDADE FETCH FIRST 1 ROWS ONLY),\n"
      "                F.CODIGO_BANCO,\n"
      "                (SELECT C.CODIGO_BANCO FROM VELOR_FIN.CONTA_CORRENTE_ENTIDADE C\n"
      "                  WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1\n"
      "                  ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE FETCH FIRST 1 ROWS ONLY)) CODIGO_BANCO_FORNECEDOR\n"
      "  FROM VELOR_FIN.TITULO_PAGAR PAG\n"
      "  LEFT JOIN VELOR_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = PAG.CODIGO_FORNECEDOR\n"
      " WHERE PAG.SEQUENCIAL_TITULO_PAGAR = :titulo");
  q.ParamByName("titulo").SetAsString(r.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString());
  q.ParamByName("titulo_modalidade").SetAsString(r.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsString());
  q.Open();
  // With no bank from any source, the row's bank and its name are both left alone.
  if (q.IsEmpty() || q.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull()) return;
  data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  // Without substitui only an empty bank is filled. If the row holds 341 and the query finds 33,
  // 341 stays, and the name written next is that of 341, since it is read from the row.
  if (substitui || banco.IsNull()) data::CopyEntry(banco, q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
  r.FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(banco.Value()));
}

// Leaving the paying bank's edit completes the favoured bank, refreshes the bank's name and
// layout, and only then rebuilds the tabs, which depend on that layout.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(rtl::Component*) {
  data::Query& r = Linha();
  const data::Field& codigo = r.FieldByName("CODIGO_BANCO_MODALIDADE");
  // An empty or zero bank skips the look-ups and goes straight to MostraTabBanco.
  if (!codigo.IsNull() && codigo.AsFloat() != 0) {
    if (EmEdicaoOuInsercao()) {
      data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
      // On a row being edited the bank found replaces the present one; on a new row it only fills
      // an empty one. A read-only field, as with a locked favoured party, is not touched.
      if (!banco.ReadOnly()) ConsultaBancoFavorecido(r.State() == data::DataSetState::Edit);
    }
    // Both look-ups below use this condition, so a bank without electronic remittance set up
    // counts as not found.
    const char* habilitado = " REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL ";
    std::string nome = NomeBanco(codigo.Value(), habilitado);
    if (nome.empty()) r.FieldByName("BANCO_MODALIDADE").Clear();
    else r.FieldByName("BANCO_MODALIDADE").SetAsString(nome);
    rtl::Variant leiaute = frame::RetornaValorCampo("VELOR_FIN.BANCO", "LEIAUTE_PAGFOR", "CODIGO_BANCO", habilitado,
                                                    codigo.Value());
    leiaute_pagfor = leiaute.IsNull() ? std::string() : leiaute.AsString();
    // A blank layout covers a bank that does not exist, one without remittance and one with no
    // layout recorded. Without a layout no record can be picked, so the tabs are hidden and the
    // exit is aborted before MostraTabBanco.
    if (rtl::Trim(leiaute_pagfor).empty()) {
      ui::MessageDlg("Banco não Localizado! Por favor, verifique!", ui::MsgDlgType::Error, ui::mbOK);
      for (const RegistroBanco* b : Registros()) Aba(b->aba).SetTabVisible(false);
      rtl::Abort();
    }
  }
  MostraTabBanco();
}

// The kind list and the purpose lookups hold the rows of the row's bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreConsultasBanco() {
  // A parameter change takes effect only on reopening, hence close, set, open for each of the four
  // queries.
  for (data::Query* q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
    q->Close();
    q->ParamByName("codigo_banco").SetAsFloat(BancoDaLinha());
    q->Open();
  }
}


// ---------------------------------------------------------------- the lists built at creation

// The GPS payment codes of the social-security guide: code, description, the identifier the guide
// carries.
std::string MontaSqlTipoDocUnb() {
  // The third column is kept as a character because it becomes a quoted text in the query.
  static const struct {
    int codigo;
    const char* descricao;
    char tipo;
  } kCodigos[] = {
      {1007, "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
      {1104, "Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
      {1120, "Contribuinte Individual - Recolhimento Mensal - Com dedução de 45% - NIT/PIS/PASEP", '7'},
      {1147, "Contribuinte Individual - Recolhimento Trimestral - Com dedução de 45% - NIT/PIS/PASEP", '7'},
      {1406, "Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
      {1457, "Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
      {1503, "Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
      {1554, "Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
      {1600, "Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
      {1651, "Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
      {1708, "Reclamatória Trabalhista - NIT/PIS/PASEP", '7'},
      {6467, "Parcelamento - Empregado Doméstico - NIT/PIS/PASEP", '7'},
      {2003, "Simples - CNPJ", '3'},
      {2011, "Simples - Recolhimento de Obra de Construção Civil - CNPJ", '3'},
      {2020, "Simples - Órgão do Poder Público - CNPJ", '3'},
      {2100, "Empresas em Geral CNPJ", '3'},
      {2119, "Empresas em Geral - Recolhimento Exclusivo para Outras Entidades - CNPJ", '3'},
      {2305, "Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ", '3'},
      {2402, "Órgãos do Poder Público - CNPJ", '3'},
      {2437, "Órgãos do Poder Público - Recolhimento sobre Aquisição de Produção Rural - CNPJ", '3'},
      {2445, "Órgãos do Poder Público - Recolhimento sobre Contratação de Transportador - CNPJ", '3'},
      {2500, "Recolhimento sobre Receita de Espetáculo Desportivo e Patrocínio - CNPJ", '3'},
      {2607, "Comercialização da Produção Rural - CNPJ", '3'},
      {2615, "Comercialização da Produção Rural - Recolhimento Exclusivo para Outras Entidades - CNPJ", '3'},
      {2631, "Contribuição Retida sobre Nota Fiscal/Fatura da Empresa Prestadora de Serviço - CNPJ", '3'},
      {2640, "Contribuição Retida sobre Nota Fiscal/Fatura - Órgão do Poder Público - CNPJ", '3'},
      {2909, "Reclamatória Trabalhista - CNPJ", '3'},
      {2917, "Reclamatória Trabalhista - Recolhimento Exclusivo para Outras Entidades - CNPJ", '3'},
      {3000, "Pagamento de ACAL - CNPJ", '3'},
      {4103, "Parcelamento - CNPJ", '3'},
      {4316, "Parcelamento Simplificado - CNPJ", '3'},
      {5037, "Parcelamento Administrativo - CNPJ", '3'},
      {5045, "Parcelamento Especial - CNPJ", '3'},
      {5053, "Parcelamento de Órgão Público - CNPJ", '3'},
      {5061, "Parcelamento de Clube de Futebol - CNPJ", '3'},
      {5088, "Parcelamento de Empresa em Recuperação - CNPJ", '3'},
      {5096, "Parcelamento de Entidade Filantrópica - CNPJ", '3'},
      {5100, "Parcelamento Excepcional - CNPJ", '3'},
      {5118, "Parcelamento de Débito Previdenciário - CNPJ", '3'},
      {5126, "Reparcelamento - CNPJ", '3'},
      {5134, "Parcelamento de Contribuição Retida - CNPJ", '3'},
      {6408, "Parcelamento Previdenciário - CNPJ", '3'},
      {2208, "Empresas em Geral CEI", '6'},
      {2216, "Empresas em Geral - Recolhimento Exclusivo para Outras Entidades - CEI", '6'},
      {2321, "Entidades Filantrópicas com Isenção Total ou Parcial - CEI", '6'},
      {2429, "Órgãos do Poder Público - CEI", '6'},
      {2658, "Contribuição Retida sobre Nota Fiscal/Fatura da Empresa Prestadora de Serviço - CEI", '6'},
      {2682, "Contribuição Retida sobre Nota Fiscal/Fatura - Órgão do Poder Público - CEI", '6'},
      {2704, "Contribuinte Individual - Produtor Rural Pessoa Física - CEI", '6'},
      {2712, "Contribuinte Individual - Produtor Rural Pessoa Física - Recolhimento Exclusivo para Outras Entidades - CEI", '6'},
      {2801, "Reclamatória Trabalhista - CEI", '6'},
      {2810, "Reclamatória Trabalhista - Recolhimento Exclusivo para Outras Entidades - CEI", '6'},
      {3107, "Pagamento de ACAL - CEI", '6'},
      {6432, "Parcelamento - CEI", '6'},
      {1201, "GRC Contribuinte Individual - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
      {3204, "GRC - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
      {4006, "Pagamento de Débito - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
      {6440, "Parcelamento - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
      {6009, "Ressarcimento de Benefício - Referência", '2'},
      {6106, "Contribuição sobre Bens e Serviços - Referência", '2'},
      {6203, "Restituição de Benefício - Referência", '2'},
      {6300, "Multa e Juros - Referência", '2'},
      {8001, "Financiamento Imobiliário - Pessoa Física - Referência", '2'},
      {8109, "Financiamento Imobiliário - Pessoa Jurídica - Referência", '2'},
      {8133, "Aluguéis e Taxas de Imóveis - Pessoa Física - Referência", '2'},
      {8141, "Aluguéis e Taxas de Imóveis - Pessoa Jurídica - Referência", '2'},
      {8150, "Arrendamento de Imóveis - Pessoa Física - Referência", '2'},
      {8168, "Arrendamento de Imóveis - Pessoa Jurídica - Referência", '2'},
      {8176, "Venda de Imóveis - Pessoa Física - Referência", '2'},
      {8206, "Venda de Imóveis - Pessoa Jurídica - Referência", '2'},
      {8257, "Taxa de Ocupação de Imóveis - Referência", '2'},
      {6459, "Devolução de Benefício - NB", '8'},
      {9008, "Devolução de Benefício NB (Preenchimento exclusivo pelo INSS)", '8'},
      {9016, "Devolução de Benefício - Pagamento Indevido - NB", '8'},
      {4200, "Pagamento de Título de Cobrança - Nº do Título", '9'},
      {4308, "Pagamento de Título de Cobrança - Parcelamento - Nº do Título", '9'},
  };
  std::string s;
  for (const auto& c : kCodigos) {
    // The text is still empty only for the first row, which opens the query; each later row joins
    // on with UNION ALL. The column names come from the first select.
    s += s.empty() ? " SELECT /*PRG #6018 */ " : " UNION ALL   SELECT ";
    // The descriptions go straight between single quotes, so one added to the table must not
    // contain a single quote itself.
    s += std::to_string(c.codigo) + " \"Código\", '" + c.descricao + "' \"Descrição\", '" + c.tipo +
         "' \"Tipo documento\" from dual";
  }
  // Groups the list by identifier, not by code: 1201, of type '1', comes before 6009, of type '2',
  // and 1007, of type '7', after both. The order within a type is not fixed.
  return s + " ORDER BY \"Tipo documento\"";
}

std::string MontaSqlFilialCitiBank() {
  // The branch codes are texts so that the leading zeros survive: "001" would turn into 1 as a
  // number.
  static const char* const kFiliais[][2] = {
      {"001", "SÃO PAULO"}, {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},     {"006", "RECIFE"},
      {"007", "SALVADOR"},  {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
      {"011", "PORTO ALEGRE"}, {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
  std::string s = " SELECT /*PRG #6018 */ ";
  // A flag is needed here because the text already holds the opening SELECT, so testing for an
  // empty text would not tell the first row from the others.
  bool primeiro = true;
  for (const auto& f : kFiliais) {
    if (!primeiro) s += " UNION ALL SELECT ";
    s += std::string("'") + f[0] + "' \"Código\", '" + f[1] + "' \"Filial\" from dual";
    primeiro = false;
  }
  return s;
}

}  // namespace modality
