// Exporting a 10,000-row sheet of mixed cells, as a grid hands it over, to XLSX and to XLS.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "platform/export/Sheet.h"

namespace {

// The sheet is built once, on the first call, and shared by both benchmarks. Each takes it before
// its timing loop, so building the 10,000 rows is never part of a measured write.
const xport::Sheet& TenThousandRows() {
  static const xport::Sheet sheet = [] {
    xport::Sheet s;
    s.Name = "Títulos";
    s.Columns = {{"Código", 8, xport::HAlign::Right, xport::HAlign::Center, "0"},
                 {"Fornecedor", 40, xport::HAlign::Left, xport::HAlign::Center, ""},
                 {"Valor", 14, xport::HAlign::Right, xport::HAlign::Center, "##,###,##0.00"},
                 {"Vencimento", 12, xport::HAlign::Center, xport::HAlign::Center, "dd/mm/yyyy"},
                 {"Juros", 10, xport::HAlign::Right, xport::HAlign::Center, "0.0000"},
                 {"Pago", 6, xport::HAlign::Center, xport::HAlign::Center, ""}};
    for (int i = 0; i < 10000; ++i) {
      auto& row = s.AddRow();
      row.Cells.push_back(xport::Cell::Integer(i + 1));
      // 500 different names, so each text comes back 20 times in the 10,000 rows.
      row.Cells.push_back(xport::Cell::Text("Fornecedor de serviços nº " + std::to_string(i % 500)));
      // Raw amounts run from 1 in the first row to 987,551,236 in the last, with no two alike.
      row.Cells.push_back(xport::Cell::Money(rtl::Currency::FromRaw(int64_t(i) * 98765 + 1)));
      row.Cells.push_back(xport::Cell::Date(45000 + i % 365));
      row.Cells.push_back(xport::Cell::Number(1.0 / (i + 7)));
      row.Cells.push_back(xport::Cell::Bool(i % 2 == 0));
    }
    // Added after the data, so the sheet holds 10,001 rows.
    auto& footer = s.AddRow(xport::RowKind::Footer);
    footer.Cells.push_back(xport::Cell::Integer(10000).WithFormat("Total:,0"));
    return s;
  }();
  return sheet;
}

// The process id in the name keeps two runs at the same time from writing to one file.
std::string Target(const char* ext) {
  return "/tmp/bench_export_" + std::to_string(::getpid()) + ext;
}

void BM_WriteXlsx(benchmark::State& state) {
  const auto& sheet = TenThousandRows();
  std::string path = Target(".xlsx");
  // Every iteration writes to the same path; the file is removed once, after the loop, outside the
  // timing.
  for (auto _ : state) xport::WriteXlsx(sheet, path);
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);

void BM_WriteXls(benchmark::State& state) {
  const auto& sheet = TenThousandRows();
  std::string path = Target(".xls");
  for (auto _ : state) xport::WriteXls(sheet, path);
  ::unlink(path.c_str());
  // Counts the data rows only; the footer is left out.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
