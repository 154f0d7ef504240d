// The real program with broken standard-value tables beside it: it finds its tables
// relative to itself, so a copy of the binary in a scratch directory gets its own tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/entry_form.h"
#include "calc/tolerance_series.h"
#include "tests/support/fakes/temp_dir.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

namespace fs = std::filesystem;

// Every table file the program ships.
const std::vector<std::string>& tables() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const ToleranceSeries* row : table_rows()) n.emplace_back(row->file_name);
    return n;
  }();
  return names;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void put_record(std::string& bytes, int n, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i)
    bytes[static_cast<std::size_t>((n - 1) * 8 + i)] = static_cast<char>(bits >> (8 * i) & 0xFF);
}

void first_record(const fs::path& table, double value) {
  std::string bytes = read_bytes(table);
  put_record(bytes, 1, value);
  write_bytes(table, bytes);
}

// A scratch install: <dir>/lumenohm and <dir>/share/lumenohm/LUMOHM/ with good tables.
class ScratchInstall {
 public:
  ScratchInstall() {
    fs::create_directories(table_dir());
    fs::copy_file(LUMENOHM_BINARY, binary());
    for (const std::string& t : tables())
      fs::copy_file(fs::path(LUMENOHM_DATA_DIR) / "LUMOHM" / t, table(t));
  }

  std::string binary() const { return (dir_.path() / "lumenohm").string(); }
  fs::path table_dir() const { return dir_.path() / "share" / "lumenohm" / "LUMOHM"; }
  fs::path table(const std::string& name) const { return table_dir() / name; }

 private:
  ScratchDir dir_{"lumenohm-faults"};
};

struct Breakage {
  const char* name;
  void (*apply)(const fs::path& table);
  const char* reason;  // in the message
};

const Breakage kBreakages[] = {
    {"Missing", [](const fs::path& t) { fs::remove(t); }, "is missing"},
    {"Empty", [](const fs::path& t) { write_bytes(t, ""); }, "is empty"},
    {"TwelveBytes", [](const fs::path& t) { write_bytes(t, read_bytes(t).substr(0, 12)); },
     "(12 bytes)"},
    {"Descending",
     [](const fs::path& t) {
       std::string bytes = read_bytes(t);
       std::swap_ranges(bytes.begin() + 8, bytes.begin() + 16, bytes.begin() + 16);
       write_bytes(t, bytes);
     },
     "not in ascending order at record 3"},
    {"NanRecord",
     [](const fs::path& t) {
       std::string bytes = read_bytes(t);
       put_record(bytes, 4, std::numeric_limits<double>::quiet_NaN());
       write_bytes(t, bytes);
     },
     "record 4"},
    // Values no resistor has, at the start where the order cannot tell: the nearest value
    // to a tiny resistance would be shown as "R 0".
    {"ZeroFirst", [](const fs::path& t) { first_record(t, 0.0); }, "in record 1 (0)"},
    {"MinusZeroFirst", [](const fs::path& t) { first_record(t, -0.0); }, "in record 1 (-0)"},
    {"DenormalFirst",
     [](const fs::path& t) { first_record(t, std::numeric_limits<double>::denorm_min()); },
     "in record 1"},
    {"SingleDenormalFirst", [](const fs::path& t) { first_record(t, 1e-40); }, "in record 1"},
    {"NegativeFirst", [](const fs::path& t) { first_record(t, -10.0); }, "in record 1 (-10)"},
    {"Directory",
     [](const fs::path& t) {
       fs::remove(t);
       fs::create_directory(t);
     },
     "not a regular file"},
    // Whole records, ascending, but ending at 27 ohms (10 %) or below: a lookup past the end
    // would give the last value for a resistance far above it.
    {"CutShort", [](const fs::path& t) { write_bytes(t, read_bytes(t).substr(0, 240)); },
     "stops short"},
    // Sparse: refused by its size, before anything is read.
    {"Huge", [](const fs::path& t) { fs::resize_file(t, std::uintmax_t{100} << 30); },
     "is too large"},
    // Opening a FIFO for reading would wait for a writer for ever.
    {"Fifo",
     [](const fs::path& t) {
       fs::remove(t);
       ::mkfifo(t.c_str(), 0600);
     },
     "not a regular file"},
};

using TableCase = std::tuple<int, int>;  // breakage, table

class BrokenTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(BrokenTable, IsNamedOnOneLineAndTheTerminalIsLeftAlone) {
  const Breakage& breakage = kBreakages[std::get<0>(GetParam())];
  const std::string& table = tables()[static_cast<std::size_t>(std::get<1>(GetParam()))];
  ScratchInstall install;
  breakage.apply(install.table(table));
  const std::string dos_name = std::string("C:\\LUMOHM\\") + table;

  const PlainRun plain = run_without_terminal(install.binary(), true, kWaitMs);
  ASSERT_TRUE(WIFEXITED(plain.status)) << "wait status " << plain.status;
  EXPECT_NE(WEXITSTATUS(plain.status), 0);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(std::count(plain.err.begin(), plain.err.end(), '\n'), 1) << plain.err;
  EXPECT_TRUE(plain.err.ends_with("\n")) << plain.err;
  EXPECT_TRUE(plain.err.starts_with("lumenohm: ")) << plain.err;
  EXPECT_NE(plain.err.find(dos_name), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find(install.table(table).string()), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find(breakage.reason), std::string::npos) << plain.err;

  // On a terminal: the same, and the terminal never taken.
  PtyTerminal term(install.binary());
  ASSERT_TRUE(term.wait_exit(kWaitMs)) << "still running";
  // Read before the restore check writes its probe onto the screen.
  EXPECT_TRUE(screen_has_words(term.screen(), "lumenohm: the standard-value table " + dos_name))
      << screen_words(term.screen());
  EXPECT_EQ(term.output().find("\x1b[?1049h"), std::string::npos);
  expect_ended_restored(term, exit_failure());
}

INSTANTIATE_TEST_SUITE_P(
    Program, BrokenTable,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kBreakages))),
                       ::testing::Range(0, static_cast<int>(tables().size()))),
    [](const ::testing::TestParamInfo<TableCase>& p) {
      const std::string& table = tables()[static_cast<std::size_t>(std::get<1>(p.param))];
      return kBreakages[std::get<0>(p.param)].name + std::string("_") +
             table.substr(0, table.find('.'));
    });

const Breakage& breakage_named(std::string_view name) {
  for (const Breakage& b : kBreakages) {
    if (b.name == name) return b;
  }
  throw std::logic_error("no breakage " + std::string(name));
}

// A table that breaks while the program runs: the lookup reads it afresh each time.
struct LateCase {
  const char* table;
  const char* keys;      // from the first field: the tolerance picks the table
  const char* breakage;  // its name in kBreakages
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.table; }

class TableBrokenWhileRunning : public ::testing::TestWithParam<LateCase> {};

TEST_P(TableBrokenWhileRunning, EndsWithTheTerminalRestoredAndTheTableNamed) {
  const LateCase& c = GetParam();
  const Breakage& breakage = breakage_named(c.breakage);
  ScratchInstall install;
  auto term = start_program(kResultRows, 80, install.binary());
  ASSERT_TRUE(term);
  term->send("\r");
  ASSERT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs));
  breakage.apply(install.table(c.table));
  term->send(c.keys);
  ASSERT_TRUE(term->wait_exit(kWaitMs)) << "still running: " << screen_words(term->screen());
  expect_ended_restored(*term, exit_code(1));
  const std::string words = screen_words(term->screen());
  EXPECT_NE(words.find(std::string("C:\\LUMOHM\\") + c.table), std::string::npos) << words;
  EXPECT_NE(words.find(breakage.reason), std::string::npos) << words;
}

INSTANTIATE_TEST_SUITE_P(Program, TableBrokenWhileRunning,
                         ::testing::Values(LateCase{"10RESARY.DAT", "\r12\r\r\r", "Missing"},
                                           LateCase{"5RESARY.DAT", "\r12\r\r5\r", "TwelveBytes"},
                                           LateCase{"1RESARY.DAT", "\r12\r\r1\r", "NanRecord"},
                                           // 12 V needs 600 ohms; the table now ends at 27.
                                           LateCase{"10RESARY.DAT", "\r12\r\r\r", "CutShort"}),
                         [](const ::testing::TestParamInfo<LateCase>& p) {
                           const std::string table = p.param.table;
                           return std::string(p.param.breakage) + "_" +
                                  table.substr(0, table.find('.'));
                         });

}  // namespace
}  // namespace lumenohm::testing
