/*
 * Checks the one machine that the whole process shares: which device is in force as attachments
 * nest and end, and what a reset restores. Both tests change that shared state, so each ends with
 * a reset to leave the power-on state to whatever runs next.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

#include "host/dos_file.h"
#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm {
namespace {

using testing::ScriptedDevice;

TEST(DeviceAttachment, NestsAndLeavesTheNullDeviceBehind) {
  // Declared outside the blocks so that they outlive their attachments and their bell counts can
  // still be read afterwards.
  ScriptedDevice outer_keys, inner_keys;
  {
    DeviceAttachment outer(outer_keys);
    EXPECT_EQ(&device(), &outer_keys);
    {
      DeviceAttachment inner(inner_keys);
      EXPECT_EQ(&device(), &inner_keys);
      beep();
    }
    EXPECT_EQ(&device(), &outer_keys);
    beep();
  }
  EXPECT_EQ(inner_keys.bells(), 1);
  EXPECT_EQ(outer_keys.bells(), 1);
  // The null device: nothing is shown, no key ever comes, the bell is silent.
  beep();
  EXPECT_EQ(outer_keys.bells(), 1);
  EXPECT_EQ(poll_key(), "");
  // With no key ever to come, the read ends in an error instead of waiting forever.
  EXPECT_THROW(read_entry(""), FatalError);
  reset_machine();
}

TEST(Machine, ResetIsThePowerOnState) {
  ScriptedDevice keys;
  DeviceAttachment attached(keys);
  set_screen_mode(kGraphicsMode);
  set_color(kYellow);
  plot_point({100, 100});
  set_data_directory("/elsewhere");
  screen().show_cursor(true, true);

  reset_machine();
  // The reference stays good across resets, which change the machine's one screen in place.
  const Screen& s = screen();
  EXPECT_EQ(s.mode(), kTextMode);
  EXPECT_EQ(s.foreground(), kLightGrey);
  EXPECT_EQ(s.background(), kBlack);
  EXPECT_FALSE(s.cursor_shown());
  EXPECT_NE(data_directory(), "/elsewhere");
  EXPECT_EQ(&device(), &keys);  // the attachment decides, not the reset
  set_screen_mode(kGraphicsMode);
  // Lights x = 0 to 2 on row 0; a pen left at (100, 100) would have drawn there instead. The
  // colour is white, not the earlier yellow, because entering graphics mode selects 15.
  draw_path("R2");  // the pen is back at (0, 0)
  EXPECT_EQ(s.pixel(0, 0), kWhite);
  EXPECT_EQ(s.pixel(2, 0), kWhite);
  EXPECT_EQ(s.pixel(100, 100), 0);
  reset_machine();
}

}  // namespace
}  // namespace lumenohm
