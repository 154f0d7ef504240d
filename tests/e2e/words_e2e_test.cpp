// The real program's words beside its screens: the lines it leaves on the normal screen when
// it ends, and the command line against the result screen for the same entries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/entry_form.h"
#include "pc/number_format.h"
#include "present/result_panel.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

constexpr char kTypical[] =
    "12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 \u03A9 (green blue brown gold), 18.2 mA, 0.186 W: "
    "buy 1/2 W";
constexpr char kDefaults[] =
    "5 V, LED 1.8 V, 16 mA, 10 % (E12): 180 \u03A9 (brown grey brown silver), 17.8 mA, "
    "0.0569 W: buy 1/8 W";

bool at_first_field(PtyTerminal& term) {
  VtScreen& vt = term.screen();
  return term.wait_frame(
      [&] {
        return vt.row_text(form::kDropEntry.row).find(form::kDropLabel) != std::string::npos &&
               vt.cursor_visible() && vt.cursor_row() == form::kDropEntry.row &&
               vt.cursor_column() == form::kDropEntry.column;
      },
      kWaitMs);
}

bool at_prompt(PtyTerminal& term) {
  return term.wait_for_row(kPromptRow, " Do you wish to do another Y/N ", kWaitMs);
}

std::unique_ptr<PtyTerminal> started(std::vector<std::string> env = {}) {
  SpawnOptions options;
  options.rows = kResultRows;
  if (!env.empty()) options.env.insert(options.env.end(), env.begin(), env.end());
  auto term = std::make_unique<PtyTerminal>(program_binary(), options);
  if (!term->wait_for_row(25, "Press <ENTER> to continue.", kWaitMs)) return nullptr;
  term->send("\r");
  return at_first_field(*term) ? std::move(term) : nullptr;
}

// Entries typed in the four fields, up to the result's prompt.
bool calculate(PtyTerminal& term, const std::string& entries) {
  term.send(entries);
  return at_prompt(term);
}

// What the normal screen shows once the program has ended, as words; then the ending and
// the restored terminal are checked (which writes on the screen).
std::string left_on_screen(PtyTerminal& term, Ending how) {
  EXPECT_TRUE(term.wait_exit(kWaitMs));
  EXPECT_FALSE(term.screen().alt_screen());
  const std::string words = screen_words(term.screen());
  expect_ended_restored(term, how);
  return words;
}

TEST(LinesAfterTheEnd, OnePerCalculationInOrderAfterN) {
  auto term = started();
  ASSERT_TRUE(term);
  ASSERT_TRUE(calculate(*term, "\r12\r\r5\r"));
  term->send("y");
  ASSERT_TRUE(at_first_field(*term));
  term->send("\rs\r");  // a start-over finishes nothing
  ASSERT_TRUE(at_first_field(*term));
  ASSERT_TRUE(calculate(*term, "\r5\r\r\r"));
  term->send("n");
  const std::string words = left_on_screen(*term, exit_code(0));
  const std::size_t first = words.find(kTypical);
  ASSERT_NE(first, std::string::npos) << words;
  EXPECT_NE(words.find(kDefaults, first), std::string::npos) << words;
}

TEST(LinesAfterTheEnd, CtrlCKeepsTheFinishedOnesAndStatus130) {
  auto term = started();
  ASSERT_TRUE(term);
  ASSERT_TRUE(calculate(*term, "\r12\r\r5\r"));
  term->send("y");
  ASSERT_TRUE(at_first_field(*term));
  ASSERT_TRUE(calculate(*term, "\r5\r\r\r"));
  term->send("y");
  ASSERT_TRUE(at_first_field(*term));
  term->send("\r9");  // half-way through a third: not finished
  ASSERT_TRUE(term->wait_for(
      [&] { return term->screen().cell(kSupplyRow, kSupplyColumn).text == "9"; }, kWaitMs));
  term->send("\x03");
  const std::string words = left_on_screen(*term, exit_code(130));
  const std::size_t first = words.find(kTypical);
  ASSERT_NE(first, std::string::npos) << words;
  const std::size_t second = words.find(kDefaults, first);
  ASSERT_NE(second, std::string::npos) << words;
  EXPECT_EQ(words.find("LED", second + 8), std::string::npos) << "a third line: " << words;
}

TEST(LinesAfterTheEnd, SevenBitOutsideUtf8AndNothingWithoutAResult) {
  auto term = started({"LANG=C", "LC_ALL=C"});
  ASSERT_TRUE(term);
  ASSERT_TRUE(calculate(*term, "\r12\r\r5\r"));
  term->send("n");
  expect_ended_restored(*term, exit_code(0));
  const std::string at_end = term->output().substr(term->output().rfind("\x1b[?1049l"));
  EXPECT_NE(at_end.find(": 560 ohm (green blue brown gold)"), std::string::npos) << at_end;
  for (unsigned char c : term->output()) ASSERT_LT(c, 0x80) << "a byte beyond 7 bits";

  term = started();  // quit in the first field: no result, no line
  ASSERT_TRUE(term);
  term->send("q\r");
  EXPECT_EQ(left_on_screen(*term, exit_code(0)), "") << "something was printed";
}

TEST(LinesAfterTheEnd, QAtAFieldAfterAResult) {
  auto term = started();
  ASSERT_TRUE(term);
  ASSERT_TRUE(calculate(*term, "\r12\r\r5\r"));
  term->send("y");
  ASSERT_TRUE(at_first_field(*term));
  term->send("\r12\rquit\r");
  const std::string words = left_on_screen(*term, exit_code(0));
  EXPECT_NE(words.find(kTypical), std::string::npos) << words;
  EXPECT_EQ(words.rfind("LED"), words.find("LED")) << "one line only: " << words;
}

// The command line's answer for many lines at once: one JSON object a line.
std::vector<std::string> batch_json(const std::string& input) {
  char path[] = "/tmp/lumenohm-agreementXXXXXX";
  const int fd = ::mkstemp(path);
  EXPECT_GE(fd, 0);
  ::close(fd);
  std::ofstream(path) << input;
  const std::string command = program_binary() + " --batch --json < " + path;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::vector<std::string> lines;
  char* line = nullptr;
  std::size_t capacity = 0;
  for (ssize_t n; (n = ::getline(&line, &capacity, pipe)) > 0;)
    lines.emplace_back(line, static_cast<std::size_t>(n - 1));
  std::free(line);
  EXPECT_EQ(::pclose(pipe), 0);
  ::unlink(path);
  return lines;
}

// A JSON number member of one of our objects, read back as the single it was written from.
float member(const std::string& object, const std::string& name) {
  const std::size_t at = object.find("\"" + name + "\":");
  EXPECT_NE(at, std::string::npos) << name << " in " << object;
  return std::strtof(object.c_str() + at + name.size() + 3, nullptr);
}

// The result screen's resistor and current, from its cells from column 9 up to and including
// the unit: " 560 Ω", " 18 ma".
std::string after_label(VtScreen& vt, int row, std::string_view ends_with) {
  std::string text;
  for (int column = 9; column <= 22; ++column) {
    const std::string cell = vt.cell(row, column).text;
    text += cell.empty() ? " " : cell;
    if (text.ends_with(ends_with)) return text;
  }
  return text;
}

TEST(CommandLineAndScreens, AgreeOnTheResistorAndTheCurrent) {
  // Entries the form takes, empty ones and every series among them.
  std::mt19937 random(20);
  const auto pick = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const char* tolerances[] = {"", "1", "5", "10", "7"};
  struct Entry {
    std::string drop, supply, current, tolerance;
  };
  std::vector<Entry> entries;
  std::string input;
  for (int i = 0; i < 300; ++i) {
    char drop[16] = "", supply[16], current[16] = "";
    const double d = i % 4 == 0 ? 1.8 : pick(1.5, 3.6);
    if (i % 4 != 0) std::snprintf(drop, sizeof drop, "%.2f", d);
    std::snprintf(supply, sizeof supply, "%.2f", d + pick(0.2, 30));
    if (i % 3 != 0) std::snprintf(current, sizeof current, "%.3f", pick(0.001, 0.31));
    entries.push_back({drop, supply, current, tolerances[i % 5]});
    input += std::string(supply) + "," + drop + "," + current + "," + tolerances[i % 5] + "\n";
  }
  const std::vector<std::string> answers = batch_json(input);
  ASSERT_EQ(answers.size(), entries.size());

  auto term = started();
  ASSERT_TRUE(term);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    SCOPED_TRACE(e.supply + "," + e.drop + "," + e.current + "," + e.tolerance);
    ASSERT_TRUE(
        calculate(*term, e.drop + "\r" + e.supply + "\r" + e.current + "\r" + e.tolerance + "\r"));
    const ResistanceDisplay r = resistance_display(member(answers[i], "standard_ohm"));
    EXPECT_EQ(after_label(term->screen(), 7, "\u03A9"),
              format_number(r.number) + " " + r.letter + "\u03A9");
    EXPECT_EQ(after_label(term->screen(), 8, "ma"),
              format_number(milliamps(member(answers[i], "current_a"))) + " ma");
    term->send("y");
    ASSERT_TRUE(at_first_field(*term));
  }
  term->send("q\r");
  expect_ended_restored(*term, exit_code(0));
}

}  // namespace
}  // namespace lumenohm::testing
