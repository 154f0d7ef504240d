// Hostile and odd typing at the real program: random bytes, broken UTF-8, sequences the
// decoder does not know, control characters, a huge paste and numbers at the edges of
// what a single can hold. Nothing may reach the screen raw, and the program keeps going.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <string>
#include <vector>

#include "app/entry_form.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

// The keys that signal (Ctrl+C, Ctrl+Z, Ctrl+\) and the ones that end an entry.
bool is_special_key(unsigned char b) {
  return b == 0x03 || b == 0x1a || b == 0x1c || b == '\r' || b == '\n';
}

// A cell's text that is a C0 or C1 control or DEL, which no terminal shows.
bool is_control(std::string_view t) {
  if (t.size() == 1) return static_cast<unsigned char>(t[0]) < 0x20 || t[0] == 0x7F;
  // C1 controls in UTF-8: U+0080 to U+009F.
  return t.size() == 2 && static_cast<unsigned char>(t[0]) == 0xC2 &&
         static_cast<unsigned char>(t[1]) <= 0x9F;
}

// Where a cell of the emulator holds a control: it was passed through raw.
std::string control_on_screen(VtScreen& vt) {
  for (int r = 1; r <= vt.rows(); ++r)
    for (int k = 1; k <= vt.columns(); ++k)
      if (is_control(vt.cell(r, k).text))
        return "row " + std::to_string(r) + " column " + std::to_string(k);
  return "";
}

// The control bytes the program wrote: its own output needs only ESC (sequences) and BEL.
std::string stray_controls(std::string_view output) {
  std::string found;
  for (unsigned char b : output)
    if ((b < 0x20 && b != 0x1B && b != 0x07) || b == 0x7F) found += std::to_string(b) + " ";
  return found;
}

// The text of a row from column `from` up to the first blank.
std::string word_at(VtScreen& vt, int row, int from) {
  // From the row's text: a cell's own string trips GCC 12's -Wmaybe-uninitialized here.
  const std::string text = vt.row_text(row);
  std::size_t start = 0;
  for (int k = 1; k < from && start < text.size(); ++k) {
    ++start;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  }
  const std::size_t end = text.find(' ', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The form, waiting in the applied-voltage field (the LED drop left empty).
std::unique_ptr<PtyTerminal> at_supply_field() {
  auto term = start_program();
  if (!term) return nullptr;
  term->send("\r");
  if (!term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs)) return nullptr;
  term->send("\r");
  VtScreen& vt = term->screen();
  const bool there = term->wait_for(
      [&] { return vt.cursor_row() == kSupplyRow && vt.cursor_column() == kSupplyColumn; },
      kWaitMs);
  return there ? std::move(term) : nullptr;
}

// What is typed into an entry, and what the entry must then show.
struct Typing {
  std::string typed;
  std::string shown;
};

// Each of `pieces` followed by a digit, after "2.": the entry must show the point and the
// digits alone, and stays a voltage the form takes however many digits there are.
template <typename Pieces>
Typing between_digits(const Pieces& pieces) {
  Typing t{"2.", "2."};
  char digit = '2';
  for (const auto& piece : pieces) {
    t.typed += piece;
    t.typed += digit;
    t.shown += digit;
    digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
  }
  return t;
}

// Types `typing.typed`, expects exactly `typing.shown` in the applied-voltage entry, then
// Enter moves on.
void expect_supply_entry(PtyTerminal& term, const Typing& typing) {
  VtScreen& vt = term.screen();
  const std::string& shown = typing.shown;
  send_in_pieces(term, typing.typed);
  const bool ok = term.wait_for(
      [&] {
        return word_at(vt, kSupplyRow, kSupplyColumn) == shown &&
               vt.cursor_column() == kSupplyColumn + static_cast<int>(shown.size());
      },
      kWaitMs);
  EXPECT_TRUE(ok) << "shown: \"" << word_at(vt, kSupplyRow, kSupplyColumn) << "\" cursor "
                  << vt.cursor_column();
  EXPECT_EQ(control_on_screen(vt), "");
  EXPECT_EQ(stray_controls(term.output()), "");
  EXPECT_EQ(vt.bells(), 0);
  term.send("\r");
  EXPECT_TRUE(term.wait_for_row(form::kCurrentEntry.row, form::kCurrentLabel, kWaitMs))
      << "the form did not take the entry";
}

TEST(BadInput, RandomBytesAtTheTitleLeaveTheProgramRunning) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto term = start_program();
    ASSERT_TRUE(term);
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < 4096) {
      const auto b = static_cast<unsigned char>(random() & 0xFF);
      if (!is_special_key(b)) bytes += static_cast<char>(b);
    }
    send_in_pieces(*term, bytes);
    // Let a half-read sequence time out on the program's clock, erase whatever the entry
    // holds, and go on once it is empty.
    term->settle(250);
    term->send("\x1b");
    VtScreen& vt = term->screen();
    EXPECT_TRUE(term->wait_frame(
        [&] {
          return vt.row_text(25).ends_with("continue." + std::string(80 - 54, ' ')) &&
                 vt.cursor_row() == 25 && vt.cursor_column() == 55;
        },
        kWaitMs))
        << vt.row_text(25);
    term->send("\r");
    EXPECT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs))
        << screen_words(term->screen());
    EXPECT_EQ(control_on_screen(term->screen()), "");
    EXPECT_EQ(stray_controls(term->output()), "");
    EXPECT_FALSE(term->wait_exit(0)) << "the program ended";
  }
}

TEST(BadInput, RandomBytesAtTheYesNoPromptChangeNothing) {
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to_prompt(*term));
  ASSERT_TRUE(term->wait_frame([] { return true; }, kWaitMs));
  const CellSnapshot before = snapshot(term->screen());
  std::mt19937 random(4);
  std::string bytes;
  while (bytes.size() < 4096) {
    const auto b = static_cast<unsigned char>(random() & 0xFF);
    if (!is_special_key(b) && b != 'y' && b != 'Y' && b != 'n' && b != 'N')
      bytes += static_cast<char>(b);
  }
  send_in_pieces(*term, bytes);
  // Y draws the form in one frame, after whatever the bytes before it caused: the screen
  // just before that frame is the one to compare.
  term->send("y");
  ASSERT_TRUE(term->wait_frame(
      [&] {
        return term->screen().row_text(form::kDropEntry.row).find(form::kDropLabel) !=
               std::string::npos;
      },
      kWaitMs));
  const std::unique_ptr<VtScreen> at_y = replay(*term, term->output().rfind("\x1b[?2026h"));
  const CellSnapshot after = snapshot(*at_y);
  EXPECT_EQ(before, after) << first_difference(before, after);
  EXPECT_EQ(at_y->bells(), 0);
  EXPECT_EQ(stray_controls(term->output()), "");
}

TEST(BadInput, InvalidUtf8IsDroppedWithoutEatingWhatFollows) {
  auto term = at_supply_field();
  ASSERT_TRUE(term);
  const char* broken[] = {
      "\xC0\xAF",      // overlong "/"
      "\xED\xA0\x80",  // a surrogate
      "\xF5\x80\x80",  // past U+10FFFF
      "\xFF",          // never in UTF-8
      "\x80",          // a continuation byte alone
      "\x9B",          // the 8-bit CSI, which a terminal might obey
      "\xE2\x82",      // cut short by the next character
      "\xF0\x9F\x98",  // the same, four bytes long
  };
  expect_supply_entry(*term, between_digits(broken));
}

TEST(BadInput, UnknownEscapeSequencesLeaveNoTrace) {
  auto term = at_supply_field();
  ASSERT_TRUE(term);
  const char* sequences[] = {
      "\x1b[1;5C",                       // Ctrl+Right
      "\x1b[15~",                        // F5
      "\x1bOP",                          // F1
      "\x1b[?1;2c",                      // a DA1 reply
      "\x1b]11;rgb:0000/0000/0000\x07",  // a colour reply ended by BEL
      "\x1bP1$r0m\x1b\\",                // a DCS reply
      "\x1b_Gi=1;OK\x1b\\",              // an image protocol reply
      "\x1b[<0;10;10M",                  // an SGR mouse report
      "\x1b[I",                          // focus in
      "\x1b[99999999999999999999A",      // a huge parameter
      "\x1b[1;2;3;4;5;6;7;8;9H",         // too many parameters
      "\x1bx",                           // Alt+x
  };
  expect_supply_entry(*term, between_digits(sequences));
}

TEST(BadInput, ControlCharactersAreNeverEchoed) {
  auto term = at_supply_field();
  ASSERT_TRUE(term);
  std::vector<std::string> controls;
  for (unsigned char b = 0; b < 0x20; ++b) {
    // Not the keys that signal, end the entry, erase it (Esc) or delete (Backspace).
    if (is_special_key(b) || b == 0x1B || b == 0x08) continue;
    controls.emplace_back(1, static_cast<char>(b));
  }
  expect_supply_entry(*term, between_digits(controls));
}

TEST(BadInput, HugePasteRingsTheBellAFewTimesKeeps255AndStaysResponsive) {
  auto term = at_supply_field();
  ASSERT_TRUE(term);
  VtScreen& vt = term->screen();
  constexpr int kPasted = 20000;
  constexpr int kKept = 255;
  const double start_ms = term->elapsed_ms();
  send_in_pieces(*term, std::string(kPasted, '7'));
  auto sevens = [&] {
    int n = 0;
    for (int r = 1; r <= vt.rows(); ++r)
      for (int k = 1; k <= vt.columns(); ++k) n += vt.cell(r, k).text == "7";
    return n;
  };
  // A Backspace's frame comes after all the paste caused: the screen just before it holds
  // the paste's outcome.
  term->send("\x7f");
  ASSERT_TRUE(term->wait_frame([&] { return sevens() == kKept - 1; }, kWaitMs)) << sevens();
  const double took_ms = term->elapsed_ms() - start_ms;
  const std::unique_ptr<VtScreen> pasted = replay(*term, term->output().rfind("\x1b[?2026h"));
  int pasted_sevens = 0;
  for (int r = 1; r <= pasted->rows(); ++r)
    for (int k = 1; k <= pasted->columns(); ++k) pasted_sevens += pasted->cell(r, k).text == "7";
  EXPECT_EQ(pasted_sevens, kKept) << "the characters past the limit are still refused";
  // Rung for the refused characters, but at most four times a second of the paste.
  EXPECT_GT(pasted->bells(), 0);
  EXPECT_LE(pasted->bells(), 1 + static_cast<int>(took_ms / 250)) << took_ms << " ms";
  EXPECT_EQ(vt.bells(), pasted->bells()) << "Backspace rang the bell";
  // Esc, a sane value and Enter still work right after.
  term->send("\x1b");
  ASSERT_TRUE(term->wait_frame([&] { return sevens() == 0; }, kWaitMs)) << sevens();
  term->send("12\r");
  ASSERT_TRUE(term->wait_for(
      [&] {
        return vt.row_text(form::kCurrentEntry.row).find(form::kCurrentLabel) !=
                   std::string::npos &&
               vt.cursor_row() == form::kCurrentEntry.row &&
               vt.cursor_column() == form::kCurrentEntry.column;
      },
      kWaitMs))
      << screen_words(vt);
  EXPECT_EQ(sevens(), 0);
  EXPECT_EQ(word_at(vt, kSupplyRow, kSupplyColumn), "12");
}

// One entry typed into one field of a fresh form, and what the form makes of it.
struct NumberCase {
  const char* name;
  const char* before;  // keys that reach the field from the first one
  const char* entry;
  int row;                    // where the outcome shows
  std::string_view shown;     // text on that row
  bool refused;               // with the bell and a try-again prompt
  int next_row, next_column;  // where the next entry is read (accepted only)
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberEntry : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberEntry, IsTakenOrRefusedAsTheFormSays) {
  const NumberCase& c = GetParam();
  auto term = start_program();
  ASSERT_TRUE(term);
  term->send("\r");
  ASSERT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs));
  term->send(c.before);
  VtScreen& vt = term->screen();
  if (*c.before) {
    // In the field the case is about, before typing into it.
    ASSERT_TRUE(
        term->wait_frame([&] { return vt.cursor_row() == c.row && vt.cursor_visible(); }, kWaitMs));
  }
  term->send(std::string(c.entry) + "\r");
  const bool shown = term->wait_for(
      [&] {
        if (vt.row_text(c.row).find(c.shown) == std::string::npos) return false;
        if (c.refused) return vt.row_text(c.row + 1).find(form::kTryAgain) != std::string::npos;
        return vt.cursor_row() == c.next_row && vt.cursor_column() == c.next_column;
      },
      kWaitMs);
  EXPECT_TRUE(shown) << "row " << c.row << ": " << vt.row_text(c.row) << "\nrow " << c.row + 1
                     << ": " << vt.row_text(c.row + 1) << "\ncursor " << vt.cursor_row() << ","
                     << vt.cursor_column();
  EXPECT_EQ(vt.bells(), c.refused ? 1 : 0);
  if (c.refused) {
    // Asked again: a plain value is then taken.
    term->send("\r");
    EXPECT_TRUE(term->wait_for(
        [&] { return vt.row_text(c.row).find(c.shown) == std::string::npos; }, kWaitMs));
  }
  EXPECT_FALSE(term->wait_exit(0)) << "the program ended";
}

using form::kNoStandardValue;
using form::kNotAboveDrop;
using form::kOutOfRange;

INSTANTIATE_TEST_SUITE_P(
    Program, NumberEntry,
    ::testing::Values(
        // The LED drop: no number, or a zero of any kind, is the default.
        NumberCase{"DropMinusZero", "", "-0", 6, "=  1.8", false, 9, 48},
        NumberCase{"DropNan", "", "nan", 6, "=  1.8", false, 9, 48},
        NumberCase{"DropInf", "", "inf", 6, "=  1.8", false, 9, 48},
        // The default on a clean box: nothing typed shows beside it, up to the panel's edge.
        NumberCase{"DropUnderflow", "", "1e-99999999999999999999", 6, "=  1.8        ", false, 9,
                   48},
        NumberCase{"DropHugeExponent", "", "1e999", 5, kOutOfRange, true, 0, 0},
        // The applied voltage: beyond a single is refused; no number is 0, not above 1.8.
        NumberCase{"SupplyHugeExponent", "\r", "1e999", 9, kOutOfRange, true, 0, 0},
        NumberCase{"SupplyEndlessExponent", "\r", "1e99999999999999999999", 9, kOutOfRange, true, 0,
                   0},
        NumberCase{"SupplyJustPastSingle", "\r", "3.5e38", 9, kOutOfRange, true, 0, 0},
        NumberCase{"SupplyNan", "\r", "nan", 9, kNotAboveDrop, true, 0, 0},
        NumberCase{"SupplyInf", "\r", "inf", 9, kNotAboveDrop, true, 0, 0},
        NumberCase{"SupplyMinusZero", "\r", "-0", 9, kNotAboveDrop, true, 0, 0},
        // The current: below the smallest single is 0, the default.
        NumberCase{"CurrentUnderflow", "\r12\r", "1e-46", 11, "=  .02      ", false, 14, 54},
        NumberCase{"CurrentHugeExponent", "\r12\r", "1e999", 11, kOutOfRange, true, 0, 0},
        // No standard resistor is that large: refused, never shown as the largest one.
        NumberCase{"SupplyNoCurrentCanTake", "\r", "3.4e38", 9, kNoStandardValue, true, 0, 0},
        NumberCase{"CurrentTooSmallForTheTables", "\r12\r", "1e-45", 11, kNoStandardValue, true, 0,
                   0},
        // The tolerance takes any value a single can hold, and only those.
        NumberCase{"ToleranceHugeExponent", "\r12\r\r", "1e999", 14, kOutOfRange, true, 0, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& p) { return p.param.name; });

// A resistance below every table: the first value, the smallest resistor there is, which
// lets less current through than the exact one would.
struct ExtremeCase {
  const char* name;
  const char* keys;  // from the first field to the Y/N prompt
  const char* volts;
  const char* ohms;
  const char* milliamps;
};
void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }

class ExtremeResult : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeResult, ShowsTheFirstTableValue) {
  const ExtremeCase& c = GetParam();
  auto term = start_program();
  ASSERT_TRUE(term);
  term->send("\r");
  ASSERT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs));
  term->send(c.keys);
  VtScreen& vt = term->screen();
  const bool shown = term->wait_for(
      [&] {
        return vt.row_text(kPromptRow).find(" Do you wish to do another Y/N ") !=
                   std::string::npos &&
               vt.row_text(6).find(c.volts) != std::string::npos &&
               vt.row_text(7).find(c.ohms) != std::string::npos &&
               vt.row_text(8).find(c.milliamps) != std::string::npos;
      },
      kWaitMs);
  EXPECT_TRUE(shown) << vt.row_text(6) << "\n" << vt.row_text(7) << "\n" << vt.row_text(8);
  term->send("n");
  expect_ended_restored(*term, exit_code(0));
}

INSTANTIATE_TEST_SUITE_P(Program, ExtremeResult,
                         ::testing::Values(ExtremeCase{"SupplyJustAboveDrop", "\r1.8000001\r\r5\r",
                                                       " 1.8 Volts", " .1 \u03A9", " 18 ma"}),
                         [](const ::testing::TestParamInfo<ExtremeCase>& p) {
                           return p.param.name;
                         });

}  // namespace
}  // namespace lumenohm::testing
