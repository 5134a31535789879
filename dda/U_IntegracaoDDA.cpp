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

namespace dda {

rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

TF_IntegracaoDDA::TF_IntegracaoDDA(rtl::Component* owner) : TF_Consult_Form5(owner) { BuildForm(); }

void TF_IntegracaoDDA::BuildForm() {
  frame::NomeiaJanela(*this, "F_IntegracaoDDA");
  SetCaption("Integração DDA");
  SetClientWidth(1000);
  SetClientHeight(600);

  b_imprime->SetCaption("&Importar");
  b_imprime->SetHint("Importar Arquivo DDA");

  Panel1 = new ui::Panel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetAlign(ui::Align::Top);
  Panel1->SetHeight(40);
  Panel1->SetCaption("");
  Label1 = new ui::Label(this);
  Label1->SetName("Label1");
  Label1->SetCaption("Empresa");
  Label1->SetParent(Panel1);
  Label1->SetBounds(8, 12, 50, 13);

  // Companies the user may choose, and 0 for all of them; the two-digit format keeps its sign blank,
  // so "( 00) TODAS" has the companies' form and sorts first.
  Q_Empresa = new data::Query(this);
  Q_Empresa->SetName("Q_Empresa");
  Q_Empresa->SetDatabaseName("Data_Base");
  Q_Empresa->SQL().Add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM (");
  Q_Empresa->SQL().Add("  SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA,'09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL");
  Q_Empresa->SQL().Add("    FROM VELOR_FIS.EMPRESA E");
  Q_Empresa->SQL().Add("   WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM VELOR.EMPRESAS_PERMITIDAS P)");
  Q_Empresa->SQL().Add("  UNION ALL");
  Q_Empresa->SQL().Add("  SELECT 0 CODIGO_EMPRESA, '( 00) TODAS' RAZAO_SOCIAL FROM DUAL) EMPRESAS");
  Q_Empresa->SQL().Add("ORDER BY RAZAO_SOCIAL");
  DS_Empresa = new data::DataSource(this);
  DS_Empresa->SetName("DS_Empresa");
  DS_Empresa->SetDataSet(Q_Empresa);

  Cmb_Empresa = new ui::DBLookupComboBox(this);
  Cmb_Empresa->SetName("Cmb_Empresa");
  Cmb_Empresa->SetParent(Panel1);
  Cmb_Empresa->SetBounds(64, 8, 320, 21);
  Cmb_Empresa->SetListSource(DS_Empresa);
  Cmb_Empresa->SetKeyField("CODIGO_EMPRESA");
  Cmb_Empresa->SetListField("RAZAO_SOCIAL");
  Cmb_Empresa->OnCloseUp = ui::Method(this, &TF_IntegracaoDDA::Cmb_EmpresaCloseUp);

  // The first row returned decides the bank and the importer.
  Q_ParametrosDDA = new data::Query(this);
  Q_ParametrosDDA->SetName("Q_ParametrosDDA");
  Q_ParametrosDDA->SetDatabaseName("Data_Base");
  Q_ParametrosDDA->SQL().Add("SELECT P.TIPO_BANCO,");
  Q_ParametrosDDA->SQL().Add("       CASE P.TIPO_BANCO WHEN 'BR' THEN 'Bradesco' WHEN 'SA' THEN 'Santander' END DESCRICAO_TIPO,");
  Q_ParametrosDDA->SQL().Add("       P.LAYOUT, P.UTILIZA_SIMILARIDADE, P.MARGEM_VALOR, P.OCORRENCIA_DESCONTO, P.OCORRENCIA_ACRESCIMO,");
  Q_ParametrosDDA->SQL().Add("       (SELECT COUNT(*) FROM VELOR_FIN.PARAMETRO_DDA_USUARIO U");
  Q_ParametrosDDA->SQL().Add("         WHERE U.ID_PARAMETRO_ELETRONICO_DDA = P.ID_PARAMETRO_ELETRONICO_DDA");
  Q_ParametrosDDA->SQL().Add("           AND U.USUARIO = USER) PERMISSAO_SIMILAR_USUARIO");
  Q_ParametrosDDA->SQL().Add("  FROM VELOR_FIN.PARAMETRO_ELETRONICO_DDA P");
  Q_ParametrosDDA->SQL().Add(" ORDER BY P.ID_PARAMETRO_ELETRONICO_DDA");
  Ds_ParametrosDDA = new data::DataSource(this);
  Ds_ParametrosDDA->SetName("Ds_ParametrosDDA");
  Ds_ParametrosDDA->SetDataSet(Q_ParametrosDDA);

  // The imported items of the chosen company and the parameters' bank.
  Q_IntegracaoDDA = new data::Query(this);
  Q_IntegracaoDDA->SetName("Q_IntegracaoDDA");
  Q_IntegracaoDDA->SetDatabaseName("Data_Base");
  Q_IntegracaoDDA->SetCachedUpdates(true);
  Q_IntegracaoDDA->SQL().Add("SELECT I.CODIGO_BANCO, II.ID_IMPORTACAO_DDA_ITEM, II.ID_IMPORTACAO_DDA, II.CODIGO_FORNECEDOR,");
  Q_IntegracaoDDA->SQL().Add("       II.CNPJ_FORNECEDOR, II.NOME_FORNECEDOR, II.NUMERO_PAGAMENTO, II.DATA_VENCIMENTO,");
  Q_IntegracaoDDA->SQL().Add("       II.VALOR_DOC, II.SEQUENCIAL_TITULO_PAGAR CHAVE_TIT, II.ATUALIZADO");
  Q_IntegracaoDDA->SQL().Add("  FROM VELOR_FIN.IMPORTACAO_DDA I");
  Q_IntegracaoDDA->SQL().Add("  JOIN VELOR_FIN.IMPORTACAO_DDA_ITEM II ON II.ID_IMPORTACAO_DDA = I.ID_IMPORTACAO_DDA");
  Q_IntegracaoDDA->SQL().Add(" WHERE (:CODIGO_EMPRESA = 0 OR I.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
  Q_IntegracaoDDA->SQL().Add("   AND I.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM VELOR.EMPRESAS_PERMITIDAS P)");
  Q_IntegracaoDDA->SQL().Add("   AND I.CODIGO_BANCO = :CODIGO_BANCO");
  DS_IntegracaoDDA = new data::DataSource(this);
  DS_IntegracaoDDA->SetName("DS_IntegracaoDDA");
  DS_IntegracaoDDA->SetDataSet(Q_IntegracaoDDA);

  Q_InsereImpotacaoDDA = new data::Query(this);
  Q_InsereImpotacaoDDA->SetName("Q_InsereImpotacaoDDA");
  Q_InsereImpotacaoDDA->SetDatabaseName("Data_Base");
  Q_InsereImpotacaoDDA->SQL().Add("BEGIN");
  Q_InsereImpotacaoDDA->SQL().Add("  INSERT INTO VELOR_FIN.IMPORTACAO_DDA");
  Q_InsereImpotacaoDDA->SQL().Add("    (ID_IMPORTACAO_DDA, CODIGO_EMPRESA, CODIGO_BANCO, CODIGO_COMUNICACAO, NUMERO_RETORNO_BANCO,");
  Q_InsereImpotacaoDDA->SQL().Add("     DATA_IMPORTACAO, DATA_ARQUIVO, CODIGO_CONVENIO_BANCO)");
  Q_InsereImpotacaoDDA->SQL().Add("  VALUES");
  Q_InsereImpotacaoDDA->SQL().Add("    (:ID_IMPORTACAO_DDA, :CODIGO_EMPRESA, :CODIGO_BANCO, :CODIGO_COMUNICACAO, :NUMERO_RETORNO_BANCO,");
  Q_InsereImpotacaoDDA->SQL().Add("     SYSDATE, :DATA_ARQUIVO, :CODIGO_CONVENIO_BANCO);");
  Q_InsereImpotacaoDDA->SQL().Add("END;");

  Q_Banco = new data::Query(this);
  Q_Banco->SetName("Q_Banco");
  Q_Banco->SetDatabaseName("Data_Base");
  Q_Banco->SQL().Add("SELECT * FROM VELOR_FIN.CONFIG_BOLETO");
  Q_Banco->SQL().Add(" WHERE CODIGO_BANCO = :codigo_banco");
  Q_Banco->SQL().Add("   AND TIPO = 0");
  Q_Banco->SQL().Add("   AND NOME_CAMPO = :nome_campo");
  Q_Banco->SQL().Add(" ORDER BY ORDEM");

  OpenDialog1 = new ui::OpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  OpenDialog1->Title = "Selecione o arquivo a ser importado";
  OpenDialog1->DefaultExt = "ret";
  OpenDialog1->Filter = "Arquivos Texto (*.ret)|*.ret|Arquivos Texto (*.txt)|*.txt|Arquivos OFX (*.ofx)|*.ofx|Todos (*.*)|*.*";

  OnShow = ui::Method(this, &TF_IntegracaoDDA::FormShow);
  B_Localiza->OnClick = ui::Method(this, &TF_IntegracaoDDA::B_LocalizaClick);
  b_imprime->OnClick = ui::Method(this, &TF_IntegracaoDDA::b_imprimeClick);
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
