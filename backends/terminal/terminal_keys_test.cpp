#include "backends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenohm {
namespace {

constexpr std::int64_t kNow = 1000;

TEST(TerminalKeys, KeysComeInTheOrderTypedAndRepliesApart) {
  TerminalKeys keys;
  EXPECT_FALSE(keys.feed("a\x1b[3~\x1b[?62;22c\r", kNow, false));
  EXPECT_EQ(keys.next(), char_key('a'));
  EXPECT_EQ(keys.next(), extended_key(kScanDel));
  EXPECT_EQ(keys.next(), char_key(13));
  EXPECT_EQ(keys.next(), std::nullopt);
  EXPECT_EQ(keys.take_replies(), std::vector<std::string>{"\x1b[?62;22c"});
  EXPECT_TRUE(keys.take_replies().empty());  // taken once
}

TEST(TerminalKeys, LoneEscapeArrivesWhenItsTimeIsUp) {
  TerminalKeys keys;
  keys.feed("\x1b", kNow, false);
  EXPECT_EQ(keys.next(), std::nullopt);
  EXPECT_EQ(keys.wait_limit_ms(kNow), kLoneEscapeMs);
  EXPECT_EQ(keys.wait_limit_ms(kNow + 20), kLoneEscapeMs - 20);
  EXPECT_FALSE(keys.advance(kNow + kLoneEscapeMs - 1, false));
  EXPECT_EQ(keys.next(), std::nullopt);
  EXPECT_TRUE(keys.advance(kNow + kLoneEscapeMs, false));
  EXPECT_EQ(keys.next(), char_key(27));
  EXPECT_EQ(keys.wait_limit_ms(kNow + kLoneEscapeMs), -1);  // nothing more is timed
}

TEST(TerminalKeys, AReplyCutShortIsNoKey) {
  TerminalKeys keys;
  keys.feed("x\x1b[?62;", kNow, false);  // a key, then a reply the terminal has not finished
  EXPECT_EQ(keys.next(), char_key('x'));
  EXPECT_EQ(keys.next(), std::nullopt);
  keys.feed("4cy", kNow + 1, false);
  EXPECT_EQ(keys.next(), char_key('y'));
  EXPECT_EQ(keys.next(), std::nullopt);
}

TEST(TerminalKeys, AtTheNoticeKeysAreDroppedAndCtrlCEnds) {
  TerminalKeys keys;
  keys.feed("a", kNow, false);
  EXPECT_FALSE(keys.feed("q\r", kNow, true));
  EXPECT_EQ(keys.next(), char_key('a'));  // typed before the notice: the device drops it
  EXPECT_EQ(keys.next(), std::nullopt);
  EXPECT_TRUE(keys.feed("x\x03", kNow, true));
  EXPECT_EQ(keys.next(), std::nullopt);
  // A lone Esc that times out at the notice is dropped too.
  keys.feed("\x1b", kNow, true);
  EXPECT_TRUE(keys.advance(kNow + kLoneEscapeMs, true));
  EXPECT_EQ(keys.next(), std::nullopt);
  // Without the notice Ctrl+C is a key like any other.
  EXPECT_FALSE(keys.feed("\x03", kNow, false));
  EXPECT_EQ(keys.next(), char_key(3));
}

}  // namespace
}  // namespace lumenohm
