#pragma once
// The terminal's size in cells, and in pixels where the kernel knows it.
namespace lumenohm {

struct TerminalSize {
  int rows = 0;  // 0: unknown, taken as large enough
  int columns = 0;
  int width_px = 0;  // the whole text area; 0: unknown
  int height_px = 0;
};

// The size as the kernel has it for the terminal on fd (all 0 when it does not know).
TerminalSize query_terminal_size(int fd);

}  // namespace lumenohm
