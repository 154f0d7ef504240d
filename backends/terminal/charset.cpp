#include "backends/terminal/charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace lumenohm {

namespace {

// What code page 437 can put on the screen besides the glyph catalogue's characters: each
// character of `from` becomes the byte at the same place in `to`.
struct StandIns {
  std::u32string_view from;
  std::string_view to;
  bool line_drawing;
};

constexpr StandIns kStandIns[] = {
    // DEC Special Graphics has these.
    {U"♦°±≤≥π≠£·∙•◘◙", "`fgyz{|}~~~aa", true},
    // Latin letters as their base letter.
    {U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑªºßƒ", "CueaaaaceeeiiiAAEaAooouuyOUaiounNaoBf", false},
    // Signs.
    {U"¢¥₧¿¡«»⌐¬½¼\u00A0≈÷√ⁿ²∞∩⌠⌡¶§⌂‼∟", "cYP?!<>--%% ~/Vn28n||PS^!L", false},
    // Greek: the ohm sign as the letter it grew from, micro as u.
    {U"\u03A9\u2126\u00B5\u03BCαΓΣστΦΘδφε", "OOuuaGEotOOdoe", false},
    // Arrows, pointers, triangles and circles.
    {U"↔↕↨►◄▴▸▾◂◸◹◺◿◦◯", "-||><^>v</\\\\/oO", false},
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
  if (c >= 0x20 && c < 0x7F) return {static_cast<char>(c), false, false};
  if (const CatalogueGlyph* g = catalogue_glyph(c)) return g->seven_bit;
  for (const StandIns& s : kStandIns) {
    const std::size_t at = s.from.find(c);
    if (at != std::u32string_view::npos) return {s.to[at], s.line_drawing, false};
  }
  return {'?', false, false};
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
