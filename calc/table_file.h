#pragma once
// A standard-value table file, read record by record: headerless 8-byte little-endian
// doubles, ascending. Every defect is a FatalError naming the file, so that a broken table
// ends the program with a message instead of a made-up value or a scan past the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_file.h"

namespace lumenohm {

// A table holds a few hundred values; a file beyond this is refused by its size, unread.
inline constexpr long kMaxTableRecords = 4096;

// A table's value in its messages, to `digits` significant digits: kDoubleDigits tell any
// record apart from its neighbours, kSingleDigits any value the lookup works with.
inline constexpr int kDoubleDigits = 17;
inline constexpr int kSingleDigits = 9;
std::string value_text(double value, int digits);

class StandardValueTable {
 public:
  // Opens the file; FatalError when it is missing, unreadable, no regular file, empty,
  // too large or not a whole number of records.
  explicit StandardValueTable(std::string_view dos_name);

  // Record n (from 1), or nothing past the end. FatalError for a value no single can hold,
  // one that is not positive and normal as a single, and for a record that does not ascend
  // from the one read just before it.
  std::optional<double> read(long n);
  // Every record, in one read.
  std::vector<double> read_all();

  // FatalError: the table's DOS name and host path, then `how`.
  [[noreturn]] void fail(const std::string& how) const;

 private:
  bool read_records(long n, long count, unsigned char* bytes);
  double checked(long n, const unsigned char* bytes);

  std::string dos_name_;
  RecordFile file_;
  long previous_ = 0;
  double previous_value_ = 0;
};

}  // namespace lumenohm
