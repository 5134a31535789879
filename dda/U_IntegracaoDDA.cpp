#include "dda/U_IntegracaoDDA.h"

#include <sys/stat.h>

#include "dda/U_ImportacaoDDABradesco.h"
#include "dda/U_ImportacaoDDABradescoCNAB240.h"
#include "dda/U_ImportacaoDDASantander.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/Field.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"

namespace stored_forms {
extern const ui::StoredFormText U_IntegracaoDDA;
}

namespace dda {

rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

const ui::Bindings& TF_IntegracaoDDA::Ligacoes() {
  static const ui::Bindings b = ui::MakeBindings<TF_IntegracaoDDA>(
      &TF_Consult_Form5::Ligacoes(),
      {{"Panel1", &TF_IntegracaoDDA::Panel1},
       {"Label1", &TF_IntegracaoDDA::Label1},
       {"Cmb_Empresa", &TF_IntegracaoDDA::Cmb_Empresa},
       {"OpenDialog1", &TF_IntegracaoDDA::OpenDialog1},
       {"Q_Empresa", &TF_IntegracaoDDA::Q_Empresa},
       {"DS_Empresa", &TF_IntegracaoDDA::DS_Empresa},
       {"Q_ParametrosDDA", &TF_IntegracaoDDA::Q_ParametrosDDA},
       {"Ds_ParametrosDDA", &TF_IntegracaoDDA::Ds_ParametrosDDA},
       {"Q_IntegracaoDDA", &TF_IntegracaoDDA::Q_IntegracaoDDA},
       {"DS_IntegracaoDDA", &TF_IntegracaoDDA::DS_IntegracaoDDA},
       {"Q_InsereImpotacaoDDA", &TF_IntegracaoDDA::Q_InsereImpotacaoDDA},
       {"Q_Banco", &TF_IntegracaoDDA::Q_Banco},
       {"FormShow", &TF_IntegracaoDDA::FormShow},
       {"B_LocalizaClick", &TF_IntegracaoDDA::B_LocalizaClick},
       {"b_imprimeClick", &TF_IntegracaoDDA::b_imprimeClick},
       {"Cmb_EmpresaCloseUp", &TF_IntegracaoDDA::Cmb_EmpresaCloseUp}});
  return b;
}

TF_IntegracaoDDA::TF_IntegracaoDDA(rtl::Component* owner) : TF_Consult_Form5(owner) {
  ui::LoadStoredForm(*this, stored_forms::U_IntegracaoDDA, Ligacoes());
  frame::NomeiaJanela(*this, "F_IntegracaoDDA");
}

void TF_IntegracaoDDA::FormShow(rtl::Component*) {
  Q_Empresa->Close();
  Q_Empresa->Open();
  Q_ParametrosDDA->Close();
  Q_ParametrosDDA->Open();
  EscolheEmpresa(frame::RetornaEmpresaAtual());
}

void TF_IntegracaoDDA::EscolheEmpresa(const rtl::Variant& codigo) {
  if (Q_Empresa->Locate("CODIGO_EMPRESA", codigo)) Cmb_Empresa->SetKeyValue(Q_Empresa->FieldByName("CODIGO_EMPRESA").Value());
}

void TF_IntegracaoDDA::Cmb_EmpresaCloseUp(rtl::Component*) { Q_Empresa->Locate("CODIGO_EMPRESA", Cmb_Empresa->KeyValue()); }

void TF_IntegracaoDDA::B_LocalizaClick(rtl::Component* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  Q_IntegracaoDDA->Close();
  const bool santander = Q_ParametrosDDA->Active() && Q_ParametrosDDA->FieldByName("TIPO_BANCO").AsString() == "SA";
  Q_IntegracaoDDA->ParamByName("CODIGO_EMPRESA").SetAsString(
      Q_Empresa->Active() && !Q_Empresa->IsEmpty() ? Q_Empresa->FieldByName("CODIGO_EMPRESA").AsString() : "0");
  Q_IntegracaoDDA->ParamByName("CODIGO_BANCO").SetAsString(santander ? "33" : "237");
  Q_IntegracaoDDA->Open();
}

namespace {
bool ArquivoExiste(const std::string& caminho) {
  struct stat st;
  return ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

void TF_IntegracaoDDA::b_imprimeClick(rtl::Component*) {
  if (!OpenDialog1->Execute()) return;
  const std::string arquivo = rtl::Trim(OpenDialog1->FileName);
  if (arquivo.empty()) {
    ui::MessageDlg(kMsgArquivoNaoInformado, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  if (!ArquivoExiste(arquivo)) {
    ui::MessageDlg(kMsgArquivoInexistente, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  if (Q_IntegracaoDDA->Active() && Q_IntegracaoDDA->CachedUpdates()) Q_IntegracaoDDA->CancelUpdates();

  const bool temParametro = Q_ParametrosDDA->Active() && !Q_ParametrosDDA->IsEmpty();
  const std::string tipo = temParametro ? Q_ParametrosDDA->FieldByName("TIPO_BANCO").AsString() : "";
  const std::string layout = temParametro ? Q_ParametrosDDA->FieldByName("LAYOUT").AsString() : "";
  if (tipo == "BR" && layout == "CNAB500") ImportaDDABradescoCNAB500(*this);
  else if (tipo == "BR" && layout == "CNAB240") ImportaDDABradescoCNAB240(*this);
  else if (tipo == "BR") ui::MessageDlg(kMsgLayoutBradesco, ui::MsgDlgType::Error, ui::mbOK);
  else if (tipo == "SA" && layout == "CNAB240") ImportaDDASantanderCNAB240(*this);
  else if (tipo == "SA") ui::MessageDlg(kMsgLayoutSantander, ui::MsgDlgType::Error, ui::mbOK);
  else ui::MessageDlg(kMsgLayoutOutroBanco, ui::MsgDlgType::Error, ui::mbOK);
  B_LocalizaClick(b_imprime);
}

void Ex_F_IntegracaoDDA(void*, int Modal) {
  ui::App().CreateForm(F_IntegracaoDDA);
  frame::ExibeFormulario(F_IntegracaoDDA.get(), Modal != 0);
}

}  // namespace dda
