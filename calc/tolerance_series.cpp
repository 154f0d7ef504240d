/*
 * Answers questions about the rows of kToleranceSeries: which one serves an entered tolerance or a
 * table percent, where its table file lies, and which values its series holds. The row pointers
 * and references handed out point into that array.
 */
#include "calc/tolerance_series.h"

#include <algorithm>

namespace lumenohm {

namespace {

// 10^k for k up to 22 is exact in a double; dividing or multiplying an exact integer by it
// rounds once, to the double nearest the decimal value (4.7 * 1000 or 47 * 0.01 would not
// always: 47 * 0.01 misses the double nearest 0.47).
double decimal(int digits, int exponent) {
  double power = 1;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power *= 10;
  return exponent < 0 ? digits / power : digits * power;
}

}  // namespace

const ToleranceSeries& series_for_tolerance(float tolerance) {
  for (const ToleranceSeries& row : kToleranceSeries) {
    // The first match wins and a row without a tolerance matches everything, so rows placed after
    // it are never reached. The comparison is exact: 5 finds a row of 5, 5.1 does not.
    if (!row.tolerance || *row.tolerance == tolerance) return row;
  }
  return kToleranceSeries.back();
}

const ToleranceSeries* table_row(int percent) {
  for (const ToleranceSeries& row : kToleranceSeries) {
    if (row.table_percent == percent) return &row;
  }
  return nullptr;
}

std::vector<const ToleranceSeries*> table_rows() {
  std::vector<const ToleranceSeries*> rows;
  for (const ToleranceSeries& row : kToleranceSeries) {
    // Rows may share a percent; keeping only the one table_row finds lists each percent once.
    if (table_row(row.table_percent) == &row) rows.push_back(&row);
  }
  return rows;
}

std::string dos_table_name(const ToleranceSeries& row) {
  return "C:\\LUMOHM\\" + std::string(row.file_name);
}

std::string tolerance_list() {
  std::vector<std::string> named;
  for (const ToleranceSeries& row : kToleranceSeries) {
    if (row.tolerance) named.push_back(std::to_string(static_cast<int>(*row.tolerance)));
  }
  std::string list;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) list += i + 1 == named.size() ? " or " : ", ";
    list += named[i];
  }
  return list;
}

std::vector<double> table_values(const ESeries& series) {
  std::vector<double> values;
  // With two digits, 56 in decade 2 gets the exponent 2 - 1 = 1, hence 560. The last decade is
  // excluded here and contributes just its first value, added after the loop.
  for (int decade = kFirstDecade; decade < kLastDecade; ++decade) {
    for (int digits : series.digits)
      values.push_back(decimal(digits, decade - (series.digit_count - 1)));
  }
  values.push_back(decimal(1, kLastDecade));  // the top end, 100 Mohm
  return values;
}

float smallest_default_current() {
  float smallest = kToleranceSeries.front().default_current;
  for (const ToleranceSeries& row : kToleranceSeries)
    smallest = std::min(smallest, row.default_current);
  return smallest;
}

double largest_common_value() {
  double largest = table_values(kToleranceSeries.front().e_series).back();
  // The lowest of the top ends, so a resistance up to it is not above the last value of any
  // series.
  for (const ToleranceSeries* row : table_rows())
    largest = std::min(largest, table_values(row->e_series).back());
  return largest;
}

}  // namespace lumenohm
