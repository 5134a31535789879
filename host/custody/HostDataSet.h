#pragma once
// The host's datasets as the custody entry points reach them: a thin adapter over a dataset of the
// host's own copy of the data layer, raising that layer's own errors.

#include "host/custody/CustodyWindows.h"
#include "platform/data/DataSet.h"

namespace host::custody {

class HostDataSet final : public ::custody::DataSetHost {
 public:
  explicit HostDataSet(data::DataSet& ds) : ds_(ds) {}

  bool Ativo() const override { return ds_.Active(); }
  bool IsNull(std::string_view campo) const override { return Campo(campo).IsNull(); }
  std::string AsString(std::string_view campo) const override { return Campo(campo).AsString(); }
  ::custody::DataHora AsDateTime(std::string_view campo) const override;
  void First() override { ds_.First(); }
  void Next() override { ds_.Next(); }
  bool Eof() const override;
  void Edit() override;
  void Append() override { ds_.Append(); }
  void SetAsString(std::string_view campo, std::string_view texto) override { Campo(campo).SetAsString(texto); }
  void Post() override { ds_.Post(); }
  void Cancel() override { ds_.Cancel(); }
  int64_t Marca() const override { return ds_.GetBookmark(); }
  void DesfazAlteracao(int64_t marca) override;
  void ApplyUpdates() override { ds_.ApplyUpdates(); }

 private:
  data::Field& Campo(std::string_view nome) const;
  data::DataSet& ds_;
};

}  // namespace host::custody
