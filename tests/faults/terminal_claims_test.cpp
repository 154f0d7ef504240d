// The real program on terminals that claim what none is, or that take their output slowly:
// a text area of 65535 pixels, cells no font has, a descriptor that does not block and a
// reader that stops for seconds. The picture stays as large as a real terminal needs, and
// no byte of it is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "app/entry_form.h"
#include "tests/support/fakes/bytes.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

constexpr char kLibvtermDa1[] = "\x1b[?1;2c";
constexpr char kKittyStart[] = "\x1b_Ga=T,";

// libvterm's replies, with a kitty terminal's answer (and what `extra` says) before its DA1.
std::string kitty_answer(std::string_view replies, std::string_view extra) {
  std::string out(replies);
  const std::size_t at = out.find(kLibvtermDa1);
  if (at != std::string::npos)
    out.replace(at, sizeof kLibvtermDa1 - 1,
                "\x1b_Gi=31;OK\x1b\\" + std::string(extra) + "\x1b[?62;22c");
  return out;
}

// The last chunk of a kitty image has arrived (m=1 says more follow).
bool kitty_image_complete(const std::string& out, std::size_t from) {
  if (out.find(kKittyStart, from) == std::string::npos) return false;
  const std::size_t last = out.rfind("\x1b_G");
  const std::size_t end = out.find("\x1b\\", last);
  if (end == std::string::npos) return false;
  const std::string control = out.substr(last + 3, out.find(';', last) - last - 3);
  return !control.starts_with("m=1") && control.find(",m=1") == std::string::npos;
}

// How many kitty images from `from` on arrived whole: each chunk that says more follow
// (m=1) followed at once by the next, up to one that does not.
int whole_kitty_images(const std::string& out, std::size_t from) {
  int whole = 0;
  for (std::size_t at = out.find(kKittyStart, from); at != std::string::npos;
       at = out.find(kKittyStart, at + 1)) {
    for (std::size_t chunk = at;;) {
      const std::size_t end = out.find("\x1b\\", chunk);
      if (end == std::string::npos) break;
      const std::string control = out.substr(chunk + 3, out.find(';', chunk) - chunk - 3);
      if (!control.starts_with("m=1") && control.find(",m=1") == std::string::npos) {
        ++whole;
        break;
      }
      chunk = end + 2;
      if (out.compare(chunk, 3, "\x1b_G") != 0) break;  // the rest of the image is missing
    }
  }
  return whole;
}

// The image's pixel size, from "s=W,v=H" (RGB) in its first chunk; 0x0 when not said.
std::pair<int, int> kitty_pixels(const std::string& out, std::size_t from) {
  const std::size_t at = out.find(kKittyStart, from);
  int w = 0, h = 0;
  const std::size_t s = out.find(",s=", at);
  if (at != std::string::npos && s != std::string::npos)
    std::sscanf(out.c_str() + s, ",s=%d,v=%d", &w, &h);
  return {w, h};
}

// From the title to the form's last field, the tolerance typed: the next Enter draws the
// result.
bool to_last_field(PtyTerminal& term) {
  term.send("\r");
  if (!term.wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs)) return false;
  term.send("\r12\r\r5");
  VtScreen& vt = term.screen();
  return term.wait_frame(
      [&] {
        const form::Position at = form::kToleranceEntry;
        return vt.cursor_row() == at.row && vt.cursor_column() == at.column + 1;
      },
      kWaitMs);
}

struct ClaimCase {
  const char* name;
  int cell_width_px, cell_height_px;  // the kernel's (TIOCGWINSZ), on 80x25
  const char* answer;                 // besides the kitty answer and DA1
  int most_pixels;                    // of the image, width times height
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimedTextArea : public ::testing::TestWithParam<ClaimCase> {};

// A picture at most 4x the screen's, shown within a few seconds and a little memory: under
// a limit of 1 GB, which a picture as large as the claim would break at once.
TEST_P(ClaimedTextArea, GivesAPictureNoLargerThanARealTerminalNeeds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime maps more than the limit";
#endif
  const ClaimCase& c = GetParam();
  SpawnOptions options;
  options.env = {"TERM=xterm-kitty", "COLORTERM=truecolor"};
  options.cell_width_px = c.cell_width_px;
  options.cell_height_px = c.cell_height_px;
  const std::string extra = c.answer;
  options.answer = [extra](std::string_view replies) { return kitty_answer(replies, extra); };
  options.memory_limit = 1LL << 30;
  auto term = start_program(std::move(options));
  ASSERT_TRUE(term);
  ASSERT_TRUE(to_last_field(*term));
  const std::size_t before = term->output().size();
  const auto start = std::chrono::steady_clock::now();
  term->send("\r");
  ASSERT_TRUE(term->wait_for([&] { return kitty_image_complete(term->output(), before); }, kWaitMs))
      << "no whole image; ended: " << term->wait_exit(0).has_value();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto [w, h] = kitty_pixels(term->output(), before);
  const long peak_kb = term->peak_memory_kb();
  std::cout << c.name << ": image " << w << "x" << h << ", " << term->output().size() - before
            << " bytes, " << ms << " ms, peak " << peak_kb << " kB\n";
  EXPECT_GT(w, 0);
  EXPECT_LE(static_cast<long long>(w) * h, c.most_pixels);
  EXPECT_LT(peak_kb, 200 * 1024);
  term->send("n");
  expect_ended_restored(*term, exit_code(0));
}

INSTANTIATE_TEST_SUITE_P(
    Program, ClaimedTextArea,
    // 4x the picture is 2560x1920; the image may add up to a cell each way.
    ::testing::Values(ClaimCase{"Kernel65535Pixels", 819, 2621, "", 2560 * 1920},
                      ClaimCase{"Reply32767Pixels", 0, 0, "\x1b[4;32767;32767t", 2560 * 1920},
                      ClaimCase{"Real8K", 96, 172, "", (2560 + 96) * (1920 + 172)}),
    [](const ::testing::TestParamInfo<ClaimCase>& p) { return p.param.name; });

// Output inherited non-blocking, the largest image a real terminal (16K) asks for, twice,
// and a reader that stops for longer than any time-out meanwhile: every byte still
// arrives, and the keyboard still answers.
TEST(SlowReader, NonBlockingOutputWaitsAndLosesNothing) {
  SpawnOptions options;
  options.env = {"TERM=xterm-kitty", "COLORTERM=truecolor", "LUMENOHM_GRAPHICS=kitty"};
  options.cell_width_px = 192;  // 15360x8625 on 80x25
  options.cell_height_px = 345;
  options.answer = [](std::string_view replies) { return kitty_answer(replies, ""); };
  options.nonblocking = true;
  auto term = start_program(std::move(options));
  ASSERT_TRUE(term);
  ASSERT_TRUE(to_last_field(*term));
  const std::size_t before = term->output().size();
  // The result, another calculation and its result: more than the terminal buffers.
  term->send("\ry\r12\r\r5\r");
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(6));  // nothing read meanwhile
  const bool both = term->wait_for(
      [&] {
        return count_of(term->output().substr(before), kKittyStart) == 2 &&
               kitty_image_complete(term->output(), term->output().rfind(kKittyStart));
      },
      kWaitMs);
  EXPECT_EQ(whole_kitty_images(term->output(), before), 2);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const std::size_t bytes = term->output().size() - before;
  std::cout << bytes << " bytes in " << ms << " ms after a 6 s stall, peak "
            << term->peak_memory_kb() << " kB\n";
  ASSERT_TRUE(both) << "cut short after " << bytes << " bytes";
  EXPECT_GT(bytes, 96u * 1024) << "too little to fill the terminal's 64 KB buffer";
  term->send("n");
  expect_ended_restored(*term, exit_code(0));
}

}  // namespace
}  // namespace lumenohm::testing
