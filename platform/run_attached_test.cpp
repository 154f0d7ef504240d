/*
 * Runs small callables through run_attached with a bell-counting device, checking that beep()
 * reaches the device during the run and no longer does once it ends.
 */
#include "platform/run_attached.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/program_exit.h"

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
  // FatalError passes through to the caller, whereas ProgramExit turns into the return value.
  EXPECT_THROW(run_attached(device, [] { throw FatalError("broken table"); }), FatalError);
  beep();  // the null device again after each
  EXPECT_EQ(device.bells, 1);
}

}  // namespace
}  // namespace lumenohm
