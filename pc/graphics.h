#pragma once
// The 640x480 16-colour graphics screen and its drawing commands, in the current colour.
// (0, 0) is the top left; pixels off the screen are not drawn.
#include <string_view>

#include "pc/cell_symbol.h"
#include "pc/point.h"

namespace lumenohm {

// 0: the 80x25 text screen; 12: the graphics screen. A change clears the screen to 0 and
// homes the cursor; entering 12 makes 15 the current colour. The mode in force: nothing.
void set_screen_mode(int mode);
void draw_box(Point p1, Point p2);
void flood_fill(Point seed, int fill, int border);
// Sets the pixel and moves the pen there.
void plot_point(Point p);
// Pen commands: a letter U D L R E F G H and a count; a line from the old to the new pen
// position, both ends included. The pen stays where the path ends.
void draw_path(std::string_view commands);
void draw_circle(Point centre, double radius);

// The text cell (1-based row and column of the 80x30 grid) that holds pixel p.
int cell_row(Point p);
int cell_column(Point p);
// Says what the pixels of a cell stand for, in the current colour, for the displays that show
// the screen as character cells; drawing or printing in the cell later takes it back.
void mark_cell(int row, int column, CellSymbol symbol);

}  // namespace lumenohm
