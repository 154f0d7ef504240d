/*
 * Turns options or comma-separated input lines into resistor calculations and writes each result
 * as text, JSON or CSV. run() has parse() split the arguments, then hands over to run_one() or
 * run_batch(); both load Tables and pass the entries, still as text, to calculate(), which yields
 * a Calculation or a Refusal. The entries are views into the arguments or the current input line,
 * so that text must outlive their use. Batch rows gather in one buffer, and a single Writer reuses
 * the text of standard values it has already met. Messages go to `err`, which leaves `out` to
 * results.
 */
#include "app/command_line.h"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "calc/entry_checks.h"
#include "calc/resistance.h"
#include "calc/standard_value.h"
#include "calc/table_file.h"
#include "calc/tolerance_series.h"
#include "pc/number_format.h"
#include "pc/program_exit.h"

namespace lumenohm::command_line {

const char* const kUsage =
    "Usage: lumenohm [--window]\n"
    "       lumenohm --supply V [--led V] [--current A] [--tolerance P] [--leds N] [--json]\n"
    "       lumenohm --batch [--json]\n"
    "       lumenohm --help | --version\n";

namespace {

// Upper end of what read_leds() accepts, also quoted in run_one()'s message.
constexpr int kMostLeds = 999;
// Output is written in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;

// parse() and wanted() share these two lists, but a new value option also needs its own assignment
// in parse(). --window, --help and --version are in neither, so wanted() does not count them and
// parse() reports them as unrecognized.
constexpr std::string_view kValueOptions[] = {"supply", "led", "current", "tolerance", "leds"};
// A third flag would need a change in parse() too, which takes a flag other than "json" to be
// "batch".
constexpr std::string_view kFlagOptions[] = {"json", "batch"};

// Returns a view into the same text. The casts keep bytes above 127 from reaching isspace as
// negative numbers, for which it is undefined.
std::string_view trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

// The whole text is a number as the form reads one (blanks anywhere are ignored there):
// sign, digits with at most one point, an E or D exponent with its digits.
bool is_number(std::string_view t) {
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < t.size() && t[i] == ' ') ++i;
  };
  // Counts digits from i on, passing over blanks between them, and leaves i on the first character
  // that is neither: " 1 2 " counts two and ends at the end of the text.
  const auto digits = [&] {
    int count = 0;
    for (;; ++i, ++count) {
      skip_blanks();
      if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return count;
    }
  };
  skip_blanks();
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int count = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    count += digits();
  }
  // One digit on either side of the point is enough, so ".02" and "5." pass while "." and an empty
  // text do not.
  if (count == 0) return false;
  // Once the letter is there the exponent must be complete: "1D2" passes, "1e" is refused rather
  // than read as 1.
  if (i < t.size() && std::strchr("EeDd", t[i])) {
    ++i;
    skip_blanks();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  skip_blanks();
  // Anything left over refuses the whole text, such as the second point in "1.2.3" or the x in
  // "12x".
  return i == t.size();
}

// Upper case, because read_value() upper-cases the text's last character before comparing.
char unit_letter(Unit unit) {
  switch (unit) {
    case Unit::kVolt: return 'V';
    case Unit::kAmpere: return 'A';
    case Unit::kPercent: return '%';
  }
  return '?';
}

// Gives a refusal's text rather than a name: calculate() uses it when read_value() finds no
// number.
const char* unit_name(Unit unit) {
  switch (unit) {
    case Unit::kVolt: return "not a voltage (such as 12 or 12V)";
    case Unit::kAmpere: return "not a current (such as 0.02, 0.02A or 20mA)";
    case Unit::kPercent: return "not a tolerance (1, 5 or 10, or 5%)";
  }
  return "not a number";
}

std::string volts(float v) { return three_digits(v) + " V"; }

// Table values are in ohms, so 1e8 becomes "100 Mohm".
std::string largest_value_text() { return three_digits(largest_common_value() / 1e6) + " Mohm"; }

// Why the form refuses a value, in words for a person. `drop`: the drop in effect, `leds`
// of them, for the supply's refusal.
std::string why(EntryRefusal refusal, Unit unit, float drop, int leds) {
  switch (refusal) {
    case EntryRefusal::kNotPositive:
      return unit == Unit::kVolt ? "a voltage must be a positive value"
                                 : "a current must be a positive value";
    case EntryRefusal::kTooHigh:
      return unit == Unit::kVolt
                 ? "too high for an LED: " + volts(kMaxLedDrop) + " at most"
                 : "too high for an LED: " + three_digits(kMaxLedCurrent) + " A at most";
    // The drop here is the sum over all LEDs: three of 2 V are reported as 6 V.
    case EntryRefusal::kNotAboveDrop:
      return leds == 1 ? "must be greater than the LED voltage drop, " + volts(drop)
                       : "must be greater than the drop of " + std::to_string(leds) + " LEDs, " +
                             volts(drop);
    // For a supply the message names the highest current allowed, since no permitted current entry
    // could bring the resistance lower.
    case EntryRefusal::kNoStandardValue:
      return unit == Unit::kVolt
                 ? "needs a resistor above the largest standard value (" + largest_value_text() +
                       ") even at " + three_digits(kMaxLedCurrent) + " A"
                 : "needs a resistor above the largest standard value (" + largest_value_text() +
                       ")";
  }
  return "refused";
}

// Without a format, to_chars writes the shortest text that reads back as the same number. For a
// double that is at most 24 characters, so the buffer cannot run out.
void append_number(std::string& out, double value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}
// A single in the fewest digits that give it back: 1.8, not 1.7999999523.
void append_number(std::string& out, float value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

struct Parsed {
  Entries entries;
  // Kept as text because run_one() checks it: a bad count is a refused value with status 1, not a
  // usage error with status 2.
  std::optional<std::string_view> leds;
  bool json = false, batch = false;
  bool any_value = false;
};

// Splits "--name=value" and "--name value"; the usage error's text when the line is wrong.
std::variant<Parsed, std::string> parse(std::span<const std::string_view> args) {
  Parsed p;
  // Tracked apart from the text, so "--supply=" counts as given and its empty value is left for
  // calculate() to judge.
  bool have_supply = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--")) return "unrecognized argument '" + std::string(arg) + "'";
    std::string_view name = arg.substr(2);
    std::optional<std::string_view> value;
    // Only the first "=" divides the argument; a later one stays in the value.
    if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (std::find(std::begin(kFlagOptions), std::end(kFlagOptions), name) !=
        std::end(kFlagOptions)) {
      if (value) return "option '--" + std::string(name) + "' takes no value";
      (name == "json" ? p.json : p.batch) = true;
      continue;
    }
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
        std::end(kValueOptions))
      return "unrecognized argument '" + std::string(arg) + "'";
    if (!value) {
      if (i + 1 >= args.size()) return "option '--" + std::string(name) + "' needs a value";
      // The next argument is taken whatever it looks like, so "--led -1" reaches calculate() as a
      // negative number instead of failing here as an option.
      value = args[++i];
    }
    p.any_value = true;
    // A repeated option overwrites the earlier value. The comma puts both assignments under the
    // one if.
    if (name == "supply") p.entries.supply = *value, have_supply = true;
    if (name == "led") p.entries.led = *value;
    if (name == "current") p.entries.current = *value;
    if (name == "tolerance") p.entries.tolerance = *value;
    if (name == "leds") p.leds = *value;
  }
  // Tested after the loop, because --batch may stand before or after the options it excludes.
  if (p.batch && p.any_value)
    return "--batch reads every value from standard input: it takes only --json";
  if (!p.batch && !have_supply) return "a calculation needs --supply";
  return p;
}

std::optional<int> read_leds(std::string_view text) {
  text = trimmed(text);
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars takes no plus sign and stops at the first character that is no digit, so the end
  // must be compared too. "3" gives 3; "+3", "3.5", "0" and "1000" give nothing, nor does a number
  // too large for an int.
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMostLeds)
    return std::nullopt;
  return n;
}

// Empties the buffer even when the write fails; the stream's error flag keeps the failure for
// finish_output().
bool flush(std::string& buffer, std::FILE* out) {
  const bool ok = std::fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
  buffer.clear();
  return ok;
}

// A failed write is an error, not a success (a full disk, a closed descriptor).
int finish_output(std::FILE* out, std::FILE* err, int status) {
  // stdio may hold output back, so a failure can first show at fflush; ferror reports one left by
  // an earlier fwrite.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "lumenohm: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

// The fields of one input line, cut at "#"; none for a line of nothing but a comment.
// More than four fields give a fifth, which is refused.
int split_fields(std::string_view line, std::string_view (&fields)[5]) {
  // Cutting before splitting means commas inside a comment add no fields.
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  if (trimmed(line).empty()) return 0;
  int count = 0;
  for (;;) {
    const std::size_t comma = line.find(',');
    // With no comma left, substr takes the rest as the last field. "1,,," gives "1" and three
    // empty fields; a fourth comma makes a fifth field even if nothing follows it.
    fields[count++] = line.substr(0, comma);
    if (comma == std::string_view::npos || count == 5) break;
    line.remove_prefix(comma + 1);
  }
  return count;
}

int run_batch(bool json, std::FILE* in, std::FILE* out, std::FILE* err) {
  // Built before any output, so a broken table throws to run() without a header having been
  // written.
  const Tables tables;
  Writer writer;
  int status = 0;
  std::string buffer;
  // The extra room is for the row that carries the buffer past the threshold, so that it seldom
  // has to grow.
  buffer.reserve(kFlushBytes + 4096);
  if (!json) buffer.append(csv_header()).push_back('\n');
  char* line = nullptr;
  std::size_t capacity = 0;
  long number = 0;
  // getline allocates and enlarges the line itself, hence the one free after the loop. It returns
  // -1 both at the end of input and on an error, which ferror tells apart below.
  for (ssize_t size; (size = ::getline(&line, &capacity, in)) >= 0;) {
    // Counted before anything is skipped, so the numbers in rows and messages match the input with
    // its blank and comment lines.
    ++number;
    std::string_view text(line, static_cast<std::size_t>(size));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // New for each line, so fields the line leaves out are empty and not those of the line before.
    std::string_view fields[5];
    const int count = split_fields(text, fields);
    if (count == 0) continue;
    if (count == 5) {
      std::fprintf(err, "lumenohm: line %ld: more than 4 fields (supply,led,current,tolerance)\n",
                   number);
      status = 1;
      continue;
    }
    // There is no field for the LED count, which keeps its default of 1. A Refusal's views point
    // into the line buffer, so its message has to be printed before the next getline.
    const auto result = calculate(
        {.supply = fields[0], .led = fields[1], .current = fields[2], .tolerance = fields[3]},
        tables);
    if (const Refusal* r = std::get_if<Refusal>(&result)) {
      std::fprintf(err, "lumenohm: line %ld: %.*s '%.*s': %s\n", number,
                   static_cast<int>(r->entry.size()), r->entry.data(),
                   static_cast<int>(r->text.size()), r->text.data(), r->why.c_str());
      status = 1;
      continue;
    }
    const Calculation& c = std::get<Calculation>(result);
    if (json) {
      writer.json(buffer, c, number);
    } else {
      writer.csv(buffer, c, number);
    }
    buffer.push_back('\n');
    // A failed write ends the reading, as later rows could not be delivered either;
    // finish_output() then makes the status 1.
    if (buffer.size() >= kFlushBytes && !flush(buffer, out)) break;
  }
  std::free(line);
  if (std::ferror(in)) {
    std::fprintf(err, "lumenohm: cannot read standard input: %s\n", std::strerror(errno));
    status = 1;
  }
  // Writes what stayed below the threshold, perhaps the header alone. The result is not needed
  // here, since finish_output() looks at the stream's error flag.
  flush(buffer, out);
  return finish_output(out, err, status);
}

int run_one(const Parsed& p, TextForm form, std::FILE* out, std::FILE* err) {
  Entries entries = p.entries;
  // Checked before the tables are read, so a bad count is reported ahead of any other refused
  // value.
  if (p.leds) {
    const std::optional<int> leds = read_leds(*p.leds);
    if (!leds) {
      std::fprintf(err, "lumenohm: --leds %.*s: not a whole number of LEDs from 1 to %d\n",
                   static_cast<int>(p.leds->size()), p.leds->data(), kMostLeds);
      return 1;
    }
    entries.leds = *leds;
  }
  const Tables tables;
  const auto result = calculate(entries, tables);
  if (const Refusal* r = std::get_if<Refusal>(&result)) {
    std::fprintf(err, "lumenohm: --%.*s '%.*s': %s\n", static_cast<int>(r->entry.size()),
                 r->entry.data(), static_cast<int>(r->text.size()), r->text.data(), r->why.c_str());
    return 1;
  }
  const Calculation& c = std::get<Calculation>(result);
  // The form affects the text line only; JSON comes out the same for either.
  std::string text = p.json ? json_object(c) : result_line(c, form);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), out);
  return finish_output(out, err, 0);
}

}  // namespace

bool wanted(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (!arg.starts_with("--")) continue;
    std::string_view name = arg.substr(2);
    // Without "=", find gives npos and substr keeps the whole name. One known name is enough for
    // true; parse() reports whatever else is wrong with the line.
    name = name.substr(0, name.find('='));
    for (std::string_view option : kValueOptions)
      if (name == option) return true;
    for (std::string_view option : kFlagOptions)
      if (name == option) return true;
  }
  return false;
}

std::optional<double> read_value(std::string_view text, Unit unit) {
  std::string_view t = trimmed(text);
  // Only a text that was blank from the start is the empty entry. A lone "V" becomes empty further
  // down and is refused by is_number().
  if (t.empty()) return 0.0;
  const auto ends_with = [&](char letter) {
    return !t.empty() && std::toupper(static_cast<unsigned char>(t.back())) == letter;
  };
  bool milli = false;
  // The unit letter has to go first to uncover the m: "20mA" becomes "20m", then "20", and 20 /
  // 1000 gives 0.02. As case is ignored, "20MA" means milliamperes too.
  if (ends_with(unit_letter(unit))) t = trimmed(t.substr(0, t.size() - 1));
  if (unit != Unit::kPercent && ends_with('M')) {
    milli = true;
    t = trimmed(t.substr(0, t.size() - 1));
  }
  if (!is_number(t)) return std::nullopt;
  const double value = parse_number(t);
  return milli ? value / 1000 : value;
}

Tables::Tables() {
  check_standard_value_tables();
  // series_ and values_ run in parallel: values() finds the series in one and uses the same index
  // in the other, so both must grow together.
  for (const ToleranceSeries* row : table_rows()) {
    StandardValueTable table(dos_table_name(*row));
    series_.push_back(row->table_percent);
    values_.push_back(table.read_all());
  }
}

// The span points into this object's storage and is valid only while the Tables exists.
std::span<const double> Tables::values(int series) const {
  for (std::size_t i = 0; i < series_.size(); ++i)
    if (series_[i] == series) return values_[i];
  throw FatalError("no standard-value table for series " + std::to_string(series));
}

std::variant<Calculation, Refusal> calculate(const Entries& e, const Tables& tables) {
  // Each entry is read and checked in the form's order, as the form stores it: a single.
  float value = 0;
  // Leaves the number in value, which the next call overwrites, so the caller copies it out at
  // once. A returned text is the reason for a refusal; nothing returned means success.
  const auto read = [&value](std::string_view text, Unit unit) -> std::optional<std::string> {
    const std::optional<double> v = read_value(text, unit);
    if (!v) return unit_name(unit);
    value = static_cast<float>(*v);
    // Tested after narrowing, because 1e39 fits a double but not a single.
    if (!std::isfinite(value)) return "out of range";
    return std::nullopt;
  };
  const auto refused = [](std::string_view entry, std::string_view text, std::string why) {
    return Refusal{entry, text, std::move(why)};
  };

  // The drop comes first because the supply is checked against the total of all LEDs, and the
  // current against both.
  if (auto bad = read(e.led, Unit::kVolt)) return refused("led", e.led, *bad);
  const float entered_drop = value;
  if (auto r = check_led_drop(entered_drop))
    return refused("led", e.led, why(*r, Unit::kVolt, 0, e.leds));
  const float drop = drop_in_effect(entered_drop);
  const float all_drops = total_drop(drop, e.leds);

  if (auto bad = read(e.supply, Unit::kVolt)) return refused("supply", e.supply, *bad);
  const float supply = value;
  if (auto r = check_supply(supply, all_drops))
    return refused("supply", e.supply, why(*r, Unit::kVolt, all_drops, e.leds));

  if (auto bad = read(e.current, Unit::kAmpere)) return refused("current", e.current, *bad);
  const float entered_current = value;
  if (auto r = check_current(entered_current, supply, all_drops))
    return refused("current", e.current, why(*r, Unit::kAmpere, all_drops, e.leds));

  // Any finite number is accepted: 7 is not refused but gets the E12 table, as an empty tolerance
  // does.
  if (auto bad = read(e.tolerance, Unit::kPercent)) return refused("tolerance", e.tolerance, *bad);
  const float tolerance = value;

  // compute_resistance's steps, on these values and the tables in memory.
  Calculation c{.supply_voltage = supply,
                .led_drop = drop,
                .leds = e.leds,
                .led_current = entered_current == 0 ? default_current(tolerance) : entered_current,
                .tolerance = tolerance};
  // For 12 V, one 1.8 V LED and 5 %, an empty current becomes 18 mA: 10.2 / 0.018 is 566.67 ohm,
  // and the nearest E24 value is 560.
  c.exact_resistance = exact_resistance_of(supply, all_drops, c.led_current);
  const std::optional<float> chosen =
      nearest_standard_value(tables.values(table_percent(tolerance)), c.exact_resistance);
  // A lookup without a result is charged to the current, in the words why() has for the same case.
  if (!chosen) {
    return refused(
        "current", e.current,
        "needs a resistor above the largest standard value (" + largest_value_text() + ")");
  }
  c.chosen_resistance = *chosen;
  return c;
}

Writer::Writer() = default;

// Returns a reference into the map. It stays valid as more values are added, since unordered_map
// does not move its elements when it rehashes.
const Writer::Standard& Writer::standard(const Calculation& c) {
  const ToleranceSeries& series = series_for_tolerance(c.tolerance);
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof c.chosen_resistance);
  std::memcpy(&bits, &c.chosen_resistance, sizeof bits);
  // The percent fills the upper half and the single's bits the lower: 560 ohm at 5 % gives
  // 0x5440C0000. The percent is needed because one resistance can occur in several series, each
  // with its own entry.
  const std::uint64_t key = static_cast<std::uint64_t>(series.table_percent) << 32 | bits;
  const auto found = standards_.find(key);
  if (found != standards_.end()) return found->second;

  Standard s;
  // Only the address is kept, so the series object has to outlive the writer.
  s.series = &series;
  append_number(s.ohm, c.chosen_resistance);
  s.percent = std::to_string(series.table_percent);
  const std::vector<std::string_view> bands = colour_bands(c.chosen_resistance, series);
  s.bands_json = "[";
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // Builds both spellings in one pass: green blue brown gold, and
    // ["green","blue","brown","gold"]. The names are copied without escaping, so they must hold no
    // quote or backslash.
    if (i > 0) s.bands_csv += ' ', s.bands_json += ',';
    s.bands_csv += bands[i];
    s.bands_json += '"';
    s.bands_json += bands[i];
    s.bands_json += '"';
  }
  s.bands_json += ']';
  return standards_.emplace(key, std::move(s)).first->second;
}

namespace {

// A 64-bit long takes at most 20 characters with its sign.
void append_integer(std::string& out, long value) {
  char buffer[24];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// The ratings are few: each written once.
void append_rating(std::string& out, std::optional<double> rating, std::string_view none) {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (double r : kPowerRatings) append_number(t.emplace_back(), r);
    return t;
  }();
  if (!rating) {
    // The column itself stays: JSON passes "null" for none, CSV an empty text between two commas.
    out += none;
    return;
  }
  for (std::size_t i = 0; i < std::size(kPowerRatings); ++i) {
    // An exact comparison, meant for a rating that is one of the listed values; any other is
    // formatted below.
    if (kPowerRatings[i] == *rating) {
      out += texts[i];
      return;
    }
  }
  append_number(out, *rating);
}

}  // namespace

// The members of an object and the columns of a row, in this order: one list for both, and
// for the CSV header.
constexpr std::string_view kColumns[] = {"line",
                                         "supply_v",
                                         "led_v",
                                         "leds",
                                         "current_a",
                                         "tolerance_percent",
                                         "series",
                                         "table",
                                         "exact_ohm",
                                         "standard_ohm",
                                         "actual_current_a",
                                         "power_w",
                                         "power_rating_w",
                                         "bands"};

// The calls to next() must keep the order of kColumns, because names are assigned by position. A
// swapped pair would put values under the wrong name in JSON and the wrong heading in CSV.
void Writer::write(std::string& out, const Calculation& c, std::optional<long> line, bool json) {
  const Standard& s = standard(c);
  const double current = actual_current(c);
  const double power = power_at(current, c.chosen_resistance);
  std::size_t column = line ? 0 : 1;  // the line's number only where given
  bool any = false;
  // The next column's separator and, in JSON, its name.
  const auto next = [&]() -> std::string& {
    if (any) out += ',';
    any = true;
    if (json) {
      out += '"';
      out += kColumns[column];
      out += "\":";
    }
    ++column;
    return out;
  };
  // For values that are strings in JSON; CSV gets them bare, so they must hold no comma.
  const auto text = [&](std::string_view value) {
    next();
    if (json) out += '"';
    out += value;
    if (json) out += '"';
  };
  if (json) out += '{';
  if (line) append_integer(next(), *line);
  append_number(next(), c.supply_voltage);
  append_number(next(), c.led_drop);
  append_integer(next(), c.leds);
  append_number(next(), c.led_current);
  // The percent of the table used, not the one entered: an empty tolerance shows as 10, beside
  // E12.
  next() += s.percent;
  text(s.series->e_series.name);
  text(s.series->file_name);
  append_number(next(), c.exact_resistance);
  next() += s.ohm;
  append_number(next(), current);
  append_number(next(), power);
  append_rating(next(), power_rating(power), json ? "null" : "");
  next() += json ? s.bands_json : s.bands_csv;
  if (json) out += '}';
}

void Writer::json(std::string& out, const Calculation& c, std::optional<long> line) {
  write(out, c, line, true);
}

void Writer::csv(std::string& out, const Calculation& c, long line) { write(out, c, line, false); }

// A new Writer starts with nothing remembered, so for many results one shared Writer does less
// work, as in run_batch().
std::string json_object(const Calculation& c, std::optional<long> line) {
  std::string out;
  Writer().json(out, c, line);
  return out;
}

// Joined once from kColumns and kept until the program ends, so the returned view stays valid.
std::string_view csv_header() {
  static const std::string header = [] {
    std::string h;
    for (std::string_view column : kColumns) h += (h.empty() ? "" : ",") + std::string(column);
    return h;
  }();
  return header;
}

std::string csv_row(const Calculation& c, long line) {
  std::string out;
  Writer().csv(out, c, line);
  return out;
}

int run(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err,
        TextForm form) {
  const auto parsed = parse(args);
  if (const std::string* usage = std::get_if<std::string>(&parsed)) {
    std::fprintf(err, "lumenohm: %s\n%s", usage->c_str(), kUsage);
    return 2;
  }
  const Parsed& p = std::get<Parsed>(parsed);
  // Tables throws FatalError both while loading and for an unknown series; either ends the run
  // with one line and status 1.
  try {
    return p.batch ? run_batch(p.json, in, out, err) : run_one(p, form, out, err);
  } catch (const FatalError& e) {
    std::fprintf(err, "lumenohm: %s\n", e.what());
    return 1;
  }
}

}  // namespace lumenohm::command_line
