#include "tools/standard_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "calc/standard_value.h"
#include "platform/dos_file.h"

namespace lumenohm::series {
namespace {

const Series& series_of(int tolerance) {
  static const std::vector<Series> all = all_series();
  for (const auto& s : all) {
    if (s.tolerance_percent == tolerance) return s;
  }
  throw std::logic_error("no series");
}

TEST(StandardSeries, E96FollowsTheGeometricRule) {
  // Every E96 value is 100 * 10^(i/96) rounded to three digits; no exceptions.
  ASSERT_EQ(kE96.size(), 96u);
  for (std::size_t i = 0; i < kE96.size(); ++i) {
    EXPECT_EQ(kE96[i], std::lround(100 * std::pow(10.0, static_cast<double>(i) / 96))) << i;
  }
}

TEST(StandardSeries, E24HasItsIrregularValues) {
  // E24 rounds 10 * 10^(i/24) to two digits, except the historical values below.
  const std::set<int> irregular = {27, 30, 33, 36, 39, 43, 47, 82};
  ASSERT_EQ(kE24.size(), 24u);
  for (std::size_t i = 0; i < kE24.size(); ++i) {
    const long rule = std::lround(10 * std::pow(10.0, static_cast<double>(i) / 24));
    if (irregular.contains(kE24[i])) {
      EXPECT_NE(kE24[i], rule) << i;
    } else {
      EXPECT_EQ(kE24[i], rule) << i;
    }
  }
}

TEST(StandardSeries, DecadesPerSeries) {
  struct Case {
    int tolerance;
    std::size_t per_decade;
    std::vector<int> some;
  };
  const Case cases[] = {
      {10, 12, {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82}},
      {5, 24, {11, 13, 27, 30, 33, 43, 47, 51, 82, 91}},
      {1, 96, {100, 102, 475, 499, 909, 976}},
  };
  for (const auto& c : cases) {
    const Series& s = series_of(c.tolerance);
    EXPECT_EQ(s.digits.size(), c.per_decade) << c.tolerance;
    EXPECT_TRUE(std::ranges::adjacent_find(s.digits, std::greater_equal<>()) == s.digits.end())
        << "strictly ascending, series " << c.tolerance;
    for (int v : c.some) EXPECT_TRUE(std::ranges::binary_search(s.digits, v)) << v;
  }
  // E12 is every second E24 value.
  const Series& e12 = series_of(10);
  for (std::size_t i = 0; i < e12.digits.size(); ++i) EXPECT_EQ(e12.digits[i], kE24[2 * i]);
}

TEST(StandardSeries, TablesSpanTheDecadesWithNearestDoubles) {
  struct Case {
    int tolerance;
    std::size_t count;
    std::vector<double> some;  // as the compiler reads the decimals: the nearest doubles
  };
  const Case cases[] = {
      {10, 9 * 12 + 1, {0.1, 0.12, 0.47, 0.82, 4.7, 470.0, 4700.0, 82000.0, 3.3e6, 8.2e7}},
      {5, 9 * 24 + 1, {0.11, 0.27, 0.43, 2.7, 3.3, 9.1, 9100.0, 4.3e7, 9.1e7}},
      {1, 9 * 96 + 1, {0.1, 0.102, 0.475, 0.976, 1.0, 1.02, 4.75, 9.76, 97600.0, 9.76e7}},
  };
  for (const auto& c : cases) {
    const auto values = table_values(series_of(c.tolerance));
    ASSERT_EQ(values.size(), c.count) << c.tolerance;
    EXPECT_EQ(values.front(), 0.1);
    EXPECT_EQ(values.back(), 1e8);
    EXPECT_TRUE(std::ranges::adjacent_find(values, std::greater_equal<>()) == values.end())
        << "strictly ascending, series " << c.tolerance;
    for (double v : c.some) EXPECT_TRUE(std::ranges::binary_search(values, v)) << v;
  }
}

TEST(StandardSeries, EncodesLittleEndianDoubles) {
  const std::vector<double> values = {1.0, 0.1};
  const std::vector<unsigned char> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
                                               0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f};
  EXPECT_EQ(encode_table(values), expected);
}

// The files the build wrote, found under their DOS names.
TEST(StandardSeries, BuildWroteTheTables) {
  set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  EXPECT_NO_THROW(check_standard_value_tables());
  for (const auto& s : all_series()) {
    const auto values = table_values(s);
    const auto bytes = encode_table(values);
    RecordFile file;
    ASSERT_TRUE(file.open(standard_value_table(s.tolerance_percent), 8)) << file.error();
    EXPECT_EQ(file.size(), bytes.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      unsigned char record[8];
      ASSERT_EQ(file.read(static_cast<long>(i) + 1, record), RecordFile::Read::kRecord);
      ASSERT_TRUE(std::equal(record, record + 8, bytes.begin() + static_cast<long>(8 * i))) << i;
    }
  }
  set_data_directory({});
}

}  // namespace
}  // namespace lumenohm::series
