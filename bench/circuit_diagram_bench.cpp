// The whole picture drawn on the screen model, from a text screen: what the graphics
// commands cost before any back end sees the result.
#include <benchmark/benchmark.h>

#include "cycle/cycle_state.h"
#include "pc/machine.h"
#include "present/circuit_diagram.h"

namespace {

void BM_DrawCircuitDiagram(benchmark::State& bench) {
  lumenohm::cycle_state() = lumenohm::CycleState{};
  for (auto _ : bench) {
    lumenohm::reset_machine();
    lumenohm::draw_circuit_diagram();
    benchmark::DoNotOptimize(lumenohm::screen().raster().data());
  }
}
BENCHMARK(BM_DrawCircuitDiagram);

}  // namespace

BENCHMARK_MAIN();
