#pragma once
// The sextant characters, one of the cell form's character sets: a cell as 2x3 sub-blocks.
namespace lumenohm {

// The character whose lit sub-blocks are the set bits of `pattern` (0-63): bit 0 top left,
// bit 1 top right, bit 2 middle left, ... bit 5 bottom right.
char32_t sextant_char(unsigned pattern);

}  // namespace lumenohm
