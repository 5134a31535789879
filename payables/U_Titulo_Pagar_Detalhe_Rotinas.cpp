// The routines the title window's showing, field entry and side records share.

#include <cmath>
#include <memory>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace payables {

namespace {

using frame::Consulta;

using frame::Numero;
double Dia(const data::Field& f) { return f.IsNull() ? 0 : std::floor(static_cast<double>(f.AsDateTime())); }

}  // namespace

void TF_Titulo_Pagar_Detalhe::MostraFechamentoCambio() {
  bool visivel = pnlFechamentoCambio->Visible();
  try {
    auto q = Consulta("SELECT /*PRG #4044*/ moeda_nacional FROM velor.config_velor");
    q->Open();
    if (!q->IsEmpty()) {
      const rtl::Variant nacional = q->Fields(0)->Value();
      const rtl::Variant indice =
          MainTable && MainTable->Active() ? MainTable->FieldByName("CODIGO_INDICE").Value() : rtl::Variant::Null();
      visivel = MainTable && !(indice.IsNullOrEmpty() ? nacional.IsNullOrEmpty()
                                                      : !nacional.IsNullOrEmpty() &&
                                                            indice.AsDouble() == nacional.AsDouble());
    }
  } catch (const std::exception&) {
    visivel = false;
  }
  pnlFechamentoCambio->SetVisible(visivel);
  if (visivel || !MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
  // A national title has no exchange closing; the view and an unchanged title stay untouched.
  if (aprovacao) return;
  AtribuiSeMudou("DATA_FECHAMENTO_CAMBIO", rtl::Variant::Null());
  AtribuiSeMudou("VALOR_FECHAMENTO_CAMBIO", rtl::Variant(0));
}

double TF_Titulo_Pagar_Detalhe::RetornaValorPagoSemModalidade() {
  Q_Baixa->Close();
  Q_Baixa->SQL().SetText(sql_baixa);
  frame::SubstituiTextoSQL(*Q_Baixa, "/*FILTRO*/", "AND pagamento_titulo.id_titulo_pagar_modalidade is null");
  Q_Baixa->ParamByName("sequencial").SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  Q_Baixa->ParamByName("HOJE").SetAsDateTime(rtl::TDateTime(std::floor(frame::RetornaDataHoraServidor())));
  Q_Baixa->Open();
  if (Q_Baixa->IsEmpty()) return 0;
  Q_Baixa->DisableControls();
  const data::Bookmark atual = Q_Baixa->GetBookmark();
  double soma = 0;
  try {
    for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next()) {
      const double bruto = Numero(Q_Baixa->FieldByName("VALOR_BRUTO"));
      soma += Numero(Q_Baixa->FieldByName("ESTORNO")) != 0 ? -bruto : bruto;
    }
    Q_Baixa->GotoBookmark(atual);
  } catch (...) {
    Q_Baixa->EnableControls();
    throw;
  }
  Q_Baixa->EnableControls();
  return soma;
}

double TF_Titulo_Pagar_Detalhe::RetornaValorLiquido() {
  data::DataSet& m = *MainTable;
  ValoresTitulo t;
  t.baixado = !m.FieldByName("DATA_BAIXA").IsNull();
  t.valor = Numero(m.FieldByName("VALOR"));
  t.abatimento = Numero(m.FieldByName("ABATIMENTO"));
  t.vencimentoOriginal = Dia(m.FieldByName("DATA_VENCIMENTO_ORIGINAL"));
  t.multa = Numero(m.FieldByName("MULTA"));
  t.moraDiaria = Numero(m.FieldByName("MORA_DIARIA"));
  t.valorJuros = Numero(m.FieldByName("VALOR_JUROS"));
  t.desconto = Numero(m.FieldByName("DESCONTO"));
  t.dataDesconto = Dia(m.FieldByName("DATA_DESCONTO"));
  t.descontoPercentual = m.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%";
  t.descontoDiario = Numero(m.FieldByName("DESCONTO_DIARIO"));
  t.taxaBoleto = Numero(m.FieldByName("TAXA_BOLETO"));
  return ValorLiquidoDoTitulo(t, static_cast<double>(Hoje()));
}

std::string TF_Titulo_Pagar_Detalhe::RetornaCifraMoeda(const rtl::Variant& codigo) {
  auto q = Consulta("SELECT CIFRA FROM VELOR_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA");
  q->ParamByName("CODIGO_MOEDA").SetValue(codigo);
  q->Open();
  return q->IsEmpty() ? "" : q->Fields(0)->AsString();
}

void TF_Titulo_Pagar_Detalhe::DefineLocalCobranca() {
  data::DataSet& m = *MainTable;
  if (m.FieldByName("ORIGEM").AsString() != "M") return;
  auto q = Consulta(
      "SELECT /*PRG #4044*/ p.codigo_empresa_local, e.razao_social\n"
      "  FROM velor_fin.parametro_local_cobranca p,\n"
      "       velor_fis.empresa e\n"
      " WHERE p.codigo_empresa_local = e.codigo_empresa\n"
      "   AND p.codigo_empresa = :codigo_empresa\n"
      "   AND upper(p.usuario) = upper(USER)");
  q->ParamByName("codigo_empresa").SetValue(m.FieldByName("CODIGO_EMPRESA").Value());
  q->Open();
  if (q->IsEmpty()) {
    DBEdit13->SetEnabled(true);
    DBEdit13->SetColor(ui::clWindow);
    B_Local->SetEnabled(true);
    return;
  }
  if (!aprovacao && (m.State() == data::DataSetState::Insert || Numero(m.FieldByName("codigo_empresa_local")) == 0)) {
    AtribuiSeMudou("codigo_empresa_local", q->Fields(0)->Value());
    AtribuiSeMudou("razao_social_local", q->Fields(1)->Value());
  }
  DBEdit13->SetEnabled(false);
  DBEdit13->SetColor(ui::clMenu);
  B_Local->SetEnabled(false);
}

double TF_Titulo_Pagar_Detalhe::RetornaValorIndice(const rtl::Variant& indice) {
  auto q = Consulta("SELECT VELOR_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL");
  q->ParamByName("INDICE").SetValue(indice);
  q->ParamByName("DATA").SetAsDateTime(rtl::TDateTime(std::floor(frame::RetornaDataHoraServidor())));
  q->Open();
  return ValorIndiceOuUm(!q->IsEmpty(), q->IsEmpty() ? rtl::Variant::Null() : q->Fields(0)->Value());
}

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const rtl::Variant& codigo, ui::WinControl* controle) {
  auto q = Consulta("select * from velor.empresas_permitidas where codigo_empresa = :codigo_empresa");
  q->ParamByName("codigo_empresa").SetValue(codigo);
  q->Open();
  if (!q->IsEmpty()) return;
  if (controle && controle->CanFocus()) controle->SetFocus();
  throw rtl::Exception("Empresa não permitida!");
}

void TF_Titulo_Pagar_Detalhe::OrganizaPaineisMoeda(bool estrangeira) {
  pLegenda->SetVisible(true);
  pMoedaNacional->SetVisible(true);
  pCotacao->SetVisible(estrangeira);
  pMoedaEstrangeira->SetVisible(estrangeira);
  if (estrangeira) {
    pCotacao->SetLeft(602);
    pMoedaEstrangeira->SetLeft(680);
    pMoedaNacional->SetLeft(185);
    pLegenda->SetLeft(0);
    pMoedaNacional->SetWidth(409);
  } else {
    pMoedaNacional->SetWidth(608);
  }
}

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
  data::Query& m = *MainTable;
  const rtl::Variant chave = m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  auto depois = [&] {
    ReabreComChave(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR");
    HabilitaGrupo({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit2, b_Fornecedor, DBEdit1, DBDateEdit2,
                   DBDateEdit3, DBEdit4, b_indice, DBEdit7},
                  false);
    Label32->SetVisible(false);
    TabSheet6->SetTabVisible(false);
  };
  try {
    auto q = Consulta(
        " SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR,\n"
        "        T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA,\n"
        "        T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO,\n"
        "        T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA,\n"
        "        T.CODIGO_INDICE, T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA, T.NUMERO_RECNO_DATAFLEX,\n"
        "        T.CODIGO_USUARIO, T.CODIGO_BANCO, T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA,\n"
        "        T.JUROS_MORA, T.FINALIDADE_CHEQUE, T.OBSERVACAO,\n"
        "        T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE, T.PEDIDO_CHEQUE,\n"
        "        T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,\n"
        "        T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO,\n"
        "        T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO,\n"
        "        T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO,\n"
        "        T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO, T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS,\n"
        "        T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO, T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA,\n"
        "        T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO,\n"
        "        T.RAZAO_SOCIAL_FAVORECIDO, T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA,\n"
        "        T.EXCLUIR_FLUXO_CAIXA, T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO,\n"
        "        T.DATA_FECHAMENTO_CAMBIO, T.VALOR_FECHAMENTO_CAMBIO, T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL,\n"
        "        T.ID_BOLETIM_OCORRENCIA_DEV, T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA,\n"
        "        T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM, T.TITULO_ICMS_FRETE, T.ID_ADIANTAMENTO_FORNECEDOR,\n"
        "        T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO, T.OBSERVACAO_PAGFOR,\n"
        "        E.CODIGO_ESPECIE,\n"
        "        VELOR_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_LIQUIDO,\n"
        "        VELOR_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO\n"
        "   FROM VELOR_FIN.TITULO_PAGAR T, VELOR_FIN.ESPECIE_TITULO E\n"
        "  WHERE T.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO\n"
        "    AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");
    q->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    q->Open();
    if (!q->IsEmpty()) {
      // The stored title replaces the row as it stands, which then holds nothing to save; nothing
      // is written, and the pending changes of other rows stay pending.
      if (Editando()) m.Cancel();
      if (m.UpdateStatus() != data::UpdateStatus::Unmodified) m.RevertRecord();
      m.RefreshRecordByName(*q);
    }
  } catch (...) {
    depois();
    throw;
  }
  depois();
}

bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int operacao) {
  static const char* const kPalavra[] = {"adicionar", "alterar", "excluir"};
  const std::string w = kPalavra[operacao < 0 || operacao > 2 ? 0 : operacao];
  {
    auto q = Consulta(
        "SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN FROM VELOR_RH.FUNCIONARIO\n"
        " WHERE USERNAME = USER");
    q->Open();
    if (q->IsEmpty() || Numero(*q->Fields(0)) == 0) {
      ui::MessageDlg("Usuário não possui permissão para " + w + " a Distribuição Financeira !",
                     ui::MsgDlgType::Information, ui::mbOK);
      rtl::Abort();
    }
  }
  data::DataSet& m = *MainTable;
  const std::string s = m.FieldByName("situacao_aprovacao").AsString();
  if (frame::RetornaValorConfig("APROVACAO_PAGAMENTO").AsString() == "1" && (s == "A" || s == "V") &&
      m.FieldByName("Origem").AsString() != "P") {
    auto q = Consulta(
        "SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM VELOR_RH.FUNCIONARIO\n"
        "WHERE USERNAME = USER");
    q->Open();
    if (!q->IsEmpty() && Numero(*q->Fields(0)) == 0) {
      ui::MessageDlg("Usuário não possui permissão para " + w +
                         " a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                     ui::MsgDlgType::Information, ui::mbOK);
      rtl::Abort();
    }
  }
  return true;
}

void TF_Titulo_Pagar_Detalhe::AjustaDataEmissao() {
  const bool habilita = F_Titulo_Pagar && MainTable && F_Titulo_Pagar->habilitarDataEmissao(*MainTable);
  DBDateEdit1->SetEnabled(habilita);
  DBDateEdit1->SetColor(habilita ? ui::clWindow : ui::clBtnFace);
}

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
  data::DataSet& m = *MainTable;
  ReabreComChave(*Q_ValorAtualizado, "SEQUENCIAL_TITULO_PAGAR");
  if (!Editando() || aprovacao) return;
  const rtl::Variant atualizado = Q_ValorAtualizado->IsEmpty() ? rtl::Variant::Null() : Q_ValorAtualizado->Fields(0)->Value();
  AtribuiSeMudou("valor_atualizado", atualizado.IsNullOrEmpty() ? rtl::Variant(0) : atualizado);
  AtribuiSeMudou("valor_liquido", rtl::Variant(RetornaValorLiquido()));
  (void)m;
}

}  // namespace payables
