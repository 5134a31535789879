#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "frame/U_VELOR.h"
#include "platform/rtl/Variant.h"

namespace payables {

rtl::Guarded<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

namespace {

template <class T>
T* Controle(ui::Form* janela, const char* name, data::DataSource* source = nullptr, const char* field = nullptr) {
  auto* c = new T(janela);
  c->SetName(name);
  c->SetParent(janela);
  if constexpr (requires { c->SetDataField(std::string()); }) {
    if (source) c->SetDataSource(source);
    if (field) c->SetDataField(field);
  }
  return c;
}

}  // namespace

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(rtl::Component* owner, data::DataSource* source)
    : TF_DetailGrid2(owner) {
  SetName("F_Titulo_Pagar_Detalhe");
  SetCaption("Título Pagar Detalhe");
  b_parcela = Controle<ui::SpeedButton>(this, "b_parcela");
  b_parcela->SetCaption("G&erar Parcelas");
  b_Empresa = Controle<ui::SpeedButton>(this, "b_Empresa");
  DBEdit20 = Controle<ui::DBEdit>(this, "DBEdit20", source, "CODIGO_EMPRESA");
  DBEdit1 = Controle<ui::DBEdit>(this, "DBEdit1", source, "NUMERO_TITULO");
  DBEdit15 = Controle<ui::DBEdit>(this, "DBEdit15", source, "CODIGO_ESPECIE");
  DBEdit3 = Controle<ui::DBEdit>(this, "DBEdit3", source, "CODIGO_FORNECEDOR");
  DBDateEdit1 = Controle<ui::DBDateEdit>(this, "DBDateEdit1", source, "DATA_EMISSAO");
  DBDateEdit2 = Controle<ui::DBDateEdit>(this, "DBDateEdit2", source, "DATA_VENCIMENTO");
  DBDateEdit4 = Controle<ui::DBDateEdit>(this, "DBDateEdit4", source, "DATA_DESCONTO");
  DBEdit5 = Controle<ui::DBEdit>(this, "DBEdit5", source, "VALOR");
  ZivudiDBCalcEdit4 = Controle<ui::DBEdit>(this, "ZivudiDBCalcEdit4", source, "DESCONTO");
  edmObservacao = Controle<ui::DBMemo>(this, "edmObservacao", source, "OBSERVACAO");
  edmObservacaoPagEletronico = Controle<ui::DBMemo>(this, "edmObservacaoPagEletronico", source, "OBSERVACAO_PAGFOR");
  RG_Origem = Controle<ui::RadioGroup>(this, "RG_Origem");
  const bool academico = frame::RetornaValorConfig("utiliza_academico").AsString() == "1";
  origens_ = academico ? "MTADPCOL" : "MTADPOL";
  static const char* const kNomes[] = {"Notas Entrada", "Contratos", "Adiantamento", "Despesas Diversas",
                                       "Previsões", "Acadêmico", "Conversão", "Folha Pagamento"};
  static const std::string kTodas = "MTADPCOL";
  for (char o : origens_) RG_Origem->Items().Add(kNomes[kTodas.find(o)]);
  Q_Custo_Titulo_Pagar = new data::Query(this);
  Q_Custo_Titulo_Pagar->SetName("Q_Custo_Titulo_Pagar");
  Q_Custo_Titulo_Pagar->SetDatabaseName("Data_Base");
  Q_Custo_Titulo_Pagar->SetSQL(
      "SELECT /*PRG #4044*/ C.* FROM VELOR_FIN.CUSTO_TITULO_PAGAR C\n"
      "WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      "ORDER BY C.ID_CUSTO_TITULO_PAGAR");
  Q_Custo_Titulo_Pagar->SetCachedUpdates(true);
  DS_Custo_Titulo_Pagar = new data::DataSource(this);
  DS_Custo_Titulo_Pagar->SetDataSet(Q_Custo_Titulo_Pagar);
  Q_Total = new data::Query(this);
  Q_Total->SetName("Q_Total");
  Q_Total->SetDatabaseName("Data_Base");
  Q_Total->SetSQL(
      "SELECT /*PRG #4044*/ NVL(SUM(A.VALOR_PAGO),0) VALOR_PAGO FROM VELOR_FIN.PAGAMENTO_TITULO A\n"
      "WHERE A.SEQUENCIAL_TITULO_PAGAR = :Chave AND A.ESTORNO = 0");
  FirstTabField = DBEdit1;
  SetActiveControl(DBEdit1);
}

std::string TF_Titulo_Pagar_Detalhe::ValorOrigem(int index) const {
  if (index < 0 || index >= static_cast<int>(origens_.size())) return "";
  return std::string(1, origens_[static_cast<size_t>(index)]);
}

int TF_Titulo_Pagar_Detalhe::IndiceOrigem(const std::string& valor) const {
  if (valor.empty()) return -1;
  auto p = origens_.find(valor[0]);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

}  // namespace payables
