#pragma once
// The payable title's record window: one title of the list's Q_TituloPagar entered, changed or
// viewed, with the title's side records and read-only pages around it. The list creates it once and
// opens it in one of four ways (new, change, locked change, and the DDA window's view); each showing
// recomputes which fields can be used from the opening, the title and the host's configuration.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/C_DetailGrid2.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "payables/ModalidadeJanela.h"
#include "payables/U_Titulo_Pagar_Detalhe.form.h"

namespace payables {

// ---- the window's arithmetic, free of the window so that tables of cases can reach it

// The amounts of a title that its net value today depends on; a missing amount counts as 0.
struct ValoresTitulo {
  bool baixado = false;               // DATA_BAIXA set
  double valor = 0, abatimento = 0;
  double vencimentoOriginal = 0;      // day number; 0 = none
  double multa = 0, moraDiaria = 0, valorJuros = 0;
  double desconto = 0, dataDesconto = 0;  // 0 = no limit date
  bool descontoPercentual = false;    // DESC_TIPO_DESCONTO "%"
  double descontoDiario = 0, taxaBoleto = 0;
};
// The amount payable on the workstation's day hoje. A due date on the Saturday or Sunday just
// before a Monday counts as due that Monday.
double ValorLiquidoDoTitulo(const ValoresTitulo& t, double hoje);
// value rounded to that many decimals, halves to the even digit.
double Arredonda(int decimais, double valor);
// The index quotation a query gave: none or NULL is 1.
double ValorIndiceOuUm(bool temLinha, const rtl::Variant& cotacao);
// The title number with the characters the banks refuse mapped: $ @ ^ ` ~ ª ´ º to ".", accented
// vowels to the plain ones (Ç and Ñ stay).
std::string NumeroTituloPermitido(const std::string& numero);
// Why the title's discount cannot be, "" when it can: of type "$" above the title's value, of type
// "%" above 100. qualquerTipo: only a discount no type would take (its type is chosen after it).
std::string RecusaDoDesconto(const data::DataSet& titulo, bool qualquerTipo = false);
// The daily discount is bounded by the title's value as the discount is; "" when it keeps within it.
std::string RecusaDoDescontoDiario(const data::DataSet& titulo);
// The number as it is kept, in its plain form: a control character (a tab pasted from a spreadsheet)
// is a blank, a mark no one sees goes, a full-width character is its plain one, and the blanks around go.
std::string NumeroTituloGuardado(std::string_view numero);
// The number as invoices are told apart: letter case and the width of inner blanks make no other.
// The one form both the duplicate check and the save's lock on the invoice use.
std::string NumeroTituloComparado(std::string_view numero);
// The check digits of a CNPJ (14 digits) or a CPF (11 digits); dots, dashes, slashes and blanks
// are ignored, any other character makes the document invalid.
bool CNPJValido(std::string_view documento);
bool CPFValido(std::string_view documento);
inline constexpr const char* kMsgValorDistribuicao = "O valor da distribuição deve ser maior que zero!";
inline constexpr const char* kMsgDistribuicaoAcimaDoTitulo =
    "O total da distribuição não pode ser maior que o valor do título!";
inline constexpr const char* kMsgValorModalidade = "O valor a pagar deve ser maior que zero!";
// A configuration column "equals 1" when it compares equal with the integer 1; null does not.
bool ConfiguracaoUm(const char* coluna);

// Writes a stored file (sql: its name and content by :ID) to the module's private folder and opens it.
void AbreAnexoGravado(const std::string& sql, const rtl::Variant& id);

namespace tela {
struct Regra;
}

class TF_Titulo_Pagar_Detalhe : public forms::TF_DetailGrid2, public stored_forms::U_Titulo_Pagar_Detalhe::Members {
 public:
  // source: the list's DS_TituloPagar, which the master's data controls bind to.
  TF_Titulo_Pagar_Detalhe(rtl::Component* owner, data::DataSource* source);
  ~TF_Titulo_Pagar_Detalhe() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe"; }

  // The title may be changed: true for a new title, a change the list allows and a delete; false
  // for a locked change and for the DDA window's view.
  bool AtivaOuDesativa = true;
  // Reset by every showing; the DDA window sets it after its own setup, so that the view keeps
  // every control as the caller left it and closing asks nothing.
  bool aprovacao = false;
  // The user may change the cost split of an approved or visaed title.
  bool altera_distribuicao = true;
  int gerou_parcela = 0;
  int plano_contas_unificado = 0;
  bool nao_gravou = false;
  int oldOrigem = -1;

  // ---- header
  // ---- "Documento"
  // ---- side pages
  // ---- datasets

  // The origin values of RG_Origem's items, in order.
  std::string ValorOrigem(int index) const;
  int IndiceOrigem(const std::string& valor) const;
  int IndiceConversao() const { return IndiceOrigem("O"); }
  int IndiceFolha() const { return IndiceOrigem("L"); }

  // ---- showing and enabling
  void AtivaDesativaControle();
  void desabilita_origem_avulso();
  void habilita_origem_previsao();
  // ---- saving
  // Posts, applies and commits the master, and puts it back into edit; on failure back into edit.
  void Gravar(data::Query& tabela);
  // ---- shared routines
  void MostraFechamentoCambio();
  double RetornaValorPagoSemModalidade();
  double RetornaValorLiquido();
  std::string RetornaCifraMoeda(const rtl::Variant& codigo);
  void DefineLocalCobranca();
  double RetornaValorIndice(const rtl::Variant& indice);
  void VerificaEmpresaPermitida(const rtl::Variant& codigo, ui::WinControl* controle);
  void OrganizaPaineisMoeda(bool estrangeira);
  void RecarregaTitulo();
  bool VerificaPermissaoDistribuicao(int operacao);
  void AjustaDataEmissao();
  void Calcula_Valor_Liquido();
  // The cost split regenerated from the incoming invoice, and its totals checked against the value.
  virtual void GeraCustoTituloPagar();
  virtual void Verifica_Rateio();
  // Run when the totals check refuses, before its message (the instalment window resets its key).
  std::function<void()> AoRecusarRateio;
  // The payment-modality window made for this window by the registered maker; null when none is
  // registered. DefineJanelaModalidade replaces it (the form must implement ModalidadeJanela).
  ModalidadeJanela* JanelaModalidade() const;
  void DefineJanelaModalidade(ui::Form* janela) { janelaModalidade_ = janela; }
  // The date the net value counts from; a test pins it.
  rtl::TDateTime hojeFixo = 0;
  rtl::TDateTime Hoje() const;

  // ---- handlers the stored form binds
  void FormCreate(rtl::Component* Sender);
  void FormDestroy(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);
  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void B_GravaClick(rtl::Component* Sender);
  void B_NovoClick(rtl::Component* Sender);
  void PageControl1Change(rtl::Component* Sender);
  void b_parcelaClick(rtl::Component* Sender);
  void b_adicionaClick(rtl::Component* Sender);
  void b_modificaClick(rtl::Component* Sender);
  void b_excluiClick(rtl::Component* Sender);
  // field entry
  void b_EmpresaClick(rtl::Component* Sender);
  void DBEdit20Exit(rtl::Component* Sender);
  void B_LocalClick(rtl::Component* Sender);
  void DBEdit13Exit(rtl::Component* Sender);
  void B_EspecieClick(rtl::Component* Sender);
  void DBEdit15Exit(rtl::Component* Sender);
  void b_FornecedorClick(rtl::Component* Sender);
  void DBEdit2Exit(rtl::Component* Sender);
  void DBEdit1Exit(rtl::Component* Sender);
  void b_BancoClick(rtl::Component* Sender);
  void DBEdit10Exit(rtl::Component* Sender);
  void b_indiceClick(rtl::Component* Sender);
  void DBEdit4Exit(rtl::Component* Sender);
  void DBDateEdit2Exit(rtl::Component* Sender);
  void DBDateEdit3Exit(rtl::Component* Sender);
  void DBEdit7Exit(rtl::Component* Sender);
  void Q_CotacaoBeforeOpen(data::DataSet& DataSet);
  void Q_CotacaoAfterOpen(data::DataSet& DataSet);
  void Q_ParametrosBeforeOpen(data::DataSet& DataSet);
  void Q_NotaEntradaBeforeOpen(data::DataSet& DataSet);
  // the incoming-invoice page: the invoice's due dates and attachments
  void Q_NotaEntradaAfterOpen(data::DataSet& DataSet);
  void Q_NotaEntradaAfterScroll(data::DataSet& DataSet);
  void SpeedButton6Click(rtl::Component* Sender);
  void Vencimentos1Click(rtl::Component* Sender);
  void B_AnexosNotaEntradaClick(rtl::Component* Sender);
  // F3 on a lookup field clicks its button.
  void DBEdit20KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit13KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit15KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit10KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit4KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBEdit18KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void dbdtDocumentoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void edtFavorecidoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  // fine, interest, discount
  void dbMultaPercExit(rtl::Component* Sender);
  void DBEdit8Exit(rtl::Component* Sender);
  void dbMoraPercExit(rtl::Component* Sender);
  void DBEdit9Exit(rtl::Component* Sender);
  void DBEdit12Exit(rtl::Component* Sender);
  void ZivudiDBCalcEdit4Exit(rtl::Component* Sender);
  void DBComboBox1Exit(rtl::Component* Sender);
  void DBEdit16Exit(rtl::Component* Sender);
  void dbEdtTaxaBoletoExit(rtl::Component* Sender);
  // origin, contract, enrolment, favoured party
  void RG_OrigemEnter(rtl::Component* Sender);
  void RG_OrigemClick(rtl::Component* Sender);
  void RG_OrigemChange(rtl::Component* Sender);
  void RG_OrigemExit(rtl::Component* Sender);
  void B_ContratoClick(rtl::Component* Sender);
  void DBEdit18Exit(rtl::Component* Sender);
  void b_MatriculaClick(rtl::Component* Sender);
  void btnFavorecidoClick(rtl::Component* Sender);
  void edtFavorecidoExit(rtl::Component* Sender);
  // cost split
  void Q_Custo_Titulo_PagarAfterOpen(data::DataSet& DataSet);
  void Q_Custo_Titulo_PagarAfterInsert(data::DataSet& DataSet);
  void Q_Custo_Titulo_PagarBeforePost(data::DataSet& DataSet);
  void Q_Custo_Titulo_PagarAfterPost(data::DataSet& DataSet);
  void Q_Custo_Titulo_PagarBeforeDelete(data::DataSet& DataSet);
  void Q_Custo_Titulo_PagarAfterScroll(data::DataSet& DataSet);
  void Q_Total_CustoAfterOpen(data::DataSet& DataSet);
  // occurrences
  void b_add_ocorrenciaClick(rtl::Component* Sender);
  void b_del_ocorrenciaClick(rtl::Component* Sender);
  void Adiciona2Click(rtl::Component* Sender);
  void Exclui2Click(rtl::Component* Sender);
  void DBGrid4CellClick(ui::DBGridColumn& Column);
  void Q_HistoricoOcorrenciaAfterInsert(data::DataSet& DataSet);
  void Q_HistoricoOcorrenciaBeforePost(data::DataSet& DataSet);
  void Q_HistoricoOcorrenciaAfterPost(data::DataSet& DataSet);
  void Q_HistoricoOcorrenciaBeforeDelete(data::DataSet& DataSet);
  void Q_HistoricoCancelamentoAfterOpen(data::DataSet& DataSet);
  // attachments
  void tabAnexosShow(rtl::Component* Sender);
  void B_AdicionaAnexosClick(rtl::Component* Sender);
  void B_ModificaAnexosClick(rtl::Component* Sender);
  void B_ExcluiAnexosClick(rtl::Component* Sender);
  void cxGridAnexosDBTableView1CellClick(ui::cxGridDBTableView& View, ui::cxGridDBColumn& Column);
  void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(rtl::Component* Sender);
  void Q_TituloPagarAnexosAfterOpen(data::DataSet& DataSet);
  void Q_TituloPagarAnexosAfterInsert(data::DataSet& DataSet);
  void Q_TituloPagarAnexosBeforePost(data::DataSet& DataSet);
  void Q_TituloPagarAnexosAfterPost(data::DataSet& DataSet);
  // payment-data rows
  void SpeedButton1Click(rtl::Component* Sender);
  void SpeedButton2Click(rtl::Component* Sender);
  void SpeedButton3Click(rtl::Component* Sender);
  void MenuItem1Click(rtl::Component* Sender);
  void MenuItem2Click(rtl::Component* Sender);
  void MenuItem3Click(rtl::Component* Sender);
  void DBGrid3DblClick(rtl::Component* Sender);
  void Q_Titulo_ModalidadeAfterOpen(data::DataSet& DataSet);
  void Q_Titulo_ModalidadeAfterInsert(data::DataSet& DataSet);
  void Q_Titulo_ModalidadeBeforePost(data::DataSet& DataSet);
  // The favoured party's CNPJ or CPF, when the host checks documents and the row names a party.
  void ValidaCNPJCPFFavorecido();
  // Cost table, conversion and advance pages
  void SpeedButton4Click(rtl::Component* Sender);
  void Edit2Exit(rtl::Component* Sender);
  void Edit2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void SpeedButton5Click(rtl::Component* Sender);
  // Label44 shows the typed table's description (empty when none or unknown); the table's number, 0
  // when none is typed. A text that is no table's number is refused with a message.
  double DescreveTabelaRateio();
  // Gives the table's box its kind.
  void NomeiaTabelaRateio();
  void dbg_OrigemDrawColumnCell(ui::DBGridCellDrawing& Cell);
  void dbg_DestinoDrawColumnCell(ui::DBGridCellDrawing& Cell);
  void Q_ConversaoOrigemAfterOpen(data::DataSet& DataSet);
  void Q_ConversaoDestinoAfterOpen(data::DataSet& DataSet);
  void Q_TotalAfterOpen(data::DataSet& DataSet);
  void Q_TitulosAdiantamentoAfterOpen(data::DataSet& DataSet);
  void Q_TipoBaixaAfterOpen(data::DataSet& DataSet);

  // The origin change's pending unlink of the title's invoices: it runs inside the title's save
  // and goes with a cancelled title.
  bool desvincularNotas = false;

  // Payment history page
  void b_imprimirClick(rtl::Component* Sender);
  void MenuItem6Click(rtl::Component* Sender);
  void RB_RelatorioBeforePrint(report::Report& Sender);
  void DBGrid1DrawColumnCell(ui::DBGridCellDrawing& Cell);
  void Q_BaixaAfterOpen(data::DataSet& DataSet);
  void Q_ResumoAfterOpen(data::DataSet& DataSet);
  // The printed history, made at its first print and kept with the window (its logo is read once).
  report::Report& RB_Relatorio();

 private:
  struct RelatorioHistorico;
  void PreparaHistorico();
  // Shared so that it can go where its type is not known (the window's destructor).
  std::shared_ptr<RelatorioHistorico> historico_;

 protected:
  bool Editando() const;
  bool ModoVisualizacao() const { return aprovacao; }

 private:
  // The showing's and the locking's rules (a table walked in order), and the steps they run.
  unsigned Situacao(unsigned fixas) const;
  void AplicaRegras(const tela::Regra* regras, size_t n, unsigned fixas);
  void AbrePaginasDoTitulo(const rtl::Variant& chave);
  void AvisaPedidoDeCheque(const rtl::Variant& chave);
  void RegrasDaExibicao();
  void DistribuicaoDoFuncionario();
  void AtivacaoDaAbertura();
  void LocalDoMetodoC();
  void MoedaDosPagamentos();
  void ColunaDoPlanoDeContas();
  ui::GroupButton* ItemOrigem(int indice) const;
  void ItensDeOrigem();
  void ItemAdiantamento();
  void DesabilitaCabecalhoEPaginas();
  void AbasDeConversao();
  void AbaDeAdiantamentos();
  void HistoricoDeCancelamentos();
  void RestauraLegendasMoeda();
  void LegendasMoeda();
  void RegraReplicacao();
  void HabilitaGrupo(std::initializer_list<ui::Control*> controles, bool habilita);
  void Colore(ui::Control* c, ui::Color cor);
  void HabilitaMenus(std::initializer_list<ui::MenuItem*> itens, bool habilita);
  void PoeEmEdicao();
  void AtribuiSeMudou(const char* campo, const rtl::Variant& valor);
  void ReabreComChave(data::Query& q, const char* parametro);
  // F3 on field clicks button when it can take the click.
  void TeclaPesquisa(ui::Word& Key, ui::SpeedButton* botao, bool soHabilitado = false);
  // Focuses the lookup's field; true when the title is being edited, so a choice may be written.
  bool PodeEscolher(ui::WinControl* campo);
  void LimiteDesconto();
  void ReabreModalidades();
  void HabilitaAnexos();
  // The title's value differs from the stored one (or the title is not stored).
  bool ValorMudou();
  bool CustoDaNota();
  void ValidaValorDaLinha(data::DataSet& l);
  // GeraCustoTituloPagar's condition and its work, which a saved line runs apart.
  bool DeveGerarCusto();
  void GeraCustoDaNota();
  // A line the dialog saved asks for the split's regeneration, which runs after that save.
  void RegeneraSeLinhaGravada();
  bool regenerarCusto_ = false;
  bool saindoDoValor_ = false;
  // The payment-data row steps by bank and modality, then the steps every row takes.
  void RegrasBancoModalidade(data::DataSet& linha);
  void RegrasTodaModalidade(data::DataSet& linha);
  // Runs inside the title's save.
  void DesvinculaNotas();
  bool voltandoOrigem_ = false;

  std::string origens_;
  std::string sql_baixa;
  rtl::Guarded<ui::Form> janelaModalidade_;
  data::DataSource* fonte_ = nullptr;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

}  // namespace payables
