#include "calc/table_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "calc/table_record.h"
#include "pc/program_exit.h"

namespace lumenohm {

std::string value_text(double value, int digits) {
  std::ostringstream text;
  text.precision(digits);
  text << value;
  return text.str();
}

StandardValueTable::StandardValueTable(std::string_view dos_name) : dos_name_(dos_name) {
  if (!file_.open(dos_name, kRecordLength)) fail(file_.error());
  // Zero would pass the whole-record test below, so it needs its own.
  if (file_.size() == 0) fail("is empty");
  // Before anything is read: a sparse file may claim any size.
  if (file_.size() > std::uintmax_t{kMaxTableRecords} * kRecordLength) {
    fail("is too large (" + std::to_string(file_.size()) + " bytes; a table holds at most " +
         std::to_string(kMaxTableRecords) + " records)");
  }
  if (file_.size() % kRecordLength != 0) {
    fail("is not a whole number of 8-byte records (" + std::to_string(file_.size()) + " bytes)");
  }
}

std::optional<double> StandardValueTable::read(long n) {
  unsigned char bytes[kRecordLength];
  if (!read_records(n, 1, bytes)) return std::nullopt;
  return checked(n, bytes);
}

std::vector<double> StandardValueTable::read_all() {
  const auto records = static_cast<long>(file_.size() / kRecordLength);
  std::vector<unsigned char> bytes(file_.size());
  if (!read_records(1, records, bytes.data())) fail("changed while it was read");
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(records));
  for (long n = 1; n <= records; ++n)
    values.push_back(checked(n, &bytes[static_cast<std::size_t>(n - 1) * kRecordLength]));
  return values;
}

void StandardValueTable::fail(const std::string& how) const {
  std::string message = "the standard-value table " + std::string(dos_name_) + " (" +
                        file_.path().string() + ") " + how;
  // One line whatever the host path holds.
  for (char& c : message) {
    // The cast keeps bytes from 0x80 up, negative in a signed char, from being replaced.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  throw FatalError(message);
}

bool StandardValueTable::read_records(long n, long count, unsigned char* bytes) {
  switch (file_.read(n, bytes, count)) {
    case RecordFile::Read::kEnd: return false;
    // fail does not return, so this case cannot run on into the next.
    case RecordFile::Read::kError: fail(file_.error());
    case RecordFile::Read::kRecord: break;
  }
  return true;
}

// The value of record n; it must be finite as a single and follow the previous record.
double StandardValueTable::checked(long n, const unsigned char* bytes) {
  const double value = decode_record(bytes);
  // The lookup stores values as singles: one beyond their range would show as infinity.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    fail("holds a value that is not a finite single-precision number in record " +
         std::to_string(n));
  }
  // No resistor is 0, negative or too small for a normal single: the nearest value to a
  // tiny resistance would be shown as 0 ohms. The order cannot catch it in record 1.
  if (!(value >= std::numeric_limits<float>::min())) {
    fail("holds a value that is not a positive, normal single-precision number in record " +
         std::to_string(n) + " (" + value_text(value, kDoubleDigits) + ")");
  }
  if (n == previous_ + 1 && previous_ > 0 && !(value > previous_value_)) {
    fail("is not in ascending order at record " + std::to_string(n) + " (" +
         value_text(value, kDoubleDigits) + " after " + value_text(previous_value_, kDoubleDigits) +
         ")");
  }
  previous_ = n;
  previous_value_ = value;
  return value;
}

}  // namespace lumenohm
