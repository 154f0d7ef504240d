#include "platform/terminal/charset.h"

#include <langinfo.h>

#include <clocale>

namespace lumenohm {

namespace {

// The DEC Special Graphics byte of each line shape.
constexpr char kHorizontal = 'q';
constexpr char kVertical = 'x';
constexpr char kScanLine1 = 'o';  // ⎺ at the top of the cell
constexpr char kScanLine9 = 's';  // ⎽ at the bottom
constexpr char kShade = 'a';      // ▒

constexpr SevenBitGlyph line(char c) { return {c, true, false}; }
constexpr SevenBitGlyph ascii(char c) { return {c, false, false}; }
constexpr SevenBitGlyph kBlank = ascii(' ');
constexpr SevenBitGlyph kSolid = {' ', false, true};

// Box Drawing, U+2500-257F: every light, heavy, dashed, double and rounded form as the one
// DEC line of the same shape.
SevenBitGlyph box_drawing(char32_t c) {
  static constexpr char kShapes[128] = {
      // 2500
      'q', 'q', 'x', 'x', 'q', 'q', 'x', 'x', 'q', 'q', 'x', 'x', 'l', 'l', 'l', 'l',
      // 2510
      'k', 'k', 'k', 'k', 'm', 'm', 'm', 'm', 'j', 'j', 'j', 'j', 't', 't', 't', 't',
      // 2520
      't', 't', 't', 't', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'w', 'w', 'w', 'w',
      // 2530
      'w', 'w', 'w', 'w', 'v', 'v', 'v', 'v', 'v', 'v', 'v', 'v', 'n', 'n', 'n', 'n',
      // 2540
      'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'q', 'q', 'x', 'x',
      // 2550
      'q', 'x', 'l', 'l', 'l', 'k', 'k', 'k', 'm', 'm', 'm', 'j', 'j', 'j', 't', 't',
      // 2560
      't', 'u', 'u', 'u', 'w', 'w', 'w', 'v', 'v', 'v', 'n', 'n', 'n', 'l', 'k', 'j',
      // 2570: ╰, the diagonals as ASCII, then the half lines
      'm', '/', '\\', 'X', 'q', 'x', 'q', 'x', 'q', 'x', 'q', 'x', 'q', 'x', 'q', 'x',
  };
  const char shape = kShapes[c - 0x2500];
  if (shape == '/' || shape == '\\' || shape == 'X') return ascii(shape);
  return line(shape);
}

// A block that fills eighths/8 of its cell, in two colours: mostly one colour shows as that
// colour, an even share as the shade.
SevenBitGlyph by_coverage(int eighths) {
  if (eighths <= 2) return kBlank;
  if (eighths >= 6) return kSolid;
  return line(kShade);
}

// Block Elements, U+2580-259F.
SevenBitGlyph block_element(char32_t c) {
  switch (c) {
    case 0x2581: case 0x2582: return line(kScanLine9);  // ▁ ▂: a line along the bottom
    case 0x2594: return line(kScanLine1);               // ▔: along the top
    // ▏ ▕ ▌ ▐: an upright; the halves too, which in a drawing are mostly its lines.
    case 0x258C: case 0x258F: case 0x2590: case 0x2595: return line(kVertical);
    case 0x2591: case 0x2592: case 0x2593: return line(kShade);
    default: break;
  }
  // Eighths of the cell each fills, from U+2580.
  static constexpr int kEighths[32] = {4, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1,
                                       4, 2, 4, 6, 1, 1, 2, 2, 2, 6, 4, 6, 6, 2, 4, 6};
  return by_coverage(kEighths[c - 0x2580]);
}

// Sextants, U+1FB00-1FB3B: 2x3 sub-blocks. A lit row alone is a scan line or the middle
// line, two of one column an upright; else blank for one or two lit, the shade for more.
SevenBitGlyph sextant(char32_t c) {
  // The range leaves out the patterns older blocks have: empty, the left and right halves.
  unsigned pattern = static_cast<unsigned>(c - 0x1FB00) + 1;
  if (pattern >= 21) ++pattern;
  if (pattern >= 42) ++pattern;
  switch (pattern) {
    case 0x03: return line(kScanLine1);
    case 0x0C: return line(kHorizontal);
    case 0x30: return line(kScanLine9);
    default: break;
  }
  int lit = 0;
  for (unsigned bits = pattern; bits != 0; bits &= bits - 1) ++lit;
  // Two sub-blocks of one column: part of an upright line.
  constexpr unsigned kLeft = 0x15, kRight = 0x2A;
  if (lit == 2 && ((pattern & kLeft) == pattern || (pattern & kRight) == pattern))
    return line(kVertical);
  // The sextant form lights a sub-block for any pixel in it, so a thin stroke lights several:
  // a shade, not a solid block, keeps a drawing's strokes from swelling.
  return lit <= 2 ? kBlank : line(kShade);
}

struct Mapping {
  char32_t from;
  SevenBitGlyph to;
};

// Everything else code page 437 can put on the screen, and the other symbols the program
// and the cell form draw with.
constexpr Mapping kSymbols[] = {
    // DEC Special Graphics has these.
    {0x25C6, line('`')}, {0x2666, line('`')},  // ◆ ♦
    {0x00B0, line('f')}, {0x00B1, line('g')},  // ° ±
    {0x2264, line('y')}, {0x2265, line('z')},  // ≤ ≥
    {0x03C0, line('{')}, {0x2260, line('|')},  // π ≠
    {0x00A3, line('}')},                       // £
    {0x00B7, line('~')}, {0x2219, line('~')}, {0x2022, line('~')},  // · ∙ •
    {0x23BA, line(kScanLine1)}, {0x23BB, line('p')},  // ⎺ ⎻
    {0x23BC, line('r')}, {0x23BD, line(kScanLine9)},  // ⎼ ⎽
    {0x25A0, kSolid}, {0x25AC, kSolid},               // ■ ▬
    // Latin letters as their base letter.
    {0x00C7, ascii('C')}, {0x00FC, ascii('u')}, {0x00E9, ascii('e')}, {0x00E2, ascii('a')},
    {0x00E4, ascii('a')}, {0x00E0, ascii('a')}, {0x00E5, ascii('a')}, {0x00E7, ascii('c')},
    {0x00EA, ascii('e')}, {0x00EB, ascii('e')}, {0x00E8, ascii('e')}, {0x00EF, ascii('i')},
    {0x00EE, ascii('i')}, {0x00EC, ascii('i')}, {0x00C4, ascii('A')}, {0x00C5, ascii('A')},
    {0x00C9, ascii('E')}, {0x00E6, ascii('a')}, {0x00C6, ascii('A')}, {0x00F4, ascii('o')},
    {0x00F6, ascii('o')}, {0x00F2, ascii('o')}, {0x00FB, ascii('u')}, {0x00F9, ascii('u')},
    {0x00FF, ascii('y')}, {0x00D6, ascii('O')}, {0x00DC, ascii('U')}, {0x00E1, ascii('a')},
    {0x00ED, ascii('i')}, {0x00F3, ascii('o')}, {0x00FA, ascii('u')}, {0x00F1, ascii('n')},
    {0x00D1, ascii('N')}, {0x00AA, ascii('a')}, {0x00BA, ascii('o')}, {0x00DF, ascii('B')},
    {0x0192, ascii('f')},
    // Signs.
    {0x00A2, ascii('c')}, {0x00A5, ascii('Y')}, {0x20A7, ascii('P')}, {0x00BF, ascii('?')},
    {0x00A1, ascii('!')}, {0x00AB, ascii('<')}, {0x00BB, ascii('>')}, {0x2310, ascii('-')},
    {0x00AC, ascii('-')}, {0x00BD, ascii('%')}, {0x00BC, ascii('%')}, {0x00A0, ascii(' ')},
    {0x2261, ascii('=')}, {0x2248, ascii('~')}, {0x00F7, ascii('/')}, {0x221A, ascii('V')},
    {0x207F, ascii('n')}, {0x00B2, ascii('2')}, {0x221E, ascii('8')}, {0x2229, ascii('n')},
    {0x2320, ascii('|')}, {0x2321, ascii('|')}, {0x00B6, ascii('P')}, {0x00A7, ascii('S')},
    {0x2302, ascii('^')}, {0x203C, ascii('!')}, {0x221F, ascii('L')},
    // Greek: the ohm sign as the letter it grew from, micro as u.
    {0x03A9, ascii('O')}, {0x2126, ascii('O')}, {0x00B5, ascii('u')}, {0x03BC, ascii('u')},
    {0x03B1, ascii('a')}, {0x0393, ascii('G')}, {0x03A3, ascii('E')}, {0x03C3, ascii('o')},
    {0x03C4, ascii('t')}, {0x03A6, ascii('O')}, {0x0398, ascii('O')}, {0x03B4, ascii('d')},
    {0x03C6, ascii('o')}, {0x03B5, ascii('e')},
    // Arrows and pointers.
    {0x2190, ascii('<')}, {0x2192, ascii('>')}, {0x2191, ascii('^')}, {0x2193, ascii('v')},
    {0x2194, ascii('-')}, {0x2195, ascii('|')}, {0x21A8, ascii('|')},
    {0x25BA, ascii('>')}, {0x25B6, ascii('>')}, {0x25C4, ascii('<')}, {0x25C0, ascii('<')},
    {0x25B2, ascii('^')}, {0x25BC, ascii('v')}, {0x25B4, ascii('^')}, {0x25B8, ascii('>')},
    {0x25BE, ascii('v')}, {0x25C2, ascii('<')}, {0x2196, ascii('\\')}, {0x2197, ascii('/')},
    {0x2198, ascii('\\')}, {0x2199, ascii('/')},
    // Triangles and circles of the cell forms.
    {0x25E2, ascii('/')}, {0x25E3, ascii('\\')}, {0x25E4, ascii('/')}, {0x25E5, ascii('\\')},
    {0x25F8, ascii('/')}, {0x25F9, ascii('\\')}, {0x25FA, ascii('\\')}, {0x25FF, ascii('/')},
    {0x25CF, ascii('o')}, {0x25E6, ascii('o')}, {0x25EF, ascii('O')},
    // The remaining picture characters of codes 1-31.
    {0x263A, ascii('o')}, {0x263B, ascii('o')}, {0x2665, ascii('v')}, {0x2663, ascii('*')},
    {0x2660, ascii('*')}, {0x25D8, line(kShade)}, {0x25CB, ascii('o')}, {0x25D9, line(kShade)},
    {0x2642, ascii('o')}, {0x2640, ascii('o')}, {0x266A, ascii('d')}, {0x266B, ascii('d')},
    {0x263C, ascii('*')},
};

}  // namespace

SevenBitGlyph seven_bit_glyph(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return ascii(static_cast<char>(c));
  if (c >= 0x2500 && c < 0x2580) return box_drawing(c);
  if (c == 0x2588) return kSolid;
  if (c >= 0x2580 && c < 0x25A0) return block_element(c);
  if (c >= 0x1FB00 && c <= 0x1FB3B) return sextant(c);
  for (const Mapping& m : kSymbols)
    if (m.from == c) return m.to;
  return ascii('?');
}

Charset charset_from_codeset(std::string_view codeset) {
  // Case and the dash vary by system ("UTF-8", "utf8", "UTF8"); nothing else is UTF-8.
  std::string_view rest = codeset;
  auto take = [&rest](char lower) {
    if (rest.empty() || (rest.front() | 0x20) != lower) return false;
    rest.remove_prefix(1);
    return true;
  };
  if (!take('u') || !take('t') || !take('f')) return Charset::kSevenBit;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '_')) rest.remove_prefix(1);
  return rest == "8" ? Charset::kUtf8 : Charset::kSevenBit;
}

Charset locale_charset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return Charset::kSevenBit;
  const char* codeset = nl_langinfo(CODESET);
  return charset_from_codeset(codeset ? codeset : "");
}

}  // namespace lumenohm
