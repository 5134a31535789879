#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Strings.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

TF_Parametro_Pagamento_Eletronico_INSS::TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner)
    : TF_DetailGrid2(owner) {
  stored_forms::U_Parametro_Pagamento_Eletronico_INSS::Load(*this,
                                                          dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner));
  FirstTabField = DBEdit1;
}

namespace {

bool SoDigitos(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool CodigoEmOutraLinha(const data::DataSet& DataSet, const std::string& codigo) {
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SetSQL(
      "SELECT 1 FROM VELOR_RH.PARAMETRO_PAGAMENTO_INSS\r\n"
      " WHERE TRIM(CODIGO) = :CODIGO AND ID_PARAMETRO_PAGAMENTO_INSS <> :ID");
  q.ParamByName("CODIGO").SetAsString(codigo);
  q.ParamByName("ID").SetValue(DataSet.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").Value());
  q.Open();
  return !q.IsEmpty();
}

}  // namespace

void TF_Parametro_Pagamento_Eletronico_INSS::ConfereCodigo(data::DataSet& DataSet) {
  const std::string codigo = rtl::Trim(DataSet.FieldByName("CODIGO").AsString());
  if (!SoDigitos(codigo)) RecusaNoEdit(kMsgCodigoINSSNumerico, DBEdit1);
  if (CodigoEmOutraLinha(DataSet, codigo))
    RecusaNoEdit(rtl::ReplaceAll(kMsgCodigoINSSCadastrado, "%1", codigo), DBEdit1);
  if (rtl::Trim(DataSet.FieldByName("DESCRICAO").AsString()).empty()) RecusaNoEdit(kMsgDescricaoINSS, DBEdit2);
}

}  // namespace epayments
