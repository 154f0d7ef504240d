/*
 * Checks the command line at three levels: read_value() on single texts, calculate() on sets of
 * entries, and run() as a whole through run_with(), which stands in for the process with in-memory
 * output streams. Tests that look up resistors use the fixture, because Tables reads its files
 * from the data directory set there. Expected results are written out as numbers or simple
 * arithmetic, so they do not depend on the code under test. Most whole-run tests compare exact
 * text, so a change of wording or column order shows up here.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/dos_file.h"

namespace lumenohm::command_line {
namespace {

// The data directory is a setting for the whole process, so it is set before each test and
// replaced by an empty one afterwards.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { set_data_directory(LUMENOHM_BUILD_DATA_DIR); }
  void TearDown() override { set_data_directory({}); }
};

// Needs no tables, hence no fixture. The refused cases mark the limits: only the asked unit's own
// letter is dropped, so "5%" is no voltage; "m" does not apply to percent; and a unit without
// digits is not the empty entry, which gives 0.
TEST(ReadValue, TakesTheUnitsPeopleWrite) {
  const struct {
    const char* text;
    Unit unit;
    std::optional<double> value;
  } cases[] = {
      {"12", Unit::kVolt, 12},
      {"12V", Unit::kVolt, 12},
      {"1.8 v", Unit::kVolt, 1.8},
      {"1800mV", Unit::kVolt, 1.8},
      {"20mA", Unit::kAmpere, 0.02},
      {"0.02A", Unit::kAmpere, 0.02},
      {"20m", Unit::kAmpere, 0.02},
      {".02", Unit::kAmpere, 0.02},
      {"5%", Unit::kPercent, 5},
      {"5 %", Unit::kPercent, 5},
      {"", Unit::kVolt, 0},
      {"  ", Unit::kAmpere, 0},
      {" 1 2 ", Unit::kVolt, 12},
      {"1e3", Unit::kVolt, 1000},
      {"1D2", Unit::kVolt, 100},
      {"-3", Unit::kVolt, -3},
      {"12x", Unit::kVolt, std::nullopt},
      {"V", Unit::kVolt, std::nullopt},
      {"m", Unit::kAmpere, std::nullopt},
      {"5%", Unit::kVolt, std::nullopt},
      {"12V", Unit::kAmpere, std::nullopt},
      {"5m%", Unit::kPercent, std::nullopt},
      {"1e", Unit::kVolt, std::nullopt},
      {"1.2.3", Unit::kVolt, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> got = read_value(c.text, c.unit);
    // Both must agree on whether there is a value before either is dereferenced; a mismatch ends
    // the test here.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (got) {
      // Allows for the last bits, since "20mA" is computed as 20 / 1000 and not read as 0.02.
      EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
  }
}

// Worked by hand from the tables' own values (E12, E24, E96 from 0.1 ohm to 100 Mohm):
// the standard value chosen and the current that then flows.
TEST_F(CommandLineTest, CalculatesAsTheFormDoes) {
  const Tables tables;
  const struct {
    Entries entries;
    // A single, so that 0.1f compares equal to the value calculate() stores; the double 0.1 would
    // not.
    float standard;
    double milliamps;
    const char* series;
  } cases[] = {
      // Defaults: 1.8 V; 19, 18, 17 mA for 1, 5, 10 %, 16 mA for an empty or other tolerance.
      {{"5", "", "", ""}, 180, 3.2 / 180 * 1e3, "E12"},    // 200 half-way from 180 to 220
      {{"5", "", "", "1"}, 169, 3.2 / 169 * 1e3, "E96"},   // 168.4
      {{"5", "", "", "5"}, 180, 3.2 / 180 * 1e3, "E24"},   // 177.8
      {{"5", "", "", "10"}, 180, 3.2 / 180 * 1e3, "E12"},  // 188.2
      {{"5", "", "", "7"}, 180, 3.2 / 180 * 1e3, "E12"},   // 200, as empty
      {{"12", "", "18mA", "5"}, 560, 10.2 / 560 * 1e3, "E24"},
      {{"12V", "1.8 v", "0.018A", "5%"}, 560, 10.2 / 560 * 1e3, "E24"},
      // Exactly between two values: the lower; just above: the upper.
      {{"28.25", "2", "0.25", "5"}, 100, 26.25 / 100 * 1e3, "E24"},     // 105: 100 or 110
      {{"29.5", "2", "0.25", "10"}, 100, 27.5 / 100 * 1e3, "E12"},      // 110: 100 or 120
      {{"29.625", "2", "0.25", "10"}, 120, 27.625 / 120 * 1e3, "E12"},  // 110.5
      // The ends of the tables.
      {{"2.0078125", "2", "0.25", "1"}, 0.1f, 0.0078125 / 0.1 * 1e3, "E96"},  // 0.03 ohm
      {{"2.0078125", "2", "0.25", ""}, 0.1f, 0.0078125 / 0.1 * 1e3, "E12"},
      {{"101", "2", "1e-6", "5"}, 1e8f, 99 / 1e8 * 1e3, "E24"},  // 99 Mohm: 91 or 100
      {{"101", "2", "1e-6", "1"}, 1e8f, 99 / 1e8 * 1e3, "E96"},  // 97.6 or 100
      {{"30", "28", "", ""}, 120, 2 / 120.0 * 1e3, "E12"},       // the highest drop: 125
      {{"12", "", "0.31", ""}, 33, 10.2 / 33 * 1e3, "E12"},      // the highest current
      // Three LEDs of 2 V: 300 ohm, between E96's 294 and 301.
      {{"12", "2", "20mA", "1", 3}, 301, 6 / 301.0 * 1e3, "E96"},
  };
  for (const auto& c : cases) {
    const auto result = calculate(c.entries, tables);
    const std::string name = std::string(c.entries.supply) + "," + std::string(c.entries.led) +
                             "," + std::string(c.entries.current) + "," +
                             std::string(c.entries.tolerance);
    const Calculation* got = std::get_if<Calculation>(&result);
    // The message calls std::get<Refusal>, which would throw on a success, but GoogleTest
    // evaluates it only when the assertion fails.
    ASSERT_TRUE(got) << name << ": " << std::get<Refusal>(result).why;
    EXPECT_EQ(got->chosen_resistance, c.standard) << name;
    // The tolerance is needed because the entries are singles: 1.8 is stored as about 1.79999995,
    // which shifts the current slightly from the hand-worked figure.
    EXPECT_NEAR(result_figures(*got).actual_current * 1e3, c.milliamps, 1e-4) << name;
    EXPECT_EQ(series_for_tolerance(got->tolerance).e_series.name, c.series) << name;
  }
}

TEST_F(CommandLineTest, RefusesWhatTheFormRefusesNamingTheEntryAndWhy) {
  const Tables tables;
  // The entries stand in the order supply, led, current, tolerance, leds. Two limits by numbers:
  // 4e7 V at 0.31 A needs about 129 Mohm, above the 100 Mohm maximum; 1.7e6 V needs about 106 Mohm
  // at 16 mA and is refused, though the 19 mA default for 1 % would need only about 89.
  const struct {
    Entries entries;
    const char* entry;
    const char* why;
  } cases[] = {
      {{"12", "-1"}, "led", "a voltage must be a positive value"},
      {{"30", "28.5"}, "led", "too high for an LED: 28 V at most"},
      {{"-1"}, "supply", "a voltage must be a positive value"},
      {{"1.8"}, "supply", "must be greater than the LED voltage drop, 1.8 V"},
      {{""}, "supply", "must be greater than the LED voltage drop, 1.8 V"},
      {{"5", "2", "", "", 3}, "supply", "must be greater than the drop of 3 LEDs, 6 V"},
      {{"4e7"}, "supply", "needs a resistor above the largest standard value (100 Mohm)"},
      {{"12", "", "-0.01"}, "current", "a current must be a positive value"},
      {{"12", "", "0.32"}, "current", "too high for an LED: 0.31 A at most"},
      {{"12", "", "1e-9"}, "current", "needs a resistor above the largest standard value"},
      // An empty current: the smallest default must fit, whatever tolerance follows.
      {{"1.7e6", "", "", "1"}, "current", "needs a resistor above the largest standard value"},
      {{"abc"}, "supply", "not a voltage"},
      {{"12", "", "1e39"}, "current", "out of range"},
      {{"12", "", "", "x"}, "tolerance", "not a tolerance"},
  };
  for (const auto& c : cases) {
    const auto result = calculate(c.entries, tables);
    const Refusal* r = std::get_if<Refusal>(&result);
    ASSERT_TRUE(r) << c.entries.supply << " was not refused";
    EXPECT_EQ(r->entry, c.entry) << c.entries.supply;
    // Looks for a part of the text, so a case may give just the start of a longer message.
    EXPECT_NE(r->why.find(c.why), std::string::npos) << r->why;
  }
}

// The whole command line in-process: status, standard output and standard error.
struct Outcome {
  int status;
  std::string out, err;
};
// run() leaves its streams open, so they are closed here. The input goes through a temporary file,
// which must be rewound between writing and reading.
Outcome run_with(std::vector<std::string_view> args, const std::string& input = "",
                 TextForm form = TextForm::kUtf8) {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  char* out_data = nullptr;
  char* err_data = nullptr;
  std::size_t out_size = 0, err_size = 0;
  std::FILE* out = open_memstream(&out_data, &out_size);
  std::FILE* err = open_memstream(&err_data, &err_size);
  Outcome o;
  o.status = run(args, in, out, err, form);
  std::fclose(in);
  // Closing brings the pointer and size of a memory stream up to date, so it has to come before
  // the text is copied. The buffers belong to the caller and are freed afterwards.
  std::fclose(out);
  std::fclose(err);
  o.out.assign(out_data, out_size);
  o.err.assign(err_data, err_size);
  std::free(out_data);
  std::free(err_data);
  return o;
}

TEST_F(CommandLineTest, OneCalculationAsALineOrAsJson) {
  // Mixes "--name value" with "--name=value". The figures follow from 10.2 V over 18 mA, 566.67
  // ohm: 560 is chosen, 10.2 / 560 gives 18.2 mA, and that current squared times 560 gives 0.186
  // W.
  Outcome o = run_with({"--supply", "12", "--current=18mA", "--tolerance", "5"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 \u03A9 (green blue brown gold), 18.2 mA, "
            "0.186 W: buy 1/2 W\n");
  EXPECT_EQ(o.err, "");

  o = run_with({"--supply", "12", "--tolerance", "5"}, "", TextForm::kSevenBit);
  EXPECT_NE(o.out.find(": 560 ohm ("), std::string::npos) << o.out;

  o = run_with({"--supply", "12", "--current", "18mA", "--tolerance", "5", "--json"});
  EXPECT_EQ(o.status, 0);
  // Position 0 also shows that a single calculation has no "line" member. exact_ohm is a single in
  // its shortest form, hence 566.6667.
  EXPECT_EQ(
      o.out.find(
          "{\"supply_v\":12,\"led_v\":1.8,\"leds\":1,\"current_a\":0.018,\"tolerance_percent\":5,"
          "\"series\":\"E24\",\"table\":\"5RESARY.DAT\",\"exact_ohm\":566.6667,\"standard_ohm\":"
          "560,"),
      0u)
      << o.out;
  EXPECT_NE(
      o.out.find(",\"power_rating_w\":0.5,\"bands\":[\"green\",\"blue\",\"brown\",\"gold\"]}\n"),
      std::string::npos)
      << o.out;
  // In full: the current through 560 ohm from the single-precision entries.
  const double amps = (12 - static_cast<double>(1.8f)) / 560;
  // to_string gives six decimals, so the eight characters are 0.018214, which the longer number in
  // the output must begin with.
  EXPECT_NE(o.out.find("\"actual_current_a\":" + std::to_string(amps).substr(0, 8)),
            std::string::npos)
      << o.out;

  // Past the largest rating there is none to give.
  o = run_with({"--supply", "100", "--current", "0.3", "--tolerance", "5", "--json"});
  EXPECT_NE(o.out.find("\"power_rating_w\":null"), std::string::npos) << o.out;
  o = run_with({"--supply", "12", "--led", "2", "--leds", "3", "--current", "20m", "--tolerance",
                "1", "--json"});
  EXPECT_NE(o.out.find("\"leds\":3"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"standard_ohm\":301"), std::string::npos) << o.out;
}

TEST_F(CommandLineTest, ARefusalIsOneLineAndStatusOne) {
  // A 30 V drop would also rule out the 12 V supply, but the LED is checked first and so is the
  // entry named.
  Outcome o = run_with({"--supply", "12", "--led", "30"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "lumenohm: --led '30': too high for an LED: 28 V at most\n");
  // A count out of range is a refused value, so the status is 1 and no usage lines follow.
  o = run_with({"--supply", "12", "--leds", "0"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "lumenohm: --leds 0: not a whole number of LEDs from 1 to 999\n");
}

TEST_F(CommandLineTest, AUsageErrorGivesTheUsageAndStatusTwo) {
  const std::vector<std::vector<std::string_view>> wrong = {
      {"--led", "2"},                       // no supply
      {"--supply"},                         // no value
      {"--supply", "12", "--volume", "3"},  // no such option
      {"--supply", "12", "extra"},
      {"--batch", "--supply", "12"},
      {"--json=1", "--supply", "12"},
  };
  for (const auto& args : wrong) {
    const Outcome o = run_with(args);
    EXPECT_EQ(o.status, 2) << args[0];
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(kUsage), std::string::npos) << o.err;
    // The first line end must come right before the usage, which makes the message a single line
    // with nothing after the usage text.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - std::string(kUsage).size() - 1) << o.err;
  }
  // The unknown option is quoted as typed; its 3 is not reached, since parsing stops at the first
  // error.
  EXPECT_NE(run_with({"--supply", "12", "--volume", "3"}).err.find("'--volume'"),
            std::string::npos);
}

TEST_F(CommandLineTest, BatchWritesCsvOrJsonLinesAndGoesOnPastARefusal) {
  const std::string input =
      "# supply,led,current,tolerance\n"
      "12,,18m,5\r\n"
      "\n"
      "1,,,\n"
      "5,,,   # empty fields: the defaults\n"
      "5,1,2,3,4\n";
  Outcome o = run_with({"--batch"}, input);
  // One refused line is enough for status 1, though the other rows are still written.
  EXPECT_EQ(o.status, 1);
  const std::string header(csv_header());
  ASSERT_EQ(o.out.substr(0, header.size() + 1), header + "\n");
  const std::string rows = o.out.substr(header.size() + 1);
  // Stops inside the actual current, whose later digits depend on the single-precision entries.
  EXPECT_EQ(rows.substr(0, 57), "2,12,1.8,1,0.018,5,E24,5RESARY.DAT,566.6667,560,0.0182142");
  // Row 5 follows row 2 directly, so the refused line left nothing in the output. With the
  // defaults, 3.2 V over 16 mA is 200 ohm, half-way between 180 and 220, and the lower is taken.
  EXPECT_NE(rows.find(",0.5,green blue brown gold\n5,5,1.8,1,0.016,10,E12,10RESARY.DAT,200,180,"),
            std::string::npos)
      << rows;
  EXPECT_EQ(o.err,
            "lumenohm: line 4: supply '1': must be greater than the LED voltage drop, 1.8 V\n"
            "lumenohm: line 6: more than 4 fields (supply,led,current,tolerance)\n");

  o = run_with({"--batch", "--json"}, "12,,18m,5\n5\n");
  EXPECT_EQ(o.status, 0);
  // The object comes first in the output, so JSON has no header line as CSV does.
  EXPECT_EQ(o.out.substr(0, 25), "{\"line\":1,\"supply_v\":12,\"");
  EXPECT_NE(o.out.find("}\n{\"line\":2,\"supply_v\":5,"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.back(), '\n');
  // Two line ends, one of them last: one object to a line and no blank lines between.
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2);

  o = run_with({"--batch"}, "");  // nothing in, the header out
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, header + "\n");
}

}  // namespace
}  // namespace lumenohm::command_line
