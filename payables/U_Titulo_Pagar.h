#pragma once
// The payable-title list and the title dataset that every title window reads and writes: the
// company, status and search filters, the grid with its overdue colouring, the rules that run when
// a title is created, saved or deleted, and the listing.

#include <memory>
#include <string>
#include <vector>

#include "forms/C_EntryGrid2.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "payables/U_Titulo_Pagar.form.h"

namespace report {
class Report;
}

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// The criteria fragments switched on for the status boxes ("S"/"N") when no single title is asked.
std::vector<std::string> FragmentosDeSituacao(const std::string& aberto, const std::string& liquidado,
                                              const std::string& vencido);

inline constexpr const char* kMsgTituloMesmoNumero =
    "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!";
inline constexpr const char* kMsgValorTitulo = "O valor do título deve ser maior que zero! Por favor, verifique!";

// Whether another stored title (any but the one keyed 'propria', which may be Null) has this number,
// company, species and supplier.
bool TituloComMesmoNumero(const std::string& numero, const rtl::Variant& empresa, const rtl::Variant& especie,
                          const rtl::Variant& fornecedor, const rtl::Variant& propria);
// Inside a transaction, locks the natural key of a title (company, species, supplier and the number as
// compared) until the transaction ends: taken before the check that decides on it, after the last
// message of the save, so that two desks saving one invoice store it once and no desk waits on a person.
void TravaNumeroTitulo(const std::string& numero, const rtl::Variant& empresa, const rtl::Variant& especie,
                       const rtl::Variant& fornecedor);

class TF_Titulo_Pagar : public forms::TF_EntryGrid2, public stored_forms::U_Titulo_Pagar::Members {
 public:
  explicit TF_Titulo_Pagar(rtl::Component* owner);
  ~TF_Titulo_Pagar() override;
  std::string ClassName() const override { return "TF_Titulo_Pagar"; }

  // Public fields the other title windows read.
  std::string sql_titulo_pagar;
  std::string v_origem = "O";

  // Whether the issue date of a new title may be typed.
  bool habilitarDataEmissao(data::DataSet& dataSet);
  static int RetornaDiasEmissaoAvulso();
  // The issue date of a new loose title within the allowed days; shows its own message, the save's
  // transaction ended first.
  bool ValidaDataEmissao(data::DataSet& dataSet);
  void Registra_Log_Velor(std::string& log, const std::string& action, const std::string& form);
  // Only titles the connected user created, by the user's employee row.
  static bool SomenteTitulosDoUsuario();

  // The workstation's today, for the new title's issue date and the grid colours (tests move it).
  rtl::TDateTime Hoje() const;
  double hojeFixo = 0;

  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);
  void DBGrid1TitleClick(ui::DBGridColumn& Column);
  void FormKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void Combo_EmpresaCloseUp(rtl::Component* Sender);
  void B_PesquisaClick(rtl::Component* Sender);
  void ComboBox1Change(rtl::Component* Sender);
  void CheckBox2Click(rtl::Component* Sender);
  void CheckBox4Click(rtl::Component* Sender);
  void B_NovoClick(rtl::Component* Sender);
  void B_AlteraClick(rtl::Component* Sender);
  void B_ExcluiClick(rtl::Component* Sender);
  void B_PrintClick(rtl::Component* Sender);
  void B_ReciboClick(rtl::Component* Sender);
  void b_solicitacaoClick(rtl::Component* Sender);
  void DBGrid1MouseUp(rtl::Component* Sender);
  void DBGrid1DrawColumnCell(ui::DBGridCellDrawing& Cell);
  void ppRelatorioBeforePrint(report::Report& Sender);

  // Dataset handlers.
  void Q_TituloPagarBeforeOpen(data::DataSet& DataSet);
  void Q_TituloPagarAfterOpen(data::DataSet& DataSet);
  void Q_TituloPagarAfterInsert(data::DataSet& DataSet);
  void Q_TituloPagarBeforeInsert(data::DataSet& DataSet);
  void Q_TituloPagarBeforePost(data::DataSet& DataSet);
  void Q_TituloPagarAfterEdit(data::DataSet& DataSet);
  void Q_TituloPagarAfterPost(data::DataSet& DataSet);
  void Q_TituloPagarBeforeDelete(data::DataSet& DataSet);

  // The colour of a title's text in the grid: red past due, blue open, default (0) settled.
  static ui::Color CorDoTitulo(const rtl::Variant& dataBaixa, const rtl::Variant& dataVencimento,
                               rtl::TDateTime hoje);

 private:
  struct Listagem;
  std::unique_ptr<Listagem> listagem_;
  double EmpresaEscolhida() const;
  void DefineParametrosBusca();
  void AplicaOperadorPesquisa(const std::string& fragmento);
  void AtualizaOrigens();
  // The current row as the server holds it now (its computed values too), in its place in the list.
  void MostraGravado();
  // The steps of the save's checks, in order.
  void AntesDeGravarFornecedorEEspecie(data::DataSet& d);
  void AntesDeGravarFavorecido(data::DataSet& d);
  void AntesDeGravarValorENumero(data::DataSet& d);
  void AntesDeGravarMatricula(data::DataSet& d);
  void AntesDeGravarVencimentoFuturo(data::DataSet& d);
  void AntesDeGravarFornecedorAtivo(data::DataSet& d);
  void AntesDeGravarContratoDoFornecedor(data::DataSet& d);
  void AntesDeGravarAbatimentoDasOcorrencias(data::DataSet& d);
  void AntesDeGravarEmpresasPermitidas(data::DataSet& d);
  void AntesDeGravarDescontoComLimite(data::DataSet& d);
  void AntesDeGravarEspecieDoUsuario(data::DataSet& d);
  void AntesDeGravarContaDoFavorecido(data::DataSet& d);
  void AntesDeGravarFavorecidoDoAprovado(data::DataSet& d);
  void AntesDeGravarNumeroTravado(data::DataSet& d);

  rtl::Variant favorecidoAntes_;
  // The places the list's VALOR column keeps, as the server described it (-1 before it is known).
  int casasDoValor_ = -1;
};

extern rtl::Guarded<TF_Titulo_Pagar> F_Titulo_Pagar;

}  // namespace payables
