/*
 * Reads and judges field values for the windows, and turns an entry down by unwinding out of the
 * operation. The transaction helpers look up Data_Base by name on each call and return quietly
 * when it is missing or has no transaction open.
 */
#include "frame/Campos.h"

#include "platform/data/AdvisoryLock.h"
#include "platform/data/DataSet.h"
#include "platform/data/Database.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Control.h"

namespace frame {

double Numero(const data::Field& f) { return f.IsNull() ? 0 : f.AsFloat(); }

bool Vazio(const data::Field& f) { return f.IsNull() || rtl::Trim(f.AsString()).empty(); }

bool Mudou(const data::Field& f) {
  const data::DataSet* linha = f.DataSet();
  // An inserted row counts as changed without comparing; otherwise the two values are compared as
  // text.
  return (linha && linha->State() == data::DataSetState::Insert) || f.Value().AsString() != f.OldValue().AsString();
}

void Recusa(const std::string& texto, ui::MsgDlgType tipo, ui::WinControl* foco) {
  ui::MessageDlg(texto, tipo, ui::mbOK);
  if (foco && foco->CanFocus()) foco->SetFocus();
  rtl::Abort();
}

void EncerraTransacao() {
  data::Database* db = data::FindDatabase("Data_Base");
  if (!db || !db->InTransaction()) return;
  data::TransactionGuard(db, data::TransactionGuard::kAdopt).Rollback();
}

void TravaNaTransacao(int tipo, const std::string& chave) {
  data::Database* db = data::FindDatabase("Data_Base");
  if (!db || !db->InTransaction()) return;
  data::AdvisoryLock::ForTransaction(*db, tipo, chave);
}

void RecusaForaDaTransacao(const std::string& texto, ui::MsgDlgType tipo, ui::WinControl* foco) {
  // Recusa never returns, so the rollback has to come first.
  EncerraTransacao();
  Recusa(texto, tipo, foco);
}

}  // namespace frame
