/*
 * Checks that a device is attached only while the program runs, and that a start powers the
 * machine on first. The bell is the probe: beep() reaches the counter only while it is the
 * attached device.
 */
#include "backends/run_attached.h"

#include <gtest/gtest.h>

#include "host/dos_file.h"
#include "host/executable_path.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/program_exit.h"

namespace lumenohm {
namespace {

struct BellCounter : Device {
  void present(const Screen&) override {}
  std::optional<Key> read_key(int) override { return std::nullopt; }
  void bell() override { ++bells; }
  int bells = 0;
};

TEST(RunAttached, AttachedForTheRunOnlyOnEveryWayOut) {
  BellCounter device;
  EXPECT_EQ(run_attached(device, [] { beep(); }), 0);
  EXPECT_EQ(device.bells, 1);
  EXPECT_EQ(run_attached(device, [] { throw ProgramExit{130}; }), 130);
  EXPECT_THROW(run_attached(device, [] { throw FatalError("broken table"); }), FatalError);
  beep();  // the null device again after each
  EXPECT_EQ(device.bells, 1);
}

// Globals, because Start holds a plain function pointer and a lambda converts to one only without
// captures.
std::filesystem::path g_seen_directory;
int g_seen_column = 0;

// A start powers on first, with its data folder; an empty one is the executable's again.
TEST(StartAttached, PowersOnWithTheStartsDataFolderThenRuns) {
  BellCounter device;
  const auto program = [] {
    g_seen_directory = data_directory();
    g_seen_column = screen().cursor_column();
    beep();
  };
  // Moves the cursor away from column 1, so that seeing column 1 inside the program proves the
  // power-on reset it.
  locate(3, 7);
  EXPECT_EQ(start_attached(device, {.program = program, .data_directory = "/tables"}), 0);
  EXPECT_EQ(g_seen_directory, "/tables");
  EXPECT_EQ(g_seen_column, 1);
  EXPECT_EQ(device.bells, 1);
  EXPECT_EQ(start_attached(device, {.program = program}), 0);
  EXPECT_EQ(g_seen_directory, data_directory_for(executable_path()));
}

}  // namespace
}  // namespace lumenohm
