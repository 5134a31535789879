#pragma once
// The members of the host's two cheque-custody windows that finpayments' custody entry points work
// on. The host's windows implement these interfaces and the host passes the address of its window
// variable, typed as one of them; the module never depends on the layout of a host class. Only
// standard-library types cross: the module and the host each link their own copy of the platform
// layers.
//
// Every operation acts on the host's own dataset and raises the host's own error (a closed dataset,
// a field that does not exist, a failed statement) as the host's exception, which the module lets
// pass unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace custody {

// A date and time as a dataset holds it; seconds are whole.
struct DataHora {
  int ano = 0, mes = 0, dia = 0;
  int hora = 0, minuto = 0, segundo = 0;
};

// One of the host's datasets, reached on its current record.
class DataSetHost {
 public:
  virtual bool Ativo() const = 0;
  virtual bool IsNull(std::string_view campo) const = 0;
  // The field's text form ("" for null), as the host's field gives it.
  virtual std::string AsString(std::string_view campo) const = 0;
  virtual DataHora AsDateTime(std::string_view campo) const = 0;

  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;

  virtual void Edit() = 0;  // a no-op while already editing or inserting
  virtual void Append() = 0;
  virtual void SetAsString(std::string_view campo, std::string_view texto) = 0;
  virtual void Post() = 0;
  virtual void Cancel() = 0;  // the record being edited or inserted goes back; nothing else
  // The current record's identity, and taking back the pending change of the record it names (a
  // record appended and not yet committed goes away). Other records' changes stay.
  virtual int64_t Marca() const = 0;
  virtual void DesfazAlteracao(int64_t marca) = 0;
  // Writes the pending changes in the connection's current transaction; the change log stays.
  virtual void ApplyUpdates() = 0;

 protected:
  ~DataSetHost() = default;
};

// TF_RemessaCustodiaCheque (F_RemessaCustodiaCheque, "Enviar Arquivo Cheques em Custódia").
class RemessaCustodiaCheque {
 public:
  virtual DataSetHost& Q_MainTable() = 0;               // positioned on the batch being sent
  virtual DataSetHost& Q_RemessaChequesCustodia() = 0;  // the batch's cheques
  virtual std::string ArquivoRemessa() const = 0;       // full path of the file to write

 protected:
  ~RemessaCustodiaCheque() = default;
};

// TF_RetornoCustodiaChequeDetalhe (F_RetornoCustodiaChequeDetalhe, "Processar Arquivo Retorno Inclusão
// Cheques em Custódia"), a record window of the TF_DetailGrid2 kind.
class RetornoCustodiaChequeDetalhe {
 public:
  virtual DataSetHost& MainTable() = 0;          // the return header being processed
  virtual DataSetHost& Q_RetornoCustodia() = 0;  // the header's items, cached updates

 protected:
  ~RetornoCustodiaChequeDetalhe() = default;
};

}  // namespace custody
