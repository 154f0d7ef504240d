#include "tests/support/fakes/scripted_device.h"

namespace lumenohm::testing {

ScriptedDevice& ScriptedDevice::type(std::string_view text) {
  for (char c : text) keys_.push_back(char_key(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedDevice& ScriptedDevice::press(Key key) {
  keys_.push_back(key);
  return *this;
}

void ScriptedDevice::present(const Screen& screen) {
  ++presents_;
  if (on_present) on_present(screen);
}

std::optional<Key> ScriptedDevice::read_key(int timeout_ms) {
  if (keys_.empty()) {
    // A poll loop with an empty script would never end: give up after a while.
    if (timeout_ms < 0 || ++empty_polls_ > 1000) throw ScriptExhausted();
    return std::nullopt;
  }
  empty_polls_ = 0;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace lumenohm::testing
