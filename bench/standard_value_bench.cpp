// One lookup in the generated 1 % table: a linear scan of about 865 records, each read
// from the file on its own.
#include <benchmark/benchmark.h>

#include "calc/standard_value.h"
#include "cycle/cycle_state.h"
#include "host/dos_file.h"

namespace {

void BM_LookupNearTheTopOf1PercentTable(benchmark::State& bench) {
  lumenohm::set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  auto& state = lumenohm::cycle_state();
  for (auto _ : bench) {
    state.exact_resistance = 9.9e7f;  // beyond the 97.6 Mohm value: every record is read
    lumenohm::select_standard_value(1);
    benchmark::DoNotOptimize(state.chosen_resistance);
  }
}
BENCHMARK(BM_LookupNearTheTopOf1PercentTable);

void BM_LookupAt1KOhmIn1PercentTable(benchmark::State& bench) {
  lumenohm::set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  auto& state = lumenohm::cycle_state();
  for (auto _ : bench) {
    state.exact_resistance = 1000;
    lumenohm::select_standard_value(1);
    benchmark::DoNotOptimize(state.chosen_resistance);
  }
}
BENCHMARK(BM_LookupAt1KOhmIn1PercentTable);

}  // namespace

BENCHMARK_MAIN();
