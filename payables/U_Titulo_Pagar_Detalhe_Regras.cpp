// What the title window lets a person use, by the opening, the title's state, origin and approval:
// tables of rules walked in order. A row names its controls (or a group, "@name") and what happens
// to them; the steps that read the database or depend on what came before stay code, as rows of
// their own, so the order of the table is the order of the showing.

#include <cmath>
#include <sstream>
#include <string_view>

#include "frame/Campos.h"
#include "frame/Efeitos.h"
#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"

namespace payables {

namespace tela {

// What a row needs of the moment it is reached. The master's state and the title's origin are read
// when the row is reached, since earlier steps can put the title into edit.
enum Condicao : unsigned {
  kInserindo = 1u << 0,         // the master is being inserted
  kEditandoJa = 1u << 1,        // the master is in edit state
  kVisao = 1u << 2,             // the DDA window's view
  kAprovacaoPagamento = 1u << 3,  // the host approves payments ("APROVACAO_PAGAMENTO" = 1)
  kAprovado = 1u << 4,          // the title is approved or visaed
  kListaVisivel = 1u << 5,      // the title list is on the screen
  kTributacao = 1u << 6,        // a title generated from a tax entry
  kIntegrado = 1u << 7,         // a title integrated from the old system
  kAtiva = 1u << 8,             // AtivaOuDesativa: the title may be changed
  kAlteraBloqueado = 1u << 9,   // the company lets a locked title be changed
  kAlteraDistribuicao = 1u << 10,  // the user may change an approved title's cost split
};

using frame::Efeito;

using Passo = void (TF_Titulo_Pagar_Detalhe::*)();

struct Quando {
  unsigned todas = 0;            // every one of these holds
  unsigned nenhuma = 0;          // none of these holds
  const char* origens = nullptr;  // the title's origin is one of these ("!..." : none of these)
};

struct Regra {
  Quando quando;
  Efeito efeito;
  const char* nomes = nullptr;  // controls and "@groups", separated by blanks
  Passo passo = nullptr;        // a step of code in the rule's place (its effect is not read)
};

constexpr Regra Faz(Quando q, Efeito e, const char* nomes) { return Regra{q, e, nomes, nullptr}; }
constexpr Regra Roda(Quando q, Passo p) { return Regra{q, Efeito::Habilita, nullptr, p}; }

// The field groups the rules speak of.
struct Grupo {
  std::string_view nome;
  const char* controles;
};
constexpr Grupo kGrupos[] = {
    {"@empresa", "DBEdit20 b_Empresa"},
    {"@local", "DBEdit13 B_Local"},
    {"@especie", "DBEdit15 B_Especie"},
    {"@fornecedor", "DBEdit2 b_Fornecedor"},
    {"@moeda", "DBEdit4 b_indice"},
    {"@vencimentos", "DBDateEdit2 DBDateEdit3"},
    {"@desconto", "ZivudiDBCalcEdit4 DBComboBox1 DBDateEdit4"},
    {"@encargos",
     "dbMultaPerc dbMoraPerc DBEdit12 DBEdit8 DBEdit9 DBEdit16 DBEdit10 DBEdit11 DBEdit14 b_indice b_Banco "
     "dbEdtTaxaBoleto"},
    {"@custo", "b_adiciona b_modifica b_exclui"},
    {"@notas", "edmObservacao edmObservacaoPagEletronico"},
};

static bool OrigemConfere(const char* origens, const std::string& origem) {
  if (!origens) return true;
  std::string_view o(origens);
  const bool nega = !o.empty() && o.front() == '!';
  if (nega) o.remove_prefix(1);
  const bool esta = origem.size() == 1 && o.find(origem[0]) != std::string_view::npos;
  return esta != nega;
}

}  // namespace tela

using namespace tela;

unsigned TF_Titulo_Pagar_Detalhe::Situacao(unsigned fixas) const {
  unsigned s = fixas;
  data::DataSet& m = *MainTable;
  if (m.State() == data::DataSetState::Insert) s |= kInserindo;
  if (m.State() == data::DataSetState::Edit) s |= kEditandoJa;
  if (aprovacao) s |= kVisao;
  if (AtivaOuDesativa) s |= kAtiva;
  if (altera_distribuicao) s |= kAlteraDistribuicao;
  if (F_Titulo_Pagar && F_Titulo_Pagar->IsShowing()) s |= kListaVisivel;
  if (!m.FieldByName("sequencial_tributacao_entrada").IsNull()) s |= kTributacao;
  const data::Field& recno = m.FieldByName("Numero_Recno_DataFlex");
  if (!m.FieldByName("Data_Integracao").IsNull() && !recno.IsNull() && recno.AsFloat() != 0) s |= kIntegrado;
  const std::string situacao = m.FieldByName("SITUACAO_APROVACAO").AsString();
  if (situacao == "A" || situacao == "V") s |= kAprovado;
  return s;
}

void TF_Titulo_Pagar_Detalhe::AplicaRegras(const Regra* regras, size_t n, unsigned fixas) {
  forms::BotoesDeLinha::Regras botoes(BotoesDaGrade);
  for (const Regra* r = regras; r != regras + n; ++r) {
    const unsigned s = Situacao(fixas);
    if ((s & r->quando.todas) != r->quando.todas || (s & r->quando.nenhuma) != 0) continue;
    if (!OrigemConfere(r->quando.origens, MainTable->FieldByName("ORIGEM").AsString())) continue;
    if (r->passo) {
      (this->*(r->passo))();
      continue;
    }
    std::istringstream nomes(r->nomes);
    for (std::string nome; nomes >> nome;) {
      const char* lista = nullptr;
      for (const Grupo& g : kGrupos)
        if (g.nome == nome) lista = g.controles;
      std::istringstream membros(lista ? lista : nome.c_str());
      for (std::string m; membros >> m;) {
        rtl::Component* c = FindComponent(m);
        if (!c) throw rtl::Exception("Regra de controle inexistente: " + m);
        frame::Aplica(c, r->efeito);
      }
    }
  }
}

// ---- what the showing decides after the title's pages are open

void TF_Titulo_Pagar_Detalhe::RegrasDaExibicao() {
  using E = Efeito;
  using W = TF_Titulo_Pagar_Detalhe;
  constexpr unsigned kNaoVisao = kVisao;
  static const Regra kRegras[] = {
      // The DDA view: nothing becomes usable, not even the instalments, which would write new titles;
      // only what the pages show follows the title. The discount kind's combo is none of the kinds the
      // caller's HabilitaControles reaches.
      Faz({kVisao}, E::Desabilita, "b_parcela"),
      Faz({kVisao}, E::Desabilita, "DBComboBox1"),
      Faz({kVisao}, E::CorMenu, "DBComboBox1"),
      Faz({kVisao, 0, "MTA"}, E::Mostra, "Label32"),
      Faz({kVisao, 0, "!MTA"}, E::Esconde, "Label32"),
      Faz({kVisao, 0, "MTA"}, E::MostraAba, "TabSheet6"),
      Faz({kVisao, 0, "!MTA"}, E::EscondeAba, "TabSheet6"),
      Roda({kVisao}, &W::MostraFechamentoCambio),

      // A new title.
      Faz({kInserindo, kNaoVisao}, E::Habilita,
          "RG_Origem @empresa @especie @fornecedor @moeda DBEdit1 @vencimentos DBEdit7"),
      Faz({kInserindo, kNaoVisao, "MTA"}, E::Mostra, "Label32"),
      Faz({kInserindo, kNaoVisao, "!MTA"}, E::Esconde, "Label32"),
      Faz({kInserindo, kNaoVisao, "MTA"}, E::MostraAba, "TabSheet6"),
      Faz({kInserindo, kNaoVisao, "!MTA"}, E::EscondeAba, "TabSheet6"),
      // A stored title the host approves, not yet approved nor visaed.
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado}, E::Habilita,
          "RG_Origem @especie DBEdit1 @vencimentos @moeda DBEdit7 @fornecedor @desconto"),
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado}, E::CorJanela, "DBComboBox1"),
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado, "MTA"}, E::Mostra, "Label32"),
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado, "!MTA"}, E::Esconde, "Label32"),
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado, "MTA"}, E::MostraAba, "TabSheet6"),
      Faz({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado, "!MTA"}, E::EscondeAba, "TabSheet6"),
      Roda({kAprovacaoPagamento, kNaoVisao | kInserindo | kAprovado}, &W::RegraReplicacao),
      // An approved or visaed title: a forecast keeps its dates and value, any other only its number.
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "P"}, E::Habilita,
          "RG_Origem @especie DBEdit1 @vencimentos @moeda DBEdit7"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "P"}, E::EscondeAba, "TabSheet6"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "!P"}, E::Desabilita,
          "@local RG_Origem @especie DBDateEdit1 @vencimentos @moeda DBEdit7 @fornecedor @desconto"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "!P"}, E::CorMenu, "DBComboBox1"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "!P"}, E::Habilita, "DBEdit1"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "!P"}, E::MostraAba, "TabSheet6"),
      Faz({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo, "!P"}, E::Gravavel, "@notas"),
      Roda({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo}, &W::RegraReplicacao),
      Roda({kAprovacaoPagamento | kAprovado, kNaoVisao | kInserindo}, &W::DistribuicaoDoFuncionario),

      Faz({kIntegrado, kNaoVisao}, E::Habilita, "RG_Origem"),
      Roda({0, kNaoVisao}, &W::AtivacaoDaAbertura),
      Roda({0, kNaoVisao}, &W::LocalDoMetodoC),
      Roda({0, kNaoVisao}, &W::MoedaDosPagamentos),
      Faz({kInserindo, kNaoVisao}, E::Habilita, "@empresa"),
      Faz({kInserindo, kNaoVisao}, E::Gravavel, "DBEdit20"),
      Roda({0, kNaoVisao}, &W::DefineLocalCobranca),
      Roda({0, kNaoVisao}, &W::ColunaDoPlanoDeContas),
      Roda({0, kNaoVisao}, &W::ItensDeOrigem),
      // Payroll titles come whole from the payroll: only the electronic-payment note stays open.
      Faz({0, kNaoVisao, "L"}, E::Desabilita,
          "DBEdit1 DBEdit2 DBEdit13 DBEdit15 DBEdit18 DBEdit20 DBEdit4 DBEdit7 @encargos dbdtDocumento B_Local "
          "b_Empresa B_Especie b_Fornecedor B_Contrato b_Matricula DBDateEdit1 DBDateEdit2 DBDateEdit3 DBDateEdit4 "
          "edmObservacao DBComboBox1 ZivudiDBCalcEdit4 RG_Origem"),
      Faz({0, kNaoVisao, "L"}, E::Gravavel, "edmObservacaoPagEletronico"),
      Roda({0, kNaoVisao}, &W::MostraFechamentoCambio),
      Roda({0, kNaoVisao}, &W::ItemAdiantamento),
      Faz({0, kNaoVisao, "A"}, E::Desabilita, "RG_Origem @fornecedor b_parcela"),
      Roda({0, kNaoVisao}, &W::desabilita_origem_avulso),
      // A change started from the list on the screen keeps the title's identity.
      Faz({kEditandoJa | kListaVisivel, kNaoVisao}, E::Desabilita,
          "@empresa @especie @fornecedor DBEdit1 @vencimentos @moeda DBEdit7 DBEdit11 RG_Origem ZivudiDBCalcEdit4 "
          "DBDateEdit4"),
      // A title of a tax entry: only its notes, occurrences and payment data may change.
      Roda({kTributacao, kNaoVisao}, &W::DesabilitaCabecalhoEPaginas),
      Faz({kTributacao, kNaoVisao}, E::Habilita, "b_modifica SpeedButton2"),
      Faz({kTributacao, kNaoVisao}, E::Desabilita, "b_adiciona b_parcela b_exclui"),
      Faz({kTributacao, kNaoVisao}, E::Habilita, "@notas SpeedButton3 TabSheet5 b_add_ocorrencia b_del_ocorrencia"),
      Roda({0, kNaoVisao}, &W::habilita_origem_previsao),

      Roda({}, &W::AbasDeConversao),
      Roda({}, &W::AbaDeAdiantamentos),
      // A contract's title is created by the contract: no new title from here.
      Faz({0, kNaoVisao, "T"}, E::Esconde, "B_Novo Novo1"),
      Faz({0, kNaoVisao, "T"}, E::Desabilita, "B_Novo Novo1"),
      Faz({0, kNaoVisao, "T"}, E::SemAtalho, "Novo1"),
      Faz({0, kNaoVisao, "M"}, E::Desabilita, "@empresa @fornecedor"),
      Faz({0, kNaoVisao}, E::CorPeloEstado,
          "DBEdit20 DBEdit15 DBEdit1 DBEdit7 DBEdit2 DBEdit4 DBDateEdit1 DBDateEdit2 DBDateEdit3"),
      Roda({0, kNaoVisao}, &W::AjustaDataEmissao),
      Roda({}, &W::HistoricoDeCancelamentos),
  };
  AplicaRegras(kRegras, std::size(kRegras), ConfiguracaoUm("APROVACAO_PAGAMENTO") ? unsigned{kAprovacaoPagamento} : 0u);
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle() {
  if (aprovacao) return;
  using E = Efeito;
  using W = TF_Titulo_Pagar_Detalhe;
  static const Regra kRegras[] = {
      // A title that may be changed.
      Roda({kAtiva}, &W::RegraReplicacao),
      Faz({kAtiva}, E::Habilita, "@local"),
      Faz({kAtiva}, E::Gravavel, "RG_Origem"),
      Faz({kAtiva}, E::Mostra, "B_Novo"),
      Faz({kAtiva}, E::Habilita,
          "Novo1 b_parcela @custo Adiciona1 Modifica1 Exclui1 @encargos DBEdit4 b_add_ocorrencia b_del_ocorrencia "
          "DBEdit1 b_Matricula cxGridAnexos"),
      Faz({kAtiva}, E::Gravavel, "@notas"),
      // A locked one: what the company's parameter allows.
      Faz({0, kAtiva}, E::Desabilita, "@local"),
      Faz({0, kAtiva}, E::SoLeitura, "RG_Origem"),
      Faz({0, kAtiva}, E::Habilita, "b_parcela"),
      Faz({kAlteraDistribuicao, kAtiva}, E::Habilita, "@custo"),
      Faz({0, kAtiva | kAlteraDistribuicao}, E::Desabilita, "@custo"),
      Faz({0, kAtiva}, E::Desabilita, "Novo1 Adiciona1 Modifica1 Exclui1 B_Novo DBEdit4 @encargos"),
      Roda({0, kAtiva}, &W::RegraReplicacao),
      Faz({kAlteraBloqueado, kAtiva}, E::Habilita, "@especie @fornecedor @vencimentos DBEdit7 @desconto DBEdit1 b_Matricula"),
      Faz({kAlteraBloqueado, kAtiva}, E::CorJanela, "DBComboBox1"),
      Faz({kAlteraBloqueado, kAtiva}, E::Gravavel, "edmObservacao"),
      Faz({kAlteraBloqueado, kAtiva}, E::SoLeitura, "edmObservacaoPagEletronico"),
      Faz({0, kAtiva | kAlteraBloqueado}, E::Desabilita,
          "@especie @fornecedor DBDateEdit1 @vencimentos DBEdit7 @desconto DBEdit1 b_Matricula"),
      Faz({0, kAtiva | kAlteraBloqueado}, E::CorMenu, "DBComboBox1"),
      Faz({0, kAtiva | kAlteraBloqueado}, E::SoLeitura, "@notas"),
  };
  data::Query* bloqueio = F_Titulo_Pagar ? F_Titulo_Pagar->Q_BloqueiaAlteracaoTitulo : nullptr;
  const bool altera = bloqueio && bloqueio->Active() && !bloqueio->IsEmpty() &&
                      !bloqueio->FieldByName("ALTERA_TITULO_PAGAR").IsNull() &&
                      bloqueio->FieldByName("ALTERA_TITULO_PAGAR").AsFloat() != 0;
  AplicaRegras(kRegras, std::size(kRegras), altera ? unsigned{kAlteraBloqueado} : 0u);
}

}  // namespace payables

// ---- the showing's steps that read the database or follow what came before

namespace payables {

namespace {

using frame::Numero;

}  // namespace

void TF_Titulo_Pagar_Detalhe::DistribuicaoDoFuncionario() {
  auto q = frame::Consulta(
      "SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM VELOR_RH.FUNCIONARIO\n"
      "WHERE USERNAME = USER");
  q->Open();
  if (q->IsEmpty()) return;
  altera_distribuicao = Numero(*q->Fields(0)) != 0;
  HabilitaGrupo({b_adiciona, b_modifica, b_exclui}, altera_distribuicao);
}

void TF_Titulo_Pagar_Detalhe::AtivacaoDaAbertura() {
  gerou_parcela = 0;
  AtivaDesativaControle();
}

void TF_Titulo_Pagar_Detalhe::LocalDoMetodoC() {
  if (frame::RetornaValorConfig("CALCULO_FATURAMENTO").AsString() != "METODO_C") return;
  data::DataSet& m = *MainTable;
  const rtl::Variant chave = m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  {
    auto q = frame::Consulta(
        "SELECT /*PRG #4044*/ numero_recno_dataflex FROM VELOR_FIN.TITULO_PAGAR\n"
        " WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo");
    q->ParamByName("sequencial_titulo").SetValue(chave);
    q->Open();
    if (!q->IsEmpty() && !q->Fields(0)->IsNull()) {
      HabilitaGrupo({DBEdit13, B_Local, DBEdit2, b_Fornecedor}, true);
      DBEdit2->SetColor(ui::clWindow);
    }
  }
  if (!Editando()) return;
  auto q = frame::Consulta(
      "SELECT /*PRG #4044*/ numero_recno_dataflex, situacao_aprovacao,\n"
      "       (trunc(:data_vencimento_original) - trunc(sysdate)) dias\n"
      "  FROM VELOR_FIN.TITULO_PAGAR\n"
      " WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo");
  // The date keeps its type when missing, so that the server can choose among TRUNC's kinds.
  data::Param& vencimento = q->ParamByName("data_vencimento_original");
  vencimento.SetDataType(data::FieldType::DateTime);
  vencimento.SetValue(m.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
  q->ParamByName("sequencial_titulo").SetValue(chave);
  q->Open();
  if (q->IsEmpty()) return;
  const bool edicao = m.State() == data::DataSetState::Edit;
  if (!q->Fields(0)->IsNull()) HabilitaGrupo({DBEdit13, B_Local}, true);
  else if (edicao) HabilitaGrupo({DBEdit13, B_Local}, Numero(*q->Fields(2)) > 1);
  if (edicao && q->Fields(1)->AsString() == "N") HabilitaGrupo({DBEdit13, B_Local}, true);
}

void TF_Titulo_Pagar_Detalhe::MoedaDosPagamentos() {
  if (!DBEdit4->Enabled()) return;
  const bool pago = !Q_Baixa->IsEmpty();
  HabilitaGrupo({DBEdit4, b_indice}, !pago);
  DBEdit4->SetColor(pago ? ui::clBtnFace : ui::clWindow);
}

void TF_Titulo_Pagar_Detalhe::ColunaDoPlanoDeContas() {
  Panel12->SetVisible(plano_contas_unificado == 1);
  if (DBGrid2->ColumnCount() > 2)
    DBGrid2->Columns(2).SetTitleCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
}

ui::GroupButton* TF_Titulo_Pagar_Detalhe::ItemOrigem(int indice) const {
  return indice >= 0 && indice < RG_Origem->ButtonCount() ? RG_Origem->Buttons(indice) : nullptr;
}

void TF_Titulo_Pagar_Detalhe::ItensDeOrigem() {
  if (MainTable->FieldByName("ORIGEM").AsString() != "O") {
    if (auto* b = ItemOrigem(IndiceConversao())) b->SetEnabled(false);
  } else {
    RG_Origem->SetEnabled(false);
  }
  if (Editando())
    if (auto* b = ItemOrigem(IndiceFolha())) b->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::ItemAdiantamento() {
  if (auto* b = ItemOrigem(IndiceOrigem("A"))) b->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::DesabilitaCabecalhoEPaginas() {
  frame::HabilitaControles(Panel1, false);
  frame::HabilitaControles(PageControl1, false);
}

void TF_Titulo_Pagar_Detalhe::AbasDeConversao() {
  auto q = frame::Consulta(
      "SELECT SEQUENCIAL_CONVERSAO\n"
      "FROM VELOR_FIN.ITEM_CONVERSAO_PAGAR\n"
      "WHERE SEQUENCIAL_TITULO_ORIGEM = :SEQUENCIAL_TITULO\n"
      "OR SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO");
  q->ParamByName("SEQUENCIAL_TITULO").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  const rtl::Variant conversao = q->IsEmpty() ? rtl::Variant::Null() : q->Fields(0)->Value();
  for (data::Query* c : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
    c->Close();
    c->ParamByName("SEQUENCIAL_CONVERSAO").SetValue(conversao);
    c->Open();
  }
  tbs_Conversao->SetTabVisible(!Q_ConversaoDestino->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::AbaDeAdiantamentos() {
  ReabreComChave(*Q_TitulosAdiantamento, "SEQUENCIAL_TITULO_PAGAR");
  tabTitulosAdiantamento->SetTabVisible(!Q_TitulosAdiantamento->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::HistoricoDeCancelamentos() {
  Q_HistoricoCancelamento->Close();
  Q_HistoricoCancelamento->ParamByName("sequencial_titulo").SetValue(
      MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  Q_HistoricoCancelamento->Open();
}

}  // namespace payables
