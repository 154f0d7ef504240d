// The real program through one typical calculation under valgrind's memcheck: a read of
// memory never written (which a sanitizer build does not see) fails the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fakes/temp_dir.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

// Memcheck makes the program some tens of times slower; the screens still come whole.
constexpr int kSlowWaitMs = 60000;
constexpr int kMemcheckErrors = 99;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Memcheck, TypicalCalculationReadsNoUninitialisedMemory) {
  ScratchDir dir("lumenohm-memcheck");
  const std::filesystem::path log = dir.path() / "memcheck.log";
  SpawnOptions options;
  options.rows = kResultRows;
  options.args = {"--tool=memcheck",
                  "--error-exitcode=" + std::to_string(kMemcheckErrors),
                  "--track-origins=yes",
                  "--leak-check=full",
                  "--log-file=" + log.string(),
                  LUMENOHM_BINARY};
  PtyTerminal term(LUMENOHM_VALGRIND, options);
  VtScreen& vt = term.screen();
  const auto row_has = [&](int row, const char* text) {
    return vt.row_text(row).find(text) != std::string::npos;
  };
  ASSERT_TRUE(
      term.wait_frame([&] { return row_has(25, "Press <ENTER> to continue."); }, kSlowWaitMs))
      << file_text(log);
  term.send("\r");
  ASSERT_TRUE(
      term.wait_frame([&] { return row_has(6, " LED voltage drop(in volts)="); }, kSlowWaitMs));
  // Empty drop, 12 V, empty current, 5 %: the result panel formats every kind of number.
  term.send("\r12\r\r5\r");
  ASSERT_TRUE(term.wait_frame(
      [&] { return row_has(kPromptRow, " Do you wish to do another Y/N "); }, kSlowWaitMs))
      << file_text(log);
  term.send("n");
  const std::optional<int> status = term.wait_exit(kSlowWaitMs);
  ASSERT_TRUE(status) << "still running";
  ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << file_text(log);
}

}  // namespace
}  // namespace lumenohm::testing
