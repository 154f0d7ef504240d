#pragma once
// Program start, the title screen and the calculation cycle.

namespace lumenohm {

// The title screen once, then the calculation cycle for ever (the program ends inside it).
[[noreturn]] void run_program();
// Draws the title screen and returns when an entry there has been ended with Enter.
void show_title_screen();
// One cycle: fresh CycleState, entry form, computation, diagram, result panel.
void run_cycle();

}  // namespace lumenohm
