#pragma once
// A back end for tests: a script of keys in, screens and bells out.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "pc/device.h"

namespace lumenohm::testing {

// Thrown when the program waits for a key the script does not have.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedDevice : public Device {
 public:
  // Each byte a key; "\r" is Enter.
  ScriptedDevice& type(std::string_view text);
  ScriptedDevice& press(Key key);
  // Types text and Enter.
  ScriptedDevice& enter(std::string_view text = "") { return type(text).type("\r"); }

  void present(const Screen& screen) override;
  std::optional<Key> read_key(int timeout_ms) override;
  void bell() override { ++bells_; }
  void program_ending(const Screen& screen) override { ending_screen_ = screen; }

  int bells() const { return bells_; }
  int presents() const { return presents_; }
  std::size_t pending() const { return keys_.size(); }
  // The screen as the program left it when it ended itself; empty until then.
  const std::optional<Screen>& ending_screen() const { return ending_screen_; }
  // Called on every present, before the program waits for a key.
  std::function<void(const Screen&)> on_present;

 private:
  std::deque<Key> keys_;
  int bells_ = 0;
  int presents_ = 0;
  int empty_polls_ = 0;
  std::optional<Screen> ending_screen_;
};

}  // namespace lumenohm::testing
