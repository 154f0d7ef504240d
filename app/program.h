#pragma once
// Program start, the title screen and the calculation cycle, and the calculations the run
// has finished, for what a back end shows beside the screens.
#include <functional>
#include <vector>

#include "calc/result_figures.h"

namespace lumenohm {

// The title screen once, then the calculation cycle for ever (the program ends inside it).
[[noreturn]] void run_program();
// Draws the title screen and returns when an entry there has been ended with Enter.
void show_title_screen();
// One cycle: fresh CycleState, entry form, computation, diagram, result panel.
void run_cycle();
// The cycle's step before the lookup: clears the screen where the tolerance's series says
// (calc/tolerance_series.h); nothing after a start-over.
void clear_before_lookup();

// The calculations finished since run_program started, in order. A calculation is finished
// once its standard resistor is chosen, so one ended at the result's prompt (N, Ctrl+C)
// counts.
const std::vector<Calculation>& finished_calculations();
// Called after each calculation is added to finished_calculations; empty: nothing is called.
void on_calculation_finished(std::function<void()> hook);

}  // namespace lumenohm
