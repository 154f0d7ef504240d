#include "backends/terminal/graphics/cell_art.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "backends/terminal/graphics/glyph_catalogue.h"
#include "backends/terminal/graphics/symbol_glyphs.h"
#include "pc/cp437.h"
#include "pc/glyphs.h"

namespace lumenohm {
namespace {

// ---- masks ----

CellMask rect(int x0, int y0, int x1, int y1) {  // inclusive
  CellMask m;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.set(x, y);
  return m;
}

// A cell and 4 pixels around it, 16x24: row r is lane r % 4 (16 bits) of word r / 4, and
// within a lane bit 15 is the leftmost pixel. The margin lets a cell be measured against the
// picture's lines and the drawn pixels just outside it, as the eye (and the line score) does.
constexpr int kMargin = 4;
constexpr int kWindowWidth = kCellWidth + 2 * kMargin;
constexpr int kWindowHeight = kCellHeight + 2 * kMargin;
constexpr int kWords = kWindowHeight / 4;

struct Window {
  std::array<std::uint64_t, kWords> w{};
  void set(int x, int y) {  // window coordinates
    w[y / 4] |= std::uint64_t{1} << ((y % 4) * 16 + (15 - x));
  }
  bool at(int x, int y) const { return (w[y / 4] >> ((y % 4) * 16 + (15 - x))) & 1; }
};

// Set bits, without the library call that std::popcount becomes on CPUs the build may not
// assume have the instruction; this is the matcher's inner loop.
constexpr int bits(std::uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555u);
  v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

// The words of a window that hold the cell itself.
constexpr int kFirstCellWord = kMargin / 4, kEndCellWord = kWords - kMargin / 4;

Window window_of(CellMask m) {
  Window r;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (m.at(x, y)) r.set(x + kMargin, y + kMargin);
  return r;
}

// The cost of a pixel by how far it lies from its match: it pays the weight of every ring
// (within 0, 1, 2, 3 px) it lies outside. A lit pixel left undrawn costs more than a drawn
// pixel off the line, since the eye forgives a line drawn a little thick or a pixel off, not a
// line gone; and one more than 3 px from anything drawn is gone, which costs most: the end of
// a short stroke, such as an arrow head's, must not go to save a few pixels drawn thick.
constexpr int kReach = 4;
struct Weights {
  std::array<int, kReach> missed;  // a lit pixel, by its distance from the drawn ones
  std::array<int, kReach> stray;   // a drawn pixel, by its distance from the picture's lines
  // Each lit pixel also pays for how far it must move to the candidate's shape, so a line is
  // not drawn as a tick that crosses it.
  int moved;
};
constexpr std::array<int, kReach> kMissedWeights = {4, 4, 8, 32};
constexpr std::array<int, kReach> kStrayWeights = {2, 1, 3, 1};
constexpr Weights kUtf8Weights{kMissedWeights, kStrayWeights, 1};
// The 7-bit set has no line off the cell's centre, so shape counts more there: else a line
// along a cell's edge is drawn as whatever character happens to reach it (a chain of "<").
constexpr Weights kSevenBitWeights{kMissedWeights, kStrayWeights, 3};
using Rings = std::array<Window, kReach>;  // a mask grown by 0, 1, 2, ... pixels

// Every pixel within k pixels (straight-line distance) of one of `m`'s, for each k.
Rings rings(const Window& m) {
  std::array<std::uint16_t, kWindowHeight> rows{};
  for (int y = 0; y < kWindowHeight; ++y)
    rows[y] = static_cast<std::uint16_t>(m.w[y / 4] >> ((y % 4) * 16));
  Rings r;
  for (int k = 0; k < kReach; ++k) {
    std::array<std::uint16_t, kWindowHeight> out{};
    for (int dy = -k; dy <= k; ++dy) {
      for (int dx = -k; dx <= k; ++dx) {
        if (dx * dx + dy * dy > k * k) continue;
        for (int y = std::max(0, -dy); y < std::min(kWindowHeight, kWindowHeight - dy); ++y)
          out[y + dy] |= static_cast<std::uint16_t>(dx >= 0 ? rows[y] >> dx : rows[y] << -dx);
      }
    }
    for (int y = 0; y < kWindowHeight; ++y)
      r[k].w[y / 4] |= std::uint64_t{out[y]} << ((y % 4) * 16);
  }
  return r;
}

// Where a terminal draws the underline in a cell of 8x16: the row under the baseline.
CellMask underline_mask() { return rect(0, 14, 7, 14); }

// Running sums of a cell's pixels row by row, then column by column: the difference of two
// of them is how far pixels must move to turn one picture into the other along each axis,
// which tells a horizontal line from a vertical tick that crosses it.
constexpr int kProfileLength = kCellHeight + kCellWidth;
struct Profile {
  std::array<int, kProfileLength> sums{};
  int pixels = 0;
};

Profile profile(CellMask m) {
  Profile p;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (m.at(x, y)) ++p.sums[y], ++p.sums[kCellHeight + x], ++p.pixels;
  for (int y = 1; y < kCellHeight; ++y) p.sums[y] += p.sums[y - 1];
  for (int x = 1; x < kCellWidth; ++x) p.sums[kCellHeight + x] += p.sums[kCellHeight + x - 1];
  return p;
}

// How far the pixels of `a` must move in all to take the shape and place of `b`'s, whatever
// their number: the sum over both axes of |A/|a| - B/|b||, times |a|.
int moved(const Profile& a, const Profile& b) {
  if (a.pixels == 0 || b.pixels == 0)
    return a.pixels == b.pixels ? 0 : a.pixels * (kCellWidth + kCellHeight) / 2;
  int n = 0;
  for (int i = 0; i < kProfileLength; ++i)
    n += std::abs(a.sums[i] * b.pixels - b.sums[i] * a.pixels);
  return n / b.pixels;
}

// A candidate as drawn in fg on bg, or with the colours swapped (its inverse).
struct Candidate {
  char32_t ch;
  bool swapped;
  CellMask mask;
  Window drawn;  // the mask in window coordinates
  Rings rings;
  Profile profile;
  bool upright;   // a block element that is a strip down the whole cell (▏ ... ▉, ▐, ▕)
  unsigned arms;  // a straight box-drawing line's arms, light or heavy; 0 for any other
  bool heavy;     // of those, a heavy one
};

Candidate candidate(char32_t ch, bool swapped, CellMask mask, const CatalogueGlyph* g) {
  const Window w = window_of(mask);
  const bool upright = g && g->kind == GlyphKind::kStrip;
  const bool straight = g && (g->kind == GlyphKind::kLightLine || g->kind == GlyphKind::kHeavyLine);
  return {ch,
          swapped,
          mask,
          w,
          rings(w),
          profile(mask),
          upright,
          straight ? g->arms : 0u,
          g && g->kind == GlyphKind::kHeavyLine};
}

// Whether a thin line is 2 px wide: a row of its upright part, or a column of its part along
// a row, holds two pixels side by side (where it turns, a row holds more).
bool two_wide(CellMask m) {
  for (int y = 0; y < kCellHeight; ++y) {
    int n = 0;
    for (int x = 0; x < kCellWidth; ++x) n += m.at(x, y);
    if (n == 2) return true;
  }
  for (int x = 0; x < kCellWidth; ++x) {
    int n = 0;
    for (int y = 0; y < kCellHeight; ++y) n += m.at(x, y);
    if (n == 2) return true;
  }
  return false;
}

// Whether the pixels run straight down the whole cell: some in every row, all within two
// adjacent columns.
bool spans_rows(CellMask m) {
  std::uint8_t columns = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint64_t word = y < 8 ? m.top : m.bottom;
    const auto row = static_cast<std::uint8_t>(word >> ((y % 8) * 8));
    if (row == 0) return false;
    columns |= row;
  }
  return std::popcount(columns) <= 2 && (columns & (columns >> 1) || std::popcount(columns) == 1);
}

// The edges a thin line `m` leaves the cell by, into a line of `picture` (the cell and its
// margin, in window coordinates): three pixels straight up to the edge and one past it.
unsigned exits(CellMask m, const Window& picture) {
  unsigned out = 0;
  constexpr int kIn = kMargin, kOut = kMargin + kCellWidth, kBelow = kMargin + kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    if (m.at(0, y) && m.at(1, y) && m.at(2, y) && picture.at(kIn - 1, kIn + y)) out |= kLeft;
    if (m.at(5, y) && m.at(6, y) && m.at(7, y) && picture.at(kOut, kIn + y)) out |= kRight;
  }
  for (int x = 0; x < kCellWidth; ++x) {
    if (m.at(x, 0) && m.at(x, 1) && m.at(x, 2) && picture.at(kIn + x, kIn - 1)) out |= kUp;
    if (m.at(x, 13) && m.at(x, 14) && m.at(x, 15) && picture.at(kIn + x, kBelow)) out |= kDown;
  }
  return out;
}

// Whether the pixels are a line at most 2 px thick: no 3x3 square of them.
bool thin_line(CellMask m) {
  if (m == CellMask{}) return false;
  for (int y = 0; y + 2 < kCellHeight; ++y)
    for (int x = 0; x + 2 < kCellWidth; ++x) {
      bool square = true;
      for (int dy = 0; dy < 3 && square; ++dy)
        for (int dx = 0; dx < 3 && square; ++dx) square = m.at(x + dx, y + dy);
      if (square) return false;
    }
  return true;
}

// The space and the full block first, then the set's characters in their order of
// preference, drawn in fg and then inverted.
std::vector<Candidate> candidates(CellGlyphs glyphs) {
  const std::vector<const CatalogueGlyph*> set = glyph_set(glyphs);
  std::vector<Candidate> c;
  c.reserve(2 + 2 * set.size());
  c.push_back(candidate(U' ', false, {}, nullptr));
  c.push_back(candidate(U' ', true, ~CellMask{}, nullptr));
  for (const CatalogueGlyph* g : set) c.push_back(candidate(g->ch, false, g->mask, g));
  for (const CatalogueGlyph* g : set) c.push_back(candidate(g->ch, true, ~g->mask, g));
  return c;
}

// A candidate is some 370 bytes with its rings and profile: only the sets a terminal draws
// with are made.
const std::vector<Candidate>& candidate_set(CellGlyphs glyphs) {
  switch (glyphs) {
    case CellGlyphs::kSextants: {
      static const std::vector<Candidate> set = candidates(glyphs);
      return set;
    }
    case CellGlyphs::kSevenBit: {
      static const std::vector<Candidate> set = candidates(glyphs);
      return set;
    }
    case CellGlyphs::kBlocks: break;
  }
  static const std::vector<Candidate> set = candidates(CellGlyphs::kBlocks);
  return set;
}

CellMask glyph_mask(std::uint8_t code) {
  const Glyph& g = glyph(code);
  CellMask m;
  for (int y = 0; y < kCellHeight; ++y)
    (y < 8 ? m.top : m.bottom) |= std::uint64_t{g[y]} << ((y % 8) * 8);
  return m;
}

// The colour each pixel of a cell shows.
int shown(const ArtCell& a, CellMask m, int x, int y) { return m.at(x, y) ? a.fg : a.bg; }

constexpr int kNoLimit = std::numeric_limits<int>::max();

// One cell's side of the measure: its lit pixels, the picture's lines and what the neighbours
// draw grown ring by ring, and where its pixels lie.
struct Measure {
  Window lit;
  Rings picture;
  Rings around;
  Profile lit_profile;

  // Each lit pixel costs by how far the nearest drawn pixel lies, and each drawn pixel by how
  // far the nearest line of the picture lies: a line drawn 1 px off is nearly right, a block
  // drawn over a 1-px line is wrong by its width. A candidate is dropped (any cost of `limit`
  // or more) as soon as it costs `limit`: the best so far.
  int cost(const Candidate& c, const Weights& weights, int limit) const {
    int cost = 0;
    for (int k = 0; k < kReach && cost < limit; ++k) {
      int missed = 0, stray = 0;  // both lie within the cell
      for (int w = kFirstCellWord; w < kEndCellWord; ++w) {
        missed += bits(lit.w[w] & ~(c.rings[k].w[w] | around[k].w[w]));
        stray += bits(c.drawn.w[w] & ~picture[k].w[w]);
      }
      cost += weights.missed[k] * missed + weights.stray[k] * stray;
    }
    if (cost >= limit) return cost;
    return cost + weights.moved * moved(lit_profile, c.profile);
  }
};

class Matcher {
 public:
  Matcher(const Screen& screen, CellGlyphs glyphs)
      : screen_(screen),
        glyphs_(glyphs),
        candidates_(candidate_set(glyphs)),
        weights_(glyphs == CellGlyphs::kSevenBit ? kSevenBitWeights : kUtf8Weights),
        cells_(static_cast<std::size_t>(kColumns) * kGraphicsRows),
        masks_(cells_.size()),
        colours_(cells_.size()) {}

  std::vector<ArtCell> run() {
    std::vector<int> open;  // the cells of more than one colour
    for (int row = 1; row <= kGraphicsRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const std::size_t i = index(row, column);
        const Cell& cell = screen_.cell(row, column);
        if (cell.glyph) {
          cells_[i] = {kCp437ToUnicode[cell.ch], static_cast<std::uint8_t>(cell.fg & 15), 0};
          masks_[i] = glyph_mask(cell.ch);
          continue;
        }
        if (cell.symbol != CellSymbol::kNone) {
          symbol(i, row, column, cell);
          continue;
        }
        const CellColours colours = cell_colours(screen_, row, column);
        colours_[i] = {colours.near_fg, colours.fg, colours.bg};
        cells_[i] = {U' ', colours.fg, colours.bg};
        if (colours.fg != colours.bg) open.push_back(static_cast<int>(i));
      }
    }
    // First each cell on its own, then again knowing what its neighbours draw, so a line
    // along a cell edge is drawn once and a cell can leave to its neighbour what it covers.
    for (int pass = 0; pass < 2; ++pass)
      for (int i : open) choose(static_cast<std::size_t>(i), pass > 0);
    return std::move(cells_);
  }

 private:
  using ChoiceKey = std::array<std::uint64_t, 2 * kWords + 3>;
  struct ChoiceKeyHash {
    std::size_t operator()(const ChoiceKey& k) const {
      std::uint64_t h = 0xcbf29ce484222325u;
      for (std::uint64_t v : k) h = (h ^ v) * 0x100000001b3u;
      return static_cast<std::size_t>(h);
    }
  };

  // What choosing needs of each cell's colours, without the 16 bytes of `lit`: the matcher is
  // made for every frame, and its buffers are most of the terminal program's heap.
  struct Colours {
    CellMask near_fg;
    std::uint8_t fg, bg;
  };
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }

  // What choosing a cell looks at: the picture's pixels nearer its fg than its bg, here and
  // around it; what the neighbours draw in another colour than its bg; and whether a colour
  // besides fg and bg is in the cell or just around it.
  struct Surroundings {
    Window picture, around;
    bool third = false;
  };

  // How a thin line through the cell must be drawn, if it is one.
  struct LineRule {
    bool thin = false;      // only candidates in fg on bg
    bool straight = false;  // no upright strip
    bool joins = false;     // only the box-drawing line with these arms
    unsigned arms = 0;
    bool heavy = false;
  };

  void choose(std::size_t i, bool with_neighbours) {
    const Colours& colours = colours_[i];
    const Surroundings s = surroundings(i, with_neighbours);
    // Cells alike in all this choose alike: the frame's edges are long runs of one cell.
    const ChoiceKey key = choice_key(s, colours);
    if (const auto seen = chosen_.find(key); seen != chosen_.end()) return take(i, *seen->second);
    const Candidate& best = best_candidate(colours, s, with_neighbours);
    chosen_.emplace(key, &best);
    take(i, best);
  }

  Surroundings surroundings(std::size_t i, bool with_neighbours) const {
    const int row = static_cast<int>(i) / kColumns + 1, column = static_cast<int>(i) % kColumns + 1;
    const Colours& colours = colours_[i];
    const int x0 = (column - 1) * kCellWidth - kMargin, y0 = (row - 1) * kCellHeight - kMargin;
    Surroundings s;
    for (int y = 0; y < kWindowHeight; ++y) {
      const int py = y0 + y;
      if (py < 0 || py >= kHeight) continue;
      for (int x = 0; x < kWindowWidth; ++x) {
        const int px = x0 + x;
        if (px < 0 || px >= kWidth) continue;
        const int c = screen_.pixel(px, py) & 15;
        if (c != colours.bg && colour_distance(c, colours.fg) <= colour_distance(c, colours.bg))
          s.picture.set(x, y);
        const bool ring = x >= kMargin - 1 && x <= kMargin + kCellWidth && y >= kMargin - 1 &&
                          y <= kMargin + kCellHeight;
        if (ring && c != colours.bg && c != colours.fg) s.third = true;
        const bool inside =
            x >= kMargin && x < kMargin + kCellWidth && y >= kMargin && y < kMargin + kCellHeight;
        if (inside || !with_neighbours) continue;
        const std::size_t n = index(py / kCellHeight + 1, px / kCellWidth + 1);
        if (shown(cells_[n], masks_[n], px % kCellWidth, py % kCellHeight) != colours.bg)
          s.around.set(x, y);
      }
    }
    return s;
  }

  static ChoiceKey choice_key(const Surroundings& s, const Colours& colours) {
    ChoiceKey key{};
    for (int w = 0; w < kWords; ++w) key[w] = s.picture.w[w], key[kWords + w] = s.around.w[w];
    key[2 * kWords] = colours.near_fg.top;
    key[2 * kWords + 1] = colours.near_fg.bottom;
    key[2 * kWords + 2] =
        std::uint64_t{s.third} << 16 | std::uint64_t{colours.fg} << 8 | colours.bg;
    return key;
  }

  // Many terminals draw block elements from the font, whose glyphs stop short of the cell: a
  // thin line drawn as the background of a block shows again at each row's edge (ticks down a
  // side, a doubled top), and one drawn as an upright strip breaks at every row. Box drawing
  // joins from cell to cell in them all. So a thin line along the edge of a filled area (a
  // third colour in or next to the cell: the frames, the panel's box) is drawn in the
  // foreground; where it runs through the cell, in by one edge and out by another, as the
  // box-drawing line with those arms (heavy only for a line 2 px wide); and where it runs
  // straight down the cell, never as an upright strip. A wire on its one-colour field is left
  // to the measure, which keeps the circuit's joins where they are.
  static LineRule line_rule(CellMask lit, const Surroundings& s) {
    LineRule r;
    r.thin = s.third && thin_line(lit);
    r.arms = r.thin ? exits(lit, s.picture) : 0;
    // A line down the whole cell is one, whatever is around it.
    if (r.thin && std::popcount(r.arms) < 2 && spans_rows(lit)) r.arms = kUp | kDown;
    r.joins = std::popcount(r.arms) >= 2;
    // Light for a 1-px line: fonts draw heavy lines with gaps or bumps at the rows' edges.
    r.heavy = r.joins && two_wide(lit);
    // Short strokes (an arrow's head, a diagonal) are left to the measure alone.
    r.straight = r.thin && (r.joins || spans_rows(lit));
    return r;
  }

  static bool allowed(const Candidate& c, const LineRule& rule) {
    if (rule.thin && c.swapped) return false;
    if (rule.straight && c.upright) return false;
    return !rule.joins || (c.arms == rule.arms && c.heavy == rule.heavy);
  }

  // The candidate that draws the cell's lit pixels best, the first of equal ones.
  const Candidate& best_candidate(const Colours& colours, const Surroundings& s,
                                  bool with_neighbours) const {
    const Measure measure{window_of(colours.near_fg), rings(s.picture),
                          with_neighbours ? rings(s.around) : Rings{}, profile(colours.near_fg)};
    const LineRule rule = line_rule(colours.near_fg, s);
    const Candidate* best = nullptr;
    int best_cost = 0;
    for (const Candidate& c : candidates_) {
      if (!allowed(c, rule)) continue;
      const int cost = measure.cost(c, weights_, best ? best_cost : kNoLimit);
      if (!best || cost < best_cost) {
        best = &c;
        best_cost = cost;
      }
    }
    return *best;
  }

  // The drawing's own symbol, in its colour on the colour the rest of the cell has most.
  void symbol(std::size_t i, int row, int column, const Cell& cell) {
    const int fg = cell.fg & 15;
    std::array<int, 16> seen{};
    const int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
    for (int y = y0; y < y0 + kCellHeight; ++y)
      for (int x = x0; x < x0 + kCellWidth; ++x) ++seen[screen_.pixel(x, y) & 15];
    seen[fg] = 0;
    const int bg =
        in_framed_box(cell.symbol)
            ? cell.bg
            : static_cast<int>(std::max_element(seen.begin(), seen.end()) - seen.begin());
    const SymbolGlyph& drawn = symbol_glyph(cell.symbol, glyphs_);
    cells_[i] = {drawn.ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), drawn.bold,
                 drawn.underline};
    masks_[i] = art_drawn(cells_[i]);
  }

  void take(std::size_t i, const Candidate& c) {
    const Colours& colours = colours_[i];
    cells_[i] =
        c.swapped ? ArtCell{c.ch, colours.bg, colours.fg} : ArtCell{c.ch, colours.fg, colours.bg};
    masks_[i] = c.swapped ? ~c.mask : c.mask;
  }

  const Screen& screen_;
  CellGlyphs glyphs_;
  const std::vector<Candidate>& candidates_;
  const Weights& weights_;
  std::vector<ArtCell> cells_;
  std::vector<CellMask> masks_;  // the pixels each cell draws in its fg
  std::vector<Colours> colours_;
  std::unordered_map<ChoiceKey, const Candidate*, ChoiceKeyHash> chosen_;
};

}  // namespace

CellMask art_drawn(const ArtCell& a) {
  CellMask m = art_coverage(a.ch).value_or(CellMask{});
  if (a.underline) m = m | underline_mask();
  return m;
}

std::optional<CellMask> art_coverage(char32_t ch) {
  const CatalogueGlyph* g = catalogue_glyph(ch);
  if (!g || g->kind == GlyphKind::kUnknown) return std::nullopt;
  return g->mask;
}

std::u32string art_characters(CellGlyphs glyphs) {
  std::u32string out;
  for (const Candidate& c : candidate_set(glyphs))
    if (!c.swapped) out += c.ch;
  return out;
}

namespace {

// ASCII has no ohm sign, and its stand-in, the letter O, reads as a zero after a number
// ("560 O"): where the two cells after it are blank in its background (the panel has room),
// the unit is spelled out, as text.
void spell_out_ohm(const Screen& screen, std::vector<ArtCell>& cells) {
  for (int row = 1; row <= kGraphicsRows; ++row) {
    for (int column = 1; column + 2 <= kColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
      if (!screen.cell(row, column).glyph || cells[i].ch != U'\u03A9') continue;
      bool room = true;
      for (int d = 1; d <= 2; ++d) {
        const ArtCell& next = cells[i + static_cast<std::size_t>(d)];
        room = room && !screen.cell(row, column + d).glyph && next.ch == U' ' &&
               next.bg == cells[i].bg && !next.underline;
      }
      if (!room) continue;
      const ArtCell ohm = cells[i];
      for (int d = 0; d <= 2; ++d) {
        cells[i + static_cast<std::size_t>(d)] = ohm;
        cells[i + static_cast<std::size_t>(d)].ch = U"ohm"[d];
      }
    }
  }
}

}  // namespace

std::vector<ArtCell> art_cells(const Screen& screen, CellGlyphs glyphs) {
  std::vector<ArtCell> cells = Matcher(screen, glyphs).run();
  if (glyphs == CellGlyphs::kSevenBit) spell_out_ohm(screen, cells);
  return cells;
}

}  // namespace lumenohm
