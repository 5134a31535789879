#pragma once
// The payment-data row of a payable title: through which bank the company pays and by which kind
// of payment, with the data that kind needs. The title window creates it once and opens it for a
// new or an existing row of its Q_Titulo_Modalidade; the window shows only the row's bank tab and,
// inside it, the page of the row's kind, and saves through the record window's transaction.

#include <map>
#include <string>

#include "forms/C_DetailGrid2.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.form.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.form.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade_Codigos.form.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade_Consultas.form.h"
#include "modality/bancos/Modalidade_rules.h"
#include "payables/ModalidadeJanela.h"
#include "platform/rtl/Variant.h"

namespace payables {
class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar;
}  // namespace payables

namespace modality {

struct TCodBarFEBRABAN;

// The focus on c when it can take it: a hidden page or a disabled edit leaves it where it is.
void FocaSePuder(rtl::Component* c);

class TF_Titulo_Pagar_Detalhe_Modalidade : public forms::TF_DetailGrid2,
                                           public stored_forms::U_Titulo_Pagar_Detalhe_Modalidade::Members,
                                           public stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Codigos::Members,
                                           public stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Consultas::Members,
                                           public stored_forms::U_Titulo_Pagar_Detalhe_Modalidade_Bancos::Members,
                                           public payables::ModalidadeJanela {
 public:
  // detalhe: the title window whose Q_Titulo_Modalidade the window edits; the title is the current
  // record of the title list's Q_TituloPagar.
  TF_Titulo_Pagar_Detalhe_Modalidade(rtl::Component* owner, payables::TF_Titulo_Pagar_Detalhe& detalhe);
  ~TF_Titulo_Pagar_Detalhe_Modalidade() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe_Modalidade"; }

  // The Bradesco layout of the row's bank: "CNAB 240" picks the CNAB 240 tab, anything else PagFor.
  std::string leiaute_pagfor;
  // The row's favoured bank as the showing left it; the bank lookups compare against it.
  double NovoCodBanco = 0;

  // Shows only the row's bank tab, then arranges it for the row's kind.
  void MostraTabBanco();
  // Arranges the bank tab for the row's kind: pages, panels, captions, enabling, fixed values, and
  // the favoured party, drawer and payer taken from the title.
  void MostraFormaLancamento();
  void Grava() override;

  // ---- what the title window asks of it
  std::string LeiautePagFor() const override { return leiaute_pagfor; }
  void FocaValor() override;
  void FocaModalidade() override;
  void NovoRegistroModalidade(data::Query& linhas) override;
  void AlteraRegistroModalidade(data::Query& linhas) override;
  void ExcluiRegistroModalidade(data::Query& linhas) override;

  // ---- the bank-slip, collection, PIX and reader pages (their own unit fills them)
  void MontaGradeCamposBoleto();
  void AjustaLayoutTributos(const std::string& modo);
  void SetaValorCampoBoleto(bool todosCampos) override;
  void ConfiguraLeitor();
  void DBM_chave_pixExit(rtl::Component* Sender);
  void B_LeitorClick(rtl::Component* Sender);
  // Cuts the current slip page's barcode or typed line into the row by its barcode type's layout.
  void SetarCodBarraBoleto();
  // The bank's standard barcode type; 0 when it has none.
  double RetornaTipoCodBarPadrao(double codigoBanco);
  // Handlers the codes' stored form binds; every slip page shares them (the sender tells the page).
  void CodBarBoletoExit(rtl::Component* Sender);
  void CodBarBoletoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void TipoLayoutBoletoClick(rtl::Component* Sender);
  void TipoCodBarBoletoExit(rtl::Component* Sender);
  void TipoCodBarBoletoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void PsqTipoCodBarBoletoClick(rtl::Component* Sender);
  void ApagaCodBarBoletoClick(rtl::Component* Sender);
  void CampoBoletoExit(rtl::Component* Sender);
  void Q_GridBeforeInsert(data::DataSet& DataSet);
  void Q_GridScroll(data::DataSet& DataSet);
  void ComDataPacketLeitorPacket(rtl::Component* Sender, const std::string& Str);
  void ComLedLeitorChange(rtl::Component* Sender, bool State);
  void TributosLayoutClick(rtl::Component* Sender);
  void CodBarTributosExit(rtl::Component* Sender);
  void BlocoTributosExit(rtl::Component* Sender);
  void TipoChavePixChange(rtl::Component* Sender);
  void TipoChavePixClick(rtl::Component* Sender);
  void ChavePixKeyPress(rtl::Component* Sender, ui::Char& Key);
  void ChavePixExit(rtl::Component* Sender);
  // ---- the banks whose kinds come from the database (their own unit fills them)
  void AbreConsultasBanco();
  // ---- the tax payment codes: the INSS code of the tax pages, Unibanco's GPS lists, Citibank's branch
  void edtBanrisulTributoCodPagamentoExit(rtl::Component* Sender);
  void edtBanrisulTributoCodPagamentoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void btnBanrisulTributoCodPagamentoClick(rtl::Component* Sender);
  void edtSofisaTributoCodPagamentoExit(rtl::Component* Sender);
  void edtSofisaTributoCodPagamentoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void btnSofisaTributoCodPagamentoClick(rtl::Component* Sender);
  void Edt_CodigoPagamentoSicoobExit(rtl::Component* Sender);
  void Edt_CodigoPagamentoSicoobKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void SpBCodigoPagamentoSicoobClick(rtl::Component* Sender);
  void dbtCodigoPagamentoItauExit(rtl::Component* Sender);
  void dbtCodigoPagamentoItauKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void psqCodigoPagamentoItauClick(rtl::Component* Sender);
  void dbtCodigoPagamentoBradescoExit(rtl::Component* Sender);
  void dbtCodigoPagamentoBradescoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void psqCodigoPagamentoBradescoClick(rtl::Component* Sender);
  void DBEdit11Exit(rtl::Component* Sender);
  void DBEdit11KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void SpeedButton9Click(rtl::Component* Sender);
  void psqCodPagGPSUnbClick(rtl::Component* Sender);
  void psqTipoDocUnbClick(rtl::Component* Sender);
  void dbeCodReceitaUnbKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void dbeTipoDocUnbKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void dbeFilialCitiBankExit(rtl::Component* Sender);
  void dbeFilialCitiBankKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void psqFilialCitiBankClick(rtl::Component* Sender);
  // ---- the detail defaults and the clear buttons of the collection pages
  void DBEdit32Exit(rtl::Component* Sender);
  void DBEdit4Exit(rtl::Component* Sender);
  void DBEdit5Exit(rtl::Component* Sender);
  void ZivudiDBDateTimeEdit4Exit(rtl::Component* Sender);
  void ZivudiRadioGroup2Exit(rtl::Component* Sender);
  void ZivudiRadioGroup3Exit(rtl::Component* Sender);
  void ZivudiDBRadioGroup6Exit(rtl::Component* Sender);
  void cxDBRadioGroup10Exit(rtl::Component* Sender);
  void rgpBanrisulCamaraCompensacaoClick(rtl::Component* Sender);
  void SpeedButton24Click(rtl::Component* Sender);
  void SpeedButton27Click(rtl::Component* Sender);
  void SpeedButton39Click(rtl::Component* Sender);
  void SpeedButton30Click(rtl::Component* Sender);
  void SpeedButton28Click(rtl::Component* Sender);
  void SpeedButton13Click(rtl::Component* Sender);
  void btnBanrisulCodBrrasLimpaLinhaDigitavelClick(rtl::Component* Sender);
  void btnSofisaCodBrrasLimpaLinhaDigitavelClick(rtl::Component* Sender);
  void SpeedButton32Click(rtl::Component* Sender);
  // The page and clearing routines of the banks whose kinds come from the database, and the INSS code's
  // look-up, shared by their handlers.
  void MostraPaginaBanco(const RegistroBanco& banco);
  void LimpaCamposBanco(const RegistroBanco& banco);
  void LimpaPix(const RegistroBanco& banco);
  void ExecutaSaida(const char* nome);
  void ConsultaCodigoInss();
  void PesquisaCodigoInss(const char* edit);
  void PesquisaListaConstante(const char* edit, const std::string& sql, int coluna, const char* campo);
  void LimpaCodBarraTributos(rtl::Component* Sender);
  void LimpaLinhaTributos(rtl::Component* Sender);
  // ---- the modality bank: its name and layout, then its tab
  void DBEdit2Exit(rtl::Component* Sender);
  // ---- the bank look-ups, the bank registry and the supplier update (their own unit fills them;
  // every favoured-bank edit of one kind shares its handlers, the sender tells the page)
  void BancoCreditoExit(rtl::Component* Sender);
  void BancoCreditoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void PsqBancoCreditoClick(rtl::Component* Sender);
  void BancoBoletoExit(rtl::Component* Sender);
  void BancoBoletoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void PsqBancoBoletoClick(rtl::Component* Sender);
  void DBEdit2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void SpeedButton6Click(rtl::Component* Sender);
  void cadBancoClick(rtl::Component* Sender);
  void B_AtualizaCadFornClick(rtl::Component* Sender);

  // ---- handlers the stored form binds
  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);
  void PageControl1Change(rtl::Component* Sender);
  void TabBrasilShow(rtl::Component* Sender);
  void TabRealShow(rtl::Component* Sender);
  void TabCreditoCCBBShow(rtl::Component* Sender);
  void TipoEscolhidoChange(rtl::Component* Sender);
  void ItemProprioChange(rtl::Component* Sender);
  void DBComboBox1KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBComboBox2KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void DBComboBox1KeyPress(rtl::Component* Sender, ui::Char& Key);
  void DBComboBox2KeyPress(rtl::Component* Sender, ui::Char& Key);
  void TipoDaBaseChange(rtl::Component* Sender);
  void cxDBCheckBox1PropertiesChange(rtl::Component* Sender);
  void ckPagFGTSRealPropertiesChange(rtl::Component* Sender);
  void CkBPgtoFGTSSicoobPropertiesChange(rtl::Component* Sender);
  void ZivudiRadioGroup2Click(rtl::Component* Sender);

  payables::TF_Titulo_Pagar_Detalhe& Detalhe() const { return detalhe_; }

 private:
  // The row and the title.
  data::Query& Linha() const;
  data::Query& Titulo() const;
  bool EmInsercao() const;
  bool EmEdicaoOuInsercao() const;
  int BancoDaLinha() const;
  std::string CodigoDaLinha() const;
  bool PagaFavorecido() const;
  bool PagaFgts() const;
  bool TemBancoFavorecido() const;
  void RodaSaida(ui::WinControl& edit);

  // The rule actions.
  rtl::Component* Componente(const char* nome) const;
  bool VisivelProprio(const char* nome) const;
  const RegistroBanco* RegistroDaLinha() const;
  bool Vale(Se se, const data::Field* campo) const;
  void Aplica(const Estado& e);
  void Aplica(const std::vector<Estado>& estados);
  void Aplica(const std::vector<Estado>* paineis, const std::vector<Estado>& estados);
  void Escreve(const Escrita& e);
  void Escreve(const std::vector<Escrita>& escritas);
  ui::TabSheet& Aba(const char* nome) const;
  std::string TextoDoTipo(const RegistroBanco& banco) const;
  void AplicaPaginas(const RegistroBanco& banco, const std::string& codigo);
  void AplicaRegra(const RegistroBanco& banco, const RegraPagina& regra);
  void ExecutaClique(const char* nome);
  void AplicaPorCodigo(const RegistroBanco& banco, const std::string& codigo);

  // The common steps of the dispatcher.
  void PassosComuns(const RegistroBanco* banco);
  void SacadorEPagador();

  // The fixed-list kind handlers.
  void EscolheTipo(const RegistroBanco& banco, bool despacha);
  void ExigeContaNoBanco(const RegistroBanco& banco);
  void ChaveDoFornecedor();
  void PassosPix(const RegistroBanco& banco, bool qrcode);
  void ConsultaBancoFavorecido(bool substitui);
  std::string NomeBanco(const rtl::Variant& codigo, const char* condicao = "") const;
  void FgtsMudou();

  // The showing's own steps.
  void ArrumaProprio();
  bool AbaSoNaEscolha(const RegistroBanco& banco, const char* aba) const;
  void ArrumaItemProprio(const RegistroBanco& banco, const ItemProprio& item, bool escolha);
  void ContaDoFornecedor();
  // The favoured bank's name beside its code, however the code was set.
  void NomeDoBancoFavorecido();
  void LimpaContaPix();
  void TravaFavorecido();
  void ValidaPix(const PixNaGravacao& pix, const char* memo);

  // Codes and keys pasted into their boxes are read by their digits, never cut (set at creation).
  void LeCodigosColados();
  // The bank boxes whose look-up names a bank it does not find read 0 and below as such a bank.
  void MarcaConsultas();
  void LeChavesColadas();
  // A collection code on a slip page (Banco do Brasil's "Contas e Tributos"): checked and written
  // as the collection pages write it.
  void GravaCodigoDeContas(const TCodBarFEBRABAN& c, bool valorDocumento);
  void CodigoDeContasNaPaginaBoleto(ui::CustomEdit& edit, bool linhaDigitavel);
  // The current slip page's code box, when its text is not what was last cut into the row: run its
  // exit step, so that a save never stores a row without the code the clerk gave.
  void CortaCodigoPendente();
  // The slip page's code box is one the row's kind uses: the kind shows the page the box stands on.
  // A code the reader puts in the box of another kind's page (it routes by the bank alone), or one
  // left there when the row is saved, is neither checked nor cut; leaving the box or Enter cut it
  // whatever the kind.
  bool CaixaDoTipo(const PaginaBoleto& p) const;

  payables::TF_Titulo_Pagar_Detalhe& detalhe_;
  // Per code box, what was last cut into which row: leaving the box again does not cut it anew
  // (which would drop the clerk's edits of the field grid).
  std::map<std::string, std::string> cortado_;
  std::string SQL_TipoDocUnb;
  std::string SQL_FilialCitiBank;
  std::string SQL_Boleto;
  std::string V_ModalidadePagamento;
  // The bank and kind the field grid was built for: its lines go back only to a row still of them.
  std::string gradeMontadaPara_;
  bool gradeComColunas_ = false;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe_Modalidade> F_Titulo_Pagar_Detalhe_Modalidade;

// Lets every title window make its own modality window; the module runs it when it starts.
void RegistraJanela();

// The statements the window builds at creation: the GPS payment codes and the Citibank branches.
std::string MontaSqlTipoDocUnb();
std::string MontaSqlFilialCitiBank();

}  // namespace modality
