#pragma once
// The calculator without the screens: one calculation from options, or one per line of
// standard input (--batch), as text, CSV or JSON. It takes the form's defaults, checks,
// arithmetic and table lookup, so the same entries give the same resistor as the result
// screen. Needs no terminal.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "calc/result_figures.h"

namespace lumenohm::command_line {

// The usage lines, for --help and for a usage error.
extern const char* const kUsage;

// Whether the arguments (the program's name left out) ask for the command line rather
// than the screens.
bool wanted(std::span<const std::string_view> args);

// Status 0; 1 when a value was refused (or a table is broken, or output failed); 2 for a
// usage error, with the usage lines on `err`. `form` spells the ohm in text lines.
int run(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err,
        TextForm form);

// A value as a person writes it in the form's field, its unit optional: "12", "12V",
// "1.8 v", "20mA", "0.02A", "20m", "5%". The number is read as the form reads it. An
// empty text is the form's empty entry, 0. Nothing for any other text.
enum class Unit { kVolt, kAmpere, kPercent };
std::optional<double> read_value(std::string_view text, Unit unit);

// One calculation's entries as typed; an empty one is left out.
struct Entries {
  std::string_view supply = {}, led = {}, current = {}, tolerance = {};
  int leds = 1;
};

// The standard-value tables, each read once.
class Tables {
 public:
  Tables();  // FatalError, as at start, for a broken table
  std::span<const double> values(int series) const;

 private:
  std::vector<int> series_;
  std::vector<std::vector<double>> values_;
};

// The first entry refused, in the form's order: which, as typed, and why in words.
struct Refusal {
  std::string_view entry;  // "supply", "led", "current", "tolerance"
  std::string_view text;
  std::string why;
};
std::variant<Calculation, Refusal> calculate(const Entries& entries, const Tables& tables);

// Writes JSON objects and CSV rows (without a line end) onto a buffer; `line`, an input
// line's number, is the first member or column where given. What depends only on the series
// and the standard value (its text, its bands) is worked out once per value.
class Writer {
 public:
  Writer();
  void json(std::string& out, const Calculation& calculation, std::optional<long> line = {});
  void csv(std::string& out, const Calculation& calculation, long line);

 private:
  struct Standard {
    const ToleranceSeries* series = nullptr;
    std::string percent, ohm, bands_csv, bands_json;
  };
  const Standard& standard(const Calculation& calculation);
  void write(std::string& out, const Calculation& calculation, std::optional<long> line, bool json);
  std::unordered_map<std::uint64_t, Standard> standards_;
};

// The same, one at a time.
std::string json_object(const Calculation& calculation, std::optional<long> line = {});
std::string_view csv_header();
std::string csv_row(const Calculation& calculation, long line);

}  // namespace lumenohm::command_line
