/*
 * Holds the expected title screen as two parallel grids of 25 rows by 80 cells, plus a map from
 * colour letters to colour pairs. An expected cell is put together from the same row and column of
 * both grids: the character from kTitleText, and the letter from kTitleColours looked up in
 * kTitleLegend. The grids must therefore be edited together, and each row kept 80 cells wide. In
 * UTF-8 a frame glyph takes three bytes but its colour letter one, so the text has to be decoded
 * before it is indexed by column: counting from 0, text row 3 is 37 spaces and 43 glyphs, 166
 * bytes.
 */
#pragma once
// The finished title screen, as the user sees it once the bottom bar has scrolled it up by a
// row: one golden for the in-process and the end-to-end tests.
#include <array>
#include <map>
#include <utility>

namespace lumenohm::testing {

// The title screen once the bottom bar has scrolled it up by a row.
inline const std::array<const char*, 25> kTitleText = {
    "                         VARNOK                                                 ",
    "                                                                                ",
    "                                                                                ",
    "                   ╔═════════════════════════════════════════╗                  ",
    "                   ║             LUMENOHM                    ║                  ",
    "                   ║      LED series resistor calculator     ║                  ",
    "                   ╚═════════════════════════════════════════╝                  ",
    "                                                                                ",
    "                                                                                ",
    "                   ╔═════════════════════════════════════════╗                  ",
    "                   ║     This program computes the resistor  ║                  ",
    "                   ║ value needed to illuminate a light      ║                  ",
    "                   ║ emitting diode with the proper current. ║                  ",
    "                   ╚═════════════════════════════════════════╝                  ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                            Press <ENTER> to continue.                          ",
};

// c: blue on cyan (the cleared screen), w: white on blue, y: yellow on blue (the frames),
// k: black on black (the shadows).
inline const std::map<char, std::pair<int, int>> kTitleLegend = {
    {'c', {1, 3}}, {'w', {15, 1}}, {'y', {14, 1}}, {'k', {0, 0}}};
// One letter per cell, so here a byte offset is the column. Each letter needs an entry in
// kTitleLegend, whose pairs are foreground first: 'w' is {15, 1}. Counting from 0, the upper box
// fills rows 3 to 6 and columns 19 to 61; its shadow lies one row down and two columns right, so
// it shows as "kk" in columns 62 and 63 of rows 4 to 6 and as a run of 43 from column 21 in row 7.
// The lower box follows the same rule in rows 9 to 14. Moving a box means moving its shadow too,
// and the matching text rows.
inline const std::array<const char*, 25> kTitleColours = {
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyycccccccccccccccccc",
    "cccccccccccccccccccywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwykkcccccccccccccccc",
    "cccccccccccccccccccywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwykkcccccccccccccccc",
    "cccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyykkcccccccccccccccc",
    "ccccccccccccccccccccckkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyycccccccccccccccccc",
    "cccccccccccccccccccywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwykkcccccccccccccccc",
    "cccccccccccccccccccywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwykkcccccccccccccccc",
    "cccccccccccccccccccywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwykkcccccccccccccccc",
    "cccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyykkcccccccccccccccc",
    "ccccccccccccccccccccckkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
};

}  // namespace lumenohm::testing
