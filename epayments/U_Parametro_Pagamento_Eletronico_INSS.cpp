#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/EntryMarks.h"

namespace epayments {

rtl::Guarded<TF_Parametro_Pagamento_Eletronico_INSS> F_Parametro_Pagamento_Eletronico_INSS;

TF_Parametro_Pagamento_Eletronico_INSS::TF_Parametro_Pagamento_Eletronico_INSS(rtl::Component* owner)
    : TF_DetailGrid2(owner) {
  stored_forms::U_Parametro_Pagamento_Eletronico_INSS::Load(*this,
                                                          dynamic_cast<TF_Parametro_Pagamento_Eletronico*>(owner));
  FirstTabField = DBEdit1;
}

namespace {

// Codes stored before may carry leading zeros or blanks: "02636" is the code 2636.
bool CodigoEmOutraLinha(const data::DataSet& DataSet, const std::string& codigo) {
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SetSQL(
      "SELECT 1 FROM VELOR_RH.PARAMETRO_PAGAMENTO_INSS\r\n"
      " WHERE LTRIM(TRIM(CODIGO), '0') = :CODIGO AND ID_PARAMETRO_PAGAMENTO_INSS <> :ID");
  q.ParamByName("CODIGO").SetAsString(codigo);
  q.ParamByName("ID").SetValue(DataSet.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").Value());
  q.Open();
  return !q.IsEmpty();
}

// Two desks saving one code at once would both find none: inside the save's transaction the table
// stays closed to other writers until it ends, so the later desk waits and then sees the other's row.
void TravaCodigos() {
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  if (!q.Database() || !q.Database()->InTransaction()) return;
  q.SetSQL("LOCK TABLE VELOR_RH.PARAMETRO_PAGAMENTO_INSS IN EXCLUSIVE MODE");
  q.ExecSQL();
}

}  // namespace

void TF_Parametro_Pagamento_Eletronico_INSS::ConfereCodigo(data::DataSet& DataSet) {
  data::Field& campo = DataSet.FieldByName("CODIGO");
  const std::string digitado = campo.AsString();
  const std::string t = rtl::Trim(digitado);
  int64_t n = 0;
  // A sign or a decimal part makes no code; thousands are read with the session's separator.
  if (t.empty() || t[0] == '-' || t[0] == '+' || !rtl::TryEntryToInt(t, n))
    RecusaNoEdit(rtl::ReplaceAll(kMsgCodigoINSSNumerico, "%1", digitado), DBEdit1);
  if (n < 1) RecusaNoEdit(rtl::ReplaceAll(kMsgCodigoINSSAPartirDeUm, "%1", digitado), DBEdit1);
  const std::string codigo = std::to_string(n);
  TravaCodigos();
  if (CodigoEmOutraLinha(DataSet, codigo))
    RecusaNoEdit(rtl::ReplaceAll(kMsgCodigoINSSCadastrado, "%1", codigo), DBEdit1);
  if (rtl::Trim(DataSet.FieldByName("DESCRICAO").AsString()).empty()) RecusaNoEdit(kMsgDescricaoINSS, DBEdit2);
  if (digitado != codigo) ui::WriteEntry(campo, rtl::Variant(codigo));
}

}  // namespace epayments
