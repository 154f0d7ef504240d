#pragma once
// The back end that shows the emulated screen to a person and feeds it keys.
#include <cstdint>
#include <optional>

#include "pc/screen.h"

namespace lumenohm {

// A key as the PC keyboard gives it: a character, or code 0 with the scan code of an
// extended key.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;

inline constexpr Key extended_key(std::uint8_t scan) { return Key{0, scan}; }
inline constexpr Key char_key(std::uint8_t code) { return Key{code, 0}; }

// The contract every back end keeps, and the program relies on:
// - `present` comes before every wait: the program presents the screen whenever it is about
//   to read a key, so a back end shows nothing between presents but the cursor's blink.
// - The screen passed to `present` is the machine's, which lives as long as the program. A
//   back end may keep a pointer to it for blinks and exposes until the next present (the
//   window does), or keep a copy of what it showed (the terminal does); nothing else.
// - `read_key(-1)` blocks until a key comes; `read_key(0)` only looks.
// - `read_key` may throw ProgramExit when the person ends the program from outside it
//   (the window closed, Ctrl+C, the page's program stopped); run_attached catches it.
// - `program_ending` is called once when the program ends itself (end_program), with the
//   screen as it left it, before the return to text mode: a back end that keeps the last
//   picture in view, or says the program ended, takes it from there.
class Device {
 public:
  virtual ~Device() = default;
  // Shows the screen as it is now; called whenever the program is about to wait for a key.
  virtual void present(const Screen& screen) = 0;
  // The next key, waiting at most timeout_ms (negative: for ever). Empty when none came.
  virtual std::optional<Key> read_key(int timeout_ms) = 0;
  // Sounds the bell and returns at once; silent where there is no sound.
  virtual void bell() = 0;
  // The program ends by its own choice: the screen as it left it. A back end that restores
  // itself elsewhere need not care.
  virtual void program_ending(const Screen&) {}
};

}  // namespace lumenohm
