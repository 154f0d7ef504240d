#include "calc/standard_value.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cycle/cycle_state.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"

namespace lumenohm {

namespace {

constexpr int kRecordLength = 8;
// The largest shipped table holds 865 values; a file far beyond that is no table, and is
// refused by its size before anything is read (a sparse file may claim any size).
constexpr long kMaxRecords = 4096;

// As precise as the value: 17 digits tell a double, 9 a single.
std::string number(double value, int digits) {
  std::ostringstream text;
  text.precision(digits);
  text << value;
  return text.str();
}

// One table file, its records checked as they are read, so that a broken file ends the
// program with a message instead of a made-up value or a scan past the end.
class TableReader {
 public:
  explicit TableReader(std::string_view dos_name) : dos_name_(dos_name) {
    if (!file_.open(dos_name, kRecordLength)) fail(file_.error());
    if (file_.size() == 0) fail("is empty");
    if (file_.size() > std::uintmax_t{kMaxRecords} * kRecordLength) {
      fail("is too large (" + std::to_string(file_.size()) + " bytes; a table holds at most " +
           std::to_string(kMaxRecords) + " records)");
    }
    if (file_.size() % kRecordLength != 0) {
      fail("is not a whole number of 8-byte records (" + std::to_string(file_.size()) +
           " bytes)");
    }
  }

  long records() const { return static_cast<long>(file_.size() / kRecordLength); }

  // Record n into value; false past the end. Records read in order must ascend.
  bool read(long n, double& value) {
    unsigned char bytes[kRecordLength];
    if (!read_records(n, 1, bytes)) return false;
    value = checked(n, bytes);
    return true;
  }

  // Every record at once: what a check of the whole table needs, in one read.
  std::vector<double> read_all() {
    std::vector<unsigned char> bytes(file_.size());
    if (!read_records(1, records(), bytes.data())) fail("changed while it was read");
    std::vector<double> values;
    for (long n = 1; n <= records(); ++n)
      values.push_back(checked(n, &bytes[static_cast<std::size_t>(n - 1) * kRecordLength]));
    return values;
  }

  [[noreturn]] void fail(const std::string& how) const {
    std::string message = "the standard-value table " + std::string(dos_name_) + " (" +
                          file_.path().string() + ") " + how;
    // One line whatever the host path holds.
    for (char& c : message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    throw FatalError(message);
  }

 private:
  bool read_records(long n, long count, unsigned char* bytes) {
    switch (file_.read(n, bytes, count)) {
      case RecordFile::Read::kEnd: return false;
      case RecordFile::Read::kError: fail(file_.error());
      case RecordFile::Read::kRecord: break;
    }
    return true;
  }

  // The value of record n; it must be finite as a single and follow the previous record.
  double checked(long n, const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = kRecordLength - 1; i >= 0; --i) bits = bits << 8 | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // The lookup stores values as singles: one beyond their range would show as infinity.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
      fail("holds a value that is not a finite single-precision number in record " +
           std::to_string(n));
    }
    if (n == previous_ + 1 && previous_ > 0 && !(value > previous_value_)) {
      fail("is not in ascending order at record " + std::to_string(n) + " (" +
           number(value, 17) + " after " + number(previous_value_, 17) + ")");
    }
    previous_ = n;
    previous_value_ = value;
    return value;
  }


  std::string_view dos_name_;
  RecordFile file_;
  long previous_ = 0;
  double previous_value_ = 0;
};

}  // namespace

bool within_standard_values(float ohms) { return ohms <= static_cast<float>(kSeriesLastValue); }

std::string_view standard_value_table(int series) {
  switch (series) {
    case 1: return kTable1Percent;
    case 5: return kTable5Percent;
    case 10: return kTable10Percent;
    default: throw FatalError("no standard-value table for series " + std::to_string(series));
  }
}

void select_standard_value(int series) {
  const std::string_view name = standard_value_table(series);
  if (series == 1 || series == 5) clear_screen();
  TableReader table(name);
  CycleState& state = cycle_state();
  const float exact = state.exact_resistance;

  float upper = 0;
  long record = 1;
  long last_read = 0;
  double value = 0;
  double last_value = 0;
  // Forward scan until a record, as a single, exceeds exact (the double is compared with
  // the single first, as the record is read). It also ends at the end of the file.
  while (table.read(record, value)) {
    if (value > exact) upper = static_cast<float>(value);
    last_read = record;
    last_value = value;
    ++record;
    if (upper > exact) break;
  }
  if (!(upper > exact)) {
    // No value exceeds exact. Equal to the last, that is the answer; above it, the table
    // holds nothing near (the form keeps such a resistance away from a table that spans
    // its series: this one has changed since the start).
    if (exact > static_cast<float>(last_value)) {
      table.fail("stops short of " + number(exact, 9) + " ohms: its last value is " +
                 number(static_cast<float>(last_value), 9));
    }
    state.chosen_resistance = static_cast<float>(last_value);
    return;
  }
  if (last_read == 1) {
    // Below the first value there is no record before it: the first value is the nearest.
    state.chosen_resistance = upper;
    return;
  }
  const float upper_distance = upper - exact;
  double lower_value = 0;
  if (!table.read(last_read - 1, lower_value)) table.fail("changed while it was read");
  const auto lower = static_cast<float>(lower_value);
  const float lower_distance = exact - lower;
  state.chosen_resistance = upper_distance < lower_distance ? upper : lower;
}

void check_standard_value_tables() {
  for (std::string_view name : {kTable1Percent, kTable5Percent, kTable10Percent}) {
    TableReader table(name);
    const std::vector<double> values = table.read_all();
    if (values.front() > kSeriesFirstValue || values.back() < kSeriesLastValue) {
      table.fail("stops short of its series: it runs from " +
                 number(values.front(), 9) + " to " +
                 number(values.back(), 9) + " ohms, the series from " +
                 number(kSeriesFirstValue, 9) + " to " +
                 number(kSeriesLastValue, 9));
    }
  }
}

}  // namespace lumenohm
