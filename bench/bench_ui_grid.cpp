// A grid window shown by the Qt presenter over 1,000 to 100,000 rows: a cursor move (the dataset's
// record moves one row) and a one-cell edit (edit, write the field, post), each until painted,
// against a plain QTableView over a QAbstractTableModel of the same rows doing the same (the
// current index moves; setData changes one cell). Also the edit with the grid sorted by the edited
// column, where the record moves to its new place, and with a footer summing the edited column.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it). Runs on
// the offscreen platform unless another one is chosen.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QAbstractTableModel>
#include <array>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/qt/QtPresenter.h"

namespace {

std::string g_server;
// Opened once in main before the benchmarks run and closed after the last of them. Every Shown
// wraps this same connection in its own handle, so the benchmarks share one server session and
// must not finish it themselves.
PGconn* g_conn = nullptr;

// The server makes the rows up, so no table is read. For g = 3 the value is 21 % 1000 + 0.5 =
// 21.5, and over the whole range values stay between 0.5 and 999.5. The 0 and 2000 written by
// BM_GridCellEdit therefore always fall outside both ends.
const char* kSql =
    "select g codigo, 'Fornecedor ' || g nome, (g * 7 % 1000) + 0.5 valor from generate_series(1, :N) g order by g";

// The constructor does the complete setup, including opening the query, so a database named
// Data_Base must exist before the form is created. Shape only adds a step after the open: plain
// leaves the grid alone, sorted clicks one header, footer adds a sum.
class TF_Lista : public ui::Form {
 public:
  enum Shape { kPlain, kSorted, kFooter };
  TF_Lista(rtl::Component* owner, int rows, Shape shape) : Form(owner) {
    SetName("F_Lista");
    SetCaption("Lista");
    SetBounds(0, 0, 640, 480);
    Q = new data::Query(this);
    Q->SetDatabaseName("Data_Base");
    Q->SetSQL(kSql);
    Q->ParamByName("N").SetAsInteger(rows);
    auto* us = new data::UpdateSQL(this);
    us->ModifySQL().SetText("update nada set valor = :VALOR where codigo = :OLD_CODIGO");  // never applied
    // With cached updates a Post stays in the dataset, and nothing here applies the cache. The
    // edit benchmark thus times the dataset and the grid without a round trip to the server.
    Q->SetCachedUpdates(true);
    Q->SetUpdateObject(us);
    DS = new data::DataSource(this);
    DS->SetDataSet(Q);
    Grid = new ui::cxGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(ui::Align::Client);
    Grid->SetBounds(0, 0, 640, 480);
    View = Grid->CreateView<ui::cxGridDBTableView>("View");
    View->DataController().SetDataSource(DS);
    View->AddColumn("CODIGO", "Código");
    View->AddColumn("NOME", "Nome").SetWidth(200);
    ui::cxGridDBColumn& valor = View->AddColumn("VALOR", "Valor");
    Q->Open();
    if (shape == kSorted) View->HeaderClick(valor);
    if (shape == kFooter) {
      View->OptionsView().Footer = true;
      View->DataController().Summary().AddFooter(&valor, ui::SummaryKind::Sum, "##,###,##0.00");
    }
  }
  data::Query* Q;
  data::DataSource* DS;
  ui::cxGrid* Grid;
  ui::cxGridDBTableView* View;
};

// The yardstick: the same rows as strings in a plain model.
class PlainModel : public QAbstractTableModel {
 public:
  explicit PlainModel(int rows) {
    cells_.reserve(static_cast<size_t>(rows));
    // Row g lands at index g - 1. For g = 3 the cells are "3", "Fornecedor 3" and "21,5". All text
    // is formatted here, so data() only hands out finished strings.
    for (int g = 1; g <= rows; ++g)
      cells_.push_back({QString::number(g), QStringLiteral("Fornecedor %1").arg(g), QString::number(g * 7 % 1000) + ",5"});
  }
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(cells_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return 3; }
  QVariant data(const QModelIndex& i, int role) const override {
    // An empty QVariant for the other roles leaves fonts, colours and alignment to the view's
    // defaults.
    if (role != Qt::DisplayRole) return {};
    return cells_[static_cast<size_t>(i.row())][static_cast<size_t>(i.column())];
  }
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    // The index is used as it comes, so callers must pass a valid one inside the rows and three
    // columns. Naming the same index as both corners of dataChanged limits the notice to one cell.
    cells_[static_cast<size_t>(i.row())][static_cast<size_t>(i.column())] = v.toString();
    Q_EMIT dataChanged(i, i, {role});
    return true;
  }

 private:
  std::vector<std::array<QString, 3>> cells_;
};

// The member order matters: members are destroyed in reverse, so the database goes before the
// handle it points to, and the application before its presenter. The form is a plain pointer that
// the destructor deletes first, while all of these still exist.
struct Shown {
  ui::qt::QtPresenter presenter;
  ui::Application app;
  VelorHostDb handle{"Default", g_conn};
  std::unique_ptr<data::Database> db;
  TF_Lista* form = nullptr;
  Shown(int rows, TF_Lista::Shape shape) {
    app.SetPresenter(&presenter);
    // The database gets its name and handle before the form is built, because the form's
    // constructor opens a query that refers to it by that name.
    db = std::make_unique<data::Database>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    form = new TF_Lista(&app, rows, shape);
    form->Show();
    // Handles the events of the first showing here, so they are not charged to the first timed
    // pass.
    QApplication::processEvents();
  }
  ~Shown() {
    delete form;
    QApplication::processEvents();
  }
};

void BM_GridCursorMove(benchmark::State& state) {
  Shown s(static_cast<int>(state.range(0)), TF_Lista::kPlain);
  int i = 0;
  for (auto _ : state) {
    // Record numbers start at 1. The sequence runs 2, 3, up to 20, then back to 1, so the cursor
    // stays within the first twenty records whatever the row count.
    s.form->Q->SetRecNo(1 + (++i % 20));
    QApplication::processEvents();
  }
}

void BM_GridCellEdit(benchmark::State& state, TF_Lista::Shape shape) {
  Shown s(static_cast<int>(state.range(0)), shape);
  data::Field& valor = s.form->Q->FieldByName("VALOR");
  s.form->Q->SetRecNo(3);
  int i = 0;
  for (auto _ : state) {
    s.form->Q->Edit();
    // Odd passes write 0 and even passes 2000, so each Post really changes the value; writing the
    // same number twice would leave a sorted record in its place.
    valor.SetAsInteger(++i % 2 ? 0 : 2000);  // sorted: from the top to the bottom and back
    s.form->Q->Post();
    QApplication::processEvents();
  }
}

// The model is declared before the view, so the view that points to it is destroyed first.
struct Plain {
  PlainModel model;
  QTableView view;
  explicit Plain(int rows) : model(rows) {
    view.setModel(&model);
    view.verticalHeader()->hide();
    // Fixed sections of 18 pixels spare the view from measuring contents. The twenty rows visited
    // by BM_PlainCursorMove take 20 * 18 = 360 pixels, which fits in the 480 pixel window without
    // scrolling.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(18);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();
  }
};

void BM_PlainCursorMove(benchmark::State& state) {
  Plain p(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    // Model rows start at 0, so ++i % 20 gives 1 to 19 and then 0: the same twenty rows that
    // BM_GridCursorMove visits as records 2 to 20 and 1.
    p.view.selectionModel()->setCurrentIndex(p.model.index(++i % 20, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
  }
}

void BM_PlainCellEdit(benchmark::State& state) {
  Plain p(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    // Index (2, 2) is the value column of the third row, matching record 3 in BM_GridCellEdit,
    // with the same switch between 0 and 2000.
    p.model.setData(p.model.index(2, 2), QString::number(++i % 2 ? 0 : 2000), Qt::DisplayRole);
    QApplication::processEvents();
  }
}

}  // namespace

BENCHMARK(BM_PlainCursorMove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridCursorMove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCellEdit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GridCellEdit, unsorted, TF_Lista::kPlain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GridCellEdit, sorted, TF_Lista::kSorted)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GridCellEdit, footer, TF_Lista::kFooter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  // An unset or empty variable ends the program with 0, so a run without a server counts as
  // skipped and not as failed.
  if (!server || !*server) {
    std::printf("bench_ui_grid: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  g_server = server;
  // The user and database are appended as further keyword=value pairs, so the variable has to use
  // that form and not a connection URI.
  g_conn = PQconnectdb((g_server + " user=velor_app dbname=postgres").c_str());
  if (PQstatus(g_conn) != CONNECTION_OK) {
    std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(g_conn));
    return 1;
  }
  // This must come before QApplication is constructed, since that is when Qt reads the variable
  // and loads its platform plugin.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PQfinish(g_conn);
  return 0;
}
