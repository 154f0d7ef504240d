/*
 * Holds sextant_char against a table of code points and their lit sub-blocks. The test turns each
 * row's digits into a bit pattern, compares the character returned for it, and keeps the patterns
 * seen to prove that the table has neither a duplicate nor a gap.
 */
#include "backends/terminal/graphics/sextant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumenohm {
namespace {

// From the Unicode character names: U+1FB00 + i is "BLOCK SEXTANT-<digits>", digit k meaning
// sub-block k lit, numbered 1 2 / 3 4 / 5 6 row by row.
struct Named {
  char32_t cp;
  const char* digits;
};
// Code points run on without a gap where a pattern is left out: "35" is pattern 20 and "235" is
// 22, yet they are neighbours, as 21 is the left half block.
constexpr Named kNames[] = {
    {0x1FB00, "1"},
    {0x1FB01, "2"},
    {0x1FB02, "12"},
    {0x1FB03, "3"},
    {0x1FB04, "13"},
    {0x1FB05, "23"},
    {0x1FB06, "123"},
    {0x1FB07, "4"},
    {0x1FB08, "14"},
    {0x1FB09, "24"},
    {0x1FB0A, "124"},
    {0x1FB0B, "34"},
    {0x1FB0C, "134"},
    {0x1FB0D, "234"},
    {0x1FB0E, "1234"},
    {0x1FB0F, "5"},
    {0x1FB10, "15"},
    {0x1FB11, "25"},
    {0x1FB12, "125"},
    {0x1FB13, "35"},
    {0x1FB14, "235"},
    {0x1FB15, "1235"},
    {0x1FB16, "45"},
    {0x1FB17, "145"},
    {0x1FB18, "245"},
    {0x1FB19, "1245"},
    {0x1FB1A, "345"},
    {0x1FB1B, "1345"},
    {0x1FB1C, "2345"},
    {0x1FB1D, "12345"},
    {0x1FB1E, "6"},
    {0x1FB1F, "16"},
    {0x1FB20, "26"},
    {0x1FB21, "126"},
    {0x1FB22, "36"},
    {0x1FB23, "136"},
    {0x1FB24, "236"},
    {0x1FB25, "1236"},
    {0x1FB26, "46"},
    {0x1FB27, "146"},
    {0x1FB28, "1246"},
    {0x1FB29, "346"},
    {0x1FB2A, "1346"},
    {0x1FB2B, "2346"},
    {0x1FB2C, "12346"},
    {0x1FB2D, "56"},
    {0x1FB2E, "156"},
    {0x1FB2F, "256"},
    {0x1FB30, "1256"},
    {0x1FB31, "356"},
    {0x1FB32, "1356"},
    {0x1FB33, "2356"},
    {0x1FB34, "12356"},
    {0x1FB35, "456"},
    {0x1FB36, "1456"},
    {0x1FB37, "2456"},
    {0x1FB38, "12456"},
    {0x1FB39, "3456"},
    {0x1FB3A, "13456"},
    {0x1FB3B, "23456"},
    // The four that Unicode encodes outside the sextant block.
    {0x0020, ""},
    {0x2588, "123456"},
    {0x258C, "135"},
    {0x2590, "246"},
};

TEST(SextantChar, MatchesTheUnicodeNamesForAll64Patterns) {
  std::set<unsigned> seen;
  for (const Named& n : kNames) {
    unsigned pattern = 0;
    // Digit k sets bit k - 1, so "135" gives 1 + 4 + 16 = 21.
    for (const char* d = n.digits; *d; ++d) pattern |= 1u << (*d - '1');
    EXPECT_TRUE(seen.insert(pattern).second) << n.digits;
    // For "6" the pattern is 32; less the two skipped before it, that is 0x1FB00 + 30 = 0x1FB1E.
    EXPECT_EQ(sextant_char(pattern), n.cp) << "sub-blocks " << n.digits;
  }
  // Digits 1-6 can only form patterns 0-63, so 64 different ones are all of them.
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace lumenohm
