/*
 * Drives KeyDecoder with literal byte strings and made-up times, and compares the keys and replies
 * it appends. The table's cases go through decode, which feeds a string whole and then lets a
 * quiet spell settle whatever is pending. The separate tests cover what that path cannot show: the
 * time-outs themselves, input split across reads, replies handed on, and random bytes. The times
 * are plain numbers passed to feed, advance and wait_limit_ms, so no result depends on how fast
 * the tests run.
 */
#include "backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pc/pc_keys.h"

namespace lumenohm {
namespace {

using namespace testing;  // the named keys

Key ch(char c) { return char_key(static_cast<std::uint8_t>(c)); }

// Feeds all bytes at once, then lets a long quiet spell pass.
std::vector<Key> decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  // No replies vector is passed, so the table checks only that a reply leaves no keys behind, not
  // that it is handed on.
  decoder.feed(bytes, 0, keys);
  // Far past both kLoneEscapeMs and kStalledInputMs: a trailing lone Esc comes out as a key, and
  // an unfinished sequence is dropped.
  decoder.advance(10'000, keys);
  return keys;
}

struct Case {
  const char* name;
  // A std::string rather than a pointer, so that a case can hold a NUL; such a case must give its
  // length, as the 3 for "a\0b" does.
  std::string bytes;
  std::vector<Key> keys;
};

// Shown by gtest in place of the bytes of the object.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesAsExpected) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().keys) << GetParam().name;
}

const Case kCases[] = {
    {"plain text", "aZ 9.", {ch('a'), ch('Z'), ch(' '), ch('9'), ch('.')}},
    {"home variants", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {kKeyHome, kKeyHome, kKeyHome, kKeyHome}},
    {"end variants", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {kKeyEnd, kKeyEnd, kKeyEnd, kKeyEnd}},
    {"ins and del", "\x1b[2~\x1b[3~", {kKeyIns, kKeyDel}},
    {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
    {"arrows, application mode",
     "\x1bOA\x1bOB\x1bOC\x1bOD",
     {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
    {"explicit unmodified", "\x1b[1;1C\x1b[3;1~", {kKeyRight, kKeyDel}},
    {"backspace both ways", std::string("\x7f\x08", 2), {kKeyBackspace, kKeyBackspace}},
    {"enter as CR, LF, CR LF",
     "a\rb\nc\r\nd",
     {ch('a'), kKeyEnter, ch('b'), kKeyEnter, ch('c'), kKeyEnter, ch('d')}},
    {"two CRs are two enters", "\r\r", {kKeyEnter, kKeyEnter}},
    {"LF CR is two enters", "\n\r", {kKeyEnter, kKeyEnter}},
    {"tab and ctrl keys pass", "\t\x01\x03", {ch('\t'), ch('\x01'), ch('\x03')}},
    {"NUL dropped", std::string("a\0b", 3), {ch('a'), ch('b')}},
    {"keypad enter", "\x1bOM", {kKeyEnter}},
    {"modified arrows dropped", "\x1b[1;5C\x1b[1;2A\x1b[5D", {}},
    {"modified editing keys dropped", "\x1b[3;5~\x1b[1;3H", {}},
    {"function keys dropped", "\x1bOP\x1b[15~\x1b[24~\x1bO1;2P", {}},
    {"paste markers dropped, text kept", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
    {"DA1 reply dropped", "\x1b[?62;4;22cX", {ch('X')}},
    {"window size reply dropped", "\x1b[4;480;640t\x1b[6;16;8tY", {ch('Y')}},
    {"cursor position reply dropped", "\x1b[12;40R", {}},
    {"sub-parameters dropped", "\x1b[38:2:1:2:3mA", {ch('A')}},
    {"kitty APC reply dropped", "\x1b_Gi=31;OK\x1b\\z", {ch('z')}},
    {"DCS reply dropped", "\x1bP1$r0m\x1b\\z", {ch('z')}},
    {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\az", {ch('z')}},
    {"OSC ended by ST", "\x1b]10;?\x1b\\z", {ch('z')}},
    {"string holding keys-like bytes", "\x1b_G\x1b[A\rq\x1b\\", {kKeyUp, kKeyEnter, ch('q')}},
    {"alt+letter dropped", "\x1bxy", {ch('y')}},
    {"esc esc then arrow", "\x1b\x1b[A", {kKeyEscape, kKeyUp}},
    {"esc then control", "\x1b\r", {kKeyEscape, kKeyEnter}},
    {"CAN aborts a sequence", "\x1b[12\x18z", {ch('z')}},
    {"new ESC aborts a sequence", "\x1b[12\x1b[B", {kKeyDown}},
    {"control byte ends a sequence and counts", "\x1b[1\rz", {kKeyEnter, ch('z')}},
    {"too many parameters dropped", "\x1b[1;1;1;1;1;1;1;1;1;1Az", {ch('z')}},
    {"huge parameter dropped", "\x1b[99999999999999999999~z", {ch('z')}},
    {"utf8 mapped to code page",
     "\xc3\xa9\xce\xa9\xe2\x96\x88\xc2\xb0",
     {char_key(130), char_key(234), char_key(219), char_key(248)}},
    {"ohm sign typed as U+2126", "\xe2\x84\xa6", {char_key(234)}},
    {"utf8 not in the code page dropped", "\xe2\x82\xacx\xf0\x9f\x98\x80y", {ch('x'), ch('y')}},
    {"picture characters not taken as controls", "\xe2\x98\xba\xe2\x99\xa5", {}},
    {"stray continuation dropped", "\x80\xbfok", {ch('o'), ch('k')}},
    {"overlong form dropped", "\xc0\xaf\xe0\x80\xafk", {ch('k')}},
    {"surrogate dropped", "\xed\xa0\x80k", {ch('k')}},
    {"past U+10FFFF dropped", "\xf4\x90\x80\x80\xf5k", {ch('k')}},
    {"truncated character then ASCII", "\xc3z", {ch('z')}},
    {"truncated character then ESC sequence", "\xe2\x96\x1b[A", {kKeyUp}},
};

INSTANTIATE_TEST_SUITE_P(KeyDecoder, KeyDecoderTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           std::string name = p.param.name;
                           // gtest takes only letters, digits and underscores here, and the names
                           // must be unique: "arrows, normal mode" becomes arrows__normal_mode, so
                           // two cases may not differ in punctuation alone.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(KeyDecoder, LoneEscapeWaitsForItsTimeout) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1b", 1000, keys);
  EXPECT_EQ(d.wait_limit_ms(1000), kLoneEscapeMs);
  EXPECT_EQ(d.wait_limit_ms(1030), kLoneEscapeMs - 30);
  // At 49 ms of quiet the Esc must still be pending; at exactly 50 it is a key, since advance
  // compares with >=.
  d.advance(1000 + kLoneEscapeMs - 1, keys);
  EXPECT_TRUE(keys.empty());
  d.advance(1000 + kLoneEscapeMs, keys);
  EXPECT_EQ(keys, std::vector<Key>{kKeyEscape});
  // -1 says that nothing is pending, where 0 would say that advance is due now.
  EXPECT_EQ(d.wait_limit_ms(2000), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  // However late the rest is read, bytes fed without a quiet spell in between belong together.
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1b", 0, keys);
  d.feed("[", 10, keys);
  // This gap of 490 ms is longer than either time-out, but only advance looks at them; a call to
  // it here would have dropped the sequence.
  d.feed("3", 500, keys);
  d.feed("~", 900, keys);
  EXPECT_EQ(keys, std::vector<Key>{kKeyDel});
}

TEST(KeyDecoder, StalledSequenceIsDroppedAndLaterBytesAreKeys) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1b[12;", 0, keys);
  EXPECT_EQ(d.wait_limit_ms(0), kStalledInputMs);
  d.advance(kStalledInputMs, keys);
  // The decoder is back in its ground state, so what would have finished the CSI now reads as
  // typed characters.
  d.feed("5~", kStalledInputMs + 1, keys);
  EXPECT_EQ(keys, (std::vector<Key>{ch('5'), ch('~')}));
}

TEST(KeyDecoder, StalledStringStopsSwallowingKeys) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1b]", 0, keys);  // Alt+] typed, or a reply cut off
  d.feed("abc", 50, keys);
  EXPECT_TRUE(keys.empty());
  // Each feed that brings bytes restarts the quiet spell, so it counts from 50, not from the ESC
  // at 0.
  d.advance(50 + kStalledInputMs, keys);
  d.feed("x", 400, keys);
  EXPECT_EQ(keys, std::vector<Key>{ch('x')});
}

TEST(KeyDecoder, EscapeThatEndedAStringIsNotAKey) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1b_Gi=1;OK\x1b", 0, keys);  // ST cut after its ESC, never completed
  // The closing ESC waits in the same state as a lone one; unusable_, set when it ended the
  // string, is what keeps advance from making it a key.
  d.advance(1000, keys);
  EXPECT_TRUE(keys.empty());
}

TEST(KeyDecoder, LfAfterCrCountsOnlyRightAfterIt) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\r", 0, keys);
  d.feed("\n", 5, keys);  // CR LF split across reads: one Enter
  EXPECT_EQ(keys.size(), 1u);
  d.feed("\r", 100, keys);
  // The memory of the CR outlasts a feed but not this quiet spell, so the LF at 201 is a third
  // Enter.
  d.advance(100 + kStalledInputMs, keys);
  d.feed("\n", 100 + kStalledInputMs + 1, keys);  // Ctrl+J long after Enter: its own key
  EXPECT_EQ(keys, (std::vector<Key>{kKeyEnter, kKeyEnter, kKeyEnter}));
}

// Replies are cut out whole, with their terminators, among keys typed around them.
TEST(KeyDecoder, HandsOnEveryWholeReplyWhereverTheReadsSplit) {
  const std::string kitty = "\x1b_Gi=31;OK\x1b\\";
  const std::string version = "\x1bP>|XTerm(379)\x1b\\";
  const std::string size = "\x1b[4;600;800t";
  const std::string colour = "\x1bP1$r0;38:2::1:2:3m\x1b\\";
  const std::string osc = "\x1b]11;rgb:0000/0000/0000\a";
  const std::string da1 = "\x1b[?62;4;22c";
  // Keys stand between the replies, so a reply that ended too early or took a byte too many would
  // change the keys as well.
  const std::string stream =
      "a" + kitty + "\x1b[A" + version + size + "b" + colour + osc + "\r" + da1 + "\x1b[3~";
  const std::vector<Key> want_keys = {ch('a'), kKeyUp, ch('b'), kKeyEnter, kKeyDel};
  const std::vector<std::string> want_replies = {kitty, version, size, colour, osc, da1};
  // Both ends are included, where one of the two feeds is empty. With no advance in between, the
  // half-read sequence must survive in the decoder, even when the cut falls right after an ESC.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    KeyDecoder d;
    std::vector<Key> keys;
    std::vector<std::string> replies;
    d.feed(std::string_view(stream).substr(0, cut), 0, keys, &replies);
    d.feed(std::string_view(stream).substr(cut), 5, keys, &replies);
    EXPECT_EQ(keys, want_keys) << cut;
    EXPECT_EQ(replies, want_replies) << cut;
  }
}

TEST(KeyDecoder, CutShortOrOverlongRepliesAreNotHandedOn) {
  struct ReplyCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> replies;
  };
  const ReplyCase cases[] = {
      {"string cut by a new sequence", "\x1bP>|foo\x1b[?62c", {"\x1b[?62c"}},
      {"CSI cut by a new sequence", "\x1b[4;60\x1b[?1;2c", {"\x1b[?1;2c"}},
      {"CSI cut by CAN",
       "\x1b[?62\x18"
       "c",
       {}},
      {"string cut by CAN", "\x1bP1$r0m\x18\x1b\\", {}},
      {"longer than kept",
       "\x1bP>|" + std::string(kMaxReplyBytes, 'x') + "\x1b\\\x1b[?1c",
       {"\x1b[?1c"}},
      {"keys are no replies", "\x1b[A\x1bOB\x1b[3~", {}},
  };
  for (const ReplyCase& c : cases) {
    KeyDecoder d;
    std::vector<Key> keys;
    std::vector<std::string> replies;
    d.feed(c.bytes, 0, keys, &replies);
    d.advance(1000, keys);
    EXPECT_EQ(replies, c.replies) << c.name;
  }
}

TEST(KeyDecoder, RandomInputGivesOnlyValidKeys) {
  // Whatever arrives: bounded waits, and every key a character or a known extended key.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(0, 9);
  const char* pieces[] = {"\x1b", "[", "O", ";", "1", "~", "\x07", "\x1b\\", "]", "P"};
  // One decoder serves all the rounds, so a sequence left open by one chunk meets the bytes of the
  // next.
  KeyDecoder d;
  std::vector<Key> keys;
  std::int64_t now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    for (int i = 0; i < 8; ++i) {
      // About four picks in ten are pieces of real sequences; bytes drawn evenly would seldom get
      // far into one.
      if (pick(rng) < 4) chunk += pieces[pick(rng)];
      else chunk += static_cast<char>(byte(rng));
    }
    d.feed(chunk, now, keys);
    // From 0 to 180 ms pass: some rounds stay under both time-outs, 60 and 80 can pass only the
    // Esc one, and 100 or more can pass both.
    now += pick(rng) * 20;
    d.advance(now, keys);
    ASSERT_LE(d.wait_limit_ms(now), kStalledInputMs);
  }
  for (const Key& k : keys) {
    // Code 0 marks an extended key, told apart by its scan code, which must be one of those the
    // decoder emits.
    if (k.code == 0) {
      EXPECT_TRUE(k.scan == kScanHome || k.scan == kScanEnd || k.scan == kScanUp ||
                  k.scan == kScanDown || k.scan == kScanLeft || k.scan == kScanRight ||
                  k.scan == kScanIns || k.scan == kScanDel)
          << int(k.scan);
    } else {
      EXPECT_EQ(k.scan, 0);
    }
  }
}

}  // namespace
}  // namespace lumenohm
