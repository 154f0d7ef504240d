#pragma once
// Turns the bytes a terminal sends into PC keys, and cuts out the escape sequences that are
// not keys (the terminal's replies). A pure state machine fed bytes and the times they came:
// no I/O, fixed memory, and no byte sequence can crash it or leak a half-read escape
// sequence as keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/device.h"
#include "pc/utf8.h"

namespace lumenohm {

// An Esc with nothing after it for this long is the Esc key, not the start of a sequence.
inline constexpr int kLoneEscapeMs = 50;
// A sequence (or a UTF-8 character, or CR before LF) that stalls this long is given up.
inline constexpr int kStalledInputMs = 100;
// Longer sequences are dropped whole rather than handed on as replies.
inline constexpr std::size_t kMaxReplyBytes = 256;

class KeyDecoder {
 public:
  // Decodes bytes that arrived at now_ms (any monotonic clock); appends finished keys and,
  // when `replies` is given, every whole sequence that is not a key: a CSI, or a DCS, APC,
  // OSC, PM or SOS string with its terminator, from its ESC on.
  void feed(std::string_view bytes, std::int64_t now_ms, std::vector<Key>& keys,
            std::vector<std::string>* replies = nullptr);
  // Time passed with no input up to now_ms: a lone Esc becomes a key, a stalled sequence
  // is dropped.
  void advance(std::int64_t now_ms, std::vector<Key>& keys);
  // Milliseconds from now_ms until advance has work to do; -1 when nothing is pending.
  int wait_limit_ms(std::int64_t now_ms) const;

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kString, kUtf8 };
  static constexpr int kMaxParams = 4;

  void feed_byte(std::uint8_t b, std::vector<Key>& keys);
  void ground(std::uint8_t b, std::vector<Key>& keys);
  void escape(std::uint8_t b, std::vector<Key>& keys);
  void csi(std::uint8_t b, std::vector<Key>& keys);
  void ss3(std::uint8_t b, std::vector<Key>& keys);
  void string(std::uint8_t b, std::vector<Key>& keys);
  void utf8(std::uint8_t b, std::vector<Key>& keys);
  void dispatch_csi(std::uint8_t final_byte, std::vector<Key>& keys) const;
  void start_csi();
  // Abandons the current sequence and reads b afresh.
  void restart(std::uint8_t b, std::vector<Key>& keys);
  // What a CSI or SS3 does with a byte that cannot continue it (Esc, CAN, SUB, a control).
  void abort_sequence(std::uint8_t b, std::vector<Key>& keys);
  void start_sequence();  // at an ESC
  void record(std::uint8_t b);
  void emit_reply();

  State state_ = State::kGround;
  std::vector<std::string>* replies_ = nullptr;  // set for the length of one feed
  // The sequence read so far, from its ESC; too long ones are not kept.
  char sequence_[kMaxReplyBytes] = {};
  std::size_t sequence_size_ = 0;
  bool sequence_too_long_ = false;
  bool string_ending_ = false;  // in kEscape: the ESC may be the first half of a string's ST
  std::int64_t last_byte_ms_ = 0;
  bool after_cr_ = false;  // the previous byte was CR: an LF now is the same Enter

  // CSI / SS3: numeric parameters only; anything unusual marks the sequence as unused.
  int params_[kMaxParams] = {};
  int param_count_ = 0;
  bool unusable_ = false;

  Utf8Decoder utf8_;  // the character being typed
};

}  // namespace lumenohm
