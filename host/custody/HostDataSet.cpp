/*
 * Forwards the custody interface's calls to one host dataset, which it refers to but does not own,
 * so that dataset must outlive it.
 */
#include "host/custody/HostDataSet.h"

#include "platform/rtl/DateTime.h"

namespace host::custody {

data::Field& HostDataSet::Campo(std::string_view nome) const {
  // A closed dataset answers with its own error, as any operation on it would.
  if (!ds_.Active()) ds_.First();
  return ds_.FieldByName(nome);
}

::custody::DataHora HostDataSet::AsDateTime(std::string_view campo) const {
  const rtl::TDateTime v = Campo(campo).AsDateTime();
  ::custody::DataHora d;
  int ms = 0;
  rtl::DecodeDate(v, d.ano, d.mes, d.dia);
  rtl::DecodeTime(v, d.hora, d.minuto, d.segundo, ms);
  return d;
}

bool HostDataSet::Eof() const {
  if (!ds_.Active()) ds_.First();
  return ds_.Eof();
}

void HostDataSet::Edit() {
  if (ds_.State() == data::DataSetState::Edit || ds_.State() == data::DataSetState::Insert) return;
  ds_.Edit();
}

void HostDataSet::DesfazAlteracao(int64_t marca) {
  // Unposted edits are dropped before moving to the marked record; a mark that is no longer valid
  // ends the work there, with no other record reverted.
  ds_.Cancel();
  if (!ds_.BookmarkValid(marca)) return;
  ds_.GotoBookmark(marca);
  ds_.RevertRecord();
}

}  // namespace host::custody
