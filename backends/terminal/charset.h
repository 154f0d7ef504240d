#pragma once
// Which bytes the terminal can be sent: UTF-8, or, in any other locale, 7-bit ASCII only
// (a Latin-1 or "C" terminal would show UTF-8 as mojibake and obey its bytes 0x80-0x9F as
// C1 controls).
#include <string_view>

#include "backends/terminal/graphics/glyph_catalogue.h"  // SevenBitGlyph

namespace lumenohm {

enum class Charset { kUtf8, kSevenBit };

// A locale's codeset name (nl_langinfo(CODESET)) to the bytes we may send: "UTF-8",
// "utf8" and the like -> kUtf8; everything else, the empty name included -> kSevenBit.
Charset charset_from_codeset(std::string_view codeset);

// The nearest 7-bit form of c: ASCII as itself; a character of the glyph catalogue as its
// table says (lines, corners, shades and the few symbols DEC Special Graphics has from that
// set, double and heavy lines as single ones, blocks by how much of the cell they fill);
// letters and signs as the nearest ASCII; anything else '?'.
// c is printable (no control).
SevenBitGlyph seven_bit_glyph(char32_t c);

// A locale's name ("en_US.UTF-8", "de_DE.utf8@euro", "C") to the bytes we may send, by the
// codeset it names; a name without one is the old 8-bit default of its language.
Charset charset_from_locale_name(std::string_view name);

// The user's locale, from LC_ALL / LC_CTYPE / LANG. Sets the process's LC_CTYPE from the
// environment as a side effect (it is "C" until a program asks). A locale the system does not
// have goes by its name: the terminal still expects what the name says.
Charset locale_charset();

}  // namespace lumenohm
