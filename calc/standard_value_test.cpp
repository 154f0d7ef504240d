#include "calc/standard_value.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/table_fixture.h"

namespace lumenohm {
namespace {

using testing::TableFixtureDir;

constexpr float kMaxSingle = std::numeric_limits<float>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A table that spans every series: the start-up check takes it.
const std::vector<double> kSpanning = {0.1, 0.12, 100, 120, 1e8};

float lookup(int series, float exact) {
  cycle_state() = CycleState{};
  cycle_state().exact_resistance = exact;
  select_standard_value(series);
  return cycle_state().chosen_resistance;
}

std::size_t open_descriptors() {
  auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(entries, {}));
}

// The message of the FatalError that run throws; "" when it throws none.
std::string fatal_message(const std::function<void()>& run) {
  try {
    run();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "";
}

std::string table_named(const TableFixtureDir& dir, const std::string& file) {
  return "the standard-value table C:\\LUMOHM\\" + file + " (" + dir.path(file).string() + ") ";
}

TEST(NearestStandardValue, ChoosesAsTheLookupDoes) {
  // A value a little above the single 4.7f that still rounds to it: as a single it is
  // equal, so it is chosen, never a neighbour.
  const double above_4_7 = std::nextafter(static_cast<double>(4.7f), 10.0);
  ASSERT_EQ(static_cast<float>(above_4_7), 4.7f);
  const std::vector<double> e12 = {100, 120, 150};
  const struct {
    const char* what;
    std::vector<double> table;
    float exact;
    std::optional<float> chosen;
  } cases[] = {
      {"equal to a value", e12, 120, 120},
      {"half-way: the lower", e12, 110, 100},
      {"nearer the upper", e12, 111, 120},
      {"nearer the lower", e12, 109, 100},
      {"the first value", e12, 100, 100},
      {"just below the last", e12, 149.9f, 150},
      {"equal to the last", e12, 150, 150},
      {"below the table", e12, 50, 100},
      {"zero", e12, 0, 100},
      {"far below", e12, -kMaxSingle, 100},
      {"a double above the single", {4.3, above_4_7, 5.1}, 4.7f, 4.7f},
      {"the same, last", {4.3, above_4_7}, 4.7f, 4.7f},
      {"one value", {100}, 100, 100},
      // Above the last value the table has nothing near: its last value would be far too
      // small a resistor.
      {"just above the last", e12, 150.00002f, std::nullopt},
      {"far above the last", e12, 1000, std::nullopt},
      {"the largest single", e12, kMaxSingle, std::nullopt},
      {"no values", {}, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearest_standard_value(c.table, c.exact), c.chosen) << c.what;
  }
}

TEST(SelectStandardValue, UsesTheTableOfTheSeries) {
  TableFixtureDir dir;
  dir.write("1RESARY.DAT", {101, 1e6});
  dir.write("5RESARY.DAT", {105, 1e6});
  dir.write("10RESARY.DAT", {110, 1e6});
  EXPECT_EQ(lookup(1, 200), 101);
  EXPECT_EQ(lookup(5, 200), 105);
  EXPECT_EQ(lookup(10, 200), 110);
  EXPECT_THROW(lookup(7, 200), FatalError);
}

// Record by record, as far as the choice needs: what lies beyond is never read.
TEST(SelectStandardValue, ReadsNoFurtherThanTheFirstValueAbove) {
  TableFixtureDir dir;
  dir.write("10RESARY.DAT", {100, 120, 150, 90});
  EXPECT_EQ(lookup(10, 110), 100);
  EXPECT_NE(fatal_message([] { lookup(10, 200); }).find("not in ascending order at record 4"),
            std::string::npos);
}

TEST(SelectStandardValue, RefusesAResistanceBeyondTheTable) {
  TableFixtureDir dir;
  dir.write("10RESARY.DAT", {100, 120, 150});
  EXPECT_EQ(fatal_message([] { lookup(10, 1000); }),
            table_named(dir, "10RESARY.DAT") + "stops short of 1000 ohms: its last value is 150");
}

TEST(SelectStandardValue, ClosesTheFile) {
  TableFixtureDir dir;
  dir.write("10RESARY.DAT", {100, 120});
  const std::size_t before = open_descriptors();
  lookup(10, 110);
  EXPECT_EQ(open_descriptors(), before);
  dir.write("10RESARY.DAT", {120, 100});
  EXPECT_THROW(lookup(10, 1000), FatalError);
  EXPECT_EQ(open_descriptors(), before) << "after a broken table";
}

// Each kind of broken table: the lookup and the start-up check both refuse it with a
// message naming the DOS name, the host path and what is wrong.
struct BrokenTable {
  const char* what;
  std::string bytes;  // the file's content; "missing" and "directory" are made specially
  const char* message;
};

std::string record(double value) {
  std::string bytes;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(bits >> (8 * i) & 0xff);
  return bytes;
}

std::vector<BrokenTable> broken_tables() {
  return {
      {"missing", "", "is missing"},
      {"directory", "", "is not a regular file"},
      {"empty", "", "is empty"},
      {"12 bytes", record(100) + "abcd", "is not a whole number of 8-byte records (12 bytes)"},
      {"descending", record(120) + record(100), "is not in ascending order at record 2"},
      {"repeated", record(100) + record(100), "is not in ascending order at record 2"},
      {"NaN", record(100) + record(std::nan("")), "not a finite single-precision number"},
      {"infinity", record(kInf), "not a finite single-precision number in record 1"},
      {"beyond single", record(100) + record(1e300), "not a finite single-precision number"},
      // Sparse, far beyond any table: refused by its size, never read into memory.
      {"huge", "", "is too large (107374182400 bytes"},
  };
}

void make_broken(const TableFixtureDir& dir, const BrokenTable& broken, const char* file) {
  const std::string what = broken.what;
  std::filesystem::remove(dir.path(file));
  if (what == "directory") {
    std::filesystem::create_directory(dir.path(file));
  } else if (what == "huge") {
    dir.write(file, kSpanning);
    std::filesystem::resize_file(dir.path(file), std::uintmax_t{100} << 30);
  } else if (what != "missing") {
    dir.write_bytes(file, broken.bytes);
  }
}

TEST(SelectStandardValue, RefusesBrokenTables) {
  for (const auto& broken : broken_tables()) {
    SCOPED_TRACE(broken.what);
    TableFixtureDir dir;
    make_broken(dir, broken, "10RESARY.DAT");
    const std::string text = fatal_message([] { lookup(10, 1000); });
    EXPECT_TRUE(text.starts_with(table_named(dir, "10RESARY.DAT"))) << text;
    EXPECT_NE(text.find(broken.message), std::string::npos) << text;
  }
}

TEST(CheckStandardValueTables, AcceptsGoodTables) {
  TableFixtureDir dir;
  dir.write_all(kSpanning);
  EXPECT_NO_THROW(check_standard_value_tables());
  dir.write_all({0.01, 0.1, 1e8, 1e9});  // wider than the series
  EXPECT_NO_THROW(check_standard_value_tables());
}

// A table cut short (whole records, ascending) would give its last value for any
// resistance above it; one that starts late, its first value for any below.
TEST(CheckStandardValueTables, RefusesATableThatStopsShortOfItsSeries) {
  const struct {
    std::vector<double> values;
    const char* message;
  } cases[] = {
      {{0.1, 0.12, 10, 27},
       "stops short of its series: it runs from 0.1 to 27 ohms, "
       "the series from 0.1 to 100000000"},
      {{1, 10, 1e8}, "stops short of its series: it runs from 1 to 100000000 ohms"},
      {{0.1, 99999999}, "to 99999999 ohms"},
  };
  for (const auto& c : cases) {
    TableFixtureDir dir;
    dir.write_all(kSpanning);
    dir.write("5RESARY.DAT", c.values);
    const std::string text = fatal_message(check_standard_value_tables);
    EXPECT_TRUE(text.starts_with(table_named(dir, "5RESARY.DAT"))) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

TEST(CheckStandardValueTables, NamesTheBrokenTable) {
  for (const ToleranceSeries* row : table_rows()) {
    const std::string file(row->file_name);
    for (const auto& broken : broken_tables()) {
      TableFixtureDir dir;
      dir.write_all(kSpanning);
      make_broken(dir, broken, file.c_str());
      SCOPED_TRACE(std::string(file) + ": " + broken.what);
      const std::string text = fatal_message(check_standard_value_tables);
      EXPECT_TRUE(text.starts_with(table_named(dir, file))) << text;
      EXPECT_NE(text.find(broken.message), std::string::npos) << text;
    }
  }
}

TEST(CheckStandardValueTables, NamesAnUnreadableTable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  TableFixtureDir dir;
  dir.write_all(kSpanning);
  std::filesystem::permissions(dir.path("5RESARY.DAT"), std::filesystem::perms::none);
  EXPECT_EQ(fatal_message(check_standard_value_tables),
            table_named(dir, "5RESARY.DAT") + "cannot be opened: Permission denied");
}

}  // namespace
}  // namespace lumenohm
