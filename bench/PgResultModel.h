#pragma once
// The honest bare path of a list window: a libpq result shown in a plain QTableView through a table
// model that reads each cell from the PGresult only when the view asks for it (nothing is copied).

#include <libpq-fe.h>

#include <QAbstractTableModel>
#include <QString>

namespace bench {

class PgResultModel : public QAbstractTableModel {
 public:
  // Takes the result; columns limits the columns shown (-1: all of them).
  explicit PgResultModel(PGresult* result, int columns = -1)
      : result_(result), columns_(columns < 0 || columns > PQnfields(result) ? PQnfields(result) : columns) {}
  ~PgResultModel() override { PQclear(result_); }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : PQntuples(result_); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromUtf8(PQgetvalue(result_, index.row(), index.column()),
                             PQgetlength(result_, index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return QString::fromUtf8(PQfname(result_, section));
  }

 private:
  PGresult* result_;
  int columns_;
};

}  // namespace bench
