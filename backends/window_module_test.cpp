#include "backends/window_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/run_attached.h"
#include "pc/console.h"
#include "pc/program_exit.h"

namespace lumenohm {
namespace {

// A window device whose keys, and what it throws for them, a case sets.
struct WindowStandIn : Device {
  void present(const Screen&) override { ++presents; }
  std::optional<Key> read_key(int) override {
    if (throw_on_key) throw_on_key();
    return char_key('y');
  }
  void bell() override { ++bells; }
  std::function<void()> throw_on_key;
  int presents = 0, bells = 0;
};

WindowStandIn* stand_in = nullptr;

// The module's side: the stand-in's calls handed over as the real module hands its device's.
const WindowModule kModule{
    kWindowModuleAbi, sizeof(Screen),
    [](int (*run_with)(const WindowDeviceCalls&)) { return run_with(device_calls(*stand_in)); }};

std::string key_read;

// The program's side: what a run of the program does with the device it is given.
void read_one_key() {
  beep();
  key_read = poll_key();
}

TEST(WindowModule, WhatTheWindowThrowsIsThrownAgainOnTheProgramsSide) {
  struct Case {
    const char* what;
    std::function<void()> throw_on_key;
    int status;
    const char* stderr_text;
  } cases[] = {
      {"a key", nullptr, 0, ""},
      {"the window closed", [] { throw ProgramExit{0}; }, 0, ""},
      {"Ctrl+C", [] { throw ProgramExit{130}; }, 130, ""},
      {"an SDL failure", [] { throw FatalError("SDL_RenderPresent: lost"); }, 1,
       "lumenohm: SDL_RenderPresent: lost\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowStandIn device;
    device.throw_on_key = c.throw_on_key;
    stand_in = &device;
    key_read.clear();
    ::testing::internal::CaptureStderr();
    const int status = run_window_module(kModule, {.program = read_one_key});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderr_text);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(device.bells, 1);
    EXPECT_EQ(key_read, c.throw_on_key ? "" : "y");
  }
}

}  // namespace
}  // namespace lumenohm
