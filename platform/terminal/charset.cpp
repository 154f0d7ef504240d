#include "platform/terminal/charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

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
  // One DEC byte per code point, 16 to a row; '/', '\\' and 'X' are plain ASCII.
  static constexpr std::string_view kShapes =
      "qqxxqqxxqqxxllll"    // 2500
      "kkkkmmmmjjjjtttt"    // 2510
      "ttttuuuuuuuuwwww"    // 2520
      "wwwwvvvvvvvvnnnn"    // 2530
      "nnnnnnnnnnnnqqxx"    // 2540
      "qxlllkkkmmmjjjtt"    // 2550
      "tuuuwwwvvvnnnlkj"    // 2560
      "m/\\Xqxqxqxqxqxqx";  // 2570: ╰, the diagonals, then the half lines
  static_assert(kShapes.size() == 128);
  const char shape = kShapes[c - 0x2500];
  if (shape == '/' || shape == '\\' || shape == 'X') return ascii(shape);
  return line(shape);
}

// Block Elements, U+2580-259F, as the cell forms use them: a strip along an edge is a line
// there (drawn in the other colour when the strip is the background's), a quadrant the corner
// its two edges make, shades and even splits the shade.
SevenBitGlyph block_element(char32_t c) {
  constexpr SevenBitGlyph kShaded = line(kShade);
  // Lower eighths U+2581-2587: a bottom strip, or a top strip left in the background colour.
  if (c >= U'▁' && c <= U'▇') {
    const int eighths = static_cast<int>(c - U'▁') + 1;
    if (eighths <= 3) return line(kScanLine9);
    if (eighths >= 5) return {kScanLine1, true, true};
    return kShaded;
  }
  // Left eighths U+2589-258F, from seven down to one: an upright either way.
  if (c >= U'▉' && c <= U'▏') return {kVertical, true, c < U'▌'};
  switch (c) {
    case U'▔': return line(kScanLine1);
    case U'▐':
    case U'▕': return line(kVertical);
    case U'▘': return line('j');          // ┘: the top-left quadrant is where up and left meet
    case U'▝': return line('m');          // └
    case U'▖': return line('k');          // ┐
    case U'▗': return line('l');          // ┌
    case U'▟': return {'j', true, true};  // all but the top left
    case U'▙': return {'m', true, true};
    case U'▜': return {'k', true, true};
    case U'▛': return {'l', true, true};
    default: return kShaded;  // ▀ ░ ▒ ▓ ▚ ▞
  }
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

// Everything else code page 437 can put on the screen, and the other symbols the cell forms
// draw with: each character of `from` becomes the byte at the same place in `to`.
struct StandIns {
  std::u32string_view from;
  std::string_view to;
  bool line_drawing;
};

constexpr StandIns kStandIns[] = {
    // DEC Special Graphics has these.
    {U"◆♦°±≤≥π≠£·∙•⎺⎻⎼⎽◘◙", "``fgyz{|}~~~oprsaa", true},
    // Latin letters as their base letter.
    {U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑªºßƒ", "CueaaaaceeeiiiAAEaAooouuyOUaiounNaoBf", false},
    // Signs.
    {U"¢¥₧¿¡«»⌐¬½¼\u00A0≡≈÷√ⁿ²∞∩⌠⌡¶§⌂‼∟", "cYP?!<>--%% =~/Vn28n||PS^!L", false},
    // Greek: the ohm sign as the letter it grew from, micro as u.
    {U"\u03A9\u2126\u00B5\u03BCαΓΣστΦΘδφε", "OOuuaGEotOOdoe", false},
    // Arrows, pointers, triangles and circles.
    {U"←→↑↓↔↕↨↖↗↘↙►▶◄◀▲▼▴▸▾◂◢◣◤◥◸◹◺◿●○◦◯", "<>^v-||\\/\\/>><<^v^>v</\\/\\/\\\\/oooO", false},
    // The remaining picture characters of codes 1-31.
    {U"☺☻♥♣♠♂♀♪♫☼", "oov**oodd*", false},
};

constexpr bool same_lengths() {
  for (const StandIns& s : kStandIns)
    if (s.from.size() != s.to.size()) return false;
  return true;
}
static_assert(same_lengths());

}  // namespace

SevenBitGlyph seven_bit_glyph(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return ascii(static_cast<char>(c));
  if (c >= 0x2500 && c < 0x2580) return box_drawing(c);
  if (c == U'█' || c == U'■' || c == U'▬') return kSolid;
  if (c >= 0x2580 && c < 0x25A0) return block_element(c);
  if (c >= 0x1FB00 && c <= 0x1FB3B) return sextant(c);
  for (const StandIns& s : kStandIns) {
    const std::size_t at = s.from.find(c);
    if (at != std::u32string_view::npos) return {s.to[at], s.line_drawing, false};
  }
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

Charset charset_from_locale_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return Charset::kSevenBit;
  std::string_view codeset = name.substr(dot + 1);
  return charset_from_codeset(codeset.substr(0, codeset.find('@')));
}

Charset locale_charset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    // The first of these that is set names the locale, as setlocale reads them.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* name = std::getenv(variable);
      if (name && *name) return charset_from_locale_name(name);
    }
    return Charset::kSevenBit;
  }
  const char* codeset = nl_langinfo(CODESET);
  return charset_from_codeset(codeset ? codeset : "");
}

}  // namespace lumenohm
