#pragma once
// The electronic-payment parameters: the users of electronic payment and their rights, the
// parameters of each bank account, the INSS payment codes and the DDA row with the users allowed
// to use the similarity search.

#include <string>

#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe_Banco.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "forms/C_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.form.h"

namespace epayments {

class TF_Parametro_Pagamento_Eletronico : public forms::TF_Single_Form, public stored_forms::U_Parametro_Pagamento_Eletronico::Members {
 public:
  explicit TF_Parametro_Pagamento_Eletronico(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Parametro_Pagamento_Eletronico"; }

  // The DDA tab.

  // The three record dialogs, created with the window and owned by it.
  TF_Parametro_Pagamento_Eletronico_Detalhe* F_Detalhe = nullptr;
  TF_Parametro_Pagamento_Eletronico_Detalhe_Banco* F_Detalhe_Banco = nullptr;
  TF_Parametro_Pagamento_Eletronico_INSS* F_INSS = nullptr;

  // Whether the session user may do the action ("insert", "update", "delete") here: the
  // framework's rights of the program the host runs.
  bool VerificaPermissao(const std::string& Acao, const std::string& NomeForm);
  void OrdenaColunaGrid(ui::DBGridColumn& Column);
  // Switches the similarity controls on or off together.
  void HabilitaSimilaridade(bool Habilita);

  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);
  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void B_SairClickDDA(rtl::Component* Sender);
  void PageControl1Change(rtl::Component* Sender);
  void GridTitleClick(ui::DBGridColumn& Column);
  void b_adicionaClick(rtl::Component* Sender);
  void b_modificaClick(rtl::Component* Sender);
  void b_excluiClick(rtl::Component* Sender);
  void Adiciona1Click(rtl::Component* Sender);
  void Modifica1Click(rtl::Component* Sender);
  void Exclui1Click(rtl::Component* Sender);
  void SpeedButton1Click(rtl::Component* Sender);
  void SpeedButton2Click(rtl::Component* Sender);
  void SpeedButton3Click(rtl::Component* Sender);
  void SpeedButton4Click(rtl::Component* Sender);
  void SpeedButton5Click(rtl::Component* Sender);
  void SpeedButton6Click(rtl::Component* Sender);
  void Q_Usuario_PagamentoAfterInsert(data::DataSet& DataSet);
  void Q_Usuario_PagamentoBeforePost(data::DataSet& DataSet);
  void Q_ParametroAfterInsert(data::DataSet& DataSet);
  void Q_ParametroBeforePost(data::DataSet& DataSet);
  void Q_ParametroAfterPost(data::DataSet& DataSet);
  void Q_ParametroPagamentoINSSAfterInsert(data::DataSet& DataSet);
  void Q_ParametroPagamentoINSSBeforePost(data::DataSet& DataSet);
  void Q_ParametrosDDAAfterOpen(data::DataSet& DataSet);
  void Q_ParametrosDDAAfterScroll(data::DataSet& DataSet);
  void Q_ParametrosDDABeforePost(data::DataSet& DataSet);
  void Q_ParametrosDDAAfterPost(data::DataSet& DataSet);
  void Q_UsuarioSimilaridadeAfterPost(data::DataSet& DataSet);
  void cbUtilizaSimilaridadeClick(rtl::Component* Sender);
  void edt_OcorrenciaDescontoExit(rtl::Component* Sender);
  void edt_OcorrenciaAcrescimoExit(rtl::Component* Sender);
  void b_OcorrenciaDescontoClick(rtl::Component* Sender);
  void b_OcorrenciaAcrescimoClick(rtl::Component* Sender);
  void sbIncluirUsuarioClick(rtl::Component* Sender);
  void sbExcluirUsuarioClick(rtl::Component* Sender);
  void OcorrenciaKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 protected:

 private:
  void VerificaOcorrencia(ui::DBEdit& Edit, const char* Campo, const char* CampoDescricao, const char* Filtro);
  void PesquisaOcorrencia(ui::DBEdit& Edit, const char* Campo, const char* CampoDescricao, const char* Filtro);

  TeclaPesquisa f3_;
};

// The window the last call created; null once it is gone.
extern rtl::Guarded<TF_Parametro_Pagamento_Eletronico> F_Parametro_Pagamento_Eletronico;

// Opens the window (Modal non-zero: modally, then freed); a window already open is brought to the front.
void AbreParametroPagamentoEletronico(int Modal);

}  // namespace epayments
