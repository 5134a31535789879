// Check digits of bank-slip barcodes, typed lines and collection blocks, codes per second.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "frame/Rotinas.h"

namespace {

constexpr int kCodigos = 4096;

// Random barcodes with their right general digit (found by trying the ten), and their typed lines
// with the right field digits, so the routines run to the end as for real input.
struct Amostra {
  std::vector<std::string> codigos, linhas, coletas;
  Amostra() {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> dig(0, 9);
    for (int k = 0; k < kCodigos; ++k) {
      std::string c(44, '0');
      for (char& ch : c) ch = static_cast<char>('0' + dig(rng));
      for (char d = '0'; d <= '9' && !frame::ValidaCodigoBarras(c); ++d) c[4] = d;
      codigos.push_back(c);
      std::string l = c.substr(0, 4) + c.substr(19, 5) + "0" + c.substr(24, 10) + "0" + c.substr(34, 10) + "0" +
                      c.substr(4, 1) + c.substr(5, 14);
      for (int campo : {9, 20, 31}) {
        for (char d = '0'; d <= '9'; ++d) {
          l[campo] = d;
          std::string f = campo == 9 ? l.substr(0, 9) : campo == 20 ? l.substr(10, 10) : l.substr(21, 10);
          if (frame::CalculaDAC(f, 10) == d - '0') break;
        }
      }
      linhas.push_back(l);
      coletas.push_back(c.substr(0, 11));
    }
  }
};

const Amostra& Dados() {
  static const Amostra a;
  return a;
}

void BM_ValidaCodigoBarras(benchmark::State& state) {
  const auto& v = Dados().codigos;
  std::size_t i = 0, validos = 0;
  for (auto _ : state) {
    validos += frame::ValidaCodigoBarras(v[i]);
    i = (i + 1) & (kCodigos - 1);
  }
  benchmark::DoNotOptimize(validos);
  if (validos != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a barcode failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidaCodigoBarras);

void BM_ValidaLinhaDigitavel(benchmark::State& state) {
  const auto& v = Dados().linhas;
  std::size_t i = 0, validos = 0;
  for (auto _ : state) {
    validos += frame::ValidaLinhaDigitavel(v[i]);
    i = (i + 1) & (kCodigos - 1);
  }
  benchmark::DoNotOptimize(validos);
  if (validos != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a typed line failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidaLinhaDigitavel);

// One 11-digit block of a collection code's typed form.
void BM_CalculaDACModulo10(benchmark::State& state) {
  const auto& v = Dados().coletas;
  std::size_t i = 0;
  int soma = 0;
  for (auto _ : state) {
    soma += frame::CalculaDAC(v[i], 10);
    i = (i + 1) & (kCodigos - 1);
  }
  benchmark::DoNotOptimize(soma);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculaDACModulo10);

}  // namespace

BENCHMARK_MAIN();
