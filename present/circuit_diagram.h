#pragma once
// The circuit picture on the graphics screen: frame, result box, terminal, resistor, LED
// with its light arrows, ground and the current arrow. The same for every input.

namespace lumenohm {

// Leaves graphics mode on, colour 15, the cursor at the start of row 10.
void draw_circuit_diagram();

}  // namespace lumenohm
