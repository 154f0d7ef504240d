/*
 * Checks the table generator at three levels: the bytes of a record, the files the build has
 * already written, and what write_tables does to a scratch directory. The build's tables are read
 * back through StandardValueTable, so encoder and reader are tested against each other. The
 * build's data directory must be filled before that test runs.
 */
#include "tools/standard_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

#include "calc/standard_value.h"
#include "calc/table_file.h"
#include "calc/tolerance_series.h"
#include "host/dos_file.h"
#include "tests/support/fakes/temp_dir.h"

namespace lumenohm::series {
namespace {

// 1.0 is 0x3ff0000000000000 and 0.1 is 0x3fb999999999999a; each takes eight bytes, lowest first.
TEST(StandardTables, EncodesLittleEndianDoubles) {
  const std::vector<double> values = {1.0, 0.1};
  const std::vector<unsigned char> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
                                               0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f};
  EXPECT_EQ(encode_table(values), expected);
}

// What the build wrote, read as the program reads it: every table, with the standard
// values each series must hold and no stale file beside them.
TEST(StandardTables, TheBuildWroteEveryTableWithItsStandardValues) {
  set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  EXPECT_NO_THROW(check_standard_value_tables());
  // Each count is the values per decade times the nine decades from 0.1 to 1e8, plus one for 1e8
  // itself: 12 * 9 + 1 = 109, 24 * 9 + 1 = 217, 96 * 9 + 1 = 865.
  const struct {
    int percent;
    std::size_t count;
    std::vector<double> some;
    std::vector<double> none;  // values of a finer series only
  } cases[] = {
      {10, 109, {0.1, 4.7, 68, 680, 2.2e6, 1e8}, {5.1, 91, 1.02e3}},
      {5, 217, {0.1, 5.1, 91, 680, 2.2e6, 1e8}, {1.02e3, 4.75}},
      {1, 865, {0.1, 1.02, 4.75, 97.6, 1e3, 9.76e7, 1e8}, {4.7, 68}},
  };
  std::set<std::string> expected_files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    const ToleranceSeries* row = table_row(c.percent);
    ASSERT_NE(row, nullptr);
    expected_files.insert(std::string(row->file_name));
    StandardValueTable table(dos_table_name(*row));
    const std::vector<double> values = table.read_all();
    EXPECT_EQ(values.size(), c.count);
    // The search needs ascending values and matches doubles exactly, so a value wrong in its last
    // bit fails.
    for (double v : c.some) EXPECT_TRUE(std::ranges::binary_search(values, v)) << v;
    for (double v : c.none) EXPECT_FALSE(std::ranges::binary_search(values, v)) << v;
  }
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(LUMENOHM_BUILD_DATA_DIR) / "LUMOHM"))
    files.insert(entry.path().filename().string());
  // Comparing whole sets catches a missing table as well as an extra file of whatever extension.
  EXPECT_EQ(files, expected_files);
  set_data_directory({});
}

TEST(StandardTables, WritingRemovesAStaleTable) {
  testing::ScratchDir dir;
  std::ofstream(dir.path() / "STALE.DAT") << "stale";
  std::ofstream(dir.path() / "README") << "kept";
  const auto written = write_tables(dir.path());
  EXPECT_EQ(written.size(), table_rows().size());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "STALE.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "README"));
  for (const auto& path : written) EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

// The build runs the generator every time: a table that is right is left as it is, one
// that is not is written again.
TEST(StandardTables, WritingLeavesARightTableAlone) {
  testing::ScratchDir dir;
  const auto written = write_tables(dir.path());
  ASSERT_GE(written.size(), 2u);
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& path : written) std::filesystem::last_write_time(path, long_ago);
  std::ofstream(written[1], std::ios::binary | std::ios::trunc) << "broken";
  // Spoiling the file renewed its time, so it is set back again; otherwise the inequality below
  // would hold without a rewrite.
  std::filesystem::last_write_time(written[1], long_ago);
  write_tables(dir.path());
  EXPECT_EQ(std::filesystem::last_write_time(written[0]), long_ago);
  EXPECT_NE(std::filesystem::last_write_time(written[1]), long_ago);
  // The spoilt file held six bytes, so a size above eight shows that more than one record was
  // written.
  EXPECT_GT(std::filesystem::file_size(written[1]), 8u);
}

}  // namespace
}  // namespace lumenohm::series
