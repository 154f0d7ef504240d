#pragma once
// The fixture of every test that runs the program's steps in-process: each test starts and
// ends on a machine at power-on (screen, graphics pen, data directory), a fresh CycleState
// and a fresh key script, attached for the test's lifetime only.
#include <gtest/gtest.h>

#include "cycle/cycle_state.h"
#include "pc/machine.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm::testing {

class MachineTest : public ::testing::Test {
 protected:
  // Derived fixtures that override SetUp call this first. A test that compares two runs
  // calls reset_everything() between them.
  void SetUp() override { reset_everything(); }
  void TearDown() override { reset_everything(); }

  void reset_everything() {
    reset_machine();
    cycle_state() = CycleState{};
    keys = ScriptedDevice{};
  }

  ScriptedDevice keys;

 private:
  DeviceAttachment attached_{keys};
};

}  // namespace lumenohm::testing
