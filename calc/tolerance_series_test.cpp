#include "calc/tolerance_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace lumenohm {
namespace {

// What each row must be by the standard and the file naming, whatever its values: a
// tolerance finds its own row, the percent looked up is the tolerance, the E-series is the
// one IEC 60063 gives that tolerance, and the file is named by the percent.
TEST(ToleranceSeries, EveryRowIsWhatItsToleranceMakesIt) {
  // E192's tolerances are below 1 %: no whole percent names them.
  const std::map<std::string_view, int> iec_tolerance = {
      {"E6", 20}, {"E12", 10}, {"E24", 5}, {"E48", 2}, {"E96", 1}};
  for (const ToleranceSeries& row : kToleranceSeries) {
    SCOPED_TRACE(row.file_name);
    ASSERT_TRUE(iec_tolerance.contains(row.e_series.name));
    EXPECT_EQ(row.table_percent, iec_tolerance.at(row.e_series.name));
    EXPECT_EQ(row.file_name, std::to_string(row.table_percent) + "RESARY.DAT");
    if (row.tolerance) {
      EXPECT_EQ(&series_for_tolerance(*row.tolerance), &row);
      EXPECT_EQ(row.table_percent, *row.tolerance);
    }
  }
}

// One row takes every tolerance the others do not, by exact equality, and it is the last.
TEST(ToleranceSeries, AnyOtherToleranceTakesTheLastRow) {
  const ToleranceSeries& other = kToleranceSeries.back();
  EXPECT_FALSE(other.tolerance.has_value());
  EXPECT_EQ(std::ranges::count_if(kToleranceSeries, [](const auto& r) { return !r.tolerance; }), 1);
  for (float t : {0.0f, 7.0f, -1.0f, 1.0000001f, 4.9999995f, std::nanf("")})
    EXPECT_EQ(&series_for_tolerance(t), &other) << t;
  float smallest = other.default_current;
  for (const ToleranceSeries& row : kToleranceSeries)
    smallest = std::min(smallest, row.default_current);
  EXPECT_EQ(smallest_default_current(), smallest);
  EXPECT_EQ(tolerance_list(), "1, 5 or 10");
}

// A row that shares its table with another must agree with it on all the table is.
TEST(ToleranceSeries, RowsOfOneTableAgree) {
  std::set<std::string_view> files;
  for (const ToleranceSeries* row : table_rows()) {
    EXPECT_TRUE(files.insert(row->file_name).second) << row->file_name;
    EXPECT_EQ(table_row(row->table_percent), row);
  }
  for (const ToleranceSeries& row : kToleranceSeries) {
    const ToleranceSeries* table = table_row(row.table_percent);
    ASSERT_NE(table, nullptr) << row.table_percent;
    EXPECT_EQ(row.file_name, table->file_name);
    EXPECT_EQ(row.e_series.name, table->e_series.name);
    EXPECT_EQ(row.clears_screen, table->clears_screen);
  }
  EXPECT_EQ(table_row(7), nullptr);
  EXPECT_EQ(dos_table_name(*table_row(5)), "C:\\LUMOHM\\5RESARY.DAT");
}

TEST(ESeries, E96FollowsTheGeometricRule) {
  // Every E96 value is 100 * 10^(i/96) rounded to three digits; no exceptions.
  for (std::size_t i = 0; i < kE96.size(); ++i) {
    // For i = 1 the rule gives 102.4, hence 102; for i = 95 it gives 976.3, hence 976.
    EXPECT_EQ(kE96[i], std::lround(100 * std::pow(10.0, static_cast<double>(i) / 96))) << i;
  }
}

TEST(ESeries, E24HasItsIrregularValues) {
  // E24 rounds 10 * 10^(i/24) to two digits, except the historical values below.
  const std::set<int> irregular = {27, 30, 33, 36, 39, 43, 47, 82};
  for (std::size_t i = 0; i < kE24.size(); ++i) {
    const long rule = std::lround(10 * std::pow(10.0, static_cast<double>(i) / 24));
    if (irregular.contains(kE24[i])) {
      // This checks the exception list itself: at i = 10 the rule gives 26, not 27. A listed value
      // that did follow the rule would fail.
      EXPECT_NE(kE24[i], rule) << i;
    } else {
      EXPECT_EQ(kE24[i], rule) << i;
    }
  }
  EXPECT_EQ(std::vector<int>(kE12.begin(), kE12.end()),
            (std::vector<int>{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82}));
}

// The counts are nine decades, -1 to 7, times the values per decade, plus the single top value: 9
// * 12 + 1 = 109 for E12.
TEST(ESeries, TablesSpanTheDecadesWithNearestDoubles) {
  const struct {
    const ESeries& series;
    std::size_t count;
    std::vector<double> some;  // as the compiler reads the decimals: the nearest doubles
  } cases[] = {
      {kE12Series, 9 * 12 + 1, {0.1, 0.12, 0.47, 0.82, 4.7, 470.0, 4700.0, 82000.0, 3.3e6, 8.2e7}},
      {kE24Series, 9 * 24 + 1, {0.11, 0.27, 0.43, 2.7, 3.3, 9.1, 9100.0, 4.3e7, 9.1e7}},
      {kE96Series, 9 * 96 + 1, {0.1, 0.102, 0.475, 0.976, 1.0, 1.02, 4.75, 9.76, 97600.0, 9.76e7}},
  };
  for (const auto& c : cases) {
    const auto values = table_values(c.series);
    // Stops the test on a wrong count, so front and back are not called on an empty vector.
    ASSERT_EQ(values.size(), c.count) << c.series.name;
    EXPECT_EQ(values.front(), 0.1);
    EXPECT_EQ(values.back(), 1e8);
    // greater_equal makes a pair of equal neighbours count as a break in the order too.
    EXPECT_TRUE(std::ranges::adjacent_find(values, std::greater_equal<>()) == values.end())
        << "strictly ascending, " << c.series.name;
    // The search relies on the ascending order just checked.
    for (double v : c.some) EXPECT_TRUE(std::ranges::binary_search(values, v)) << v;
  }
  EXPECT_EQ(largest_common_value(), 1e8);
}

}  // namespace
}  // namespace lumenohm
