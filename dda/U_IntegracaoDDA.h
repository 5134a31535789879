#pragma once
// The DDA integration window: the bills the banks announced against the company, imported from
// their return files and linked to open payable titles. The import of a return file hangs on
// "&Importar" (b_imprime); the DDA parameter row, read when the window is shown, names the importer.

#include <string>

#include "forms/C_Consult_Form5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace dda {

class TF_IntegracaoDDA : public forms::TF_Consult_Form5 {
 public:
  explicit TF_IntegracaoDDA(rtl::Component* owner);
  std::string ClassName() const override { return "TF_IntegracaoDDA"; }

  ui::Panel* Panel1;
  ui::Label* Label1;
  ui::DBLookupComboBox* Cmb_Empresa;
  ui::OpenDialog* OpenDialog1;
  data::Query* Q_Empresa;
  data::DataSource* DS_Empresa;
  data::Query* Q_ParametrosDDA;
  data::DataSource* Ds_ParametrosDDA;
  data::Query* Q_IntegracaoDDA;
  data::DataSource* DS_IntegracaoDDA;
  data::Query* Q_InsereImpotacaoDDA;
  data::Query* Q_Banco;

  void FormShow(rtl::Component* Sender);
  void B_LocalizaClick(rtl::Component* Sender);
  void b_imprimeClick(rtl::Component* Sender);
  void Cmb_EmpresaCloseUp(rtl::Component* Sender);

  // The chosen company: Q_Empresa's current row (0 for all companies).
  void EscolheEmpresa(const rtl::Variant& codigo);

 protected:
  static const ui::Bindings& Ligacoes();
};

// The window that the last call of Ex_F_IntegracaoDDA created; null once it is gone. The window's
// own code uses the window itself, never this variable, so that two open windows stay apart.
extern rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

// The entry point: a new window owned by the application object, shown by ExibeFormulario
// (Modal non-zero: modally, then freed).
void Ex_F_IntegracaoDDA(void* Reservado, int Modal);

inline constexpr const char* kMsgArquivoNaoInformado = "É necessário informar um arquivo para ser importado !";
inline constexpr const char* kMsgArquivoInexistente = "Arquivo Inexistente !";
inline constexpr const char* kMsgLayoutBradesco = "Layout Não Disponivel para o Bradesco! Por favor, verifique!";
inline constexpr const char* kMsgLayoutSantander =
    "Layout Não Disponivel para o Banco Santander! Por favor, verifique!";
inline constexpr const char* kMsgLayoutOutroBanco =
    "Layout Não Disponivel para este Banco Financeiro! Por favor, verifique!";

}  // namespace dda
