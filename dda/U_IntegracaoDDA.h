#pragma once
// The DDA integration window: the bills the banks announced against the company, imported from
// their return files, each beside the payable title it is linked to, that title's incoming invoice
// and its electronic payment. From here a person lists again by company and period, imports a
// return file, links bills to titles (a typed key, a picked one, or all pending ones at once), ticks
// them as updated, looks at a linked title and exports the list. Every save of an item goes
// through GravacaoItemDDA.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dda/GravacaoItemDDA.h"
#include "forms/C_Consult_Form5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "dda/U_IntegracaoDDA.form.h"

namespace dda {

class TF_IntegracaoDDA : public forms::TF_Consult_Form5, public stored_forms::U_IntegracaoDDA::Members {
 public:
  explicit TF_IntegracaoDDA(rtl::Component* owner);
  ~TF_IntegracaoDDA() override;
  std::string ClassName() const override { return "TF_IntegracaoDDA"; }

  void FormShow(rtl::Component* Sender);
  void B_LocalizaClick(rtl::Component* Sender);
  void btnExportaExcelClick(rtl::Component* Sender);
  void b_detalheClick(rtl::Component* Sender);
  void b_imprimeClick(rtl::Component* Sender);
  void b_SelecionarTodosEtqOVClick(rtl::Component* Sender);
  void b_DesmarcarTodosEtqOvClick(rtl::Component* Sender);
  void b_InverterSelecaoEtqOVClick(rtl::Component* Sender);
  void Cmb_EmpresaCloseUp(rtl::Component* Sender);
  void Q_IntegracaoDDAAfterOpen(data::DataSet& DataSet);

  // Linking and saving.
  void btnVincularClick(rtl::Component* Sender);
  void cxGridCHAVE_TITPropertiesButtonClick(ui::cxGridDBColumn& Sender, int AButtonIndex);
  // F3 in the key cell opens the search, as its button does.
  void cxGridDDAKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void cxGridCHAVE_TITPropertiesValidate(ui::cxGridDBColumn& Sender, std::string& DisplayValue);
  void cxGridATUALIZADOPropertiesChange(ui::cxGridDBColumn& Sender);
  void Q_IntegracaoDDABeforePost(data::DataSet& DataSet);
  void Q_IntegracaoDDAAfterPost(data::DataSet& DataSet);

  // The chosen company: Q_Empresa's current row (0 for all companies).
  void EscolheEmpresa(const rtl::Variant& codigo);

 private:
  enum class Marca { Todas, Nenhuma, Inverte };
  void Marcacao(Marca marca, rtl::Component* sender);
  // Saves each row of the keys given, in their order, with the mark; each item once, however often
  // it is listed. The rows another desk's work refused go into `deixadas`; a failure stops the run
  // and is raised, with the row it stopped at added to `deixadas`.
  void MarcaLinhas(Marca marca, const std::vector<std::string>& chaves, std::vector<RecusaDDA>& deixadas);
  // The current row with the mark, when it may have it; `gravando` once its save has begun.
  void MarcaLinha(Marca marca, bool& gravando);
  // The row the run stopped at (the key at `aqui`), with the rows after it that it did not reach.
  RecusaDDA Parada(MotivoRecusa motivo, const std::vector<std::string>& chaves, size_t aqui,
                   const std::set<std::string>& feitas) const;
  // A row that is to be ticked passes the refusals of a single tick; shows their message when asked.
  bool PodeMarcar(bool avisa);
  // The chosen company's code (0: all), as exact text.
  std::string EmpresaEscolhida() const;
  // The first parameter row's value, or Null without one.
  rtl::Variant Parametro(const char* campo) const;
  bool Similaridade() const;
  TiposOcorrencia Ocorrencias() const;
  // Rebuilds the supplier group of the current item under key 10.
  void MontaGrupoFornecedores(const std::string& cnpj, const rtl::Variant& fornecedor);
  void MontaGrupoDoItem();
  // The title check: the title's values copied into the row when the key fits; else the warning
  // and a silent abort.
  void ConfereTitulo(const std::string& chave);
  // The batch link of the current pending item: the first of its titles that no other desk took
  // first; false when none is left.
  bool VinculaPendente();
  std::vector<std::string> TitulosDoLote();
  void VoltaAoItem(const rtl::Variant& id);

  std::unique_ptr<GravacaoItemDDA> gravacao_;
};

// The window that the last call of Ex_F_IntegracaoDDA created; null once it is gone. The window's
// own code uses the window itself, never this variable, so that two open windows stay apart.
extern rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

// The entry point: a new window owned by the application object, shown by ExibeFormulario
// (Modal non-zero: modally, then freed).
void Ex_F_IntegracaoDDA(void* Reservado, int Modal);

// The root of a supplier's CNPJ text that its group shares: characters 1-8 of a 14-character text,
// 2-9 of any other.
std::string RaizCnpj(const std::string& cnpj);

inline constexpr const char* kMsgArquivoNaoInformado = "É necessário informar um arquivo para ser importado !";
inline constexpr const char* kMsgArquivoInexistente = "Arquivo Inexistente !";
inline constexpr const char* kMsgLayoutBradesco = "Layout Não Disponivel para o Bradesco! Por favor, verifique!";
inline constexpr const char* kMsgLayoutSantander =
    "Layout Não Disponivel para o Banco Santander! Por favor, verifique!";
inline constexpr const char* kMsgLayoutOutroBanco =
    "Layout Não Disponivel para este Banco Financeiro! Por favor, verifique!";
inline constexpr const char* kMsgTituloNaoIdentificado = "Título não identificado! Por favor, verifique!";
inline constexpr const char* kMsgLimiteMarcar =
    "Só é permitido Marcar Todos se tiver listado até 1000 registros. Por favor, verifique os filtros! ";
inline constexpr const char* kMsgLimiteDesmarcar =
    "Só é permitido Desmarcar Todos se tiver listado até 1000 registros. Por favor, verifique os filtros! ";
inline constexpr const char* kMsgLimiteInverter =
    "Só é permitido Inverter Seleção se tiver listado até 1000 registros. Por favor, verifique os filtros! ";
inline constexpr const char* kMsgVincularPendentes = "Deseja vincular os registros pendentes? ";
inline constexpr const char* kMsgVinculados = "Títulos Vinculados com Sucesso!";
inline constexpr const char* kMsgNenhumVinculo =
    "Para os registros pendentes de vínculo não foram encontrado títulos para a Empresa Local, Fornecedor, Data "
    "Vencimento e Valor Documento!";
inline constexpr const char* kMsgSemTitulo =
    "Não existe título referente ao DDA selecionado para ser gerado o PAGFOR! Por favor, verifique!";
inline constexpr const char* kMsgSemPermissaoSimilar =
    "Usuário não possui permissão para vincular títulos similares ao Documento DDA. Por favor, verifique  a "
    "parametrização nos Parametros Pagamento Eletrônico!";

// "Título do Fornecedor "<name>" não encontrado !"
std::string MsgTituloNaoEncontrado(const std::string& fornecedor);
// A key typed that cannot be a title's key (not a whole number above zero), as typed.
std::string MsgChaveInvalida(const std::string& digitado);
// The linked title that the title list does not show to this user.
std::string MsgTituloNaoExibido(const std::string& chave);

}  // namespace dda
