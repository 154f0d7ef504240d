#include "platform/machine.h"

#include "platform/graphics_state.h"

namespace lumenohm {

namespace {

// Until a back end is attached, keys never come and the bell is silent.
class NullDevice : public Device {
 public:
  void present(const Screen&) override {}
  std::optional<Key> read_key(int) override { return std::nullopt; }
  void bell() override {}
};

NullDevice g_null_device;
Device* g_device = &g_null_device;

}  // namespace

Screen& screen() {
  static Screen s;
  return s;
}

Device& device() { return *g_device; }

void attach_device(Device& d) { g_device = &d; }

void reset_machine() {
  screen().reset(kTextMode);
  screen().set_colors(7, 0);
  screen().show_cursor(false, false);
  graphics_pen() = Point{};
}

}  // namespace lumenohm
