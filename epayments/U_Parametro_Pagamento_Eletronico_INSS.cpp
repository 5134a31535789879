#include "epayments/U_Parametro_Pagamento_Eletronico_INSS.h"

#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"
#include "frame/Campos.h"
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

// Two desks saving one code at once would both find none: the save locks the code it decides on (only
// that code: other codes and the host's own writes to the table go on).
constexpr int kTravaCodigoINSS = 0x1455;

// The refusals of the save end its transaction, with the code's lock, before the clerk is told.
[[noreturn]] void Recusa(const std::string& mensagem, ui::WinControl* edit) {
  frame::RecusaForaDaTransacao(mensagem, ui::MsgDlgType::Error, edit);
}

}  // namespace

void TF_Parametro_Pagamento_Eletronico_INSS::ConfereCodigo(data::DataSet& DataSet) {
  data::Field& campo = DataSet.FieldByName("CODIGO");
  const std::string digitado = campo.AsString();
  const std::string t = rtl::Trim(digitado);
  int64_t n = 0;
  // A sign or a decimal part makes no code; thousands are read with the session's separator.
  if (t.empty() || t[0] == '-' || t[0] == '+' || !rtl::TryEntryToInt(t, n))
    Recusa(rtl::ReplaceAll(kMsgCodigoINSSNumerico, "%1", digitado), DBEdit1);
  if (n < 1) Recusa(rtl::ReplaceAll(kMsgCodigoINSSAPartirDeUm, "%1", digitado), DBEdit1);
  const std::string codigo = std::to_string(n);
  frame::TravaNaTransacao(kTravaCodigoINSS, codigo);
  if (CodigoEmOutraLinha(DataSet, codigo)) Recusa(rtl::ReplaceAll(kMsgCodigoINSSCadastrado, "%1", codigo), DBEdit1);
  if (rtl::Trim(DataSet.FieldByName("DESCRICAO").AsString()).empty()) Recusa(kMsgDescricaoINSS, DBEdit2);
  if (digitado != codigo) ui::WriteEntry(campo, rtl::Variant(codigo));
}

}  // namespace epayments
